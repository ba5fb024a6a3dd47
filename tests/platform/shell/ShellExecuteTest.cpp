/*
 * Tests ShellExecute, FindExecutable, AssociatedProgram and SplitParameters against
 * RecordingLauncher's logging tools. TROV_HOME points at a temporary folder, which is where home
 * programs are looked up. Each test either compares the exact argv the tools logged, or checks
 * that a refused call logged nothing. Logged calls are sorted before comparing, because detached
 * launches may finish in any order.
 */
#include "platform/shell/ShellExecute.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/shell/RecordingLauncher.h"

using trov::test::ScopedEnv;
using trov::test::TempFolder;

namespace {

// ShellExecute's result travels in the HINSTANCE. Values above 32 count as success, as the checks
// below use.
intptr_t Code(HINSTANCE h) { return reinterpret_cast<intptr_t>(h); }

void WriteProgram(const std::string& path)
{
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(ShellExecute, OpensUrlsDocumentsAndHomeProgramsWithExactArguments)
{
    RecordingLauncher launcher;
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    home.WriteFile("manual.pdf", "%PDF");
    // A program of the home records its own arguments.
    launcher.Install("../Download", "line=Download; for a in \"$@\"; do line=\"$line|$a\"; done; printf '%s\\n' \"$line\"");
    std::rename((launcher.Folder() + "/Download").c_str(), (home / "Download").c_str());

    struct Case {
        const char* file;
        const char* parameters;
        const char* expected;  // logged call
    } cases[] = {
        {"https://example.com/a b;rm -rf x", nullptr, "xdg-open|https://example.com/a b;rm -rf x"},
        {"mailto:team@example.com?Subject=$(id)", nullptr, "xdg-open|mailto:team@example.com?Subject=$(id)"},
        {"Download.exe", "-a \"b c\" `id`", "Download|-a|b c|`id`"},
    };
    // The URL and mailto cases contain shell syntax, and they pass only if the tool logs it
    // unchanged as one argument. Download.exe runs the home's Download, with quoted "b c" kept
    // whole and backquotes left as text.
    for (const Case& c : cases)
        EXPECT_GT(Code(ShellExecute(nullptr, "open", c.file, c.parameters, nullptr, SW_SHOWNORMAL)), 32) << c.file;
    EXPECT_GT(Code(ShellExecute(nullptr, nullptr, (home / "manual.pdf").c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    // This waits for all four launches. Sorting both sides removes any dependence on which launch
    // logged first.
    std::vector<std::string> calls = launcher.Calls(4);
    ASSERT_EQ(calls.size(), 4u);
    std::sort(calls.begin(), calls.end());
    std::vector<std::string> expected{cases[0].expected, cases[1].expected, cases[2].expected,
                                      "xdg-open|" + (home / "manual.pdf")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
}

TEST(ShellExecute, RefusesWhatCouldRunAnything)
{
    RecordingLauncher launcher;
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    WriteProgram(home / "tool");
    struct Case {
        const char* file;
        const char* operation;
        intptr_t code;
    } cases[] = {
        {"javascript:alert(1)", "open", SE_ERR_ACCESSDENIED},
        {"file:///bin/sh", "open", SE_ERR_ACCESSDENIED},
        {"/bin/sh", "open", SE_ERR_ACCESSDENIED},          // a program outside the home
        {"../../bin/sh", "open", SE_ERR_ACCESSDENIED},     // nor through the home
        {"/no/such/manual.pdf", "open", SE_ERR_FNF},
        {"https://example.com", "print", SE_ERR_NOASSOC},
    };
    // Every case passes the home as its working folder, so "../../bin/sh" is tried relative to it.
    for (const Case& c : cases)
        EXPECT_EQ(Code(ShellExecute(nullptr, c.operation, c.file, nullptr, home.Path().c_str(), SW_SHOWNORMAL)), c.code)
            << c.file;
    // With a count of 0, Calls returns at once, so this only sees calls already logged.
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST(ShellExecute, FindExecutableGivesTheOpenerWhichOpensThePage)
{
    RecordingLauncher launcher;
    TempFolder folder;
    folder.WriteFile("tmpmy.htm", "");
    char program[260];
    // The page exists, so its opener is the xdg-open tool, given by its full path in the
    // launcher's bin.
    ASSERT_GT(Code(FindExecutable((folder / "tmpmy.htm").c_str(), nullptr, program)), 32);
    EXPECT_EQ(std::string(program), launcher.Bin("xdg-open"));
    char none[260];
    EXPECT_EQ(Code(FindExecutable((folder / "missing.htm").c_str(), nullptr, none)), SE_ERR_FNF);

    std::string page = folder / "contact us.htm";
    // The found opener run with a quoted path containing a space must receive it as one argument.
    EXPECT_GT(Code(ShellExecute(nullptr, "open", program, ("\"" + page + "\"").c_str(), nullptr, SW_SHOWNORMAL)), 32);
    EXPECT_EQ(launcher.Calls(1), std::vector<std::string>{"xdg-open|" + page});
}

TEST(ShellExecute, NoDefaultHandlerMeansNoAssociation)
{
    // An empty handler makes xdg-mime's default query print an empty line.
    RecordingLauncher launcher("");
    TempFolder folder;
    folder.WriteFile("a.pdf", "");
    // The buffer starts non-empty, to show that a failure clears it.
    char program[260] = "x";
    EXPECT_EQ(Code(FindExecutable((folder / "a.pdf").c_str(), nullptr, program)), SE_ERR_NOASSOC);
    EXPECT_STREQ(program, "");
    EXPECT_EQ(platform::shell::AssociatedProgram(".drk"), "");
}

TEST(ShellExecute, AssociatedProgramFollowsTheDesktopEntry)
{
    RecordingLauncher launcher("trov-viewer.desktop");
    TempFolder data;
    ScopedEnv dataHome("XDG_DATA_HOME", data.Path().c_str());
    mkdir((data / "applications").c_str(), 0755);
    mkdir((data / "bin").c_str(), 0755);
    WriteProgram(data / "bin/viewer");
    // Exec counts only inside the [Desktop Entry] group, not inside an action group.
    data.WriteFile("applications/trov-viewer.desktop",
                   "[Desktop Entry]\nName=Viewer\n[Desktop Action x]\nExec=/wrong\n");
    EXPECT_EQ(platform::shell::AssociatedProgram(".drk"), "");  // Exec only counts inside the entry
    data.WriteFile("applications/trov-viewer.desktop",
                   "[Desktop Entry]\nName=Viewer\nExec=\"" + (data / "bin/viewer") + "\" %f\n");
    EXPECT_EQ(platform::shell::AssociatedProgram(".drk"), data / "bin/viewer");
}

TEST(ShellExecute, ParametersSplitLikeACommandLine)
{
    using platform::shell::SplitParameters;
    // Runs of spaces separate arguments, and quotes group "b c". A backslash-quote gives a literal
    // quote in d"e, and an empty pair gives an empty argument. The trailing space adds nothing.
    EXPECT_EQ(SplitParameters("  a  \"b c\" d\\\"e \"\" "), (std::vector<std::string>{"a", "b c", "d\"e", ""}));
    EXPECT_TRUE(SplitParameters("").empty());
}
