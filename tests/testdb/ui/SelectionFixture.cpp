/*
 * Gives the selection tests a headless run manager on a temporary home. The constructor opens the
 * test database, seeds it and makes a counting parent window the application's main window.
 * OpenRunManager hands the main-window role to a real MDI frame, and CloseRunManager gives it back
 * to that parent. The destructor then clears the main window, destroys the parent, drains
 * messages, drops the selection store and closes the database. The store is released whenever its
 * file may change, so its next use reads "DBSelection.ini" again.
 */
#include "tests/testdb/ui/SelectionFixture.h"

#include "app/ProgramGlobals.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/core/PrivateProfile.h"
#include "resources/RegisterProgramResources.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "tests/support/TestDbBuilder.h"
#include "views/CWndMDIChild.h"

#include <fstream>

namespace trov::test {

// Counts the three custom notifications and records the ids of WM_COMMAND messages whose lParam is
// 0. Those are menu or accelerator commands rather than control notifications. Every message still
// goes to CWnd's handler, so default processing is kept.
LRESULT MessageCounter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CAMBIATA_SELEZIONE_CAMPCIRC)
        ++selectionChanged;
    else if (message == WM_TASTO_EDIT_CUSTOM)
        ++editButton;
    else if (message == WM_CUSTOM_LIST_CHANGED)
        ++listChanged;
    else if (message == WM_COMMAND && lParam == 0)
        commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

CVelloranDoc* OpenRunManager(CMultiDocTemplate*& docTemplate, CMDIFrameWnd*& mainFrame)
{
    // AddDocTemplate gives the template to the application, which deletes it in DeleteDocTemplates
    // during CloseRunManager.
    docTemplate = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                        RUNTIME_CLASS(CViewFormPrincipale));
    theApp.AddDocTemplate(docTemplate);
    mainFrame = new CMDIFrameWnd;
    // A failed Create returns null before the frame becomes the main window or the document opens.
    if (!mainFrame->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600)))
        return nullptr;
    theApp.m_pMainWnd = mainFrame;
    mainFrame->ShowWindow(SW_SHOW);
    // OpenDocumentFile(nullptr) creates a new untitled document; the cast relies on the template's
    // document class being CVelloranDoc.
    return static_cast<CVelloranDoc*>(docTemplate->OpenDocumentFile(nullptr));
}

void CloseRunManager(CMDIFrameWnd* mainFrame, CWnd* parent, platform::headless::TestSession& session)
{
    if (mainFrame) {
        // Documents are closed before the frame's window is destroyed, so their views go while the
        // frame still exists.
        theApp.CloseAllDocuments(FALSE);
        mainFrame->DestroyWindow();
    }
    // The parent is the main window again before pumping, so messages handled during Pump find a
    // live main window.
    theApp.m_pMainWnd = parent;
    session.Pump();
    theApp.DeleteDocTemplates();
}

// Championships Alpha (1), Beta (2) and Gamma (3, whose only test lies on a track that is gone);
// tracks Track A (1) and Track B (2); one driver and one vehicle besides the defaults.
SelectionTest::SelectionTest()
{
    RegisterProgramResources();
    // Any store left from earlier is released before seeding, so this test's store is built from
    // this home.
    CSelezionePersonale::ReleaseInstance();
    CString error;
    EXPECT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
    // Test 4 points at track 9, which is not seeded, and has no runs. Tests 3 and 4 use driver and
    // vehicle 0. Run 301 is hidden (NASCOSTO=1). Test times rise with test code.
    Sql("INSERT INTO TAB_CAMPIONATI (CODICE_CAMPIONATO, NOME_CAMPIONATO) VALUES (1,'Alpha'),(2,'Beta'),(3,'Gamma');"
        "INSERT INTO TAB_PISTE (CODICE_PISTA, NOME_PISTA) VALUES (1,'Track A'),(2,'Track B');"
        "INSERT INTO TAB_PILOTI (CODICE_PILOTA, NOME_PILOTA) VALUES (1,'Jo');"
        "INSERT INTO TAB_VEICOLI (CODICE_VEICOLO, NOME_VEICOLO) VALUES (1,'Rail');"
        "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, CODICE_CAMPIONATO, CODICE_PISTA,"
        " CODICE_PILOTA, CODICE_VEICOLO, DATAORA_PROVA) VALUES"
        " (1,'Day one','a.drk','/data/',1,1,1,1,1700000000),(2,'Day two','b.drk','/data/',1,2,1,1,1700100000),"
        " (3,'Day three','c.drk','/data/',2,2,0,0,1700200000),(4,'Lost','d.drk','/data/',3,9,0,0,1700300000);"
        "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NASCOSTO) VALUES"
        " (101,1,1,'Pass 1',0),(102,1,2,'Pass 2',0),(201,2,1,'Pass 1',0),(301,3,1,'Pass 1',1);");
    m_parent.CreateEx(0, AfxRegisterWndClass(0), "run manager", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                      640, 480, nullptr, nullptr);
    theApp.m_pMainWnd = &m_parent;
}

SelectionTest::~SelectionTest()
{
    // The main window is cleared before the parent is destroyed, so nothing keeps a pointer to a
    // destroyed window.
    theApp.m_pMainWnd = nullptr;
    if (m_parent.m_hWnd)
        m_parent.DestroyWindow();
    // Messages posted while windows were destroyed are handled before the store and database go.
    m_session.Pump();
    CSelezionePersonale::ReleaseInstance();
    theApp.CloseTestDatabase();
}

std::string SelectionTest::Sql(const std::string& sql) const
{
    return SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db", sql);
}

void SelectionTest::WriteSelections(const std::string& text)
{
    CSelezionePersonale::ReleaseInstance();
    // Binary mode writes the text byte for byte, with no newline translation; trunc replaces any
    // earlier file.
    std::ofstream(m_home / "DBSelection.ini", std::ios::binary | std::ios::trunc) << text;
}

std::string SelectionTest::Stored(const char* section, const char* key) const
{
    char buffer[1024] = {};
    // A missing section or key yields "(none)"; values longer than the buffer come back truncated.
    GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, (m_home / "DBSelection.ini").c_str());
    return buffer;
}

} // namespace trov::test
