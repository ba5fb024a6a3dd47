/*
 * Tests the version file QORsftwv.dll in the program home. A fixture writes a sample through the
 * version object's own writer. The tests read it back, damage chosen bytes, or remove the file,
 * and check what Read reports and what it leaves behind. Every version object comes from
 * CreateVersioni and is returned with DeleteVersioni.
 */
#include "app/CVersioni.h"

#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CVersioniTest : public ::testing::Test
{
protected:
    // Writes version 1.1.0 with a text per record through the file's own writer.
    void WriteSample()
    {
        IVersioni* version = CreateVersioni();
        version->SetMajor(1);
        version->SetMinor(1);
        version->SetBuild(0);
        version->GetRecord0()->SetFirst(7);
        version->GetRecord0()->SetText("first");
        version->GetRecord2()->SetThird(-3);
        version->GetRecord2()->SetText("third");
        version->Write();
        DeleteVersioni(version);
    }
    std::string Bytes() { return m_home.Folder().ReadFile("QORsftwv.dll"); }
    void Rewrite(const std::string& bytes) { m_home.Folder().WriteFile("QORsftwv.dll", bytes); }

    trov::test::TempProgramHome m_home;
};

TEST_F(CVersioniTest, WrittenFileReadsBackWhole)
{
    WriteSample();
    // The damage cases below depend on this layout. Bytes 52 to 55 hold the sum, record 0's text
    // starts at 56, and the last 4 bytes are the end mark.
    EXPECT_EQ(Bytes().size(), 6204u);
    IVersioni* version = CreateVersioni();
    ASSERT_TRUE(version->Read());
    // Major 1, minor 1 and build 0 show as "1.01.00", with minor and build taking two digits.
    EXPECT_EQ(version->GetVersionText(), "1.01.00");
    EXPECT_EQ(version->GetRecord0()->GetFirst(), 7);
    EXPECT_EQ(version->GetRecord0()->GetText(), "first");
    EXPECT_EQ(version->GetRecord2()->GetThird(), -3);
    EXPECT_EQ(version->GetRecord2()->GetText(), "third");
    // Record 1 was never set and reads back empty.
    EXPECT_EQ(version->GetRecord1()->GetText(), "");
    DeleteVersioni(version);
}

TEST_F(CVersioniTest, DamagedFilesReadAsFalse)
{
    WriteSample();
    std::string good = Bytes();
    struct Case {
        const char* what;
        std::string bytes;
        const char* versionAfter;  // the numbers read before the fault stay
        bool textsRead;
    } cases[] = {
        {"wrong sum", good.substr(0, 52) + "\x01\x02\x03\x04" + good.substr(56), "1.01.00", false},
        {"wrong start mark", std::string(1, '\0') + good.substr(1), "0.00.00", false},
        {"wrong end mark", good.substr(0, 6200) + std::string("\x22\x11\xff\x01", 4), "1.01.00", true},
        {"cut short", good.substr(0, 3000), "1.01.00", false},
    };
    // Read gives FALSE each time and keeps what it read before the fault. A bad start mark stops
    // at once, leaving 0.00.00. A bad sum or a cut file keeps the numbers but not the texts. A bad
    // end mark keeps the texts too.
    for (const Case& c : cases) {
        Rewrite(c.bytes);
        IVersioni* version = CreateVersioni();
        EXPECT_FALSE(version->Read()) << c.what;
        EXPECT_EQ(version->GetVersionText(), c.versionAfter) << c.what;
        EXPECT_EQ(version->GetRecord2()->GetText() == "third", c.textsRead) << c.what;
        DeleteVersioni(version);
    }
}

TEST_F(CVersioniTest, MissingFileShowsZeroVersion)
{
    std::remove((m_home / "QORsftwv.dll").c_str());  // the home setup installs the program's own
    IVersioni* version = CreateVersioni();
    EXPECT_FALSE(version->Read());
    // A missing file reads as FALSE, with all numbers 0.
    EXPECT_EQ(version->GetVersionText(), "0.00.00");
    DeleteVersioni(version);
}

TEST_F(CVersioniTest, TextWithoutTerminatorIsCutToItsBuffer)
{
    WriteSample();
    std::string bytes = Bytes();
    // 2048 'x' fill record 0's text with no terminator. Reading keeps 2047 of them, and record 1's
    // text still reads empty.
    std::memset(&bytes[56], 'x', 2048);  // record 0's text fills its buffer
    Rewrite(bytes);
    IVersioni* version = CreateVersioni();
    ASSERT_TRUE(version->Read());
    EXPECT_EQ(version->GetRecord0()->GetText(), std::string(2047, 'x'));
    EXPECT_EQ(version->GetRecord1()->GetText(), "");
    DeleteVersioni(version);

    CVersione record;
    record.SetText(std::string(3000, 'y').c_str());
    // SetText also cuts the text to 2047 characters.
    EXPECT_EQ(record.GetText().GetLength(), 2047);
}

} // namespace
