/*
 * Tests the file classes CFile, CStdioFile, CMemFile and CFileFind on a temporary folder. Failures
 * arrive in two ways: Open returns false and fills a caller-supplied CFileException, while
 * constructors and other operations throw a heap CFileException* or CMemoryException* that the
 * catcher must release with Delete. The tests cover seeking, lengths, attributes, text conversion
 * between UTF-8 and Windows-1252 with CRLF line ends, growing and fixed memory buffers, and
 * wildcard search.
 */
#include "platform/core/CFile.h"
#include "platform/core/CFileFind.h"
#include "platform/core/CMemFile.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using trov::test::TempFolder;

// Runs f and returns the cause of the CFileException* it throws, -1 when it throws none.
template <class F>
int CauseThrownBy(F f)
{
    // The cause is copied before Delete, because Delete releases the exception object.
    try {
        f();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(CFile, WriteSeekReadLengthAndTruncate)
{
    TempFolder folder;
    std::string path = folder / "f.bin";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // Seek returns the new position, here 6 - 2 = 4.
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    char buffer[8] = {};
    // Only the 2 bytes left are read even though 8 were asked for. The zeroed buffer gives STREQ
    // its terminator.
    EXPECT_EQ(file.Read(buffer, 8), 2u);
    EXPECT_STREQ(buffer, "ef");
    EXPECT_EQ(file.Read(buffer, 8), 0u); // end of file is not an error
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetFilePath(), path.c_str());
    EXPECT_EQ(file.GetFileName(), "f.bin");
    // The title is the file name without its extension.
    EXPECT_EQ(file.GetFileTitle(), "f");
    file.Flush();
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(folder.ReadFile("f.bin"), "abc");

    // modeNoTruncate keeps the content; plain modeCreate empties it.
    CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    // With modeNoTruncate alongside modeCreate, the 3 bytes left by SetLength are kept.
    EXPECT_EQ(keep.GetLength(), 3u);
    keep.Close();
    CFile empty(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(CFile, ErrorsCarryTheirCause)
{
    TempFolder folder;
    folder.WriteFile("ro", "x");
    ASSERT_TRUE(SetFileAttributes((folder / "ro").c_str(), FILE_ATTRIBUTE_READONLY));

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((folder / "missing").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, (folder / "missing").c_str());
    EXPECT_FALSE(file.Open((folder / "ro").c_str(), CFile::modeReadWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // Opening a folder as a file is reported as accessDenied.
    EXPECT_FALSE(file.Open(folder.Path().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // Missing parent folders make creation fail with fileNotFound rather than accessDenied.
    EXPECT_FALSE(file.Open((folder / "no/such/file").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    // The constructor that opens a file throws instead of returning false.
    EXPECT_EQ(CauseThrownBy([&] { CFile f((folder / "missing").c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);
    CFile ro((folder / "ro").c_str(), CFile::modeRead);
    // A position before the start of the file gives badSeek.
    EXPECT_EQ(CauseThrownBy([&] { ro.Seek(-1, CFile::begin); }), CFileException::badSeek);
    // Writing to a file opened with modeRead gives invalidFile.
    EXPECT_EQ(CauseThrownBy([&] { ro.Write("x", 1); }), CFileException::invalidFile);
}

TEST(CFile, StatusAndRemove)
{
    TempFolder folder;
    folder.WriteFile("f", "12345");
    std::string path = folder / "f";
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, CFile::normal);
    EXPECT_FALSE(CFile::GetStatus((folder / "none").c_str(), status));

    status.m_attribute = CFile::readOnly;
    status.m_mtime = CTime(1000000000);
    // SetStatus applies both the attribute and the modification time, which GetStatus then reads
    // back unchanged.
    CFile::SetStatus(path.c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::readOnly);
    EXPECT_EQ(status.m_mtime.GetTime(), 1000000000);
    // A read-only file cannot be removed, so its attribute is set back to normal before Remove
    // succeeds.
    EXPECT_EQ(CauseThrownBy([&] { CFile::Remove(path.c_str()); }), CFileException::accessDenied);
    status.m_attribute = CFile::normal;
    CFile::SetStatus(path.c_str(), status);
    CFile::Remove(path.c_str());
    EXPECT_FALSE(folder.Exists("f"));
}

TEST(CStdioFile, TextModeWritesCrLfAndWindows1252)
{
    TempFolder folder;
    std::string path = folder / "t.txt";
    {
        CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // In text mode the two-byte UTF-8 degree sign is stored as the single byte 0xB0, and each
        // \n becomes \r\n. The last string has no line end and gains none.
        out.WriteString("90\xC2\xB0" "F\nsecond\n");
        out.WriteString("last");
    }
    EXPECT_EQ(folder.ReadFile("t.txt"), "90\xB0" "F\r\nsecond\r\nlast");

    CStdioFile in(path.c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(in.ReadString(line));
    // Reading reverses both conversions. ReadString strips the line end, returns the final
    // unterminated line, and then reports false.
    EXPECT_EQ(line, "90\xC2\xB0" "F");
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(in.ReadString(line));
}

TEST(CStdioFile, BufferReadKeepsTheLineEndAndNeverSplitsACharacter)
{
    TempFolder folder;
    folder.WriteFile("t.txt", "ab\xB0\r\nx\n");
    CStdioFile in((folder / "t.txt").c_str(), CFile::modeRead);
    char buffer[4];
    ASSERT_NE(in.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "ab"); // the degree sign needs two bytes and waits for the next call
    ASSERT_NE(in.ReadString(buffer, sizeof buffer), nullptr);
    // The 4-byte buffer exactly holds the two UTF-8 bytes, \n and the terminator. The stored CRLF
    // is returned as a single \n.
    EXPECT_STREQ(buffer, "\xC2\xB0\n");
    ASSERT_NE(in.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "x\n");
    EXPECT_EQ(in.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(CStdioFile, BinaryModePassesBytes)
{
    TempFolder folder;
    std::string path = folder / "b.txt";
    {
        CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // In binary mode the bytes are written unchanged: three in, three on disk.
        out.WriteString("a\xB0\n");
        EXPECT_EQ(out.GetLength(), 3u);
    }
    EXPECT_EQ(folder.ReadFile("b.txt"), "a\xB0\n");
}

TEST(CMemFile, GrowsReadsAndSeeks)
{
    CMemFile mem(4);
    // Writing 11 bytes grows the file past the 4 passed to the constructor.
    mem.Write("hello world", 11);
    EXPECT_EQ(mem.GetLength(), 11u);
    mem.SeekToBegin();
    char buffer[16] = {};
    EXPECT_EQ(mem.Read(buffer, 5), 5u);
    EXPECT_STREQ(buffer, "hello");
    // Seeking 5 before the end of 11 bytes lands at 6, which leaves exactly the 5 bytes of
    // "world".
    EXPECT_EQ(mem.Seek(-5, CFile::end), 6u);
    EXPECT_EQ(mem.Read(buffer, 16), 5u);
    EXPECT_EQ(CauseThrownBy([&] { mem.Seek(-1, CFile::begin); }), CFileException::badSeek);
    mem.SetLength(2);
    EXPECT_EQ(mem.GetLength(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.GetData()), 2), "he");
}

TEST(CMemFile, AttachedBufferWithoutGrowthRefusesToOverflow)
{
    BYTE data[4] = {1, 2, 3, 4};
    // The file works on the caller's array: a write changes data[0], a write past its 4 bytes
    // throws CMemoryException*, and Detach hands back the same pointer.
    CMemFile mem(data, sizeof data);
    BYTE read[4] = {};
    EXPECT_EQ(mem.Read(read, 4), 4u);
    EXPECT_EQ(read[3], 4);
    mem.SeekToBegin();
    mem.Write("\x09", 1);
    EXPECT_EQ(data[0], 9);
    mem.SeekToEnd();
    bool threw = false;
    try {
        mem.Write("x", 1);
    } catch (CMemoryException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(mem.Detach(), data);
}

TEST(CFileFind, ListsMatchesWithoutCaseInNameOrder)
{
    TempFolder folder;
    folder.WriteFile("b.DRK", "12");
    folder.WriteFile("a.drk", "1");
    folder.WriteFile("c.txt", "");
    ASSERT_TRUE(CreateDirectory((folder / "sub.drk").c_str()));

    CFileFind find;
    // Matching ignores case, so b.DRK and the folder sub.drk match as well, and results come in
    // name order. FindNextFile must be called before each read of the current entry; it returns
    // FALSE once it has moved onto the last match, so the loop records that entry too.
    ASSERT_TRUE(find.FindFile((folder / "*.drk").c_str()));
    std::vector<std::string> seen;
    BOOL more = TRUE;
    while (more) {
        more = find.FindNextFile();
        seen.push_back(std::string(find.GetFileName()) + (find.IsDirectory() ? "/" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a.drk", "b.DRK", "sub.drk/"}));
    EXPECT_EQ(find.GetFilePath(), (folder / "sub.drk").c_str());
    EXPECT_EQ(find.GetRoot(), folder.Path().c_str());

    ASSERT_TRUE(find.FindFile((folder / "b.drk").c_str()));
    // With one match, FindNextFile returns FALSE yet still loads that match, so its length and
    // title are available.
    EXPECT_FALSE(find.FindNextFile()); // the only match is also the last
    EXPECT_EQ(find.GetLength(), 2u);
    EXPECT_EQ(find.GetFileTitle(), "b");
    // FindFile returns false both when nothing matches and when the folder does not exist.
    EXPECT_FALSE(find.FindFile((folder / "*.none").c_str()));
    EXPECT_FALSE(find.FindFile((folder / "missing/*.*").c_str()));
}

} // namespace
