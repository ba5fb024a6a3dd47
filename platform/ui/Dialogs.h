#pragma once
// The dialog manager: the "#32770" class, dialogs made from a compiled template or from the
// published binary DLGTEMPLATE, dialog units from the dialog's font, keyboard navigation, and
// the flat dialog calls. Values as publicly documented.

#include <string>
#include <vector>

#include "platform/ui/Modal.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/controls/ControlDefs.h"

class CWnd;

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The controls' messages come with the controls; the dialog manager's own are these.
constexpr UINT WM_NEXTDLGCTL = 0x0028, DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT DLGC_WANTMESSAGE = 0x4;

#pragma pack(push, 2)
// The published binary template: a header, then (WORD-aligned) menu, class and title, the font
// when DS_SETFONT, then each item DWORD-aligned. Text is UTF-16.
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM init);
// A dialog of the resource table by id (MAKEINTRESOURCE).
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM init);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

namespace platform::ui {

struct DialogResource;

// One template in the form the dialog manager builds from; both template kinds become this.
struct DialogTemplate {
    struct Item {
        std::string className, text;
        DWORD style = 0, exStyle = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
        int id = 0;
    };
    int resourceId = 0;  // 0: made at run time
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, faceName;
    int pointSize = 0;
    std::vector<Item> items;

    static DialogTemplate FromResource(const DialogResource& resource);
    // The binary form; false when it is cut short or malformed.
    static bool FromBinary(const DLGTEMPLATE* binary, size_t size, DialogTemplate& out);
};

// Creates the dialog, its controls and sends WM_INITDIALOG; binds `object` to it when given.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND parent, DLGPROC proc, LPARAM init,
                              CWnd* object);
// Registers "#32770" when the registry lacks it (each test session starts a fresh registry).
void EnsureDialogClass();
// Shows a dialog and gives the focus where WM_INITDIALOG asked for it.
void ShowDialog(HWND dialog);
// The template id a dialog was made from (0 for run-time templates or other windows).
int DialogTemplateId(HWND dialog);
// Clicks a dialog item as the user would: a button clicks itself, any other item sends its
// BN_CLICKED command to the dialog.
void ClickDialogItem(HWND dialog, int id);

}  // namespace platform::ui
