// The model itself: construction, result-code texts, channel lookup, test name, file type.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

// Each code is looked up with GetMessage, which fills in the message text, the key and the table
// name. Different codes can share a key: 1 and 20 both give MSGAPP_ERROR_OPENING_FILE. The three
// error messages, -1, 26 and 999, show what happens to codes that no table holds.
TEST(CDRK, MessagesOfResultCodes)
{
    struct Case
    {
        int code;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {0, "MSG_ALL_OK", "All OK."},
        {1, "MSGAPP_ERROR_OPENING_FILE", "Error opening file."},
        {7, "MSGAPP_NAMETOOLONG",
         "File name exceeds maximum length (40 characters). Please rename such a file to open it."},
        {20, "MSGAPP_ERROR_OPENING_FILE", "Error opening file."},
        {25, "MSG_IMPORT_FREQ_NC", "Uncompatible sampling frequency."},
        // Codes in no table are reported as the generic error.
        {-1, "MSG_GENERIC_ERROR", "Generic error in DRK operation."},
        {26, "MSG_GENERIC_ERROR", "Generic error in DRK operation."},
        {999, "MSG_GENERIC_ERROR", "Generic error in DRK operation."},
        // Codes above 1000 come from the logger-data conversion's own table.
        {1001, "MSGAPP_FILENOCHAN", "The file has no channels stored."},
        {1003, "MSG_ERR_OPENING", "Error opening the file."},
        {2000, "MSG_ENDTABLE", "Generic error in ULM4 files management."},
    };
    // GetMessage is called on a const model that was built with null pointers, so message lookup
    // works on a model with no file loaded.
    const CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    for (const Case& c : cases) {
        CString text, key, table;
        model.GetMessage(c.code, text, key, table);
        EXPECT_STREQ(c.key, key) << c.code;
        EXPECT_STREQ(c.text, text) << c.code;
        // Every code checked here reports the same table name, including the codes above 1000.
        EXPECT_STREQ("MSG_TABLE", table) << c.code;
    }
}

TEST(CDRK, NewModelIsEmptyAndNotOpened)
{
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    short count = 0;
    EXPECT_EQ(0, model.IsOpened());
    // A fresh model returns 0 from GetChannelCount and also writes -1 into the count.
    EXPECT_EQ(0, model.GetChannelCount(&count));
    EXPECT_EQ(-1, count);
    EXPECT_EQ(0, model.GetLapCount(&count));
    EXPECT_EQ(0, model.GetMeasureCount());
    EXPECT_EQ(0, model.GetLapRecordCount());
    EXPECT_EQ(0, model.GetRunRecordCount());
    EXPECT_EQ(nullptr, model.GetSensorParameters(0));
    EXPECT_EQ(-1, model.FindMeasure("RPM"));
    EXPECT_EQ(0, model.GetFileType());
    EXPECT_TRUE(model.IsKindOf(RUNTIME_CLASS(CDRK)));
    EXPECT_STREQ("CDRK", model.GetRuntimeClass()->m_lpszClassName);
}

TEST(CDRK, FindMeasureMatchesNamesExactly)
{
    TempFolder folder;
    // The file is written to a temporary folder and then loaded, so the folder and file name
    // checked below come from a real path.
    const std::string path = WriteRunFile(folder, "Test 1.drk", SampleRunFile(451));
    LoadedModel model;
    ASSERT_TRUE(model.LoadRecords(path));
    EXPECT_EQ(1, model.FindMeasure("RPM"));
    // Names must match exactly: a different case fails, and so does a prefix (Pow for Power).
    EXPECT_EQ(-1, model.FindMeasure("rpm"));
    EXPECT_EQ(2, model.FindMeasure("Power"));
    EXPECT_EQ(-1, model.FindMeasure("Pow"));
    // GetFolder keeps a trailing slash, while GetFileName has no folder part.
    EXPECT_STREQ((folder.Path() + "/").c_str(), model.GetFolder());
    EXPECT_STREQ("Test 1.drk", model.GetFileName());
}

TEST(CDRK, TestNameIsCutTo39Characters)
{
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    // Six bytes are copied, so the terminator of "Short" is stored as well.
    std::memcpy(model.GetDescription().testName, "Short", 6);
    EXPECT_STREQ("Short", model.GetTestName());
    std::memset(model.GetDescription().testName, 'x', 40); // a full field has no terminator
    // The field is 40 bytes long, so GetTestName keeps at most the first 39 characters.
    EXPECT_EQ(39, model.GetTestName().GetLength());
}

TEST(CFileDRK, OptionIsClampedByType)
{
    struct Case
    {
        int type, option, kept;
    };
    // The type is always kept as given, even -1. The option depends on the type: type 4 clamps it
    // into 0..3 (-1 becomes 0, 9 becomes 3), type 2 turns 7 into 1, type 1 keeps 1, and types 0,
    // 3, 5 and -1 drop it to 0.
    const Case cases[] = {{0, -3, 0}, {1, 1, 1}, {2, 7, 1}, {3, 1, 0}, {4, -1, 0}, {4, 2, 2}, {4, 9, 3}, {5, 2, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        const CFileDRK file(c.type, c.option);
        EXPECT_EQ(c.type, file.GetFileType()) << c.type;
        EXPECT_EQ(c.kept, file.GetTypeOption()) << c.type << "/" << c.option;
    }
}

} // namespace
} // namespace trov::test
