// One frame of a full time graph: 8 channels of 2 runs (16 traces of one value per pixel column)
// with axes, grid and 200 labels, painted into a 1,600 x 900 memory DC and copied to the window.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDC.h"

namespace {

// Sixteen traces stand for 8 channels of 2 runs.
constexpr int kWidth = 1600, kHeight = 900, kTraces = 16, kLabels = 200;

// Paints in a fixed order: white background, dotted grid every 100 px across and 50 px down, black
// axes, sine traces of one point per column, then labels. The pen selected on entry is put back at
// the end.
void PaintFrame(CDC& dc, CPen* tracePens, CFont& font)
{
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    CPen grid(PS_DOT, 0, RGB(192, 192, 192));
    CPen* old = dc.SelectObject(&grid);
    for (int x = 0; x < kWidth; x += 100) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, kHeight);
    }
    for (int y = 0; y < kHeight; y += 50) {
        dc.MoveTo(0, y);
        dc.LineTo(kWidth, y);
    }
    dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(40, 0);
    dc.LineTo(40, kHeight - 30);
    dc.LineTo(kWidth, kHeight - 30);
    for (int t = 0; t < kTraces; ++t) {
        dc.SelectObject(&tracePens[t]);
        for (int x = 0; x < kWidth; ++x) {
            // Each trace is a sine of amplitude 300 around y = 450, shifted 0.4 rad per trace;
            // trace 0 at x = 0 gives y = 450.
            int y = static_cast<int>(kHeight / 2 + (kHeight / 3) * std::sin(x * 0.01 + t * 0.4));
            if (x == 0)
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
        }
    }
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    char label[32];
    for (int i = 0; i < kLabels; ++i) {
        std::snprintf(label, sizeof label, "%.2f s", i * 0.05);
        // The modulo keeps text inside the frame. For example, label 20 lands at x = 1940 % 1540 =
        // 400 and y = 1060 % 880 = 180.
        dc.TextOut((i * 97) % (kWidth - 60), (i * 53) % (kHeight - 20), label);
    }
    dc.SelectObject(old);
}

void BM_TimeGraphFrame(benchmark::State& state)
{
    CDC window;
    window.Attach(platform::gdi::CreateImageDC(kWidth, kHeight));
    CDC memory;
    memory.CreateCompatibleDC(&window);
    CBitmap cache;
    cache.CreateCompatibleBitmap(&window, kWidth, kHeight);
    // The cache bitmap stays selected into the memory DC for every frame. The old bitmap is
    // selected back after the loop, before the locals are destroyed.
    CBitmap* oldBitmap = memory.SelectObject(&cache);
    CPen pens[kTraces];
    for (int t = 0; t < kTraces; ++t)
        pens[t].CreatePen(PS_SOLID, 1, RGB(t * 15, 255 - t * 15, (t * 40) % 256));
    CFont font;
    font.CreatePointFont(80, "Arial");
    for (auto _ : state) {
        PaintFrame(memory, pens, font);
        window.BitBlt(0, 0, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
        // Reading a pixel after the blit makes each iteration depend on the copied frame.
        benchmark::DoNotOptimize(window.GetPixel(800, 450));
    }
    memory.SelectObject(oldBitmap);
    state.SetLabel("ms per frame = Time");
}
BENCHMARK(BM_TimeGraphFrame)->Unit(benchmark::kMillisecond);

}  // namespace
