// A real window on Xvfb: it draws a known picture, the X server's copy is read back and checked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/X11Display.h"
#include "tests/platform/display/X11Screen.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/CHeaderCtrl.h"
#include "platform/ui/controls/CListCtrl.h"
#include "platform/ui/controls/CTabCtrl.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

class KnownPicture : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(0, 0, r.right / 2, r.bottom, RGB(255, 0, 0));
        dc.FillSolidRect(r.right / 2, 0, r.right - r.right / 2, r.bottom, RGB(0, 0, 255));
        dc.MoveTo(0, 10);
        dc.LineTo(r.right, 10);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KnownPicture, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class GreenView : public CView {
    DECLARE_DYNCREATE(GreenView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(0, 160, 0));
    }
};
IMPLEMENT_DYNCREATE(GreenView, CView)

class AppFrame : public CFrameWnd {
public:
    std::vector<BOOL> activations;

protected:
    afx_msg void OnActivateApp(BOOL active, DWORD) { activations.push_back(active); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AppFrame, CFrameWnd)
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

unsigned long XPixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

void DispatchPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void PumpUntilIdle()
{
    DispatchPending();
    platform::ui::PresentDamage();
}

constexpr WORD kListId = 101, kTabsId = 102;

void Bytes(std::vector<BYTE>& out, const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}
void Word(std::vector<BYTE>& out, WORD w) { Bytes(out, &w, sizeof w); }
void Wide(std::vector<BYTE>& out, const char* text)
{
    do
        Word(out, static_cast<BYTE>(*text));
    while (*text++);
}
void AlignToDword(std::vector<BYTE>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}
void Item(std::vector<BYTE>& out, DWORD style, short x, short y, short cx, short cy, WORD id, const char* className)
{
    AlignToDword(out);
    DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | style, 0, x, y, cx, cy, id};
    Bytes(out, &item, sizeof item);
    Wide(out, className);
    Wide(out, "");
    Word(out, 0);  // no creation data
}

// A popup dialog (no frame, so its client is its X window) with a report list above a tab control.
std::vector<WORD> ListAndTabsTemplate()
{
    std::vector<BYTE> bytes;
    DLGTEMPLATE dialog{WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 2, 0, 0, 150, 110};
    Bytes(bytes, &dialog, sizeof dialog);
    Word(bytes, 0);  // no menu
    Word(bytes, 0);  // the dialog class
    Wide(bytes, "");
    Word(bytes, 8);
    Wide(bytes, "MS Shell Dlg");
    Item(bytes, LVS_REPORT | LVS_SHOWSELALWAYS, 4, 4, 142, 50, kListId, "SysListView32");
    Item(bytes, 0, 4, 60, 142, 46, kTabsId, "SysTabControl32");
    std::vector<WORD> aligned((bytes.size() + 1) / 2);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
}

class ListAndTabsDialog : public CDialog {
public:
    CListCtrl m_list;
    CTabCtrl m_tabs;
    int m_tabChanges = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(kListId, this);
        m_tabs.SubclassDlgItem(kTabsId, this);
        m_list.InsertColumn(0, "Run", LVCFMT_LEFT, 70);
        m_list.InsertColumn(1, "ET", LVCFMT_LEFT, 60);
        for (const char* run : {"Run 1", "Run 2", "Run 3"})
            m_list.InsertItem(m_list.GetItemCount(), run);
        m_list.SetItemText(1, 1, "6.42");
        m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        m_tabs.InsertItem(0, "Runs");
        m_tabs.InsertItem(1, "Graph");
        return TRUE;
    }
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { ++m_tabChanges; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListAndTabsDialog, CDialog)
ON_NOTIFY(TCN_SELCHANGE, kTabsId, OnTabChange)
END_MESSAGE_MAP()

// Where a child's rectangle lies in its dialog's client (which is the dialog's X window here).
CRect InDialog(const CWnd& child, const CWnd& dialog)
{
    CRect r;
    child.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

void SendClick(::Display* x, Window window, POINT at)
{
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = x;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(x);
        e.xbutton.x = at.x;
        e.xbutton.y = at.y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        if (type == ButtonRelease)
            e.xbutton.state = Button1Mask;
        XSendEvent(x, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XSync(x, False);
}

}  // namespace

TEST_F(X11Screen, AWindowShowsWhatItPainted)
{
    {
        KnownPicture wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "known", WS_POPUP | WS_VISIBLE, 20, 30, 100, 60, nullptr, nullptr));
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();  // the first Expose answers from the backing surface
        XSync(x, False);
        Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        XImage* image = XGetImage(x, window, 0, 0, 100, 60, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(XGetPixel(image, 10, 40), 0xFF0000u);
        EXPECT_EQ(XGetPixel(image, 90, 40), 0x0000FFu);
        EXPECT_EQ(XGetPixel(image, 50, 10), 0x000000u);
        XDestroyImage(image);
        wnd.DestroyWindow();
        EXPECT_EQ(display->XWindowOf(wnd.m_hWnd), 0u);
    }
}

TEST_F(X11Screen, AFrameWithItsToolbarAndViewShowsForReal)
{
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(GreenView);
        auto* frame = new AppFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP, CRect(10, 10, 250, 170), nullptr, nullptr, 0, &context));
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(frame));
        static const UINT ids[] = {ID_APP_ABOUT};
        bar.SetButtons(ids, 1);
        bar.SetButtonText(0, "About");
        frame->RecalcLayout();
        frame->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();
        XSync(x, False);
        Window window = display->XWindowOf(frame->m_hWnd);
        ASSERT_NE(window, 0u);
        CRect barRect;
        bar.GetWindowRect(&barRect);
        frame->ScreenToClient(&barRect);
        XImage* image = XGetImage(x, window, 0, 0, 240, 160, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(barRect.Height(), 20);
        EXPECT_EQ(XGetPixel(image, 200, barRect.top + 4), XPixelOf(GetSysColor(COLOR_BTNFACE)));  // the bar
        EXPECT_EQ(XGetPixel(image, 120, 120), XPixelOf(RGB(0, 160, 0)));                          // the view
        XDestroyImage(image);

        // The display's focus coming to our window, then going to the root: the application is
        // activated once and deactivated once.
        XSetInputFocus(x, window, RevertToNone, CurrentTime);
        XSync(x, False);
        display->ProcessEvents();
        XSetInputFocus(x, PointerRoot, RevertToNone, CurrentTime);
        XSync(x, False);
        display->ProcessEvents();
        EXPECT_EQ(frame->activations, (std::vector<BOOL>{TRUE, FALSE}));
        frame->DestroyWindow();
    }
}

TEST_F(X11Screen, ADialogWithAListAndTabsShowsForRealAndTakesAClick)
{
    {
        std::vector<WORD> dialogTemplate = ListAndTabsTemplate();
        ListAndTabsDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(dialogTemplate.data())));
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();
        XSync(x, False);
        Window window = display->XWindowOf(dialog.m_hWnd);
        ASSERT_NE(window, 0u);
        CRect client;
        dialog.GetClientRect(&client);
        ASSERT_LE(client.right, 320);
        ASSERT_LE(client.bottom, 240);

        CRect header = InDialog(*dialog.m_list.GetHeaderCtrl(), dialog);
        CRect selected;
        dialog.m_list.GetItemRect(1, &selected, LVIR_LABEL);
        dialog.m_list.ClientToScreen(&selected);
        dialog.ScreenToClient(&selected);
        CRect tabs = InDialog(dialog.m_tabs, dialog);
        CRect secondTab;
        dialog.m_tabs.GetItemRect(1, &secondTab);
        secondTab.OffsetRect(tabs.TopLeft());
        CRect page = tabs;
        dialog.m_tabs.AdjustRect(FALSE, &page);
        ASSERT_GT(header.Height(), 8);
        ASSERT_GT(selected.Height(), 8);
        ASSERT_LT(page.top, page.bottom);

        XImage* image = XGetImage(x, window, 0, 0, client.right, client.bottom, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        // The header band beyond its two columns, where the list's own white would show without it.
        EXPECT_EQ(XGetPixel(image, header.right - 6, header.CenterPoint().y), XPixelOf(GetSysColor(COLOR_BTNFACE)));
        // The selected row's highlight, right of its short label text.
        EXPECT_EQ(XGetPixel(image, selected.right - 3, selected.CenterPoint().y), XPixelOf(GetSysColor(COLOR_HIGHLIGHT)));
        // An unselected row keeps the window colour there.
        EXPECT_EQ(XGetPixel(image, selected.right - 3, selected.CenterPoint().y + selected.Height()),
                  XPixelOf(GetSysColor(COLOR_WINDOW)));
        // The page's raised frame: its dark outer line on the right.
        EXPECT_EQ(XGetPixel(image, tabs.right - 1, page.CenterPoint().y), XPixelOf(GetSysColor(COLOR_3DDKSHADOW)));
        XDestroyImage(image);

        // A click on the second tab, sent through the X server to the dialog's window.
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), 0);
        SendClick(x, window, secondTab.CenterPoint());
        display->ProcessEvents();
        // Not presented again: a second, partial present leaks 32 bytes inside cairo 1.16's xlib
        // backend, which the leak checker fails; the first capture already proves the drawing.
        DispatchPending();
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), 1);
        EXPECT_EQ(dialog.m_tabChanges, 1);
        dialog.DestroyWindow();
    }
}
