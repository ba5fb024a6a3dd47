#include "platform/core/PrivateProfile.h"
#include "platform/core/PrivateProfileSnapshot.h"
#include "platform/core/FileCalls.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using trov::test::TempFolder;

// A file with the shapes the program meets: blanks around names and values, quotes, an empty value,
// a comment, numbers and a Windows-1252 byte (the degree sign).
const char kSample[] = "[Main]\r\n"
                       " Name = Alpha  \r\n"
                       "Quoted=\"  spaced \"\r\n"
                       "Empty=\r\n"
                       "Num=42\r\n"
                       "Neg=-7\r\n"
                       "Bad=x12\r\n"
                       "; a comment\r\n"
                       "\r\n"
                       "[Unit\xC0]\r\n"
                       "Temp=90\xB0"
                       "F\r\n"
                       "[Other]\n"
                       "name=other\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    DWORD size;
    const char* expected;
    DWORD expectedLength;
};

TEST(PrivateProfile, ReadsValuesDefaultsAndLimits)
{
    const ReadCase cases[] = {
        {"Main", "Name", "d", 64, "Alpha", 5},
        {"MAIN", "name", "d", 64, "Alpha", 5},          // names compared without case
        {"Main", "Quoted", "d", 64, "  spaced ", 9},     // enclosing quotes removed, inner blanks kept
        {"Main", "Empty", "d", 64, "", 0},               // present but empty is not missing
        {"Main", "Missing", "def  ", 64, "def", 3},      // default loses trailing blanks
        {"Main", "Missing", nullptr, 64, "", 0},
        {"Nowhere", "Name", "d", 64, "d", 1},
        {"Main", "Name", "d", 3, "Al", 2},               // cut to size - 1
        {"Main", "Name", "d", 1, "", 0},
        {"unit\xC3\xA0", "TEMP", "", 64, "90\xC2\xB0" "F", 5}, // Windows-1252 in the file, UTF-8 out
        {"Unit\xC3\x80", "Temp", "", 4, "90", 2},        // never cuts a character in half
        {"Other", "name", "", 64, "other", 5},           // LF-only lines read too
    };
    TempFolder folder;
    folder.WriteFile("a.ini", kSample);
    std::string path = folder / "a.ini";
    const platform::core::PrivateProfileSnapshot snapshot(path.c_str());
    for (const ReadCase& c : cases) {
        char buffer[64];
        std::memset(buffer, 'X', sizeof buffer);
        DWORD length = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, path.c_str());
        EXPECT_EQ(length, c.expectedLength) << c.section << "/" << c.key << " size " << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.key << " size " << c.size;
        // A snapshot of the file answers alike.
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(snapshot.GetString(c.section, c.key, c.defaultValue, buffer, c.size), c.expectedLength);
        EXPECT_STREQ(buffer, c.expected) << "snapshot " << c.section << "/" << c.key << " size " << c.size;
    }
    char buffer[8] = "XXXXXXX";
    EXPECT_EQ(GetPrivateProfileString("Main", "Name", "dflt", buffer, 8, (folder / "missing.ini").c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
}

TEST(PrivateProfile, ReadsIntegers)
{
    TempFolder folder;
    folder.WriteFile("a.ini", kSample);
    std::string path = folder / "a.ini";
    struct Case {
        const char* key;
        int defaultValue;
        int expected;
    } cases[] = {
        {"Num", 5, 42}, {"Neg", 5, -7}, {"Bad", 5, 0}, {"Empty", 5, 5}, {"Missing", -1, -1},
    };
    const platform::core::PrivateProfileSnapshot snapshot(path.c_str());
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Main", c.key, c.defaultValue, path.c_str())),
                  c.expected)
            << c.key;
        EXPECT_EQ(static_cast<int>(snapshot.GetInt("Main", c.key, c.defaultValue)), c.expected) << c.key;
    }
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Main", "Num", -1, (folder / "none.ini").c_str())), -1);
}

std::string List(const char* buffer, DWORD length)
{
    return std::string(buffer, length);
}

TEST(PrivateProfile, EnumeratesSectionsAndKeysWithTheTruncationRule)
{
    TempFolder folder;
    folder.WriteFile("a.ini", kSample);
    std::string path = folder / "a.ini";
    char buffer[128];
    DWORD length = GetPrivateProfileSectionNames(buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(List(buffer, length + 1), std::string("Main\0Unit\xC3\x80\0Other\0\0", 19));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, path.c_str()), length);

    // Too small: the list is cut, ends with two nulls and the result is size - 2. A reader doubling
    // its buffer while the result is at least size - 2 ends with the whole list.
    length = GetPrivateProfileSectionNames(buffer, 8, path.c_str());
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(List(buffer, 8), std::string("Main\0U\0\0", 8));
    DWORD size = 8;
    while (GetPrivateProfileSectionNames(buffer, size, path.c_str()) >= size - 2)
        size *= 2;
    EXPECT_EQ(size, 32u);

    length = GetPrivateProfileString("main", nullptr, "", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(List(buffer, length), std::string("Name\0Quoted\0Empty\0Num\0Neg\0Bad\0", 30));
    EXPECT_EQ(GetPrivateProfileString("Nowhere", nullptr, "", buffer, sizeof buffer, path.c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, (folder / "none.ini").c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

struct WriteCase {
    const char* name;
    const char* before; // null: no file
    std::function<BOOL(const char* path)> change;
    const char* after;  // null: still no file
};

TEST(PrivateProfile, WritesKeepTheRestOfTheFile)
{
    const char* twoSections = "[S]\r\nk=v\r\n\r\n[T]\r\na=1\r\n";
    const WriteCase cases[] = {
        {"creates the file", nullptr, [](const char* p) { return WritePrivateProfileString("S", "k", "v", p); },
         "[S]\r\nk=v\r\n"},
        {"replaces a value, keeps the key's spelling", twoSections,
         [](const char* p) { return WritePrivateProfileString("s", "K", "w", p); },
         "[S]\r\nk=w\r\n\r\n[T]\r\na=1\r\n"},
        {"adds a key at the end of its section", twoSections,
         [](const char* p) { return WritePrivateProfileString("S", "n", "1", p); },
         "[S]\r\nk=v\r\nn=1\r\n\r\n[T]\r\na=1\r\n"},
        {"appends a section", "[S]\nk=v\n",
         [](const char* p) { return WritePrivateProfileString("U", "x", "", p); }, "[S]\r\nk=v\r\n\r\n[U]\r\nx=\r\n"},
        {"deletes a key", twoSections, [](const char* p) { return WritePrivateProfileString("T", "A", nullptr, p); },
         "[S]\r\nk=v\r\n\r\n[T]\r\n"},
        {"deletes a section", twoSections,
         [](const char* p) { return WritePrivateProfileString("s", nullptr, nullptr, p); }, "[T]\r\na=1\r\n"},
        {"deleting from no file creates none", nullptr,
         [](const char* p) { return WritePrivateProfileString("S", "k", nullptr, p); }, nullptr},
        {"stores Windows-1252", nullptr,
         [](const char* p) { return WritePrivateProfileString("S", "Unit", "\xC2\xB0" "C", p); },
         "[S]\r\nUnit=\xB0" "C\r\n"},
        {"keeps comments and foreign lines", "; top\r\n[S]\r\n; note\r\nk=v\r\nstray\r\n",
         [](const char* p) { return WritePrivateProfileString("S", "k", "2", p); },
         "; top\r\n[S]\r\n; note\r\nk=2\r\nstray\r\n"},
    };
    for (const WriteCase& c : cases) {
        TempFolder folder;
        if (c.before)
            folder.WriteFile("w.ini", c.before);
        EXPECT_TRUE(c.change((folder / "w.ini").c_str())) << c.name;
        if (c.after)
            EXPECT_EQ(folder.ReadFile("w.ini"), c.after) << c.name;
        else
            EXPECT_FALSE(folder.Exists("w.ini")) << c.name;
        // Nothing but the file itself is left behind (the temporary file was renamed).
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++entries;
        EXPECT_EQ(entries, c.after ? 1u : 0u) << c.name;
    }
}

// A value or name with line breaks stays one line of the file and reads back as written.
TEST(PrivateProfile, LineBreaksNeverAddOrRemoveLines)
{
    const char* values[] = {
        "a\nb", "a\rb", "a\r\nb", "ends with a break\r\n", "\r\n[S]\r\nk=forged\r\n[T]\r\na=2",
        "\x7F", "a\x7F\x7Fz", "\x7Fn", "\x7Fr", "\\n and C:\\new\\run",
    };
    const char* before = "[S]\r\nk=v\r\n[T]\r\na=1\r\n";
    for (const char* value : values) {
        TempFolder folder;
        folder.WriteFile("w.ini", before);
        const std::string path = folder / "w.ini";
        ASSERT_TRUE(WritePrivateProfileString("S", "k", value, path.c_str())) << value;
        const std::string file = folder.ReadFile("w.ini");
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4) << file;
        EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 4) << file;
        char back[128];
        GetPrivateProfileString("S", "k", "", back, sizeof back, path.c_str());
        EXPECT_STREQ(back, value);
        GetPrivateProfileString("T", "a", "", back, sizeof back, path.c_str());
        EXPECT_STREQ(back, "1") << value;
    }

    // Names too: a new section and key each take one line.
    TempFolder folder;
    const std::string path = folder / "n.ini";
    ASSERT_TRUE(WritePrivateProfileString("Two\nlines", "k\r\n[X]", "v", path.c_str()));
    EXPECT_EQ(folder.ReadFile("n.ini"), "[Two\x7Fnlines]\r\nk\x7Fr\x7Fn[X]=v\r\n");
    char back[64];
    GetPrivateProfileString("two\nLINES", "K\r\n[x]", "", back, sizeof back, path.c_str());
    EXPECT_STREQ(back, "v");
    EXPECT_EQ(GetPrivateProfileSectionNames(back, sizeof back, path.c_str()), 10u);
    EXPECT_STREQ(back, "Two\nlines");
}

// A file written before line breaks were escaped reads as it always did; only the exact escape
// pairs read as line breaks.
TEST(PrivateProfile, OldFilesReadAsBefore)
{
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"C:\\new\\run\\", "C:\\new\\run\\"},   // backslashes are no escape
        {"a\x7Fxb", "a\x7Fxb"},                  // an escape that starts no pair reads as itself
        {"ends\x7F", "ends\x7F"},
        {"a\x7Fnb\x7F\x7F", "a\nb\x7F"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.WriteFile("o.ini", std::string("[S]\r\nk=") + c.stored + "\r\n");
        char back[64];
        GetPrivateProfileString("S", "k", "", back, sizeof back, (folder / "o.ini").c_str());
        EXPECT_STREQ(back, c.read) << c.stored;
    }
}

// A file saved by an editor with CR, LF or CRLF line ends reads line by line, and a write keeps
// every other section and key.
TEST(PrivateProfile, ReadsEachStyleOfLineEndAndWritesTheRestBack)
{
    const struct {
        const char* name;
        const char* end;
    } styles[] = {{"CR", "\r"}, {"LF", "\n"}, {"CRLF", "\r\n"}};
    for (const auto& style : styles) {
        const std::string eol = style.end;
        TempFolder folder;
        folder.WriteFile("e.ini", "; the racer's settings" + eol + "[General]" + eol + "N_TimesAnalysis=12" + eol +
                                      eol + "[TeamName]" + eol + "Name=Blue Team" + eol + "[Run]" + eol +
                                      "Length=660");
        const std::string path = folder / "e.ini";
        char value[64];
        EXPECT_EQ(GetPrivateProfileInt("General", "N_TimesAnalysis", -1, path.c_str()), 12u) << style.name;
        GetPrivateProfileString("TeamName", "Name", "", value, sizeof value, path.c_str());
        EXPECT_STREQ(value, "Blue Team") << style.name;
        GetPrivateProfileString("Run", "Length", "", value, sizeof value, path.c_str());
        EXPECT_STREQ(value, "660") << style.name;

        ASSERT_TRUE(WritePrivateProfileString("General", "N_TimesAnalysis", "13", path.c_str())) << style.name;
        EXPECT_EQ(folder.ReadFile("e.ini"), "; the racer's settings\r\n[General]\r\nN_TimesAnalysis=13\r\n\r\n"
                                            "[TeamName]\r\nName=Blue Team\r\n[Run]\r\nLength=660\r\n")
            << style.name;
    }
}

TEST(PrivateProfile, ASnapshotKeepsWhatTheFileHeldWhenTaken)
{
    TempFolder folder;
    folder.WriteFile("a.ini", "[S]\r\nk=old\r\n");
    const std::string path = folder / "a.ini";
    const platform::core::PrivateProfileSnapshot snapshot(path.c_str());
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", path.c_str()));
    char buffer[16];
    snapshot.GetString("S", "k", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "old");
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, path.c_str());
    EXPECT_STREQ(buffer, "new");
}

// Saving a setting that already holds its value costs no write (and no sync to the disk); a value
// whose line would change is written.
TEST(PrivateProfile, AWriteThatChangesNoLineLeavesTheFileAlone)
{
    TempFolder folder;
    folder.WriteFile("w.ini", "[S]\nk=v\nspaced = v\n");
    const std::string path = folder / "w.ini";
    // Every write replaces the file by a new one: the file's inode tells whether it was written.
    auto inode = [&] {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    EXPECT_TRUE(WritePrivateProfileString("s", "K", "v", path.c_str()));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(folder.ReadFile("w.ini"), "[S]\nk=v\nspaced = v\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "spaced", "v", path.c_str()));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(folder.ReadFile("w.ini"), "[S]\r\nk=v\r\nspaced=v\r\n");
}

TEST(PrivateProfile, WriteFailsWithoutAFolder)
{
    TempFolder folder;
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (folder / "no/such/w.ini").c_str()));
}

// A file that cannot be read is not an empty file: the reader gets its defaults, and the write
// that would follow fails and leaves the file as it is.
TEST(PrivateProfile, AFailedReadNeverLetsAWriteWipeTheFile)
{
    TempFolder folder;
    folder.WriteFile("w.ini", kSample);
    const std::string path = folder / "w.ini";
    for (unsigned call : {platform::core::FILE_CALL_OPEN, platform::core::FILE_CALL_READ}) {
        for (int error : {EIO, EACCES, ENOMEM}) {
            platform::core::FileFaultScope fault(1, error, call);
            EXPECT_EQ(GetPrivateProfileInt("Main", "Num", 5, path.c_str()), 5u);
            platform::core::ArmFileFault(1, error, call);
            errno = 0;
            EXPECT_FALSE(WritePrivateProfileString("Main", "Num", "43", path.c_str()));
            EXPECT_EQ(errno, error);
            EXPECT_EQ(folder.ReadFile("w.ini"), kSample);
        }
    }
    // Only a missing file reads as empty.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", (folder / "new.ini").c_str()));
    EXPECT_EQ(folder.ReadFile("new.ini"), "[S]\r\nk=v\r\n");
}

// Every call of a write failing in turn: the old file whole, no temporary left, FALSE.
TEST(PrivateProfile, AWriteFailingAtAnyCallKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "w.ini";
    const unsigned failures = trov::test::WalkFileFaults(
        EIO, [&] { return WritePrivateProfileString("Main", "Num", "43", path.c_str()) != FALSE; },
        [&](unsigned n, bool result) {
            EXPECT_FALSE(result) << "call " << n;
            EXPECT_EQ(folder.ReadFile("w.ini"), kSample) << "call " << n;
            EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty()) << "call " << n;
        },
        [&] { folder.WriteFile("w.ini", kSample); });
    EXPECT_EQ(GetPrivateProfileInt("Main", "Num", 0, path.c_str()), 43u);
    EXPECT_GE(failures, 6u); // open, read, create, write, fchmod, fsync, rename
    std::printf("INI write: %u injected failures\n", failures);
}

TEST(PrivateProfile, NameWithoutFolderIsAFileOfTheProgramHome)
{
    TempFolder home;
    trov::test::ScopedEnv env("TROV_HOME", home.Path().c_str());
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "x.ini"));
    EXPECT_EQ(home.ReadFile("x.ini"), "[S]\r\nk=v\r\n");
}

TEST(PrivateProfile, StructuresAsHexDigitsWithChecksum)
{
    TempFolder folder;
    std::string path = folder / "s.ini";
    const BYTE data[3] = {0x01, 0x02, 0xFF};
    ASSERT_TRUE(WritePrivateProfileStruct("S", "Rec", data, sizeof data, path.c_str()));
    EXPECT_EQ(folder.ReadFile("s.ini"), "[S]\r\nRec=0102FF02\r\n");

    BYTE back[3] = {};
    EXPECT_TRUE(GetPrivateProfileStruct("s", "rec", back, sizeof back, path.c_str()));
    EXPECT_EQ(std::memcmp(back, data, 3), 0);

    // A wrong size, a bad checksum or a non-hex digit leave the output alone.
    struct Case {
        const char* stored;
        UINT size;
    } bad[] = {{"0102FF02", 2}, {"0102FF03", 3}, {"0102FG02", 3}, {"", 3}};
    for (const Case& c : bad) {
        folder.WriteFile("s.ini", std::string("[S]\r\nRec=") + c.stored + "\r\n");
        BYTE out[3] = {7, 7, 7};
        EXPECT_FALSE(GetPrivateProfileStruct("S", "Rec", out, c.size, path.c_str())) << c.stored;
        EXPECT_EQ(out[0], 7) << c.stored;
    }
    folder.WriteFile("s.ini", "[S]\r\nRec=0102ff02\r\n");
    EXPECT_TRUE(GetPrivateProfileStruct("S", "Rec", back, 3, path.c_str())); // lower-case digits read too

    EXPECT_TRUE(WritePrivateProfileStruct("S", "Rec", nullptr, 0, path.c_str())); // null deletes the key
    EXPECT_EQ(folder.ReadFile("s.ini"), "[S]\r\n");
}

} // namespace
