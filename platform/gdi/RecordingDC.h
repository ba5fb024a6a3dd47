#pragma once
// A DC for tests: records every primitive (Recorder.h) and, when asked, also draws into an
// image of its own so pixels can be checked too. Fonts measure with the fake font unless real
// fonts are asked for. DCs made compatible with it record into the same recorder.

#include <memory>

#include "platform/gdi/CDC.h"
#include "platform/gdi/Recorder.h"

namespace platform::gdi {

struct RecordingOptions {
    int width = 640;
    int height = 480;
    bool tee = false;        // also draw into an image
    bool fakeFont = true;
    bool bitBlt = true;      // reports RC_BITBLT; false stands for a plotter, which cannot copy bitmaps
};

HDC CreateRecordingDC(std::shared_ptr<Recorder> recorder, const RecordingOptions& options);
// A DC over an image of its own, without recording (off-screen drawing, tests).
HDC CreateImageDC(int width, int height, bool fakeFont = false);
// Writes the DC's image (or its selected bitmap) as PNG.
bool SaveDCAsPng(HDC dc, const char* path);

class RecordingDC : public CDC {
public:
    explicit RecordingDC(const RecordingOptions& options = {});
    Recorder& GetRecorder() { return *m_recorder; }
    const std::shared_ptr<Recorder>& SharedRecorder() const { return m_recorder; }

private:
    std::shared_ptr<Recorder> m_recorder;
};

}  // namespace platform::gdi
