#pragma once
// The modal loop the common dialogs share: a layer template shown over a disabled owner, ended
// by its OK and Cancel buttons or by the test script's answer. accept() takes what the user or
// the script chose and says whether the dialog may close (a refusal keeps it open).

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Modal.h"

namespace platform::ui {

struct CommonDialogRun {
    ModalKind kind = ModalKind::FileDialog;
    int templateId = 0;
    std::string caption;                              // empty: the template's
    int focusId = 0;                                  // the item focused first; 0: the first tab stop
    std::function<void(HWND dialog)> init;            // fills the controls
    // shown: the script's answer, or null when the user pressed OK (read the controls then).
    std::function<bool(HWND dialog, const ShownModal* shown)> accept;
    std::function<void(HWND dialog, int id, int code)> command;  // other commands of the items
};

// IDOK or IDCANCEL.
int RunCommonDialog(HWND owner, CommonDialogRun& run);

// The layer's string `id` with %1 (and %2) put in.
std::string LayerString(UINT id, const std::string& first = {}, const std::string& second = {});
// The text of a dialog item ("" when the item is missing).
std::string DialogItemText(HWND dialog, int id);
// The owner a common dialog takes when none is given: the main window.
HWND DefaultDialogOwner(HWND owner);

}  // namespace platform::ui
