// What the run manager's selection tree shows right after the personal-selection editor's Apply:
// a heading that gained its first selection shows its plus box, one that lost its last shows none,
// before the racer gives any further input; and the highlighted row is the choice whose runs the
// run grid lists, or none when that choice lies in a closed heading.

#include "app/ui/CVelloranDoc.h"
#include "controls/TreeSignBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/controls/CTreeCtrl.h"
#include "resources/ids.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/SelectionFixture.h"

#include <cstdlib>
#include <functional>

namespace trov::test {
namespace {

using CTreeItem = CXSuperGridCtrl::CTreeItem;
using platform::ui::DialogDriver;

const char SHOW_ALL[] = "[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n";

class TreeAfterApply : public SelectionTest
{
protected:
    ~TreeAfterApply() override { CloseRunManager(m_main); }

    void Open(const std::string& selections, const std::string& choice = SHOW_ALL)
    {
        WriteSelections(choice + selections);
        ASSERT_NE(OpenRunManager(m_template, m_main), nullptr);
        m_session.Pump();
        ASSERT_NE(theApp.m_pViewFormPrincipale, nullptr);
        m_tree = theApp.m_pViewFormPrincipale->GetSelectionTree();
    }

    // The texts of the highlighted rows.
    std::vector<std::string> Highlighted() const
    {
        std::vector<std::string> rows;
        for (int row = m_tree->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_tree->GetNextItem(row, LVNI_SELECTED))
            rows.emplace_back(m_tree->GetItemText(row, 0).GetString());
        return rows;
    }
    int RowOf(const CString& text) const
    {
        for (int row = 0; row < m_tree->GetItemCount(); ++row)
            if (m_tree->GetTreeItem(row)->m_info->GetItemText() == text)
                return row;
        return -1;
    }
    TreeSignBox SignBoxOf(int row) const
    {
        CRect bounds;
        m_tree->GetItemRect(row, &bounds, LVIR_BOUNDS);
        TreeSignBox box;
        box.SetUp(16, 16, nullptr, m_tree->GetIndent(m_tree->GetTreeItem(row)), bounds);
        return box;
    }
    // What the screen shows in a row's sign box: "+", "-" or "" (no box), read from the main
    // frame's pixels: both signs have a dark horizontal stroke through the box's centre, the plus
    // a vertical one too.
    std::string SignShown(const CString& text) const
    {
        int row = RowOf(text);
        if (row < 0)
            return "(no row)";
        TreeSignBox box = SignBoxOf(row);
        CRect frame;
        m_main->GetWindowRect(&frame);
        const platform::ui::Image picture = m_session.Capture(m_main->m_hWnd);
        auto dark = [&](int x, int y) {
            CPoint p(x, y);
            m_tree->ClientToScreen(&p);
            COLORREF c = picture.At(p.x - frame.left, p.y - frame.top);
            return GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60;
        };
        const CRect r = box.GetRect();
        const int centreY = r.CenterPoint().y;
        bool vertical = false, horizontal = false;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            vertical |= std::abs(y - centreY) >= 2 && dark(box.GetCenterX(), y);
        for (int x = r.left + 1; x < r.right - 1; ++x)
            horizontal |= dark(x, centreY);
        return vertical ? "+" : horizontal ? "-" : "";
    }
    void ClickSignBox(const CString& text)
    {
        int row = RowOf(text);
        ASSERT_GE(row, 0) << text.GetString();
        m_session.Click(m_tree->m_hWnd, SignBoxOf(row).GetRect().CenterPoint());
    }
    static CPoint Middle(HWND window)
    {
        CRect r;
        ::GetClientRect(window, &r);
        return r.CenterPoint();
    }
    void ClickButton(DialogDriver& d, int id) { m_session.Click(d.Item(id), Middle(d.Item(id))); }
    // Clicks a top-level selection's label in the editor's tree, opening its heading first with a
    // double click when it is closed.
    void ClickInEditorTree(DialogDriver& d, const char* text)
    {
        auto& tree = *static_cast<CTreeCtrl*>(CWnd::FromHandle(d.Item(IDC_CRITERIA_TREE)));
        auto labelOf = [&](HTREEITEM item) {
            CRect label;
            EXPECT_TRUE(tree.GetItemRect(item, &label, TRUE)) << tree.GetItemText(item).GetString();
            return label.CenterPoint();
        };
        for (HTREEITEM heading = tree.GetRootItem(); heading; heading = tree.GetNextSiblingItem(heading))
            for (HTREEITEM item = tree.GetChildItem(heading); item; item = tree.GetNextSiblingItem(item))
                if (tree.GetItemText(item) == text) {
                    if (!(tree.GetItemState(heading, TVIS_EXPANDED) & TVIS_EXPANDED))
                        m_session.DoubleClick(tree.m_hWnd, labelOf(heading));
                    m_session.Click(tree.m_hWnd, labelOf(item));
                    EXPECT_EQ(tree.GetSelectedItem(), item);
                    return;
                }
        ADD_FAILURE() << "no selection " << text << " in the editor";
    }

    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CXSuperGridCtrlCampCirc* m_tree = nullptr;
};

// The racer opens "Personal Selections" with its plus box, presses "Edit" on its row, changes the
// selections in the editor and presses Apply: the editor stays open over the run manager, whose
// tree must already show the headings as they now are.
TEST_F(TreeAfterApply, HeadingsShowTheirPlusBoxAsSoonAsApplyHasStoredTheSelections)
{
    struct Case
    {
        const char* name;
        const char* png;
        std::string selections;
        std::function<void(DialogDriver&)> edit;
        const char* criteriaBefore;
        const char* bySelectionBefore;
        const char* criteriaAfter;
        const char* bySelectionAfter;
        std::vector<std::string> highlightedAfter;
    };
    const Case cases[] = {
        {"a first selection by selection", "new_by_selection", "",
         [this](DialogDriver& d) { ClickButton(d, IDC_NEW_BY_SELECTION); }, "", "", "", "+", {}},
        {"a first selection by criteria", "new_by_criteria", "",
         [this](DialogDriver& d) { ClickButton(d, IDC_NEW_BY_CRITERIA); }, "", "", "+", "", {}},
        {"the last selection by selection removed", "last_by_selection_removed",
         "NumberOfBySelCriteria=1\n[CustBySel#00]\nname=Other\nitem_id=9\nselection=\nchild_of=0\n",
         [this](DialogDriver& d) {
             ClickInEditorTree(d, "Other");
             ClickButton(d, IDC_REMOVE_CRITERION);
         },
         "", "+", "", "", {"Show all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.selections);
        ClickSignBox("Personal Selections");
        ASSERT_GE(RowOf("By Selection"), 0) << "the plus box opened the personal selections";
        EXPECT_EQ(SignShown("Personal Selections"), "-");
        EXPECT_EQ(SignShown("By Criteria"), c.criteriaBefore);
        EXPECT_EQ(SignShown("By Selection"), c.bySelectionBefore);
        EXPECT_EQ(Highlighted(), std::vector<std::string>{"Show all"});
        SavePngWhenAsked(m_session, m_main->m_hWnd, ("tree_before_apply_" + std::string(c.png)).c_str());

        HWND edit = ::GetDlgItem(m_tree->m_hWnd, CXSuperGridCtrlCampCirc::IDC_EDIT_BUTTON);
        ASSERT_TRUE(::IsWindowVisible(edit));
        m_session.Script().ExpectDialog(IDD_CUSTOM_DB_SELECT, [&](DialogDriver& d) {
            c.edit(d);
            ClickButton(d, IDC_APPLY_CRITERIA);
            EXPECT_EQ(SignShown("By Criteria"), c.criteriaAfter);
            EXPECT_EQ(SignShown("By Selection"), c.bySelectionAfter);
            // A new selection is the one chosen: the grid lists its runs, and it lies in its closed
            // heading.
            EXPECT_EQ(Highlighted(), c.highlightedAfter);
            SavePngWhenAsked(m_session, m_main->m_hWnd, ("tree_after_apply_" + std::string(c.png)).c_str());
            d.Cancel();
        });
        m_session.Click(edit, Middle(edit));
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());

        CloseRunManager(m_main);
    }
}

// The selection the store has chosen goes, in the editor or by the tree's "Remove Selection": the
// run grid lists what "Personal Selections" gives, and that row is the one highlighted.
TEST_F(TreeAfterApply, RemovingTheChosenSelectionHighlightsTheHeadingTheGridNowShows)
{
    const std::string selections = "NumberOfBySelCriteria=2\n"
                                   "[CustBySel#00]\nname=Fast runs\nitem_id=7\nselection=101,102,201,\nchild_of=0\n"
                                   "[CustBySel#01]\nname=Other\nitem_id=9\nselection=\nchild_of=0\n";
    const std::string fastRunsChosen = "[Selection]\nStyle=2\n[Custom]\nSelection=7\n";
    struct Case
    {
        const char* name;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"in the editor, then Apply",
         [this] {
             HWND edit = ::GetDlgItem(m_tree->m_hWnd, CXSuperGridCtrlCampCirc::IDC_EDIT_BUTTON);
             m_session.Script().ExpectDialog(IDD_CUSTOM_DB_SELECT, [&](DialogDriver& d) {
                 ClickInEditorTree(d, "Fast runs");
                 ClickButton(d, IDC_REMOVE_CRITERION);
                 ClickButton(d, IDC_APPLY_CRITERIA);
                 EXPECT_EQ(Highlighted(), std::vector<std::string>{"Personal Selections"});
                 SavePngWhenAsked(m_session, m_main->m_hWnd, "tree_after_apply_chosen_removed");
                 d.Cancel();
             });
             m_session.Click(edit, Middle(edit));
         }},
        {"by the tree's Remove Selection",
         [this] {
             CRect label;
             m_tree->GetItemRect(RowOf("Fast runs"), &label, LVIR_LABEL);
             m_session.Script().ExpectPopupMenu().Answer(ID_SELECTION_REMOVE);
             m_session.Script().ExpectMessageBox("Are you sure").Answer(IDOK);
             m_session.MouseDown(m_tree->m_hWnd, label.CenterPoint(), platform::headless::TestSession::Button::Right);
             m_session.MouseUp(m_tree->m_hWnd, label.CenterPoint(), platform::headless::TestSession::Button::Right);
             m_session.Pump();
             SavePngWhenAsked(m_session, m_main->m_hWnd, "tree_after_remove_selection");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(selections, fastRunsChosen);
        ASSERT_EQ(Highlighted(), std::vector<std::string>{"Fast runs"});
        c.remove();
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
        EXPECT_EQ(RowOf("Fast runs"), -1);
        EXPECT_EQ(m_tree->GetCurrentItem()->m_info->GetItemText(), "Personal Selections");
        EXPECT_EQ(Highlighted(), std::vector<std::string>{"Personal Selections"});
        CloseRunManager(m_main);
    }
}

} // namespace
} // namespace trov::test
