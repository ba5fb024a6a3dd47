/*
 * Edits copies of the two selection lists kept by CSelezionePersonale, shown as a tree under two
 * bold headings whose item data is 0, while each selection item carries its item_id. Choosing an
 * item looks the id up in the by-criteria list first, then in the explicit-run list, and keeps
 * pointers to the node and to the list holding it; the matching page gets those pointers and
 * writes straight into the copies. A repeated by-criteria name, ignoring case, freezes selection
 * changes and makes Apply refuse. Apply stores both copies and, when a selection is current, makes
 * it the custom selection.
 */
#include "testdb/ui/CDlg_Custom_DB_Select.h"

#include "app/CVelloranApp.h"
#include "app/ProgramGlobals.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CPaintDC.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CViewFormPrincipale.h"

#include <algorithm>
#include <set>

namespace {

const char SECTION_SIGN[] = "\xC2\xA7"; // the character that ends a name
const char DUPLICATE_NAME[] = "Invalid name: two or more criteria have the same name.";

// Names of every selection of the list and below, folded to upper case; false at the first repeat.
bool CollectNames(const CustomSelectList& list, std::set<CString>& names)
{
    // Recursion is depth first over one shared set, so names must differ across the whole tree,
    // not only among siblings: a top-level "Run" and a nested "run" fail.
    for (const CustomSelectParam& selection : list) {
        CString folded = selection.name;
        folded.MakeUpper();
        if (!names.insert(folded).second || !CollectNames(selection.children, names))
            return false;
    }
    return true;
}

void CollectIds(const CustomSelectList& list, std::set<int>& ids)
{
    for (const CustomSelectParam& selection : list) {
        // Ids of every level are gathered, so SmallestFreeId never reuses a nested id.
        ids.insert(selection.item_id);
        CollectIds(selection.children, ids);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDlg_Custom_DB_Select, CDialog)
ON_NOTIFY(TVN_SELCHANGING, IDC_CRITERIA_TREE, OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, IDC_CRITERIA_TREE, OnSelChanged)
ON_BN_CLICKED(IDC_NEW_BY_CRITERIA, OnNewByCriteria)
ON_BN_CLICKED(IDC_NEW_BY_SELECTION, OnNewBySelection)
ON_BN_CLICKED(IDC_REMOVE_CRITERION, OnRemove)
ON_BN_CLICKED(IDC_ADD_SUB_CRITERION, OnAddSubCriterion)
ON_BN_CLICKED(IDC_APPLY_CRITERIA, OnApplyClicked)
ON_CONTROL(EN_CHANGE, IDC_CRITERION_NAME, OnNameChange)
ON_CONTROL(EN_KILLFOCUS, IDC_CRITERION_NAME, OnNameKillFocus)
END_MESSAGE_MAP()

CDlg_Custom_DB_Select::CDlg_Custom_DB_Select(int mode, CWnd* parent)
    : CDialog(IDD_CUSTOM_DB_SELECT, parent), m_mode(mode)
{
}

void CDlg_Custom_DB_Select::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NEW_BY_CRITERIA, m_newByCriteria);
    DDX_Control(dx, IDC_REMOVE_CRITERION, m_remove);
    DDX_Control(dx, IDC_ADD_SUB_CRITERION, m_addSub);
    DDX_Control(dx, IDC_CRITERION_NAME_LABEL, m_label);
    DDX_Control(dx, IDC_CRITERIA_TREE, m_tree);
    DDX_Control(dx, IDC_CRITERION_NAME, m_name);
}

BOOL CDlg_Custom_DB_Select::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The pages are created as children first, because PlacePages moves their windows.
    m_selectionPage.Create(IDD_CUSTOMDB_BYSELECTION, this);
    m_criteriaPage.Create(IDD_CUSTOMDB_BYCRITERIA, this);
    PlacePages();

    CSelezionePersonale::GetCriteria(m_criteria);
    CSelezionePersonale::GetBySelectionCriteria(m_bySelection);
    // Only a stored SELECTION_CUSTOM style gives a selection to reopen on; 0 stands for none and
    // matches no selection item.
    int chosenId = CSelezionePersonale::GetStyle() == SELECTION_CUSTOM ? CSelezionePersonale::GetCustomSelection() : 0;

    m_byCriteriaItem = m_tree.InsertItem("By Criteria");
    m_bySelectionItem = m_tree.InsertItem("By Selection");
    for (HTREEITEM heading : {m_byCriteriaItem, m_bySelectionItem}) {
        m_tree.SetItemState(heading, TVIS_BOLD, TVIS_BOLD);
        m_tree.SetItemData(heading, 0);
    }
    InsertSelections(m_byCriteriaItem, m_criteria);
    InsertSelections(m_bySelectionItem, m_bySelection);
    m_name.LimitText(NAME_LIMIT);

    if (chosenId > 0) {
        HTREEITEM chosen = FindItem(m_byCriteriaItem, static_cast<DWORD_PTR>(chosenId));
        if (!chosen)
            chosen = FindItem(m_bySelectionItem, static_cast<DWORD_PTR>(chosenId));
        if (chosen) {
            m_tree.SelectItem(chosen);
            SelectionChanged();
        }
    }
    // The mode is reset before use so it acts once; the sub-selection goes under whatever item is
    // selected by now, and with none OnAddSubCriterion returns at once.
    if (m_mode == MODE_ADD_SUB_SELECTION) {
        m_mode = MODE_NORMAL;
        OnAddSubCriterion();
    }
    // Runs again so the page and buttons match the final tree selection even when nothing was
    // reopened.
    SelectionChanged();
    return TRUE;
}

// Both pages fill the "Settings" frame below the name.
void CDlg_Custom_DB_Select::PlacePages()
{
    CRect frame;
    GetDlgItem(IDC_SETTINGS_GROUP)->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // Each page leaves 40 pixels at the top of the frame and 2 pixels at the sides and bottom.
    for (CWnd* page : {static_cast<CWnd*>(&m_criteriaPage), static_cast<CWnd*>(&m_selectionPage)})
        page->SetWindowPos(nullptr, frame.left + 2, frame.top + 40, frame.Width() - 4, frame.Height() - 42,
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlg_Custom_DB_Select::InsertSelections(HTREEITEM parent, const CustomSelectList& list)
{
    for (const CustomSelectParam& selection : list) {
        HTREEITEM item = m_tree.InsertItem(selection.name, parent, TVI_LAST);
        m_tree.SetItemData(item, static_cast<DWORD_PTR>(selection.item_id));
        InsertSelections(item, selection.children);
    }
}

HTREEITEM CDlg_Custom_DB_Select::FindItem(HTREEITEM from, DWORD_PTR id) const
{
    // Depth-first through all descendants; the first item whose data equals id is returned.
    for (HTREEITEM child = m_tree.GetChildItem(from); child; child = m_tree.GetNextSiblingItem(child)) {
        if (m_tree.GetItemData(child) == id)
            return child;
        if (HTREEITEM found = FindItem(child, id))
            return found;
    }
    return nullptr;
}

// ---- selection and pages ----

void CDlg_Custom_DB_Select::OnSelChanging(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    // The item being left is kept so OnNameKillFocus can return to it when the name proves a
    // duplicate.
    m_previousItem = reinterpret_cast<NMTREEVIEW*>(notify)->itemOld.hItem;
}

void CDlg_Custom_DB_Select::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    SelectionChanged();
}

void CDlg_Custom_DB_Select::SelectionChanged()
{
    // While a by-criteria name is repeated, m_selected and the shown page stay on the selection
    // being renamed.
    if (!NamesAreUnique(false))
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    int id = item ? static_cast<int>(m_tree.GetItemData(item)) : 0;
    m_selected = nullptr;
    m_selectedHolder = nullptr;
    int kind = PAGE_NONE;
    if (id != 0) {
        // SmallestFreeId draws from both lists, so an id is found in at most one of them and this
        // search order picks the page kind.
        if (CSelezionePersonale::FindSelectionCriterion(id, m_criteria, &m_selectedHolder, &m_selected))
            kind = PAGE_BY_CRITERIA;
        else if (CSelezionePersonale::FindSelectionCriterion(id, m_bySelection, &m_selectedHolder, &m_selected))
            kind = PAGE_BY_SELECTION;
    }
    // Setting the text makes the edit box send EN_CHANGE, so OnNameChange runs with the new
    // m_selected and writes the trimmed name back.
    if (kind != PAGE_NONE)
        m_name.SetWindowText(m_selected->name);
    ShowPage(kind);
}

void CDlg_Custom_DB_Select::ShowPage(int kind)
{
    bool shown = kind != PAGE_NONE;
    // Widths 92 and 200 are minimums; PlaceLabel widens them to fit the text.
    PlaceLabel(shown ? "Criterion Name" : "Select a Criterion to edit its parameters", shown ? 92 : 200);
    if (kind == PAGE_BY_CRITERIA) {
        m_selectionPage.Show(SW_HIDE);
        m_criteriaPage.Show(SW_SHOW, &m_criteria, m_selected);
    } else if (kind == PAGE_BY_SELECTION) {
        m_criteriaPage.Show(SW_HIDE);
        m_selectionPage.Show(SW_SHOW, &m_bySelection, m_selected);
    } else {
        m_criteriaPage.Show(SW_HIDE);
        m_selectionPage.Show(SW_HIDE);
    }
    m_name.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_name.EnableWindow(shown);
    m_remove.EnableWindow(shown);
    m_addSub.EnableWindow(shown);

    // GetCount includes the two headings, so adding stops once 30 selections exist, making 32
    // items.
    UINT count = m_tree.GetCount();
    if (count >= MAX_TREE_ITEMS)
        m_newByCriteria.EnableWindow(FALSE);
    else if (count >= 1)
        m_newByCriteria.EnableWindow(TRUE);
    if (count == 0) {
        m_remove.EnableWindow(FALSE);
        m_addSub.EnableWindow(FALSE);
        m_name.EnableWindow(FALSE);
        m_name.SetWindowText("");
    }
}

// The label at its place, as wide as its text needs where the dialog font is wider than the
// widths were made for.
void CDlg_Custom_DB_Select::PlaceLabel(const char* text, int width)
{
    CClientDC dc(&m_label);
    CFont* old = dc.SelectObject(m_label.GetFont());
    // The text is measured in the label's own font, plus 2 pixels, and the larger width is used.
    width = std::max(width, static_cast<int>(dc.GetTextExtent(text).cx) + 2);
    dc.SelectObject(old);
    m_label.SetWindowPos(nullptr, 19, 210, width, 18, SWP_NOZORDER | SWP_NOACTIVATE);
    m_label.SetWindowText(text);
}

bool CDlg_Custom_DB_Select::NamesAreUnique(bool speak)
{
    // Only by-criteria names must differ; explicit-run selections may share names.
    std::set<CString> names;
    if (CollectNames(m_criteria, names))
        return true;
    if (speak)
        ::MessageBox(m_hWnd, DUPLICATE_NAME, nullptr, MB_OK);
    return false;
}

// ---- the name ----

void CDlg_Custom_DB_Select::OnNameChange()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    // A heading or no selection has no node to name, so the page is hidden instead.
    if (m_tree.GetCount() == 0 || !item || !m_selected) {
        ShowPage(PAGE_NONE);
        return;
    }
    CString text;
    m_name.GetWindowText(text);
    text.Trim();
    // Everything from the first end-of-name character on is dropped; rewriting the box fires
    // EN_CHANGE once more, now with nothing to cut, which ends the repeat.
    int cut = text.Find(SECTION_SIGN);
    if (cut >= 0) {
        text = text.Left(cut);
        m_name.SetWindowText(text);
    }
    // Node and tree item take the name at every keystroke; uniqueness is checked only on focus
    // loss, selection change and Apply.
    m_selected->name = text;
    m_tree.SetItemText(item, text);
}

void CDlg_Custom_DB_Select::OnNameKillFocus()
{
    if (NamesAreUnique(true))
        return;
    // The tree returns to the item left at the last selection change, and clearing m_previousItem
    // keeps a second refusal from moving it again.
    if (m_previousItem) {
        HTREEITEM previous = m_previousItem;
        m_tree.SelectItem(previous);
        m_previousItem = nullptr;
    }
    ::SetFocus(m_name.m_hWnd);
}

// ---- adding and removing ----

void CDlg_Custom_DB_Select::OnNewByCriteria() { AddSelection(m_byCriteriaItem, PAGE_BY_CRITERIA); }
void CDlg_Custom_DB_Select::OnNewBySelection() { AddSelection(m_bySelectionItem, PAGE_BY_SELECTION); }

void CDlg_Custom_DB_Select::OnAddSubCriterion()
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    int id = static_cast<int>(m_tree.GetItemData(item));
    CustomSelectList* holder = nullptr;
    CustomSelectParam* node = nullptr;
    // A sub-selection takes the kind of the list that holds the chosen item; a heading adds
    // nothing but is still expanded.
    if (id != 0 && CSelezionePersonale::FindSelectionCriterion(id, m_criteria, &holder, &node))
        AddSelection(item, PAGE_BY_CRITERIA);
    else if (id != 0 && CSelezionePersonale::FindSelectionCriterion(id, m_bySelection, &holder, &node))
        AddSelection(item, PAGE_BY_SELECTION);
    m_tree.Expand(item, TVE_EXPAND);
}

// Tries the parent's text followed by .0, .1 and so on, checking only direct children: with
// children "By Criteria.0" and "By Criteria.2" under "By Criteria" the result is "By Criteria.1".
CString CDlg_Custom_DB_Select::NewName(HTREEITEM parent) const
{
    CString base = m_tree.GetItemText(parent);
    for (int n = 0;; ++n) {
        CString name;
        name.Format("%s.%d", base.GetString(), n);
        bool taken = false;
        for (HTREEITEM child = m_tree.GetChildItem(parent); child && !taken; child = m_tree.GetNextSiblingItem(child))
            taken = m_tree.GetItemText(child) == name;
        if (!taken)
            return name;
    }
}

// Returns the lowest positive id unused in either list, so ids {1, 2, 4} give 3 and a removed id
// is reused.
int CDlg_Custom_DB_Select::SmallestFreeId() const
{
    std::set<int> ids;
    CollectIds(m_criteria, ids);
    CollectIds(m_bySelection, ids);
    int id = 1;
    while (ids.count(id))
        ++id;
    return id;
}

void CDlg_Custom_DB_Select::AddSelection(HTREEITEM parent, int kind)
{
    CString name = NewName(parent);
    HTREEITEM item = m_tree.InsertItem(name, parent, TVI_LAST);
    int id = SmallestFreeId();
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(id));

    CustomSelectList& list = kind == PAGE_BY_CRITERIA ? m_criteria : m_bySelection;
    CustomSelectParam selection;
    selection.name = name;
    selection.item_id = id;
    // Headings carry 0, so a top-level selection skips the parent search and goes to the end of
    // its list.
    int parentId = static_cast<int>(m_tree.GetItemData(parent));
    CustomSelectList* holder = nullptr;
    CustomSelectParam* parentNode = nullptr;
    if (parentId != 0 && CSelezionePersonale::FindSelectionCriterion(parentId, list, &holder, &parentNode)) {
        // A by-criteria child starts with its parent's time window and all four attribute flags
        // and lists; an explicit-run child starts with its parent's runs.
        if (kind == PAGE_BY_CRITERIA) {
            selection.time_ck = parentNode->time_ck;
            selection.time_from = parentNode->time_from;
            selection.time_to = parentNode->time_to;
            for (int a = CDlg_CustomDB_ByCriteria::ATTR_CHAMPIONSHIP; a <= CDlg_CustomDB_ByCriteria::ATTR_VEHICLE; ++a) {
                CDlg_CustomDB_ByCriteria::FlagOf(selection, a) = CDlg_CustomDB_ByCriteria::FlagOf(*parentNode, a);
                CDlg_CustomDB_ByCriteria::ListOf(selection, a) = CDlg_CustomDB_ByCriteria::ListOf(*parentNode, a);
            }
        } else {
            selection.selection = parentNode->selection;
        }
        selection.child_of = parentId;
        parentNode->children.push_back(std::move(selection));
    } else {
        // A new top-level selection's window starts and ends at the current time.
        selection.time_from = selection.time_to = CTime::GetCurrentTime().GetTime();
        list.push_back(std::move(selection));
    }
    // Selecting the new item raises the tree's selection notifications, which find the node and
    // show its page.
    m_tree.SelectItem(item);
}

void CDlg_Custom_DB_Select::OnRemove()
{
    if (!m_selected || !m_selectedHolder)
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    // Node and holder are copied because the members are cleared before the node is removed.
    CustomSelectParam* gone = m_selected;
    CustomSelectList* holder = m_selectedHolder;
    // The pages must not keep the selection that goes.
    m_selected = nullptr;
    m_selectedHolder = nullptr;
    m_criteriaPage.Show(SW_HIDE);
    m_selectionPage.Show(SW_HIDE);
    // Matching by address removes just this node, together with the children it holds, and leaves
    // equal-looking siblings.
    holder->remove_if([gone](const CustomSelectParam& s) { return &s == gone; });
    // Deleting the tree item also deletes its child items, matching the removed node's children.
    if (item)
        m_tree.DeleteItem(item);
    SelectionChanged();
}

// ---- storing ----

bool CDlg_Custom_DB_Select::Apply()
{
    if (!NamesAreUnique(true))
        return false;
    CSelezionePersonale::SetCriteria(m_criteria);
    CSelezionePersonale::SetBySelectionCriteria(m_bySelection);
    // With no current selection the stored style and custom choice are left unchanged.
    if (m_selected) {
        CSelezionePersonale::SetStyle(SELECTION_CUSTOM);
        CSelezionePersonale::SetCustomSelection(m_selected->item_id);
    }
    // The main view is told only when it exists and has a window.
    if (theApp.m_pViewFormPrincipale && theApp.m_pViewFormPrincipale->m_hWnd)
        theApp.m_pViewFormPrincipale->SendMessage(WM_CUSTOM_LIST_CHANGED, 0, 0);
    return true;
}

void CDlg_Custom_DB_Select::OnOK()
{
    // A refused Apply keeps the dialog open on the duplicate name, so no edit is lost.
    if (Apply())
        EndDialog(IDOK);
}
