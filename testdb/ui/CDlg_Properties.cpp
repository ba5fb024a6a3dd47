/*
 * Edits one test's properties. The texts come from a run file object into the public string
 * members, and the four lookups (championship, driver, track, vehicle) are filled from the
 * database's name tables. The constructor or DoModalForFile reads the file first. OnInitDialog
 * then fills the combos and adds any missing name to its table. A 100 ms timer then keeps reading
 * the edits and enables OK only while the test name is non-empty. OnOK turns each combo's
 * selection into a code and a name. PartsOf maps a Lookup to its combo, name member, code member
 * and table, and every per-lookup method goes through it.
 */
#include "testdb/ui/CDlg_Properties.h"

#include "app/CQORGestioneUtility.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "testdb/TestDbRecords.h"
#include "testdb/ui/CDlg_ModifTabDB.h"
#include "testdb/ui/NameTables.h"

BEGIN_MESSAGE_MAP(CDlg_Properties, CDialog)
ON_WM_TIMER()
ON_CONTROL(EN_CHANGE, IDC_TEST_NAME, OnChangeTestName)
ON_CONTROL(EN_KILLFOCUS, IDC_TEST_COMMENTS, OnKillFocusComments)
ON_CONTROL(CBN_SELCHANGE, IDC_TRACK_COMBO, OnSelChangeTrack)
ON_CONTROL(CBN_SELCHANGE, IDC_VEHICLE_COMBO, OnSelChangeVehicle)
ON_CONTROL(CBN_SELCHANGE, IDC_DRIVER_COMBO, OnSelChangeDriver)
ON_CONTROL(CBN_SELCHANGE, IDC_CHAMPIONSHIP_COMBO, OnSelChangeChampionship)
ON_BN_CLICKED(IDC_TRACK_EDIT_TABLE, OnEditTrack)
ON_BN_CLICKED(IDC_VEHICLE_EDIT_TABLE, OnEditVehicle)
ON_BN_CLICKED(IDC_DRIVER_EDIT_TABLE, OnEditDriver)
ON_BN_CLICKED(IDC_CHAMPIONSHIP_EDIT_TABLE, OnEditChampionship)
END_MESSAGE_MAP()

namespace {

// MAX_TEST_NAME also bounds the championship bytes read from the file, besides limiting the name
// edit.
constexpr int MAX_TEST_NAME = 39;
constexpr int MAX_COMMENTS = 199;
constexpr int MAX_EXTRA_TEXT = 299;

// Each value is used twice by OnInitDialog: as the id of the static control and as the id of the
// icon loaded into it.
const int LABEL_ICONS[] = {IDI_LABEL_NAME, IDI_LABEL_TRACK, IDI_LABEL_VEHICLE,
                           IDI_LABEL_DRIVER, IDI_LABEL_CHAMPIONSHIP, IDI_LABEL_COMMENTS};

// Zeroes every 0xCC byte anywhere in the array, not only past the text: {'A', 0xCC, 0xCC} becomes
// {'A', 0, 0}.
template <size_t N>
void ClearFiller(char (&field)[N])
{
    for (char& byte : field)
        if (static_cast<unsigned char>(byte) == 0xCC)
            byte = 0;
}

// Strips every single quote, so "it's" becomes "its".
void RemoveApostrophes(CString& text)
{
    text.Remove('\'');
}

} // namespace

CDlg_Properties::CDlg_Properties(IDBFileDRKDragster* database, BOOL lookupsEnabled, CDRK* file, CWnd* parent) :
    CDialog(IDD_TEST_PROPERTIES, parent), m_bLookupsEnabled(lookupsEnabled), m_pDatabase(database)
{
    // When the header is not read, m_pFile stays null, and DoModalForFile then needs a file of its
    // own.
    if (file && file->IsHeaderRead()) {
        m_pFile = file;
        ReadFromFile(file);
    }
}

void CDlg_Properties::ReadFromFile(CDRK* file)
{
    const DRK_DESCRIPTION& description = file->GetDescription();
    m_strComments = StoredTextToString(description.comment);
    m_strTestName = StoredTextToString(description.testName);
    m_strDriver = StoredTextToString(description.driver);
    m_strTrack = StoredTextToString(description.track);
    m_strVehicle = StoredTextToString(description.vehicle);
    // The extension is taken by reference because the filler is cleared in the file object itself,
    // before the bytes become strings.
    DRK_DESCRIPTION_EXT& extension = file->GetDescriptionExt();
    ClearFiller(extension.championship);
    ClearFiller(extension.extraText);
    ClearFiller(extension.extraText2);
    m_strChampionship = StoredBytesToString(extension.championship, MAX_TEST_NAME);
    // The lengths passed are 39, 255 and 299 bytes for championship, hidden text and extra text.
    m_strHiddenText = StoredBytesToString(extension.extraText, 255);
    m_strExtraText = StoredBytesToString(extension.extraText2, MAX_EXTRA_TEXT);
}

int CDlg_Properties::DoModalForFile(CDRK* file)
{
    // A newly given open file replaces the kept one. A null or unread file falls back to the kept
    // file, and with neither the dialog is not shown.
    if (file && file->IsHeaderRead()) {
        m_pFile = file;
        ReadFromFile(file);
    } else if (!m_pFile) {
        AfxMessageBox("It's impossible to modify test properties: the file is closed.", MB_OK);
        return -1;
    }
    return static_cast<int>(DoModal());
}

void CDlg_Properties::WriteTextsToFile(CDRK* file) const
{
    DRK_DESCRIPTION& description = file->GetDescription();
    // Each text is stored with its own field's size. The extra text and the hidden text are not
    // written back.
    CUtilityRun::StoreText(description.testName, sizeof description.testName, m_strTestName);
    CUtilityRun::StoreText(description.comment, sizeof description.comment, m_strComments);
    CUtilityRun::StoreText(description.driver, sizeof description.driver, m_strDriver);
    CUtilityRun::StoreText(description.track, sizeof description.track, m_strTrack);
    CUtilityRun::StoreText(description.vehicle, sizeof description.vehicle, m_strVehicle);
    DRK_DESCRIPTION_EXT& extension = file->GetDescriptionExt();
    CUtilityRun::StoreText(extension.championship, sizeof extension.championship, m_strChampionship);
}

// The four codes stay -1 unless OnOK ran with an item selected in that combo.
void CDlg_Properties::WriteChoicesToTest(PROVA_DB& test) const
{
    test.NOME_PROVA = m_strTestName;
    test.COMMENTO = m_strComments;
    test.CODICE_VEICOLO = m_nVehicle;
    test.CODICE_PILOTA = m_nDriver;
    test.CODICE_CAMPIONATO = m_nChampionship;
    test.CODICE_PISTA = m_nTrack;
}

CDlg_Properties::LookupParts CDlg_Properties::PartsOf(Lookup lookup)
{
    switch (lookup) {
    case LOOKUP_CHAMPIONSHIP:
        return {&m_combos[lookup], &m_strChampionship, &m_nChampionship, NAME_TABLE_CHAMPIONSHIPS, "TAB_CAMPIONATI"};
    case LOOKUP_DRIVER: return {&m_combos[lookup], &m_strDriver, &m_nDriver, NAME_TABLE_DRIVERS, "TAB_PILOTI"};
    case LOOKUP_TRACK: return {&m_combos[lookup], &m_strTrack, &m_nTrack, NAME_TABLE_TRACKS, "TAB_PISTE"};
    // The default branch serves LOOKUP_VEHICLE.
    default: return {&m_combos[lookup], &m_strVehicle, &m_nVehicle, NAME_TABLE_VEHICLES, "TAB_VEICOLI"};
    }
}

void CDlg_Properties::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TEST_NAME, m_editName);
    DDX_Control(dx, IDC_TEST_COMMENTS, m_editComments);
    // The combos are bound only as controls. Their names reach the members through FillLookup,
    // OnSelChange and OnOK, not through DDX.
    DDX_Control(dx, IDC_CHAMPIONSHIP_COMBO, m_combos[LOOKUP_CHAMPIONSHIP]);
    DDX_Control(dx, IDC_DRIVER_COMBO, m_combos[LOOKUP_DRIVER]);
    DDX_Control(dx, IDC_TRACK_COMBO, m_combos[LOOKUP_TRACK]);
    DDX_Control(dx, IDC_VEHICLE_COMBO, m_combos[LOOKUP_VEHICLE]);
    DDX_Text(dx, IDC_TEST_NAME, m_strTestName);
    DDX_Text(dx, IDC_TEST_COMMENTS, m_strComments);
    DDX_Text(dx, IDC_TEST_EXTRA_TEXT, m_strExtraText);
}

void CDlg_Properties::FillLookup(Lookup lookup)
{
    LookupParts parts = PartsOf(lookup);
    parts.combo->ResetContent();
    // Items keep the order ReadNameTable returns, and each item's data holds the entry's code,
    // which OnOK reads back.
    for (const auto& [name, code] : ReadNameTable(m_pDatabase, parts.tableKind)) {
        const int index = parts.combo->AddString(name);
        parts.combo->SetItemData(index, static_cast<DWORD_PTR>(code));
    }
    parts.combo->SetCurSel(FindExactItem(*parts.combo, *parts.name));
}

BOOL CDlg_Properties::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int icon : LABEL_ICONS)
        SendDlgItemMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(icon))));
    // Quotes are stripped before the names are looked up or inserted, so a quoted name from the
    // file is matched without its quotes.
    for (CString* name : {&m_strDriver, &m_strTrack, &m_strVehicle, &m_strChampionship})
        RemoveApostrophes(*name);
    m_editName.SetLimitText(MAX_TEST_NAME);
    m_editComments.SetLimitText(MAX_COMMENTS);
    SendDlgItemMessage(IDC_TEST_EXTRA_TEXT, EM_SETLIMITTEXT, MAX_EXTRA_TEXT);
    CenterWindow();
    for (Lookup lookup : {LOOKUP_CHAMPIONSHIP, LOOKUP_DRIVER, LOOKUP_TRACK, LOOKUP_VEHICLE})
        FillLookup(lookup);
    // Every name the file gives (or "None") becomes an entry of its table.
    for (Lookup lookup : {LOOKUP_VEHICLE, LOOKUP_DRIVER, LOOKUP_TRACK, LOOKUP_CHAMPIONSHIP}) {
        LookupParts parts = PartsOf(lookup);
        // An empty name becomes "None" so that every lookup has a table entry to select.
        if (parts.name->IsEmpty())
            *parts.name = "None";
        if (FindNameCode(m_pDatabase, parts.tableKind, *parts.name) < 0) {
            InsertName(m_pDatabase, parts.tableKind, *parts.name);
            // Refilled so that the inserted name shows up with its new code as item data.
            FillLookup(lookup);
        }
        parts.combo->SetCurSel(FindExactItem(*parts.combo, *parts.name));
    }
    UpdateData(FALSE);
    // Taken after UpdateData(FALSE), so the snapshot equals what the edits show. OnCancel compares
    // against it.
    m_openedName = m_strTestName;
    m_openedComments = m_strComments;
    // Only the combos and the four edit-table buttons follow the flag; the name and comment edits
    // stay editable.
    for (Lookup lookup : {LOOKUP_CHAMPIONSHIP, LOOKUP_DRIVER, LOOKUP_TRACK, LOOKUP_VEHICLE})
        m_combos[lookup].EnableWindow(m_bLookupsEnabled);
    for (int button : {IDC_TRACK_EDIT_TABLE, IDC_VEHICLE_EDIT_TABLE, IDC_DRIVER_EDIT_TABLE, IDC_CHAMPIONSHIP_EDIT_TABLE})
        GetDlgItem(button)->EnableWindow(m_bLookupsEnabled);
    SetTimer(REFRESH_TIMER, 100);
    return TRUE;
}

void CDlg_Properties::OnTimer(UINT_PTR id)
{
    if (id != REFRESH_TIMER)
        return;
    // The timer is stopped while the edits are read, then restarted, so ticks never pile up.
    KillTimer(REFRESH_TIMER);
    // Every tick overwrites the name, comments and extra text members with what the edits hold.
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(!m_strTestName.IsEmpty());
    SetTimer(REFRESH_TIMER, 100);
}

void CDlg_Properties::OnChangeTestName()
{
    RemoveForbiddenCharsFromEdit(&m_editName);
}

void CDlg_Properties::OnKillFocusComments()
{
    UpdateData(TRUE);
}

void CDlg_Properties::OnSelChange(Lookup lookup)
{
    LookupParts parts = PartsOf(lookup);
    const int selected = parts.combo->GetCurSel();
    // With no selection, the name member keeps its previous text.
    if (selected >= 0)
        parts.combo->GetLBText(selected, *parts.name);
    // The edits are read first, so that text typed since the last tick stays.
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CDlg_Properties::EditTable(Lookup lookup)
{
    LookupParts parts = PartsOf(lookup);
    const int selected = parts.combo->GetCurSel();
    CString remembered;
    // When nothing is selected, remembered stays empty.
    if (selected >= 0)
        parts.combo->GetLBText(selected, remembered);
    // The editor's list is sorted and this one is in table order: the entry is found there by name.
    CDlg_ModifTabDB editor(m_pDatabase, parts.tableName, SortedIndexOfName(m_pDatabase, parts.tableKind, remembered),
                           this);
    const INT_PTR result = editor.DoModal();
    FillLookup(lookup);
    const int again = FindExactItem(*parts.combo, remembered);
    // After OK, or when the remembered entry is gone (deleted or renamed), the editor's chosen
    // name is selected. Example: "Monza" renamed to "Monza GP" and OK gives "Monza GP". After
    // Cancel, an entry still present is selected again.
    if (result == IDOK || again < 0)
        parts.combo->SetCurSel(FindExactItem(*parts.combo, editor.GetSelectedName()));
    else
        parts.combo->SetCurSel(again);
    // Copies the final selection into the name member.
    OnSelChange(lookup);
}

void CDlg_Properties::OnOK()
{
    UpdateData(TRUE);
    // "Test_DRK" replaces an empty name.
    if (m_strTestName.IsEmpty())
        m_strTestName = "Test_DRK";
    for (Lookup lookup : {LOOKUP_CHAMPIONSHIP, LOOKUP_DRIVER, LOOKUP_TRACK, LOOKUP_VEHICLE}) {
        LookupParts parts = PartsOf(lookup);
        const int selected = parts.combo->GetCurSel();
        *parts.code = selected >= 0 ? static_cast<int>(parts.combo->GetItemData(selected)) : -1;
        if (selected >= 0)
            parts.combo->GetLBText(selected, *parts.name);
    }
    UpdateData(FALSE);
    // The timer is killed before the dialog ends so that no tick reaches a closing window.
    KillTimer(REFRESH_TIMER);
    EndDialog(IDOK);
}

void CDlg_Properties::OnCancel()
{
    CString name, comments;
    GetDlgItemText(IDC_TEST_NAME, name);
    GetDlgItemText(IDC_TEST_COMMENTS, comments);
    // Only the name and comment edits are compared. Changed combos or extra text close the dialog
    // without asking, and any answer but Yes keeps it open.
    if ((name != m_openedName || comments != m_openedComments) &&
        AfxMessageBox("All changes will be lost. Do you confirm the operation?", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    KillTimer(REFRESH_TIMER);
    EndDialog(IDCANCEL);
}
