/*
 * Edits one name table of the test database, chosen from the table name: the left list shows the
 * table's entries with their codes as item data, and the right list the tests that use the
 * selected entry. Add, rename and delete go straight to the database, after which the list is
 * reread and an entry selected again. A 200 ms timer keeps the buttons in step with the edit box
 * and the selection. Code 0 is the default entry: it can't be renamed or deleted, and deleting
 * another entry sets its tests to 0.
 */
#include "testdb/ui/CDlg_ModifTabDB.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/ui/NameTables.h"

BEGIN_MESSAGE_MAP(CDlg_ModifTabDB, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_TABLE_ADD, OnAdd)
ON_BN_CLICKED(IDC_TABLE_MODIFY, OnModify)
ON_BN_CLICKED(IDC_TABLE_DELETE, OnDelete)
ON_CONTROL(LBN_SELCHANGE, IDC_TABLE_VALUES, OnSelChangeValues)
ON_CONTROL(EN_CHANGE, IDC_TABLE_VALUE_EDIT, OnChangeEdit)
ON_CONTROL(EN_SETFOCUS, IDC_TABLE_VALUE_EDIT, OnSetFocusEdit)
ON_CONTROL(EN_KILLFOCUS, IDC_TABLE_VALUE_EDIT, OnKillFocusEdit)
END_MESSAGE_MAP()

namespace {

// Per kind: window caption, icon, edit-box character limit and the Find mode that searches tests
// by that kind's code.
struct KindLook
{
    const char* caption;
    int icon;
    int limit;
    int testFilterMode;  // the tests of an entry
};

// Kinds 1 to 4.
const KindLook KINDS[] = {
    {"Vehicle", IDI_VEHICLE, 39, -8},
    {"Driver", IDI_DRIVER, 39, -9},
    {"Championship", IDI_CHAMPIONSHIP, 100, -10},
    {"Track", IDI_TRACK, 39, -7},
};

bool IsTableKind(int kind)
{
    return kind >= NAME_TABLE_VEHICLES && kind <= NAME_TABLE_TRACKS;
}

// The test's code for the kind's table.
int& TestCodeOf(PROVA_DB& test, int kind)
{
    // Tracks are the default case, so only table kinds give a meaningful field; WalkRelatedTests
    // checks the kind before calling this.
    switch (kind) {
    case NAME_TABLE_VEHICLES: return test.CODICE_VEICOLO;
    case NAME_TABLE_DRIVERS: return test.CODICE_PILOTA;
    case NAME_TABLE_CHAMPIONSHIPS: return test.CODICE_CAMPIONATO;
    default: return test.CODICE_PISTA;
    }
}

const char* const DEFAULT_ENTRY_REFUSAL = "It's impossible to modify the default value.";

// Calls visit with every test of the catalogue whose code for the kind's table is code, in the
// order the database returns them; the walk stands on that test while visit runs.
template <class Visit>
void WalkRelatedTests(IDBFileDRKDragster* database, int kind, int code, Visit visit)
{
    IRSDbProve* tests = database ? database->GetRSDbProve() : nullptr;
    // A negative code, as when nothing is selected, or a non-table kind walks nothing, leaving the
    // related-test list empty.
    if (code < 0 || !IsTableKind(kind) || !tests)
        return;
    PROVA_DB test;
    // The test record is given the code before the first Find.
    TestCodeOf(test, kind) = code;
    for (int found = tests->Find(&test, KINDS[kind - 1].testFilterMode, nullptr); found == 1;
         found = tests->Find(&test, TESTDB_FIND_NEXT, nullptr))
        visit(*tests, test);
}

} // namespace

CDlg_ModifTabDB::CDlg_ModifTabDB(IDBFileDRKDragster* database, CString tableName, int initialSelection,
                                 CWnd* parent) :
    CDialog(IDD_MODIF_TAB_DB, parent), m_nSelection(initialSelection), m_nKind(NameTableKindOf(tableName)),
    m_pDatabase(database)
{
}

void CDlg_ModifTabDB::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TABLE_VALUES, m_values);
    DDX_Control(dx, IDC_TABLE_RELATED_TESTS, m_relatedTests);
    DDX_Control(dx, IDC_TABLE_VALUE_EDIT, m_edit);
}

BOOL CDlg_ModifTabDB::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An unknown table name closes the dialog at once.
    if (m_nKind == NAME_TABLE_NONE) {
        OnCancel();
        return TRUE;
    }
    for (int button : {IDC_TABLE_ADD, IDC_TABLE_DELETE, IDC_TABLE_MODIFY})
        GetDlgItem(button)->EnableWindow(FALSE);
    if (IsTableKind(m_nKind)) {
        const KindLook& look = KINDS[m_nKind - 1];
        m_edit.SetLimitText(static_cast<UINT>(look.limit));
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(look.icon))));
        SetWindowText(look.caption);
    }
    m_relatedTests.EnableWindow(FALSE);
    FillValues();
    // An initial selection out of range falls back to the first entry; on an empty list
    // SelectEntry then selects nothing.
    if (m_nSelection < 0 || m_nSelection >= m_values.GetCount())
        m_nSelection = 0;
    SelectEntry(m_nSelection);
    SetTimer(BUTTON_TIMER, 200);
    m_edit.SetSel(0, -1);
    GotoDlgCtrl(&m_edit);
    // FALSE because the focus was just set to the edit box, with its text all selected.
    return FALSE;
}

void CDlg_ModifTabDB::FillValues()
{
    m_values.ResetContent();
    for (const auto& [name, code] : ReadNameTable(m_pDatabase, m_nKind)) {
        const int index = m_values.AddString(name);
        // The code is kept as item data because the list index is only a position.
        m_values.SetItemData(index, static_cast<DWORD_PTR>(code));
    }
}

int CDlg_ModifTabDB::SelectedCode() const
{
    const int selected = m_values.GetCurSel();
    // Gives -1 when nothing is selected, which WalkRelatedTests ignores.
    return selected >= 0 ? static_cast<int>(m_values.GetItemData(selected)) : -1;
}

void CDlg_ModifTabDB::SelectEntry(int index)
{
    // An empty list selects nothing: the edit box is emptied and no test is related.
    m_values.SetCurSel(index < m_values.GetCount() ? index : -1);
    OnSelChangeValues();
}

void CDlg_ModifTabDB::OnSelChangeValues()
{
    CString text;
    const int selected = m_values.GetCurSel();
    if (selected >= 0)
        m_values.GetText(selected, text);
    m_edit.SetWindowText(text);
    FillRelatedTests(SelectedCode());
}

void CDlg_ModifTabDB::FillRelatedTests(int code)
{
    m_relatedTests.ResetContent();
    WalkRelatedTests(m_pDatabase, m_nKind, code, [this](IRSDbProve&, const PROVA_DB& test) {
        const int index = m_relatedTests.AddString(test.NOME_PROVA + " (" + test.NOME_FILE + ")");
        m_relatedTests.SetItemData(index, static_cast<DWORD_PTR>(test.CODICE_PROVA));
    });
}

int CDlg_ModifTabDB::CountRelatedTests(int code) const
{
    int count = 0;
    WalkRelatedTests(m_pDatabase, m_nKind, code, [&count](IRSDbProve&, const PROVA_DB&) { ++count; });
    return count;
}

// The comparison ignores case, so "Track A" is refused while "TRACK A" is listed; empty text is
// refused too.
BOOL CDlg_ModifTabDB::IsAddEnabled() const
{
    CString text;
    m_edit.GetWindowText(text);
    if (text.IsEmpty())
        return FALSE;
    for (int i = 0; i < m_values.GetCount(); ++i) {
        CString entry;
        m_values.GetText(i, entry);
        if (entry.CompareNoCase(text) == 0)
            return FALSE;
    }
    return TRUE;
}

void CDlg_ModifTabDB::UpdateButtons()
{
    CString text;
    m_edit.GetWindowText(text);
    const bool selected = m_values.GetCurSel() >= 0;
    const int code = SelectedCode();
    // Delete and Modify need a selected entry other than the default; Modify also needs text in
    // the box.
    GetDlgItem(IDC_TABLE_DELETE)->EnableWindow(selected && code != 0);
    GetDlgItem(IDC_TABLE_ADD)->EnableWindow(IsAddEnabled());
    GetDlgItem(IDC_TABLE_MODIFY)->EnableWindow(selected && code != 0 && !text.IsEmpty());
}

void CDlg_ModifTabDB::OnTimer(UINT_PTR id)
{
    if (id == BUTTON_TIMER)
        UpdateButtons();
    Default();
}

CString CDlg_ModifTabDB::TakeEditText()
{
    CString text;
    m_edit.GetWindowText(text);
    // Apostrophes are stripped with a warning, and the box shows the cleaned text.
    if (text.Find('\'') >= 0) {
        AfxMessageBox("Inserted name can NOT use ' ' ' character.", MB_OK);
        text.Remove('\'');
    }
    m_edit.SetWindowText(text);
    return text;
}

void CDlg_ModifTabDB::SelectExactly(const CString& name)
{
    // After the reread the entry is found again by its exact name, since its position may have
    // changed.
    m_values.SetCurSel(FindExactItem(m_values, name));
    FillRelatedTests(SelectedCode());
}

void CDlg_ModifTabDB::OnAdd()
{
    const CString text = TakeEditText();
    if (!text.IsEmpty() && IsTableKind(m_nKind)) {
        InsertName(m_pDatabase, m_nKind, text);
        FillValues();
        SelectExactly(text);
    }
    // Cleared after each action so OnOK does not add the same text again.
    m_bEditChanged = FALSE;
}

void CDlg_ModifTabDB::OnModify()
{
    const int selected = m_values.GetCurSel();
    const CString text = TakeEditText();
    if (selected >= 0 && !text.IsEmpty()) {
        const int code = static_cast<int>(m_values.GetItemData(selected));
        // Code 0 is the default entry and keeps its name.
        if (code == 0) {
            AfxMessageBox(DEFAULT_ENTRY_REFUSAL, MB_OK);
            return;
        }
        if (IsTableKind(m_nKind)) {
            RenameEntry(m_pDatabase, m_nKind, code, text);
            FillValues();
            SelectExactly(text);
        }
    }
    m_bEditChanged = FALSE;
}

void CDlg_ModifTabDB::OnDelete()
{
    const int selected = m_values.GetCurSel();
    if (selected < 0)
        return;
    const int code = static_cast<int>(m_values.GetItemData(selected));
    if (code == 0) {
        AfxMessageBox(DEFAULT_ENTRY_REFUSAL, MB_OK);
        return;
    }
    // The question rests on the catalogue, not on the list, which another change may have left
    // showing other tests.
    if (CountRelatedTests(code) > 0 &&
        AfxMessageBox("The field in related tests will be set to 'None', continue?", MB_YESNO) != IDYES)
        return;
    // The walked tests drop the code before the entry itself is deleted.
    if (IsTableKind(m_nKind) && m_pDatabase && m_pDatabase->GetRSDbProve()) {
        // Each test the walk stands on falls back to the default entry, code 0.
        WalkRelatedTests(m_pDatabase, m_nKind, code, [this](IRSDbProve& tests, PROVA_DB& test) {
            TestCodeOf(test, m_nKind) = 0;
            tests.Update(&test, FALSE);
        });
        DeleteEntry(m_pDatabase, m_nKind, code);
    }
    // The first entry is selected and its tests listed, so the list always shows the selection's.
    FillValues();
    SelectEntry(0);
    m_bEditChanged = FALSE;
}

void CDlg_ModifTabDB::OnOK()
{
    // Enter with new, unlisted text in the box adds it and keeps the dialog open instead of
    // closing.
    if (m_bEditChanged && IsAddEnabled()) {
        OnAdd();
        return;
    }
    // The caller reads the chosen index and its text; with nothing selected these are -1 and an
    // empty name.
    m_nSelection = m_values.GetCurSel();
    m_strSelectedName.Empty();
    if (m_nSelection >= 0)
        m_values.GetText(m_nSelection, m_strSelectedName);
    KillTimer(BUTTON_TIMER);
    EndDialog(IDOK);
}

void CDlg_ModifTabDB::OnCancel()
{
    // Cancel reports no choice: index -1 and an empty name.
    m_nSelection = -1;
    m_strSelectedName.Empty();
    KillTimer(BUTTON_TIMER);
    EndDialog(IDCANCEL);
}
