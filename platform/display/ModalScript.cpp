/*
 * Matches each modal loop the UI reports against a list of expected loops, taken in order. A
 * matched loop is either ended with a result or worked by a scripted action. The script keeps what
 * was shown, what matched nothing and what never came, and Failures reports the last two.
 */
#include "platform/display/ModalScript.h"

namespace platform::headless {

namespace {
const char* KindName(ui::ModalKind kind)
{
    switch (kind) {
    case ui::ModalKind::MessageBox: return "message box";
    case ui::ModalKind::Dialog: return "dialog";
    case ui::ModalKind::PopupMenu: return "popup menu";
    case ui::ModalKind::FileDialog: return "file dialog";
    case ui::ModalKind::FolderDialog: return "folder dialog";
    case ui::ModalKind::ColorDialog: return "colour dialog";
    case ui::ModalKind::PrintDialog: return "print dialog";
    }
    // Reached only for a kind value outside the listed ones.
    return "modal";
}
}  // namespace

ModalScript::Expectation& ModalScript::Add(ui::ModalKind kind)
{
    // Each expectation starts open for one match. The returned reference is meant for chaining at
    // once, as a later Add may move the vector's elements.
    Expectation e;
    e.m_kind = kind;
    m_expectations.push_back(e);
    return m_expectations.back();
}

ModalScript::Expectation& ModalScript::ExpectMessageBox(std::string textPart)
{
    Expectation& e = Add(ui::ModalKind::MessageBox);
    e.m_textPart = std::move(textPart);
    return e;
}

ModalScript::Expectation& ModalScript::ExpectDialog(int templateId, std::function<void(ui::DialogDriver&)> action)
{
    Expectation& e = Add(ui::ModalKind::Dialog);
    e.m_id = templateId;
    e.m_action = std::move(action);
    return e;
}

ModalScript::Expectation& ModalScript::ExpectDialog(std::string caption, std::function<void(ui::DialogDriver&)> action)
{
    Expectation& e = Add(ui::ModalKind::Dialog);
    e.m_textPart = std::move(caption);
    e.m_action = std::move(action);
    return e;
}

ModalScript::Expectation& ModalScript::ExpectPopupMenu() { return Add(ui::ModalKind::PopupMenu); }
ModalScript::Expectation& ModalScript::ExpectFileDialog() { return Add(ui::ModalKind::FileDialog); }
ModalScript::Expectation& ModalScript::ExpectFolderDialog() { return Add(ui::ModalKind::FolderDialog); }
ModalScript::Expectation& ModalScript::ExpectColorDialog() { return Add(ui::ModalKind::ColorDialog); }
ModalScript::Expectation& ModalScript::ExpectPrintDialog() { return Add(ui::ModalKind::PrintDialog); }

bool ModalScript::Matches(const Expectation& e, const ui::ShownModal& shown)
{
    if (e.m_kind != shown.kind)
        return false;
    // A message box matches when its text contains the expected part; an empty part matches any
    // text.
    if (shown.kind == ui::ModalKind::MessageBox)
        return shown.text.find(e.m_textPart) != std::string::npos;
    if (shown.kind == ui::ModalKind::Dialog)
        return e.m_id ? e.m_id == shown.id : e.m_textPart == shown.caption;
    return true;
}

bool ModalScript::ModalReady(ui::ShownModal& shown, HWND window, const std::function<void(int)>& end)
{
    for (Expectation& e : m_expectations) {
        // Spent expectations, including those set to zero by TakeFailures, are passed over.
        if (e.m_remaining <= 0)
            continue;
        // In order: the first expectation still open must match.
        if (!Matches(e, shown))
            break;
        --e.m_remaining;
        // Paths and colour go into shown before the action or end runs, whichever of them ends the
        // loop.
        shown.chosenPaths = e.m_paths;
        shown.chosenColor = e.m_color;
        if (e.m_action) {
            // The action may add expectations, which can move this one: it runs from a copy.
            const std::function<void(ui::DialogDriver&)> action = e.m_action;
            ui::DialogDriver driver(window);
            action(driver);
        } else {
            // Without an action the loop ends at once with the answer, which is 0 unless Answer,
            // Choose, ChooseColor or Cancel set one.
            end(e.m_answer);
        }
        return true;
    }
    // Example entry: unexpected dialog: "Options" #101 followed by the text; the id part appears
    // only when the id is nonzero.
    m_unmatched.push_back(std::string("unexpected ") + KindName(shown.kind) + ": \"" + shown.caption + "\" " +
                          (shown.id ? "#" + std::to_string(shown.id) + " " : "") + shown.text);
    return false;
}

void ModalScript::ModalEnded(const ui::ShownModal& shown) { m_shown.push_back(shown); }

std::vector<std::string> ModalScript::Failures() const
{
    std::vector<std::string> failures = m_unmatched;
    // Id-matched dialogs show their id, message boxes and caption-matched dialogs their text part,
    // and other kinds nothing more, as in: expected a dialog #101.
    for (const Expectation& e : m_expectations)
        if (e.m_remaining > 0)
            failures.push_back(std::string("expected a ") + KindName(e.m_kind) +
                               (e.m_id ? " #" + std::to_string(e.m_id) : e.m_textPart.empty() ? "" : " \"" + e.m_textPart + "\""));
    return failures;
}

std::vector<std::string> ModalScript::TakeFailures()
{
    std::vector<std::string> failures = Failures();
    m_unmatched.clear();
    // Zeroing what remains, rather than removing the expectations, keeps them from being reported
    // again later, while Shown keeps its log.
    for (Expectation& e : m_expectations)
        e.m_remaining = 0;
    return failures;
}

}  // namespace platform::headless
