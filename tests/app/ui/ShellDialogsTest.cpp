// The shell's own dialogs as a user meets them: the About box with its logo, Preferences with the
// controls its group boxes frame, and the manual installer.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CDlg_AboutRT.h"
#include "app/ui/CDlg_FindManuals.h"
#include "app/ui/CDlg_Preferences.h"

#include "platform/display/TestSession.h"
#include "platform/ui/FrameDefs.h"
#include "resources/ids.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::headless::TestSession;
using platform::ui::DialogDriver;

// Replaces the file with exactly these bytes. The stream is a temporary, so the file is closed and
// complete before the next statement runs, and the dialog that reads it next finds all of it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// An item's rectangle in its dialog's window coordinates (the picture a capture gives).
CRect ItemInCapture(HWND dialog, int id)
{
    // Both rectangles come from GetWindowRect in screen coordinates. Taking the dialog's outer
    // corner off the item gives the item where a capture of the whole window shows it. For
    // example, an item at (130, 220) in a dialog at (100, 200) lands at (30, 20).
    CRect item, window;
    ::GetWindowRect(::GetDlgItem(dialog, id), &item);
    ::GetWindowRect(dialog, &window);
    // The offset is from the window's outer corner, frame included, not from its client area,
    // because that is where a capture's picture starts.
    item.OffsetRect(-window.left, -window.top);
    return item;
}

// The bounds are loose so that the JPEG's (230, 10, 10), shifted a little by compression and
// scaling, still counts, while the grey dialog face does not.
bool IsRedish(COLORREF c)
{
    return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
}

TEST(AboutBox, TheAboutCommandShowsTheLinkAndPaintsTheLogoToFit)
{
    trov::test::TempProgramHome home;
    // A square logo in a wide frame: it fills the frame's height, centred, with the dialog's face
    // left and right of it.
    WriteBytes(home / "QORlogo.jpg", trov::test::JpegBytes(60, 60, trov::test::Rgb{230, 10, 10}));
    // The session is made before the windows are installed and before any script is queued, so
    // everything below runs against it.
    TestSession session;
    InstallApplicationWindows();
    bool looked = false;
    session.Script().ExpectDialog("Trov", [&](DialogDriver& d) {
        HWND w = d.Window();
        ::UpdateWindow(w);
        // The frame item is not shown as a control of its own. The red that the checks below find
        // inside its rectangle is the logo drawn there.
        EXPECT_FALSE(::IsWindowVisible(d.Item(CDlg_AboutRT::IDC_LOGO_FRAME)));
        // The link must be a permanent CLabel attached to its window. Otherwise the cast gives
        // null and the assertion stops the callback before the font is read.
        auto* link = dynamic_cast<CLabel*>(CWnd::FromHandlePermanent(d.Item(CDlg_AboutRT::IDC_WEB_LINE)));
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->GetLogFont().lfUnderline);
        char text[256];
        ::GetWindowText(d.Item(CDlg_AboutRT::IDC_NAME_LINE), text, sizeof text);
        EXPECT_STREQ(text, "Trov  -  build 090731");

        // Captured after UpdateWindow, so the logo's paint is already in the picture.
        platform::ui::Image shot = session.Capture(w);
        CRect frame = ItemInCapture(w, CDlg_AboutRT::IDC_LOGO_FRAME);
        ASSERT_GT(frame.Width(), frame.Height());
        CPoint centre = frame.CenterPoint();
        // The square logo fills the frame's height and is centred. The middle and a row 2 pixels
        // below the top are red. Points 2 pixels in from the left and from the right edge (right
        // is exclusive, hence right - 3) show the face beside it.
        EXPECT_TRUE(IsRedish(shot.At(centre.x, centre.y)));
        EXPECT_TRUE(IsRedish(shot.At(centre.x, frame.top + 2)));
        EXPECT_FALSE(IsRedish(shot.At(frame.left + 2, centre.y)));
        EXPECT_FALSE(IsRedish(shot.At(frame.right - 3, centre.y)));
        trov::test::SavePngWhenAsked(session, w, "trov_about_box");
        looked = true;
        // Closing by OK ends the modal loop the About command started. The flag tells the test
        // that the callback really ran.
        d.Ok();
    });
    // The command goes through the application's command routing, as the menu's About item sends
    // it.
    theApp.OnCmdMsg(ID_APP_ABOUT, 0, nullptr, nullptr);
    EXPECT_TRUE(looked);
}

// The home is declared before the session, so the session is destroyed first and the home's files
// outlive it.
class PreferencesDialogTest : public ::testing::Test
{
protected:
    trov::test::TempProgramHome m_home;
    TestSession m_session;
};

TEST_F(PreferencesDialogTest, TheGroupBoxesShowTheControlsTheyFrame)
{
    CDlg_Preferences dialog(nullptr);
    dialog.m_strTeamName = "Blue Team";
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](DialogDriver& d) {
        HWND w = d.Window();
        ::UpdateWindow(w);
        platform::ui::Image shot = m_session.Capture(w);
        // The edit inside the "Team" group is white with its text; the check box inside the
        // instruments group has its white square.
        CRect info = ItemInCapture(w, IDC_TEAM_INFO);
        EXPECT_EQ(shot.At(info.CenterPoint().x, info.CenterPoint().y), RGB(255, 255, 255));
        CRect name = ItemInCapture(w, IDC_TEAM_NAME);
        int dark = 0;
        // Scans the name edit's middle row 3 pixels in from each side, to skip its border. Red
        // below 100 marks glyph pixels, and more than 3 of them means "Blue Team" was drawn.
        for (int x = name.left + 3; x < name.right - 3; ++x)
            dark += GetRValue(shot.At(x, name.CenterPoint().y)) < 100;
        EXPECT_GT(dark, 3) << "the name's text";
        CRect check = ItemInCapture(w, IDC_INSTRUMENT_KV1);
        int white = 0;
        // The check box's square sits at the item's left and is taken to be as wide as the item is
        // high.
        for (int x = check.left; x < check.left + check.Height(); ++x)
            white += shot.At(x, check.CenterPoint().y) == RGB(255, 255, 255);
        EXPECT_GT(white, 3) << "the check box's square";
        // A radio button's mark is round: white in the middle, the dialog's face at its corners.
        CRect radio = ItemInCapture(w, IDC_RUN_LENGTH_1_4);
        // The radio mark is 13 pixels high and centred in the item. With an item 21 high, top =
        // radio.top + 4. The pixel 6 in and 6 down is the white centre, and the corner at (left,
        // top) is the face colour.
        int top = radio.top + (radio.Height() - 13) / 2;
        EXPECT_EQ(shot.At(radio.left + 6, top + 6), RGB(255, 255, 255));
        EXPECT_EQ(shot.At(radio.left, top), ::GetSysColor(COLOR_BTNFACE));
        trov::test::SavePngWhenAsked(m_session, w, "trov_preferences");
        d.Cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(PreferencesDialogTest, OkNeedsAnInstrumentAndThePictureButtonsSetThePath)
{
    std::string logo = m_home / "team.jpg";
    WriteBytes(logo, trov::test::JpegBytes(40, 20, trov::test::Rgb{0, 0, 200}));
    CDlg_Preferences dialog(nullptr);
    dialog.m_nRunLength = 1;
    dialog.m_nVehicleType = 2;
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](DialogDriver& d) {
        EXPECT_EQ(d.Check(IDC_RUN_LENGTH_1_4), BST_CHECKED);
        EXPECT_EQ(d.Check(IDC_VEHICLE_SNOWMOBILE), BST_CHECKED);
        EXPECT_EQ(::GetFocus(), d.Item(IDC_TEAM_NAME));
        // Each click toggles its box. After all four, no instrument is checked, so OK is disabled.
        // Checking ORX alone enables it again, and it is the only instrument left set.
        for (int id : {IDC_INSTRUMENT_KV1, IDC_INSTRUMENT_KV2, IDC_INSTRUMENT_ORX, IDC_INSTRUMENT_ULM4})
            d.Click(id);
        EXPECT_FALSE(::IsWindowEnabled(d.Item(IDOK)));
        d.Click(IDC_INSTRUMENT_ORX);
        EXPECT_TRUE(::IsWindowEnabled(d.Item(IDOK)));
        d.Click(IDC_NO_PICTURE);
        // Choose picture opens a file dialog. It is answered by the file-dialog expectation queued
        // after this callback and before DoModal.
        d.Click(IDC_CHOOSE_PICTURE);
        d.Click(IDC_RUN_LENGTH_150M);
        // The dialog still closes with IDOK. The check is that too long a name does not block OK.
        d.SetText(IDC_TEAM_NAME, std::string(60, 'n'));  // longer than the limit
        d.Ok();
    });
    // Script entries are consumed in the order the program raises them, so the file dialog is
    // queued after the Preferences dialog that opens it.
    m_session.Script().ExpectFileDialog().Choose(logo);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nRunLength, 4);
    EXPECT_EQ(dialog.m_strLogoPath, logo.c_str());
    EXPECT_EQ(dialog.m_bInstruments[0], 0);
    EXPECT_EQ(dialog.m_bInstruments[2], 1);
}

TEST(FindManuals, InstallsOnlyThisProgramsManualsIntoHelp)
{
    trov::test::TempProgramHome home;
    TestSession session;
    // One manual of this program and one foreign PDF, both with only a PDF header.
    for (const char* name : {"KV-770_4_eng.pdf", "Brochure.pdf"})
        home.Folder().WriteFile(name, "%PDF-1.4\n");
    // Install manuals leads to the file dialog and the two message boxes about the chosen files.
    // Reader from CD-ROM then leads to the CD-ROM message. The script below lists them in that
    // order.
    session.Script().ExpectDialog(IDD_FIND_MANUALS, [&](DialogDriver& d) {
        d.Click(IDC_INSTALL_MANUALS);
        d.Click(IDC_READER_FROM_CDROM);
        trov::test::SavePngWhenAsked(session, d.Window(), "trov_find_manuals");
        d.Ok();
    });
    // Both files are chosen at once. The foreign one is refused with its own message, and the rest
    // are still installed.
    session.Script().ExpectFileDialog().Choose({home / "KV-770_4_eng.pdf", home / "Brochure.pdf"});
    // These texts are matched as the messages shown, in sequence. A message out of order or
    // missing fails the script.
    session.Script().ExpectMessageBox("The file 'Brochure.pdf' is not a valid Trov help file.").Answer(IDOK);
    session.Script().ExpectMessageBox("Trov help correctly installed.Close the 'Find manuals...'").Answer(IDOK);
    session.Script().ExpectMessageBox("QOR CD-ROM is not in your CD-ROM drive.").Answer(IDOK);
    CDlg_FindManuals finder(nullptr);
    EXPECT_EQ(finder.DoModal(), IDOK);
    EXPECT_TRUE(std::ifstream(home / "HELP/KV-770_4_eng.pdf").good());
    EXPECT_FALSE(std::ifstream(home / "HELP/Brochure.pdf").good());
}

}  // namespace
