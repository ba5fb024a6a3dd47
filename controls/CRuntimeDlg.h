#pragma once
// A dialog built at run time from an in-memory template, with no dialog resource. Controls are
// added one by one (by window class, resource-script keyword or control object; in pixels or
// dialog units) or as resource-script text; before the window exists they wait in a list and are
// made when the dialog initialises, afterwards at once. The dialog runs modally or modelessly,
// sizes itself to its controls when given the automatic rectangle, and may sit in another window
// as a child (then Return and Escape do not close it).

#include "controls/CRunTimeControl.h"
#include "controls/CRCCtrlParser.h"
#include "platform/ui/CDialog.h"

class CRuntimeDlg : public CDialog
{
    DECLARE_DYNAMIC(CRuntimeDlg)
public:
    CRuntimeDlg();
    ~CRuntimeDlg() override;

    // Asks for the size that fits the controls.
    static const CRect rectAuto;

    BOOL PreTranslateMessage(MSG* msg) override;
    // There is no dialog resource: the template forms fail.
    BOOL Create(UINT, CWnd* = nullptr) override { return FALSE; }
    INT_PTR DoModal() override { return -1; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // IDCANCEL at once when no control was added; -1 when the window cannot be made.
    virtual int DoModal(LPCTSTR caption, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER,
                        DWORD exStyle = 0, const CRect& rect = rectAuto, CWnd* parent = nullptr, UINT id = UINT(-1));
    virtual BOOL Create(LPCTSTR caption, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER,
                        DWORD exStyle = 0, const CRect& rect = rectAuto, CWnd* parent = nullptr, UINT id = UINT(-1));
    virtual void PostCreate() {}

    // Pixels.
    virtual BOOL AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                            UINT id);
    virtual BOOL AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect, UINT id);
    virtual BOOL AddControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                            int cy, UINT id);
    virtual BOOL AddControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect, UINT id);
    // Dialog units, with the style rules: bit 31 of the style makes the control hidden, else it
    // is visible; edit-like classes get a client edge.
    virtual BOOL AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                            UINT id, UINT iconId);
    // FALSE for an unknown keyword, or CONTROL without a class.
    virtual BOOL AddControl(LPCTSTR keyword, LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x,
                            int y, int cx, int cy, UINT id, UINT iconId = 0);
    // Resource-script control statements; the number of controls they gave.
    virtual int AddRCControls(const CString& rcControls);
    virtual BOOL CreateControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                               int cy, UINT id, BOOL dlu, UINT iconId = 0);
    virtual HWND CreateControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                               int cy, UINT id, BOOL dlu, UINT iconId = 0);

    // Margins in pixels (negative values become 0), or in the system font's dialog units.
    void SetBorders(int left, int top, int right, int bottom);
    void SetBorders(int all) { SetBorders(all, all, all, all); }
    void SetBordersDLU(int left, int top, int right, int bottom);
    void SetBordersDLU(int all) { SetBordersDLU(all, all, all, all); }
    const CRect& GetBorders() const { return m_rBorders; }

    // Utilities on a parent's controls by id.
    static CRect OffsetCtrl(CWnd* parent, UINT id, int dx = 0, int dy = 0);
    static CRect ResizeCtrl(CWnd* parent, UINT id, int cx = 0, int cy = 0);
    static void EnableControls(CWnd* parent, UINT firstId, UINT lastId, BOOL enable = TRUE);
    static void ShowControls(CWnd* parent, UINT firstId, UINT lastId, BOOL show = TRUE);
    static void ExcludeControls(CWnd* parent, CDC* dc, UINT firstId, UINT lastId);
    // 0 enabled, 1 disabled, 2 read-only (an edit stays enabled and read-only; others disable).
    static void SetControlState(HWND control, int state);
    static void SetControlState(CWnd* parent, UINT id, int state);
    static void SetControlsState(CWnd* parent, UINT firstId, UINT lastId, BOOL readOnly);
    static BOOL IsEdit(HWND control);
    static BOOL IsEdit(CWnd* parent, UINT id);
    // The window's class name in lower case; empty without a window.
    static CString GetClassName(HWND window);
    static CString GetClassName(const CWnd* control);
    static BOOL IsClass(HWND window, LPCTSTR className);
    static BOOL IsClass(LPCTSTR className1, LPCTSTR className2);
    // The class name, with the framework's own windows named by their kind ("MfcView", ...).
    static CString GetClassNameEx(HWND window);
    static BOOL IsCommonControl(LPCTSTR className);
    static BOOL IsCommonControl(HWND window);
    // The window class a control object makes: its window's own, or the first of its run-time
    // class and its bases found in the class table; empty when none is.
    static CString GetControlClassName(CWnd* control);

    CRect OffsetCtrl(UINT id, int dx = 0, int dy = 0) { return OffsetCtrl(this, id, dx, dy); }
    CRect ResizeCtrl(UINT id, int cx = 0, int cy = 0) { return ResizeCtrl(this, id, cx, cy); }
    void EnableControls(UINT firstId, UINT lastId, BOOL enable = TRUE) { EnableControls(this, firstId, lastId, enable); }
    void ShowControls(UINT firstId, UINT lastId, BOOL show = TRUE) { ShowControls(this, firstId, lastId, show); }
    void ExcludeControls(CDC* dc, UINT firstId, UINT lastId) { ExcludeControls(this, dc, firstId, lastId); }
    void SetControlState(UINT id, int state) { SetControlState(this, id, state); }
    void SetControlsState(UINT firstId, UINT lastId, BOOL readOnly) { SetControlsState(this, firstId, lastId, readOnly); }

protected:
    afx_msg void OnSetFocus(CWnd* old);

    // Makes every listed control, first added first, and empties the list.
    void CreateControls();
    BOOL CreateListed(const CRunTimeControl& control);
    // Sizes the window to its controls plus the right and bottom borders, keeping its centre.
    void AutoFit();
    // The dialog-unit style rules, then creation now or a listed record.
    BOOL AddDluControl(CWnd* control, const CString& windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x,
                       int y, int cx, int cy, UINT id, UINT iconId);

    // Keeps a control for the dialog's initialisation.
    void ListControl(CWnd* control, const CString& windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x,
                     int y, int cx, int cy, UINT id, BOOL dlu, UINT iconId);

    CRunTimeControlList m_lstControls{10};
    CRect m_rBorders;
    HICON m_hILarge = nullptr;
    HICON m_hISmall = nullptr;

    DECLARE_MESSAGE_MAP()
};
