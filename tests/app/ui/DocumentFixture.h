#pragma once
// A document of the program on a temporary home, headless: the test database open, a main MDI
// frame, the document made by its template with a first view that records every hint, and run
// files written into the home's DATA folder.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/display/TestSession.h"
#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CMDIFrameWnd;
class CMultiDocTemplate;

namespace trov::test {

struct RecordedHint
{
    LPARAM hint = 0;
    CView* sender = nullptr;
    int value = 0;
    bool operator==(const RecordedHint&) const = default;
};

// Every hint the first view of the document received, in order.
std::vector<RecordedHint>& RecordedHints();

// One run of a test file: its run id, duration (one lap), start time and mark times (ms).
struct TestRun
{
    int16_t id = 1;
    uint32_t duration = 9000;
    int32_t start = 300;
    int32_t marks[5] = {1000, 3000, 4500, 5500, 6500}; // 60, 330, 660, 1000, 1320 ft
};

// A version-600 file of those runs with two logged channels ("Speed" 10 Hz, "RPM" 20 Hz) covering
// them, and a math channel; the test name given.
RunFileContent TestRunFile(const std::vector<TestRun>& runs, const std::string& testName = "Test day");

class DocumentTest : public ::testing::Test
{
protected:
    DocumentTest();
    ~DocumentTest() override;

    // Writes the file into DATA and returns its full path.
    CString WriteRunFile(const std::string& name, const RunFileContent& content);
    std::string Sql(const std::string& sql) const;
    // The shown run's window start, cursor fraction and the profile's values.
    CDRKRun* Shown(int index) const { return m_doc->GetShownRun(index); }

    platform::headless::TestSession m_session;
    TempProgramHome m_home;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CVelloranDoc* m_doc = nullptr;
};

} // namespace trov::test
