#pragma once
// "Test information setting": the name, track, vehicle, driver, championship and comments of one
// test. The texts live in the run file, the chosen names and codes in the test's row; the four
// names come from the name tables, which "Add / Modify" edits through the lookup-table editor.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CEdit.h"

class CDRK;
class IDBFileDRKDragster;

class CDlg_Properties : public CDialog
{
public:
    static constexpr UINT_PTR REFRESH_TIMER = 1;

    // file: read at once when it is open; may be null.
    CDlg_Properties(IDBFileDRKDragster* database, BOOL lookupsEnabled, CDRK* file, CWnd* parent);

    // Copies the file's texts; the 0xCC filler of the championship and the two further texts is
    // cleared in the file object first.
    void ReadFromFile(CDRK* file);
    // Runs the dialog on an open file (or the one kept before): its result, or -1 after telling
    // the user that no file is open.
    int DoModalForFile(CDRK* file);
    // Test name, comments, driver, track, vehicle and championship into the file's texts.
    void WriteTextsToFile(CDRK* file) const;

    // Codes chosen (-1 before OK), in the order the test row keeps them.
    int m_nChampionship = -1;
    int m_nDriver = -1;
    int m_nTrack = -1;
    int m_nVehicle = -1;
    CString m_strChampionship;
    CString m_strDriver;
    CString m_strTrack;
    CString m_strVehicle;
    CString m_strComments;
    CString m_strExtraText;     // the file's 300-byte text, shown below the comments
    CString m_strHiddenText;    // the file's 256-byte text: read, never shown or written
    CString m_strTestName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnChangeTestName();
    afx_msg void OnKillFocusComments();
    afx_msg void OnSelChangeTrack() { OnSelChange(LOOKUP_TRACK); }
    afx_msg void OnSelChangeVehicle() { OnSelChange(LOOKUP_VEHICLE); }
    afx_msg void OnSelChangeDriver() { OnSelChange(LOOKUP_DRIVER); }
    afx_msg void OnSelChangeChampionship() { OnSelChange(LOOKUP_CHAMPIONSHIP); }
    afx_msg void OnEditTrack() { EditTable(LOOKUP_TRACK); }
    afx_msg void OnEditVehicle() { EditTable(LOOKUP_VEHICLE); }
    afx_msg void OnEditDriver() { EditTable(LOOKUP_DRIVER); }
    afx_msg void OnEditChampionship() { EditTable(LOOKUP_CHAMPIONSHIP); }
    DECLARE_MESSAGE_MAP()

private:
    enum Lookup { LOOKUP_CHAMPIONSHIP, LOOKUP_DRIVER, LOOKUP_TRACK, LOOKUP_VEHICLE, LOOKUP_COUNT };
    struct LookupParts
    {
        CComboBox* combo;
        CString* name;
        int* code;
        int tableKind;
        const char* tableName;
    };
    LookupParts PartsOf(Lookup lookup);
    // Refills the list from its table and selects the item that equals its name member.
    void FillLookup(Lookup lookup);
    void OnSelChange(Lookup lookup);
    void EditTable(Lookup lookup);

    BOOL m_bLookupsEnabled;
    CDRK* m_pFile = nullptr;                   // not owned
    IDBFileDRKDragster* m_pDatabase;           // not owned
    CEdit m_editName;
    CEdit m_editComments;
    CComboBox m_combos[LOOKUP_COUNT];
    CString m_openedName;                      // what the two edits showed at opening
    CString m_openedComments;
};
