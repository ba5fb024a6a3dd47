// The MDI tab workspace on a test MDI frame: layout, the tabs following the children, the extra
// tab, the lock, the refresh on its timer and a drag hovering over a tab.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "tests/controls/TabWorkspaceFrame.h"
#include "tests/support/PngOnRequest.h"

using platform::headless::TestSession;
using Texts = std::vector<std::string>;

namespace {

// Plays the document: choosing "..." opens a child the way the document opens a view.
class Destination : public COXTabMsgDestination {
public:
    CMDIFrameWnd* frame = nullptr;
    COXTabWorkspace* strip = nullptr;
    int chosen = 0;
    void OnExtraTabSelected() override
    {
        ++chosen;
        strip->RemoveExtraTab();
        OpenChild(frame, ("View " + std::to_string(chosen)).c_str());
        strip->AddExtraTab(this);
    }
};

class Workspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = new CountingFrame;  // deletes itself with its window
        ASSERT_TRUE(main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400)));
        main->ShowWindow(SW_SHOW);
        ASSERT_TRUE(client.Attach(main, TCS_HOTTRACK));
        strip = client.GetTabCtrl();
        ASSERT_NE(strip, nullptr);
        strip->SetOffset(1, TRUE);
        destination.frame = main;
        destination.strip = strip;
        session.Pump();
    }
    void TearDown() override
    {
        if (::IsWindow(main->m_hWnd))
            main->DestroyWindow();
    }
    CPoint TabCentre(int index)
    {
        CRect r;
        strip->GetItemRect(index, &r);
        return r.CenterPoint();
    }
    // A child opened as the program opens one: the loop runs before the next (and the posted
    // refresh gives it its tab).
    CMDIChildWnd* Open(const char* title, HICON icon = nullptr)
    {
        CMDIChildWnd* child = OpenChild(main, title, icon);
        session.Pump();
        return child;
    }
    // What the refresh on timer 333 makes of the children.
    void Refresh() { session.Advance(COXTabWorkspace::kRefreshPeriod); }

    TestSession session;
    CountingFrame* main = nullptr;
    COXTabClientWnd client;
    COXTabWorkspace* strip = nullptr;
    Destination destination;
};

}  // namespace

TEST_F(Workspace, TheStripCoversTheClientAreaAndTheMdiClientItsPageArea)
{
    EXPECT_FALSE(client.Attach(main, TCS_HOTTRACK));  // once only
    EXPECT_EQ(strip->GetDlgCtrlID(), 1000);
    EXPECT_EQ(strip->GetParent(), main);
    EXPECT_TRUE(strip->GetStyle() & TCS_FOCUSNEVER);
    Open("Run A");
    Refresh();
    CRect frameClient, stripRect, mdiRect;
    main->GetClientRect(&frameClient);
    strip->GetWindowRect(&stripRect);
    main->ScreenToClient(&stripRect);
    ::GetWindowRect(main->m_hWndMDIClient, &mdiRect);
    main->ScreenToClient(&mdiRect);
    EXPECT_EQ(stripRect, frameClient);
    // One pixel of sunken frame, then the tab control's own page area.
    CRect page = stripRect;
    page.DeflateRect(1, 1);
    strip->AdjustRect(FALSE, &page);
    EXPECT_EQ(mdiRect, page);

    session.Pump();
    trov::test::SavePngWhenAsked(session, main->m_hWnd, "workspace");
    platform::ui::Image shot = session.Capture(main->m_hWnd);
    CRect inFrame = stripRect;
    main->ClientToScreen(&inFrame);
    CRect frameWindow;
    main->GetWindowRect(&frameWindow);
    inFrame.OffsetRect(-frameWindow.left, -frameWindow.top);
    EXPECT_EQ(shot.At(inFrame.left, inFrame.top + 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(shot.At(inFrame.right - 1, inFrame.top + 5), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Workspace, TabsFollowTheChildrenInFrontOfTheExtraTab)
{
    HICON red = SolidIcon(16, RGB(255, 0, 0)), blue = SolidIcon(16, RGB(0, 0, 255));
    CMDIChildWnd* a = Open("Run A", red);
    Refresh();
    EXPECT_EQ(strip->AddExtraTab(&destination), 1);
    EXPECT_EQ(strip->AddExtraTab(&destination), 0);  // already shown
    // A new child goes in front of "...", the way the document opens a view.
    strip->RemoveExtraTab();
    CMDIChildWnd* b = Open("Run B", red);
    strip->AddExtraTab(&destination);
    CMDIChildWnd* c = Open("Run C", blue);
    Refresh();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run A", "Run B", "Run C", "..."}));
    EXPECT_EQ(strip->GetCurSel(), 2);  // the active child's
    // Two children with one icon share its image.
    EXPECT_EQ(strip->GetIconCount(), 2);
    TCITEM item{};
    item.mask = TCIF_IMAGE;
    strip->GetItem(1, &item);
    EXPECT_EQ(item.iImage, 0);
    strip->GetItem(2, &item);
    EXPECT_EQ(item.iImage, 1);

    // A new title shows within one period.
    b->SetWindowText("Run B, renamed");
    Refresh();
    EXPECT_EQ(TabTexts(*strip)[1], "Run B, renamed");

    // A hidden child loses its tab; shown again it comes back at the end, before "...".
    a->ShowWindow(SW_HIDE);
    Refresh();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run B, renamed", "Run C", "..."}));
    a->ShowWindow(SW_SHOW);
    Refresh();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run B, renamed", "Run C", "Run A", "..."}));

    // A destroyed child's tab goes at once.
    c->MDIDestroy();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run B, renamed", "Run A", "..."}));

    // Without the extra tab, removing it counts the entries and deletes no child's tab.
    strip->RemoveExtraTab();
    strip->RemoveExtraTab();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run B, renamed", "Run A"}));
    EXPECT_FALSE(strip->IsExtraTabShown());
    DestroyIcon(red);
    DestroyIcon(blue);
}

TEST_F(Workspace, ClicksActivateChildrenUnlessLockedAndTheExtraTabCallsItsDestination)
{
    CMDIChildWnd* a = Open("Run A");
    CMDIChildWnd* b = Open("Run B");
    strip->AddExtraTab(&destination);
    Refresh();
    EXPECT_EQ(main->MDIGetActive(), b);

    session.Click(strip->m_hWnd, TabCentre(0));
    EXPECT_EQ(main->MDIGetActive(), a);
    EXPECT_EQ(strip->GetCurSel(), 0);

    // Locked (as during a print preview) the user's clicks change nothing; one unlock frees it.
    client.LockTabChange();
    client.LockTabChange();
    session.Click(strip->m_hWnd, TabCentre(1));
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(main->MDIGetActive(), a);
    client.UnlockTabChange();
    session.Advance(600);  // a second click at once would be a double click
    session.Click(strip->m_hWnd, TabCentre(1));
    EXPECT_EQ(main->MDIGetActive(), b);

    // "..." calls the destination, which opens a view; the next refresh selects the new view's tab.
    session.Click(strip->m_hWnd, TabCentre(2));
    EXPECT_EQ(destination.chosen, 1);
    Refresh();
    EXPECT_EQ(TabTexts(*strip), (Texts{"Run A", "Run B", "View 1", "..."}));
    EXPECT_EQ(strip->GetCurSel(), 2);
    EXPECT_EQ(CString("View 1"), [&] {
        CString text;
        main->MDIGetActive()->GetWindowText(text);
        return text;
    }());

    // A double click does nothing beyond its first click.
    session.DoubleClick(strip->m_hWnd, TabCentre(0));
    EXPECT_EQ(main->MDIGetActive(), a);
}

TEST_F(Workspace, ADragOverATabBringsItsChildForwardAndDropsNothing)
{
    CMDIChildWnd* a = Open("Run A");
    Open("Run B");
    strip->AddExtraTab(&destination);
    Refresh();
    auto screen = [&](int tab) {
        CPoint p = TabCentre(tab);
        strip->ClientToScreen(&p);
        return POINT{p.x, p.y};
    };
    platform::ui::DragOffer offer;
    offer.formats = {"text/uri-list"};
    // Entering the strip, then moving over the extra tab, activates nothing.
    auto over = session.ExternalDrag({screen(1), screen(2)}, false, offer);
    EXPECT_NE(main->MDIGetActive(), a);
    over = session.ExternalDrag({screen(1), screen(0), screen(0)}, true, offer);
    EXPECT_EQ(main->MDIGetActive(), a);
    EXPECT_EQ(over.overEffects, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_NONE}));
    EXPECT_EQ(over.dropEffect, DROPEFFECT_NONE);
    EXPECT_EQ(destination.chosen, 0);
}

TEST_F(Workspace, TheRefreshLaysTheFrameOutOnlyAfterAChangeOrAResize)
{
    Open("Run A");
    Refresh();
    main->layouts = 0;
    Refresh();
    Refresh();
    EXPECT_EQ(main->layouts, 0);
    // Resizing the frame lays it out, which resizes the MDI client; the next refresh lays it out
    // again, although no tab changed.
    main->MoveWindow(0, 0, 700, 420);
    int afterMove = main->layouts;
    EXPECT_GE(afterMove, 1);
    session.Pump();
    EXPECT_GT(main->layouts, afterMove);
    afterMove = main->layouts;
    Refresh();
    EXPECT_EQ(main->layouts, afterMove);
}

// The layout of strips other than one row on top, worked out from the control's own page-area
// insets (the layer's tab control has one row on top whatever its style).
TEST_F(Workspace, OtherStripStylesLayOutByTheirInsets)
{
    CRect probe(0, 0, 200, 200);
    strip->AdjustRect(FALSE, &probe);
    const int side = probe.left, top = probe.top, bottom = 200 - probe.bottom;
    ASSERT_EQ(probe.right, 200 - side);
    struct Case {
        const char* name;
        DWORD style;
        CRect given;
        CRect expected;
    };
    const CRect area(0, 0, 600, 300);
    const Case cases[] = {
        {"tabs on top", 0, area, CRect(1 + side, 1 + top, 599 - side, 299 - bottom)},
        {"buttons at the bottom", TCS_BUTTONS | TCS_BOTTOM, area,
         CRect(1 + side, 1, 599 - side, 299 - bottom - top)},
        // Upright the strip would be 300 wide and 600 high; its top inset becomes a left inset.
        {"vertical buttons", TCS_BUTTONS | TCS_VERTICAL, area,
         CRect(1 + top, 1 + side, 1 + top + (598 - top - bottom), 1 + side + (298 - 2 * side))},
        {"vertical buttons on the right", TCS_BUTTONS | TCS_VERTICAL | TCS_RIGHT, area,
         CRect(1, 1 + side, 1 + (598 - top - bottom), 1 + side + (298 - 2 * side))},
        {"no room", 0, CRect(0, 0, 600, 2), CRect(0, 0, 0, 0)},
    };
    const DWORD styles = TCS_BUTTONS | TCS_BOTTOM | TCS_VERTICAL;
    for (const Case& c : cases) {
        strip->ModifyStyle(styles, c.style);
        CRect r = c.given;
        client.CalcWindowRect(&r);
        EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(strip->GetStyle() & styles, c.style) << c.name;  // put back after asking
        CRect stripRect;
        strip->GetWindowRect(&stripRect);
        main->ScreenToClient(&stripRect);
        EXPECT_EQ(stripRect, c.given) << c.name;
    }
    strip->ModifyStyle(styles, 0);
    main->RecalcLayout();
}

TEST_F(Workspace, DeletedWhileTheFrameLivesItGivesTheClientBack)
{
    HWND mdiClient = main->m_hWndMDIClient;
    {
        COXTabClientWnd other;
        EXPECT_FALSE(other.Attach(main));  // the client is taken
        EXPECT_FALSE(other.Attach(nullptr));
    }
    EXPECT_TRUE(client.Detach());
    EXPECT_FALSE(client.IsAttached());
    EXPECT_FALSE(::IsWindow(strip->m_hWnd));
    EXPECT_TRUE(::IsWindow(mdiClient));
    EXPECT_TRUE(client.Attach(main));
    {
        auto* again = new COXTabClientWnd;
        client.Detach();
        ASSERT_TRUE(again->Attach(main));
        delete again;
    }
    EXPECT_TRUE(::IsWindow(mdiClient));
    EXPECT_EQ(CWnd::FromHandlePermanent(mdiClient), nullptr);
}

TEST_F(Workspace, ShowingAndHidingTheMdiClientSetsOnlyTheStripsStyle)
{
    ::ShowWindow(main->m_hWndMDIClient, SW_HIDE);
    EXPECT_FALSE(strip->GetStyle() & WS_VISIBLE);
    ::ShowWindow(main->m_hWndMDIClient, SW_SHOW);
    EXPECT_TRUE(strip->GetStyle() & WS_VISIBLE);
}

// The strip lies below the MDI client: repainting it (a tab chosen, a tab text changed) leaves the
// client and its children as they are, and they are not painted again.
TEST_F(Workspace, RepaintingTheStripLeavesTheMdiClientAlone)
{
    CMDIChildWnd* child = Open("Run A");
    Refresh();
    session.Pump();
    CRect inside;
    child->GetClientRect(&inside);
    CPoint probe = inside.CenterPoint();
    child->ClientToScreen(&probe);
    CRect frameWindow;
    main->GetWindowRect(&frameWindow);
    probe.Offset(-frameWindow.left, -frameWindow.top);
    const COLORREF shown = session.Capture(main->m_hWnd).At(probe.x, probe.y);
    ASSERT_NE(shown, GetSysColor(COLOR_BTNFACE));

    strip->Invalidate();
    session.Pump();
    EXPECT_EQ(session.Capture(main->m_hWnd).At(probe.x, probe.y), shown);
}
