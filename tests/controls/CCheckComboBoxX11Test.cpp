// On Xvfb: a click through the X server on an entry of the open check combo list flips its check
// and leaves the list open, holding the pointer; once the list closes, the field shows the text.

#include <gtest/gtest.h>

#include "controls/CCheckComboBox.h"
#include "platform/display/X11Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/ScopedEnv.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

// Our loop and the server settle: what one round sends may come back for the next.
void Settle(platform::x11::X11Display& display)
{
    for (int round = 0; round < 3; ++round)
        PumpUntilIdle(display);
}

// Pixels of the field that are not its background: the joined text drawn there.
int TextPixels(::Display* x, Window window, const CRect& field, unsigned long background)
{
    XImage* image = XGetImage(x, window, field.left, field.top, field.Width(), field.Height(), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int count = 0;
    for (int py = 0; py < field.Height(); ++py)
        for (int px = 0; px < field.Width(); ++px)
            count += XGetPixel(image, px, py) != background;
    XDestroyImage(image);
    return count;
}

}  // namespace

TEST_F(X11Screen, AClickOnACheckComboEntryFlipsItAndTheListStaysOpen)
{
    trov::test::ScopedEnv numbers("LC_ALL", "C");
    ::Display* x = static_cast<::Display*>(display->Connection());
    RawClient rival(server.Name());
    ASSERT_NE(rival.x, nullptr);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), "criteria",
                               WS_POPUP | WS_VISIBLE, 10, 10, 240, 160, nullptr, nullptr));
    CCheckComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 130), &frame, 9));
    for (const char* text : {"Alpha", "Bravo", "Charlie"})
        combo.AddString(text);
    Settle(*display);
    Window frameWindow = display->XWindowOf(frame.m_hWnd);
    ASSERT_NE(frameWindow, 0u);
    CRect field;
    combo.GetWindowRect(&field);
    frame.ScreenToClient(&field);
    field.DeflateRect(4, 4);
    field.right -= GetSystemMetrics(SM_CXVSCROLL);
    unsigned long window = XPixelOf(GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(TextPixels(x, frameWindow, field, window), 0);

    // Open the list with a click on the field; it holds the pointer.
    SendClick(x, frameWindow, CPoint(field.left + 10, field.CenterPoint().y));
    Settle(*display);
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ(TryGrab(rival.x), AlreadyGrabbed);
    CRect comboRect;
    combo.GetWindowRect(&comboRect);
    int itemHeight = combo.GetItemHeight(0);
    CPoint second(comboRect.left + 40, comboRect.bottom + 1 + itemHeight + itemHeight / 2);
    HWND list = WindowFromPoint(second);
    ASSERT_NE(list, nullptr);
    Window listWindow = display->XWindowOf(list);
    ASSERT_NE(listWindow, 0u);
    CRect listRect;
    GetWindowRect(list, &listRect);

    SendClick(x, listWindow, CPoint(second.x - listRect.left, second.y - listRect.top));
    Settle(*display);
    EXPECT_TRUE(combo.GetCheck(1));
    EXPECT_TRUE(combo.GetDroppedState());
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, listWindow, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(TryGrab(rival.x), AlreadyGrabbed);

    // A click beside the list closes it; the field shows the checked entry.
    SendClick(x, frameWindow, CPoint(200, 150));
    Settle(*display);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(TryGrab(rival.x), GrabSuccess);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("Bravo"));
    SetFocus(frame);  // an unfocused field: the text on the window colour
    Settle(*display);
    EXPECT_GT(TextPixels(x, frameWindow, field, window), 20);
    frame.DestroyWindow();
}
