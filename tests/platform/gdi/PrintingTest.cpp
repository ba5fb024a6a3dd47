// Printer and preview devices: pages drawn once, read back from the PDF by an outside renderer and
// from the preview as pixels.

#include <gtest/gtest.h>
#include <locale.h>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using namespace platform::gdi;
using trov::test::TempFolder;

namespace {

// Page 1: a black square 100 mm wide at (10 mm, 10 mm) in MM_HIMETRIC; page 2: the page's right half.
void DrawTwoPages(CDC& dc)
{
    CBrush black(RGB(0, 0, 0));
    ASSERT_GT(dc.StartPage(), 0);
    dc.SetMapMode(MM_HIMETRIC);
    CRect square(1000, -1000, 11000, -11000);
    dc.FillRect(&square, &black);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.SetMapMode(MM_TEXT);
    int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
    CRect half(width / 2, 0, width, height);
    dc.FillRect(&half, &black);
    ASSERT_GT(dc.EndPage(), 0);
}

// Starts a document of A4 pages kept for preview.
bool StartPreview(CDC& preview)
{
    DOCINFO info{sizeof(DOCINFO), "Preview", nullptr, nullptr, 0};
    return preview.Attach(CreatePreviewDC(Paper::A4, false)) && preview.StartDoc(&info) > 0;
}

}  // namespace

TEST(Printing, TwoPagesReachThePdfAsDrawn)
{
    TempFolder folder;
    std::string path = folder / "report.pdf";
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreatePrinterDC(Paper::A4, false)));
    EXPECT_TRUE(dc.IsPrinting() || dc.GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961);
    DOCINFO info{sizeof(DOCINFO), "Report", path.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    DrawTwoPages(dc);
    EXPECT_FALSE(folder.Exists("report.pdf"));  // nothing in place before the document ends
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();

    constexpr int kDpi = 50;
    auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
    std::vector<trov::test::GreyPage> pages = trov::test::RenderPdfPages(path, kDpi);
    ASSERT_EQ(pages.size(), 2u);
    const auto& first = pages[0];
    EXPECT_NEAR(first.width, px(210), 1);
    EXPECT_NEAR(first.height, px(297), 1);
    EXPECT_LT(first.Mean(px(12), px(12), px(108), px(108)), 10);    // inside the square
    EXPECT_GT(first.Mean(px(112), px(12), px(200), px(108)), 245);  // beside it
    EXPECT_GT(first.Mean(px(12), px(112), px(108), px(290)), 245);  // below it
    EXPECT_GT(pages[1].Mean(0, 0, px(100), px(297)), 245);
    EXPECT_LT(pages[1].Mean(px(110), 0, px(210), px(297)), 10);
}

TEST(Printing, FailedOrAbortedDocumentsLeaveNoFile)
{
    TempFolder folder;
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreatePrinterDC(Paper::Letter, true)));
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 6600);
    std::string missing = folder / "no/such/folder/a.pdf";
    DOCINFO bad{sizeof(DOCINFO), "x", missing.c_str(), nullptr, 0};
    EXPECT_EQ(dc.StartDoc(&bad), SP_ERROR);
    DOCINFO none{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
    EXPECT_EQ(dc.StartDoc(&none), SP_ERROR);
    std::string path = folder / "a.pdf";
    folder.WriteFile("a.pdf.partial", "the user's");  // not a document of ours
    DOCINFO good{sizeof(DOCINFO), "x", path.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&good), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.AbortDoc();
    dc.DeleteDC();
    EXPECT_FALSE(folder.Exists("a.pdf"));
    EXPECT_EQ(folder.ReadFile("a.pdf.partial"), "the user's");
    EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty());
}

TEST(Printing, PreviewShowsTheSamePagesScaled)
{
    CDC preview;
    ASSERT_TRUE(StartPreview(preview));
    DrawTwoPages(preview);
    preview.EndDoc();
    ASSERT_EQ(PreviewPageCount(preview), 2);

    CDC screen;
    ASSERT_TRUE(screen.Attach(CreateImageDC(420, 300)));
    screen.FillSolidRect(0, 0, 420, 300, RGB(128, 128, 128));
    ASSERT_TRUE(DrawPreviewPage(preview, 1, screen, RECT{0, 0, 210, 297}));
    EXPECT_EQ(screen.GetPixel(50, 150), RGB(255, 255, 255));
    EXPECT_EQ(screen.GetPixel(160, 150), RGB(0, 0, 0));
    EXPECT_EQ(screen.GetPixel(300, 150), RGB(128, 128, 128));  // outside the page: untouched
    ASSERT_TRUE(DrawPreviewPage(preview, 0, screen, RECT{210, 0, 420, 297}));
    EXPECT_EQ(screen.GetPixel(210 + 50, 50), RGB(0, 0, 0));  // the square, 10..110 mm
    EXPECT_EQ(screen.GetPixel(210 + 150, 50), RGB(255, 255, 255));
    EXPECT_FALSE(DrawPreviewPage(preview, 2, screen, RECT{0, 0, 10, 10}));
    screen.DeleteDC();
    preview.DeleteDC();
}

// Replayed at a smaller scale, cairo misplaced the clip of glyphs further down the page: a clipped
// line near the bottom vanished from the preview while the PDF showed it.
TEST(Printing, PreviewShowsClippedTextDownThePage)
{
    CDC preview;
    ASSERT_TRUE(StartPreview(preview));
    ASSERT_GT(preview.StartPage(), 0);
    preview.SetMapMode(MM_HIMETRIC);
    CFont font;
    font.CreateFont(500, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = preview.SelectObject(&font);
    CRect box(1000, -20000, 4000, -20500);  // 30 mm wide: the text goes on beyond it
    preview.DrawText(CString("Maximum temp: Cyl head, clipped"), &box, DT_LEFT | DT_SINGLELINE);
    preview.SelectObject(old);
    ASSERT_GT(preview.EndPage(), 0);
    preview.EndDoc();

    // The page as a preview window shows it, 1.8 px a millimetre.
    CDC screen;
    ASSERT_TRUE(screen.Attach(CreateImageDC(380, 540)));
    ASSERT_TRUE(DrawPreviewPage(preview, 0, screen, RECT{0, 0, 378, 535}));
    const auto px = [](int mm) { return mm * 18 / 10; };
    int dark = 0;
    for (int x = px(10); x < px(40); ++x)
        for (int y = px(198); y < px(212); ++y)
            dark += GetRValue(screen.GetPixel(x, y)) < 160 ? 1 : 0;
    EXPECT_GT(dark, 10);
    for (int x = px(42); x < px(80); ++x)
        for (int y = px(198); y < px(212); ++y)
            EXPECT_EQ(screen.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;  // cut at the box
    screen.DeleteDC();
    preview.DeleteDC();
}

namespace {

// An A4 page in 0.01 mm with a mark of each kind: a frame of a 5-unit pen round the body, as a
// page's bands are framed; in the header a black picture and a box filled through a clip
// rectangle; in the footer a text cut by its box.
void DrawMarks(CDC& dc)
{
    ASSERT_GT(dc.StartPage(), 0);
    dc.SetMapMode(MM_HIMETRIC);
    CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(420, -2352);
    for (POINT corner : {POINT{20580, -2352}, POINT{20580, -24750}, POINT{420, -24750}, POINT{420, -2352}})
        dc.LineTo(corner);
    dc.SelectObject(oldPen);

    auto picture = LoadPicture(trov::test::JpegBytes(16, 16, trov::test::Rgb{0, 0, 0}));
    ASSERT_TRUE(picture);
    picture->Draw(dc, RECT{2000, -600, 6000, -2000});
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(12000, -600, 16000, -2000);
    CBrush black(RGB(0, 0, 0));
    CRect beyond(10000, -400, 18000, -2200);
    dc.FillRect(&beyond, &black);
    dc.RestoreDC(saved);

    CFont font;
    font.CreateFont(500, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    CRect box(1000, -26000, 4000, -26600);
    dc.DrawText(CString("MMMMMMMMMMMMMMMMMMMMMMMM"), &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
    ASSERT_GT(dc.EndPage(), 0);
}

// Where a mark of DrawMarks stands, as a fraction of the paper's width, or of its height when it
// is read down the paper.
struct Mark {
    const char* name;
    double fraction;
    bool down = false;
};

// The marks of DrawMarks, each read along a line of pixels that crosses no other: the frame's
// four sides, the picture's and the clipped box's edges and the middle of the cut text's ink.
// grey(x, y) reads the paper, 0 black to 255 white.
template <class Grey>
std::vector<Mark> MarksOf(int width, int height, Grey grey)
{
    using trov::test::InkAlong;
    const auto across = [&](double y, double from, double to) {
        const int row = static_cast<int>(y * height);
        return InkAlong(static_cast<int>(from * width), static_cast<int>(to * width),
                        [&](int x) { return grey(x, row); });
    };
    const auto down = [&](double x, double from, double to) {
        const int column = static_cast<int>(x * width);
        return InkAlong(static_cast<int>(from * height), static_cast<int>(to * height),
                        [&](int y) { return grey(column, y); });
    };
    // The text's ink is summed down the rows of its box.
    const int textTop = static_cast<int>(0.8760 * height), textBottom = static_cast<int>(0.8955 * height);
    const trov::test::Ink text = InkAlong(0, width / 2, [&](int x) {
        int sum = 0;
        for (int y = textTop; y < textBottom; ++y)
            sum += grey(x, y);
        return sum / (textBottom - textTop);
    });
    const trov::test::Ink picture = across(0.044, 0, 0.45), clipped = across(0.044, 0.45, 1);
    const double w = width, h = height;
    return {{"frame left", across(0.5, 0, 0.25).centre / w},
            {"frame right", across(0.5, 0.75, 1).centre / w},
            {"frame top", down(0.5, 0, 0.45).centre / h, true},
            {"frame bottom", down(0.5, 0.55, 1).centre / h, true},
            {"picture left", picture.First() / w},
            {"picture right", picture.Last() / w},
            {"clip left", clipped.First() / w},
            {"clip right", clipped.Last() / w},
            {"text", text.centre / w}};
}

int Grey(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

}  // namespace

// At any size of the paper on the screen every mark of the page stands in the preview where it
// stands on the printed page, to a pixel: lines, pictures, clip rectangles and texts alike.
// Cairo drew the recorded page as a scaled source at its scale rounded to 1/256, which moved the
// marks by up to 1.4 % of the paper, past its edge in small windows.
TEST(Printing, PreviewPutsEveryMarkWhereThePrintedPageHasIt)
{
    TempFolder folder;
    const std::string path = folder / "marks.pdf";
    CDC printer;
    ASSERT_TRUE(printer.Attach(CreatePrinterDC(Paper::A4, false)));
    DOCINFO info{sizeof(DOCINFO), "Marks", path.c_str(), nullptr, 0};
    ASSERT_GT(printer.StartDoc(&info), 0);
    DrawMarks(printer);
    ASSERT_GT(printer.EndDoc(), 0);
    printer.DeleteDC();
    const std::vector<trov::test::GreyPage> printed = trov::test::RenderPdfPages(path, 300);
    ASSERT_EQ(printed.size(), 1u);
    const trov::test::GreyPage& page = printed[0];
    const std::vector<Mark> expected = MarksOf(page.width, page.height, [&](int x, int y) { return page.At(x, y); });

    CDC preview;
    ASSERT_TRUE(StartPreview(preview));
    DrawMarks(preview);
    preview.EndDoc();
    const SIZE dots = PaperDots(Paper::A4, false);
    // The paper's heights in preview windows from 800 x 600 to 1920 x 1080 and beyond.
    for (int height = 400; height <= 1100; height += 35) {
        SCOPED_TRACE(height);
        const int width = static_cast<int>(static_cast<double>(dots.cx) * height / dots.cy);
        CDC screen;
        ASSERT_TRUE(screen.Attach(CreateImageDC(width, height)));
        ASSERT_TRUE(DrawPreviewPage(preview, 0, screen, RECT{0, 0, width, height}));
        const std::vector<Mark> shown =
            MarksOf(width, height, [&](int x, int y) { return Grey(screen.GetPixel(x, y)); });
        for (size_t i = 0; i < expected.size(); ++i) {
            const double pixels = expected[i].down ? height : width;
            EXPECT_NEAR(shown[i].fraction * pixels, expected[i].fraction * pixels, 1.0) << expected[i].name;
        }
        screen.DeleteDC();
    }
    preview.DeleteDC();
}

TEST(Printing, PaperFollowsTheLocale)
{
    trov::test::ScopedEnv all("LC_ALL", nullptr);
    {
        trov::test::ScopedEnv paper("LC_PAPER", "C");
        EXPECT_EQ(DefaultPaper(), Paper::A4);
    }
    trov::test::ScopedEnv paper("LC_PAPER", "en_US.UTF-8");
    locale_t us = newlocale(LC_PAPER_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    if (!us)
        GTEST_SKIP() << "en_US.UTF-8 is not installed";
    freelocale(us);
    EXPECT_EQ(DefaultPaper(), Paper::Letter);
}
