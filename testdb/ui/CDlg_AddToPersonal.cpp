/*
 * Walks the tree of explicit-run selections with the runs to add, passing down to each child only
 * the runs its parent holds. A selection is addable when some run passed down to it is missing
 * from it. The same walk fills either the tree, with addable items in bold, or the m_addable map
 * in evaluation mode. Adding repeats the walk to append the missing runs to the chosen selection,
 * and the whole list is then written back through CSelezionePersonale.
 */
#include "testdb/ui/CDlg_AddToPersonal.h"

#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"

#include <algorithm>

namespace {

const char NOTE[] = "Note: you can not add the selected test/run\n"
                    "to this criterion because:\n"
                    " - it is already included;\n"
                    " - or it is not included in the parent criterion.\n"
                    "In the last case, you should first add the\n"
                    "test/run to the parent criterion.";

// The runs, in order, that the selection does not hold (A) and that it holds (B).
void Split(const CustomSelectParam& selection, const std::vector<int32_t>& runs, std::vector<int32_t>& notHeld,
           std::vector<int32_t>& held)
{
    // Each run lands in exactly one output, in input order.
    for (int32_t code : runs)
        (SelectionListHolds(selection.selection, code) ? held : notHeld).push_back(code);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlg_AddToPersonal, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_ADD_TO_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CDlg_AddToPersonal::CDlg_AddToPersonal(const std::vector<int32_t>& runs, CWnd* parent)
    : CDialog(IDD_ADD_TO_PERSONAL, parent), m_runs(runs)
{
}

void CDlg_AddToPersonal::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADD_TO_TREE, m_tree);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDC_ADD_TO_NOTE, m_note);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
}

void CDlg_AddToPersonal::Prepare()
{
    CSelezionePersonale::GetBySelectionCriteria(m_selections);
    Walk(TVI_ROOT, m_selections, m_runs);
}

void CDlg_AddToPersonal::Walk(HTREEITEM parent, CustomSelectList& list, const std::vector<int32_t>& runs)
{
    for (CustomSelectParam& selection : list) {
        HTREEITEM item = nullptr;
        // In evaluation mode no tree items exist, so item stays nullptr and is only handed on as
        // the unused parent.
        if (!m_evaluation) {
            item = m_tree.InsertItem(selection.name, parent, TVI_LAST);
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(selection.item_id));
        }
        std::vector<int32_t> notHeld, held;
        Split(selection, runs, notHeld, held);
        // Example: runs {7, 9} and a selection holding 7 only give notHeld {9}, so it is addable,
        // and its children are walked with {7} alone.
        if (m_evaluation)
            m_addable[selection.item_id] = !notHeld.empty();
        else if (!notHeld.empty())
            m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        Walk(item, selection.children, held);
        if (!m_evaluation)
            m_tree.Expand(item, TVE_EXPAND);
    }
}

bool CDlg_AddToPersonal::Adding(int id, CustomSelectList& list, const std::vector<int32_t>& runs)
{
    for (CustomSelectParam& selection : list) {
        std::vector<int32_t> notHeld, held;
        Split(selection, runs, notHeld, held);
        // The target gets its missing runs appended in input order, and the search stops at the
        // first selection with that id, depth first.
        if (selection.item_id == id) {
            selection.selection.insert(selection.selection.end(), notHeld.begin(), notHeld.end());
            return true;
        }
        if (Adding(id, selection.children, held))
            return true;
    }
    return false;
}

bool CDlg_AddToPersonal::CanAddTo(int id) const
{
    // Gives false once OnInitDialog has run, and for any id Prepare did not see, including every
    // id before Prepare is called.
    if (!m_evaluation)
        return false;
    auto it = m_addable.find(id);
    return it != m_addable.end() && it->second;
}

void CDlg_AddToPersonal::AddTo(int id)
{
    // Only an addable selection is changed and stored; otherwise nothing is written.
    if (CanAddTo(id) && Adding(id, m_selections, m_runs))
        CSelezionePersonale::SetBySelectionCriteria(m_selections);
}

BOOL CDlg_AddToPersonal::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must come before Prepare so that Walk builds the tree instead of the map.
    m_evaluation = false;
    Prepare();
    m_note.SetWindowText(NOTE);
    m_note.ShowWindow(SW_HIDE);
    m_okButton.EnableWindow(FALSE);
    SetHeight(HEIGHT_SHORT);
    return TRUE;
}

// The window's height, with both buttons 65 pixels above its bottom.
void CDlg_AddToPersonal::SetHeight(int height)
{
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Both buttons sit at y = height - 65, for example 130 at HEIGHT_SHORT: OK at the left, Cancel
    // 85 pixels from the right edge.
    m_okButton.SetWindowPos(nullptr, 12, height - 65, 70, 25, SWP_NOZORDER | SWP_NOACTIVATE);
    m_cancelButton.SetWindowPos(nullptr, window.Width() - 85, height - 65, 70, 25, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlg_AddToPersonal::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    // Bold marks an addable selection, so OK is enabled only there.
    if (m_tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) {
        m_okButton.EnableWindow(TRUE);
        m_note.ShowWindow(SW_HIDE);
        SetHeight(HEIGHT_SHORT);
        return;
    }
    m_okButton.EnableWindow(FALSE);
    m_note.ShowWindow(SW_SHOW);
    // The note unrolls below the tree.
    CRect window;
    GetWindowRect(&window);
    // Grows the window one pixel per call so the buttons follow it. From 195 that is 90 calls, and
    // none if the window is already at HEIGHT_WITH_NOTE.
    for (int height = window.Height() + 1; height <= HEIGHT_WITH_NOTE; ++height)
        SetHeight(height);
}

// OK is enabled only on a bold item, so the chosen selection is missing some of the runs.
void CDlg_AddToPersonal::OnOK()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item && Adding(static_cast<int>(m_tree.GetItemData(item)), m_selections, m_runs))
        CSelezionePersonale::SetBySelectionCriteria(m_selections);
    EndDialog(IDOK);
}
