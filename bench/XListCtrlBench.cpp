// The self-drawn list through the headless display: a page scrolled in a list of 2,000 rows of 12
// coloured columns with a button column (aim: under 16 ms), and a 50 x 45 gear-chart grid emptied
// and filled again with its colours and buttons, then painted (aim: under 50 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "controls/CXListCtrl.h"
#include "platform/display/TestSession.h"

namespace {

// The session member is declared first, so it is built before the frame and list and destroyed
// after them; the list is a report-style child of a 1200 x 800 frame, and every column but the
// first is right-aligned.
struct ListWindow {
    platform::headless::TestSession session;
    CWnd frame;
    CXListCtrl list;

    ListWindow(int columns, int width)
    {
        frame.CreateEx(0, AfxRegisterWndClass(0), "list", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1200, 800, nullptr,
                       nullptr);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 1180, 780), &frame, 1);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        for (int c = 0; c < columns; ++c)
            list.InsertColumn(c, ("Column " + std::to_string(c)).c_str(), c ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
    }
    ~ListWindow() { frame.DestroyWindow(); }
};

// Each component wraps at 256; for row 3, column 2 the colour is RGB(111, 106, 55).
COLORREF Shade(int r, int c) { return RGB((r * 37) % 256, (c * 53) % 256, ((r + c) * 11) % 256); }

void ScrollOnePage(benchmark::State& state)
{
    constexpr int kRows = 2000, kColumns = 12;
    ListWindow w(kColumns, 95);
    // Redraw stays off while the 2,000 rows are filled, and the one full paint is pumped before
    // timing starts, so no iteration pays for it.
    w.list.SetRedraw(FALSE);
    for (int r = 0; r < kRows; ++r) {
        w.list.InsertItem(r, ("Run " + std::to_string(r)).c_str());
        w.list.SetCellTextAndColors(r, 1, "Set", RGB(0, 0, 255), GetSysColor(COLOR_BTNFACE));
        w.list.SetButtonCell(r, 1, TRUE, TRUE);
        for (int c = 2; c < kColumns; ++c)
            w.list.SetCellTextAndColors(r, c, std::to_string((r * 37 + c * 101) % 10000 / 100.0).c_str(),
                                        Shade(r, c), RGB(255, 255, 255));
    }
    w.list.SetRedraw(TRUE);
    w.list.Invalidate();
    w.session.Pump();
    for (auto _ : state) {
        // Jumps back to the top when a page-down would not leave a whole page below, so each timed
        // step moves a full page; with 30 rows per page, top 1950 gives 2010 >= 2000 and SB_TOP.
        WPARAM code = w.list.GetTopIndex() + 2 * w.list.GetCountPerPage() >= kRows ? SB_TOP : SB_PAGEDOWN;
        w.list.SendMessage(WM_VSCROLL, code);
        w.session.Pump();  // paints the rows the scroll uncovered
    }
    state.counters["rows_per_page"] = w.list.GetCountPerPage();
}
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

void RefillGearChart(benchmark::State& state)
{
    constexpr int kGears = 50, kColumns = 45;
    ListWindow w(kColumns, 40);
    for (auto _ : state) {
        w.list.DeleteAllItems();
        for (int r = 0; r < kGears; ++r) {
            w.list.InsertItem(r, "");
            w.list.SetCellTextAndColors(r, 1, std::to_string(r + 1).c_str(), RGB(0, 0, 255), GetSysColor(COLOR_BTNFACE));
            w.list.SetButtonCell(r, 1, TRUE, TRUE);
            // Ratio text is cut to five characters, e.g. row 0, column 2 gives 3/3 = "1.000". The
            // cell in column r % 45 is red, so rows 0 and 1 have none and row 47 marks column 2.
            for (int c = 2; c < kColumns; ++c)
                w.list.SetCellTextAndColors(r, c, std::to_string((r + 3.0) / (c + 1.0)).substr(0, 5).c_str(),
                                            RGB(0, 0, 0), c == r % kColumns ? RGB(255, 0, 0) : RGB(255, 255, 255));
            w.list.SetItemData(r, static_cast<DWORD>(r));
        }
        w.session.Pump();  // and painted
    }
}
BENCHMARK(RefillGearChart)->Unit(benchmark::kMillisecond);

}  // namespace
