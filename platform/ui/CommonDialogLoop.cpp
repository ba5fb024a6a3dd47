/*
 * Runs a common dialog from a layer template as a modal loop and helps such dialogs read their
 * strings and items. RunCommonDialog builds the window hidden over a disabled owner, records a
 * LoopState for it in Loops(), lets init fill the controls, then shows and runs it. The user's OK
 * and the script's answer both pass through accept, and Cancel ends it at once. The Loops() entry
 * exists only while the loop runs, so commands that arrive outside it fall through unhandled.
 */
#include "platform/ui/CommonDialogLoop.h"

#include <map>

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DisabledOwner.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/controls/ControlDefs.h"

namespace platform::ui {

namespace {

// Per-run record, living on RunCommonDialog's stack; result stays IDCANCEL unless Finish records
// something else.
struct LoopState {
    CommonDialogRun* run = nullptr;
    bool ended = false;
    int result = IDCANCEL;
};

std::map<HWND, LoopState*>& Loops()
{
    static std::map<HWND, LoopState*> loops;
    return loops;
}

void Finish(LoopState& s, int result)
{
    s.result = result;
    s.ended = true;
}

// WM_INITDIALOG is answered before the lookup, because the dialog is only entered into Loops()
// after CreateDialogFromTemplate returns.
INT_PTR CommonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;  // the focus starts on the first tab stop, as in every dialog
    auto it = Loops().find(dialog);
    if (it == Loops().end() || message != WM_COMMAND)
        return FALSE;
    LoopState& s = *it->second;
    int id = LOWORD(wParam);
    if (id == IDOK) {
        // A refused OK leaves ended false, so the loop keeps running with the dialog open.
        if (s.run->accept(dialog, nullptr))
            Finish(s, IDOK);
    } else if (id == IDCANCEL) {
        Finish(s, IDCANCEL);
    } else if (s.run->command) {
        s.run->command(dialog, id, HIWORD(wParam));
    }
    // TRUE marks every handled command as handled, so DefDlgProc does not act on it again.
    return TRUE;
}

}  // namespace

std::string LayerString(UINT id, const std::string& first, const std::string& second)
{
    const StringResource* r = ResourceTable::FindString(id);
    std::string text = r ? r->text : "";
    // Only the first %1 and the first %2 are replaced, %1 first; a missing string gives empty
    // text.
    for (auto [mark, value] : {std::pair<const char*, const std::string*>{"%1", &first}, {"%2", &second}})
        if (size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, 2, *value);
    return text;
}

std::string DialogItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return {};
    int length = GetWindowTextLength(item);
    // One extra byte is allocated for the terminator that GetWindowText writes, and the string is
    // then cut to the count actually copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowText(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    return text;
}

HWND DefaultDialogOwner(HWND owner)
{
    if (!owner)
        owner = DefaultModalOwner();
    // Climbs out of child windows, so a control or page given as owner becomes its top-level
    // window.
    while (owner && (GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    return owner;
}

int RunCommonDialog(HWND owner, CommonDialogRun& run)
{
    const DialogResource* resource = ResourceTable::FindDialog(run.templateId);
    if (!resource)
        return IDCANCEL;
    DialogTemplate t = DialogTemplate::FromResource(*resource);
    if (!run.caption.empty())
        t.caption = run.caption;
    // Created hidden, so init fills the controls before anything shows.
    t.style &= ~WS_VISIBLE;
    owner = DefaultDialogOwner(owner);
    EnsureDialogClass();
    LoopState state;
    state.run = &run;
    DisabledOwner waiting(owner);  // before the dialog's creation can move the focus
    HWND dialog = CreateDialogFromTemplate(t, owner, &CommonDialogProc, 0, nullptr);
    if (!dialog)
        return IDCANCEL;
    // Registered only after creation, so CommonDialogProc finds the state from here on.
    Loops()[dialog] = &state;
    if (run.init)
        run.init(dialog);
    ShowDialog(dialog);
    // With focusId 0 this is skipped and the dialog's own first tab stop keeps the focus; an
    // edit's text is selected, as Tab would do.
    if (HWND first = run.focusId ? GetDlgItem(dialog, run.focusId) : nullptr) {
        SetFocus(first);
        SendMessage(first, EM_SETSEL, 0, -1);
    }

    ShownModal shown;
    shown.kind = run.kind;
    shown.id = run.templateId;
    shown.caption = t.caption;
    // The script's answer goes through the same acceptance as the user's OK.
    auto end = [&state, &shown, dialog](int result) {
        if (result != IDOK)
            Finish(state, result);
        else if (state.run->accept(dialog, &shown))
            Finish(state, IDOK);
    };
    // The dialog has no object of its own to pre-translate its keys: Tab, Enter and Escape act
    // here, as in every other dialog.
    auto dialogKeys = [dialog](MSG& msg) { return IsDialogMessage(dialog, &msg) != FALSE; };
    RunModalLoop(dialog, state.ended, shown, end, IDCANCEL, dialogKeys);

    // The entry goes before state leaves scope, and the owner is handed back before the window is
    // destroyed.
    Loops().erase(dialog);
    waiting.GiveBack(dialog);
    DestroyWindow(dialog);
    shown.result = state.result;
    if (ModalObserver* observer = CurrentModalObserver())
        observer->ModalEnded(shown);
    return state.result;
}

}  // namespace platform::ui
