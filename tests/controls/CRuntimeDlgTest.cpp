// The run-time dialog: unit conversions, the keyword rules, an About box run modally and answered
// by its caption, controls added to a live dialog, a child dialog's keys and the utilities.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/CDlgUnits.h"
#include "controls/CLabel.h"
#include "controls/CRunTimeDlgTemplate.h"
#include "controls/CRuntimeDlg.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDataExchange.h"
#include "platform/core/Paths.h"
#include "platform/shell/ExtractIcon.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/controls/AfxControls.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PngOnRequest.h"

using platform::headless::TestSession;

namespace {

// The system dialog base units: the low word is horizontal, the high word vertical.
int BaseX() { return LOWORD(::GetDialogBaseUnits()); }
int BaseY() { return HIWORD(::GetDialogBaseUnits()); }
// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 8 by 16, Px(7) is 14 and Py(8) is 16.
int Px(int dluX) { return ::MulDiv(dluX, BaseX(), 4); }
int Py(int dluY) { return ::MulDiv(dluY, BaseY(), 8); }

// The control's window rectangle, moved from screen into the dialog's client coordinates by
// passing its two corners as points.
CRect ChildRect(HWND dialog, int id)
{
    CRect r;
    HWND item = ::GetDlgItem(dialog, id);
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The program's icon, as the resource table holds it.
void RegisterProgramIcon()
{
    // The bytes and the table are static because the bundle keeps only pointers and sizes, and
    // these must stay valid after this call. Icon 130 is listed before 128, so the test below can
    // tell lowest-id order from table order.
    static const std::vector<uint8_t> bytes = trov::test::JpegBytes(32, 32, trov::test::Rgb{0, 90, 200});
    static const std::vector<uint8_t> other = trov::test::JpegBytes(16, 16, trov::test::Rgb{200, 0, 0});
    static const platform::ui::FileResource files[] = {
        {platform::ui::FileResourceKind::Icon, 130, "Other.png", other.data(), other.size(), 0, 0},
        {platform::ui::FileResourceKind::Icon, 128, "Trov.png", bytes.data(), bytes.size(), 0, 0}};
    static const platform::ui::ResourceBundle bundle{"CRuntimeDlgTest", nullptr, 0, nullptr, 0, nullptr, 0,
                                                     nullptr, 0, nullptr, 0, files, 2};
    platform::ui::ResourceTable::Register(bundle);
}

// An About box as the program builds it, with a hidden control and an edit added for the rules.
class AboutBox : public CRuntimeDlg {
public:
    // The arguments are keyword, class, caption, style, extended style, x, y, width, height and
    // id, with positions and sizes in dialog units.
    AboutBox()
    {
        AddControl("LTEXT", "", "Trov 1.0", 0x1280, 0, 157, 8, 178, 12, 1002);
        AddControl("LTEXT", "", "Made by us", 0x1000, 0, 157, 25, 178, 52, 1003);
        AddControl("CTEXT", "", "www.example.com", 0x1001, 0, 0, 89, 270, 37, 1004);  // x = 0: the border
        AddControl("CONTROL", "Static", "", 0x000E, 0, 7, 7, 140, 71, 1007);
        AddControl("DEFPUSHBUTTON", "", "OK", WS_TABSTOP, 0, 285, 111, 50, 16, IDOK);
        AddControl("EDITTEXT", "", "", 0x80000000 | ES_AUTOHSCROLL, 0, 200, 90, 40, 12, 1010);  // hidden
    }
    // Bound to item 1004 in DoDataExchange, so it wraps the dialog's control instead of making its
    // own window.
    CLabel label;
    // Bound to the picture control, item 1007.
    CStatic picture;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        // The base exchange runs first, then both members subclass their items; the About test
        // checks that the label is the permanent CWnd of item 1004.
        CRuntimeDlg::DoDataExchange(dx);
        DDX_Control(dx, 1004, label);
        DDX_Control(dx, 1007, picture);
    }
    BOOL OnInitDialog() override
    {
        // The base initialisation runs the data exchange, so the label is already bound when its
        // font and link settings are applied.
        CRuntimeDlg::OnInitDialog();
        label.SetFontUnderline(TRUE).SetLink(TRUE, FALSE).SetFontSize(25);
        return TRUE;
    }
};

}  // namespace

TEST(CDlgUnits, ConvertsWithTheSystemFontOrTheDialogsFont)
{
    // Without a window the conversion uses the system base units, matching Px and Py.
    CDlgUnits system;
    CRect r(7, 8, 335, 127);
    system.ToPixels(r);
    EXPECT_EQ(r, CRect(Px(7), Py(8), Px(335), Py(127)));
    LONG x = Px(40), y = Py(16);
    system.FromPixels(x, y);
    // FromPixels is the inverse: it multiplies by 4 or 8 and divides by the base unit.
    EXPECT_EQ(x, ::MulDiv(Px(40), 4, BaseX()));
    EXPECT_EQ(y, ::MulDiv(Py(16), 8, BaseY()));

    TestSession session;
    CRunTimeDlgTemplate plain(WS_POPUP, 0, CRect(0, 0, 100, 50));
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(plain));
    // Given a dialog window, the conversion follows that dialog's font, so it must agree with
    // MapDialogRect.
    CDlgUnits own(dialog.m_hWnd);
    CSize size(100, 40);
    own.ToPixels(size);
    CRect mapped(0, 0, 100, 40);
    ::MapDialogRect(dialog.m_hWnd, &mapped);
    EXPECT_EQ(size, mapped.Size());
    own.FromPixels(size);
    // The round trip may be off by one because each direction rounds to whole pixels or units.
    EXPECT_NEAR(size.cx, 100, 1);
    EXPECT_NEAR(size.cy, 40, 1);
    dialog.DestroyWindow();
}

TEST(CRuntimeDlg, WithoutControlsCancelsAtOnceWithoutAWindow)
{
    TestSession session;
    CRuntimeDlg empty;
    // With nothing to show, the captioned DoModal returns IDCANCEL and no window is ever shown.
    EXPECT_EQ(empty.DoModal("Nothing"), IDCANCEL);
    EXPECT_TRUE(session.Shown().empty());
    EXPECT_EQ(empty.DoModal(), -1);  // no resource to run
}

TEST(CRuntimeDlg, TheProgramFileGivesItsIconsLowestIdFirst)
{
    RegisterProgramIcon();
    std::string program = platform::core::ProgramFilePath();
    // Index -1 with no output arrays asks only for the number of icons.
    UINT count = ::ExtractIconEx(program.c_str(), -1, nullptr, nullptr, 0);
    ASSERT_GE(count, 2u);
    HICON large[2] = {}, small[2] = {};
    ASSERT_EQ(::ExtractIconEx(program.c_str(), 0, large, small, 2), 2u);
    EXPECT_EQ(platform::gdi::IconSize(large[0]).cx, 32);  // 128 before 130
    EXPECT_EQ(platform::gdi::IconSize(small[1]).cx, 16);
    for (HICON icon : {large[0], large[1], small[0], small[1]})
        ::DestroyIcon(icon);
    // A file that is not the program yields no icons.
    EXPECT_EQ(::ExtractIconEx("/usr/bin/env", 0, large, small, 1), 0u);
}

TEST(CRuntimeDlg, KeywordsGiveClassStyleAndEdgeOrFail)
{
    TestSession session;
    RegisterProgramIcon();
    CRuntimeDlg dialog;
    // The ICON takes its image from the registered resource 128, given as the last argument; 12 is
    // its id.
    ASSERT_TRUE(dialog.AddControl("ICON", "", "", 0, 0, 100, 10, 20, 20, 12, 128));
    // An unknown keyword fails, and so does CONTROL with no class name.
    EXPECT_FALSE(dialog.AddControl("SPINNER", "", "", 0, 0, 0, 0, 10, 10, 1));
    EXPECT_FALSE(dialog.AddControl("CONTROL", "", "", 0, 0, 0, 0, 10, 10, 2));
    ASSERT_TRUE(dialog.AddControl("PUSHBUTTON", "", "Go", 0, 0, 10, 10, 40, 14, 3));  // style 0: its default
    // The combo box and the list view below both get WS_EX_CLIENTEDGE though none is asked for;
    // the lower-case "control" keyword is still accepted.
    ASSERT_TRUE(dialog.AddControl("COMBOBOX", "", "", CBS_DROPDOWNLIST, 0, 10, 30, 60, 40, 4));
    ASSERT_TRUE(dialog.AddControl("control", "SysListView32", "", WS_BORDER, 0, 10, 50, 60, 40, 5));
    // Before Create the resource text is only recorded; its control appears once the dialog is
    // made.
    dialog.AddRCControls("LTEXT \"Later\", 6, 80, 10, 40, 8");
    ASSERT_TRUE(dialog.Create("Keywords", WS_POPUP | WS_CAPTION));
    struct Case {
        int id;
        const char* windowClass;
        DWORD styleSet, exStyleSet;
    };
    const Case cases[] = {
        {3, "button", WS_VISIBLE | WS_TABSTOP, 0},
        {4, "combobox", WS_VISIBLE | CBS_DROPDOWNLIST, WS_EX_CLIENTEDGE},
        {5, "syslistview32", WS_VISIBLE | WS_BORDER, WS_EX_CLIENTEDGE},
        {6, "static", WS_VISIBLE | WS_GROUP, 0},
    };
    EXPECT_NE(::SendDlgItemMessage(dialog.m_hWnd, 12, STM_GETIMAGE, IMAGE_ICON, 0), 0);  // the icon shows
    for (const Case& c : cases) {
        HWND item = ::GetDlgItem(dialog.m_hWnd, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        // GetClassName reports the class in lower case, as "syslistview32" shows.
        EXPECT_EQ(CRuntimeDlg::GetClassName(item), c.windowClass) << c.id;
        EXPECT_EQ(::GetWindowLongPtr(item, GWL_STYLE) & c.styleSet, c.styleSet) << c.id;
        EXPECT_EQ(::GetWindowLongPtr(item, GWL_EXSTYLE) & c.exStyleSet, c.exStyleSet) << c.id;
    }
    // On the live dialog every form makes its control at once, resource text included.
    EXPECT_TRUE(dialog.AddControl("EDITTEXT", "", "", 0, 0, 10, 100, 60, 12, 7));
    EXPECT_EQ(dialog.AddRCControls("PUSHBUTTON \"A\", 8, 10, 120, 40, 14\nPUSHBUTTON \"B\", 9, 60, 120, 40, 14"), 2);
    CLabel label;
    // Given a CWnd, the control is created through that object, which becomes the permanent CWnd
    // of item 10.
    EXPECT_TRUE(dialog.AddControl(&label, "label", 0, 0, 10, 140, 60, 10, 10, 0));
    // This form takes a window class and a rectangle instead of a keyword and dialog units.
    EXPECT_TRUE(dialog.AddControl("button", "px", WS_VISIBLE | BS_PUSHBUTTON, 0, CRect(0, 0, 30, 20), 11));
    for (int id : {7, 8, 9, 10, 11})
        EXPECT_NE(::GetDlgItem(dialog.m_hWnd, id), nullptr) << id;
    EXPECT_EQ(CRuntimeDlg::GetClassName(&label), "Static");
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, 10)), &label);
    EXPECT_EQ(ChildRect(dialog.m_hWnd, 11).TopLeft(), dialog.GetBorders().TopLeft());  // pixels, kept off the edge
    CButton bound;
    // CreateControl refuses an object that already has a window.
    EXPECT_FALSE(dialog.CreateControl(&label, "again", 0, 0, 0, 0, 10, 10, 13, FALSE));  // already has a window
    EXPECT_TRUE(dialog.CreateControl(&bound, "new", WS_VISIBLE, 0, 0, 0, 10, 10, 13, FALSE));
    dialog.DestroyWindow();
}

TEST(CRuntimeDlg, TheAboutBoxFitsItsControlsAndRunsUntilOk)
{
    TestSession session;
    RegisterProgramIcon();
    AboutBox about;
    bool checked = false;
    // The script waits for the dialog captioned "About Trov", checks it, and closes it by pressing
    // OK.
    session.Script().ExpectDialog("About Trov", [&](platform::ui::DialogDriver& d) {
        HWND w = d.Window();
        CRect client;
        ::GetClientRect(w, &client);
        // The OK button is furthest right and lowest; 7 dialog units more each way.
        EXPECT_EQ(client.Width(), Px(285) + Px(50) + Px(7));
        // Each term is converted on its own, so the expected height rounds 111, 16 and 7 units to
        // pixels one by one.
        EXPECT_EQ(client.Height(), Py(111) + Py(16) + Py(7));
        EXPECT_EQ(ChildRect(w, 1004).left, Px(7));  // placed at 0, kept at the border
        EXPECT_EQ(ChildRect(w, 1002).TopLeft(), CPoint(Px(157), Py(8)));
        // The top style bit given to 1010 leaves it hidden, yet as an edit it still gets the
        // client edge.
        EXPECT_FALSE(::IsWindowVisible(d.Item(1010)));
        EXPECT_TRUE(::GetWindowLongPtr(d.Item(1010), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_TRUE(::IsWindowVisible(d.Item(1004)));
        EXPECT_EQ(CWnd::FromHandlePermanent(d.Item(1004)), &about.label);
        EXPECT_TRUE(about.label.GetStyle() & SS_NOTIFY);
        // Centred on the screen, having no owner; the program's icon in both sizes.
        CRect window;
        ::GetWindowRect(w, &window);
        EXPECT_NEAR(window.CenterPoint().x, 960, 1);
        EXPECT_NEAR(window.CenterPoint().y, 540, 1);
        EXPECT_NE(::SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(::SendMessage(w, WM_GETICON, ICON_SMALL, 0), 0);
        // Saves an image of the dialog only when the session asks for one.
        trov::test::SavePngWhenAsked(session, w, "runtime_about_box");
        checked = true;
        d.Ok();
    });
    // rectAuto lets the dialog size itself to its controls. DoModal returns the OK result, and the
    // window is gone afterwards.
    EXPECT_EQ(about.DoModal("About Trov", 0x90C80800, WS_EX_DLGMODALFRAME, CRuntimeDlg::rectAuto, nullptr, UINT(-1)),
              IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(about.m_hWnd, nullptr);
}

namespace {

class Host : public CWnd {
public:
    // Counts the Ctrl+P presses that reach the host through pre-translation.
    int accelerated = 0;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The high bit of GetKeyState is set while the key is down. Returning TRUE stops any
        // further handling of the key.
        if (msg->message == WM_KEYDOWN && msg->wParam == 'P' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
            ++accelerated;
            return TRUE;
        }
        return FALSE;
    }
};

}  // namespace

TEST(CRuntimeDlg, AChildDialogIsNotClosedByItsKeysAndLetsCtrlKeysThrough)
{
    TestSession session;
    // An existing application object is reused, and one is made only when none exists; the
    // unique_ptr deletes it at the end.
    std::unique_ptr<CWinApp> ownApp;  // keys are pre-translated through the application
    if (!AfxGetApp())
        ownApp = std::make_unique<CWinApp>("Trov");
    Host host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                              nullptr));
    CRuntimeDlg child;
    child.AddControl("EDITTEXT", "", "", 0, 0, 10, 10, 100, 12, 1001);
    child.AddControl("PUSHBUTTON", "", "OK", 0, 0, 10, 30, 50, 14, IDOK);
    // As a child, the dialog takes the given rectangle in the host's client coordinates and the id
    // 77.
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE, 0, CRect(20, 20, 300, 200), &host, 77));
    EXPECT_EQ(child.GetDlgCtrlID(), 77);
    EXPECT_EQ(ChildRect(host.m_hWnd, 77), CRect(20, 20, 300, 200));
    ::SetFocus(child.GetDlgItem(1001)->m_hWnd);
    // Return and Escape would end a modal dialog; the child must ignore them and stay open.
    session.Key(VK_RETURN);
    session.Key(VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(child.m_hWnd) && child.IsWindowVisible());
    // Ctrl+P must be passed up to the host's PreTranslateMessage rather than used up by the
    // dialog.
    session.Key('P', {.control = true});
    EXPECT_EQ(host.accelerated, 1);
    // Focus given to the dialog moves on to its first control.
    ::SetFocus(child.m_hWnd);
    EXPECT_EQ(::GetFocus(), child.GetDlgItem(1001)->m_hWnd);
    child.DestroyWindow();
    host.DestroyWindow();
}

TEST(CRuntimeDlg, UtilitiesMoveStateAndClassifyControls)
{
    TestSession session;
    CRuntimeDlg dialog;
    // This form takes a window class and pixel coordinates: class, caption, style, extended style,
    // x, y, width, height and id.
    dialog.AddControl("edit", "", WS_VISIBLE | WS_BORDER, 0, 10, 10, 80, 20, 1);  // pixels
    dialog.AddControl("button", "B", WS_VISIBLE, 0, 10, 40, 80, 20, 2);
    ASSERT_TRUE(dialog.Create("Tools", WS_POPUP | WS_CAPTION, 0, CRect(0, 0, 300, 200)));
    // With no offset, OffsetCtrl only reports the control's rectangle in client coordinates.
    CRect before = dialog.OffsetCtrl(1);
    EXPECT_EQ(before.TopLeft(), dialog.GetBorders().TopLeft());  // 10 pixels is inside the border
    before.OffsetRect(5, 6);
    // Moving by 5, 6 returns the new rectangle, which the next call then reports unchanged.
    EXPECT_EQ(dialog.OffsetCtrl(1, 5, 6), before);
    EXPECT_EQ(dialog.OffsetCtrl(1), before);
    // Growing by 1000 pixels is clipped at the client area's right edge.
    EXPECT_EQ(dialog.ResizeCtrl(2, 1000, 0).right, [&] {
        CRect c;
        dialog.GetClientRect(&c);
        return c.right;
    }());  // clipped to the client area
    // An unknown id gives an empty rectangle.
    EXPECT_EQ(dialog.OffsetCtrl(99), CRect(0, 0, 0, 0));

    // Over ids 1 to 2, edits are made read-only but stay enabled, while other controls are
    // disabled; FALSE undoes both.
    dialog.SetControlsState(1, 2, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(dialog.GetDlgItem(1)->m_hWnd));
    EXPECT_TRUE(dialog.GetDlgItem(1)->GetStyle() & ES_READONLY);
    EXPECT_FALSE(::IsWindowEnabled(dialog.GetDlgItem(2)->m_hWnd));
    dialog.SetControlsState(1, 2, FALSE);
    EXPECT_FALSE(dialog.GetDlgItem(1)->GetStyle() & ES_READONLY);
    EXPECT_TRUE(::IsWindowEnabled(dialog.GetDlgItem(2)->m_hWnd));
    dialog.ShowControls(1, 2, FALSE);
    EXPECT_FALSE(::IsWindowVisible(dialog.GetDlgItem(1)->m_hWnd));

    // IsEdit takes the parent window and an id.
    EXPECT_TRUE(CRuntimeDlg::IsEdit(&dialog, 1));
    EXPECT_FALSE(CRuntimeDlg::IsEdit(&dialog, 2));
    EXPECT_EQ(CRuntimeDlg::GetClassNameEx(dialog.GetDlgItem(2)->m_hWnd), "button");
    // The names are compared without regard to case and include rich edit and shell classes; tree
    // views are not counted.
    for (const char* name : {"BUTTON", "richedit20w", "Shell Embedding"})
        EXPECT_TRUE(CRuntimeDlg::IsCommonControl(name)) << name;
    EXPECT_FALSE(CRuntimeDlg::IsCommonControl("SysTreeView32"));
    CButton button;
    EXPECT_EQ(CRuntimeDlg::GetControlClassName(&button), "button");
    // A CWnd that is not a control, such as a dialog, has no control class name.
    CRuntimeDlg notAControl;
    EXPECT_EQ(CRuntimeDlg::GetControlClassName(&notAControl), "");
    dialog.DestroyWindow();
}
