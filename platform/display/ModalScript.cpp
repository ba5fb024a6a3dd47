#include "platform/display/ModalScript.h"

namespace platform::headless {

ModalScript::Expectation& ModalScript::ExpectMessageBox(std::string textPart)
{
    Expectation e;
    e.m_kind = ui::ModalKind::MessageBox;
    e.m_textPart = std::move(textPart);
    m_expectations.push_back(e);
    return m_expectations.back();
}

bool ModalScript::ModalReady(ui::ShownModal& shown, HWND, const std::function<void(int)>& end)
{
    for (Expectation& e : m_expectations) {
        if (e.m_remaining <= 0)
            continue;
        // In order: the first expectation still open must match.
        if (e.m_kind != shown.kind || shown.text.find(e.m_textPart) == std::string::npos)
            break;
        --e.m_remaining;
        end(e.m_answer);
        return true;
    }
    m_unmatched.push_back("unexpected modal: \"" + shown.caption + "\": " + shown.text);
    return false;
}

void ModalScript::ModalEnded(const ui::ShownModal& shown) { m_shown.push_back(shown); }

std::vector<std::string> ModalScript::Failures() const
{
    std::vector<std::string> failures = m_unmatched;
    for (const Expectation& e : m_expectations)
        if (e.m_remaining > 0)
            failures.push_back("expected a message box with \"" + e.m_textPart + "\"");
    return failures;
}

}  // namespace platform::headless
