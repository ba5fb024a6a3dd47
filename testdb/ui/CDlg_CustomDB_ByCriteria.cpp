/*
 * Edits the criteria of one selection in a tree of selections: a date window and four code lists
 * (championship, track, racer, vehicle), each switched on by a check box. Show records the list
 * and the node, and Fill draws the controls from a copy of the node narrowed by its parent. The
 * click and close-up handlers write to the node itself, then push the change down to its
 * descendants with PropagateToChildren. PropagateToChildren turns a child's criterion on where its
 * parent's is on and narrows date windows to the parent's. The four name tables are read once, in
 * the constructor.
 */
#include "testdb/ui/CDlg_CustomDB_ByCriteria.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/NameTables.h"

#include <algorithm>

namespace {

// Seconds in a day, used to move a rejected date one day past the other end of the window.
constexpr int64_t ONE_DAY = 86400;
constexpr char DATE_FORMAT[] = "MMM/dd/yy";
constexpr char INVALID_DATE[] = "Invalid date: beginning of selection period must be before end of period";
// Both arrays are indexed by the ATTR_ values, so their entries must follow that numbering. The 0
// in COMBO_IDS sits beside IDC_TIME_WINDOW, which has no combo.
constexpr UINT CHECK_IDS[] = {IDC_TIME_WINDOW, IDC_CHAMPIONSHIP_CHECK, IDC_TRACK_CHECK, IDC_RACER_CHECK, IDC_VEHICLE_CHECK};
constexpr UINT COMBO_IDS[] = {0, IDC_CRITERIA_CHAMPIONSHIP_COMBO, IDC_CRITERIA_TRACK_COMBO, IDC_CRITERIA_RACER_COMBO, IDC_CRITERIA_VEHICLE_COMBO};

} // namespace

BEGIN_MESSAGE_MAP(CDlg_CustomDB_ByCriteria, CDialog)
ON_BN_CLICKED(IDC_TIME_WINDOW, OnTimeWindowClicked)
ON_COMMAND_RANGE(IDC_CHAMPIONSHIP_CHECK, IDC_VEHICLE_CHECK, OnAttributeClicked)
ON_NOTIFY(DTN_CLOSEUP, IDC_FROM_DATE, OnFromCloseUp)
ON_NOTIFY(DTN_CLOSEUP, IDC_TO_DATE, OnToCloseUp)
ON_CONTROL(CBN_CLOSEUP, IDC_CRITERIA_CHAMPIONSHIP_COMBO, OnChampionshipCloseUp)
ON_CONTROL(CBN_CLOSEUP, IDC_CRITERIA_TRACK_COMBO, OnTrackCloseUp)
ON_CONTROL(CBN_CLOSEUP, IDC_CRITERIA_RACER_COMBO, OnRacerCloseUp)
ON_CONTROL(CBN_CLOSEUP, IDC_CRITERIA_VEHICLE_COMBO, OnVehicleCloseUp)
END_MESSAGE_MAP()

CDlg_CustomDB_ByCriteria::CDlg_CustomDB_ByCriteria() : CDialog(IDD_CUSTOMDB_BYCRITERIA)
{
    IDBFileDRKDragster* db = theApp.GetTestDatabase();
    m_rows[ATTR_CHAMPIONSHIP] = ReadNameTable(db, NAME_TABLE_CHAMPIONSHIPS);
    m_rows[ATTR_TRACK] = ReadNameTable(db, NAME_TABLE_TRACKS);
    m_rows[ATTR_RACER] = ReadNameTable(db, NAME_TABLE_DRIVERS);
    m_rows[ATTR_VEHICLE] = ReadNameTable(db, NAME_TABLE_VEHICLES);
    // m_names maps each code back to its name, used when a combo is filled from a parent's codes;
    // a code listed twice keeps the last name.
    for (int a = ATTR_CHAMPIONSHIP; a <= ATTR_VEHICLE; ++a)
        for (const auto& [name, code] : m_rows[a])
            m_names[a][code] = name;
}

void CDlg_CustomDB_ByCriteria::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TIME_WINDOW, m_timeCheck);
    DDX_Control(dx, IDC_FROM_LABEL, m_fromLabel);
    DDX_Control(dx, IDC_FROM_DATE, m_from);
    DDX_Control(dx, IDC_TO_LABEL, m_toLabel);
    DDX_Control(dx, IDC_TO_DATE, m_to);
    for (int a = ATTR_CHAMPIONSHIP; a <= ATTR_VEHICLE; ++a) {
        DDX_Control(dx, static_cast<int>(CHECK_IDS[a]), m_checks[a]);
        DDX_Control(dx, static_cast<int>(COMBO_IDS[a]), m_combos[a]);
    }
}

BOOL CDlg_CustomDB_ByCriteria::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_from.SetFormat(DATE_FORMAT);
    m_to.SetFormat(DATE_FORMAT);
    return TRUE;
}

int32_t& CDlg_CustomDB_ByCriteria::FlagOf(CustomSelectParam& selection, int attribute)
{
    switch (attribute) {
    case ATTR_CHAMPIONSHIP: return selection.champ_ck;
    case ATTR_TRACK: return selection.track_ck;
    case ATTR_RACER: return selection.racer_ck;
    case ATTR_VEHICLE: return selection.vehicle_ck;
    // Any other attribute, ATTR_TIME included, gives the time flag.
    default: return selection.time_ck;
    }
}

std::vector<int32_t>& CDlg_CustomDB_ByCriteria::ListOf(CustomSelectParam& selection, int attribute)
{
    switch (attribute) {
    case ATTR_TRACK: return selection.track_id;
    case ATTR_RACER: return selection.racer_id;
    case ATTR_VEHICLE: return selection.vehicle_id;
    // ATTR_CHAMPIONSHIP takes the default branch.
    default: return selection.champ_id;
    }
}

CustomSelectParam* CDlg_CustomDB_ByCriteria::FindParent(const CustomSelectParam& selection)
{
    CustomSelectList* holder = nullptr;
    CustomSelectParam* parent = nullptr;
    // A top-level selection (child_of 0), no list, or a parent id not found in the list all give
    // nullptr.
    if (!m_list || selection.child_of == 0 ||
        !CSelezionePersonale::FindSelectionCriterion(selection.child_of, *m_list, &holder, &parent))
        return nullptr;
    return parent;
}

void CDlg_CustomDB_ByCriteria::PropagateToChildren(CustomSelectParam& selection, int attribute)
{
    CustomSelectParam* parent = FindParent(selection);
    if (!parent)
        return;
    // Time example: a parent window [100, 500] and the child's own [50, 300] give [100, 300],
    // while a child without a window takes [100, 500]. Descendants are visited even if the parent
    // has no window.
    if (attribute == ATTR_TIME) {
        if (parent->time_ck) {
            if (selection.time_ck) {
                selection.time_from = std::max(selection.time_from, parent->time_from);
                selection.time_to = std::min(selection.time_to, parent->time_to);
            } else {
                selection.time_from = parent->time_from;
                selection.time_to = parent->time_to;
            }
            selection.time_ck = 1;
        }
        for (CustomSelectParam& child : selection.children)
            PropagateToChildren(child, attribute);
        return;
    }
    // Unlike time, a parent that does not use the attribute ends the descent here and leaves its
    // subtree as it is.
    if (!FlagOf(*parent, attribute))
        return;
    FlagOf(selection, attribute) = 1;
    KeepOnlyAllowed(ListOf(selection, attribute), ListOf(*parent, attribute));
    for (CustomSelectParam& child : selection.children)
        PropagateToChildren(child, attribute);
}

void CDlg_CustomDB_ByCriteria::PushToChildren(int attribute)
{
    for (CustomSelectParam& child : m_node->children)
        PropagateToChildren(child, attribute);
}

void CDlg_CustomDB_ByCriteria::Show(int command, CustomSelectList* list, CustomSelectParam* node)
{
    if (command != SW_HIDE) {
        m_list = list;
        m_node = node;
        Fill();
    }
    // Hiding leaves m_list and m_node set.
    ShowWindow(command);
}

// ---- filling ----

void CDlg_CustomDB_ByCriteria::Fill()
{
    if (!m_list || !m_node)
        return;
    // Works on a copy so that narrowing for display is not written into m_node.
    CustomSelectParam copy = *m_node;
    for (int a = ATTR_CHAMPIONSHIP; a <= ATTR_VEHICLE; ++a)
        m_combos[a].ResetContent();
    CustomSelectParam* parent = nullptr;
    if (m_node->child_of != 0) {
        parent = FindParent(*m_node);
        // The combos are already empty here, so a node whose parent is not found shows none.
        if (!parent)
            return;
    }
    for (int a = ATTR_CHAMPIONSHIP; a <= ATTR_VEHICLE; ++a)
        FillAttribute(a, copy, parent);
    FillTimeWindow(copy, parent);
}

void CDlg_CustomDB_ByCriteria::FillAttribute(int attribute, CustomSelectParam& copy, CustomSelectParam* parent)
{
    PropagateToChildren(copy, attribute);
    std::vector<std::pair<CString, int>> entries;
    // A parent using the attribute forces it on and greys the check box, and only the parent's
    // codes are offered.
    if (parent && FlagOf(*parent, attribute) == 1) {
        FlagOf(copy, attribute) = 1;
        m_checks[attribute].EnableWindow(FALSE);
        for (int32_t code : ListOf(*parent, attribute))
            entries.emplace_back(m_names[attribute][code], code);
    } else {
        m_checks[attribute].EnableWindow(TRUE);
        entries = m_rows[attribute];
    }
    bool on = FlagOf(copy, attribute) == 1;
    m_checks[attribute].SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    m_combos[attribute].EnableWindow(on);
    const std::vector<int32_t>& chosen = ListOf(copy, attribute);
    for (const auto& [name, code] : entries) {
        int index = m_combos[attribute].AddString(name);
        m_combos[attribute].SetItemValue(index, static_cast<DWORD>(code));
        // Each item carries its code, and an item is ticked only while the attribute is on and the
        // copy's list holds that code.
        m_combos[attribute].SetCheck(index, on && SelectionListHolds(chosen, code));
    }
}

void CDlg_CustomDB_ByCriteria::FillTimeWindow(CustomSelectParam& copy, CustomSelectParam* parent)
{
    PropagateToChildren(copy, ATTR_TIME);
    CTime start(copy.time_from), end(copy.time_to);
    if (parent && parent->time_ck == 1) {
        copy.time_ck = 1;
        CTime parentStart(parent->time_from), parentEnd(parent->time_to);
        // From cannot pass the end date and To cannot precede the start. A parent with a window
        // also bounds From below by its start and To above by its end.
        m_from.SetRange(&parentStart, &end);
        m_to.SetRange(&start, &parentEnd);
        m_timeCheck.EnableWindow(FALSE);
    } else {
        m_from.SetRange(nullptr, &end);
        m_to.SetRange(&start, nullptr);
        m_timeCheck.EnableWindow(TRUE);
    }
    m_timeCheck.SetCheck(copy.time_ck == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_from.SetTime(&start);
    m_to.SetTime(&end);
    EnableTimeWindow(copy.time_ck == 1);
}

void CDlg_CustomDB_ByCriteria::EnableTimeWindow(bool enable)
{
    m_from.EnableWindow(enable);
    m_to.EnableWindow(enable);
    m_fromLabel.EnableWindow(enable);
    m_toLabel.EnableWindow(enable);
}

// ---- changes ----

void CDlg_CustomDB_ByCriteria::OnTimeWindowClicked()
{
    if (!m_node)
        return;
    m_node->time_ck = m_timeCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    EnableTimeWindow(m_node->time_ck == 1);
    // Switching the window off pushes nothing, so descendants keep their windows.
    if (m_node->time_ck)
        PushToChildren(ATTR_TIME);
}

void CDlg_CustomDB_ByCriteria::OnAttributeClicked(UINT id)
{
    if (!m_node)
        return;
    // Maps the id by its offset from IDC_CHAMPIONSHIP_CHECK, so the four check ids must be
    // consecutive and in ATTR_ order.
    int attribute = static_cast<int>(id - IDC_CHAMPIONSHIP_CHECK) + ATTR_CHAMPIONSHIP;
    bool on = m_checks[attribute].GetCheck() == BST_CHECKED;
    // Switching off keeps the stored codes, so switching on again restores the same ticks.
    FlagOf(*m_node, attribute) = on ? 1 : 0;
    CCheckComboBox& combo = m_combos[attribute];
    combo.EnableWindow(on);
    if (!on)
        return;
    const std::vector<int32_t>& chosen = ListOf(*m_node, attribute);
    for (int i = 0; i < combo.GetCount(); ++i)
        combo.SetCheck(i, SelectionListHolds(chosen, static_cast<int32_t>(combo.GetItemValue(i))));
    combo.ShowDropDown(TRUE);
    PushToChildren(attribute);
}

void CDlg_CustomDB_ByCriteria::OnComboCloseUp(int attribute)
{
    if (!m_node)
        return;
    std::vector<int32_t>& list = ListOf(*m_node, attribute);
    // The list is rebuilt in combo order from the ticked items and is empty if none are ticked.
    list.clear();
    CCheckComboBox& combo = m_combos[attribute];
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetCheck(i))
            list.push_back(static_cast<int32_t>(combo.GetItemValue(i)));
    PushToChildren(attribute);
}

void CDlg_CustomDB_ByCriteria::OnFromCloseUp(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_node)
        return;
    CTime from, to;
    m_from.GetTime(from);
    m_to.GetTime(to);
    // Bounds To by the new From before From is checked.
    m_to.SetRange(&from, nullptr);
    // Equal dates pass. On a rejected From the node keeps its old time_from and From moves one day
    // before To: To at 1,000,000 puts From at 913,600.
    if (from.GetTime() <= to.GetTime()) {
        m_node->time_from = from.GetTime();
        PushToChildren(ATTR_TIME);
        return;
    }
    ::MessageBox(m_hWnd, INVALID_DATE, nullptr, MB_OK);
    m_from.SetTime(CTime(to.GetTime() - ONE_DAY));
}

void CDlg_CustomDB_ByCriteria::OnToCloseUp(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_node)
        return;
    CTime from, to;
    m_from.GetTime(from);
    m_to.GetTime(to);
    m_from.SetRange(nullptr, &to);
    if (from.GetTime() <= to.GetTime()) {
        m_node->time_to = to.GetTime();
        PushToChildren(ATTR_TIME);
        return;
    }
    ::MessageBox(m_hWnd, INVALID_DATE, nullptr, MB_OK);
    // Same as OnFromCloseUp the other way round: a rejected To moves one day after From, and the
    // node keeps its old time_to.
    m_to.SetTime(CTime(from.GetTime() + ONE_DAY));
}
