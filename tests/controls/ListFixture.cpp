/*
 * Routes the list's three registered messages, and the click and column-click notifications from
 * control kListId, to the logging parent's handlers.
 */
#include "tests/controls/ListFixture.h"

#include <cstdlib>

namespace trov::test {

BEGIN_MESSAGE_MAP(LoggingParent, CWnd)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_BTN_LBUTTONDOWN, OnButton)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_CHECKBOX_CLICKED, OnCheck)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_CLICK_SELECTED, OnSelected)
ON_NOTIFY(NM_CLICK, kListId, OnClick)
ON_NOTIFY(LVN_COLUMNCLICK, kListId, OnColumnClick)
END_MESSAGE_MAP()

}  // namespace trov::test

