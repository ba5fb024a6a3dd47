#include "platform/gdi/Printing.h"

#include <cairo-pdf.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>
#include <vector>

#include "platform/core/FileSystem.h"
#include "platform/core/PendingFiles.h"
#include "platform/core/UserLocale.h"
#include "platform/gdi/internal/Canvas.h"
#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

struct PrintJob {
    bool preview = false;
    bool landscape = false;
    SIZE dots{0, 0};
    // The document: a PDF surface writing to tempPath until EndDoc renames it to outputPath.
    SurfacePtr pdf;
    std::string tempPath, outputPath;
    bool inPage = false;
    int jobId = 0;
    // Preview pages, each a recording surface in printer dots.
    std::vector<SurfacePtr> pages;
    SurfacePtr currentPage;

    ~PrintJob()
    {
        if (pdf) {
            cairo_surface_finish(pdf.get());
            pdf.reset();
            platform::core::RemoveTemporary(tempPath);  // a document never ended is no document
        }
    }
};

namespace {

constexpr double kPointsPerDot = 72.0 / kPrinterDpi;

DeviceContext* PrinterOf(HDC h, PrintJob*& job)
{
    DeviceContext* dc = FindDC(h);
    job = dc ? dc->printJob.get() : nullptr;
    return job ? dc : nullptr;
}

HDC CreateJobDC(Paper paper, bool landscape, bool preview)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Printer;
    dc->printing = true;
    dc->dpiX = dc->dpiY = kPrinterDpi;
    SIZE dots = PaperDots(paper, landscape);
    dc->deviceSize = dots;
    dc->visible = Region(RECT{0, 0, dots.cx, dots.cy});
    dc->printJob = std::make_shared<PrintJob>();
    dc->printJob->preview = preview;
    dc->printJob->landscape = landscape;
    dc->printJob->dots = dots;
    SelectDefaults(*dc);
    return AddDC(std::move(dc));
}

// The locale's paper height in millimetres (glibc tells it per locale); 0 when unknown.
int LocalePaperHeight()
{
    locale_t locale = core::NewUserLocale("LC_PAPER", LC_PAPER_MASK);
    if (!locale)
        return 0;
    // The item's "string" is the number itself, as glibc documents for _NL_PAPER_HEIGHT.
    int height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    freelocale(locale);
    return height;
}

// Cairo draws a recording surface used as a scaled source at its scale rounded to the nearest
// 1/256, which at a preview's small scales moves the page's marks by whole pixels against the
// paper. A multiple of 1/256 is drawn exactly: the smallest one not below the scale.
double ExactReplayScale(double scale) { return std::ceil(scale * 256) / 256; }

// The page on white paper in an image, at scales that ExactReplayScale gave; null when no image
// of that size can be made.
SurfacePtr ReplayPage(cairo_surface_t* page, SIZE dots, double scaleX, double scaleY)
{
    SurfacePtr image = NewWhiteRgbSurface(static_cast<int>(std::ceil(dots.cx * scaleX)),
                                          static_cast<int>(std::ceil(dots.cy * scaleY)));
    if (!image)
        return nullptr;
    cairo_t* cr = cairo_create(image.get());
    cairo_scale(cr, scaleX, scaleY);
    cairo_set_source_surface(cr, page, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

}  // namespace

Paper DefaultPaper() { return LocalePaperHeight() == 279 ? Paper::Letter : Paper::A4; }

SIZE PaperDots(Paper paper, bool landscape)
{
    // A4 is 210 x 297 mm, Letter 8.5 x 11 in.
    SIZE portrait = paper == Paper::Letter ? SIZE{5100, 6600} : SIZE{4961, 7016};
    return landscape ? SIZE{portrait.cy, portrait.cx} : portrait;
}

HDC CreatePrinterDC(Paper paper, bool landscape) { return CreateJobDC(paper, landscape, false); }
HDC CreatePreviewDC(Paper paper, bool landscape) { return CreateJobDC(paper, landscape, true); }

int PreviewPageCount(HDC h)
{
    PrintJob* job = nullptr;
    return PrinterOf(h, job) ? static_cast<int>(job->pages.size()) : 0;
}

BOOL DrawPreviewPage(HDC h, int page, HDC target, const RECT& r)
{
    PrintJob* job = nullptr;
    DeviceContext* targetDc = FindDC(target);
    if (!PrinterOf(h, job) || !targetDc || page < 0 || page >= static_cast<int>(job->pages.size()) ||
        r.right <= r.left || r.bottom <= r.top)
        return FALSE;
    const double scaleX = double(r.right - r.left) / job->dots.cx;
    const double scaleY = double(r.bottom - r.top) / job->dots.cy;
    const double replayX = ExactReplayScale(scaleX), replayY = ExactReplayScale(scaleY);
    SurfacePtr image = ReplayPage(job->pages[static_cast<size_t>(page)].get(), job->dots, replayX, replayY);
    Canvas canvas(*targetDc);
    cairo_t* cr = canvas.Cairo();
    if (!image || !cr)
        return FALSE;
    // The replayed page is a little larger than wanted: shrunk by what is left of the scale.
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    cairo_translate(cr, r.left, r.top);
    cairo_scale(cr, scaleX / replayX, scaleY / replayY);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    canvas.Touch(r);
    return TRUE;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int StartDoc(HDC h, const DOCINFO* info)
{
    PrintJob* job = nullptr;
    DeviceContext* dc = PrinterOf(h, job);
    if (!dc || job->jobId)
        return SP_ERROR;
    static int nextJob = 1;
    if (job->preview) {
        job->jobId = nextJob++;
        return job->jobId;
    }
    if (!info || !info->lpszOutput || !*info->lpszOutput)
        return SP_ERROR;
    job->outputPath = info->lpszOutput;
    // A temporary of ours, made for this document: no file of that name is written over or removed.
    job->tempPath = platform::core::MakeTemporaryBeside(job->outputPath);
    if (job->tempPath.empty())
        return SP_ERROR;
    cairo_surface_t* s = cairo_pdf_surface_create(job->tempPath.c_str(), job->dots.cx * kPointsPerDot,
                                                  job->dots.cy * kPointsPerDot);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return SP_ERROR;
    }
    cairo_surface_set_device_scale(s, kPointsPerDot, kPointsPerDot);
    if (info->lpszDocName && *info->lpszDocName)
        cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
    job->pdf.reset(s);
    job->jobId = nextJob++;
    return job->jobId;
}

int StartPage(HDC h)
{
    PrintJob* job = nullptr;
    DeviceContext* dc = PrinterOf(h, job);
    if (!dc || !job->jobId || job->inPage)
        return SP_ERROR;
    if (job->preview) {
        cairo_rectangle_t extents{0, 0, double(job->dots.cx), double(job->dots.cy)};
        job->currentPage.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        dc->surface = job->currentPage.get();
    } else {
        dc->surface = job->pdf.get();
    }
    job->inPage = true;
    ClipChanged(*dc);
    return 1;
}

int EndPage(HDC h)
{
    PrintJob* job = nullptr;
    DeviceContext* dc = PrinterOf(h, job);
    if (!dc || !job->inPage)
        return SP_ERROR;
    if (job->preview)
        job->pages.push_back(std::move(job->currentPage));
    else
        cairo_surface_show_page(job->pdf.get());
    dc->surface = nullptr;
    job->inPage = false;
    return 1;
}

int EndDoc(HDC h)
{
    PrintJob* job = nullptr;
    DeviceContext* dc = PrinterOf(h, job);
    if (!dc || !job->jobId)
        return SP_ERROR;
    if (job->inPage)
        EndPage(h);
    job->jobId = 0;
    if (job->preview)
        return 1;
    cairo_surface_finish(job->pdf.get());
    bool written = cairo_surface_status(job->pdf.get()) == CAIRO_STATUS_SUCCESS;
    job->pdf.reset();
    if (!written || std::rename(job->tempPath.c_str(), job->outputPath.c_str()) != 0) {
        platform::core::RemoveTemporary(job->tempPath);
        return SP_ERROR;
    }
    platform::core::ForgetTemporary(job->tempPath);
    return 1;
}

int AbortDoc(HDC h)
{
    PrintJob* job = nullptr;
    DeviceContext* dc = PrinterOf(h, job);
    if (!dc)
        return SP_ERROR;
    dc->surface = nullptr;
    job->inPage = false;
    job->jobId = 0;
    job->currentPage.reset();
    if (job->pdf) {
        cairo_surface_finish(job->pdf.get());
        job->pdf.reset();
        platform::core::RemoveTemporary(job->tempPath);
    }
    return 1;
}
