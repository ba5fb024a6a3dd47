#pragma once
// Scripted answers to modal loops in headless tests. Expectations are met in order, each once
// unless Times(n); every loop is logged in Shown(); a loop nothing matches is logged as a
// failure and cancelled, so a test never hangs.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DialogDriver.h"
#include "platform/ui/Modal.h"

namespace platform::headless {

class ModalScript : public ui::ModalObserver {
public:
    class Expectation {
    public:
        // A message box's button, a popup menu's command (0: nothing chosen), a dialog's end.
        Expectation& Answer(int result)
        {
            m_answer = result;
            return *this;
        }
        Expectation& Times(int n)
        {
            m_remaining = n;
            return *this;
        }
        // A file, folder or print dialog's choice (the PDF file for print), confirmed with OK.
        Expectation& Choose(std::vector<std::string> paths)
        {
            m_paths = std::move(paths);
            m_answer = ::IDOK;
            return *this;
        }
        Expectation& Choose(std::string path) { return Choose(std::vector<std::string>{std::move(path)}); }
        // A colour dialog's choice, confirmed with OK.
        Expectation& ChooseColor(COLORREF color)
        {
            m_color = color;
            m_answer = ::IDOK;
            return *this;
        }
        // Works a common dialog as a user would (its items, its own OK or Cancel) instead of
        // answering it.
        Expectation& Do(std::function<void(ui::DialogDriver&)> action)
        {
            m_action = std::move(action);
            return *this;
        }
        Expectation& Cancel()
        {
            m_answer = ::IDCANCEL;
            return *this;
        }

    private:
        friend class ModalScript;
        ui::ModalKind m_kind = ui::ModalKind::MessageBox;
        std::string m_textPart;  // message boxes: part of the text; dialogs: the caption
        int m_id = 0;            // dialogs: the template id (0: matched by caption)
        std::function<void(ui::DialogDriver&)> m_action;
        std::vector<std::string> m_paths;
        COLORREF m_color = 0;
        int m_answer = 0;
        int m_remaining = 1;
    };

    // A message box whose text contains textPart.
    Expectation& ExpectMessageBox(std::string textPart);
    // A dialog of a template id (or a run-time dialog by caption); action runs once it is ready.
    Expectation& ExpectDialog(int templateId, std::function<void(ui::DialogDriver&)> action);
    Expectation& ExpectDialog(std::string caption, std::function<void(ui::DialogDriver&)> action);
    // A popup menu; Answer(command) chooses an item.
    Expectation& ExpectPopupMenu();
    Expectation& ExpectFileDialog();
    Expectation& ExpectFolderDialog();
    Expectation& ExpectColorDialog();
    Expectation& ExpectPrintDialog();

    const std::vector<ui::ShownModal>& Shown() const { return m_shown; }
    // What went wrong: loops nothing matched, expectations left unmet.
    std::vector<std::string> Failures() const;
    // The failures so far, cleared: a test that provokes one on purpose takes it.
    std::vector<std::string> TakeFailures();

    bool ModalReady(ui::ShownModal& shown, HWND window, const std::function<void(int)>& end) override;
    void ModalEnded(const ui::ShownModal& shown) override;

private:
    Expectation& Add(ui::ModalKind kind);
    static bool Matches(const Expectation& e, const ui::ShownModal& shown);

    std::vector<Expectation> m_expectations;
    std::vector<ui::ShownModal> m_shown;
    std::vector<std::string> m_unmatched;
};

}  // namespace platform::headless
