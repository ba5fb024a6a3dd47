// Typed INI access: stored values come back, missing or damaged ones give the default, clamped
// readers limit the result.

#include "runfile/CFileIni.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

// 0x2A000000 little-endian with its checksum byte 0x2A; the damaged forms break digits,
// checksum or length.
const char kSample[] = "[S]\r\n"
                       "Good=2A0000002A\r\n"
                       "BadSum=2A00000000\r\n"
                       "BadDigit=2X0000002A\r\n"
                       "Short=2A2A\r\n"
                       "Plain=42\r\n"
                       "Empty=\r\n"
                       "Text=hello\r\n";

class FileIni : public ::testing::Test
{
protected:
    void SetUp() override { m_folder.WriteFile("t.ini", kSample); }

    TempFolder m_folder;
    CFileIni m_ini{(m_folder / "t.ini").c_str()};
};

TEST_F(FileIni, IntReadsStructuresOnlyAndFallsBackOnAnythingElse)
{
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case& c : {Case{"Good", 42}, Case{"BadSum", -1}, Case{"BadDigit", -1},
                          Case{"Short", -1}, Case{"Plain", -1}, Case{"Missing", -1}}) {
        EXPECT_EQ(m_ini.ReadInt("S", c.key, -1), c.expected) << c.key;
    }
    EXPECT_EQ(m_ini.ReadInt("NoSection", "Good", 7), 7);
    EXPECT_EQ(CFileIni((m_folder / "none.ini").c_str()).ReadInt("S", "Good", 9), 9);
}

TEST_F(FileIni, ClampedReadersTakeTheMaximumFirstThenTheMinimum)
{
    EXPECT_EQ(m_ini.ReadIntClamped("S", "Good", 0, 0, 10), 10);
    EXPECT_EQ(m_ini.ReadIntClamped("S", "Good", 0, 50, 100), 50);
    EXPECT_EQ(m_ini.ReadIntClamped("S", "Missing", -5, 0, 10), 0);
    // With the range upside down the minimum wins.
    EXPECT_EQ(m_ini.ReadIntClamped("S", "Good", 0, 60, 30), 60);

    ASSERT_TRUE(m_ini.WriteInt("S", "Negative", -1));
    EXPECT_EQ(m_ini.ReadIntClamped("S", "Negative", 0, -10, 10), -1);
    // Read unsigned the same bytes are the largest value.
    EXPECT_EQ(m_ini.ReadUIntClamped("S", "Negative", 0, 0, 1000), 1000u);

    ASSERT_TRUE(m_ini.WriteFloat("S", "F", 2.5f));
    EXPECT_FLOAT_EQ(m_ini.ReadFloatClamped("S", "F", 0.0f, 3.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(m_ini.ReadFloatClamped("S", "F", 0.0f, 0.0f, 2.0f), 2.0f);
}

TEST_F(FileIni, WrittenValuesRoundTripInTheStructureFormat)
{
    ASSERT_TRUE(m_ini.WriteInt("W", "Int", -123456));
    ASSERT_TRUE(m_ini.WriteFloat("W", "Float", -0.75f));
    ASSERT_TRUE(m_ini.WriteByte("W", "Byte", 0xFE));
    const BYTE record[5] = {1, 2, 3, 0xFF, 0};
    ASSERT_TRUE(m_ini.WriteRecord("W", "Record", record, sizeof(record)));

    EXPECT_EQ(m_ini.ReadInt("W", "Int", 0), -123456);
    EXPECT_FLOAT_EQ(m_ini.ReadFloat("W", "Float", 0.0f), -0.75f);
    EXPECT_EQ(m_ini.ReadByte("W", "Byte", 0), 0xFE);
    BYTE back[5] = {};
    m_ini.ReadRecord("W", "Record", back, sizeof(back), nullptr);
    EXPECT_EQ(std::memcmp(back, record, sizeof(record)), 0);
    EXPECT_NE(m_folder.ReadFile("t.ini").find("Byte=FEFE"), std::string::npos);

    // A record of another size is invalid: the default comes back, or zeros without one.
    BYTE shorter[4] = {9, 9, 9, 9};
    const BYTE fallback[4] = {7, 7, 7, 7};
    m_ini.ReadRecord("W", "Record", shorter, sizeof(shorter), fallback);
    EXPECT_EQ(std::memcmp(shorter, fallback, sizeof(shorter)), 0);
    m_ini.ReadRecord("W", "Record", shorter, sizeof(shorter), nullptr);
    EXPECT_EQ(shorter[0] | shorter[1] | shorter[2] | shorter[3], 0);
    // A record passed as its own default keeps what it holds.
    BYTE kept[4] = {5, 6, 7, 8};
    m_ini.ReadRecord("W", "Missing", kept, sizeof(kept), kept);
    EXPECT_EQ(kept[3], 8);
}

TEST_F(FileIni, TextReadCopiesTheDefaultForAnEmptyValueAndReportsTheCount)
{
    char buffer[16];
    DWORD size = sizeof(buffer);
    m_ini.ReadText("S", "Text", "dflt", buffer, size);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(size, 5u);

    size = sizeof(buffer);
    m_ini.ReadText("S", "Empty", "dflt", buffer, size);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(size, 4u);

    char small[4];
    size = sizeof(small);
    m_ini.ReadText("S", "Empty", "longer", small, size);
    EXPECT_STREQ(small, "lon");
    EXPECT_EQ(size, 3u);

    ASSERT_TRUE(m_ini.WriteText("S", "Text", "bye"));
    size = sizeof(buffer);
    m_ini.ReadText("S", "Text", "", buffer, size);
    EXPECT_STREQ(buffer, "bye");
}

} // namespace
} // namespace trov::test
