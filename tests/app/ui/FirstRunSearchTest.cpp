// The start-up's offer of the first-run search, end to end: the question, the walk over the user's
// folders (the program home among them, a link loop, an excluded folder), the copies and the
// import, asked once per home.

#include "app/CVelloranApp.h"
#include "app/ProgramHomeSetup.h"
#include "app/ui/FirstRunSearch.h"
#include "platform/display/TestSession.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace trov::test;
namespace fs = std::filesystem;

// The user's application data folder holds run files and, below it, the program's own home.
class FirstRunSearch : public ::testing::Test
{
protected:
    FirstRunSearch()
        : m_appData("XDG_CONFIG_HOME", m_root.Path().c_str()), m_localData("XDG_DATA_HOME", (m_root / "none").c_str()),
          m_commonData("XDG_DATA_DIRS", (m_root / "none").c_str()), m_home("TROV_HOME", (m_root / "trov").c_str())
    {
        CString error;
        EXPECT_TRUE(SetUpProgramHome(&error)) << error.GetString();
        EXPECT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
        const std::string v600 = std::string(AsText(BuildRunFile(SampleRunFile(600))));
        File("TELMARONE/Data/Track1/run1.drk", v600);
        File("TELMARONE/Data/Track1/run1.rrk", "log");
        File("Tuner/Runs/old.drk", std::string(AsText(BuildRunFile(SampleRunFile(450)))));
        File("Tuner/QOR/DATA/hidden.drk", v600);
        File("trov/DATA/Track9/mine.drk", v600); // the home is passed over
        fs::create_symlink(m_root.Path(), m_root / "Tuner/Runs/loop");
    }
    ~FirstRunSearch() override { theApp.CloseTestDatabase(); }

    void File(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(fs::path(m_root / relative).parent_path());
        m_root.WriteFile(relative, bytes);
    }
    std::string Tests() const
    {
        return SqliteClientQuery(m_root / "trov/DATABASE/DrkTest_DB_200run.db",
                                 "SELECT NOME_FILE, PATH_FILE FROM TAB_PROVE ORDER BY NOME_FILE;");
    }

    platform::headless::TestSession m_session;
    TempFolder m_root;
    ScopedEnv m_appData, m_localData, m_commonData, m_home;
};

TEST_F(FirstRunSearch, YesCopiesAndImportsOnce)
{
    m_session.Script().ExpectMessageBox("browse your PC").Answer(IDYES);
    OfferFirstRunSearch(TRUE);
    const std::string data = m_root / "trov/DATA";
    EXPECT_TRUE(fs::exists(data + "/Track1/run1.drk"));
    EXPECT_TRUE(fs::exists(data + "/Track1/run1.rrk"));
    const std::string rootName = fs::path(m_root.Path()).filename();
    EXPECT_TRUE(fs::exists(data + "/" + rootName + "/Tuner/Runs/old.drk")); // copied, too old to import
    EXPECT_FALSE(fs::exists(data + "/" + rootName + "/Tuner/QOR/DATA/hidden.drk"));
    EXPECT_FALSE(fs::exists(data + "/" + rootName + "/trov"));
    EXPECT_EQ(Tests(), "run1.drk|" + data + "/Track1/");
    EXPECT_TRUE(fs::exists(m_root / "trov/_VISTA_Imported.qor"));

    OfferFirstRunSearch(TRUE); // asked once per home
    EXPECT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(Tests(), "run1.drk|" + data + "/Track1/");
}

TEST_F(FirstRunSearch, NoOrAnotherHomeSearchesNothing)
{
    OfferFirstRunSearch(FALSE); // a home given by TROV_HOME is not the standard one
    EXPECT_TRUE(m_session.Shown().empty());
    EXPECT_FALSE(fs::exists(m_root / "trov/_VISTA_Imported.qor"));
    EXPECT_FALSE(IsStandardProgramHome());

    m_session.Script().ExpectMessageBox("browse your PC").Answer(IDNO);
    OfferFirstRunSearch(TRUE);
    EXPECT_FALSE(fs::exists(m_root / "trov/DATA/Track1"));
    EXPECT_EQ(Tests(), "");
    EXPECT_TRUE(fs::exists(m_root / "trov/_VISTA_Imported.qor"));
}

} // namespace
