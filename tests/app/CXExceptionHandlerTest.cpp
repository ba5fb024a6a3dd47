/*
 * Tests the handler for processor faults and the crash reports it leaves in the program home. The
 * description test builds exception records by hand. The report tests use a headless session, a
 * temporary home and a popup window: command 1 throws a handler built from the window's record,
 * and command 2 writes to a low address. Each report is an Error.loe text with a matching .dmp
 * file, numbered by ErrorNumber under Bug_Trace in TrovMain.ini. The crash handler is removed
 * after each test.
 */
#include "app/CVelloranApp.h"
#include "app/CXExceptionHandler.h"
#include "app/CrashReports.h"

#include "platform/display/TestSession.h"
#include "platform/shell/CrashHandler.h"
#include "platform/ui/CWnd.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // Splits on CRLF and keeps only lines that end with one, so text after the last CRLF is
    // dropped.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

int StoredErrorNumber()
{
    // If ReadErrorNumber does not write the number, -1 shows through.
    int number = -1;
    theApp.ReadErrorNumber(&number);
    return number;
}

TEST(CXExceptionHandler, DescriptionsByCode)
{
    EXCEPTION_RECORD record{};
    record.ExceptionAddress = reinterpret_cast<void*>(0x401000);
    EXCEPTION_POINTERS pointers{&record, nullptr};
    struct Case {
        uint32_t code;
        uintptr_t access;
        const char* expected;
    } cases[] = {
        {0xC0000094, 0,
         "Exception EXCEPTION_INT_DIVIDE_BY_ZERO: The thread tried to divide an integer value by an integer divisor of "
         "zero. (0xc0000094) at address 0x00401000."},
        {0xC0000005, 1,
         "Exception EXCEPTION_ACCESS_VIOLATION: The thread tried to read from or write to a virtual address for which "
         "it does not have the appropriate access. (0xc0000005) at address 0x00401000 trying to write address "
         "0x00000010."},
        {0xC0000005, 0, "trying to read address 0x00000010."},
        {0x80000001, 0, "Exception EXCEPTION_GUARD_PAGE (0x80000001) at address 0x00401000."},
        {0x12345678, 0, "Unknown exception."},
    };
    for (const Case& c : cases) {
        // For an access violation, slot 0 picks read (0) or write (1), and slot 1 holds 0x10, the
        // address the text names.
        record.ExceptionInformation[0] = c.access;
        record.ExceptionInformation[1] = 0x10;
        CXExceptionHandler e(c.code, &pointers);
        CString text = e.Description();
        // Each expected text is searched for inside the description, so a case may pin only a
        // part, as the read case does.
        EXPECT_NE(text.Find(c.expected), -1) << text.GetString();
        char small[8] = "xxxxxxx";
        // An 8-byte buffer fails for every description, and the call leaves an empty string rather
        // than a cut one.
        EXPECT_FALSE(e.GetErrorMessage(small, sizeof small));
        EXPECT_EQ(small[0], '\0');
    }
}

// A window whose command 1 raises a processor-fault exception and command 2 really faults.
class FaultingWindow : public CWnd
{
public:
    EXCEPTION_RECORD m_record{};
    EXCEPTION_POINTERS m_pointers{&m_record, nullptr};

protected:
    // The thrown handler is built from the record that Raise filled in, so each command raises the
    // code and flags the test chose.
    afx_msg void OnRaise() { throw new CXExceptionHandler(m_record.ExceptionCode, &m_pointers); }
    // Stores 1 at address 16, a real write fault at the address that the report names as
    // 0x00000010.
    afx_msg void OnFault() { asm volatile("movl $1, (%0)" ::"r"(static_cast<uintptr_t>(16)) : "memory"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FaultingWindow, CWnd)
    ON_COMMAND(1, OnRaise)
    ON_COMMAND(2, OnFault)
END_MESSAGE_MAP()

class CrashReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A small popup window is enough to route WM_COMMAND through the message map.
        ASSERT_TRUE(m_window.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        // Removing the crash handler after each test keeps one test's handler from catching faults
        // in the next.
        platform::shell::RemoveCrashHandler();
    }
    LRESULT Raise(uint32_t code, DWORD flags = 0)
    {
        m_window.m_record.ExceptionCode = code;
        m_window.m_record.ExceptionFlags = flags;
        m_window.m_record.ExceptionAddress = reinterpret_cast<void*>(0x401000);
        // The result is what the command routing gives back, and a reported, continuable fault
        // gives TRUE.
        return m_window.SendMessage(WM_COMMAND, 1, 0);
    }

    trov::test::TempProgramHome m_home;
    platform::headless::TestSession m_session;
    FaultingWindow m_window;
};

TEST_F(CrashReportTest, RaisedFaultWritesTheReportLineByLineAndGoesOn)
{
    EXPECT_EQ(Raise(0xC0000094), TRUE);
    EXPECT_TRUE(m_session.Shown().empty());  // no box in a fault
    // The first report takes number 0, written as six digits, and the stored number moves to 1.
    ASSERT_TRUE(m_home.Folder().Exists("000000_Error.loe"));
    EXPECT_TRUE(m_home.Folder().Exists("000000_Error.dmp"));
    EXPECT_EQ(StoredErrorNumber(), 1);

    std::vector<std::string> lines = Lines(m_home.Folder().ReadFile("000000_Error.loe"));
    ASSERT_GT(lines.size(), 25u);
    // The report starts with the program title and version, followed by four empty lines before
    // the description.
    EXPECT_EQ(lines[0], "Trov  -  1.01.00");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[5].rfind("Exception EXCEPTION_INT_DIVIDE_BY_ZERO: ", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find("(0xc0000094) at address 0x00401000."), std::string::npos) << lines[5];
    for (int i = 6; i <= 11; ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[12].rfind("Error occurred at ", 0), 0u) << lines[12];
    EXPECT_NE(lines[13].find(", run by "), std::string::npos) << lines[13];
    EXPECT_EQ(lines[14].rfind("Operating system:  ", 0), 0u) << lines[14];
    EXPECT_NE(lines[15].find(" processor(s), type "), std::string::npos) << lines[15];
    EXPECT_NE(lines[16].find("% memory in use."), std::string::npos) << lines[16];
    EXPECT_NE(lines[22].find("MBytes user address space free."), std::string::npos) << lines[22];
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], "Module 1");
    EXPECT_NE(lines[27].find("Image Base: 0x"), std::string::npos) << lines[27];

    // The next fault takes the next number.
    Raise(0x12345678);
    EXPECT_NE(m_home.Folder().ReadFile("000001_Error.loe").find("\r\nUnknown exception.\r\n"), std::string::npos);
    EXPECT_EQ(StoredErrorNumber(), 2);
}

TEST_F(CrashReportTest, CounterWrapsAfterTenThousand)
{
    // With ErrorNumber at 10000, the report is numbered 010000 and the stored number goes back to
    // 0.
    m_home.Folder().WriteFile("TrovMain.ini", "[Bug_Trace]\r\nErrorNumber=10000\r\n");
    Raise(0xC0000094);
    EXPECT_TRUE(m_home.Folder().Exists("010000_Error.loe"));
    EXPECT_EQ(StoredErrorNumber(), 0);
}

TEST_F(CrashReportTest, StartCountsTheReportALastFaultLeft)
{
    m_home.Folder().WriteFile("TrovMain.ini", "[Bug_Trace]\r\nErrorNumber=4\r\n");
    // The stored number only moves on when a report with that number exists. With none it stays 4,
    // and once 000004 exists it becomes 5, so the next fault does not overwrite that report.
    theApp.PrepareCrashReports();
    EXPECT_EQ(StoredErrorNumber(), 4);  // no report 4 yet
    m_home.Folder().WriteFile("000004_Error.loe", "report");
    theApp.PrepareCrashReports();
    EXPECT_EQ(StoredErrorNumber(), 5);
}

TEST_F(CrashReportTest, FaultThatCannotGoOnEndsTheProgramAfterItsMessage)
{
    // A noncontinuable fault shows this box, which the script answers with OK. It still writes its
    // report and then posts WM_QUIT.
    m_session.Script().ExpectMessageBox("An internal error occurred:\nTrov will be terminated!").Answer(IDOK);
    Raise(0xC0000025, EXCEPTION_NONCONTINUABLE);
    EXPECT_TRUE(m_home.Folder().Exists("000000_Error.loe"));
    MSG msg{};
    bool quit = false;
    // Drains the queue to find the posted WM_QUIT, whose exit code must be 3.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 3u);
        }
    EXPECT_TRUE(quit);
}

#if defined(__x86_64__)
TEST_F(CrashReportTest, ProcessorFaultInACommandLeavesBothFilesAndEnds)
{
    // The real fault runs in a child process because it ends that process. The parent checks the
    // files the child left.
    pid_t child = fork();
    if (child == 0) {
        theApp.PrepareCrashReports();
        m_window.SendMessage(WM_COMMAND, 2, 0);
        // The child only reaches _exit if the fault did not end it, and then the signal checks
        // below fail.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The report and dump are written, and the fault still ends the child with SIGSEGV.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::string report = m_home.Folder().ReadFile("000000_Error.loe");
    EXPECT_EQ(report.rfind("Trov  -  1.01.00\r\n", 0), 0u);
    EXPECT_NE(report.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos);
    EXPECT_NE(report.find("trying to write address 0x00000010."), std::string::npos) << report;
    EXPECT_TRUE(m_home.Folder().Exists("000000_Error.dmp"));
    // The next start counts it.
    theApp.PrepareCrashReports();
    EXPECT_EQ(StoredErrorNumber(), 1);
}
#endif

} // namespace
