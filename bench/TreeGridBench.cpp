// The tree grid in the run grid's shape: filling 10,000 root rows of 8 columns; repainting one
// page of rows whose long folder texts must be shortened to fit; and selecting the last
// grandchild of 500 collapsed roots of 20 children each.

#include <benchmark/benchmark.h>

#include <string>

#include "controls/CXSuperGridCtrl.h"
#include "platform/display/TestSession.h"

namespace {

using CTreeItem = CXSuperGridCtrl::CTreeItem;
using CItemInfo = CXSuperGridCtrl::CItemInfo;

// Eight columns 150 wide give 1,200 pixels, the default grid width.
constexpr int kColumns = 8;

class Grid : public CXSuperGridCtrl
{
public:
    // The image size matches the 16-by-16 images of the list set up in GridWindow.
    Grid() { m_cxImage = m_cyImage = 16; }
};

struct GridWindow {
    explicit GridWindow(int width = 1200, int height = 880)
    {
        // The frame is 20 pixels wider and 40 taller than the grid it holds.
        frame.CreateEx(0, AfxRegisterWndClass(0), "runs", WS_OVERLAPPED | WS_VISIBLE, 0, 0, width + 20, height + 40,
                       nullptr, nullptr);
        grid.Create(0, CRect(0, 0, width, height), &frame, 1);
        // The list starts with room for 3 images and grows by 1.
        images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 1);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap strip;
        // The 48-by-16 strip is cut into three 16-wide images when added. The fill colour is not
        // the white mask colour, so no pixel is transparent.
        strip.CreateCompatibleBitmap(&dc, 48, 16);
        CBitmap* old = dc.SelectObject(&strip);
        dc.FillSolidRect(0, 0, 48, 16, RGB(0xE8, 0xB8, 0x30));
        // The bitmap is taken back out of the memory DC before Add, because GDI does not let a
        // bitmap selected into a DC be used elsewhere.
        dc.SelectObject(old);
        images.Add(&strip, RGB(0xFF, 0xFF, 0xFF));
        grid.SetImageList(&images, LVSIL_SMALL);
        static const char* names[kColumns] = {"Run", "Date", "Reaction", "ET", "Type", "Notes", "Folder", "File"};
        for (int c = 0; c < kColumns; ++c)
            grid.InsertColumn(c, names[c], c == 2 || c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, 150);
        session.Pump();
    }
    ~GridWindow() { frame.DestroyWindow(); }

    platform::headless::TestSession session;
    CWnd frame;
    CImageList images;
    Grid grid;
};

CItemInfo* RunRecord(int i)
{
    auto* info = new CItemInfo;
    // Eight runs share each test number: runs 0 to 7 name test 0.
    info->SetItemText(("Run " + std::to_string(i) + " - Test " + std::to_string(i / 8)).c_str());
    info->SetSubItemText(0, "2024-06-" + CString(std::to_string(1 + i % 28).c_str()));
    // The reaction runs from 0.400 to 0.496; std::to_string writes six decimals, giving
    // "0.400000".
    info->SetSubItemText(1, std::to_string(0.4 + (i % 97) / 1000.0).c_str());
    info->SetSubItemText(2, std::to_string(9.8 + (i % 113) / 100.0).c_str());
    info->SetSubItemText(3, i % 3 ? "Qualifying" : "Elimination");
    info->SetSubItemText(4, "track dry, wind 3 m/s");
    // The folder text has 40 variants and is far wider than a 150-pixel column, so it must be
    // shortened when painted.
    info->SetSubItemText(5, ("/home/racer/.local/share/trov/DATA/Season 2024/North Raceway/Qualifying/Session " +
                             std::to_string(i % 40) + "/left lane")
                                .c_str());
    info->SetSubItemText(6, ("run_" + std::to_string(i) + "_left_lane_final.drk").c_str());
    return info;
}

void FillTenThousandRoots(benchmark::State& state)
{
    GridWindow w;
    for (auto _ : state) {
        // Only the 10,000 inserts are timed; DeleteAll runs paused so each pass starts from an
        // empty grid.
        for (int i = 0; i < 10000; ++i)
            w.grid.InsertRootItem(RunRecord(i));
        state.PauseTiming();
        w.grid.DeleteAll();
        state.ResumeTiming();
    }
}
BENCHMARK(FillTenThousandRoots)->Unit(benchmark::kMillisecond);

void RepaintOnePageOfLongTexts(benchmark::State& state)
{
    GridWindow w(1200, 1000);  // 44 rows show
    // 200 rows are more than one page, so the repaint covers a full page of rows.
    for (int i = 0; i < 200; ++i)
        w.grid.InsertRootItem(RunRecord(i));
    w.session.Pump();
    for (auto _ : state) {
        w.grid.Invalidate();
        w.session.Pump();  // paints the rows that show
    }
    state.counters["rows_per_page"] = w.grid.GetCountPerPage();
}
BENCHMARK(RepaintOnePageOfLongTexts)->Unit(benchmark::kMillisecond);

void SelectTheLastGrandchild(benchmark::State& state)
{
    GridWindow w;
    CTreeItem* last = nullptr;
    CTreeItem* lastRoot = nullptr;
    // Each of the 500 roots gets 20 children with one grandchild each; last ends as the grandchild
    // of the final root's 20th child.
    for (int r = 0; r < 500; ++r) {
        lastRoot = w.grid.InsertRootItem(RunRecord(r));
        for (int c = 0; c < 20; ++c) {
            CTreeItem* child = w.grid.InsertItem(lastRoot, RunRecord(c), FALSE);
            last = w.grid.InsertItem(child, RunRecord(c + 1), FALSE);
        }
    }
    w.session.Pump();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.grid.SelectNode(last));
        // The final root is collapsed again while the clock is paused, so each timed selection
        // starts from the same collapsed tree.
        state.PauseTiming();
        w.grid.Collapse(lastRoot);
        w.session.Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(SelectTheLastGrandchild)->Unit(benchmark::kMillisecond);

}  // namespace
