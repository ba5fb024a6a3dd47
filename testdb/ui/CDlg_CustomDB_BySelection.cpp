/*
 * Keeps a catalogue of every run, read once when the page is built, and shows it in two trees
 * split by whether the edited selection's run list holds each code. Show stores the working list
 * and node and calls Fill. Add and Remove move the chosen item across, edit the node's runs and
 * pass each direct child to PruneSelectionToParent. A button is enabled only when its tree gets a
 * selection, and disabled again when that tree loses focus, unless the focus went to that same
 * button.
 */
#include "testdb/ui/CDlg_CustomDB_BySelection.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/IDBFileDRKDragster.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlg_CustomDB_BySelection, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_AVAILABLE_RUNS, OnAvailableSelChanged)
ON_NOTIFY(TVN_SELCHANGED, IDC_SELECTED_RUNS, OnSelectedSelChanged)
ON_NOTIFY(NM_KILLFOCUS, IDC_AVAILABLE_RUNS, OnAvailableKillFocus)
ON_NOTIFY(NM_KILLFOCUS, IDC_SELECTED_RUNS, OnSelectedKillFocus)
ON_BN_CLICKED(IDC_ADD_RUN, OnAdd)
ON_BN_CLICKED(IDC_REMOVE_RUN, OnRemove)
END_MESSAGE_MAP()

CDlg_CustomDB_BySelection::CDlg_CustomDB_BySelection() : CDialog(IDD_CUSTOMDB_BYSELECTION) { ReadCatalogue(); }

void CDlg_CustomDB_BySelection::ReadCatalogue()
{
    // A missing database or either table leaves the catalogue empty, so both trees stay empty.
    IDBFileDRKDragster* db = theApp.GetTestDatabase();
    IRSDbProve* tests = db ? db->GetRSDbProve() : nullptr;
    IRSDbRunDragster* runs = db ? db->GetRSDbRunDragster() : nullptr;
    if (!tests || !runs)
        return;
    PROVA_DB test;
    for (int found = tests->Find(&test, TESTDB_FIND_LAST, nullptr); found == 1;
         found = tests->Find(&test, TESTDB_FIND_PREVIOUS, nullptr)) {
        RUN_DB run;
        // The run record is given the test's code before the first Find of the inner loop.
        run.CODICE_PROVA = test.CODICE_PROVA;
        for (int r = runs->Find(&run, -5, nullptr); r == 1; r = runs->Find(&run, TESTDB_FIND_NEXT, nullptr))
            m_catalogue.emplace_back(run.CODICE_RUN, run.NOME_RUN + " (" + test.NOME_PROVA + ")");
    }
}

void CDlg_CustomDB_BySelection::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_AVAILABLE_RUNS, m_available);
    DDX_Control(dx, IDC_SELECTED_RUNS, m_selected);
    DDX_Control(dx, IDC_ADD_RUN, m_addButton);
    DDX_Control(dx, IDC_REMOVE_RUN, m_removeButton);
}

void CDlg_CustomDB_BySelection::Show(int command, CustomSelectList* list, CustomSelectParam* node)
{
    if (command != SW_HIDE) {
        m_list = list;
        m_node = node;
        Fill();
    }
    ShowWindow(command);
}

void CDlg_CustomDB_BySelection::Fill()
{
    // Before Show has given a list and a node nothing is filled, and the trees keep whatever they
    // held.
    if (!m_list || !m_node)
        return;
    // A null result means no parent filter, so every catalogue run is offered.
    const std::vector<int32_t>* parentRuns = CSelezionePersonale::PruneSelectionToParent(*m_node, *m_list);
    m_available.DeleteAllItems();
    m_selected.DeleteAllItems();
    for (const auto& [code, text] : m_catalogue) {
        if (parentRuns && !SelectionListHolds(*parentRuns, code))
            continue;
        // Each offered run goes into exactly one tree; its item data carries the run code that
        // Move reads back.
        CTreeCtrl& tree = SelectionListHolds(m_node->selection, code) ? m_selected : m_available;
        HTREEITEM item = tree.InsertItem(text);
        tree.SetItemData(item, static_cast<DWORD_PTR>(code));
    }
}

void CDlg_CustomDB_BySelection::Move(CTreeCtrl& from, CTreeCtrl& to, bool adding)
{
    HTREEITEM chosen = from.GetSelectedItem();
    if (m_list && m_node && chosen) {
        auto code = static_cast<int32_t>(from.GetItemData(chosen));
        if (adding)
            m_node->selection.push_back(code);
        else
            std::erase(m_node->selection, code);
        HTREEITEM moved = to.InsertItem(from.GetItemText(chosen));
        to.SetItemData(moved, static_cast<DWORD_PTR>(code));
        from.DeleteItem(chosen);
        // The children are handed to PruneSelectionToParent only after the node's runs have
        // changed.
        for (CustomSelectParam& child : m_node->children)
            CSelezionePersonale::PruneSelectionToParent(child, *m_list);
    }
    // Both buttons and both tree selections are cleared even when nothing moved, so neither button
    // acts again until an item is chosen anew.
    m_addButton.EnableWindow(FALSE);
    m_removeButton.EnableWindow(FALSE);
    m_available.SelectItem(nullptr);
    m_selected.SelectItem(nullptr);
}

void CDlg_CustomDB_BySelection::OnAdd() { Move(m_available, m_selected, true); }
void CDlg_CustomDB_BySelection::OnRemove() { Move(m_selected, m_available, false); }

void CDlg_CustomDB_BySelection::OnAvailableSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_available.GetSelectedItem())
        m_addButton.EnableWindow(TRUE);
}

void CDlg_CustomDB_BySelection::OnSelectedSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_selected.GetSelectedItem())
        m_removeButton.EnableWindow(TRUE);
}

void CDlg_CustomDB_BySelection::LostFocus(CTreeCtrl& tree, CButton& button)
{
    // When the focus moved onto this tree's own button, the choice is kept so the button's click
    // can still use it.
    if (::GetFocus() == button.m_hWnd)
        return;
    button.EnableWindow(FALSE);
    tree.SelectItem(nullptr);
}

void CDlg_CustomDB_BySelection::OnAvailableKillFocus(NMHDR*, LRESULT* result)
{
    *result = 0;
    LostFocus(m_available, m_addButton);
}

void CDlg_CustomDB_BySelection::OnSelectedKillFocus(NMHDR*, LRESULT* result)
{
    *result = 0;
    LostFocus(m_selected, m_removeButton);
}
