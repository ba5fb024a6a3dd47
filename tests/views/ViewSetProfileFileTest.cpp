/*
 * Tests for how ViewSetProfile reads and writes its profile file. Small helpers build the XML
 * text. The fixture's Load writes that text into a temporary folder and reads it back through
 * LoadProfiles, and each test then checks the slots for the reader's clamps and defaults. The save
 * tests fill a store and write it, then check the bytes and check with xmllint that the file is
 * well-formed. They read it back and write it again to get an identical file. The failure tests
 * answer message boxes through a scripted headless session and make file calls fail with a size
 * limit, folder permissions or FileRefusalScope. The last fixture drives a whole document, whose
 * start reads the profiles and whose end saves them.
 */
#include "views/ViewSetProfile.h"

#include "platform/core/FileCalls.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDocTemplate.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using trov::test::TempFolder;

// A View element with the given children; the reader looks for them in their stored order.
std::string View(const std::string& children)
{
    return "<View>\n" + children + "</View>\n";
}

// Builds a whole profile document: the declaration with the ISO-8859-1 encoding, the Status root,
// the views, then any top-level elements passed as tail after them.
std::string Status(const std::string& views, const std::string& tail = "")
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Status>\n" + views + tail + "</Status>\n";
}

// Several of these in one View are read in order, and that order decides each measure's colour
// preset (see the stored-measure test).
std::string StoredMeasure(const std::string& children)
{
    return "<StoredMeasure>\n" + children + "</StoredMeasure>\n";
}

// Puts "\r\r" before every "\n", the line ending the saved file uses, so that "a\nb" becomes
// "a\r\r\nb"; a test can then read the same content in both endings.
std::string WithCrCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\r\r";
        out += c;
    }
    return out;
}

class ViewSetProfileFileTest : public ::testing::Test
{
protected:
    // Loads the text from a file, as the document does.
    void Load(ViewSetProfile& profile, const std::string& text)
    {
        m_folder.WriteFile("DefaultProfiles.pml", text);
        profile.FilePath = (m_folder / "DefaultProfiles.pml").c_str();
        profile.LoadProfiles();
    }

    TempFolder m_folder;
};

TEST_F(ViewSetProfileFileTest, ThreeViewsWithClampsFillTheFirstThreeSlots)
{
    // View 0 is in range, view 1 is marked unused and holds values out of range, and view 2 has
    // only an XY group. The expectations trace the reader's clamps: NBands3D 1 becomes 2,
    // LineWidth 0 becomes 1, NBeans 80 becomes 50, GraphType 9 becomes 2, CirclesDim 0 becomes 2,
    // LineDim 12 becomes 9, TimeWindow 1000 becomes 2000, Cursor 1.5 becomes 1.0, and an empty
    // ViewName becomes "Measures Graph".
    const std::string text = Status(
        View("<Used>1</Used>\n<Placement>0</Placement>\n<NBands3D>7</NBands3D>\n"
             "<Time><LineWidth>0</LineWidth></Time>\n<Histogram><NBeans>80</NBeans></Histogram>\n") +
            View("<Used>0</Used>\n<GraphType>9</GraphType>\n<NBands3D>1</NBands3D>\n<ViewName></ViewName>\n") +
            View("<Used>1</Used>\n<XY><CirclesDim>0</CirclesDim><LineDim>12</LineDim></XY>\n"),
        "<TimeWindow>1000</TimeWindow>\n<Cursor>1.5</Cursor>\n<Tied>0</Tied>\n");
    // The plain form and the CR CR LF form must give the same store.
    for (const std::string& form : {text, WithCrCrLf(text)}) {
        ViewSetProfile profile(8);
        // Slot 5 is marked before loading, beyond the three slots the file fills.
        profile.SetViewUsed(5, true);
        Load(profile, form);
        EXPECT_EQ(profile.GetUsedViewCount(), 2); // slot 5 keeps its flag but is not counted
        EXPECT_TRUE(profile.IsViewUsed(5));
        EXPECT_EQ(profile.Placement[0], 0);
        EXPECT_EQ(profile.NBands3D[0], 7);
        EXPECT_EQ(profile.NBands3D[1], 2);
        EXPECT_EQ(profile.LineWidth[0], 1);
        EXPECT_EQ(profile.NBeans[0], 50);
        EXPECT_EQ(profile.GraphType[1], 2);
        EXPECT_EQ(profile.ViewName[1], "Measures Graph");
        // Slot 3 lies past the file's views, so it keeps the constructor's name.
        EXPECT_EQ(profile.ViewName[3], "Time View");
        EXPECT_EQ(profile.CirclesDim[2], 2);
        EXPECT_EQ(profile.LineDim[2], 9);
        EXPECT_EQ(profile.PlotType[0], 0);  // the reader's default
        EXPECT_EQ(profile.PlotType[3], 1);  // the constructor's
        EXPECT_EQ(profile.TimeWindow, 2000u);
        EXPECT_EQ(profile.Cursor, 1.0f);
        EXPECT_EQ(profile.Tied, 0);
    }
}

TEST_F(ViewSetProfileFileTest, MissingElementsTakeTheReadersDefaults)
{
    ViewSetProfile profile(8);
    Load(profile, Status(View("<Used>1</Used>\n") + View("<Time><LineWidth>5</LineWidth></Time>\n")));
    EXPECT_EQ(profile.LineWidth[0], 3);
    EXPECT_EQ(profile.ShowET[0], 0);  // no Time group: the constructor's value
    EXPECT_EQ(profile.LineWidth[1], 5);
    EXPECT_EQ(profile.ShowET[1], 1);  // a Time group without it: the reader's default
    EXPECT_EQ(profile.ViewName[0], "Measures Graph");
    // The file has no TimeWindow or Cursor, so the reader's defaults 10000 and 0.1 replace the
    // constructor's 12000 and 0.
    EXPECT_EQ(profile.TimeWindow, 10000u);
    EXPECT_FLOAT_EQ(profile.Cursor, 0.1f);
    EXPECT_EQ(profile.ViewColours[0].Grid, 0x969696u);

    // An element placed before its predecessor is not found; the ones after it still are.
    ViewSetProfile shuffled(8);
    Load(shuffled, Status(View("<Placement>2</Placement>\n<GraphType>1</GraphType>\n<PlotType>1</PlotType>\n")));
    EXPECT_EQ(shuffled.GraphType[0], 1);
    // Placement was stored ahead of GraphType, so it is not found and keeps 1.
    EXPECT_EQ(shuffled.Placement[0], 1);
    EXPECT_EQ(shuffled.PlotType[0], 1);
}

TEST_F(ViewSetProfileFileTest, MissingAndEmptyFiles)
{
    // A missing file leaves every value as constructed: one used view, TimeWindow 12000 and Cursor
    // 0.
    ViewSetProfile missing(8);
    missing.FilePath = (m_folder / "none.pml").c_str();
    missing.LoadProfiles();
    EXPECT_EQ(missing.GetUsedViewCount(), 1);
    EXPECT_EQ(missing.TimeWindow, 12000u);
    EXPECT_EQ(missing.Cursor, 0.0f);

    // An empty file is still read rather than skipped. The reader's defaults apply (TimeWindow
    // 10000, Cursor 0.1, Tied 1), no view is counted, and slot 0 keeps its flag from the
    // constructor.
    ViewSetProfile empty(8);
    Load(empty, "");
    EXPECT_EQ(empty.GetUsedViewCount(), 0);
    EXPECT_TRUE(empty.IsViewUsed(0));
    EXPECT_EQ(empty.TimeWindow, 10000u);
    EXPECT_FLOAT_EQ(empty.Cursor, 0.1f);
    EXPECT_EQ(empty.Tied, 1);
}

TEST_F(ViewSetProfileFileTest, StoredMeasuresWithPresetsFormatsAndBands)
{
    // A and B set both colour channels themselves; C sets none, so its colours come from a preset.
    const std::string colours = "<colore0>255</colore0>\n<colore1>255</colore1>\n";
    // C is the third measure read, so it gets preset 2, whose colour 0xFF0000 also appears in the
    // preset table of the unit tests. Its format "%s%n" is refused.
    const std::string first = View(StoredMeasure("<nome>A</nome>\n" + colours) +
                                   StoredMeasure("<nome>B</nome>\n" + colours) +
                                   StoredMeasure("<nome>C</nome>\n<shown>1</shown>\n<fmt>%s%n</fmt>\n") +
                                   "<NChannels>5</NChannels>\n");
    // D holds nan for iniz, 5e31 for fine and 9 for nMixed, plus three Band3D groups: one with a
    // colour and marked unused, one empty, and one with a colour only.
    const std::string second = View(
        StoredMeasure("<nome>D</nome>\n<iniz>nan</iniz>\n<fine>5e31</fine>\n<nMixed>9</nMixed>\n<fmt>%.1f km/h</fmt>\n"
                      "<Band3D><m_colore>4660</m_colore><m_usata>0</m_usata></Band3D>\n<Band3D></Band3D>\n"
                      "<Band3D><m_colore>17</m_colore></Band3D>\n") +
        "<NChannels>1</NChannels>\n");
    ViewSetProfile profile(8);
    Load(profile, Status(first + second));

    EXPECT_EQ(profile.FindStoredMeas(0, "C")->colore0, 0xFF0000u); // third read: preset 2
    // A format with %s and %n is refused, so the default "%.2f" stays.
    EXPECT_EQ(profile.FindStoredMeas(0, "C")->fmt, "%.2f");
    EXPECT_EQ(profile.FindStoredMeas(0, "C")->bAvailable, 1);
    EXPECT_TRUE(profile.IsMeasureShown(0, "C"));
    const CStoredMeas* d = profile.FindStoredMeas(1, "D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->colore0, 0x808080u);   // the previous view's NChannels starts the preset at 5
    // nan in iniz is read as 0, and 5e31 in fine is capped at 1e30.
    EXPECT_EQ(d->iniz, 0.0f);
    EXPECT_EQ(d->fine, 1.0e30f);
    EXPECT_EQ(d->nMixed, 6);            // the file's range; the mixed placement clamps later
    EXPECT_EQ(d->fmt, "%.1f km/h");
    EXPECT_EQ(d->Bands[0].GetColor(), 4660u);
    EXPECT_FALSE(d->Bands[0].IsUsed());
    // An empty Band3D group leaves that band used, with its default colour.
    EXPECT_TRUE(d->Bands[1].IsUsed());
    EXPECT_EQ(d->Bands[1].GetColor(), CStoredMeas().Bands[1].GetColor());
    EXPECT_EQ(d->Bands[2].GetColor(), 17u);
}

TEST_F(ViewSetProfileFileTest, FirstFourShownMeasuresKeepTheirAxesAfterLoading)
{
    std::string measures;
    // Five shown measures all ask for an overlapped axis; after loading, only the first four keep
    // it.
    for (const char* name : {"A", "B", "C", "D", "E"})
        measures += StoredMeasure(std::string("<nome>") + name + "</nome>\n<shown>1</shown>\n<axOvlpd>1</axOvlpd>\n");
    ViewSetProfile profile(8);
    Load(profile, Status(View(measures)));
    CStoredMeasList list;
    profile.GetOverlappedMeasures(0, list);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_FALSE(profile.GetMeasureAxOvlpd(0, "E"));
}

// A store with something set in every kind of field.
void Fill(ViewSetProfile& profile)
{
    profile.TimeWindow = 8000;
    profile.Cursor = 0.25f;
    profile.Tied = 0;
    profile.SetViewUsed(3, true);
    profile.GraphType[3] = 2;
    profile.Placement[3] = 2;
    profile.ViewColours[3].Grid = 0x010203;
    profile.PrintColours[3].Cursor = 0x040506;
    profile.b3D[3] = 1;
    profile.NBands3D[3] = 4;
    profile.ViewName[3] = "Préparation <1> & 2";
    profile.LineWidth[3] = 7;
    profile.NBeans[3] = 33;
    // Preset 1 for this measure; RPM below uses preset 0, whose colour 0x0000FF the round trip
    // later checks on the X1 slot.
    CStoredMeas m(1);
    m.nome = "Température";
    m.iniz = -12.5f;
    m.fine = 250.0f;
    m.shown = 1;
    m.nMixed = 4;
    m.fmt = "%.3f";
    // Band 8 is switched off, so the load can check that both the stored measure and the
    // colour-channel slot bring it back.
    m.Bands[8].SetUsed(false);
    profile.StoreMeasure(3, m.nome, &m);
    CStoredMeas rpm(0);
    rpm.nome = "RPM";
    profile.StoreMeasure(3, rpm.nome, &rpm);
    // The slots are set by name from the stored measures, and an unknown name leaves a slot as it
    // is, so these calls must come after StoreMeasure.
    profile.SetMeasure3D(3, "Température");
    profile.SetMeasureX1(3, "RPM");
}

int RunCommand(const std::string& command)
{
    return std::system(command.c_str());
}

TEST_F(ViewSetProfileFileTest, SaveAndLoadGiveTheSameStoreAndTheSameBytes)
{
    ViewSetProfile saved(8);
    Fill(saved);
    saved.FilePath = (m_folder / "DefaultProfiles.pml").c_str();
    saved.SaveProfiles();
    const std::string bytes = m_folder.ReadFile("DefaultProfiles.pml");

    // rfind with start 0 tests for a prefix: the file begins with the declaration, the Status root
    // and a tab-indented View, each line ending in CR CR LF.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\r\n<Status>\r\r\n\t<View>\r\r\n", 0), 0u);
    // é is written as the single byte \xE9, as the declared encoding requires, and markup
    // characters in names are escaped.
    EXPECT_NE(bytes.find("<nome>Temp\xE9rature</nome>"), std::string::npos);
    EXPECT_NE(bytes.find("<ViewName>Pr\xE9paration &lt;1&gt; &amp; 2</ViewName>"), std::string::npos);
    // Floats are written with six decimals.
    EXPECT_NE(bytes.find("<Cursor>0.250000</Cursor>"), std::string::npos);
    // The colour-channel group keeps the name stored files give it, which XML does not allow for
    // an element (it starts with a digit); the rest of the file is well-formed XML.
    std::string wellFormed = bytes;
    // Turns the '3' of each "3D>" into 'G', so the group name that starts with a digit no longer
    // does; other names ending in 3D change the same way in their opening and closing tags and
    // stay matched.
    for (size_t at = 0; (at = wellFormed.find("3D>", at)) != std::string::npos; at += 3)
        wellFormed[at] = 'G';
    m_folder.WriteFile("checked.xml", wellFormed);
    // xmllint --noout prints nothing and returns 0 only for well-formed input; the path is quoted
    // for the shell.
    EXPECT_EQ(RunCommand("xmllint --noout '" + m_folder / "checked.xml" + "'"), 0);

    ViewSetProfile loaded(8);
    loaded.FilePath = saved.FilePath;
    loaded.LoadProfiles();
    // Two views are used: slot 0 from the constructor and slot 3 from Fill.
    EXPECT_EQ(loaded.GetUsedViewCount(), 2);
    EXPECT_EQ(loaded.TimeWindow, 8000u);
    EXPECT_EQ(loaded.Cursor, 0.25f);
    EXPECT_EQ(loaded.Tied, 0);
    EXPECT_EQ(loaded.Placement[3], 2);
    EXPECT_EQ(loaded.ViewColours[3].Grid, 0x010203u);
    EXPECT_EQ(loaded.PrintColours[3].Cursor, 0x040506u);
    EXPECT_EQ(loaded.NBands3D[3], 4);
    EXPECT_EQ(loaded.ViewName[3], "Préparation <1> & 2");
    // Slot 0 was never set, so its XY sizes come back at the constructor's values.
    EXPECT_EQ(loaded.CirclesDim[0], 3);
    EXPECT_EQ(loaded.LineDim[0], 1);
    EXPECT_EQ(loaded.DotsDim[0], 3);
    ASSERT_EQ(loaded.GetStoredMeasCount(3), 2);
    const CStoredMeas* t = loaded.GetStoredMeasAt(3, 0);
    EXPECT_EQ(t->nome, "Température");
    EXPECT_EQ(t->iniz, -12.5f);
    EXPECT_EQ(t->nMixed, 4);
    EXPECT_EQ(t->fmt, "%.3f");
    EXPECT_FALSE(t->Bands[8].IsUsed());
    EXPECT_FALSE(loaded.GetMeasure3D(3)->Bands[8].IsUsed());
    EXPECT_EQ(loaded.GetMeasureX1(3)->nome, "RPM");
    // RPM was built with preset 0, and its colour survives the round trip.
    EXPECT_EQ(loaded.GetMeasureX1(3)->colore0, 0x0000FFu);

    loaded.FilePath = (m_folder / "again.pml").c_str();
    loaded.SaveProfiles();
    // Saving the loaded store again must give the same bytes, so nothing is lost or reordered
    // between save and load.
    EXPECT_EQ(m_folder.ReadFile("again.pml"), bytes);
}

TEST_F(ViewSetProfileFileTest, AFailedSaveIsReportedAndThrowsNothing)
{
    platform::headless::TestSession session;
    // The save goes into a subfolder that does not exist. The session expects one message box
    // naming the path and answers it with OK.
    session.Script().ExpectMessageBox("missing/DefaultProfiles.pml").Answer(IDOK);
    ViewSetProfile profile(8);
    profile.FilePath = (m_folder / "missing/DefaultProfiles.pml").c_str();
    EXPECT_NO_THROW(profile.SaveProfiles());
    ASSERT_EQ(session.Shown().size(), 1u);
}

TEST_F(ViewSetProfileFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    ViewSetProfile profile(8);
    Fill(profile);
    m_folder.WriteFile("DefaultProfiles.pml", "old profiles");
    profile.FilePath = (m_folder / "DefaultProfiles.pml").c_str();

    // Runs in a child process through EXPECT_EXIT, because the size limit and the ignored SIGXFSZ
    // would otherwise stay in force for the rest of the tests.
    auto saveBeyondTheLimit = [&] {
        platform::headless::TestSession session;
        session.Script().ExpectMessageBox("could not be saved").Answer(IDOK);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // 512 bytes is less than the filled store needs, so the save cannot finish.
        limit.rlim_cur = limit.rlim_max = 512;
        setrlimit(RLIMIT_FSIZE, &limit);
        profile.SaveProfiles();
        // _Exit ends the child at once, with code 0 only if exactly one box was shown and the old
        // content is unchanged.
        std::_Exit(session.Shown().size() == 1 && m_folder.ReadFile("DefaultProfiles.pml") == "old profiles" ? 0 : 1);
    };
    EXPECT_EXIT(saveBeyondTheLimit(), ::testing::ExitedWithCode(0), "");

    if (geteuid() != 0) {  // permissions do not hold back the superuser
        platform::headless::TestSession session;
        session.Script().ExpectMessageBox("could not be saved").Answer(IDOK);
        // Mode 0555 forbids creating entries in the folder while the file itself stays writable.
        // The save is still expected to fail here, so it must need a new entry in the folder
        // rather than writing the old file in place.
        chmod(m_folder.Path().c_str(), 0555);
        profile.SaveProfiles();
        // Restores the folder's mode before the file is read.
        chmod(m_folder.Path().c_str(), 0755);
        EXPECT_EQ(m_folder.ReadFile("DefaultProfiles.pml"), "old profiles");
    }
}

// A profile file that is there but cannot be read is told once, the views start from the
// defaults, and no save writes those defaults over the racer's settings; a missing file is the
// first start: nothing is told and the save writes the file.
TEST_F(ViewSetProfileFileTest, AFileThatCannotBeReadIsToldAndNeverSavedOver)
{
    using namespace platform::core;
    // make prepares the path, refusals lists the file calls that fail during the load, and reason
    // is the system text the message must carry.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::vector<FileCallRefusal> refusals;
        const char* reason; // nullptr: nothing is told
    } cases[] = {
        {"refused", [&](const std::string&) { m_folder.WriteFile("refused.pml", "saved"); },
         {{FILE_CALL_OPEN, EACCES}}, "Permission denied"},
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0755); }, {}, "Is a directory"},
        {"missing", [](const std::string&) {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_folder / (std::string(c.what) + ".pml");
        c.make(path);
        platform::headless::TestSession session;
        // The message names the path, the system's reason and that the views start from their
        // defaults; the scripted session answers it with OK.
        if (c.reason)
            session.Script().ExpectMessageBox(path + ": " + c.reason + ".\nThe views start from their defaults")
                .Answer(IDOK);
        ViewSetProfile profile(8);
        profile.FilePath = path.c_str();
        {
            // The refusals last only for the load, so the save below runs with normal file calls.
            FileRefusalScope refused(c.refusals);
            profile.LoadProfiles();
        }
        EXPECT_EQ(session.Shown().size(), c.reason ? 1u : 0u);
        // 12000 is the constructor's value, so neither an unreadable file nor a missing one
        // changes the store.
        EXPECT_EQ(profile.TimeWindow, 12000u);
        profile.ViewName[0] = "Launch";
        // The name is changed first, so any save that ran would write it.
        profile.SaveProfiles();
        // The save shows no further box.
        EXPECT_EQ(session.Shown().size(), c.reason ? 1u : 0u);
        struct stat st{};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (c.reason)
            EXPECT_TRUE(std::string(c.what) == "a folder" ? S_ISDIR(st.st_mode) : m_folder.ReadFile("refused.pml") == "saved");
        else
            EXPECT_NE(m_folder.ReadFile("missing.pml").find("<ViewName>Launch</ViewName>"), std::string::npos);
    }
}

// Through the document: its start reads the racer's profiles, its end saves them.
class ViewProfilesOfTheDocument : public trov::test::DocumentTest
{
protected:
    // Closes every document without asking, drops the pointer to the closed document, and pumps
    // the session so the closing work finishes before the file is read.
    void EndDocument()
    {
        theApp.CloseAllDocuments(FALSE);
        m_doc = nullptr;
        m_session.Pump();
    }
    std::string ProfileFile() const { return m_home.Folder().ReadFile("PROFILES/DefaultProfiles.pml"); }
};

TEST_F(ViewProfilesOfTheDocument, AReadFailureAtTheStartKeepsTheRacersFileAtTheEnd)
{
    using namespace platform::core;
    // A first run saves a file that holds "Launch", so there is a racer's file to keep.
    m_doc->GetViewSetProfile()->ViewName[0] = "Launch";
    EndDocument();
    const std::string saved = ProfileFile();
    ASSERT_NE(saved.find("<ViewName>Launch</ViewName>"), std::string::npos);

    const std::string path = m_home / "PROFILES/DefaultProfiles.pml";
    // The expected box names the path and EIO's text. Its handler saves a picture when asked and
    // presses Enter, which closes a box whose only button is OK.
    m_session.Script()
        .ExpectMessageBox("The view profiles could not be read from " + path +
                          ": Input/output error.\nThe views start from their defaults, and the file is kept as it is.")
        .Do([&](platform::ui::DialogDriver& box) {
            trov::test::SavePngWhenAsked(m_session, box.Window(), "trov_view_profiles_unread");
            m_session.Key(VK_RETURN);
        });
    {
        // The start's first read is that of the profile file.
        FileRefusalScope refused({{FILE_CALL_READ, EIO, 1}});
        // Opening a new document reads the profiles at its start.
        m_doc = static_cast<CVelloranDoc*>(m_template->OpenDocumentFile(nullptr));
    }
    ASSERT_NE(m_doc, nullptr);
    // "Time View" is the constructor's name, not the saved "Launch".
    EXPECT_EQ(m_doc->GetViewSetProfile()->ViewName[0], "Time View"); // the views start from defaults
    EndDocument();

    // The file after closing must match the first run's file byte for byte.
    EXPECT_TRUE(ProfileFile() == saved) << "the racer's profiles are written over";
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown()[0].buttons, std::vector<std::string>{"OK"});
    // No scripted expectation failed, so the box text matched.
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

} // namespace
