// The resource compiler: what it makes of a script, and the faults it stops the build for.

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tools/rc2cpp/ResourceCompiler.h"

namespace {

// One TROV_STYLE line per style gives its name and value. The script below may use only these
// styles.
const char* kStyles = "TROV_STYLE(WS_POPUP, 0x80000000)\nTROV_STYLE(WS_CAPTION, 0x00C00000)\n"
                      "TROV_STYLE(WS_TABSTOP, 0x00010000)\nTROV_STYLE(WS_VISIBLE, 0x10000000)\n"
                      "TROV_STYLE(WS_GROUP, 0x00020000)\nTROV_STYLE(DS_SETFONT, 0x00000040)\n"
                      "TROV_STYLE(ES_NUMBER, 0x00002000)\nTROV_STYLE(BS_AUTOCHECKBOX, 0x00000003)\n"
                      "TROV_STYLE(LVS_REPORT, 0x00000001)\nTROV_STYLE(LVS_EX_GRIDLINES, 0x00000001)\n"
                      "TROV_STYLE(WS_EX_CLIENTEDGE, 0x00000200)\n";
// The leading comment line shows that LoadIds accepts comments. IDOK does not appear here, yet the
// script below uses it.
const char* kIds = "// ids\n#define IDD_A 100\n#define IDC_X 1001\n#define IDC_Y 1002\n#define IDM_GO 40001\n"
                   "#define IDS_HI 7\n";

rc2cpp::ResourceCompiler Loaded()
{
    // Every call builds a new compiler with the styles and ids loaded, so no error or resource
    // carries over from one case to the next.
    rc2cpp::ResourceCompiler c;
    EXPECT_TRUE(c.LoadStyles(kStyles, "styles"));
    EXPECT_TRUE(c.LoadIds(kIds, "ids.h"));
    return c;
}

}  // namespace

TEST(ResourceCompiler, CompilesDialogsMenusStringsAndKeys)
{
    rc2cpp::ResourceCompiler c = Loaded();
    // The third argument is the resource folder. This script names no files, so it is left empty.
    // The doubled quote in the caption stands for one quote character, and NOT removes a style
    // from a control.
    ASSERT_TRUE(c.Compile(R"(#include "ids.h"
IDD_A DIALOGEX 0, 0, 100, 50
STYLE WS_POPUP | WS_CAPTION
CAPTION "A, ""quoted"""
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT        IDC_X, 5, 5, 40, 12, ES_NUMBER | NOT WS_TABSTOP
    CONTROL         "", IDC_Y, "SysListView32", LVS_REPORT | WS_TABSTOP, 5, 20, 90, 20, WS_EX_CLIENTEDGE
    DEFPUSHBUTTON   "OK", IDOK, 50, 5, 40, 14
END
100 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Go", IDM_GO, CHECKED
        MENUITEM SEPARATOR
    END
END
STRINGTABLE
BEGIN
    IDS_HI "Hi\tthere"
END
1 ACCELERATORS
BEGIN
    "G", IDM_GO, VIRTKEY, CONTROL
    "^G", IDM_GO
END
)", "a.rc", ""))
        << (c.Errors().empty() ? "" : c.Errors()[0]);
    ASSERT_EQ(c.Dialogs().size(), 1u);
    // The first error is streamed only if the compile fails, so a failure reports why.
    const rc2cpp::Dialog& d = c.Dialogs()[0];
    EXPECT_EQ(d.caption, "A, \"quoted\"");
    EXPECT_EQ(d.style, 0x80000000u | 0x00C00000u | 0x40u);  // FONT adds DS_SETFONT
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].className, "Edit");
    EXPECT_EQ(d.items[0].style, 0x50800000u | 0x2000u);     // child, visible, border; the tab stop removed
    EXPECT_EQ(d.items[1].exStyle, 0x200u);
    // IDOK resolves to 1 even though the ids header does not define it.
    EXPECT_EQ(d.items[2].id, 1);
    // The 0x00010000 bit here is WS_TABSTOP's value from the style list.
    EXPECT_EQ(d.items[2].style, 0x50010001u);
    ASSERT_EQ(c.Menus().size(), 1u);
    // The popup, its item and the separator make three entries in one flat list, each with a
    // depth. The item under the popup has depth 1.
    ASSERT_EQ(c.Menus()[0].items.size(), 3u);
    EXPECT_EQ(c.Menus()[0].items[1].depth, 1);
    EXPECT_EQ(c.Menus()[0].items[1].flags, 0x8u);
    EXPECT_EQ(c.Strings().at(7), "Hi\tthere");
    ASSERT_EQ(c.Accelerators()[0].entries.size(), 2u);
    EXPECT_EQ(c.Accelerators()[0].entries[0].virt, 0x01 | 0x08);
    EXPECT_EQ(c.Accelerators()[0].entries[1].key, 7);  // ^G is the control character
    std::string source = c.EmitSource("platform::ui::RegisterX");
    EXPECT_NE(source.find("namespace platform::ui {\nvoid RegisterX()"), std::string::npos);
}

TEST(ResourceCompiler, RejectsFaultsWithFileAndLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"IDD_B DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n", "a.rc:1: unknown name \"IDD_B\""},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\nEND\nIDD_A DIALOGEX 0,0,10,10\nBEGIN\nEND\n", "a.rc:4: duplicate dialog id IDD_A"},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\n EDITTEXT IDC_X,1,1,1,1\n EDITTEXT IDC_X,1,1,1,1\nEND\n",
         "a.rc:4: duplicate control id 1001"},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\n EDITTEXT IDC_X,1,1,1,1, ES_NUMBR\nEND\n", "a.rc:3: unknown style \"ES_NUMBR\""},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\n PUSHBUTTON \"x\", IDC_X,1,1,1,1, ES_NUMBER\nEND\n",
         "a.rc:3: style \"ES_NUMBER\" does not belong to class \"Button\""},
        {"IDD_A DIALOGEX 0,0,10,10\nSTYLE WS_EX_CLIENTEDGE\nBEGIN\nEND\n", "a.rc:2: style \"WS_EX_CLIENTEDGE\" is an extended style"},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\n CONTROL \"\", IDC_X, \"SysListView32\", LVS_EX_GRIDLINES, 1,1,1,1\nEND\n",
         "a.rc:3: style \"LVS_EX_GRIDLINES\" is no window style"},
        {"STRINGTABLE\nBEGIN\n IDS_HI \"a\"\n 7 \"b\"\nEND\n", "a.rc:4: duplicate string id 7"},
        {"IDD_A DIALOGEX 0,0,10,10\nBEGIN\n LTEXTX \"a\", -1, 1,1,1,1\nEND\n", "a.rc:3: unknown control \"LTEXTX\""},
        {"IDD_A MENU\nBEGIN\n MENUITEM \"a\", IDM_GONE\nEND\n", "a.rc:3: unknown name \"IDM_GONE\""},
        {"IDD_A DIALOGEX 0,0,10,10\nCAPTION \"open\nBEGIN\nEND\n", "a.rc:2: unterminated string"},
        {"IDD_A ICON \"../secret.ico\"\n", "a.rc:1: file \"../secret.ico\" must lie inside the resource folder"},
        {"IDD_A ICON \"missing.ico\"\n", "a.rc:1: cannot read \"missing.ico\""},
        {"1 ACCELERATORS\nBEGIN\n \"a\", IDM_GO, ALT\nEND\n", "a.rc:3: SHIFT, CONTROL and ALT need VIRTKEY"},
    };
    // Only the start of the first error is compared, so a message may carry more text after the
    // expected words.
    for (const Case& k : cases) {
        rc2cpp::ResourceCompiler c = Loaded();
        // The script is streamed on failure so a failing case can be identified.
        EXPECT_FALSE(c.Compile(k.script, "a.rc", "")) << k.script;
        ASSERT_FALSE(c.Errors().empty()) << k.script;
        EXPECT_EQ(c.Errors()[0].substr(0, std::string(k.error).size()), k.error) << c.Errors()[0];
    }
}

TEST(ResourceCompiler, IdHeaderHoldsOnlyDefines)
{
    rc2cpp::ResourceCompiler c;
    EXPECT_FALSE(c.LoadIds("#define A 1\nint x;\n", "ids.h"));
    EXPECT_FALSE(c.LoadIds("#define B 2\n#define B 3\n", "ids.h"));
    EXPECT_EQ(c.Errors().size(), 2u);
    EXPECT_EQ(c.Errors()[0], "ids.h:2: expected \"#define NAME number\"");
}

TEST(ResourceCompiler, NamedFilesAreReadFromTheResourceFolder)
{
    trov::test::TempFolder folder;
    // The length argument keeps the embedded NUL; a plain C-string constructor would stop after
    // "P".
    folder.WriteFile("run.png", std::string("P\0NG", 4));
    rc2cpp::ResourceCompiler c = Loaded();
    // All three resources name the same file. Files() keeps them in script order: icon, cursor,
    // image.
    ASSERT_TRUE(c.Compile("IDD_A ICON \"run.png\"\nIDC_X CURSOR \"run.png\" HOTSPOT 3, 4\nIDD_A IMAGE \"run.png\"\n", "a.rc",
                          folder.Path()));
    ASSERT_EQ(c.Files().size(), 3u);
    EXPECT_EQ(c.Files()[2].kind, "Image");
    EXPECT_EQ(c.Files()[0].bytes, (std::vector<unsigned char>{'P', 0, 'N', 'G'}));
    EXPECT_EQ(c.Files()[1].kind, "Cursor");
    EXPECT_EQ(c.Files()[1].hotY, 4);
    // FilesRead lists the full path once for each reference, so the one file appears three times.
    EXPECT_EQ(c.FilesRead(), (std::vector<std::string>{folder / "run.png", folder / "run.png", folder / "run.png"}));
}
