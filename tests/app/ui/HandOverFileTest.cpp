#include "app/CVelloranApp.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The hand-over files a second start leaves for the running program name the run file it was given.
class HandOverFile : public trov::test::DocumentTest
{
};

// A second start writes the path as the program holds it (UTF-8); a list of Windows-1252 bytes is
// read as such. Either way the running program gets the file's own path back, accents and all.
TEST_F(HandOverFile, GivesThePathBackWithItsAccents)
{
    struct Case
    {
        const char* bytes;
        const char* path;
    };
    const Case cases[] = {
        {"/data/Résultats/Łódź finał.drk", "/data/Résultats/Łódź finał.drk"},
        {"/data/R\xE9sultats/final \x80.drk\r\n", "/data/Résultats/final €.drk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_home.Folder().WriteFile("drktopen__data_final_drk.txt", c.bytes);
        CStringList files;
        EXPECT_EQ(theApp.ReadHandOverFiles(files), 1);
        ASSERT_EQ(files.GetCount(), 1);
        EXPECT_EQ(files.GetHead(), c.path);
    }
}

// The reader takes the files of the hand-over's name in the program home, and nothing else: a
// folder of that name stays whole, a link goes without what it leads to, and files of other names
// or in other folders stay.
TEST_F(HandOverFile, OnlyTheHandOverFilesOfTheHomeGo)
{
    trov::test::TempFolder racers;
    racers.WriteFile("notes.txt", "/data/runs/notes.drk");
    std::filesystem::create_directories(m_home / "drktopen_folder.txt");
    m_home.Folder().WriteFile("drktopen_folder.txt/inside.txt", "the racer's");
    std::filesystem::create_symlink(racers / "notes.txt", m_home / "drktopen_link.txt");
    const char* others[] = {"drktopen_old.txt.bak", "my_drktopen_x.txt", "drktopen_x.txt~", "UserSettings/drktopen_x.txt"};
    std::filesystem::create_directories(m_home / "UserSettings");
    for (const char* name : others)
        m_home.Folder().WriteFile(name, "/data/runs/other.drk");
    m_home.Folder().WriteFile("drktopen__data_final_drk.txt", "/data/final.drk");

    CStringList files;
    theApp.ReadHandOverFiles(files);
    EXPECT_FALSE(m_home.Folder().Exists("drktopen__data_final_drk.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_home / "drktopen_link.txt")));
    EXPECT_EQ(racers.ReadFile("notes.txt"), "/data/runs/notes.drk");
    EXPECT_EQ(m_home.Folder().ReadFile("drktopen_folder.txt/inside.txt"), "the racer's");
    for (const char* name : others)
        EXPECT_EQ(m_home.Folder().ReadFile(name), "/data/runs/other.drk") << name;
}

} // namespace
