// Timers on the fake clock: periods, replacement, one-shots, no pile-up, death with the window.

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Timers.h"

using platform::headless::TestSession;

namespace {

class Ticker : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, uint64_t>> ticks;

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        ticks.emplace_back(id, platform::core::MonotonicMilliseconds());
        if (id == 3)
            KillTimer(3);  // a one-shot
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Ticker, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(Timers, FireOnTheFakeClockOncePerDueTime)
{
    TestSession session;
    Ticker wnd;
    wnd.CreateEx(0, "AfxWnd", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    uint64_t start = platform::core::MonotonicMilliseconds();
    SetTimer(wnd.m_hWnd, 1, 100, nullptr);
    SetTimer(wnd.m_hWnd, 3, 250, nullptr);
    session.Advance(350);
    std::vector<std::pair<UINT_PTR, uint64_t>> expected{
        {1, start + 100}, {1, start + 200}, {3, start + 250}, {1, start + 300}};
    EXPECT_EQ(wnd.ticks, expected);

    // A late loop gets one tick, and the next is a period after it: no catch-up.
    wnd.ticks.clear();
    session.Clock().Advance(1000);
    session.Pump();
    ASSERT_EQ(wnd.ticks.size(), 1u);
    uint64_t late = wnd.ticks[0].second;
    session.Advance(100);
    ASSERT_EQ(wnd.ticks.size(), 2u);
    EXPECT_EQ(wnd.ticks[1].second, late + 100);

    // Setting the same id replaces the timer; destroying the window kills it.
    SetTimer(wnd.m_hWnd, 1, 1000, nullptr);
    wnd.ticks.clear();
    session.Advance(999);
    EXPECT_TRUE(wnd.ticks.empty());
    wnd.DestroyWindow();
    EXPECT_FALSE(KillTimer(wnd.m_hWnd, 1));
    uint64_t due;
    EXPECT_FALSE(platform::ui::NextTimerDue(due));
}
