// A real window on Xvfb: it draws a known picture, the X server's copy is read back and checked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/gdi/Icon.h"
#include "tests/platform/display/MinSizedWindow.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/SolidIcon.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timers.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/CHeaderCtrl.h"
#include "platform/ui/controls/CListCtrl.h"
#include "platform/ui/controls/CTabCtrl.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

// Paints the left half of its client red and the right half blue, then draws a line across row 10.
// For a client 100 pixels wide, red covers x 0 to 49 and blue covers x 50 to 99. The test reads
// (10,40) as red, (90,40) as blue and (50,10) as the line.
class KnownPicture : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(0, 0, r.right / 2, r.bottom, RGB(255, 0, 0));
        // The right part is r.right - r.right / 2 wide, so an odd width leaves no gap. For 101
        // pixels, red covers 0 to 49 and blue covers 50 to 100.
        dc.FillSolidRect(r.right / 2, 0, r.right - r.right / 2, r.bottom, RGB(0, 0, 255));
        // The line is drawn after both fills, so it lies on top of them. The test expects black at
        // (50,10), where the two halves meet.
        dc.MoveTo(0, 10);
        dc.LineTo(r.right, 10);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KnownPicture, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class GreenView : public CView {
    // The dynamic creation is what lets RUNTIME_CLASS(GreenView) in a CCreateContext have the
    // frame build this view itself.
    DECLARE_DYNCREATE(GreenView)
public:
    // Fills the whole client in one colour, so any pixel below the toolbar can be checked against
    // RGB(0, 160, 0).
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
    // One entry per WM_ACTIVATEAPP, in the order they came. A gain of focus followed by its loss
    // must read {TRUE, FALSE}.
    std::vector<BOOL> activations;

protected:
    afx_msg void OnActivateApp(BOOL active, DWORD) { activations.push_back(active); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AppFrame, CFrameWnd)
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

constexpr WORD kListId = 101, kTabsId = 102;

// Appends the object's bytes as they lie in memory. The template structs are written exactly as
// laid out, with no conversion.
void Bytes(std::vector<BYTE>& out, const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}
void Word(std::vector<BYTE>& out, WORD w) { Bytes(out, &w, sizeof w); }
// Each byte becomes one 16-bit unit. The do-while writes the terminating zero as well, so an empty
// string gives a single zero word. Only one-byte characters come out as the same character.
void Wide(std::vector<BYTE>& out, const char* text)
{
    do
        Word(out, static_cast<BYTE>(*text));
    while (*text++);
}
// Pads with zeros to a multiple of 4 bytes, counted from the vector's start. Because the vector
// begins at the template's start, each item begins on a DWORD boundary, as dialog templates
// require.
void AlignToDword(std::vector<BYTE>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}
// The item's fields go in this order: alignment, the DLGITEMTEMPLATE, the class given by name
// rather than by ordinal, an empty title, and a zero count of creation data. Every item also gets
// WS_CHILD | WS_VISIBLE whatever style is passed.
void Item(std::vector<BYTE>& out, DWORD style, short x, short y, short cx, short cy, WORD id, const char* className)
{
    AlignToDword(out);
    DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | style, 0, x, y, cx, cy, id};
    Bytes(out, &item, sizeof item);
    Wide(out, className);
    Wide(out, "");
    Word(out, 0);  // no creation data
}

// A template's header in the dialog font; the items follow it.
std::vector<BYTE> DialogHeader(DWORD style, WORD items, short cx, short cy, const char* caption)
{
    std::vector<BYTE> bytes;
    // DS_SETFONT is always added, so the header must go on to carry the point size and face name
    // after the caption. The items count must equal the number of Item calls that follow.
    DLGTEMPLATE dialog{style | DS_SETFONT, 0, items, 0, 0, cx, cy};
    Bytes(bytes, &dialog, sizeof dialog);
    Word(bytes, 0);  // no menu
    Word(bytes, 0);  // the dialog class
    Wide(bytes, caption);
    // Point size 8 comes before the face name, as DS_SETFONT requires.
    Word(bytes, 8);
    Wide(bytes, "MS Shell Dlg");
    return bytes;
}

// Copies the bytes into 16-bit storage, rounding up to whole words. Seven bytes give four words,
// and the last byte is zero from the vector's value-initialisation. This gives the template at
// least WORD alignment when it is passed as LPCDLGTEMPLATE.
std::vector<WORD> Aligned(const std::vector<BYTE>& bytes)
{
    std::vector<WORD> aligned((bytes.size() + 1) / 2);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
}

// A popup dialog (no frame, so its client is its X window) with a report list above a tab control.
std::vector<WORD> ListAndTabsTemplate()
{
    std::vector<BYTE> bytes = DialogHeader(WS_POPUP | WS_VISIBLE, 2, 150, 110, "");
    // The list sits at (4,4) and is 142 by 50 dialog units. The tab control starts at y 60, which
    // leaves a gap below the list's bottom at 54.
    Item(bytes, LVS_REPORT | LVS_SHOWSELALWAYS, 4, 4, 142, 50, kListId, "SysListView32");
    Item(bytes, 0, 4, 60, 142, 46, kTabsId, "SysTabControl32");
    return Aligned(bytes);
}

// An empty captioned dialog, which the window manager frames.
std::vector<WORD> CaptionedDialogTemplate() { return Aligned(DialogHeader(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 120, 60, "Weather")); }

// The ids in the template (kListId, kTabsId) must match the ones subclassed here. Otherwise
// SubclassDlgItem finds no child, and the members stay unattached.
class ListAndTabsDialog : public CDialog {
public:
    CListCtrl m_list;
    CTabCtrl m_tabs;
    int m_tabChanges = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Attaches the controls the template created to these members, so the calls below and the
        // test's geometry queries go through them.
        m_list.SubclassDlgItem(kListId, this);
        m_tabs.SubclassDlgItem(kTabsId, this);
        m_list.InsertColumn(0, "Run", LVCFMT_LEFT, 70);
        m_list.InsertColumn(1, "ET", LVCFMT_LEFT, 60);
        // Inserting at GetItemCount appends each run, so rows 0, 1 and 2 hold "Run 1", "Run 2" and
        // "Run 3".
        for (const char* run : {"Run 1", "Run 2", "Run 3"})
            m_list.InsertItem(m_list.GetItemCount(), run);
        m_list.SetItemText(1, 1, "6.42");
        // Row 1 is selected here. LVS_SHOWSELALWAYS keeps its highlight drawn when the list lacks
        // focus, and the test reads that highlight.
        m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        m_tabs.InsertItem(0, "Runs");
        m_tabs.InsertItem(1, "Graph");
        return TRUE;
    }
    // Counts only TCN_SELCHANGE from the tab control. One click on the second tab must leave
    // exactly 1.
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { ++m_tabChanges; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ListAndTabsDialog, CDialog)
ON_NOTIFY(TCN_SELCHANGE, kTabsId, OnTabChange)
END_MESSAGE_MAP()

// Where a child's rectangle lies in its dialog's client (which is the dialog's X window here).
CRect InDialog(const CWnd& child, const CWnd& dialog)
{
    // Takes the child's rectangle in screen coordinates and converts it into the dialog's client
    // coordinates. These match the X window's pixels only because the popup has no frame.
    CRect r;
    child.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

// Meaningful for 8-bit properties, whose data ReadProperty leaves in bytes.
std::string Text(const Property& p) { return std::string(p.bytes.begin(), p.bytes.end()); }

// Records every WM_MOVE and WM_SIZE in arrival order, so a test can check both how many came and
// the last one.
class MoveLog : public CWnd {
public:
    std::vector<CPoint> moves;
    std::vector<CSize> sizes;

protected:
    afx_msg void OnMove(int x, int y) { moves.emplace_back(x, y); }
    afx_msg void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MoveLog, CWnd)
ON_WM_MOVE()
ON_WM_SIZE()
END_MESSAGE_MAP()

// Where a left button went down on it, in client coordinates.
class PressLog : public CWnd {
public:
    std::vector<CPoint> presses;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint point) { presses.push_back(point); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PressLog, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// Each key press as its virtual key and the text its WM_CHARs typed.
class KeyLog : public CWnd {
public:
    std::vector<std::pair<UINT, std::string>> keys;

protected:
    // Each key down opens a new entry with empty text, and the WM_CHARs translated from it append
    // to that entry. For Shift+1 the entry is {'1', "!"}. A character before any key down, or at
    // or above 0x80, is dropped.
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) { keys.emplace_back(vk, ""); }
    afx_msg void OnChar(UINT ch, UINT, UINT)
    {
        if (!keys.empty() && ch < 0x80)
            keys.back().second += static_cast<char>(ch);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyLog, CWnd)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

// An edit control in a borderless top-level, for the clipboard's tests.
struct EditOnScreen {
    EditOnScreen()
    {
        // The edit is created only when the parent exists. Otherwise edit.m_hWnd stays null, which
        // the tests assert against. The edit is the top 200x20 of the 200x40 parent, with id 1.
        if (parent.CreateEx(0, "AfxWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr, nullptr))
            edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 1);
    }
    // Destroying the parent takes its child edit with it.
    ~EditOnScreen() { parent.DestroyWindow(); }
    CWnd parent;
    CEdit edit;
};

// How a raw owner of the clipboard answers a request.
enum class Owner { AnswersUtf8, AnswersOnlyLatin1, SendsInPieces, NeverAnswers };

// Owns CLIPBOARD on the raw client and answers from a thread until stopped, as another program would.
class ClipboardOwner {
public:
    ClipboardOwner(RawClient& client, Owner behaviour, std::string utf8, std::string latin1)
        : m_client(client), m_behaviour(behaviour), m_utf8(std::move(utf8)), m_latin1(std::move(latin1))
    {
        // Ownership is taken and synced before the thread starts. That way the server already
        // names this window as owner when the test checks Owns or pastes.
        XSetSelectionOwner(client.x, client.Intern("CLIPBOARD"), client.window, CurrentTime);
        XSync(client.x, False);
        m_thread = std::thread([this] { Serve(); });
    }
    // Serve looks at m_stop at least once per 10 ms poll, so the join returns shortly after the
    // flag is set.
    ~ClipboardOwner()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Owns() const { return XGetSelectionOwner(m_client.x, m_client.Intern("CLIPBOARD")) == m_client.window; }

private:
    // Waits up to 10 ms for input, then drains every queued event. Events other than
    // SelectionRequest are skipped. An owner set to NeverAnswers skips requests too, leaving the
    // requestor to give up on its own.
    void Serve()
    {
        ::Display* x = m_client.x;
        Atom utf8 = m_client.Intern("UTF8_STRING"), incr = m_client.Intern("INCR");
        while (!m_stop) {
            pollfd fd{ConnectionNumber(x), POLLIN, 0};
            poll(&fd, 1, 10);
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                if (e.type != SelectionRequest || m_behaviour == Owner::NeverAnswers)
                    continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                // The reply starts with property None, which tells the requestor it was refused.
                // Only a branch that writes data sets the property to the requested one.
                XSelectionEvent reply{SelectionNotify, 0, True, x, r.requestor, r.selection, r.target, None, r.time};
                if (m_behaviour == Owner::SendsInPieces) {
                    // Announces an incremental transfer totalling 1 MiB (1 << 20) and answers at
                    // once. This loop never sends any pieces after it.
                    long size = 1 << 20;
                    XChangeProperty(x, r.requestor, r.property, incr, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(&size), 1);
                    reply.property = r.property;
                } else if (r.target == utf8 && m_behaviour == Owner::AnswersUtf8) {
                    XChangeProperty(x, r.requestor, r.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(m_utf8.data()), static_cast<int>(m_utf8.size()));
                    reply.property = r.property;
                } else if (r.target == XA_STRING) {
                    XChangeProperty(x, r.requestor, r.property, XA_STRING, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(m_latin1.data()), static_cast<int>(m_latin1.size()));
                    reply.property = r.property;
                }
                // With no event mask the reply goes straight to the requestor's client. XFlush
                // sends it out without waiting for the next round trip.
                XSendEvent(x, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
                XFlush(x);
            }
        }
    }

    RawClient& m_client;
    Owner m_behaviour;
    std::string m_utf8, m_latin1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace

TEST_F(X11Screen, AWindowShowsWhatItPainted)
{
    {
        KnownPicture wnd;
        // A 100x60 popup at (20,30). Having no frame, its client and its X window are the same
        // 100x60 area that is read back.
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "known", WS_POPUP | WS_VISIBLE, 20, 30, 100, 60, nullptr, nullptr));
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        // This sync makes the map and Expose reach the layer before it processes them. The second
        // sync puts the resulting copy on the server before XGetImage reads it.
        XSync(x, False);
        display->ProcessEvents();  // the first Expose answers from the backing surface
        XSync(x, False);
        Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        XImage* image = XGetImage(x, window, 0, 0, 100, 60, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        // On the fixture's 24-bit screen, a ZPixmap pixel compares as 0xRRGGBB.
        EXPECT_EQ(XGetPixel(image, 10, 40), 0xFF0000u);
        EXPECT_EQ(XGetPixel(image, 90, 40), 0x0000FFu);
        EXPECT_EQ(XGetPixel(image, 50, 10), 0x000000u);
        XDestroyImage(image);
        wnd.DestroyWindow();
        // Once the window is destroyed, the layer no longer maps its handle to an X window.
        EXPECT_EQ(display->XWindowOf(wnd.m_hWnd), 0u);
    }
}

TEST_F(X11Screen, AResizeFromTheServerKeepsToTheSmallestSize)
{
    MinSized wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr, nullptr));
    PumpUntilIdle();
    auto* x = static_cast<::Display*>(display->Connection());
    Window window = display->XWindowOf(wnd.m_hWnd);
    ASSERT_NE(window, 0u);
    // Resizes the X window from the layer's own connection, then syncs and processes twice. The
    // first round brings the ConfigureNotify; the second brings whatever the layer's answer
    // caused. It returns the size of the window rectangle.
    auto resize = [&](unsigned int width, unsigned int height) {
        XResizeWindow(x, window, width, height);
        XSync(x, False);
        display->ProcessEvents();  // ConfigureNotify: the layer sizes the window
        XSync(x, False);
        display->ProcessEvents();
        CRect r;
        wnd.GetWindowRect(&r);
        return r.Size();
    };
    // Asked for 60x40, the window keeps 120x80, the smallest size the test expects it to hold.
    EXPECT_EQ(resize(60, 40), CSize(120, 80));
    XWindowAttributes attributes;
    XGetWindowAttributes(x, window, &attributes);
    EXPECT_GT(attributes.width, 60) << "the X window is given its size back";
    EXPECT_GT(attributes.height, 40);
    // A size within the limits is taken just as the server gave it.
    EXPECT_EQ(resize(150, 100), CSize(150, 100)) << "within the limits, as the server sized it";
    wnd.DestroyWindow();
}

TEST_F(X11Screen, AFrameWithItsToolbarAndViewShowsForReal)
{
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(GreenView);
        auto* frame = new AppFrame;  // deletes itself with its window
        // WS_POPUP leaves the frame unframed. CRect(10,10,250,170) is 240x160, the same area
        // XGetImage reads.
        ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP, CRect(10, 10, 250, 170), nullptr, nullptr, 0, &context));
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(frame));
        static const UINT ids[] = {ID_APP_ABOUT};
        bar.SetButtons(ids, 1);
        bar.SetButtonText(0, "About");
        // Lays out the bar and the view inside the frame before it is shown. The bar's rectangle
        // below depends on this.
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
        // Converts the bar's rectangle into frame client coordinates, which here are X window
        // pixels. Row barRect.top + 4 then lies inside the bar.
        frame->ScreenToClient(&barRect);
        XImage* image = XGetImage(x, window, 0, 0, 240, 160, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(barRect.Height(), 20);
        // x = 200 lies right of the single "About" button, so only the bar's background shows
        // there.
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
        // Creates the dialog modelessly from the built template, which must stay alive in
        // dialogTemplate during the call.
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
        // XGetImage of a window needs the area read to be on screen. This keeps the client inside
        // the fixture's 320x240 screen.
        ASSERT_LE(client.right, 320);
        ASSERT_LE(client.bottom, 240);

        CRect header = InDialog(*dialog.m_list.GetHeaderCtrl(), dialog);
        CRect selected;
        dialog.m_list.GetItemRect(1, &selected, LVIR_LABEL);
        // Item rectangles are in the list's client coordinates, so they are moved through screen
        // coordinates into the dialog's.
        dialog.m_list.ClientToScreen(&selected);
        dialog.ScreenToClient(&selected);
        CRect tabs = InDialog(dialog.m_tabs, dialog);
        CRect secondTab;
        dialog.m_tabs.GetItemRect(1, &secondTab);
        // The tab's rectangle is in the tab control's client coordinates. Offsetting by the
        // control's top-left in the dialog gives dialog coordinates.
        secondTab.OffsetRect(tabs.TopLeft());
        CRect page = tabs;
        // With FALSE, AdjustRect shrinks the control's rectangle to its display area, the page
        // below the tabs.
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
        // The chosen first tab stands two pixels taller than the second.
        EXPECT_EQ(XGetPixel(image, secondTab.CenterPoint().x, secondTab.top - 1), XPixelOf(GetSysColor(COLOR_BTNFACE)));
        XDestroyImage(image);

        // A click on the second tab, sent through the X server to the dialog's window.
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), 0);
        SendClick(x, window, secondTab.CenterPoint());
        // ProcessEvents turns the server's button events into messages. PumpUntilIdle then
        // dispatches them and presents the repaint they cause.
        display->ProcessEvents();
        PumpUntilIdle();
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), 1);
        EXPECT_EQ(dialog.m_tabChanges, 1);

        // Captured again after that partial present: the chosen tab stands two pixels taller than the
        // others, so the raised top edge moved from the first tab to the second.
        CRect firstTab;
        dialog.m_tabs.GetItemRect(0, &firstTab);
        firstTab.OffsetRect(tabs.TopLeft());
        // The sync makes the partial present reach the server before it is read back.
        XSync(x, False);
        image = XGetImage(x, window, 0, 0, client.right, client.bottom, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        unsigned long face = XPixelOf(GetSysColor(COLOR_BTNFACE));
        EXPECT_NE(XGetPixel(image, secondTab.CenterPoint().x, secondTab.top - 1), face);
        EXPECT_EQ(XGetPixel(image, firstTab.CenterPoint().x, firstTab.top - 1), face);
        XDestroyImage(image);
        dialog.DestroyWindow();
    }
}

TEST_F(X11Screen, ManagedWindowsTellTheirTitleIconsTypeAndState)
{
    auto* x = static_cast<::Display*>(display->Connection());
    // Atoms are interned on the layer's connection to the same server, so they equal the ones the
    // layer wrote.
    auto atom = [x](const char* name) { return XInternAtom(x, name, False); };
    {
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, "AfxWnd", "Run 1 \xE2\x80\x93 Stra\xC3\x9F" "e", WS_OVERLAPPEDWINDOW, 10, 10, 200, 120,
                                   nullptr, nullptr));
        HICON big = SolidIcon(16, RGB(200, 0, 0)), small = SolidIcon(8, RGB(0, 0, 200));
        frame.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        frame.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        // Maximised before the first map. The state property is checked as the layer wrote it,
        // with no window manager acting on it here.
        frame.ShowWindow(SW_MAXIMIZE);
        PumpUntilIdle();
        Window window = display->XWindowOf(frame.m_hWnd);
        ASSERT_NE(window, 0u);

        Property name = ReadProperty(x, window, atom("_NET_WM_NAME"));
        EXPECT_EQ(name.type, atom("UTF8_STRING"));
        EXPECT_EQ(Text(name), "Run 1 \xE2\x80\x93 Stra\xC3\x9F" "e");
        // Older window managers read WM_NAME as Latin-1, where the dash has no place.
        EXPECT_EQ(Text(ReadProperty(x, window, XA_WM_NAME)), "Run 1 ? Stra\xDF" "e");

        // Both icons, big first, as plain ARGB with the mask's hole transparent.
        Property icons = ReadProperty(x, window, atom("_NET_WM_ICON"));
        // Each icon is its width and height followed by width times height pixels: 2 + 256 for the
        // 16x16 icon plus 2 + 64 for the 8x8, 324 items in all.
        ASSERT_EQ(icons.longs.size(), 2u + 16 * 16 + 2u + 8 * 8);
        EXPECT_EQ(icons.longs[0], 16u);
        EXPECT_EQ(icons.longs[1], 16u);
        // Pixel 0 of the big icon has alpha 0.
        EXPECT_EQ(icons.longs[2] >> 24, 0u);
        // Index 2 + 17 is row 1, column 1 of the 16x16 icon. 0xFFC80000 is opaque, with red 200
        // (0xC8) from RGB(200, 0, 0).
        EXPECT_EQ(icons.longs[2 + 17] & 0xFFFFFFFFu, 0xFFC80000u);  // Xlib widens 32-bit items with their sign
        EXPECT_EQ(icons.longs[2 + 256], 8u);
        // The small icon's pixels start at 2 + 256 + 2. Adding 9 gives row 1, column 1 of an
        // 8-wide icon, opaque blue 200.
        EXPECT_EQ(icons.longs[2 + 256 + 2 + 9] & 0xFFFFFFFFu, 0xFF0000C8u);

        EXPECT_EQ(ReadProperty(x, window, atom("_NET_WM_WINDOW_TYPE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_WINDOW_TYPE_NORMAL")}));
        EXPECT_EQ(ReadProperty(x, window, atom("_NET_WM_STATE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")}));

        frame.SetWindowText("Tach");
        XSync(x, False);
        EXPECT_EQ(Text(ReadProperty(x, window, atom("_NET_WM_NAME"))), "Tach");

        // A dialog shown while its owner is disabled, as a modal loop shows it.
        frame.EnableWindow(FALSE);
        std::vector<WORD> dialogTemplate = CaptionedDialogTemplate();
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(dialogTemplate.data()), &frame));
        PumpUntilIdle();
        Window dialogWindow = display->XWindowOf(dialog.m_hWnd);
        ASSERT_NE(dialogWindow, 0u);
        EXPECT_EQ(ReadProperty(x, dialogWindow, atom("_NET_WM_WINDOW_TYPE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_WINDOW_TYPE_DIALOG")}));
        EXPECT_EQ(ReadProperty(x, dialogWindow, atom("_NET_WM_STATE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_STATE_MODAL")}));
        // A window framed as a dialog (as the message box is) counts as one too.
        HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, "AfxWnd", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40,
                                  100, 60, frame.m_hWnd, nullptr, nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        PumpUntilIdle();
        EXPECT_EQ(ReadProperty(x, display->XWindowOf(box), atom("_NET_WM_WINDOW_TYPE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_WINDOW_TYPE_DIALOG")}));
        EXPECT_EQ(ReadProperty(x, display->XWindowOf(box), atom("_NET_WM_STATE")).longs,
                  (std::vector<unsigned long>{atom("_NET_WM_STATE_MODAL")}));
        // Teardown runs in reverse order: the box, the dialog, the owner re-enabled, then the
        // owner destroyed. The icons go only after the window that used them.
        DestroyWindow(box);
        dialog.DestroyWindow();
        frame.EnableWindow(TRUE);
        frame.DestroyWindow();
        DestroyIcon(big);
        DestroyIcon(small);
    }
}

TEST_F(X11Screen, AMoveOrResizeByAnotherClientReachesTheWindowAsWmMoveAndWmSize)
{
    // A second connection to the same server, acting as another program that moves and resizes the
    // layer's window.
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    auto* x = static_cast<::Display*>(display->Connection());
    {
        MoveLog wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "moved", WS_POPUP | WS_VISIBLE, 20, 30, 100, 60, nullptr, nullptr));
        PumpUntilIdle();
        Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        wnd.moves.clear();
        wnd.sizes.clear();
        // Syncs the other client first so its request is applied, then syncs the layer so the
        // ConfigureNotify is queued. The notify is then processed into messages and dispatched.
        auto settle = [&] {
            XSync(other.x, False);
            XSync(x, False);
            display->ProcessEvents();
            DispatchPending();
        };

        // The layer sends WM_SIZE with every WM_MOVE, so each step is checked by what came last.
        XMoveWindow(other.x, window, 60, 50);
        settle();
        EXPECT_EQ(wnd.moves, (std::vector<CPoint>{CPoint(60, 50)}));
        EXPECT_EQ(wnd.sizes, (std::vector<CSize>{CSize(100, 60)}));
        CRect r;
        wnd.GetWindowRect(&r);
        // The 100x60 size is unchanged at the new position, so the rectangle spans (60,50) to
        // (160,110).
        EXPECT_EQ(r, CRect(60, 50, 160, 110));

        XResizeWindow(other.x, window, 140, 90);
        settle();
        ASSERT_FALSE(wnd.sizes.empty());
        EXPECT_EQ(wnd.sizes.back(), CSize(140, 90));
        wnd.GetWindowRect(&r);
        // Position (60,50) with the new 140x90 size gives the right and bottom edges 200 and 140.
        EXPECT_EQ(r, CRect(60, 50, 200, 140));
        // Our own move goes to the server once, without coming back as a second WM_MOVE.
        wnd.moves.clear();
        wnd.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        settle();
        // Exactly one WM_MOVE is expected. The ConfigureNotify the server sends back for our own
        // move must not add a second one.
        EXPECT_EQ(wnd.moves, (std::vector<CPoint>{CPoint(5, 6)}));
        XWindowAttributes attributes;
        XGetWindowAttributes(x, window, &attributes);
        EXPECT_EQ(CPoint(attributes.x, attributes.y), CPoint(5, 6));
        wnd.DestroyWindow();
    }
}

// Another client (a window manager, the user through it) raises the lower of two overlapping
// windows: a click where they overlap goes to the window the server shows there.
TEST_F(X11Screen, AWindowRaisedByAnotherClientTakesTheClickWhereItShows)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    PressLog lower, upper;
    // Lower covers (10,10) to (130,110) and upper covers (60,50) to (180,150), so they overlap
    // from x 60 to 130 and y 50 to 110.
    ASSERT_TRUE(lower.CreateEx(0, "AfxWnd", "lower", WS_POPUP | WS_VISIBLE, 10, 10, 120, 100, nullptr, nullptr));
    ASSERT_TRUE(upper.CreateEx(0, "AfxWnd", "upper", WS_POPUP | WS_VISIBLE, 60, 50, 120, 100, nullptr, nullptr));
    PumpUntilIdle(*display);
    const Window lowerWindow = display->XWindowOf(lower.m_hWnd);

    XRaiseWindow(other.x, lowerWindow);
    XSync(other.x, False);
    int x = 0, y = 0;
    Window shown = 0;
    // Translating from root to root reports the topmost child of the root at (100,80), inside the
    // overlap. After the raise, that must be the lower window.
    XTranslateCoordinates(other.x, DefaultRootWindow(other.x), DefaultRootWindow(other.x), 100, 80, &x, &y, &shown);
    ASSERT_EQ(shown, lowerWindow);
    // (90,70) in the lower window is root (100,80). With no frame, the same point must reach
    // OnLButtonDown in client coordinates.
    SendClick(other.x, lowerWindow, {90, 70});
    PumpUntilIdle(*display);
    PumpUntilIdle();
    EXPECT_EQ(lower.presses, (std::vector<CPoint>{CPoint(90, 70)}));
    EXPECT_TRUE(upper.presses.empty());
    upper.DestroyWindow();
    lower.DestroyWindow();
}

TEST_F(X11Screen, CopiedTextIsServedToAnotherProgramInEachFormItAsksFor)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    {
        EditOnScreen screen;
        CEdit& edit = screen.edit;
        ASSERT_NE(edit.m_hWnd, nullptr);
        // Selecting all and copying makes our side the owner of CLIPBOARD, answering through the
        // layer's connection.
        edit.SetWindowText("Lap \xE2\x80\x93 6.42 s caf\xC3\xA9");
        edit.SetSel(0, -1);
        edit.Copy();

        struct Case {
            const char* target;
            const char* type;  // None: refused
            std::string bytes;
        };
        // TEXT is answered as UTF8_STRING. STRING is re-encoded in single bytes, with '?' for the
        // character Latin-1 lacks. Any unserved target gets a reply with property None.
        const Case cases[] = {
            {"UTF8_STRING", "UTF8_STRING", "Lap \xE2\x80\x93 6.42 s caf\xC3\xA9"},
            {"TEXT", "UTF8_STRING", "Lap \xE2\x80\x93 6.42 s caf\xC3\xA9"},
            {"STRING", "STRING", "Lap ? 6.42 s caf\xE9"},
            {"image/png", nullptr, ""},
        };
        Atom property = other.Intern("PASTED");
        // The other program asks; our side answers while the test pumps its events.
        auto request = [&](const char* target) {
            XConvertSelection(other.x, other.Intern("CLIPBOARD"), other.Intern(target), property, other.window, CurrentTime);
            XSync(other.x, False);
            XEvent e{};
            for (int i = 0; i < 200 && !XCheckTypedWindowEvent(other.x, other.window, SelectionNotify, &e); ++i) {
                display->ProcessEvents();
                usleep(5000);
            }
            return e;
        };
        for (const Case& c : cases) {
            XEvent e = request(c.target);
            ASSERT_EQ(e.type, SelectionNotify) << c.target;
            if (!c.type) {
                EXPECT_EQ(e.xselection.property, static_cast<Atom>(None)) << c.target;
                continue;
            }
            ASSERT_EQ(e.xselection.property, property) << c.target;
            Property got = ReadProperty(other.x, other.window, property, true);
            EXPECT_EQ(got.type, other.Intern(c.type)) << c.target;
            EXPECT_EQ(Text(got), c.bytes) << c.target;
        }

        // TARGETS lists the forms we serve.
        ASSERT_EQ(request("TARGETS").xselection.property, property);
        Property targets = ReadProperty(other.x, other.window, property, true);
        // The list must hold exactly these four targets in this order.
        EXPECT_EQ(targets.longs, (std::vector<unsigned long>{other.Intern("TARGETS"), other.Intern("UTF8_STRING"),
                                                             XA_STRING, other.Intern("TEXT")}));
    }
}

TEST_F(X11Screen, AnotherProgramsClipboardPastesIntoAnEditAndABadOwnerPastesNothing)
{
    struct Case {
        Owner owner;
        const char* pasted;
    };
    const Case cases[] = {
        {Owner::AnswersUtf8, "Tach \xE2\x80\x93 7200"},
        {Owner::AnswersOnlyLatin1, "caf\xC3\xA9"},  // converted from Latin-1
        {Owner::SendsInPieces, ""},                  // refused, not half-read
        {Owner::NeverAnswers, ""},                   // given up on, not waited for forever
    };
    // Each case gets a fresh connection, edit and owner. Declared last, the owner is destroyed
    // first, so its thread is joined before the connection it uses closes.
    for (const Case& c : cases) {
        RawClient other(server.Name());
        ASSERT_NE(other.x, nullptr);
        EditOnScreen screen;
        CEdit& edit = screen.edit;
        ASSERT_NE(edit.m_hWnd, nullptr);
        ClipboardOwner owner(other, c.owner, "Tach \xE2\x80\x93 7200", "caf\xE9");
        ASSERT_TRUE(owner.Owns());
        // Paste must return within 3 s in every case. A NeverAnswers owner ends the same way: the
        // paste gives up, and the edit is left empty.
        auto started = std::chrono::steady_clock::now();
        edit.Paste();
        auto waited = std::chrono::steady_clock::now() - started;
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(std::string(text), c.pasted) << static_cast<int>(c.owner);
        EXPECT_LT(waited, std::chrono::seconds(3)) << static_cast<int>(c.owner);
    }
}

TEST_F(X11Screen, KeysFromTheServerBecomeVirtualKeysAndTheirText)
{
    auto* x = static_cast<::Display*>(display->Connection());
    struct Case {
        KeySym sym;
        unsigned int state;
        UINT vk;
        const char* text;
    };
    // Mod2Mask stands for NumLock, per the case's own comment. The keypad Home key gives the digit
    // and its text with it, and VK_HOME and no text without it.
    const Case cases[] = {
        {XK_a, 0, 'A', "a"},
        {XK_a, ShiftMask, 'A', "A"},
        {XK_1, ShiftMask, '1', "!"},              // the key, not the character, names it
        {XK_KP_Home, Mod2Mask, VK_NUMPAD0 + 7, "7"},  // NumLock on
        {XK_KP_Home, 0, VK_HOME, ""},
        {XK_Delete, 0, VK_DELETE, ""},            // types nothing
    };
    {
        KeyLog wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "keys", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr));
        PumpUntilIdle();
        Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        for (const Case& c : cases) {
            // A keysym with no keycode on the server's keymap cannot be sent as a key event, so
            // the case is stopped there.
            ASSERT_NE(XKeysymToKeycode(x, c.sym), 0) << c.sym;
            wnd.keys.clear();
            SendKeySym(x, window, c.sym, c.state);
            display->ProcessEvents();
            DispatchPending();
            // Exactly one entry is expected per case: one key down with all the text its WM_CHARs
            // typed.
            EXPECT_EQ(wnd.keys, (std::vector<std::pair<UINT, std::string>>{{c.vk, c.text}})) << std::hex << c.sym;
        }
        wnd.DestroyWindow();
    }
}

TEST_F(X11Screen, CursorsReachTheServerStockAndOwn)
{
    KnownPicture wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "cursors", WS_POPUP | WS_VISIBLE, 20, 30, 100, 60, nullptr, nullptr));
    PumpUntilIdle();
    auto* x = static_cast<::Display*>(display->Connection());
    HICON own = SolidIcon(16, RGB(0, 0, 0));

    ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // ShownCursor gives the X cursor the layer set, so the ids can be compared. IDC_WAIT coming
    // back with the same id shows the cursor was made once.
    unsigned long wait = display->ShownCursor();
    ::SetCursor(own);
    unsigned long mine = display->ShownCursor();
    ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_NE(wait, 0u);
    EXPECT_NE(mine, 0u);
    EXPECT_NE(mine, wait);
    EXPECT_EQ(display->ShownCursor(), wait);  // made once, shown again
    // An X error from a bad cursor or window id would be reported at this round trip.
    XSync(x, False);                          // a bad cursor or window would fail here

    ::SetCursor(nullptr);
    // No cursor leaves ShownCursor at 0.
    EXPECT_EQ(display->ShownCursor(), 0u);
    DestroyIcon(own);
    wnd.DestroyWindow();
}

namespace {
// A global, because the timer callback is a captureless lambda passed as a function pointer, which
// can only reach state like this.
bool g_timerEndedLoop = false;
}

// A dialog's timer keeps running while its modal loop waits and nothing comes from the server
// (a refresh timer, a caret): the loop wakes for it.
TEST_F(X11Screen, AModalLoopWakesForItsTimerWithNoInput)
{
    KnownPicture wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "modal", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr));
    PumpUntilIdle();
    const Window window = display->XWindowOf(wnd.m_hWnd);
    // Should the loop sleep past its timer, a key from another client wakes it after 5 s, so the
    // test fails on the time taken rather than hanging.
    std::atomic<bool> done{false};
    // Polls `done` every 50 ms for up to 100 rounds, 5 s. It sends the key only if the loop has
    // not yet returned, and closes its own connection either way.
    std::thread waker([&] {
        ::Display* other = XOpenDisplay(server.Name());
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (other && !done)
            SendKeySym(other, window, XK_a, 0);
        if (other)
            XCloseDisplay(other);
    });
    g_timerEndedLoop = false;
    // A 30 ms timer whose only effect is setting the flag the loop is given.
    SetTimer(wnd.m_hWnd, 1, 30, [](HWND, UINT, UINT_PTR, DWORD) { g_timerEndedLoop = true; });
    platform::ui::ShownModal shown;
    const auto start = std::chrono::steady_clock::now();
    platform::ui::RunModalLoop(wnd.m_hWnd, g_timerEndedLoop, shown, [](int) {}, IDCANCEL);
    const auto took = std::chrono::steady_clock::now() - start;
    // Set before the join, so the waker leaves within one 50 ms sleep and sends nothing.
    done = true;
    waker.join();
    EXPECT_TRUE(g_timerEndedLoop);
    // The loop must return well under the waker's 5 s, which would mean the 30 ms timer woke it by
    // itself.
    EXPECT_LT(took, std::chrono::seconds(2));
    wnd.DestroyWindow();
}

namespace {
// A global for the same reason as g_timerEndedLoop: the 3 s timer's captureless callback needs it
// to end the box.
std::function<void(int)> g_endBox;
}

// Keys from the server come with their text (Tab and Return type characters too): the box still
// moves its focus with Tab, presses the focused button with Return and answers the letter it
// underlines.
TEST_F(X11Screen, AMessageBoxAnswersKeysFromTheServer)
{
    // When the box is ready, this arms its fallback timer and sends each key through the layer's
    // own connection to the box's X window. The keys then come back as server events, text
    // included.
    struct Keys : platform::ui::ModalObserver {
        platform::x11::X11Display* display = nullptr;
        std::vector<KeySym> keys;
        bool ModalReady(platform::ui::ShownModal&, HWND box, const std::function<void(int)>& end) override
        {
            // Should the keys not end the box, it ends itself after a while: the test fails, not hangs.
            g_endBox = end;
            SetTimer(box, 1, 3000, [](HWND, UINT, UINT_PTR, DWORD) { g_endBox(-1); });
            auto* x = static_cast<::Display*>(display->Connection());
            for (KeySym key : keys)
                SendKeySym(x, display->XWindowOf(box), key, 0);
            return true;
        }
        void ModalEnded(const platform::ui::ShownModal&) override {}
    };
    const struct {
        std::vector<KeySym> keys;
        int result;
    } cases[] = {{{XK_Tab, XK_Return}, IDNO}, {{XK_Tab, XK_y}, IDYES}};
    // The current observer is saved and put back after the cases, so other tests see the same
    // observer as before.
    platform::ui::ModalObserver* before = platform::ui::CurrentModalObserver();
    Keys observer;
    observer.display = display.get();
    platform::ui::SetModalObserver(&observer);
    for (const auto& c : cases) {
        observer.keys = c.keys;
        EXPECT_EQ(MessageBox(nullptr, "Discard the changes and exit?", "t", MB_YESNO), c.result);
    }
    platform::ui::SetModalObserver(before);
    // Dropped, so no end callback of a finished box outlives the test.
    g_endBox = nullptr;
}
