/*
 * Creates DCs that paint into their own white image, log each primitive into a shared Recorder, or
 * do both, and saves a DC's image as PNG. Each creator here goes through CreateOwnSurfaceDC, which
 * builds the device model, selects the defaults and registers it for a handle.
 */
#include "platform/gdi/RecordingDC.h"

#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

namespace {

// With draw false the DC gets no surface, so SaveDCAsPng fails for it.
HDC CreateOwnSurfaceDC(DeviceKind kind, int width, int height, bool draw, bool fakeFont,
                       std::shared_ptr<Recorder> recorder)
{
    // A size that is not positive gives a null handle, as does a surface that cannot be made.
    if (width <= 0 || height <= 0)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->fakeFont = fakeFont;
    dc->deviceSize = {width, height};
    dc->visible = Region(RECT{0, 0, width, height});
    if (draw) {
        dc->ownedSurface = NewWhiteRgbSurface(width, height);
        if (!dc->ownedSurface)
            return nullptr;
        dc->surface = dc->ownedSurface.get();
    }
    if (recorder) {
        // Each DC sharing a recorder gets the next id (1, 2, 3, and so on), so ops can be told
        // apart by DC.
        dc->recorderId = recorder->NextDcId();
        dc->recorder = std::move(recorder);
    }
    SelectDefaults(*dc);
    return AddDC(std::move(dc));
}

}  // namespace

HDC CreateRecordingDC(std::shared_ptr<Recorder> recorder, const RecordingOptions& o)
{
    if (!recorder)
        return nullptr;
    HDC dc = CreateOwnSurfaceDC(DeviceKind::Recording, o.width, o.height, o.tee, o.fakeFont, std::move(recorder));
    // The blit option is set after registration and skipped when creation failed.
    if (DeviceContext* model = FindDC(dc))
        model->bitBlt = o.bitBlt;
    return dc;
}

HDC CreateImageDC(int width, int height, bool fakeFont)
{
    return CreateOwnSurfaceDC(DeviceKind::Recording, width, height, true, fakeFont, nullptr);
}

bool SaveDCAsPng(HDC hdc, const char* path)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !dc->surface || !path)
        return false;
    // Flushed so Cairo's pending drawing reaches the image before it is written.
    cairo_surface_flush(dc->surface);
    return cairo_surface_write_to_png(dc->surface, path) == CAIRO_STATUS_SUCCESS;
}

// The recorder is made first, so it can be shared with the DC it logs.
RecordingDC::RecordingDC(const RecordingOptions& options) : m_recorder(std::make_shared<Recorder>())
{
    Attach(CreateRecordingDC(m_recorder, options));
}

}  // namespace platform::gdi
