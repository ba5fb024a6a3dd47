// The list separator follows the user's decimal separator.

#include <gtest/gtest.h>

#include "platform/core/UserLocale.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tests/support/ScopedEnv.h"

// Under the C locale the separator is ",". The reported length of 2 includes the terminator.
TEST(UserLocale, TheListSeparatorIsASemicolonWhereTheDecimalSeparatorIsAComma)
{
    char buffer[10] = "??";
    {
        trov::test::ScopedEnv all("LC_ALL", "C");
        // A null buffer of size 0 asks only for the needed length.
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, nullptr, 0), 2);
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, sizeof buffer), 2);
        EXPECT_STREQ(buffer, ",");
        // One byte cannot hold the separator and its terminator, so the call returns 0.
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 1), 0);  // no room for it
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x0001, buffer, sizeof buffer), 0);
    }
    trov::test::CommaDecimalLocale comma;
    // The second half needs a generated locale and is skipped when none can be made.
    if (!comma.Ready())
        GTEST_SKIP() << "localedef could not make a locale with a decimal comma";
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, ";");
}
