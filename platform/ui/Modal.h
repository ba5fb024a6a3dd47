#pragma once
// Modal loops and the layer-drawn message box. Every modal loop tells the installed observer
// (the headless session's script) once its window is ready, and what it ended with.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/WindowApi.h"

constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
               MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100,
               MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00, MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000,
               MB_TASKMODAL = 0x2000, MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
constexpr DWORD MLF_NOIDLEMSG = 0x1, MLF_NOKICKIDLE = 0x2, MLF_SHOWONIDLE = 0x4;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

namespace platform::ui {

enum class ModalKind { MessageBox, Dialog, PopupMenu, FileDialog, FolderDialog, ColorDialog, PrintDialog };

struct ShownModal {
    ModalKind kind = ModalKind::MessageBox;
    int id = 0;                        // a dialog's template id
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // labels, or items
    int result = 0;
    bool answered = false;             // false: nothing answered it and it was cancelled
    // What a script chose in a file, folder, colour or print dialog (read by that dialog).
    std::vector<std::string> chosenPaths;
    COLORREF chosenColor = 0;
};

class ModalObserver {
public:
    virtual ~ModalObserver() = default;
    // The modal window is ready; end(result) ends its loop. Returns whether it was answered.
    virtual bool ModalReady(ShownModal& shown, HWND window, const std::function<void(int)>& end) = 0;
    virtual void ModalEnded(const ShownModal& shown) = 0;
};

// Installs the observer of every modal loop (null: none).
void SetModalObserver(ModalObserver* observer);
ModalObserver* CurrentModalObserver();

// Runs a modal loop for window until *ended becomes true; idle processing while nothing waits.
// `cancel` ends it when no observer answered and nothing more can come (a headless run never hangs).
// filter, when given, sees each message first and returns true for those it took (menus take keys).
void RunModalLoop(HWND window, const bool& ended, ShownModal& shown, const std::function<void(int)>& end,
                  int cancelResult, const std::function<bool(MSG&)>& filter = nullptr);

// RunModalLoop tells these when a loop begins and ends, so that a question knows whom it belongs to.
void ModalLoopEntered(HWND window, ModalKind kind);
void ModalLoopLeft(HWND window);
// How many modal loops have begun so far: a handler that compares the count before and after a
// call learns whether a question was asked meanwhile.
unsigned ModalLoopsStarted();

// The window the user must answer before main: the window of the innermost running modal loop
// (a dialog or a message box, shown or not yet), when it is main's (owned by it, directly or
// through its own windows); else main itself. Popup menus wait for no answer and are passed over.
HWND WindowToAnswer(HWND main);
// The owner of a modal window opened without one: the main window's window to answer, so that a
// box asked from inside a dialog disables that dialog, not only the main window under it.
HWND DefaultModalOwner();

// Shows an exception's message in a message box (the application installs it for core).
int ReportByMessageBox(const char* message, UINT type);

}  // namespace platform::ui
