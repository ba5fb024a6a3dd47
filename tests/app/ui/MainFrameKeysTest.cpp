// The program's main frame from the keyboard, started in this process: after the start the run
// manager's grid has the focus, so Down moves its selection; Ctrl+F6, Ctrl+Tab, their Shift forms
// and a click on a tab go from tab to tab with the focus; and with a run loaded, the menu bar
// opens from the analysis view's focus and its items are chosen with the arrows and Return. Keys
// come as the X display sends them: an event carries the modifiers from before it.

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CView.h"
#include "tests/app/ui/HistogramBars.h"
#include "tests/app/ui/MainFrameInProcess.h"

namespace trov::test {
namespace {

class MainFrameKeys : public MainFrameInProcess
{
protected:
    static void Queue(UINT vk, bool down, bool alt = false, std::string text = {})
    {
        platform::ui::Modifiers mods;
        mods.alt = alt;
        platform::ui::QueueKey(vk, down, std::move(text), mods);
    }
    CString ActiveTab() const
    {
        CString title;
        if (CMDIChildWnd* active = m_frame->MDIGetActive())
            active->GetWindowText(title);
        return title;
    }
    int SelectedRun() const { return m_grid->GetNextItem(-1, LVNI_SELECTED); }
    // Whether the focus is in the active tab's window.
    bool FocusInActiveTab() const
    {
        CMDIChildWnd* active = m_frame->MDIGetActive();
        return active && ::IsChild(active->m_hWnd, ::GetFocus());
    }
};

TEST_F(MainFrameKeys, AfterTheStartDownMovesTheGridsSelectionAndCtrlF6BringsTheNextTab)
{
    Start();
    EXPECT_EQ(::GetFocus(), m_grid->m_hWnd) << "the run manager's grid has the focus";
    ASSERT_EQ(SelectedRun(), 0);
    m_session.Key(VK_DOWN);
    EXPECT_EQ(SelectedRun(), 1);

    // The second run loaded: the run report and the analysis view open in tabs of their own.
    LoadByKey();
    ASSERT_EQ(ActiveTab(), "Time View");
    EXPECT_EQ(::GetFocus(), FirstAnalysisView(*m_frame)->m_hWnd);
    platform::ui::Modifiers control, controlShift;
    control.control = controlShift.control = controlShift.shift = true;
    const struct {
        UINT vk;
        platform::ui::Modifiers mods;
        const char* tab;
    } steps[] = {
        {VK_F6, control, "Test loaded"},         // the tab active before
        {VK_F6, control, "Run manager"},         // then the one before that
        {VK_TAB, controlShift, "Test loaded"},   // back
        {VK_TAB, control, "Run manager"},
        {VK_TAB, control, "Time View"},          // round to the first again
    };
    for (const auto& step : steps) {
        m_session.Key(step.vk, step.mods);
        EXPECT_EQ(ActiveTab(), step.tab);
        EXPECT_TRUE(FocusInActiveTab()) << step.tab;
        const int index = m_tabs->FindTabItem(m_frame->MDIGetActive());
        EXPECT_EQ(m_tabs->GetCurSel(), index) << "the tab strip shows " << step.tab;
    }
    // A tab chosen with the pointer takes the focus in as well.
    ClickTab(m_tabs->FindTabItem(FirstAnalysisView(*m_frame)->GetParentFrame()));
    EXPECT_EQ(::GetFocus(), FirstAnalysisView(*m_frame)->m_hWnd);
    ClickTab(0);
    ASSERT_EQ(ActiveTab(), "Run manager");
    EXPECT_EQ(::GetFocus(), m_grid->m_hWnd) << "the grid has the focus again";
    m_session.Key(VK_UP);
    EXPECT_EQ(SelectedRun(), 0);
}

// The first start asks for the preferences before the window shows: once the dialog has gone the
// grid has the focus all the same.
TEST_F(MainFrameKeys, AfterTheFirstStartsPreferencesTheGridHasTheFocus)
{
    m_home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=0\r\n[Run]\r\nLength=1\r\n");
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [](platform::ui::DialogDriver&) {}).Answer(IDOK);
    Start();
    EXPECT_EQ(::GetFocus(), m_grid->m_hWnd);
    m_session.Key(VK_DOWN);
    EXPECT_EQ(SelectedRun(), 1);
}

TEST_F(MainFrameKeys, AltOThenTheArrowsAndReturnOnHistoShowTheHistogram)
{
    Start();
    SelectFirstRun();
    LoadByKey();
    CView_Time* view = FirstAnalysisView(*m_frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(::GetFocus(), view->m_hWnd);
    ASSERT_FALSE(view->GetHistoGraph()->IsWindowVisible());

    Queue(VK_LMENU, true);
    Queue('O', true, true, "o");
    Queue('O', false, true);
    Queue(VK_LMENU, false, true);
    // Options opens with its first item selected; Histo is seven items down, past the separators.
    for (int i = 0; i < 7; ++i) {
        Queue(VK_DOWN, true);
        Queue(VK_DOWN, false);
    }
    Queue(VK_RETURN, true);
    Queue(VK_RETURN, false);
    m_session.Pump();
    EXPECT_TRUE(view->GetHistoGraph()->IsWindowVisible());
    ASSERT_FALSE(m_session.Shown().empty());
    EXPECT_EQ(m_session.Shown().back().buttons.front(), "Add Analysis View") << "the Options menu";
    EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>{});
}

// From the analysis view and from the loaded test's form, File > Print preview by keys shows the
// preview with the focus and the tabs locked; Escape brings the view back with the focus, and the
// tabs unlocked.
TEST_F(MainFrameKeys, PrintPreviewByKeysAndEscapeBringTheViewBack)
{
    Start();
    SelectFirstRun();
    LoadByKey();
    platform::ui::Modifiers control;
    control.control = true;
    for (const char* tab : {"Time View", "Test loaded"}) {
        SCOPED_TRACE(tab);
        for (int i = 0; i < 3 && ActiveTab() != tab; ++i)
            m_session.Key(VK_F6, control);
        ASSERT_EQ(ActiveTab(), tab);
        CMDIChildWnd* child = m_frame->MDIGetActive();
        CView* view = child->GetActiveView();
        ASSERT_TRUE(FocusInActiveTab());
        const HWND focus = ::GetFocus();

        Queue(VK_LMENU, true);
        Queue('F', true, true, "f");
        Queue('F', false, true);
        Queue(VK_LMENU, false, true);
        for (UINT key : {VK_DOWN, VK_RETURN}) {  // File opens on Print; Print preview is next
            Queue(key, true);
            Queue(key, false);
        }
        m_session.Pump();
        auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(::GetFocus(), preview->m_hWnd) << "the preview has the focus";
        EXPECT_TRUE(m_tabs->IsTabChangeLocked());
        Picture(std::string("Preview of ") + tab, nullptr, CSize(1920, 1080));

        Queue(VK_ESCAPE, true);
        Queue(VK_ESCAPE, false);
        m_session.Pump();
        EXPECT_EQ(child->GetActiveView(), view);
        EXPECT_TRUE(view->IsWindowVisible());
        EXPECT_EQ(::GetFocus(), focus) << "the view has the focus back";
        EXPECT_FALSE(m_tabs->IsTabChangeLocked());
    }
    EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>{});
}

}  // namespace
}  // namespace trov::test
