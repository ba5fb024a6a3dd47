#include "app/CVelloranApp.h"
#include "tests/app/ui/DocumentFixture.h"

#include <gtest/gtest.h>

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

} // namespace
