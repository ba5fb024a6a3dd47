// Frames, MDI and doc/view driven headless: command routing, activation, titles, idle updates of a
// toolbar, printing to PDF and print preview.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CDockBar.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempFolder.h"

using platform::headless::TestSession;

namespace {

constexpr UINT ID_VIEW_CMD = 32771, ID_DOC_CMD = 32772, ID_APP_CMD = 32773, ID_NOBODY = 32774, ID_MENU_DROP = 32775;

std::vector<std::string> g_log;

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    ~TestDoc() override { g_log.push_back("doc deleted " + std::string(GetTitle())); }

protected:
    afx_msg void OnDocCmd() { g_log.push_back("doc " + std::string(GetTitle())); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(ID_DOC_CMD, OnDocCmd)
END_MESSAGE_MAP()

// Two pages (or pageCount): page 1 black on its left half, the others on their right half; the
// page size in HIMETRIC.
class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    UINT pageCount = 2;
    int updates = 0;
    LPARAM lastHint = 0;
    bool checked = true;
    bool previewEnded = false;

    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(0, 0, 255));
    }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        ++updates;
        lastHint = hint;
        CView::OnUpdate(sender, hint, object);
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(pageCount);
        return DoPreparePrinting(info);
    }
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override
    {
        CView::OnPrepareDC(dc, info);
        if (dc->IsPrinting())
            dc->SetMapMode(MM_HIMETRIC);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        CRect page = info->m_rectDraw;  // logical: y up, so top > bottom
        int middle = (page.left + page.right) / 2;
        CRect half = info->m_nCurPage == 1 ? CRect(page.left, page.top, middle, page.bottom)
                                           : CRect(middle, page.top, page.right, page.bottom);
        CBrush black(RGB(0, 0, 0));
        dc->FillRect(&half, &black);
    }
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT p, CPreviewView* preview) override
    {
        previewEnded = true;
        CView::OnEndPrintPreview(dc, info, p, preview);
    }
    // A view sees every key before the frames do, and passes it on.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam != VK_CONTROL && msg->wParam != VK_SHIFT)
            g_log.push_back("view key " + std::string(GetDocument()->GetTitle()));
        return CView::PreTranslateMessage(msg);
    }

protected:
    afx_msg void OnViewCmd() { g_log.push_back("view " + std::string(GetDocument()->GetTitle())); }
    afx_msg void OnUpdateViewCmd(CCmdUI* ui) { ui->SetCheck(checked ? 1 : 0); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(ID_VIEW_CMD, OnViewCmd)
ON_UPDATE_COMMAND_UI(ID_VIEW_CMD, OnUpdateViewCmd)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)
protected:
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
    {
        CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
        CString title;
        GetWindowText(title);
        g_log.push_back(std::string(activate ? "activate " : "deactivate ") + static_cast<const char*>(title));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Trov") {}

protected:
    afx_msg void OnAppCmd() { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_APP_CMD, OnAppCmd)
END_MESSAGE_MAP()

class MainFrame : public CMDIFrameWnd {
public:
    CToolBar toolBar;
    std::vector<std::pair<int, RECT>> dropDowns;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CMDIFrameWnd::OnCreate(cs) == -1)
            return -1;
        static const UINT buttons[] = {ID_VIEW_CMD, ID_SEPARATOR, ID_NOBODY, ID_MENU_DROP};
        if (!toolBar.CreateEx(this) || !toolBar.SetButtons(buttons, 4))
            return -1;
        toolBar.SetButtonText(0, "View");
        toolBar.SetButtonText(2, "Nobody");
        toolBar.SetButtonText(3, "Menu");
        toolBar.SetButtonStyle(3, TBBS_DROPDOWN);
        toolBar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
        return 0;
    }
    afx_msg void OnDropDown(NMHDR* header, LRESULT* result)
    {
        auto* nm = reinterpret_cast<NMTOOLBAR*>(header);
        dropDowns.emplace_back(nm->iItem, nm->rcButton);
        *result = TBDDRET_DEFAULT;
    }
    afx_msg void OnMenuDrop() { g_log.push_back("menu command"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
ON_COMMAND(ID_MENU_DROP, OnMenuDrop)
END_MESSAGE_MAP()

class DocView : public ::testing::Test {
protected:
    DocView()
    {
        g_log.clear();
        docTemplate = new CMultiDocTemplate(200, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(docTemplate);
        main = new MainFrame;  // a frame deletes itself when its window goes
        main->SetTitle("Trov");
        EXPECT_TRUE(main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CRect(0, 0, 800, 600)));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        session.Pump();
    }
    ~DocView() override
    {
        if (app.m_pMainWnd)
            main->SendMessage(WM_CLOSE);
        session.Pump();
    }
    // What a menu or accelerator sends.
    void Command(UINT id) { main->SendMessage(WM_COMMAND, id, 0); }
    TestView* ViewOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<TestView*>(doc->GetNextView(pos));
    }
    CString Title(CWnd* wnd)
    {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }
    // A menu bar of the titles given, each over a popup of one item that nobody handles.
    void SetMenuBar(std::initializer_list<std::pair<const char*, const char*>> titlesAndItems)
    {
        HMENU bar = ::CreateMenu();
        for (const auto& [title, item] : titlesAndItems) {
            HMENU popup = ::CreatePopupMenu();
            ::AppendMenu(popup, MF_STRING, ID_NOBODY, item);
            ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        }
        ::SetMenu(main->m_hWnd, bar);
        // A bar set on a shown frame moves its client area down without painting it again.
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    TestSession session;
    TestApp app;
    CMultiDocTemplate* docTemplate = nullptr;
    MainFrame* main = nullptr;
};

}  // namespace

TEST_F(DocView, MenuCommandsFollowTheRouteFromTheActiveView)
{
    CDocument* first = app.OpenDocumentFile(nullptr);
    CDocument* second = app.OpenDocumentFile(nullptr);
    ASSERT_TRUE(first && second);
    session.Pump();
    g_log.clear();
    Command(ID_VIEW_CMD);   // the active (second) document's view
    Command(ID_DOC_CMD);    // no view handles it: its document
    Command(ID_APP_CMD);    // nobody on the way: the application
    main->MDIActivate(ViewOf(first)->GetParentFrame());
    g_log.clear();
    Command(ID_VIEW_CMD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view Untitled1"}));
    EXPECT_EQ(main->MDIGetActive()->GetActiveDocument(), first);
}

TEST_F(DocView, PopupMenuCommandReachesTheViewAndItemsTakeTheirStateFromTheRoute)
{
    app.OpenDocumentFile(nullptr);
    session.Pump();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_VIEW_CMD, "&View");
    menu.AppendMenu(MF_STRING, ID_NOBODY, "&Nobody");
    g_log.clear();
    session.Script().ExpectPopupMenu().Answer(ID_VIEW_CMD);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 100, 100, main));
    session.Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"view Untitled1"}));
    EXPECT_TRUE(menu.GetMenuState(ID_VIEW_CMD, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    menu.DestroyMenu();
}

TEST_F(DocView, RouteOrderViewDocumentApplication)
{
    app.OpenDocumentFile(nullptr);
    app.OpenDocumentFile(nullptr);
    session.Pump();
    g_log.clear();
    Command(ID_VIEW_CMD);
    Command(ID_DOC_CMD);
    Command(ID_APP_CMD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view Untitled2", "doc Untitled2", "app"}));
}

TEST_F(DocView, TwoDocumentsActivateThroughTheClientAndRetitleTheFrame)
{
    CDocument* first = app.OpenDocumentFile(nullptr);
    CDocument* second = app.OpenDocumentFile(nullptr);
    session.Pump();
    auto* firstFrame = static_cast<CMDIChildWnd*>(ViewOf(first)->GetParentFrame());
    auto* secondFrame = static_cast<CMDIChildWnd*>(ViewOf(second)->GetParentFrame());
    EXPECT_EQ(main->MDIGetActive(), secondFrame);
    EXPECT_EQ(Title(main), "Trov - Untitled2");
    EXPECT_EQ(Title(secondFrame), "Untitled2");

    g_log.clear();
    firstFrame->MDIActivate();
    session.Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate Untitled2", "activate Untitled1"}));
    EXPECT_EQ(Title(main), "Trov - Untitled1");
    EXPECT_EQ(::GetWindow(main->m_hWndMDIClient, GW_CHILD), firstFrame->m_hWnd);  // on top
    EXPECT_EQ(::GetFocus(), ViewOf(first)->m_hWnd);

    // A maximised child makes the next one activated maximised too.
    BOOL maximized = FALSE;
    firstFrame->MDIMaximize();
    main->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
    secondFrame->MDIActivate();
    EXPECT_TRUE(secondFrame->GetStyle() & WS_MAXIMIZE);
    CRect client, child;
    ::GetClientRect(main->m_hWndMDIClient, &client);
    secondFrame->GetClientRect(&child);
    EXPECT_EQ(child.Size(), client.Size());

    // ShowWindow maximises an MDI child inside its client, as a placement written back does.
    firstFrame->MDIRestore();
    EXPECT_FALSE(firstFrame->GetStyle() & WS_MAXIMIZE);
    firstFrame->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(firstFrame->GetStyle() & WS_MAXIMIZE);
    firstFrame->GetClientRect(&child);
    EXPECT_EQ(child.Size(), client.Size());

    // Closing the active child closes its document; the other one becomes active.
    g_log.clear();
    secondFrame->SendMessage(WM_CLOSE);
    session.Pump();
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "doc deleted Untitled2"), g_log.end());
    EXPECT_EQ(main->MDIGetActive(), firstFrame);
    POSITION pos = docTemplate->GetFirstDocPosition();
    EXPECT_EQ(docTemplate->GetNextDoc(pos), first);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(Title(main), "Trov - Untitled1");
}

TEST_F(DocView, FocusGivenToTheFrameReachesTheActiveChildsView)
{
    // As when the frame is activated again after a modal dialog it owned.
    CDocument* first = app.OpenDocumentFile(nullptr);
    app.OpenDocumentFile(nullptr);
    main->MDIActivate(ViewOf(first)->GetParentFrame());
    session.Pump();
    ::SetFocus(main->m_hWnd);
    EXPECT_EQ(::GetFocus(), ViewOf(first)->m_hWnd);
}

// The MDI frame's keys, with the focus in a child's view: Ctrl+F6 and Ctrl+Tab activate the next
// child, so that one after another they reach every child, and their Shift forms go back the
// other way; the focus follows into the view of the child activated, and the view saw the key
// first.
TEST_F(DocView, CtrlF6AndCtrlTabGoFromChildToChildAndTheFocusFollows)
{
    for (int i = 0; i < 3; ++i)
        app.OpenDocumentFile(nullptr);  // Untitled3 is active, Untitled1 at the bottom
    session.Pump();
    platform::ui::Modifiers control, controlShift;
    control.control = controlShift.control = controlShift.shift = true;
    const struct {
        UINT vk;
        platform::ui::Modifiers mods;
        const char* active;
    } cases[] = {
        {VK_F6, control, "Untitled2"},      {VK_TAB, control, "Untitled1"},
        {VK_F6, control, "Untitled3"},      {VK_F6, controlShift, "Untitled1"},
        {VK_TAB, controlShift, "Untitled2"}, {VK_F6, controlShift, "Untitled3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vk == VK_F6 ? "F6" : "Tab") + (c.mods.shift ? " with Shift" : ""));
        CString before = Title(main->MDIGetActive());
        g_log.clear();
        session.Key(c.vk, c.mods);
        CMDIChildWnd* active = main->MDIGetActive();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(Title(active), c.active);
        EXPECT_EQ(::GetFocus(), active->GetActiveView()->m_hWnd);
        EXPECT_EQ(Title(main), CString("Trov - ") + c.active);
        ASSERT_FALSE(g_log.empty());
        EXPECT_EQ(g_log.front(), "view key " + std::string(before)) << "the view saw the key first";
    }
    // Without Ctrl, or with Alt too, the keys stay the view's.
    platform::ui::Modifiers controlAlt = control;
    controlAlt.alt = true;
    session.Key(VK_TAB);
    session.Key(VK_F6, controlAlt);
    EXPECT_EQ(Title(main->MDIGetActive()), "Untitled3");
}

TEST_F(DocView, UpdatesReachEveryViewButTheSender)
{
    CDocument* doc = app.OpenDocumentFile(nullptr);
    TestView* view = ViewOf(doc);
    EXPECT_EQ(view->updates, 1);  // the initial update
    doc->UpdateAllViews(nullptr, 7);
    EXPECT_EQ(view->updates, 2);
    EXPECT_EQ(view->lastHint, 7);
    doc->UpdateAllViews(view, 8);
    EXPECT_EQ(view->updates, 2);
}

TEST_F(DocView, ToolbarStatesComeFromTheRouteAndClicksComeBackAsCommands)
{
    CDocument* doc = app.OpenDocumentFile(nullptr);
    session.Pump();
    CToolBar& bar = main->toolBar;
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_CHECKED);     // the view checks it
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_DISABLED);    // nobody handles it
    EXPECT_FALSE(bar.GetButtonStyle(3) & TBBS_DISABLED);
    ViewOf(doc)->checked = false;
    session.Pump();
    EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_CHECKED);

    CRect view, drop, nobody;
    bar.GetItemRect(0, &view);
    bar.GetItemRect(3, &drop);
    bar.GetItemRect(2, &nobody);
    EXPECT_GT(view.Width(), 23);  // wide enough for its text
    g_log.clear();
    session.Click(bar.m_hWnd, view.CenterPoint());
    session.Click(bar.m_hWnd, nobody.CenterPoint());         // disabled: nothing
    session.Click(bar.m_hWnd, CPoint(drop.left + 3, drop.top + 5));   // the button part: its command
    session.Click(bar.m_hWnd, CPoint(drop.right - 3, drop.top + 5));  // the arrow: the drop-down
    EXPECT_EQ(g_log, (std::vector<std::string>{"view Untitled1", "menu command"}));
    ASSERT_EQ(main->dropDowns.size(), 1u);
    EXPECT_EQ(main->dropDowns[0].first, static_cast<int>(ID_MENU_DROP));
    EXPECT_EQ(CRect(main->dropDowns[0].second), drop);
}

// A button's '&' underlines the letter after it, as in a menu, and takes no room.
TEST_F(DocView, ToolbarTextsAreMeasuredAsDrawn)
{
    CToolBar bar;
    static const UINT ids[] = {ID_VIEW_CMD, ID_DOC_CMD};
    ASSERT_TRUE(bar.CreateEx(main, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(), AFX_IDW_TOOLBAR + 2));
    bar.SetButtons(ids, 2);
    // A marked letter takes no room, an accented one included.
    const struct {
        const char* marked;
        const char* plain;
    } cases[] = {
        {"&Close", "Close"},
        {"R&églage – 20 °C, 9 €, Größe", "Réglage – 20 °C, 9 €, Größe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        bar.SetButtonText(0, c.marked);
        bar.SetButtonText(1, c.plain);
        CRect marked, plain;
        bar.GetItemRect(0, &marked);
        bar.GetItemRect(1, &plain);
        EXPECT_EQ(marked.Width(), plain.Width());
    }
    bar.DestroyWindow();
}

TEST_F(DocView, DockedBarsShareARowWithoutOverlapping)
{
    main->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar second;
    static const UINT ids[] = {ID_VIEW_CMD};
    ASSERT_TRUE(second.CreateEx(main, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(), AFX_IDW_TOOLBAR + 2));
    second.SetButtons(ids, 1);
    second.SetButtonText(0, "Second");
    CDockBar* top = main->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    main->DockControlBar(&main->toolBar, AFX_IDW_DOCKBAR_TOP);
    CRect first;
    main->toolBar.GetWindowRect(&first);
    CRect wanted(first.left + 10, first.top, first.left + 20, first.bottom);  // over the first bar
    main->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &wanted);
    ASSERT_EQ(top->m_arrBars.GetSize(), 4);
    EXPECT_EQ(top->m_arrBars[0], nullptr);
    EXPECT_EQ(top->m_arrBars[1], &main->toolBar);
    EXPECT_EQ(top->m_arrBars[2], &second);
    EXPECT_EQ(top->m_arrBars[3], nullptr);
    CRect secondRect;
    second.GetWindowRect(&secondRect);
    EXPECT_EQ(secondRect.top, first.top);
    EXPECT_EQ(secondRect.left, first.right);  // moved right, not over the first
    // The pane starts below the dock bar.
    CRect client, dock;
    ::GetWindowRect(main->m_hWndMDIClient, &client);
    top->GetWindowRect(&dock);
    EXPECT_EQ(client.top, dock.bottom);
    second.DestroyWindow();
}

TEST_F(DocView, PrintingWritesTwoPagesThroughThePrintDialog)
{
    trov::test::TempFolder folder;
    std::string output = folder / "run.pdf";
    platform::ui::CurrentPrinterSetup() = {DMPAPER_A4, DMORIENT_PORTRAIT};
    session.Script().ExpectPrintDialog().Choose(output);
    app.OpenDocumentFile(nullptr);
    session.Pump();
    Command(ID_FILE_PRINT);
    std::vector<trov::test::GreyPage> pages = trov::test::RenderPdfPages(output, 20);
    ASSERT_EQ(pages.size(), 2u);
    int w = pages[0].width, h = pages[0].height;
    EXPECT_LT(pages[0].Mean(2, 2, w / 2 - 2, h - 2), 10);
    EXPECT_GT(pages[0].Mean(w / 2 + 2, 2, w - 2, h - 2), 245);
    EXPECT_GT(pages[1].Mean(2, 2, w / 2 - 2, h - 2), 245);
    EXPECT_LT(pages[1].Mean(w / 2 + 2, 2, w - 2, h - 2), 10);

    // A cancelled dialog prints nothing.
    session.Script().ExpectPrintDialog().Cancel();
    std::remove(output.c_str());
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(folder.Exists("run.pdf"));
}

TEST_F(DocView, PreviewShowsTheSamePagesInPlaceOfTheViewAndGivesItBack)
{
    CDocument* doc = app.OpenDocumentFile(nullptr);
    session.Pump();
    TestView* view = ViewOf(doc);
    CFrameWnd* child = view->GetParentFrame();
    Command(ID_FILE_PRINT_PREVIEW);
    session.Pump();
    auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST), preview->m_hWnd);

    // The page shows scaled: its left half black on page 1, its right half on page 2.
    // A point of the preview on the frame's surface, which starts at the frame's window corner.
    auto blackSide = [&]() {
        platform::ui::Image image = session.Capture(main->m_hWnd);
        CRect r, frame;
        preview->GetClientRect(&r);
        main->GetWindowRect(&frame);
        CPoint left(r.Width() / 2 - 20, r.Height() / 2), right(r.Width() / 2 + 20, r.Height() / 2);
        preview->ClientToScreen(&left);
        preview->ClientToScreen(&right);
        COLORREF l = image.At(left.x - frame.left, left.y - frame.top);
        COLORREF rr = image.At(right.x - frame.left, right.y - frame.top);
        return l == RGB(0, 0, 0) && rr == RGB(255, 255, 255)   ? 'L'
               : rr == RGB(0, 0, 0) && l == RGB(255, 255, 255) ? 'R'
                                                                : '?';
    };
    EXPECT_EQ(blackSide(), 'L');
    main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT, 0);
    session.Pump();
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(blackSide(), 'R');

    main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    session.Pump();
    EXPECT_TRUE(view->previewEnded);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST), view->m_hWnd);
}

namespace {

// A key as the X display sends it: an event carries the modifiers from before it, so Alt's own
// press comes without Alt, and the rest of a chord with it.
struct Stroke {
    UINT vk;
    const char* text = "";
    enum { Tap, AltChord, AltAlone } kind = Tap;
};

void Queue(const std::vector<Stroke>& strokes)
{
    platform::ui::Modifiers alt;
    alt.alt = true;
    for (const Stroke& s : strokes) {
        if (s.kind != Stroke::Tap)
            platform::ui::QueueKey(VK_LMENU, true);
        if (s.kind != Stroke::AltAlone) {
            const platform::ui::Modifiers mods = s.kind == Stroke::AltChord ? alt : platform::ui::Modifiers{};
            platform::ui::QueueKey(s.vk, true, s.text, mods);
            platform::ui::QueueKey(s.vk, false, {}, mods);
        }
        if (s.kind != Stroke::Tap)
            platform::ui::QueueKey(VK_LMENU, false, {}, alt);
    }
}

}  // namespace

// The preview answers the keyboard as the standard one does: it takes the focus when it shows,
// Escape closes it, Page Down and Page Up turn the page, Alt with a button's letter acts as the
// button before any title of the frame's menu bar, and the view has the focus back at the end.
// The bar stays reachable with F10, or Alt and the keys after it.
TEST_F(DocView, PreviewAnswersTheKeyboardAndGivesTheFocusBack)
{
    SetMenuBar({{"&File", "&Open"}, {"&View", "&Zoom"}});
    CDocument* doc = app.OpenDocumentFile(nullptr);
    session.Pump();
    TestView* view = ViewOf(doc);
    CFrameWnd* child = view->GetParentFrame();

    const Stroke escape{VK_ESCAPE}, next{VK_NEXT}, prior{VK_PRIOR};
    const struct {
        const char* what;
        std::vector<Stroke> keys;
        bool ends;                       // the view is back
        int page;                        // else the page shown
        std::vector<std::string> menus;  // menus shown, by their first items
        bool prints = false;             // the print dialog comes (and is cancelled)
    } cases[] = {
        {"Escape closes", {escape}, true, 0, {}},
        {"Alt+C closes", {{'C', "c", Stroke::AltChord}}, true, 0, {}},
        {"Alt+P prints", {{'P', "p", Stroke::AltChord}}, true, 0, {}, true},
        {"Page Down turns to the next page, and no further", {next, next}, false, 1, {}},
        {"Page Up turns back", {next, prior}, false, 0, {}},
        {"Alt+N turns to the next page", {{'N', "n", Stroke::AltChord}}, false, 1, {}},
        {"Alt+V turns back, before the View title", {{'N', "n", Stroke::AltChord}, {'V', "v", Stroke::AltChord}},
         false, 0, {}},
        {"Alt+F, no button's letter, opens File", {{'F', "f", Stroke::AltChord}, escape, escape}, false, 0, {"&Open"}},
        {"F10 and the arrows open View", {{VK_F10}, {VK_RIGHT}, {VK_DOWN}, escape, escape}, false, 0, {"&Zoom"}},
        {"Alt, then V, opens View", {{0, "", Stroke::AltAlone}, {'V', "v"}, escape, escape}, false, 0, {"&Zoom"}},
        {"Tab, Return and Space do nothing", {{VK_TAB}, {VK_RETURN}, {VK_SPACE}}, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetFocus(view->m_hWnd);
        view->previewEnded = false;
        Command(ID_FILE_PRINT_PREVIEW);
        session.Pump();
        auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(::GetFocus(), preview->m_hWnd) << "the preview takes the focus";
        if (&c == &cases[0])
            trov::test::SavePngWhenAsked(session, main->m_hWnd, "PreviewButtons");
        if (c.prints)
            session.Script().ExpectPrintDialog().Cancel();
        const size_t shownBefore = session.Shown().size();

        Queue(c.keys);
        session.Pump();
        std::vector<std::string> menus;
        for (size_t i = shownBefore; i < session.Shown().size(); ++i)
            if (session.Shown()[i].kind == platform::ui::ModalKind::PopupMenu)
                menus.push_back(session.Shown()[i].buttons.front());
        EXPECT_EQ(menus, c.menus);
        EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{});
        EXPECT_EQ(view->previewEnded, c.ends);
        if (c.ends) {
            EXPECT_EQ(child->GetActiveView(), view);
            EXPECT_TRUE(view->IsWindowVisible());
            EXPECT_EQ(::GetFocus(), view->m_hWnd) << "the view has the focus back";
            continue;
        }
        ASSERT_EQ(child->GetActiveView(), preview);
        EXPECT_EQ(preview->CurrentPage(), c.page);
        EXPECT_EQ(::GetFocus(), preview->m_hWnd);
        Command(AFX_ID_PREVIEW_CLOSE);
        session.Pump();
        EXPECT_EQ(::GetFocus(), view->m_hWnd) << "the view has the focus back";
    }
}

// Next Page is grayed on the last page and Prev Page on the first, both on a one-page preview; a
// grayed button's letter does nothing and never reaches the menu bar, whose titles have the
// same letters. Page Down and Page Up stop at the ends as before.
TEST_F(DocView, PreviewGraysItsPageButtonsAtTheEnds)
{
    SetMenuBar({{"&View", "&Zoom"}, {"&Notes", "&Open"}});
    CDocument* doc = app.OpenDocumentFile(nullptr);
    session.Pump();
    TestView* view = ViewOf(doc);
    CFrameWnd* child = view->GetParentFrame();

    const Stroke next{VK_NEXT}, altN{'N', "n", Stroke::AltChord}, altV{'V', "v", Stroke::AltChord};
    const struct {
        const char* what;
        UINT pages;
        std::vector<Stroke> keys;  // to the page
        int page;
        bool nextEnabled, prevEnabled;
        std::vector<Stroke> grayed;  // the letters of the grayed buttons
    } cases[] = {
        {"the first of three", 3, {}, 0, true, false, {altV}},
        {"the middle of three", 3, {next}, 1, true, true, {}},
        {"the last of three", 3, {next, altN, next}, 2, false, true, {altN}},
        {"back to the first by letters", 3, {next, next, altV, altV}, 0, true, false, {altV}},
        {"the only page", 1, {next}, 0, false, false, {altN, altV}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->pageCount = c.pages;
        Command(ID_FILE_PRINT_PREVIEW);
        session.Pump();
        auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->PageCount(), static_cast<int>(c.pages));
        auto* buttons = dynamic_cast<CToolBar*>(
            CWnd::FromHandlePermanent(::GetDlgItem(child->m_hWnd, AFX_IDW_TOOLBAR + 1)));
        ASSERT_NE(buttons, nullptr);
        const auto enabled = [&](UINT id) {
            return !(buttons->GetButtonStyle(buttons->CommandToIndex(id)) & TBBS_DISABLED);
        };
        Queue(c.keys);
        session.Pump();
        EXPECT_EQ(preview->CurrentPage(), c.page);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_NEXT), c.nextEnabled);
        EXPECT_EQ(enabled(AFX_ID_PREVIEW_PREV), c.prevEnabled);
        EXPECT_TRUE(enabled(AFX_ID_PREVIEW_PRINT));
        EXPECT_TRUE(enabled(AFX_ID_PREVIEW_CLOSE));
        if (c.page == 2)
            trov::test::SavePngWhenAsked(session, main->m_hWnd, "PreviewLastPage");

        const size_t shownBefore = session.Shown().size();
        Queue(c.grayed);
        session.Pump();
        EXPECT_EQ(session.Shown().size(), shownBefore) << "a grayed button's letter opened a menu";
        EXPECT_EQ(preview->CurrentPage(), c.page);
        EXPECT_EQ(child->GetActiveView(), preview);
        Command(AFX_ID_PREVIEW_CLOSE);
        session.Pump();
        ASSERT_EQ(child->GetActiveView(), view);
    }
    EXPECT_EQ(session.Script().TakeFailures(), std::vector<std::string>{});
}

TEST_F(DocView, ClosingTheMainFrameClosesEveryDocumentAndQuits)
{
    app.OpenDocumentFile(nullptr);
    app.OpenDocumentFile(nullptr);
    session.Pump();
    g_log.clear();
    main->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
    EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](const std::string& s) { return s.rfind("doc deleted", 0) == 0; }), 2);
    MSG msg;
    bool quit = false;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}
