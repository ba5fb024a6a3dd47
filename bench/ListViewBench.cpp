// A report list of 10,000 rows and 12 columns scrolled by one page: the scroll, and the paint of
// the rows that show, through the headless display.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CListCtrl.h"

namespace {

constexpr int kRows = 10000, kColumns = 12;

void ScrollOnePage(benchmark::State& state)
{
    platform::headless::TestSession session;
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), "runs", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1200, 800, nullptr, nullptr);
    CListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 1180, 780), &frame, 1);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < kColumns; ++c)
        list.InsertColumn(c, ("Column " + std::to_string(c)).c_str(), c ? LVCFMT_RIGHT : LVCFMT_LEFT, 95);
    list.SetRedraw(FALSE);
    for (int r = 0; r < kRows; ++r) {
        list.InsertItem(r, ("Run " + std::to_string(r)).c_str());
        for (int c = 1; c < kColumns; ++c)
            list.SetItemText(r, c, std::to_string((r * 37 + c * 101) % 10000 / 100.0).c_str());
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    session.Pump();
    for (auto _ : state) {
        WPARAM code = list.GetTopIndex() + 2 * list.GetCountPerPage() >= kRows ? SB_TOP : SB_PAGEDOWN;
        list.SendMessage(WM_VSCROLL, code);
        session.Pump();  // paints what the scroll invalidated
    }
    state.counters["rows_per_page"] = list.GetCountPerPage();
    frame.DestroyWindow();
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
