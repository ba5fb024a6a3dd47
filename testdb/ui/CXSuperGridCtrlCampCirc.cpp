/*
 * The run manager's selection tree: a one-column tree grid whose items stand for the choices of
 * which runs the run grid lists. These are Show all, championship/track pairs that have tests in
 * the database, historical periods, and personal selections under By Criteria and By Selection
 * headings. Each item keeps a kind bit set and up to two ids in its item info. Fill reads the
 * current choice from CSelezionePersonale and makes the matching item current. A click writes the
 * item's choice back to that store and sends the parent WM_CAMBIATA_SELEZIONE_CAMPCIRC; if the
 * parent answers CHOICE_NOT_SHOWN, the earlier choice is put back.
 */
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"

#include "app/CVelloranApp.h"
#include "app/ProgramGlobals.h"
#include "platform/db/CDBException.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPaintDC.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/ui/GridImageLists.h"
#include "testdb/ui/CatalogueReadError.h"
#include "testdb/ui/NameTables.h"


namespace {

// Indices into m_images; GetItemIcon falls back to 0, 1 or 2 only for an item whose stored image
// is -1.
constexpr int IMAGE_HEADING = 0;
constexpr int IMAGE_PERIOD = 2;
constexpr int IMAGE_CHAMPIONSHIP = 5;
constexpr int IMAGE_TRACK = 6;
constexpr int IMAGE_PERSONAL = 7;

// text is the row's label, kind is stored in the item, and code is the value written to the store
// as its period.
struct PeriodItem
{
    const char* text;
    int kind;
    int code;
};
// In display order.
constexpr PeriodItem PERIODS[] = {
    {"Past Year", KIND_PAST_YEAR, PERIOD_PAST_YEAR},       {"Past 3 Months", KIND_PAST_3_MONTHS, PERIOD_PAST_3_MONTHS},
    {"Past Month", KIND_PAST_MONTH, PERIOD_PAST_MONTH},    {"Past Week", KIND_PAST_WEEK, PERIOD_PAST_WEEK},
    {"Yesterday", KIND_YESTERDAY, PERIOD_YESTERDAY},       {"Today", KIND_TODAY, PERIOD_TODAY},
};

// kind & bits is true when any bit is shared; this needs every bit of bits set.
bool HasBits(int kind, int bits) { return (kind & bits) == bits; }

// The store's choice of what the run grid shows.
struct StoredChoice
{
    // The defaults are never used: Read fills all five fields from the store.
    int style = SELECTION_CHAMP_TRACK;
    int championship = -1;
    int track = -1;
    int period = PERIOD_NONE;
    int customSelection = 0;

    // A snapshot of the five store values that decide the run grid's list; ShowChoiceOf compares
    // two of them to see whether applying an item changed anything.
    static StoredChoice Read()
    {
        return {CSelezionePersonale::GetStyle(), CSelezionePersonale::GetChampionship(),
                CSelezionePersonale::GetTrack(), CSelezionePersonale::GetPeriod(),
                CSelezionePersonale::GetCustomSelection()};
    }
    // Each value is taken by the store only in its own style: every style in turn, this one last.
    void Restore() const
    {
        // For example, a saved historical choice sets championship and track in champ-track style,
        // the period in historical style and the custom id in custom style, and then ends back in
        // historical style.
        CSelezionePersonale::SetStyle(SELECTION_CHAMP_TRACK);
        CSelezionePersonale::SetChampionship(championship);
        CSelezionePersonale::SetTrack(track);
        CSelezionePersonale::SetStyle(SELECTION_HISTORICAL);
        CSelezionePersonale::SetPeriod(period);
        CSelezionePersonale::SetStyle(SELECTION_CUSTOM);
        CSelezionePersonale::SetCustomSelection(customSelection);
        CSelezionePersonale::SetStyle(style);
    }
    bool operator==(const StoredChoice&) const = default;
};

} // namespace

BEGIN_MESSAGE_MAP(CXSuperGridCtrlCampCirc, CXSuperGridCtrl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(NM_CLICK, OnItemClickMsg)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_BN_CLICKED(CXSuperGridCtrlCampCirc::IDC_EDIT_BUTTON, OnEditButton)
END_MESSAGE_MAP()

CXSuperGridCtrlCampCirc::CXSuperGridCtrlCampCirc(CVelloranDoc* doc)
    : m_doc(doc), m_tests(theApp.GetTestDatabase() ? theApp.GetTestDatabase()->GetRSDbProve() : nullptr)
{
}

// The window is destroyed before the image list it was drawing with is deleted.
CXSuperGridCtrlCampCirc::~CXSuperGridCtrlCampCirc()
{
    if (m_hWnd)
        DestroyWindow();
    m_images.DeleteImageList();
}

int CXSuperGridCtrlCampCirc::OnCreate(LPCREATESTRUCT cs)
{
    if (CXSuperGridCtrl::OnCreate(cs) == -1)
        return -1;
    // If the image lists cannot be set up, creation is aborted.
    if (!SetUpGridImages(*this, m_images, m_cellImages, m_cxImage, m_cyImage))
        return -1;

    // Made without WS_VISIBLE and with a placeholder size; DrawItem moves it beside the Personal
    // Selections row and shows it.
    m_editButton.Create("Edit", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), this, IDC_EDIT_BUTTON);
    m_editButton.SetFont(GetFont());
    m_currentItem = nullptr;
    m_showAll = nullptr;
    m_style = SELECTION_CHAMP_TRACK;
    InsertColumn(0, "", LVCFMT_LEFT, 200);
    return 0;
}

// ---- item records ----

int CXSuperGridCtrlCampCirc::KindOf(const CTreeItem* item)
{
    // 0 for a null item or one without info, so such an item matches no kind bit; the id readers
    // give -1.
    return item && item->m_info ? item->m_info->m_value : 0;
}

int CXSuperGridCtrlCampCirc::Id1Of(const CTreeItem* item)
{
    return item && item->m_info ? static_cast<int>(item->m_info->m_callerWord1) : -1;
}

int CXSuperGridCtrlCampCirc::Id2Of(const CTreeItem* item)
{
    return item && item->m_info ? static_cast<int>(item->m_info->m_callerWord2) : -1;
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrlCampCirc::AddItem(CTreeItem* parent, const CString& text, int kind, int id1,
                                                             int id2, int image)
{
    auto* info = new CItemInfo;
    info->SetItemText(text);
    info->SetImage(image);
    info->m_value = kind;
    // The ids are kept as DWORD: -1 is stored as 0xFFFFFFFF and Id1Of and Id2Of cast it back to
    // -1.
    info->m_callerWord1 = static_cast<DWORD>(id1);
    info->m_callerWord2 = static_cast<DWORD>(id2);
    return parent ? InsertItem(parent, info, FALSE) : InsertRootItem(info);
}

// ---- filling ----

BOOL CXSuperGridCtrlCampCirc::Fill()
{
    std::vector<ChampionshipTracks> championships;
    // The catalogue is read before the tree is cleared, so on a database error the old tree stays
    // and FALSE is returned.
    try {
        championships = ReadChampionshipTracks();
    } catch (CDBException* e) {
        ShowCatalogueReadError(e);
        return FALSE;
    }
    DeleteAll();
    // Reset because RebuildHeading makes a new heading only when its pointer is null.
    m_personal = m_byCriteria = m_bySelection = nullptr;
    m_editButton.ShowWindow(SW_HIDE);
    m_style = CSelezionePersonale::GetStyle();
    int period = CSelezionePersonale::GetPeriod();
    int championship = -1, track = -1;
    // Championship and track are read only in champ-track style; otherwise they stay -1 and
    // FillChampionships matches no championship.
    if (m_style == SELECTION_CHAMP_TRACK) {
        championship = CSelezionePersonale::GetChampionship();
        track = CSelezionePersonale::GetTrack();
    }

    m_showAll = AddItem(nullptr, "Show all", KIND_SHOW_ALL, -1, -1, IMAGE_HEADING);
    // Show all is current by default; the steps below may move the current item deeper.
    m_currentItem = m_showAll;

    CTreeItem* champTrack = AddItem(m_showAll, "Championship/Track", KIND_CHAMP_TRACK, -1, -1, IMAGE_HEADING);
    // In champ-track style the heading becomes current unless championship or track is -2, the
    // value ApplyCurrentFixedItem writes for Show all, which keeps Show all current.
    // FillChampionships may then move the current item to the stored championship or track.
    if (!m_currentItem || (m_style == SELECTION_CHAMP_TRACK && championship != -2 && track != -2))
        m_currentItem = champTrack;
    FillChampionships(champTrack, championships, championship, track);

    CTreeItem* historical = AddItem(m_showAll, "Historical", KIND_HISTORICAL, -1, -1, IMAGE_HEADING);
    // In historical style the heading becomes current, and the period loop moves it to the item
    // whose code matches the stored period.
    if (!m_currentItem || m_style == SELECTION_HISTORICAL)
        m_currentItem = historical;
    for (const PeriodItem& p : PERIODS) {
        CTreeItem* item = AddItem(historical, p.text, p.kind, -1, -1, IMAGE_PERIOD);
        if (m_style == SELECTION_HISTORICAL && period == p.code)
            m_currentItem = item;
    }

    m_personal = AddItem(m_showAll, "Personal Selections", KIND_PERSONAL, -1, -1, IMAGE_HEADING);
    // In custom style this moves the current item to the Personal Selections heading, or to the
    // stored selection when its id matches.
    RefillPersonal();

    // The row SelectNode returns tells Expand where the current item sits.
    int row = SelectNode(m_currentItem);
    Expand(m_currentItem, row);
    return TRUE;
}

std::vector<CXSuperGridCtrlCampCirc::ChampionshipTracks> CXSuperGridCtrlCampCirc::ReadChampionshipTracks()
{
    std::vector<ChampionshipTracks> championships;
    IDBFileDRKDragster* db = theApp.GetTestDatabase();
    // Without a database or a test recordset the list is empty, and the tree shows no
    // championships.
    if (!db || !m_tests)
        return championships;
    // Thousands of pair lookups: one read of the file instead of one per lookup.
    TestDbReadScope read(db);
    const auto tracks = ReadNameTable(db, NAME_TABLE_TRACKS);
    for (const auto& [champName, champCode] : ReadNameTable(db, NAME_TABLE_CHAMPIONSHIPS)) {
        ChampionshipTracks championship{champName, champCode, {}};
        for (const auto& [trackName, trackCode] : tracks) {
            PROVA_DB probe;
            probe.CODICE_CAMPIONATO = champCode;
            probe.CODICE_PISTA = trackCode;
            // A pair is kept only when Find returns 1 for a probe with both codes. 3 championships
            // and 40 tracks make 120 lookups.
            if (m_tests->Find(&probe, -12, nullptr) == 1)
                championship.tracks.emplace_back(trackName, trackCode);
        }
        // A championship with no track found is left out of the tree.
        if (!championship.tracks.empty())
            championships.push_back(std::move(championship));
    }
    return championships;
}

void CXSuperGridCtrlCampCirc::FillChampionships(CTreeItem* heading, const std::vector<ChampionshipTracks>& championships,
                                                int championship, int track)
{
    for (const ChampionshipTracks& champ : championships) {
        CTreeItem* champItem = AddItem(heading, champ.name, KIND_CHAMPIONSHIP, champ.code, -1, IMAGE_CHAMPIONSHIP);
        for (const auto& [trackName, trackCode] : champ.tracks) {
            CTreeItem* trackItem = AddItem(champItem, trackName, KIND_TRACK, champ.code, trackCode, IMAGE_TRACK);
            // A track item is current only when both its championship and track codes match the
            // stored ones.
            if (trackCode == track && champ.code == championship)
                m_currentItem = trackItem;
        }
        // With no stored track (-1), the championship item itself is current.
        if (track == -1 && champ.code == championship)
            m_currentItem = champItem;
    }
}

void CXSuperGridCtrlCampCirc::RebuildHeading(CTreeItem*& heading, const char* text, int kind)
{
    if (heading) {
        // An open heading that has a row in the list (index 0 or more) is collapsed before its
        // children go.
        if (!IsCollapsed(heading) && GetItemIndex(heading) >= 0)
            Collapse(heading);
        // Deletes the first child each time until none are left, so no position is reused after a
        // deletion.
        while (ItemHasChildren(heading)) {
            POSITION pos = GetChildHeadPosition(heading);
            DeleteTreeItem(GetNextChild(heading, pos), TRUE);
        }
    } else {
        // A missing heading is made under m_personal, so m_personal must already exist.
        heading = AddItem(m_personal, text, kind, -1, -1, IMAGE_HEADING);
    }
}

void CXSuperGridCtrlCampCirc::RefillPersonal()
{
    m_style = CSelezionePersonale::GetStyle();
    int chosenId = CSelezionePersonale::GetCustomSelection();
    // The items below the two headings go: a current item among them falls back to their root.
    for (CTreeItem* heading : {m_byCriteria, m_bySelection})
        if (heading && m_currentItem != heading && IsInSubtree(heading, m_currentItem))
            m_currentItem = m_personal;
    RebuildHeading(m_byCriteria, "By Criteria", KIND_BY_CRITERIA);
    RebuildHeading(m_bySelection, "By Selection", KIND_BY_SELECTION);
    // In custom style the current item first goes to the Personal Selections heading;
    // InsertSelections then moves it to the item whose id is the stored custom selection.
    if (m_style == SELECTION_CUSTOM)
        m_currentItem = m_personal;
    if (m_style != SELECTION_CUSTOM)
        chosenId = 0; // ids are positive: nothing matches
    CSelezionePersonale::GetCriteria(m_criteria);
    InsertSelections(m_byCriteria, m_criteria, KIND_BY_CRITERIA, chosenId);
    CSelezionePersonale::GetBySelectionCriteria(m_bySelectionCriteria);
    InsertSelections(m_bySelection, m_bySelectionCriteria, KIND_BY_SELECTION, chosenId);
    HighlightCurrentItem();
}

// The run grid is about to list the current item's runs: the highlight goes to its row, or to none
// while it lies in a closed heading (opening that heading highlights it), so that no row the grid
// no longer follows stays highlighted. The headings stay as they are.
void CXSuperGridCtrlCampCirc::HighlightCurrentItem()
{
    // GetItemIndex gives -1 for an item with no row, such as one under a closed heading.
    const int row = m_currentItem ? GetItemIndex(m_currentItem) : -1;
    if (row >= 0)
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    else if (const int highlighted = GetSelectedItem(); highlighted >= 0)
        SetItemState(highlighted, 0, LVIS_SELECTED);
}

void CXSuperGridCtrlCampCirc::InsertSelections(CTreeItem* parent, const CustomSelectList& list, int kind, int chosenId)
{
    for (const CustomSelectParam& selection : list) {
        CTreeItem* item = AddItem(parent, selection.name, kind, selection.item_id, -1, IMAGE_PERSONAL);
        if (selection.item_id == chosenId)
            m_currentItem = item;
        // Nested selections become child items, depth-first, and the chosen id is searched at
        // every depth.
        InsertSelections(item, selection.children, kind, chosenId);
    }
}

// ---- applying the choice ----

bool CXSuperGridCtrlCampCirc::ApplyCurrentItem()
{
    // Fixed kinds are tried first. Because ApplyCurrentFixedItem always writes champ-track style
    // with -1/-1 first, a personal item leaves those values in the store and then switches it to
    // custom style.
    if (ApplyCurrentFixedItem())
        return true;
    int kind = KindOf(m_currentItem);
    if (!(kind & KIND_PERSONAL))
        return false;
    m_style = SELECTION_CUSTOM;
    CSelezionePersonale::SetStyle(SELECTION_CUSTOM);
    CSelezionePersonale::SetCustomSelection(Id1Of(m_currentItem));
    return true;
}

bool CXSuperGridCtrlCampCirc::ApplyCurrentFixedItem()
{
    // Style first: the store takes a championship and track only in that style.
    CSelezionePersonale::SetStyle(SELECTION_CHAMP_TRACK);
    CSelezionePersonale::SetChampionship(-1);
    CSelezionePersonale::SetTrack(-1);
    int kind = KindOf(m_currentItem);
    // Show all writes -2 for both, which Fill reads back to keep Show all current; m_style is left
    // unchanged.
    if (kind & KIND_SHOW_ALL) {
        CSelezionePersonale::SetChampionship(-2);
        CSelezionePersonale::SetTrack(-2);
        return true;
    }
    if (kind & KIND_CHAMP_TRACK) {
        m_style = SELECTION_CHAMP_TRACK;
        // A track item also sets its track; a championship item leaves the track at -1.
        if (HasBits(kind, KIND_TRACK))
            CSelezionePersonale::SetTrack(Id2Of(m_currentItem));
        CSelezionePersonale::SetChampionship(Id1Of(m_currentItem));
        return true;
    }
    if (kind & KIND_HISTORICAL) {
        m_style = SELECTION_HISTORICAL;
        CSelezionePersonale::SetStyle(SELECTION_HISTORICAL);
        int code = PERIOD_NONE;
        // Kinds are compared exactly, so the Historical heading itself matches no entry and writes
        // PERIOD_NONE.
        for (const PeriodItem& p : PERIODS)
            if (kind == p.kind)
                code = p.code;
        CSelezionePersonale::SetPeriod(code);
        return true;
    }
    // Any other kind returns false, with the store left in champ-track style at -1/-1.
    return false;
}

bool CXSuperGridCtrlCampCirc::IsPersonalSelectionItem() const
{
    int kind = KindOf(m_currentItem);
    // Headings are added with id -1, so only actual selections count here.
    return (kind == KIND_BY_CRITERIA || kind == KIND_BY_SELECTION) && Id1Of(m_currentItem) != -1;
}

bool CXSuperGridCtrlCampCirc::IsExplicitRunSelectionItem() const
{
    return KindOf(m_currentItem) == KIND_BY_SELECTION && Id1Of(m_currentItem) != -1;
}

// Depth-first: the first item with the id is removed, at any depth. The loop returns right after
// erase, so the erased iterator is never advanced.
bool CXSuperGridCtrlCampCirc::RemoveFromList(CustomSelectList& list, int id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->item_id == id) {
            list.erase(it);
            return true;
        }
        if (RemoveFromList(it->children, id))
            return true;
    }
    return false;
}

bool CXSuperGridCtrlCampCirc::RemoveCurrentSelection(CustomSelectList* list)
{
    int kind = KindOf(m_currentItem);
    bool criteria = HasBits(kind, KIND_BY_CRITERIA);
    // Returns false for an item outside the two personal kinds, or for an id the list does not
    // hold. On success the member list is written back to the store and the personal branch is
    // rebuilt.
    if (!criteria && !HasBits(kind, KIND_BY_SELECTION))
        return false;
    CustomSelectList& own = criteria ? m_criteria : m_bySelectionCriteria;
    if (!RemoveFromList(list ? *list : own, Id1Of(m_currentItem)))
        return false;
    if (criteria)
        CSelezionePersonale::SetCriteria(own);
    else
        CSelezionePersonale::SetBySelectionCriteria(own);
    RefillPersonal();
    return true;
}

// ---- mouse ----

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrlCampCirc::ItemAt(CPoint point) const
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    // SubItemHitTest is not const, hence the cast; a miss gives a null item.
    const_cast<CXSuperGridCtrlCampCirc*>(this)->SubItemHitTest(&hit);
    return hit.iItem == -1 ? nullptr : GetTreeItem(hit.iItem);
}

bool CXSuperGridCtrlCampCirc::ShowChoiceOf(CTreeItem* item, bool always)
{
    CTreeItem* shown = m_currentItem;
    // The current item and the store are saved before the item is applied, so they can be put
    // back.
    const StoredChoice before = StoredChoice::Read();
    m_currentItem = item;
    ApplyCurrentItem();
    // For a right-click on the choice already shown, the store is unchanged and the parent is not
    // asked.
    if (!always && StoredChoice::Read() == before)
        return true;
    CWnd* parent = GetParent();
    // With no parent, or any answer other than CHOICE_NOT_SHOWN, the new choice stands.
    if (!parent || parent->SendMessage(WM_CAMBIATA_SELEZIONE_CAMPCIRC, 0, 0) != CHOICE_NOT_SHOWN)
        return true;
    // Otherwise a Remove, Export or Hide would act on runs the racer takes for the new choice.
    before.Restore();
    // m_style and the current item are put back too, and the old row is selected again.
    m_style = before.style;
    m_currentItem = shown;
    if (shown)
        SelectNode(shown);
    return false;
}

void CXSuperGridCtrlCampCirc::OnItemClick(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    // A left click always asks the parent, even when the choice did not change.
    if (CTreeItem* item = ItemAt(reinterpret_cast<NMITEMACTIVATE*>(notify)->ptAction))
        ShowChoiceOf(item, true);
}

void CXSuperGridCtrlCampCirc::OnRightClick(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    CPoint point = reinterpret_cast<NMITEMACTIVATE*>(notify)->ptAction;
    CTreeItem* item = ItemAt(point);
    // The menu's commands act on the current item and the store's choice: the run grid shows its
    // runs first, and a choice it cannot show offers no menu.
    if (item && ShowChoiceOf(item, false))
        ShowPopupMenu(point);
}

void CXSuperGridCtrlCampCirc::ShowPopupMenu(CPoint client)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_SELECTION_EDIT, "Edit Selection");
    // Edit Selection is the bold default item; the three personal-selection items are added only
    // for an actual selection.
    menu.SetDefaultItem(0, TRUE);
    if (IsPersonalSelectionItem()) {
        menu.InsertMenu(1, MF_BYPOSITION | MF_STRING, ID_SELECTION_REMOVE, "Remove Selection");
        menu.InsertMenu(2, MF_BYPOSITION | MF_SEPARATOR);
        menu.InsertMenu(3, MF_BYPOSITION | MF_STRING, ID_SELECTION_ADD_SUBITEM, "Add Subitem to Selection");
    }
    ClientToScreen(&client);
    // The menu's commands go to the main window, not to this grid.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, client.x, client.y, theApp.m_pMainWnd);
}

void CXSuperGridCtrlCampCirc::OnEditButton()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_TASTO_EDIT_CUSTOM, 0, 0);
}

bool CXSuperGridCtrlCampCirc::DropTargetAt(CPoint point, int& id)
{
    id = -1;
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (hit.iItem == -1)
        return false;
    CTreeItem* item = GetTreeItem(hit.iItem);
    int kind = KindOf(item);
    // Only an actual By Selection item is a drop target: its id is returned with true. Otherwise
    // id gets the item's kind; for example, hovering over the By Selection heading gives
    // KIND_BY_SELECTION and false, and opens that heading.
    if (kind == KIND_BY_SELECTION && Id1Of(item) >= 0) {
        id = Id1Of(item);
        return true;
    }
    id = kind;
    if (item == m_personal || item == m_bySelection) {
        Expand(item, hit.iItem);
        InvalidateItem(hit.iItem);
    }
    return false;
}

// ---- hooks ----

void CXSuperGridCtrlCampCirc::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CXSuperGridCtrl::DrawItem(dis);
    int row = static_cast<int>(dis->itemID);
    // Only the Personal Selections row moves the Edit button, and only once the button exists.
    if (!m_personal || GetTreeItem(row) != m_personal || !m_editButton.m_hWnd)
        return;
    CRect icon, bounds;
    GetItemRect(row, &icon, LVIR_ICON);
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    // Measured on the row's own device context, in the font its text was drawn with.
    CDC* dc = CDC::FromHandle(dis->hDC);
    // The button starts 4 pixels after the heading's text and reaches the window's width: with an
    // icon ending at 20, text 110 wide and a 300-wide window, x is 134 and the width 166.
    int x = icon.right + dc->GetTextExtent(m_personal->m_info->GetItemText()).cx + 4;
    CRect window;
    GetWindowRect(&window);
    m_editButton.SetWindowPos(nullptr, x, bounds.top, window.Width() - x, bounds.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_editButton.ShowWindow(SW_SHOW);
}

int CXSuperGridCtrlCampCirc::GetItemIcon(CTreeItem* item)
{
    if (!item || !item->m_info)
        return 0;
    int image = item->m_info->GetImage();
    if (image != -1)
        return image;
    // For an item with no image: 2 for a leaf, 1 for a closed parent, 0 for an open one.
    if (!ItemHasChildren(item))
        return 2;
    return IsCollapsed(item) ? 1 : 0;
}

// Left-button presses on cells do nothing here; clicks are handled in OnItemClick.
void CXSuperGridCtrlCampCirc::OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO*) {}

// No drag image is made, whatever the row.
CImageList* CXSuperGridCtrlCampCirc::CreateTreeDragImage(int) { return nullptr; }

BOOL CXSuperGridCtrlCampCirc::OnItemExpanding(CTreeItem* item, int)
{
    // Opening the current item's parent selects the current item again, so it is highlighted once
    // its row exists.
    if (m_currentItem && GetParentItem(m_currentItem) == item)
        SelectNode(m_currentItem);
    return TRUE;
}

BOOL CXSuperGridCtrlCampCirc::OnItemCollapsing(CTreeItem* item)
{
    // Closing Show all takes the Personal Selections row away, so the Edit button is hidden;
    // DrawItem shows it again when that row is drawn.
    if (item == m_showAll)
        m_editButton.ShowWindow(SW_HIDE);
    return TRUE;
}
