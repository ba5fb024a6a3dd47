// One paint of the Preferences dialog's logo preview: the picture static reads its file again at
// every paint, so each paint loads a 2,000 x 1,500 JPEG and draws it kept in aspect into
// 140 x 71 pixels.

#include <benchmark/benchmark.h>

#include <string>

#include "controls/CImmagine.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempFolder.h"

namespace {

void BM_StaticPicturePaint(benchmark::State& state)
{
    trov::test::TempFolder folder;
    // A photograph-like picture: smooth gradients with fine detail, so the decoder does real work.
    std::vector<uint8_t> bytes = trov::test::JpegBytes(2000, 1500, [](int x, int y) {
        return trov::test::Rgb{static_cast<uint8_t>(x * 255 / 2000), static_cast<uint8_t>(y * 255 / 1500),
                               static_cast<uint8_t>((x * y) % 251)};
    });
    folder.WriteFile("logo.jpg", std::string(bytes.begin(), bytes.end()));
    const std::string path = folder / "logo.jpg";

    CDC dc;
    dc.Attach(platform::gdi::CreateImageDC(140, 71));
    const CRect client(0, 0, 140, 71);
    for (auto _ : state) {
        CImmagine picture;
        picture.LoadFromFile(path.c_str());
        picture.RenderKeepAspect(&dc, client);
        benchmark::DoNotOptimize(dc.GetPixel(70, 35));
    }
    dc.DeleteDC();
    state.SetLabel("ms per paint = Time");
}
BENCHMARK(BM_StaticPicturePaint)->Unit(benchmark::kMillisecond);

}  // namespace
