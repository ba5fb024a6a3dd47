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

namespace trov::test {

void SavePngWhenAsked(platform::headless::TestSession& session, HWND top, const char* name)
{
    if (const char* folder = std::getenv("TROV_PNG_DIR"); folder && *folder)
        session.SavePng(top, (std::string(folder) + "/" + name + ".png").c_str());
}

}  // namespace trov::test
