/*
 * Loads one picture from a file path, a file object, an archive, a stream or an image resource,
 * and measures and draws it. Every load route narrows to LoadFromStream, which releases the held
 * picture, reads the whole stream into memory and hands the bytes to the platform picture loader.
 * Only a path that is null or fails to open returns before that, so it keeps the old picture. The
 * size and drawing methods read the one held picture and draw nothing when it is empty.
 * RenderKeepAspect computes its fitted rectangle with KeepAspectRect and then draws through
 * Render.
 */
#include "controls/CImmagine.h"

#include <cmath>
#include <vector>

#include "platform/core/CMemFile.h"
#include "platform/ui/ResourceTable.h"

namespace {

// Serves as both the archive buffer size and the chunk size LoadFromStream reads at a time.
constexpr int kArchiveBuffer = 4096;
// Hundredths of a millimetre in one inch, used to turn the picture's HIMETRIC size into pixels.
constexpr int kHimetricPerInch = 2540;

}  // namespace

CImmagine::CImmagine(const char* path) { LoadFromFile(path); }

BOOL CImmagine::LoadFromFile(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;  // the held picture stays
    // The load goes file -> archive -> stream; the file is closed below whether or not it
    // succeeded.
    BOOL loaded = LoadFromFileObject(&file);
    file.Abort();
    return loaded;
}

BOOL CImmagine::LoadFromFileObject(CFile* file)
{
    CArchive archive(file, CArchive::load, kArchiveBuffer);
    return LoadFromArchive(archive);
}

BOOL CImmagine::LoadFromArchive(CArchive& archive)
{
    // Presents the archive as an IStream so the single stream loader can read it.
    CArchiveStream stream(&archive);
    return LoadFromStream(&stream);
}

BOOL CImmagine::LoadFromStream(IStream* stream)
{
    // The picture is released before any reading, so a null stream, a read error or bytes that are
    // no picture all leave the holder empty.
    ReleasePicture();
    if (!stream)
        return FALSE;
    // The whole stream, as the picture loader reads it.
    std::vector<uint8_t> bytes;
    uint8_t chunk[kArchiveBuffer];
    for (;;) {
        ULONG got = 0;
        HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
        if (hr < 0)
            return FALSE;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read is taken as the end: a 10000-byte stream arrives as 4096, 4096 and 1808
        // bytes, and the loop stops after the third.
        if (got < sizeof chunk)
            break;
    }
    m_picture = platform::gdi::LoadPicture(bytes);
    return m_picture != nullptr;
}

BOOL CImmagine::LoadFromResource(UINT id)
{
    const platform::ui::FileResource* r =
        platform::ui::ResourceTable::FindFile(platform::ui::FileResourceKind::Image, static_cast<int>(id));
    if (!r || !r->bytes)
        return FALSE;
    // The memory file only reads the resource's bytes; it never writes into them.
    CMemFile file(const_cast<BYTE*>(r->bytes), static_cast<UINT>(r->size));
    // Resource bytes go through the same file -> archive -> stream path as a file on disk.
    return LoadFromFileObject(&file);
}

CSize CImmagine::GetImageSize(CDC* dc) const
{
    if (!m_picture)
        return CSize(0, 0);
    CSize size(m_picture->HimetricSize());
    CDC screen;
    // With no dc a memory DC compatible with the screen is used, so the size comes out in screen
    // pixels.
    if (!dc) {
        screen.CreateCompatibleDC(nullptr);
        dc = &screen;
    }
    int mode = dc->GetMapMode();
    // In these modes one logical unit is one pixel, so HIMETRIC is scaled by the pixels per inch:
    // 2540 wide at 96 DPI gives 96.
    if (mode == MM_TEXT || mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        size.cx = MulDiv(size.cx, dc->GetDeviceCaps(LOGPIXELSX), kHimetricPerInch);
        size.cy = MulDiv(size.cy, dc->GetDeviceCaps(LOGPIXELSY), kHimetricPerInch);
    } else {
        // Other mapping modes convert through HIMETRIC logical units; the caller's mode is put
        // back afterwards.
        dc->SetMapMode(MM_HIMETRIC);
        dc->LPtoDP(&size);
        dc->SetMapMode(mode);
    }
    return size;
}

HRESULT CImmagine::GetHimetricSize(long* width, long* height) const
{
    // Both outputs are zeroed first so that an empty holder reports 0 as well as E_FAIL.
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (!m_picture)
        return E_FAIL;
    if (width)
        *width = m_picture->HimetricSize().cx;
    if (height)
        *height = m_picture->HimetricSize().cy;
    return S_OK;
}

BOOL CImmagine::Render(CDC* dc, CRect target, LPCRECT) const
{
    // An all-zero target means draw at the picture's own size from (0, 0).
    if (target.left == 0 && target.top == 0 && target.right == 0 && target.bottom == 0) {
        CSize size = GetImageSize(dc);
        target.SetRect(0, 0, size.cx, size.cy);
    }
    if (m_picture && dc && dc->m_hDC)
        m_picture->Draw(dc->m_hDC, target);
    // Returns TRUE even when nothing was drawn because of no picture, dc or handle.
    return TRUE;
}

CRect CImmagine::KeepAspectRect(CSize picture, const CRect& target)
{
    int w = target.right - target.left, h = target.bottom - target.top;
    // Empty results collapse onto this centre point.
    CPoint centre(target.left + w / 2, target.top + h / 2);
    // Without area on either side the scale is 0: nothing to draw, and nothing to divide by.
    if (picture.cx == 0 || picture.cy == 0 || w == 0 || h == 0)
        return CRect(centre, centre);
    // A negative height keeps its sign, so the fitted rectangle runs in the same vertical
    // direction as target.
    float sign = h > 0 ? 1.0f : -1.0f;
    float pictureAspect = std::fabs(float(picture.cx) / float(picture.cy));
    float targetAspect = std::fabs(float(w) / float(h));
    // The tighter side sets the scale: picture 200x100 in target (0,0,100,100) has aspect 2
    // against 1, so scale = 100/200 = 0.5, the size is 100x50, and the rectangle is (0,25,100,75).
    float scale = targetAspect < pictureAspect ? std::fabs(float(w) / float(picture.cx))
                                               : std::fabs(float(h) / float(picture.cy));
    int width = static_cast<int>(float(picture.cx) * scale);
    int height = static_cast<int>(float(picture.cy) * scale * sign);
    int left = target.left + w / 2 - width / 2;
    int top = target.top + h / 2 - height / 2;
    return CRect(left, top, left + width, top + height);
}

BOOL CImmagine::RenderKeepAspect(CDC* dc, CRect target, LPCRECT bounds) const
{
    CSize size = GetImageSize(dc);
    // An all-zero target is passed to Render unchanged, which then draws at the picture's own
    // size.
    if (!(target.left == 0 && target.top == 0 && target.right == 0 && target.bottom == 0)) {
        target = KeepAspectRect(size, target);
        if (target.Width() == 0 || target.Height() == 0)
            return TRUE;  // scaled to nothing
    }
    return Render(dc, target, bounds);
}
