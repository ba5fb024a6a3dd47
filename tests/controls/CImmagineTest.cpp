// The picture holder: loads of every form, sizes by device, the kept-aspect rectangle, drawing on
// a recording DC and on a PDF page in HIMETRIC units.

#include <gtest/gtest.h>

#include <string>

#include "controls/CImmagine.h"
#include "platform/core/CMemFile.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/ResourceTable.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempFolder.h"

using platform::gdi::RecordingDC;
using trov::test::JpegBytes;
using trov::test::Rgb;
using trov::test::TempFolder;

namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Black on the top half, white below: shows which way up a picture was drawn.
std::vector<uint8_t> TopHalfBlack(int width, int height)
{
    return JpegBytes(width, height, [height](int, int y) { return y < height / 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
}

std::vector<platform::gdi::RecordedOp> DrawnPictures(RecordingDC& dc) { return dc.GetRecorder().Named("DrawPicture"); }

}  // namespace

TEST(CImmagine, KeepAspectRectangles)
{
    struct Case {
        CSize picture;
        CRect target, drawn;
    };
    const Case cases[] = {
        {{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},            // wide: the width fills
        {{100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}},            // tall: the height fills
        {{300, 150}, {10, 20, 210, 120}, {10, 20, 210, 120}},        // equal aspects fill the target
        {{2000, 1500}, {0, 0, 140, 71}, {23, 0, 117, 71}},           // the static picture's preview
        {{200, 100}, {0, 0, 1000, -1000}, {0, -250, 1000, -750}},    // y up (HIMETRIC): height kept negative
        {{200, 100}, {0, 0, 100, 0}, {50, 0, 50, 0}},                // no height: nothing
        {{0, 0}, {0, 0, 100, 100}, {50, 50, 50, 50}},                // no picture: nothing, no 0/0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CImmagine::KeepAspectRect(c.picture, c.target), c.drawn)
            << c.picture.cx << "x" << c.picture.cy << " into " << c.target.Width() << "x" << c.target.Height();
}

TEST(CImmagine, LoadsFromFileKeepsThePictureWhenTheFileIsMissingAndEmptiesOnNonPictures)
{
    TempFolder folder;
    folder.WriteFile("logo.jpg", AsText(JpegBytes(200, 100, Rgb{255, 0, 0})));
    folder.WriteFile("notes.txt", "not a picture at all");

    CImmagine picture((folder / "logo.jpg").c_str());
    EXPECT_EQ(picture.GetImageSize(), CSize(200, 100));

    EXPECT_FALSE(picture.LoadFromFile((folder / "gone.jpg").c_str()));
    EXPECT_EQ(picture.GetImageSize(), CSize(200, 100));  // the last good picture stays

    EXPECT_FALSE(picture.LoadFromFile((folder / "notes.txt").c_str()));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GetImageSize(), CSize(0, 0));

    long width = -1, height = -1;
    EXPECT_EQ(picture.GetHimetricSize(&width, &height), E_FAIL);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(CImmagine, LoadsThroughMemoryFilesArchivesOfAnyLengthAndResources)
{
    // Longer than the archive's buffer, so the stream reads it in several fills.
    std::vector<uint8_t> bytes = JpegBytes(300, 200, [](int x, int y) {
        return Rgb{uint8_t(x * 7919 % 251), uint8_t(y * 104729 % 241), uint8_t((x ^ y) * 31)};
    });
    ASSERT_GT(bytes.size(), 3 * 4096u);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CImmagine picture;
    ASSERT_TRUE(picture.LoadFromFileObject(&file));
    long width = 0, height = 0;
    EXPECT_EQ(picture.GetHimetricSize(&width, &height), S_OK);
    EXPECT_EQ(width, 7938);  // 300 pixels at 96 dpi
    EXPECT_EQ(height, 5292);

    static const std::vector<uint8_t> resourceBytes = JpegBytes(40, 30, Rgb{0, 0, 255});
    static const platform::ui::FileResource files[] = {
        {platform::ui::FileResourceKind::Image, 4101, "sky.jpg", resourceBytes.data(), resourceBytes.size(), 0, 0}};
    static const platform::ui::ResourceBundle bundle{"CImmagineTest", nullptr, 0, nullptr, 0, nullptr, 0,
                                                     nullptr, 0, nullptr, 0, files, 1};
    platform::ui::ResourceTable::Register(bundle);
    EXPECT_TRUE(picture.LoadFromResource(4101));
    EXPECT_EQ(picture.GetImageSize(), CSize(40, 30));
    EXPECT_FALSE(picture.LoadFromResource(4102));
}

TEST(CImmagine, SizesFollowTheFileDensityAndTheDevice)
{
    TempFolder folder;
    folder.WriteFile("dense.jpg", AsText(JpegBytes(200, 100, Rgb{9, 9, 9}, 192)));
    CImmagine picture((folder / "dense.jpg").c_str());
    EXPECT_EQ(picture.GetImageSize(), CSize(100, 50));  // 192 dpi shown at 96

    CDC printer;
    ASSERT_TRUE(printer.Attach(platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, false)));
    EXPECT_EQ(picture.GetImageSize(&printer), CSize(625, 313));  // 600 dpi, rounded
    printer.SetMapMode(MM_HIMETRIC);
    EXPECT_EQ(picture.GetImageSize(&printer), CSize(625, 313));  // through HIMETRIC -> device
    EXPECT_EQ(printer.GetMapMode(), MM_HIMETRIC);
    printer.DeleteDC();
}

TEST(CImmagine, DrawsStretchedAtItsOwnSizeOrKeepingAspectAndNothingWhenEmpty)
{
    TempFolder folder;
    folder.WriteFile("wide.jpg", AsText(JpegBytes(200, 100, Rgb{0, 128, 0})));
    CImmagine picture((folder / "wide.jpg").c_str());
    RecordingDC dc;

    EXPECT_TRUE(picture.Render(&dc, CRect(0, 0, 0, 0)));
    EXPECT_TRUE(picture.Render(&dc, CRect(5, 5, 55, 15)));
    EXPECT_TRUE(picture.RenderKeepAspect(&dc, CRect(0, 0, 100, 100)));
    EXPECT_TRUE(picture.RenderKeepAspect(&dc, CRect(0, 0, 100, 0)));  // no height: nothing
    auto drawn = DrawnPictures(dc);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].args, (std::vector<LONG>{0, 0, 200, 100, 200, 100}));
    EXPECT_EQ(drawn[1].args, (std::vector<LONG>{5, 5, 55, 15, 200, 100}));
    EXPECT_EQ(drawn[2].args, (std::vector<LONG>{0, 25, 100, 75, 200, 100}));

    CImmagine empty;
    dc.GetRecorder().Clear();
    EXPECT_TRUE(empty.Render(&dc, CRect(0, 0, 0, 0)));
    EXPECT_TRUE(empty.RenderKeepAspect(&dc, CRect(0, 0, 50, 50)));
    EXPECT_TRUE(empty.RenderKeepAspect(nullptr, CRect(0, 0, 50, 50)));
    EXPECT_TRUE(dc.GetRecorder().Ops().empty());
}

TEST(CImmagine, APdfPageInHimetricShowsThePictureUprightInItsPlace)
{
    TempFolder folder;
    folder.WriteFile("sky.jpg", AsText(TopHalfBlack(200, 100)));
    CImmagine picture((folder / "sky.jpg").c_str());
    std::string pdf = folder / "page.pdf";
    CDC dc;
    ASSERT_TRUE(dc.Attach(platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, false)));
    DOCINFO info{sizeof(DOCINFO), "Picture", pdf.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    dc.StartPage();
    dc.SetMapMode(MM_HIMETRIC);
    // 80 x 80 mm at 20 mm from the top-left corner: the 2:1 picture takes 80 x 40 mm in its middle.
    EXPECT_TRUE(picture.RenderKeepAspect(&dc, CRect(2000, -2000, 10000, -10000)));
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();

    constexpr int kDpi = 50;
    auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4 + 0.5); };
    auto pages = trov::test::RenderPdfPages(pdf, kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    // The picture spans 40..80 mm down: black in 40..60, white in 60..80, paper around it.
    EXPECT_LT(page.Mean(px(22), px(42), px(98), px(58)), 30);
    EXPECT_GT(page.Mean(px(22), px(62), px(98), px(78)), 225);
    EXPECT_GT(page.Mean(px(22), px(21), px(98), px(38)), 250);  // above: blank paper
}
