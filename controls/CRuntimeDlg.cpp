/*
 * Builds and runs a dialog whose template holds no items. Controls are recorded in m_lstControls
 * while no window exists, and each becomes a child window when OnInitDialog calls CreateControls;
 * once m_hWnd is set, they are made at once. Create makes the window from CRunTimeDlgTemplate,
 * then sizes it to its children or to the given rectangle, centres, titles and shows it; DoModal
 * wraps Create in a modal loop around a DisabledOwner. Dialog-unit positions are turned into
 * pixels with CDlgUnits bound to the live window. Static helpers act on any parent's controls by
 * id, and class-name lookups use two tables built on first use.
 */
#include "controls/CRuntimeDlg.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "controls/CDlgUnits.h"
#include "controls/CRunTimeDlgTemplate.h"
#include "platform/core/Paths.h"
#include "platform/shell/ExtractIcon.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DisabledOwner.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/controls/AfxControls.h"

IMPLEMENT_DYNAMIC(CRuntimeDlg, CDialog)

BEGIN_MESSAGE_MAP(CRuntimeDlg, CDialog)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

const CRect CRuntimeDlg::rectAuto(0, 0, 0, 0);

namespace {

constexpr DWORD kHiddenBit = 0x80000000;    // "NOT WS_VISIBLE" of a resource script
constexpr DWORD kTemplateMask = 0xEFFFFFBF; // no WS_VISIBLE, no DS_SETFONT in the template
// Keeps bits 0 to 29 of a control's style before CreateControl adds WS_CHILD, so kHiddenBit never
// reaches CreateWindowEx, even from the pixel overloads that do not strip it.
constexpr DWORD kChildStyleMask = 0x3FFFFFFF;

// Class-library control classes to window classes; filled by the first dialog made.
CMapStringToString& ClassTable()
{
    // Built on the first call and shared by every dialog for the rest of the program.
    static CMapStringToString table(10);
    return table;
}

void FillClassTable()
{
    CMapStringToString& table = ClassTable();
    // The empty check makes the calls from each constructor and from GetControlClassName fill the
    // table only once.
    if (!table.IsEmpty())
        return;
    // Keys are run-time class names; GetControlClassName also walks base classes, so a class
    // derived from CEdit with no entry of its own still resolves to "edit".
    static const char* const pairs[][2] = {
        {"CStatic", "static"},
        {"CButton", "button"},
        {"CListBox", "listbox"},
        {"CComboBox", "combobox"},
        {"CEdit", "edit"},
        {"CScrollBar", "scrollbar"},
        {"CListCtrl", "SysListView32"},
        {"CTreeCtrl", "SysTreeView32"},
        {"CSpinButtonCtrl", "msctls_updown32"},
        {"CHeaderCtrl", "SysHeader32"},
        {"CSliderCtrl", "msctls_trackbar32"},
        {"CProgressCtrl", "msctls_progress32"},
        {"CHotKeyCtrl", "msctls_hotkey32"},
        {"CToolTipCtrl", "tooltips_class32"},
        {"CTabCtrl", "SysTabControl32"},
        {"CAnimateCtrl", "SysAnimate32"},
        {"CToolBarCtrl", "toolbarwindow32"},
        {"CStatusBarCtrl", "msctls_statusbar32"},
        {"CRichEditCtrl", "RichEdit20W"},
        {"CIPAddressCtrl", "SysIPAddress32"},
        {"CDateTimeCtrl", "SysDateTimePick32"},
        {"CMonthCalCtrl", "SysMonthCal32"},
        {"CReBar", "ReBarWindow32"},
    };
    for (const auto& pair : pairs)
        table.SetAt(pair[0], pair[1]);
}

// Takes its argument by value, so the caller's string keeps its case.
CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

// Window classes of the standard and common controls, lower case; built on first use.
const std::set<std::string>& CommonControlClasses()
{
    // The lambda runs once. Names are stored lower-cased so IsCommonControl's lower-cased lookup
    // matches any spelling: "Button" is stored as "button" and then matches "BUTTON".
    static const std::set<std::string> classes = [] {
        std::set<std::string> names;
        for (const char* name :
             {"Button", "Static", "Edit", "ComboBox", "ComboLBox", "ListBox", "ScrollBar", "toolbarwindow32",
              "msctls_updown32", "msctls_progress32", "msctls_trackbar32", "msctls_hotkey32", "SHELLDLL_DefView",
              "msctls_statusbar32", "SysAnimate32", "Richedit", "RichEdit20W", "SysDateTimePick32", "SysMonthCal32",
              "ReBarWindow32", "tooltips_class32", "ThumbnailVwExtWnd32", "Internet Explorer_Server",
              "Shell DocObject View", "Shell Embedding"})
            names.insert(Lower(name).GetString());
        return names;
    }();
    return classes;
}

// Calls `each` for every existing control whose id lies in firstId..lastId, both ends included;
// ids without a control are skipped. Nothing runs when the parent has no window or when firstId >
// lastId. For example, 1000..1002 visits at most three controls.
void ControlsInRange(CWnd* parent, UINT firstId, UINT lastId, const std::function<void(HWND)>& each)
{
    if (!parent || !parent->m_hWnd)
        return;
    for (UINT id = firstId; id <= lastId; ++id) {
        if (HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)))
            each(control);
        // Without this break, ++id would wrap to 0 after the largest UINT, and id <= lastId would
        // stay true forever.
        if (id == lastId)
            break;  // lastId may be the largest UINT
    }
}

}  // namespace

// Rich-edit support is initialised before any control could need it. The margins come from the
// system font's dialog units, because no window exists yet to measure.
CRuntimeDlg::CRuntimeDlg()
{
    AfxInitRichEdit();
    FillClassTable();
    // A 7-dialog-unit margin on every side; CreateControl and AutoFit use it in pixels.
    SetBordersDLU(7);
}

CRuntimeDlg::~CRuntimeDlg()
{
    // The window is destroyed first, so it no longer holds the icons sent with WM_SETICON when
    // they are released below. Controls' m_pWnd objects are not deleted; the list only drops its
    // records.
    if (m_hWnd)
        DestroyWindow();
    if (m_hILarge)
        ::DestroyIcon(m_hILarge);
    if (m_hISmall)
        ::DestroyIcon(m_hISmall);
    m_lstControls.RemoveAll();
}

// Creation

int CRuntimeDlg::DoModal(LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect, CWnd* parent, UINT id)
{
    // An empty list means nothing to show: no window is made and the caller sees IDCANCEL. Since
    // CreateControls empties the list, a second DoModal on the same object also returns here
    // unless controls are added again.
    if (m_lstControls.IsEmpty())
        return IDCANCEL;
    // The owner is a top-level window, disabled while the dialog runs.
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd)
        owner = AfxGetApp()->m_pMainWnd->m_hWnd;
    // Climbs from a child window to its top-level ancestor. For example, a parent that is a view
    // inside a frame ends at that frame.
    while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    platform::ui::DisabledOwner waiting(owner);
    int result = -1;
    try {
        // A given parent is used as is; otherwise the owner found above becomes the parent.
        if (Create(caption, style, exStyle, rect, parent ? parent : CWnd::FromHandle(owner), id))
            result = RunModalLoop(MLF_SHOWONIDLE | ((style & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0));
    } catch (CException* e) {
        e->Delete();
        result = -1;
    }
    // Runs on every path, while m_hWnd is still set when a window exists; only afterwards is the
    // window destroyed.
    waiting.GiveBack(m_hWnd);
    if (m_hWnd)
        DestroyWindow();
    return result;
}

BOOL CRuntimeDlg::Create(LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect, CWnd* parent, UINT id)
{
    // The window starts hidden and without DS_SETFONT, so no font is read from the template.
    // Visibility is applied only at the end, after sizing and centring.
    CRunTimeDlgTemplate dialogTemplate(style & kTemplateMask, exStyle, rect);
    // CreateIndirect sends WM_INITDIALOG, which runs OnInitDialog and CreateControls, so the
    // listed controls already exist when AutoFit measures them below.
    BOOL made = CreateIndirect(dialogTemplate, parent);
    // m_lpDialogTemplate points into dialogTemplate, a local that ends with this call; clearing it
    // keeps the dialog from keeping that address.
    m_lpDialogTemplate = nullptr;  // the template lives only for this call
    if (!made)
        return FALSE;
    // Only the all-zero rectAuto selects AutoFit. Any other rectangle is in pixels:
    // CRect(100,100,400,300) gives a 300x200 window at (100,100).
    if (EqualRect(&rect, &rectAuto))
        AutoFit();
    else
        MoveWindow(&rect, TRUE);
    if (style & DS_CENTER)
        CenterWindow();
    SetWindowText(caption ? caption : "");
    ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(static_cast<int>(id)));
    // The PostCreate hook runs after size, position, title and id are set, and before the window
    // is shown.
    PostCreate();
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CRuntimeDlg::OnInitDialog()
{
    // Controls are made before the base initialisation, so that code already finds the child
    // windows.
    CreateControls();
    CDialog::OnInitDialog();
    // A dialog of its own (no parent, no owner) shows the program's icons.
    if (!::GetParent(m_hWnd) && !m_hWndOwner) {
        std::string program = platform::core::ProgramFilePath();
        ::ExtractIconEx(program.c_str(), 0, &m_hILarge, &m_hISmall, 1);
        HICON big = m_hILarge ? m_hILarge : m_hISmall;
        HICON small = m_hISmall ? m_hISmall : m_hILarge;
        if (big)
            SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (small)
            SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    return TRUE;
}

void CRuntimeDlg::CreateControls()
{
    // Records leave the head of the list, so controls are made in the order they were added, and a
    // second call finds nothing to make twice.
    while (!m_lstControls.IsEmpty()) {
        CRunTimeControl control = m_lstControls.RemoveHead();
        CreateListed(control);
    }
}

BOOL CRuntimeDlg::CreateListed(const CRunTimeControl& c)
{
    const CRect& r = c.m_rect;
    // A control object takes precedence over a class name. The object path subclasses the new
    // window into that object; the class path makes a plain child window.
    if (c.m_pWnd)
        return CreateControl(c.m_pWnd, c.m_sCaption, c.m_dwStyle, c.m_dwExStyle, r.left, r.top, r.Width(), r.Height(),
                             c.m_nID, c.m_bDLU, c.m_nIconID);
    if (!c.m_sClass.IsEmpty())
        return CreateControl(c.m_sClass, c.m_sCaption, c.m_dwStyle, c.m_dwExStyle, r.left, r.top, r.Width(),
                             r.Height(), c.m_nID, c.m_bDLU, c.m_nIconID) != nullptr;
    return FALSE;  // neither object nor class: dropped
}

void CRuntimeDlg::AutoFit()
{
    // Only right and bottom edges are gathered: the client origin stays at 0,0, and CreateControl
    // already keeps each control at or past the left and top borders.
    CRect extent(0, 0, 0, 0);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        extent.right = std::max(extent.right, r.right);
        extent.bottom = std::max(extent.bottom, r.bottom);
    }
    // Children reaching (250,180) with right and bottom borders of 11 pixels ask for a 261x191
    // client area.
    CRect wanted(0, 0, extent.right + m_rBorders.right, extent.bottom + m_rBorders.bottom);
    // The whole window around that client area: caption and frame included.
    CalcWindowRect(&wanted, adjustOutside);
    CRect current;
    GetWindowRect(&current);
    // A child dialog's MoveWindow takes coordinates in its parent's client area, so the screen
    // rectangle is mapped there first.
    if (GetStyle() & WS_CHILD)
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&current), 2);
    // The new rectangle is first placed at the current top-left, then shifted so both centres
    // coincide. For example, a 200x100 window at (50,50) has its centre at (150,100); a wanted
    // 300x200 then ends at (0,0)-(300,200), with the same centre.
    wanted.OffsetRect(current.left - wanted.left, current.top - wanted.top);
    CPoint from = wanted.CenterPoint(), to = current.CenterPoint();
    wanted.OffsetRect(to.x - from.x, to.y - from.y);
    MoveWindow(&wanted, TRUE);
}

// Behaviour

BOOL CRuntimeDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        // A dialog inside another window leaves Return and Ctrl+Break to that window.
        if ((GetStyle() & WS_CHILD) && (msg->wParam == VK_RETURN || msg->wParam == VK_CANCEL))
            return FALSE;
        // Ctrl+key goes on to the owner's accelerators.
        if (msg->wParam != VK_CONTROL && (::GetKeyState(VK_CONTROL) & 0x8000))
            return FALSE;
    }
    // All other messages go through the base dialog handling, including dialog-key navigation.
    return CDialog::PreTranslateMessage(msg);
}

void CRuntimeDlg::OnOK()
{
    // A child dialog embedded in another window ignores IDOK and IDCANCEL and stays open; only a
    // top-level dialog ends.
    if (!(GetStyle() & WS_CHILD))
        CDialog::OnOK();
}

void CRuntimeDlg::OnCancel()
{
    if (!(GetStyle() & WS_CHILD))
        CDialog::OnCancel();
}

void CRuntimeDlg::OnSetFocus(CWnd* old)
{
    // Focus then moves to whichever child GW_CHILD returns, whatever its WS_TABSTOP or enabled
    // state.
    CDialog::OnSetFocus(old);
    if (HWND first = ::GetWindow(m_hWnd, GW_CHILD))
        ::SetFocus(first);
}

// Adding controls

BOOL CRuntimeDlg::AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                             UINT id)
{
    // Pixel coordinates, with no style rules. On a live dialog the control is made now; otherwise
    // it is listed and TRUE is returned, even though creation may still fail later.
    if (m_hWnd)
        return CreateControl(control, caption, style, exStyle, x, y, cx, cy, id, FALSE, 0);
    ListControl(control, CString(), caption, style, exStyle, x, y, cx, cy, id, FALSE, 0);
    return TRUE;
}

BOOL CRuntimeDlg::AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect, UINT id)
{
    return AddControl(control, caption, style, exStyle, rect.left, rect.top, rect.Width(), rect.Height(), id);
}

BOOL CRuntimeDlg::AddControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                             int cy, UINT id)
{
    if (m_hWnd)
        return CreateControl(windowClass, caption, style, exStyle, x, y, cx, cy, id, FALSE, 0) != nullptr;
    ListControl(nullptr, windowClass, caption, style, exStyle, x, y, cx, cy, id, FALSE, 0);
    return TRUE;
}

BOOL CRuntimeDlg::AddControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, const CRect& rect,
                             UINT id)
{
    return AddControl(windowClass, caption, style, exStyle, rect.left, rect.top, rect.Width(), rect.Height(), id);
}

BOOL CRuntimeDlg::AddControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                             UINT id, UINT iconId)
{
    // Empty when the object's run-time class and all its bases are missing from the class table.
    CString windowClass = GetControlClassName(control);
    if (style == 0)
        style = CRCCtrlParser::GetRCControlDefaultStyle(windowClass);
    AddDluControl(control, windowClass, caption, style, exStyle, x, y, cx, cy, id, iconId);
    return TRUE;  // an object whose class is unknown is still listed; its creation fails later
}

BOOL CRuntimeDlg::AddControl(LPCTSTR keyword, LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x,
                             int y, int cx, int cy, UINT id, UINT iconId)
{
    // CONTROL with a non-empty class keeps that class. Any other keyword takes its class from the
    // keyword table, even if a class was passed: PUSHBUTTON ignores windowClass. Unknown keywords,
    // or an empty class from the table, give FALSE.
    CString cls = windowClass ? windowClass : "";
    bool control = keyword && CString(keyword).CompareNoCase("CONTROL") == 0;
    if (!control || cls.IsEmpty()) {
        if (!keyword || !CRCCtrlParser::GetRCControlClass(keyword, cls) || cls.IsEmpty())
            return FALSE;
    }
    // A keyword's own default style (LTEXT's group, PUSHBUTTON's tab stop) when none is given.
    if (style == 0)
        style = CRCCtrlParser::GetRCControlDefaultStyle(keyword);
    return AddDluControl(nullptr, cls, caption, style, exStyle, x, y, cx, cy, id, iconId);
}

BOOL CRuntimeDlg::AddDluControl(CWnd* control, const CString& windowClass, LPCTSTR caption, DWORD style, DWORD exStyle,
                                int x, int y, int cx, int cy, UINT id, UINT iconId)
{
    // Bit 31 means hidden: it is removed, and WS_VISIBLE is left unset. Without bit 31, WS_VISIBLE
    // is added, so controls are visible by default.
    if (style & kHiddenBit)
        style &= ~kHiddenBit;
    else
        style |= WS_VISIBLE;
    // The client edge is added on top of whatever extended style was passed.
    if (CRCCtrlParser::WantsClientEdge(windowClass))
        exStyle |= WS_EX_CLIENTEDGE;
    if (m_hWnd) {
        if (control)
            return CreateControl(control, caption, style, exStyle, x, y, cx, cy, id, TRUE, iconId);
        return CreateControl(windowClass, caption, style, exStyle, x, y, cx, cy, id, TRUE, iconId) != nullptr;
    }
    ListControl(control, windowClass, caption, style, exStyle, x, y, cx, cy, id, TRUE, iconId);
    return TRUE;
}

void CRuntimeDlg::ListControl(CWnd* control, const CString& windowClass, LPCTSTR caption, DWORD style, DWORD exStyle,
                              int x, int y, int cx, int cy, UINT id, BOOL dlu, UINT iconId)
{
    CRunTimeControl c;
    c.m_pWnd = control;
    c.m_sClass = windowClass;
    c.m_sCaption = caption ? caption : "";
    c.m_dwStyle = style;
    c.m_dwExStyle = exStyle;
    // The record keeps position and far corner; CreateListed recovers the size with Width and
    // Height. x=10, y=20, cx=50, cy=14 is stored as (10,20,60,34).
    c.m_rect.SetRect(x, y, x + cx, y + cy);
    c.m_nID = id;
    c.m_bDLU = dlu;
    c.m_nIconID = iconId;
    m_lstControls.AddTail(c);
}

int CRuntimeDlg::AddRCControls(const CString& rcControls)
{
    // The parser reads the whole text in its constructor.
    CRCCtrlParser parser(rcControls);
    CRunTimeControlList parsed;
    // The returned count is of parsed statements, not of windows made; a record with neither
    // object nor class is still counted and later dropped.
    int count = parser.GetRCControls(parsed);
    // On a live dialog the controls are made now: no later initialisation would make them.
    for (POSITION pos = parsed.GetHeadPosition(); pos;) {
        CRunTimeControl& c = parsed.GetNext(pos);
        if (m_hWnd)
            CreateListed(c);
        else
            m_lstControls.AddTail(c);
    }
    return count;
}

HWND CRuntimeDlg::CreateControl(LPCTSTR windowClass, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                                int cy, UINT id, BOOL dlu, UINT iconId)
{
    // Both overloads need a live dialog, because positions and the parent handle come from it.
    if (!m_hWnd || !windowClass)
        return nullptr;
    if (dlu) {
        // Converts with the dialog's own font, position and size as separate pairs.
        CDlgUnits units(m_hWnd);
        LONG px = x, py = y, pcx = cx, pcy = cy;
        units.ToPixels(px, py);
        units.ToPixels(pcx, pcy);
        x = px;
        y = py;
        cx = pcx;
        cy = pcy;
    }
    // Position is pushed to at least the left and top borders, with the size kept: x=2 with a left
    // border of 11 pixels becomes 11, and the right edge moves with it.
    x = std::max(x, static_cast<int>(m_rBorders.left));
    y = std::max(y, static_cast<int>(m_rBorders.top));
    // The id is set right after creation instead of through the hMenu argument, which is passed as
    // null.
    HWND made = ::CreateWindowEx(exStyle, windowClass, caption ? caption : "", (style & kChildStyleMask) | WS_CHILD, x,
                                 y, cx, cy, m_hWnd, nullptr, nullptr, nullptr);
    if (!made)
        return nullptr;
    ::SetWindowLongPtr(made, GWLP_ID, static_cast<LONG_PTR>(id));
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // When the dialog reports no font, the stock ANSI variable font is used, so every control gets
    // an explicit font.
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    ::SendMessage(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Only "static" windows, compared without case, take an icon. With a null instance, LoadIcon
    // looks up the system's predefined icons; if the load fails, the static stays without an
    // image.
    if (iconId && CString(windowClass).CompareNoCase("static") == 0)
        if (HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(iconId)))
            ::SendMessage(made, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    return made;
}

BOOL CRuntimeDlg::CreateControl(CWnd* control, LPCTSTR caption, DWORD style, DWORD exStyle, int x, int y, int cx,
                                int cy, UINT id, BOOL dlu, UINT iconId)
{
    // Refuses a null object, or one already attached to a window, before any window is made.
    if (!control || control->m_hWnd)
        return FALSE;
    CString windowClass = GetControlClassName(control);
    if (windowClass.IsEmpty())
        return FALSE;
    HWND made = CreateControl(windowClass, caption, style, exStyle, x, y, cx, cy, id, dlu, iconId);
    // TRUE only when the window was made and subclassed into the object.
    return made && control->SubclassWindow(made);
}

void CRuntimeDlg::SetBorders(int left, int top, int right, int bottom)
{
    // Each side is clamped separately: SetBorders(-3, 5, 5, 5) gives (0,5,5,5).
    m_rBorders.SetRect(std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0));
}

void CRuntimeDlg::SetBordersDLU(int left, int top, int right, int bottom)
{
    CDlgUnits units;
    // Horizontal dialog units convert for left and right, vertical ones for top and bottom,
    // because the two differ.
    SetBorders(units.ToPixelsX(left), units.ToPixelsY(top), units.ToPixelsX(right), units.ToPixelsY(bottom));
}

// Utilities

// The control of that id and its rectangle in the parent's client area; NULL when there is none.
static HWND ControlAndRect(CWnd* parent, UINT id, CRect& rect)
{
    // With no parent window or no such control, rect stays empty and the caller gets that empty
    // rectangle back.
    HWND control = parent && parent->m_hWnd ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    rect.SetRect(0, 0, 0, 0);
    if (control) {
        ::GetWindowRect(control, &rect);
        parent->ScreenToClient(&rect);
    }
    return control;
}

CRect CRuntimeDlg::OffsetCtrl(CWnd* parent, UINT id, int dx, int dy)
{
    CRect r;
    HWND control = ControlAndRect(parent, id, r);
    // The window moves only for a non-zero offset; the returned rectangle is the moved one, in the
    // parent's client coordinates.
    if (control && (dx || dy)) {
        r.OffsetRect(dx, dy);
        ::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    return r;
}

CRect CRuntimeDlg::ResizeCtrl(CWnd* parent, UINT id, int cx, int cy)
{
    CRect r;
    HWND control = ControlAndRect(parent, id, r);
    // cx and cy are added to the right and bottom edges, then the result is clipped to the
    // parent's client area. Control (10,10,110,30) in a 100-pixel-wide client with cx=20 becomes
    // (10,10,100,30). A rectangle left empty is not applied but is still returned.
    if (control && (cx || cy)) {
        r.right += cx;
        r.bottom += cy;
        CRect client;
        parent->GetClientRect(&client);
        r &= client;
        if (!r.IsRectEmpty())
            ::MoveWindow(control, r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    return r;
}

void CRuntimeDlg::EnableControls(CWnd* parent, UINT firstId, UINT lastId, BOOL enable)
{
    ControlsInRange(parent, firstId, lastId, [enable](HWND c) { ::EnableWindow(c, enable); });
}

void CRuntimeDlg::ShowControls(CWnd* parent, UINT firstId, UINT lastId, BOOL show)
{
    ControlsInRange(parent, firstId, lastId, [show](HWND c) { ::ShowWindow(c, show ? SW_SHOW : SW_HIDE); });
}

void CRuntimeDlg::ExcludeControls(CWnd* parent, CDC* dc, UINT firstId, UINT lastId)
{
    if (!dc)
        return;
    // Only visible controls are cut out, in the parent's client coordinates, so dc must draw in
    // that same space.
    ControlsInRange(parent, firstId, lastId, [parent, dc](HWND c) {
        if (!::IsWindowVisible(c))
            return;
        CRect r;
        ::GetWindowRect(c, &r);
        parent->ScreenToClient(&r);
        dc->ExcludeClipRect(&r);
    });
}

void CRuntimeDlg::SetControlState(HWND control, int state)
{
    if (!control)
        return;
    bool edit = IsEdit(control);
    // Any state other than 0, 1 or 2 changes nothing.
    switch (state) {
    case 0:
        ::EnableWindow(control, TRUE);
        // Clearing read-only here lets state 0 undo an earlier state 2 on an edit.
        if (edit)
            ::SendMessage(control, EM_SETREADONLY, FALSE, 0);
        break;
    case 1:
        ::EnableWindow(control, FALSE);
        break;
    case 2:
        if (edit) {
            ::EnableWindow(control, TRUE);
            ::SendMessage(control, EM_SETREADONLY, TRUE, 0);
        } else {
            ::EnableWindow(control, FALSE);
        }
        break;
    default:
        break;
    }
}

void CRuntimeDlg::SetControlState(CWnd* parent, UINT id, int state)
{
    if (parent && parent->m_hWnd)
        SetControlState(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)), state);
}

void CRuntimeDlg::SetControlsState(CWnd* parent, UINT firstId, UINT lastId, BOOL readOnly)
{
    // Uses state 2 for read-only and 0 otherwise; never state 1.
    ControlsInRange(parent, firstId, lastId, [readOnly](HWND c) { SetControlState(c, readOnly ? 2 : 0); });
}

BOOL CRuntimeDlg::IsEdit(HWND control)
{
    // IsClass compares without case against each of the three edit classes.
    return IsClass(control, "Edit") || IsClass(control, "Richedit") || IsClass(control, "RichEdit20W");
}

BOOL CRuntimeDlg::IsEdit(CWnd* parent, UINT id)
{
    return parent && parent->m_hWnd && IsEdit(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

CString CRuntimeDlg::GetClassName(HWND window)
{
    if (!window)
        return CString();
    // At most 126 characters plus the terminator fit; longer class names come back truncated.
    char name[128] = {};
    ::GetClassName(window, name, 127);
    return Lower(name);
}

CString CRuntimeDlg::GetClassName(const CWnd* control)
{
    if (!control || !control->m_hWnd)
        return CString();
    char name[128] = {};
    ::GetClassName(control->m_hWnd, name, 127);
    // Unlike the HWND overload, the case is kept as registered: "Button" stays "Button", where the
    // other overload gives "button".
    return CString(name);
}

BOOL CRuntimeDlg::IsClass(HWND window, LPCTSTR className) { return IsClass(GetClassName(window), className); }

BOOL CRuntimeDlg::IsClass(LPCTSTR className1, LPCTSTR className2)
{
    return className1 && className2 && CString(className1).CompareNoCase(className2) == 0;
}

CString CRuntimeDlg::GetClassNameEx(HWND window)
{
    CString name = GetClassName(window);
    CWnd* owned = CWnd::FromHandlePermanent(window);
    // The name is already lower case, so the "afx" prefix matches the framework's class names.
    // Only windows with a permanent CWnd object are renamed.
    if (name.Left(3) != "afx" || !owned)
        return name;
    // The framework's windows by kind, most specific first.
    if (owned->IsKindOf(RUNTIME_CLASS(CView)))
        return "MfcView";
    // MDI frame and MDI child are tested before CFrameWnd, since both derive from it and would
    // otherwise report "MfcFrame".
    if (owned->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        return "MfcFrameMDI";
    if (owned->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        return "MfcFrameMDIChild";
    if (owned->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return "MfcFrame";
    if (owned->IsKindOf(RUNTIME_CLASS(CControlBar)))
        return "AfxControlBar";
    return "MfcWnd";
}

BOOL CRuntimeDlg::IsCommonControl(LPCTSTR className)
{
    // The name is lower-cased before the lookup, so "BUTTON" matches.
    return className && CommonControlClasses().count(Lower(className).GetString()) != 0;
}

BOOL CRuntimeDlg::IsCommonControl(HWND window) { return IsCommonControl(GetClassName(window)); }

CString CRuntimeDlg::GetControlClassName(CWnd* control)
{
    if (!control)
        return CString();
    // An object whose window is not permanently mapped to it reports that window's class, with its
    // registered case.
    if (control->m_hWnd && CWnd::FromHandlePermanent(control->m_hWnd) != control)
        return GetClassName(control);
    FillClassTable();
    // Walks from the object's run-time class up through its bases until one is in the table or the
    // root's null base ends the walk. A class derived from CListCtrl with no entry of its own
    // yields "SysListView32".
    for (CRuntimeClass* rc = control->GetRuntimeClass(); rc; rc = rc->m_pfnGetBaseClass ? rc->m_pfnGetBaseClass() : nullptr) {
        CString windowClass;
        if (ClassTable().Lookup(rc->m_lpszClassName, windowClass))
            return windowClass;
    }
    return CString();
}
