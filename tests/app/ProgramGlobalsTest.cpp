/*
 * Checks that each registered window message the program uses has a number of its own in the
 * registered range. It also checks that a name maps back from its number, and that the global
 * application object exists under the name "Trov".
 */
#include "app/CVelloranApp.h"
#include "app/ProgramGlobals.h"
#include "platform/core/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ProgramGlobals, EveryMessageHasItsOwnRegisteredNumber)
{
    const UINT messages[] = {
        WM_ALTRA_ISTANZA, WM_ALTRA_ISTANZA_2, WM_ALTRA_ISTANZA_3, WM_ALTRA_ISTANZA_4, WM_ALTRA_ISTANZA_5,
        WM_XCOMBOLIST_VK_RETURN, WM_XCOMBOLIST_VK_ESCAPE, WM_XCOMBOLIST_KEYDOWN, WM_XCOMBOLIST_LBUTTONUP,
        WM_XLISTCTRL_COMBO_SELECTION, WM_XLISTCTRL_CHECKBOX_CLICKED, WM_XLISTCTRL_BTN_LBUTTONDOWN,
        WM_XLISTCTRL_CLICK_SELECTED, WM_XTABCTRL_CLOSETAB, WM_XTABCTRL_CAMBIATOTAB, WM_ON_LOGO_CLICK,
        WM_XBUTTON_CLICCATO, WM_CUSTOM_LIST_CHANGED, WM_MOD_DIMENSIONI, WM_IMPOSTAZIONE,
        WM_XLISTCTRLGEARCHART_BTN_LBUTTONDOWN, WM_CAMBIATA_SELEZIONE_CAMPCIRC, WM_TASTO_EDIT_CUSTOM,
    };
    std::set<UINT> distinct;
    for (UINT m : messages) {
        // RegisterWindowMessage hands out numbers from 0xC000 upward, so a lower value would mean
        // a message was never registered.
        EXPECT_GE(m, 0xC000u);
        distinct.insert(m);
    }
    EXPECT_EQ(distinct.size(), std::size(messages)); // names sharing a GUID still differ
    // The names stand as given, the invalid GUID included.
    EXPECT_EQ(RegisterWindowMessage("WM_CUSTOM_LIST_CHANGED-{FE482D80-CA80-4187-8986-9906AA73A3AC}"),
              WM_CUSTOM_LIST_CHANGED);
    // RegisteredMessageName gives back the exact string a number was registered under.
    EXPECT_STREQ(platform::core::RegisteredMessageName(WM_ALTRA_ISTANZA),
                 "ALTRA_ISTANZA-{C8884AAC-1321-4dc8-84F6-6469B59211AD}");
}

TEST(ProgramGlobals, TheApplicationObjectExists)
{
    // AfxGetApp must return the global theApp object.
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_STREQ(theApp.m_pszAppName, "Trov");
}

} // namespace
