// The logo in a frame's top dock bar beside two docked toolbars, and the picture static given new
// and empty paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ProgramGlobals.h"
#include "app/ProgramHomeSetup.h"
#include "controls/CLogo.h"
#include "controls/CStaticPicture.h"
#include "platform/display/TestSession.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/CDockBar.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempFolder.h"

using platform::headless::TestSession;
using trov::test::JpegBytes;
using trov::test::Rgb;
using trov::test::TempFolder;

namespace {

// Used both as the button command ids and as the toolbar control ids.
constexpr UINT ID_FIRST = 5001, ID_SECOND = 5002;

void WriteJpeg(const TempFolder& folder, const char* name, int width, int height, Rgb colour)
{
    std::vector<uint8_t> bytes = JpegBytes(width, height, colour);
    folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

// The main window as the program's: its logo follows every resize; it counts logo clicks.
class LogoFrame : public CFrameWnd {
public:
    CToolBar first, second;
    // This stays null until the fixture has created the logo, so OnSize calls during Create do not
    // reposition a logo that has no window yet.
    CLogo* logo = nullptr;
    // The wParam and lParam of each WM_ON_LOGO_CLICK received.
    std::vector<std::pair<WPARAM, LPARAM>> clicks;

protected:
    // Both toolbars dock at the top with one labelled button each. The second is docked at the
    // first one's rectangle moved one toolbar-width to the right, so both share a single row of
    // the dock bar instead of stacking.
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        EnableDocking(CBRS_ALIGN_ANY);
        for (CToolBar* bar : {&first, &second}) {
            UINT id = bar == &first ? ID_FIRST : ID_SECOND;
            if (!bar->CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(), id) ||
                !bar->SetButtons(&id, 1))
                return -1;
            bar->SetButtonText(0, bar == &first ? "Run Manager" : "Time Plot");
        }
        DockControlBar(&first, AFX_IDW_DOCKBAR_TOP);
        CRect r;
        first.GetWindowRect(&r);
        r.OffsetRect(r.Width(), 0);
        DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &r);
        return 0;
    }
    // The frame's layout runs first, so the dock bar already has its new width when the logo is
    // repositioned.
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CFrameWnd::OnSize(type, cx, cy);
        if (logo)
            logo->RepositionInDockBar();
    }
    afx_msg LRESULT OnLogoClick(WPARAM wParam, LPARAM lParam)
    {
        clicks.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(LogoFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(WM_ON_LOGO_CLICK, OnLogoClick)
END_MESSAGE_MAP()

class LogoInFrame : public ::testing::Test {
protected:
    // An application object is made only when none exists yet, and the frame becomes its main
    // window. The logo is a 90 x 39 child of the top dock bar, with id 3000 and a 180 x 78 red
    // picture. RepositionInDockBar then places it before the first paint.
    LogoInFrame()
    {
        if (!AfxGetApp())
            ownApp = std::make_unique<CWinApp>("Trov");
        frame = new LogoFrame;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 400)));
        AfxGetApp()->m_pMainWnd = frame;
        dock = frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
        EXPECT_TRUE(logo.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 39), dock, 3000));
        frame->logo = &logo;
        WriteJpeg(folder, "logo.jpg", 180, 78, Rgb{200, 0, 0});
        logo.SetPicture((folder / "logo.jpg").c_str());
        logo.RepositionInDockBar();
        frame->ShowWindow(SW_SHOW);
        session.Pump();
    }
    // frame->logo is cleared first so resizes during teardown never reach the destroyed logo. The
    // frame is destroyed last and deletes itself, so it is not touched afterwards.
    ~LogoInFrame() override
    {
        frame->logo = nullptr;
        logo.DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        session.Pump();
    }
    // The logo's rectangle in the dock bar's client coordinates.
    CRect LogoInDock() const
    {
        CRect r;
        logo.GetWindowRect(&r);
        dock->ScreenToClient(&r);
        return r;
    }
    // What the frame shows at the logo's centre.
    COLORREF PixelAtCentre() const
    {
        CRect r, outer;
        logo.GetWindowRect(&r);
        frame->GetWindowRect(&outer);
        return session.Capture(frame->m_hWnd).At(r.CenterPoint().x - outer.left, r.CenterPoint().y - outer.top);
    }

    TestSession session;
    std::unique_ptr<CWinApp> ownApp;
    TempFolder folder;
    LogoFrame* frame = nullptr;
    CDockBar* dock = nullptr;
    CLogo logo;
};

}  // namespace

// At the right end, the logo spans client.right - 90 - SM_CXEDGE to client.right - 2 and y 0 to
// 39. It hides while a docked toolbar reaches under it. It reappears once the toolbar is docked
// back at x + 200 and the frame's next resize repositions it.
TEST_F(LogoInFrame, StaysAtTheRightEndOfTheDockBarAndHidesUnderADockedBar)
{
    auto expectAtRightEnd = [&] {
        CRect client;
        dock->GetClientRect(&client);
        EXPECT_EQ(LogoInDock(), CRect(client.right - 90 - ::GetSystemMetrics(SM_CXEDGE), 0, client.right - 2, 39));
    };
    expectAtRightEnd();
    EXPECT_TRUE(logo.IsWindowVisible());

    frame->MoveWindow(0, 0, 600, 400);
    session.Pump();
    expectAtRightEnd();

    // The second toolbar docked against the right end reaches under the logo.
    CRect dockRect, bar;
    dock->GetWindowRect(&dockRect);
    frame->second.GetWindowRect(&bar);
    // A rectangle the size of the second toolbar whose right edge meets the dock bar's right edge.
    CRect atEnd(dockRect.right - bar.Width(), bar.top, dockRect.right, bar.bottom);
    frame->DockControlBar(&frame->second, AFX_IDW_DOCKBAR_TOP, &atEnd);
    logo.RepositionInDockBar();
    EXPECT_FALSE(logo.IsWindowVisible());

    CRect back(dockRect.left + 200, bar.top, dockRect.left + 200 + bar.Width(), bar.bottom);
    frame->DockControlBar(&frame->second, AFX_IDW_DOCKBAR_TOP, &back);
    frame->MoveWindow(0, 0, 700, 400);  // the frame's resize repositions
    session.Pump();
    EXPECT_TRUE(logo.IsWindowVisible());
    expectAtRightEnd();
}

// Red must dominate at the logo's centre. The cursor is a hand over the logo and goes back to the
// arrow once the pointer leaves. A press that starts on the dock bar and is released over the logo
// neither changes the cursor nor counts as a click. One real click sends exactly one message, with
// wParam and lParam both 0.
TEST_F(LogoInFrame, PaintsItsPictureShowsTheHandAndTellsTheMainWindowOnce)
{
    trov::test::SavePngWhenAsked(session, frame->m_hWnd, "logo_frame");
    COLORREF c = PixelAtCentre();
    EXPECT_GT(GetRValue(c), 170);
    EXPECT_LT(GetGValue(c), 40);

    HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND), arrow = ::LoadCursor(nullptr, IDC_ARROW);
    session.MouseMove(logo.m_hWnd, CPoint(45, 20));
    EXPECT_EQ(session.CurrentCursor(), hand);
    session.MouseMove(frame->first.m_hWnd, CPoint(5, 5));  // leaves the logo
    EXPECT_EQ(session.CurrentCursor(), arrow);
    // Pressed on the empty dock bar and dragged over the logo: the cursor stays.
    CRect dockClient;
    dock->GetClientRect(&dockClient);
    session.MouseDown(dock->m_hWnd, CPoint(dockClient.right - 150, 5));
    session.MouseMove(logo.m_hWnd, CPoint(40, 20));
    EXPECT_EQ(session.CurrentCursor(), arrow);
    session.MouseUp(logo.m_hWnd, CPoint(40, 20));
    EXPECT_TRUE(frame->clicks.empty());

    session.Click(logo.m_hWnd, CPoint(45, 20));
    ASSERT_EQ(frame->clicks.size(), 1u);
    EXPECT_EQ(frame->clicks[0], (std::pair<WPARAM, LPARAM>(0, 0)));
}

// When the parent is not a dock bar, GetDockBar returns null and RepositionInDockBar leaves the
// rectangle as created. With no picture loaded, the centre paints black.
TEST(CLogo, PaintsBlackWithoutAPictureAndLeavesAParentThatIsNoDockBarAlone)
{
    TestSession session;
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)), "top",
                             WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CLogo logo;
    ASSERT_TRUE(logo.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 49), &top, 3000));
    EXPECT_EQ(logo.GetDockBar(), nullptr);
    logo.RepositionInDockBar();
    CRect r;
    logo.GetWindowRect(&r);
    top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 10, 100, 49));
    session.Pump();
    CRect outer;
    top.GetWindowRect(&outer);
    CPoint inTop(r.CenterPoint());
    top.ClientToScreen(&inTop);
    EXPECT_EQ(session.Capture(top.m_hWnd).At(inTop.x - outer.left, inTop.y - outer.top), RGB(0, 0, 0));
    logo.DestroyWindow();
    top.DestroyWindow();
}

// The 200 x 150 picture keeps its 4:3 aspect in the 140 x 71 control, so it is about 94 pixels
// wide and centred. The button face shows on both sides, and x = 5 falls in it.
TEST(CStaticPicture, ShowsANewPathAtOnceKeepsItWhenUnreadableAndClearsOnAnEmptyPath)
{
    TestSession session;
    TempFolder folder;
    WriteJpeg(folder, "red.jpg", 200, 150, Rgb{220, 0, 0});
    WriteJpeg(folder, "blue.jpg", 200, 150, Rgb{0, 0, 220});
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)), "top",
                             WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr));
    CStaticPicture picture((folder / "red.jpg").c_str());
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 81), &top, 1614));
    session.Pump();
    // The picture sits at (10, 10) in a borderless popup, so control coordinates shift by 10 in
    // the capture.
    auto at = [&](int x, int y) { return session.Capture(top.m_hWnd).At(10 + x, 10 + y); };
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    auto isRed = [](COLORREF c) { return GetRValue(c) > 180 && GetBValue(c) < 40; };
    auto isBlue = [](COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 40; };
    EXPECT_TRUE(isRed(at(70, 35)));
    EXPECT_EQ(at(5, 35), face);  // 4:3 in 140 x 71: face on both sides
    trov::test::SavePngWhenAsked(session, top.m_hWnd, "static_picture");

    picture.SetPicturePath((folder / "blue.jpg").c_str());  // no pump: drawn at once
    EXPECT_TRUE(isBlue(at(70, 35)));
    // An unreadable path keeps the blue picture, and an empty path clears the control back to the
    // face colour.
    picture.SetPicturePath((folder / "gone.jpg").c_str());
    EXPECT_TRUE(isBlue(at(70, 35)));
    picture.SetPicturePath("");
    EXPECT_EQ(at(70, 35), face);
    picture.DestroyWindow();
    top.DestroyWindow();
}

// The program's logos put a light outline round the chequered flag, so that its dark squares stand
// out from the dark ground: one column at the flag's side is light over the flag's whole height.
TEST(ProgramLogo, FlagHasALightOutline)
{
    // Each column of the right quarter is scanned from top to bottom. A pixel counts as light when
    // R + G + B > 500. The run resets at every dark pixel and at each new column. The longest run
    // must reach three quarters of the picture's height.
    const std::string built = GetBuiltResourcesFolder().GetString();
    for (const char* name : {"Logo_03.bmp", "QORlogo.jpg"}) {
        std::unique_ptr<platform::gdi::Picture> logo =
            platform::gdi::LoadPictureFile(built + "/" + name);
        ASSERT_NE(logo, nullptr) << name;
        auto light = [&](int x, int y) {
            COLORREF c = logo->PixelAt(x, y);
            return GetRValue(c) + GetGValue(c) + GetBValue(c) > 500;
        };
        int longestRun = 0;
        for (int x = logo->Width() * 3 / 4; x < logo->Width(); ++x) {
            int run = 0;
            for (int y = 0; y < logo->Height(); ++y) {
                run = light(x, y) ? run + 1 : 0;
                longestRun = std::max(longestRun, run);
            }
        }
        EXPECT_GE(longestRun, logo->Height() * 3 / 4) << name;
    }
}
