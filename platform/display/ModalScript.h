#pragma once
// Scripted answers to modal loops in headless tests. Expectations are met in order, each once
// unless Times(n); every loop is logged in Shown(); a loop nothing matches is logged as a
// failure and cancelled, so a test never hangs.

#include <string>
#include <vector>

#include "platform/ui/Modal.h"

namespace platform::headless {

class ModalScript : public ui::ModalObserver {
public:
    class Expectation {
    public:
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

    private:
        friend class ModalScript;
        ui::ModalKind m_kind = ui::ModalKind::MessageBox;
        std::string m_textPart;
        int m_answer = 0;
        int m_remaining = 1;
    };

    // A message box whose text contains textPart.
    Expectation& ExpectMessageBox(std::string textPart);

    const std::vector<ui::ShownModal>& Shown() const { return m_shown; }
    // What went wrong: loops nothing matched, expectations left unmet.
    std::vector<std::string> Failures() const;

    bool ModalReady(ui::ShownModal& shown, HWND window, const std::function<void(int)>& end) override;
    void ModalEnded(const ui::ShownModal& shown) override;

private:
    std::vector<Expectation> m_expectations;
    std::vector<ui::ShownModal> m_shown;
    std::vector<std::string> m_unmatched;
};

}  // namespace platform::headless
