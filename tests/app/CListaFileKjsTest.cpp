/*
 * Tests the run-file lists kept as KJS files in the program home, with a fresh temporary home and
 * list object for each test. The tests write or append list files and read counts, entries and
 * notes back by one-based index. They also check that deleting a list removes its file and leaves
 * a count of 0.
 */
#include "app/CListaFileKjs.h"

#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

namespace {

class CListaFileKjsTest : public ::testing::Test
{
protected:
    trov::test::TempProgramHome m_home;
    CListaFileKjs m_lists;
};

TEST_F(CListaFileKjsTest, EntriesJoinPathAndNameWithSeparatorsMadeForward)
{
    // NFILES says 2 while only entry 1 is present, and the count follows NFILES. The entry is PATH
    // joined to NAME, with backslashes turned into forward slashes.
    m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=2\r\nPATH_0001=C:\\Runs\\\r\nNAME_0001=a.drk\r\n"
                                               "NOTE_0001=first run\r\n");
    EXPECT_EQ(m_lists.ReadCount(CListaFileKjs::AddList), 2);
    CString file, note;
    EXPECT_TRUE(m_lists.ReadEntry(1, file, CListaFileKjs::AddList));
    EXPECT_EQ(file, "C:/Runs/a.drk");
    EXPECT_TRUE(m_lists.ReadNote(1, note, CListaFileKjs::AddList));
    EXPECT_EQ(note, "first run");
    // Reading the missing entry 2 fails and empties the output, so no stale name from entry 1 is
    // left in it.
    EXPECT_FALSE(m_lists.ReadEntry(2, file, CListaFileKjs::AddList));
    EXPECT_EQ(file, "");

    m_lists.DeleteAddList();
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs"));
    EXPECT_EQ(m_lists.ReadCount(CListaFileKjs::AddList), 0);
}

TEST_F(CListaFileKjsTest, AppendingCreatesAndExtendsTheOpenList)
{
    EXPECT_EQ(m_lists.ReadCount(CListaFileKjs::OpenList), 0);
    m_lists.AppendToOpenList("/runs/", "one.drk");
    m_lists.AppendToOpenList("/runs/", "two.drk");
    EXPECT_EQ(m_lists.ReadCount(CListaFileKjs::OpenList), 2);
    CString file;
    EXPECT_TRUE(m_lists.ReadEntry(2, file, CListaFileKjs::OpenList));
    EXPECT_EQ(file, "/runs/two.drk");
    m_lists.DeleteOpenList();
    EXPECT_FALSE(m_home.Folder().Exists("FileToOpen.kjs"));
}

TEST_F(CListaFileKjsTest, RdListIsKeptInItsFolderAndTheLocalCopyGoes)
{
    trov::test::TempFolder remote;
    // Appending writes only into the given folder, so no DATA/FileRD.kjs exists before the copy.
    // Afterwards, entry 2 of the local list holds the bare name as appended.
    m_lists.AppendToRdList(remote.Path().c_str(), "a.drk");
    m_lists.AppendToRdList(remote.Path().c_str(), "b.drk");
    EXPECT_FALSE(m_home.Folder().Exists("DATA/FileRD.kjs"));
    m_lists.CopyRdListIn(remote.Path().c_str());
    EXPECT_EQ(m_lists.ReadCount(CListaFileKjs::LocalRdList), 2);
    CString file;
    EXPECT_TRUE(m_lists.ReadEntry(2, file, CListaFileKjs::LocalRdList));
    EXPECT_EQ(file, "b.drk");
}

} // namespace
