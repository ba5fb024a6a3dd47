// The program's flat toolbars under the pointer, in its own main frame started in this process: a
// button is raised and its tip shown only while the pointer rests on it, whether the pointer moves
// away, the run manager's tab is left for another, or the toolbar was hidden under the pointer.

#include "tests/app/ui/MainFrameInProcess.h"  // before the resource ids, which name the document's commands

#include "platform/ui/CToolBar.h"
#include "resources/ids.h"
#include "tests/support/ShownToolTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trov::test {
namespace {

// The program started in this process, with the run manager's toolbar under the pointer.
class ToolbarPointer : public MainFrameInProcess
{
protected:
    CToolBar& RunManagerBar() const { return m_frame->m_wndRunManagerBar; }
    CRect ButtonRect(UINT id) const
    {
        CRect r;
        RunManagerBar().GetItemRect(RunManagerBar().CommandToIndex(id), &r);
        return r;
    }
    // The pointer comes to the button and rests there past the tip's delay.
    void RestOn(UINT id)
    {
        m_session.MouseMove(RunManagerBar().m_hWnd, ButtonRect(id).CenterPoint());
        m_session.Advance(600);
    }
    // Whether the button is drawn raised: light on its top-left edge, shadow on its bottom-right.
    bool Raised(UINT id)
    {
        m_session.Pump();
        CRect r = ButtonRect(id);
        RunManagerBar().ClientToScreen(&r);
        const platform::ui::Image shot = m_session.Capture(m_frame->m_hWnd);
        return shot.At(r.left + 4, r.top) == ::GetSysColor(COLOR_BTNHIGHLIGHT) &&
               shot.At(r.right - 1, r.bottom - 4) == ::GetSysColor(COLOR_BTNSHADOW);
    }

    // The toolbar rows and what lies below them, with the tip where it shows.
    void Picture(const std::string& name)
    {
        MainFrameInProcess::Picture(name, platform::ui::FrameworkToolTip(), {960, 240});
    }
};

TEST_F(ToolbarPointer, TipAndRaisedButtonGoWhenThePointerLeavesOrTheToolbarHides)
{
    enum class Step { OntoGrid, LoadedTestTab, RunManagerTab, InsertKey, OverImport };
    struct Case {
        const char* what;
        bool loadedFirst;  // the run loaded and the run manager's tab clicked again before the rest
        std::vector<Step> then;
        bool barShown;
    } cases[] = {
        {"onto the run grid", false, {Step::OntoGrid}, true},
        {"another tab clicked", true, {Step::LoadedTestTab}, false},
        // Insert loads the selected run: the loaded test's tab comes to the front while the
        // pointer stays on the button.
        {"another tab brought by a key", false, {Step::InsertKey}, false},
        {"hidden under the pointer, shown again, over a button and onto the grid", false,
         {Step::InsertKey, Step::RunManagerTab, Step::OverImport, Step::OntoGrid}, true},
        {"hidden by another tab, shown again, over a button and onto the grid", true,
         {Step::LoadedTestTab, Step::RunManagerTab, Step::OverImport, Step::OntoGrid}, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        Start();
        SelectFirstRun();
        if (c.loadedFirst) {
            LoadByKey();
            ASSERT_EQ(m_tabs->GetItemCount(), 4);
            ClickTab(0);
            ASSERT_TRUE(RunManagerBar().IsWindowVisible());
        }
        RestOn(ID_TEST_IMPORT);
        EXPECT_EQ(ShownToolTipText(m_session), "Import");
        EXPECT_TRUE(Raised(ID_TEST_IMPORT));
        Picture("toolbar_pointer_" + std::to_string(number) + "_resting");
        for (Step step : c.then) {
            switch (step) {
            case Step::OntoGrid: OntoGrid(); break;
            case Step::LoadedTestTab: ClickTab(1); break;
            case Step::RunManagerTab: ClickTab(0); break;
            case Step::InsertKey: LoadByKey(); break;
            case Step::OverImport:
                m_session.MouseMove(RunManagerBar().m_hWnd, ButtonRect(ID_TEST_IMPORT).CenterPoint());
                break;
            }
        }
        m_session.Advance(1000);  // nothing comes back late either
        EXPECT_EQ(ShownToolTipText(m_session), "");
        EXPECT_EQ(RunManagerBar().IsWindowVisible() != FALSE, c.barShown);
        if (c.barShown) {
            EXPECT_FALSE(Raised(ID_TEST_IMPORT));
        }
        Picture("toolbar_pointer_" + std::to_string(number) + "_after");
        End();
    }
}

}  // namespace
}  // namespace trov::test
