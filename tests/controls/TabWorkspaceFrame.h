#pragma once
// An MDI frame for the tab workspace's tests: it counts its layouts, and opens child frames with
// a title and a big icon.

#include "controls/COXTabClientWnd.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "tests/support/SolidIcon.h"

class CountingFrame : public CMDIFrameWnd {
public:
    int layouts = 0;
    void RecalcLayout(BOOL notify = TRUE) override
    {
        ++layouts;
        CMDIFrameWnd::RecalcLayout(notify);
    }
};

// A child frame of main (deleted with its window), with a big icon when one is given.
inline CMDIChildWnd* OpenChild(CMDIFrameWnd* main, const char* title, HICON icon = nullptr)
{
    auto* child = new CMDIChildWnd;
    if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120), main)) {
        delete child;
        return nullptr;
    }
    if (icon)
        child->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    return child;
}

// The strip's tab texts in order.
inline std::vector<std::string> TabTexts(const CTabCtrl& strip)
{
    std::vector<std::string> texts;
    for (int i = 0; i < strip.GetItemCount(); ++i) {
        char buffer[64] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        strip.GetItem(i, &item);
        texts.push_back(buffer);
    }
    return texts;
}
