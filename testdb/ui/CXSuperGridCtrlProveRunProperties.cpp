// The run grid's "Test file properties": on the loaded run file, or on the file of a test that is
// not loaded.

#include "testdb/ui/CXSuperGridCtrlProveRun.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "testdb/ui/CDlg_Properties.h"

// Acts only on the test of the first selected run: a file the document has open is edited there,
// otherwise the file is opened from disk; FALSE means nothing was selected, the test was not
// found, or the edit failed.
BOOL CXSuperGridCtrlProveRun::EditTestProperties()
{
    if (GetSelectedRuns() == 0)
        return FALSE;
    PROVA_DB test;
    if (!FindTest(m_selectedRuns.front().CODICE_PROVA, test))
        return FALSE;
    if (CDRK* loaded = m_pDoc ? m_pDoc->FindOpenFile(test.PATH_FILE, test.NOME_FILE, -1) : nullptr)
        return EditLoadedTestProperties(loaded);
    return EditClosedTestProperties(test);
}

BOOL CXSuperGridCtrlProveRun::EditLoadedTestProperties(CDRK* file)
{
    if (!file->IsOpened())
        return FALSE;
    // A loaded file gets FALSE for the lookups flag, where a closed file gets it only while the
    // document has no open runs.
    CDlg_Properties dialog(theApp.GetTestDatabase(), FALSE, file, theApp.m_pMainWnd);
    PROVA_DB test;
    test.NOME_FILE = file->GetFileName();
    test.PATH_FILE = file->GetFolder();
    // The championship is taken from the test row only when a row names this file.
    const bool found = m_pTests->Find(&test, -5, nullptr) == 1;
    if (found)
        dialog.m_nChampionship = test.CODICE_CAMPIONATO;
    // Cancelling is not a failure: TRUE, and neither the file nor the row changes.
    if (dialog.DoModal() != IDOK)
        return TRUE;
    dialog.WriteTextsToFile(file);
    m_pDoc->SaveDrkFile(file);
    // The test row names the test too: it follows the file, so the grid shows the new name.
    if (found) {
        dialog.WriteChoicesToTest(test);
        m_pTests->Update(&test, TRUE);
        return FillRunList();
    }
    return TRUE;
}

// The test is taken by value; this copy is changed and then written back with Update.
BOOL CXSuperGridCtrlProveRun::EditClosedTestProperties(PROVA_DB test)
{
    CDRK file(nullptr, nullptr, 8);
    if (m_pDoc)
        m_pDoc->SetFileConverters(&file);
    const BOOL lookups = !m_pDoc || m_pDoc->GetOpenRunCount() == 0;
    CDlg_Properties dialog(theApp.GetTestDatabase(), lookups, nullptr, this);
    const CString path = test.PATH_FILE + test.NOME_FILE;
    if (!FileExists(path)) {
        if (AfxMessageBox("Unable to open test (Test file path or name do not exist), delete this test from database ?",
                          MB_YESNO) == IDYES)
            RemoveSelectedTests(FALSE);
        return FALSE;
    }
    int result = 0;
    if (!file.OpenRunFile(path, 0, 0, 0, &result, 4, theApp.GetVehicleType(), theApp.GetRaceLengthType())) {
        ShowFileMessage(file, result);
        return FALSE;
    }
    dialog.m_nChampionship = test.CODICE_CAMPIONATO;
    if (dialog.DoModalForFile(&file) != IDOK)
        return TRUE;
    dialog.WriteChoicesToTest(test);
    // Every save resets CODICE_TIPOPROVA to 0 and empties NOME_MAPPA.
    test.CODICE_TIPOPROVA = 0;
    test.NOME_MAPPA.Empty();
    m_pTests->Update(&test, TRUE);
    dialog.WriteTextsToFile(&file);
    // A failed save only shows the file's message: the row keeps its update and the grid is still
    // refilled.
    if (!file.SaveAnalysis(&result, -1))
        ShowFileMessage(file, result);
    return FillRunList();
}
