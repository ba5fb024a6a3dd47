/*
 * Checks the worksheet writer by writing sheets into a fresh temporary folder per test and reading
 * the file back. One test compares whole files byte for byte against hand-built records; the next
 * checks cells made on demand, type changes, copies and texts cut to 255 characters. An outside
 * reader then checks the file can be parsed, and the last test checks failed writes return false
 * and leave an existing file as it was.
 */
#include "controls/CMiniExcel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "tests/support/WorksheetReader.h"

namespace {

class CMiniExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "trov-sheet-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the buffer must be writable; on failure the
        // test stops before m_folder is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string PathOf(const char* name) const { return m_folder + "/" + name; }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A failed write is reported as a test failure, yet the bytes are still read back so the
    // comparison also fails visibly.
    std::string Written(CMiniExcel& sheet)
    {
        const std::string path = PathOf("sheet.xls");
        EXPECT_TRUE(sheet.Write(path.c_str()));
        return ReadBytes(path);
    }

    std::string m_folder;
};

// Each int is cut to a char, so values up to 0xFF can be written directly.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// As the cases expect, every file starts with BOF and ends with END, even with no cells.
const std::string BOF = Bytes({0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00});
const std::string END = Bytes({0x0A, 0x00, 0x00, 0x00});

} // namespace

TEST_F(CMiniExcelTest, WritesTheRecordsByteForByte)
{
    const std::string labelAbc = Bytes({0x04, 0x00, 0x0B, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x03, 'a', 'b', 'c'});
    const std::string numberAt2x1 =
        Bytes({0x03, 0x00, 0x0F, 0x00, 0x02, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    // Each case fills a fresh sheet and names itself in the failure message.
    struct Case
    {
        const char* what;
        std::function<void(CMiniExcel&)> fill;
        std::string expected;
    } cases[] = {
        {"empty", [](CMiniExcel&) {}, BOF + END},
        {"label", [](CMiniExcel& s) { s.GetCell(0, 0).SetText("abc"); }, BOF + labelAbc + END},
        {"number", [](CMiniExcel& s) { s.GetCell(2, 1).SetNumber(1.0); }, BOF + numberAt2x1 + END},
        {"numbers before labels",
         [](CMiniExcel& s) {
             s.GetCell(0, 0).SetText("abc");
             // Set after the label, yet the expected bytes put the number record first: numbers
             // are written before labels whatever the order of setting.
             s.GetCell(2, 1).SetNumber(1.0);
         },
         BOF + numberAt2x1 + labelAbc + END},
        {"cleared and empty cells write nothing",
         [](CMiniExcel& s) {
             s.GetCell(0, 0).SetText("abc");
             s.GetCell(1, 1).SetText("gone");
             s.GetCell(1, 1).Clear();
             // Asking for an untouched cell makes an empty one, which writes nothing.
             s.GetCell(4, 4);
         },
         BOF + labelAbc + END},
    };
    for (const Case& c : cases) {
        CMiniExcel sheet;
        c.fill(sheet);
        EXPECT_EQ(Written(sheet), c.expected) << c.what;
    }
}

TEST_F(CMiniExcelTest, CellsAreMadeOnDemandAndTextsAreCut)
{
    CMiniExcel sheet;
    sheet.GetCell(3, 4);
    // Asking for row index 3 makes rows 0 to 3, four in all.
    EXPECT_EQ(sheet.GetRowCount(), 4u);
    EXPECT_EQ(sheet.GetCell(3, 4).GetType(), CMiniExcel::WorksheetCell::CELL_EMPTY);
    EXPECT_EQ(Written(sheet), BOF + END);

    CMiniExcel::WorksheetCell& cell = sheet.GetCell(0, 0);
    cell.SetText("text");
    cell.SetNumber(2.5);
    EXPECT_EQ(cell.GetType(), CMiniExcel::WorksheetCell::CELL_NUMBER);
    // SetNumber changes the type but keeps the earlier text.
    EXPECT_STREQ(cell.GetText(), "text") << "the earlier text stays with the cell";
    CMiniExcel::WorksheetCell copy = cell;
    // The copy has its own text buffer, not the original's pointer.
    EXPECT_NE(copy.GetText(), cell.GetText());
    EXPECT_STREQ(copy.GetText(), "text");

    CMiniExcel longText;
    longText.GetCell(0, 0).SetText(std::string(300, 'x').c_str());
    const std::string bytes = Written(longText);
    // 300 characters are cut to 255, so the file holds 12 record bytes before the text plus 255
    // characters.
    ASSERT_EQ(bytes.size(), BOF.size() + 12 + 255 + END.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[BOF.size() + 11]), 255);
    EXPECT_EQ(bytes.substr(BOF.size() + 2, 2), Bytes({0x07, 0x01})) << "record length 263, little-endian";
}

TEST_F(CMiniExcelTest, AnOutsideReaderReadsTheWorksheet)
{
    CMiniExcel sheet;
    sheet.GetCell(0, 0).SetText("Run");
    sheet.GetCell(0, 1).SetText("ET (s)");
    sheet.GetCell(1, 0).SetText("Über 1/4"); // stored as Windows-1252
    sheet.GetCell(1, 1).SetNumber(7.8215);
    sheet.GetCell(2, 1).SetNumber(-12.5);
    sheet.GetCell(3, 3).SetText("last");
    const std::string path = PathOf("read.xls");
    ASSERT_TRUE(sheet.Write(path.c_str()));

    const std::string output = trov::test::ReadWorksheet(path);
    EXPECT_EQ(output, "20 4 4\n"
                      "0 0 'Run'\n"
                      "0 1 'ET (s)'\n"
                      "1 0 'Über 1/4'\n"
                      "1 1 7.8215\n"
                      "2 1 -12.5\n"
                      "3 3 'last'\n");
}

TEST_F(CMiniExcelTest, FailuresAreReportedAndKeepTheOldFile)
{
    CMiniExcel sheet;
    sheet.GetCell(0, 0).SetText("abc");
    // A missing folder, an empty path and a null path all make Write return false.
    EXPECT_FALSE(sheet.Write(PathOf("missing/folder.xls").c_str()));
    EXPECT_FALSE(sheet.Write(""));
    EXPECT_FALSE(sheet.Write(nullptr));

    // A short write: the file-size limit stops the stream after a few bytes.
    const std::string path = PathOf("old.xls");
    std::ofstream(path) << "old";
    // 200 number records make the file far larger than the 64-byte limit set below.
    for (int row = 0; row < 200; ++row)
        sheet.GetCell(row, 0).SetNumber(row);
    auto writeBeyondTheLimit = [&] {
        // SIGXFSZ would otherwise kill the process at the limit; ignored, the write just fails.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = sheet.Write(path.c_str());
        // Exit code 0 only when Write reported failure and the old file still reads "old".
        std::_Exit(!written && ReadBytes(path) == "old" ? 0 : 1);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the file-size limit never reaches the
    // rest of the tests.
    EXPECT_EXIT(writeBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
}
