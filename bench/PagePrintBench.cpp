// The analysis page of a view on the two-run form of the 40 MB file (32 channels at 1 kHz), both
// runs shown and 16 channels in the time graph: (1) the page printed to a PDF file through
// File > Print, the print dialog answered by script; (2) one repaint of the previewed page at
// 1,000 x 1,400 pixels, as a page turn of the print preview draws it.

#include "app/ui/CVelloranDoc.h"
#include "bench/AnalysisViewSession.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/CPrintDialog.h"
#include "tests/support/TempFolder.h"
#include "views/CView_Time.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

class PageBench : public trov::bench::AnalysisViewSession
{
public:
    PageBench()
    {
        platform::ui::CurrentPrinterSetup() = {DMPAPER_A4, DMORIENT_PORTRAIT};
        Doc().GetViewSetProfile()->GraphType[0] = 0;  // the time graph
    }

    // File > Print with the print dialog naming the file.
    void PrintTo(const std::string& pdf)
    {
        Session().Script().ExpectPrintDialog().Choose(pdf);
        View().SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    // The page as print preview keeps it: a preview DC that has run the page once.
    HDC PreviewPages()
    {
        HDC dc = platform::gdi::CreatePreviewDC(platform::gdi::Paper::A4, false);
        CDC page;
        page.Attach(dc);
        page.m_bPrinting = TRUE;
        DOCINFO doc{sizeof(DOCINFO), "page", nullptr, nullptr, 0};
        page.StartDoc(&doc);
        page.StartPage();
        CPrintInfo info;
        info.m_bPreview = TRUE;
        View().OnPrepareDC(&page, &info);
        info.m_rectDraw.SetRect(0, 0, page.GetDeviceCaps(HORZRES), page.GetDeviceCaps(VERTRES));
        page.DPtoLP(&info.m_rectDraw);
        View().OnPrint(&page, &info);
        page.EndPage();
        page.EndDoc();
        return page.Detach();
    }

    trov::test::TempFolder m_folder;
};

PageBench& Bench()
{
    static PageBench bench;
    return bench;
}

void PageToPdf(benchmark::State& state)
{
    PageBench& bench = Bench();
    const std::string pdf = bench.m_folder / "page.pdf";
    for (auto _ : state)
        bench.PrintTo(pdf);
    state.counters["pdf_kB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
}
BENCHMARK(PageToPdf)->Unit(benchmark::kMillisecond);

void PreviewPageRepaint(benchmark::State& state)
{
    PageBench& bench = Bench();
    HDC pages = bench.PreviewPages();
    HDC screen = platform::gdi::CreateImageDC(1000, 1400);
    const RECT page{0, 0, 1000, 1400};
    for (auto _ : state)
        platform::gdi::DrawPreviewPage(pages, 0, screen, page);
    DeleteDC(screen);
    DeleteDC(pages);
}
BENCHMARK(PreviewPageRepaint)->Unit(benchmark::kMillisecond);

} // namespace
