// CWnd's members for its child controls by id, point mapping and centring.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/AfxControls.h"

using platform::headless::TestSession;

namespace {

// A headless session with a 400 by 300 top-level window. It holds an edit control with id 10 and
// auto radio buttons with ids 1 to 3, placed at y 50, 80 and 110. The session is declared first,
// so it exists before the window is created.
struct Form {
    TestSession session;
    CWnd parent;
    Form()
    {
        parent.CreateEx(0, "AfxWnd", "form", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
        CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent, reinterpret_cast<HMENU>(10),
                       nullptr, nullptr);
        for (int id = 1; id <= 3; ++id)
            CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 30 * id + 20, 80, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    // The window is destroyed here, while the session member still exists.
    ~Form() { parent.DestroyWindow(); }
};

}  // namespace

TEST(CWndItems, TextNumbersAndRadioGroupsById)
{
    Form f;
    f.parent.SetDlgItemText(10, "Run 7");
    CString text;
    // The return value is the number of characters copied, which is 5 for "Run 7".
    EXPECT_EQ(f.parent.GetDlgItemText(10, text), 5);
    EXPECT_EQ(text, CString("Run 7"));
    // An unknown id returns 0 and empties the text.
    EXPECT_EQ(f.parent.GetDlgItemText(99, text), 0);  // no such control: empty
    EXPECT_EQ(text, CString(""));

    // -12 is passed as an unsigned value, and GetDlgItemInt reads it back as signed.
    f.parent.SetDlgItemInt(10, static_cast<UINT>(-12));
    BOOL translated = FALSE;
    EXPECT_EQ(static_cast<int>(f.parent.GetDlgItemInt(10, &translated)), -12);
    EXPECT_TRUE(translated);

    // With no button in the range checked, the result is 0.
    EXPECT_EQ(f.parent.GetCheckedRadioButton(1, 3), 0);
    f.parent.CheckRadioButton(1, 3, 2);
    EXPECT_EQ(f.parent.GetCheckedRadioButton(1, 3), 2);
    // Checking 3 unchecks 2, so only one button in the range is checked at a time.
    f.parent.CheckRadioButton(1, 3, 3);
    EXPECT_EQ(f.parent.IsDlgButtonChecked(2), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(f.parent.GetCheckedRadioButton(1, 3), 3);
}

TEST(CWndItems, MappingAndCentring)
{
    Form f;
    CWnd* edit = f.parent.GetDlgItem(10);
    CRect r(0, 0, 5, 5);
    // Mapping from the edit to its parent shifts the rectangle by the edit's origin, (10, 10).
    edit->MapWindowPoints(&f.parent, &r);
    EXPECT_EQ(r, CRect(10, 10, 15, 15));

    // A child centres in its parent's client area.
    edit->CenterWindow();
    CRect client, placed;
    f.parent.GetClientRect(&client);
    edit->GetWindowRect(&placed);
    f.parent.ScreenToClient(&placed);
    // The edit's centre, brought into client coordinates, must equal the middle of the parent's
    // client area.
    EXPECT_EQ(placed.CenterPoint(), CPoint(client.Width() / 2, client.Height() / 2));

    // A top-level without an owner centres on the screen, keeping its size.
    f.parent.CenterWindow();
    CRect window;
    f.parent.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(400, 300));
    // Centring moves the window without resizing it, so it stays 400 by 300 with its centre at
    // half the screen's size.
    EXPECT_EQ(window.CenterPoint(), CPoint(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2));
}
