#pragma once
// The run manager's selection windows on a temporary home, headless: the test database open and
// seeded with championships, tracks, drivers, vehicles, tests and runs; the selection store read
// from "DBSelection.ini" of the home; a parent window that counts the tree's messages and stands
// as the main window, so popup menus have an owner.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CMDIFrameWnd;
class CMultiDocTemplate;
class CVelloranDoc;

namespace trov::test {

class MessageCounter : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int selectionChanged = 0;
    int editButton = 0;
    int listChanged = 0;
    std::vector<UINT> commands;
};

// The run manager as the program opens it: the first document template (run-manager view) added
// to the application, a shown main frame made its main window (it deletes itself with its window),
// and a new document of the template; that document, or null.
CVelloranDoc* OpenRunManager(CMultiDocTemplate*& docTemplate, CMDIFrameWnd*& mainFrame);
// Ends what OpenRunManager began: the documents closed, the main frame's window destroyed (the
// frame deletes itself), the templates deleted; parent is the main window again.
void CloseRunManager(CMDIFrameWnd* mainFrame, CWnd* parent, platform::headless::TestSession& session);

class SelectionTest : public ::testing::Test
{
protected:
    SelectionTest();
    ~SelectionTest() override;

    std::string Sql(const std::string& sql) const;
    // Replaces "DBSelection.ini" and drops the store, so the next use reads it.
    void WriteSelections(const std::string& text);
    // A key of "DBSelection.ini" as the store last wrote it.
    std::string Stored(const char* section, const char* key) const;
    // Runs of the seeded database by code: 101, 102 (test 1), 201 (test 2), 301 (test 3, hidden).
    static std::vector<int32_t> AllRuns() { return {101, 102, 201, 301}; }

    platform::headless::TestSession m_session;
    TempProgramHome m_home;
    MessageCounter m_parent;
};

} // namespace trov::test
