/*
 * Tests the Simple MAPI layer over the xdg-email tool. It loads mapi32.dll by name, logs on, and
 * sends To, Cc, subject, body and an attachment as one call. It then checks the errors for a
 * missing attachment and for an address shaped like an option. Further tests check that a resolved
 * name comes back as a single block for MAPIFreeBuffer, and that without xdg-email on PATH both
 * loading and logon fail.
 */
#include "platform/shell/SimpleMapi.h"

#include <gtest/gtest.h>

#include "tests/platform/shell/RecordingLauncher.h"

using trov::test::ScopedEnv;
using trov::test::TempFolder;

TEST(SimpleMapi, SendMailHandsEverythingToTheMailTool)
{
    RecordingLauncher launcher;
    TempFolder files;
    files.WriteFile("run 1.drk", "x");
    HMODULE mapi = LoadLibrary("mapi32.dll");
    ASSERT_NE(mapi, nullptr);
    auto logon = reinterpret_cast<decltype(&MAPILogon)>(GetProcAddress(mapi, "MAPILogon"));
    auto send = reinterpret_cast<decltype(&MAPISendMail)>(GetProcAddress(mapi, "MAPISendMail"));
    ASSERT_TRUE(logon && send);
    // Only the functions the layer provides are exported, and MAPIReadMail is not one of them.
    EXPECT_EQ(GetProcAddress(mapi, "MAPIReadMail"), nullptr);

    LHANDLE session = 0;
    ASSERT_EQ(logon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session), SUCCESS_SUCCESS);
    char to[] = "SMTP:team@example.com", cc[] = "boss@example.com", name[] = "Boss";
    // The logged call shows the To address without its SMTP: prefix and the Cc address without its
    // display name.
    MapiRecipDesc recips[] = {{0, MAPI_TO, nullptr, to, 0, nullptr}, {0, MAPI_CC, name, cc, 0, nullptr}};
    std::string path = files / "run 1.drk";
    char title[] = "run 1.drk", subject[] = "Run; $(id)", body[] = "see\nattached";
    // A position of -1 means the attachment is not placed in the body text.
    MapiFileDesc attachment{0, 0, static_cast<ULONG>(-1), path.data(), title, nullptr};
    MapiMessage message{0, subject, body, nullptr, nullptr, nullptr, 0, nullptr, 2, recips, 1, &attachment};
    EXPECT_EQ(send(session, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
    // The body's line break ends the logged line: the rest follows on the next one.
    EXPECT_EQ(launcher.Calls(2), (std::vector<std::string>{"xdg-email|--cc|boss@example.com|--subject|Run; $(id)|--body|see",
                                                            "attached|--attach|" + path + "|team@example.com"}));

    std::string missing = files / "gone.drk";
    attachment.lpszPathName = missing.data();
    // The same message with a path that does not exist fails with the attachment error.
    EXPECT_EQ(send(session, 0, &message, MAPI_DIALOG, 0), MAPI_E_ATTACHMENT_NOT_FOUND);
    char option[] = "--help";
    recips[0].lpszAddress = option;
    // An address beginning with "--" would be read as an option by the mail tool, so it is refused
    // as an unknown recipient.
    EXPECT_EQ(send(session, 0, &message, MAPI_DIALOG, 0), MAPI_E_UNKNOWN_RECIPIENT);
    EXPECT_EQ(MAPILogoff(session, 0, 0, 0), SUCCESS_SUCCESS);
    EXPECT_TRUE(FreeLibrary(mapi));
}

TEST(SimpleMapi, ResolvedNameIsOneFreeableBlock)
{
    lpMapiRecipDesc recip = nullptr;
    char name[] = "team@example.com";
    ASSERT_EQ(MAPIResolveName(0, 0, name, 0, 0, &recip), SUCCESS_SUCCESS);
    EXPECT_STREQ(recip->lpszAddress, "team@example.com");
    EXPECT_STREQ(recip->lpszName, "team@example.com");
    EXPECT_EQ(MAPIFreeBuffer(recip), SUCCESS_SUCCESS);
}

TEST(SimpleMapi, WithoutTheMailToolTheLibraryIsAbsent)
{
    TempFolder empty;
    ScopedEnv path("PATH", empty.Path().c_str());
    // PATH holds only an empty folder, so xdg-email cannot be found. Loading the library fails,
    // and so does calling MAPILogon directly.
    EXPECT_EQ(LoadLibrary("MAPI32.DLL"), nullptr);
    LHANDLE session = 0;
    EXPECT_EQ(MAPILogon(0, nullptr, nullptr, 0, 0, &session), MAPI_E_LOGIN_FAILURE);
}
