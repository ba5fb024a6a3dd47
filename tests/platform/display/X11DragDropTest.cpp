// On Xvfb: popups grab the pointer, the drag image shows in its own window, and a raw Xlib
// client acting as a drag source speaks XDND with our drop targets.

#include <string>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/ui/COleDropTarget.h"
#include "platform/ui/Input.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Painting.h"
#include "tests/platform/display/DragCell.h"
#include "tests/platform/display/X11Screen.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

// Creates a top-level window (no parent) of a freshly registered class at the screen rectangle r,
// always adding WS_VISIBLE so the window is mapped and can take part in grabs and drags; callers
// here ignore the returned handle.
HWND CreatePopup(CWnd& wnd, DWORD style, CRect r)
{
    wnd.CreateEx(0, AfxRegisterWndClass(0), "", style | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(), nullptr,
                 nullptr);
    return wnd.GetSafeHwnd();
}

}  // namespace

TEST_F(X11Screen, APopupHoldingCaptureGrabsThePointerUntilItLetsGo)
{
    RawClient rival(server.Name());
    ASSERT_NE(rival.x, nullptr);
    CWnd popup, frame;
    CreatePopup(popup, WS_POPUP, CRect(20, 20, 80, 60));
    CreatePopup(frame, WS_OVERLAPPED | WS_CAPTION, CRect(100, 100, 200, 180));
    PumpUntilIdle(*display);
    // Baseline: before any capture, the other client can grab the pointer.
    ASSERT_EQ(TryGrab(rival.x), GrabSuccess);

    ::SetCapture(popup);
    // Flushes our connection so the grab that SetCapture asked for reaches the server before the
    // rival tries its own.
    XSync(static_cast<::Display*>(display->Connection()), False);
    EXPECT_EQ(TryGrab(rival.x), AlreadyGrabbed);
    // Capture in a managed window needs no grab: the server's implicit one covers a held press.
    ::SetCapture(frame);
    XSync(static_cast<::Display*>(display->Connection()), False);
    // Moving capture from the popup to the captioned frame must release the popup's active grab.
    EXPECT_EQ(TryGrab(rival.x), GrabSuccess);
    ::SetCapture(popup);
    // Capture is set on the popup again first, so this checks that destroying the holder alone
    // frees the pointer.
    popup.DestroyWindow();  // destroying the holder lets go too
    XSync(static_cast<::Display*>(display->Connection()), False);
    EXPECT_EQ(TryGrab(rival.x), GrabSuccess);
    frame.DestroyWindow();
}

TEST_F(X11Screen, TheDragImageWindowFollowsTheDragAndGoes)
{
    CWnd wnd;
    CreatePopup(wnd, WS_POPUP, CRect(30, 40, 130, 120));
    PumpUntilIdle(*display);
    {
        RedCell cell;
        // The hot spot is (2, 2) in the image, so the drag window's corner sits 2 pixels up and
        // left of each drag point.
        ASSERT_TRUE(cell.list.BeginDrag(0, CPoint(2, 2)));
    }
    ::Display* x = static_cast<::Display*>(display->Connection());
    // DragEnter takes a point in wnd's client area, which sits at screen (30, 40).
    CImageList::DragEnter(&wnd, CPoint(10, 20));
    ASSERT_NE(display->DragImageWindow(), 0u);
    auto where = [x, this] {
        XWindowAttributes a{};
        // Syncs so the move or unmap requested by the previous drag call has reached the server
        // before its attributes are read.
        XSync(x, False);
        XGetWindowAttributes(x, display->DragImageWindow(), &a);
        return std::vector<int>{a.x, a.y, a.width, a.height, a.map_state};
    };
    // Worked numbers: 30 + 10 - 2 = 38 and 40 + 20 - 2 = 58; the 6×6 size is the red cell's.
    EXPECT_EQ(where(), (std::vector<int>{38, 58, 6, 6, IsViewable}));
    // Not drawn into the window: the server shows the red cell over it at the hot spot.
    XImage* shot = XGetImage(x, DefaultRootWindow(x), 40, 60, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(XGetPixel(shot, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(shot);

    CImageList::DragMove(CPoint(50, 30));
    // After DragMove to (50, 30): 30 + 50 - 2 = 78 and 40 + 30 - 2 = 68.
    EXPECT_EQ(where(), (std::vector<int>{78, 68, 6, 6, IsViewable}));
    CImageList::DragLeave(&wnd);
    EXPECT_EQ(where()[4], IsUnmapped);
    CImageList::DragEnter(&wnd, CPoint(10, 20));
    // EndDrag straight after a fresh DragEnter must also unmap the window, not only DragLeave.
    CImageList::EndDrag();
    EXPECT_EQ(where()[4], IsUnmapped);
    wnd.DestroyWindow();
}

namespace {

// Accepts copies over its left half; counts what it hears.
class LeftHalfTarget : public COleDropTarget {
public:
    int enters = 0, leaves = 0, drops = 0;
    std::vector<std::string> formats;
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint p) override
    {
        ++enters;
        formats = data->Formats();
        // Enter answers exactly as a move over the same point would, so the first XdndStatus
        // already reflects the position.
        return OnDragOver(wnd, data, keyState, p);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint p) override
    {
        // p is in the strip's client coordinates; the strip is 100 wide, so x below 50 is its left
        // half.
        return p.x < 50 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { ++leaves; }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override
    {
        ++drops;
        return TRUE;
    }
};

// The drag source: the other client's unmapped window, sending XDND messages.
struct DragSource {
    DragSource(RawClient& client, Window target) : x(client.x), window(client.window), target(target) {}
    Atom A(const char* name) { return XInternAtom(x, name, False); }
    void Send(const char* type, long l1, long l2, long l3, long l4, Window from = 0)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = A(type);
        e.xclient.format = 32;
        // data.l[0] names the source; passing from lets a test send a message that claims another
        // window as its source.
        e.xclient.data.l[0] = static_cast<long>(from ? from : window);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(x, target, False, NoEventMask, &e);
        XSync(x, False);
    }
    // The high byte of data.l[1] carries XDND version 5; up to three types travel in l[2..4], here
    // only text/uri-list.
    void Enter() { Send("XdndEnter", 5L << 24, static_cast<long>(A("text/uri-list")), 0, 0); }
    // More than three types come in the source's XdndTypeList property.
    void EnterWithTypeList(const std::vector<const char*>& types)
    {
        std::vector<Atom> atoms;
        for (const char* type : types)
            atoms.push_back(A(type));
        XChangeProperty(x, window, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        // Bit 0 of data.l[1] tells the target to read the full list from XdndTypeList instead of
        // l[2..4].
        Send("XdndEnter", (5L << 24) | 1, 0, 0, 0);
    }
    // Root coordinates are packed as x in the high 16 bits and y in the low 16; l[4] proposes the
    // copy action.
    void Position(int rootX, int rootY) { Send("XdndPosition", 0, (rootX << 16) | rootY, CurrentTime, static_cast<long>(A("XdndActionCopy"))); }
    // The reply of the given type, after our display handled what came; false when none came.
    bool Reply(platform::x11::X11Display& display, const char* type, XClientMessageEvent& reply)
    {
        // Polls up to 50 times, 10 ms apart (about half a second), letting our display handle and
        // answer each time; ClientMessages of other types are dropped as they are read.
        for (int i = 0; i < 50; ++i) {
            display.ProcessEvents();
            XSync(x, False);
            XEvent e;
            while (XCheckTypedWindowEvent(x, window, ClientMessage, &e))
                if (e.xclient.message_type == A(type)) {
                    reply = e.xclient;
                    return true;
                }
            usleep(10000);
        }
        return false;
    }
    ::Display* x;
    Window window;
    Window target;
};

long AwareVersion(::Display* x, Window window)
{
    Property aware = ReadProperty(x, window, XInternAtom(x, "XdndAware", False));
    // Yields the version only when XdndAware holds a single atom-typed value, and -1 when the
    // property is absent or shaped otherwise.
    return aware.type == XA_ATOM && aware.longs.size() == 1 ? static_cast<long>(aware.longs[0]) : -1;
}

}  // namespace

TEST_F(X11Screen, ARawXdndSourceIsAnsweredByTheTargetUnderThePointer)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    CWnd frame, strip;
    CreatePopup(frame, WS_POPUP, CRect(40, 40, 240, 140));
    strip.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &frame, 1);
    PumpUntilIdle(*display);
    // XDND messages go to the top-level X window, even though the drop target is registered on a
    // child strip.
    Window top = display->XWindowOf(frame);
    EXPECT_EQ(AwareVersion(other.x, top), -1);
    LeftHalfTarget target;
    ASSERT_TRUE(target.Register(&strip));
    XSync(static_cast<::Display*>(display->Connection()), False);
    // Registering a target on the child marks its top-level window as aware, with version 5.
    EXPECT_EQ(AwareVersion(other.x, top), 5);

    DragSource source(other, top);
    XClientMessageEvent reply{};
    source.Enter();
    // Frame at 40, strip at 10 inside it, plus 20 into the strip: screen x 70, strip x 20, which
    // the left half accepts.
    source.Position(40 + 10 + 20, 40 + 10 + 5);  // the strip's left half
    ASSERT_TRUE(source.Reply(*display, "XdndStatus", reply));
    EXPECT_EQ(static_cast<Window>(reply.data.l[0]), top);
    // Bit 0 of data.l[1] is the accept flag; l[4] is the action the target takes.
    EXPECT_EQ(reply.data.l[1] & 1, 1);
    EXPECT_EQ(static_cast<Atom>(reply.data.l[4]), source.A("XdndActionCopy"));
    EXPECT_EQ(target.formats, std::vector<std::string>{"text/uri-list"});
    source.Position(40 + 10 + 80, 40 + 10 + 5);  // its right half refuses
    ASSERT_TRUE(source.Reply(*display, "XdndStatus", reply));
    EXPECT_EQ(reply.data.l[1] & 1, 0);
    EXPECT_EQ(static_cast<Atom>(reply.data.l[4]), static_cast<Atom>(None));
    // Another window cannot speak for the source.
    source.Send("XdndLeave", 0, 0, 0, 0, DefaultRootWindow(other.x));
    // The forged leave is handled during this wait; a false here costs the full half-second poll.
    EXPECT_FALSE(source.Reply(*display, "XdndStatus", reply));
    EXPECT_EQ(target.leaves, 0);
    source.Send("XdndLeave", 0, 0, 0, 0);
    display->ProcessEvents();
    EXPECT_EQ(target.leaves, 1);

    std::vector<const char*> types{"text/uri-list", "text/plain", "UTF8_STRING", "application/octet-stream"};
    source.EnterWithTypeList(types);
    source.Position(40 + 10 + 20, 40 + 10 + 5);
    ASSERT_TRUE(source.Reply(*display, "XdndStatus", reply));
    // All four types arrive, in the order of the property, not just the first three.
    EXPECT_EQ(target.formats, std::vector<std::string>(types.begin(), types.end()));
    source.Send("XdndDrop", 0, CurrentTime, 0, 0);
    ASSERT_TRUE(source.Reply(*display, "XdndFinished", reply));
    EXPECT_EQ(static_cast<Window>(reply.data.l[0]), top);
    EXPECT_EQ(reply.data.l[1] & 1, 1);
    EXPECT_EQ(static_cast<Atom>(reply.data.l[2]), source.A("XdndActionCopy"));
    EXPECT_EQ(target.drops, 1);
    // Two XdndEnter messages, each calling OnDragEnter once.
    EXPECT_EQ(target.enters, 2);

    // Revoking the only target takes XdndAware off the top-level window again.
    target.Revoke();
    XSync(static_cast<::Display*>(display->Connection()), False);
    EXPECT_EQ(AwareVersion(other.x, top), -1);
    frame.DestroyWindow();
}
