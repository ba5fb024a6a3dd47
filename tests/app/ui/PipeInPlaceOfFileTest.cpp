#include "app/CVelloranApp.h"
#include "platform/ui/CDocTemplate.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PipeRelease.h"
#include "tests/support/PngOnRequest.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using trov::test::IsPipe;
using trov::test::MakePipeAt;
using trov::test::PipeRelease;

// A named pipe put where the program reads a file whole: the read returns at once, through the
// reader's usual failure, and the pipe stays as it is.
class PipeInPlaceOfFile : public trov::test::DocumentTest
{
protected:
    // The document's end, which saves the view profiles.
    void EndDocument()
    {
        theApp.CloseAllDocuments(FALSE);
        m_doc = nullptr;
        m_session.Pump();
    }
};

TEST_F(PipeInPlaceOfFile, TheViewProfilesAreToldUnreadAndThePipeIsNotSavedOver)
{
    EndDocument();
    const std::string path = m_home / "PROFILES/DefaultProfiles.pml";
    ASSERT_TRUE(MakePipeAt(path));
    m_session.Script()
        .ExpectMessageBox("The view profiles could not be read from " + path +
                          ": Operation not supported.\nThe views start from their defaults, and the file is kept "
                          "as it is.")
        .Do([&](platform::ui::DialogDriver& box) {
            trov::test::SavePngWhenAsked(m_session, box.Window(), "trov_view_profiles_pipe");
            m_session.Key(VK_RETURN);
        });
    {
        PipeRelease release({path});
        m_doc = static_cast<CVelloranDoc*>(m_template->OpenDocumentFile(nullptr));
        EXPECT_FALSE(release.LetGo()) << "the document's start waited on the pipe";
    }
    ASSERT_NE(m_doc, nullptr);
    EXPECT_EQ(m_doc->GetViewSetProfile()->ViewName[0], "Time View"); // the views start from defaults
    EndDocument();

    EXPECT_TRUE(IsPipe(path)) << "the profiles were saved over the pipe";
    EXPECT_EQ(m_session.Shown().size(), 1u);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// The hand-over files beside a pipe of a hand-over name are read and go; the pipe is no hand-over
// of ours and stays.
TEST_F(PipeInPlaceOfFile, AHandOverPipeIsLeftAsItIsAndTheFilesBesideItAreRead)
{
    const std::string pipe = m_home / "drktopen__data_runs_pipe_drk.txt";
    ASSERT_TRUE(MakePipeAt(pipe));
    m_home.Folder().WriteFile("drktopen__data_runs_final_drk.txt", "/data/runs/final.drk\r\nnot read");
    CStringList files;
    int count = 0;
    {
        PipeRelease release({pipe});
        count = theApp.ReadHandOverFiles(files);
        EXPECT_FALSE(release.LetGo()) << "the hand-over read waited on the pipe";
    }
    EXPECT_EQ(count, 1);
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.GetHead(), "/data/runs/final.drk");
    EXPECT_FALSE(m_home.Folder().Exists("drktopen__data_runs_final_drk.txt"));
    EXPECT_TRUE(IsPipe(pipe)) << "the pipe went";
}

} // namespace
