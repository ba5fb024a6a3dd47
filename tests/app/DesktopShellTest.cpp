/*
 * Tests the desktop shell helpers: picking and opening a program manual, parsing mail recipients,
 * building mailto addresses, and a MAPI send with no mail tool. The manual tests write PDF names
 * into a temporary program home and read what a recording launcher was asked to open, so no real
 * viewer starts. The mail tests check the CString results directly. The MAPI test clears PATH so
 * that the send must fail and report its error text.
 */
#include "app/CMapiSession.h"
#include "app/DesktopShell.h"

#include "tests/platform/shell/RecordingLauncher.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

namespace {

// Keeps the given order, so the cases can pass cc, bcc and attachment lists by pointer and check
// the order the builder emits them in.
CStringList List(std::initializer_list<const char*> items)
{
    CStringList list;
    for (const char* item : items)
        list.AddTail(item);
    return list;
}

TEST(Manuals, HighestVersionOfTheLanguageOpens)
{
    trov::test::TempProgramHome home;
    RecordingLauncher launcher;
    // The candidates are versions 3 and 12 in English, 40 in Italian, a non-numeric "x", and
    // another prefix. The expected pick of 12 over 3 shows versions compare as numbers, not as
    // text.
    for (const char* name : {"HELP/KV-770_3_eng.pdf", "HELP/KV-770_12_eng.pdf", "HELP/KV-770_40_ita.pdf",
                             "HELP/KV-770_x_eng.pdf", "HELP/ZUR_5_eng.pdf"})
        home.Folder().WriteFile(name, "%PDF-1.4\n");
    EXPECT_EQ(OpenManual(nullptr, 7, "eng"), 0);
    std::vector<std::string> calls = launcher.Calls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The launcher records the program and the path joined by '|'.
    EXPECT_EQ(calls[0], "xdg-open|" + home / "HELP/KV-770_12_eng.pdf");

    // No manual in the language returns 3; kinds 0 and 16 are rejected with -1 before any file is
    // looked at.
    EXPECT_EQ(OpenManual(nullptr, 7, "deu"), 3);
    EXPECT_EQ(OpenManual(nullptr, 0, "eng"), -1);
    EXPECT_EQ(OpenManual(nullptr, 16, "eng"), -1);
}

TEST(Manuals, NoReaderForTheManualGivesOne)
{
    trov::test::TempProgramHome home;
    RecordingLauncher launcher("");  // the desktop names no handler
    home.Folder().WriteFile("HELP/KV-770_1_eng.pdf", "%PDF-1.4\n");
    EXPECT_EQ(OpenManual(nullptr, 7, "eng"), 1);
}

TEST(Manuals, KindIsTheFolderAndPrefix)
{
    trov::test::TempProgramHome home;
    // Kind 7 needs the HELP folder and the exact-case KV-770 prefix, while kind 6 is Installation
    // at the home root. A kind outside the accepted ones gives -1 rather than 0.
    struct Case {
        int kind;
        std::string path;
        int expected;
    } cases[] = {
        {7, home / "HELP/KV-770_2_eng.pdf", 1},
        {7, home / "HELP/kv-770_2_eng.pdf", 0},  // case matters
        {7, home / "KV-770_2_eng.pdf", 0},
        {6, home / "Installation_1_eng.pdf", 1},
        {0, home / "HELP/KV-770_2_eng.pdf", -1},
        {16, home / "HELP/KV-770_2_eng.pdf", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsManualOfKind(c.kind, c.path.c_str()), c.expected) << c.kind << " " << c.path;
}

TEST(Mail, RecipientsSplitIntoNamesAndAddresses)
{
    MailMessage message;
    // Entries split on ';' and ','; the empty entry between ",," is dropped, hence three
    // recipients. Text before '<' is the name, and a bare entry serves as both name and address.
    message.AddRecipients("Ann <a1>; b2,, Carl <c3", 0);
    ASSERT_EQ(message.m_to.GetSize(), 3);
    EXPECT_EQ(message.m_to[0].m_strAddress, "a1");
    EXPECT_EQ(message.m_to[0].m_strName, "Ann");
    EXPECT_EQ(message.m_to[1].m_strAddress, "b2");
    EXPECT_EQ(message.m_to[1].m_strName, "b2");
    EXPECT_EQ(message.m_to[2].m_strAddress, "");  // no '>' after the '<'
    EXPECT_EQ(message.m_to[2].m_strName, "Carl");
}

TEST(Mail, MailtoAddressesJoinTheirFieldsWithAmpersands)
{
    CStringList to = List({"accounts@trov.example"}), cc = List({"cc@x.example", "d@x.example"}),
                bcc = List({"hidden@x.example"}), names = List({"a.drk", "b.drk"}), empty;
    struct Case {
        const char* what;
        const CStringList* cc;
        const CStringList* bcc;
        const char* subject;
        const char* body;
        const CStringList* names;
        const char* expected;
    } cases[] = {
        {"subject only", nullptr, nullptr, "Runs", "", nullptr, "mailto:accounts@trov.example?Subject=Runs"},
        {"every field", &cc, &bcc, "Two runs", "Hi", nullptr,
         "mailto:accounts@trov.example?cc=cc@x.example;d@x.example&bcc=hidden@x.example&Subject=Two%20runs&Body=Hi"},
        // An address holding "cc" is no cc field: the subject still needs no '&'.
        {"cc inside an address", nullptr, nullptr, "S", "", nullptr, "mailto:accounts@trov.example?Subject=S"},
        {"reserved characters and line feeds", nullptr, nullptr, "a&b?c", "line 1\nline 2", nullptr,
         "mailto:accounts@trov.example?Subject=a%26b%3Fc&Body=line%201%0D%0Aline%202"},
        {"attachment names", nullptr, nullptr, "", "body", &names,
         "mailto:accounts@trov.example?Body=Attach%20%27%20%20b.drk%3B%20a.drk%3B%20%20%20%27please.%0D%0A%0D%0Abody"},
    };
    for (const Case& c : cases) {
        CString address;
        ASSERT_TRUE(BuildMailtoAddress(&to, c.cc, c.bcc, c.subject, c.body, c.names, "Attach ", "please", address))
            << c.what;
        EXPECT_EQ(address, c.expected) << c.what;
    }
    CString address;
    // An empty cc list with no subject and no body makes the builder return false.
    EXPECT_FALSE(BuildMailtoAddress(&to, &empty, nullptr, "", "", nullptr, "", "", address));
}

TEST(Mail, MapiWithoutAMailToolFailsSoTheCallerFallsBack)
{
    trov::test::TempProgramHome home;
    // With no mail tool reachable on PATH, the send cannot log in.
    trov::test::ScopedEnv path("PATH", "/nonexistent");
    CString error = "untouched";
    EXPECT_EQ(SendMailByMapi(nullptr, "a@x.example", "", "", "Runs", "body", nullptr, &error), 1);
    // Find returning 0 means the error starts with the login text, replacing "untouched" rather
    // than being appended to it.
    EXPECT_EQ(error.Find("Couldn't login to MAPI!, Error:"), 0) << error.GetString();
}

} // namespace
