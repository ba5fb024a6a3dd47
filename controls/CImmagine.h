#pragma once
// Holds one picture (JPEG, PNG or BMP) and draws it into a rectangle of a device context, either
// stretched or scaled to fit with its aspect ratio kept and centred. Loads go file -> archive ->
// stream; a file that cannot be opened keeps the held picture, any load that reaches the stream
// replaces it (empty when the bytes are no picture).

#include <memory>

#include "platform/core/CArchiveStream.h"
#include "platform/core/CFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Picture.h"

class CImmagine
{
public:
    CImmagine() = default;
    explicit CImmagine(const char* path);
    ~CImmagine() = default;
    CImmagine(const CImmagine&) = delete;
    CImmagine& operator=(const CImmagine&) = delete;

    BOOL LoadFromFile(const char* path);
    BOOL LoadFromFileObject(CFile* file);
    BOOL LoadFromArchive(CArchive& archive);
    BOOL LoadFromStream(IStream* stream);
    // A picture of the resource table's type "IMAGE".
    BOOL LoadFromResource(UINT id);

    // The picture's size in device units of dc (of the screen when dc is NULL); (0, 0) when empty.
    CSize GetImageSize(CDC* dc = nullptr) const;
    // Both sizes in 0.01 mm; E_FAIL with both 0 when the holder is empty.
    HRESULT GetHimetricSize(long* width, long* height) const;

    // Draws the whole picture stretched into target; an all-zero target means the picture's own
    // size at (0, 0). bounds only matters for metafiles, which this platform has none of.
    BOOL Render(CDC* dc, CRect target, LPCRECT bounds = nullptr) const;
    // Draws the picture scaled to fit target with its aspect ratio kept and centred.
    BOOL RenderKeepAspect(CDC* dc, CRect target, LPCRECT bounds = nullptr) const;
    void ReleasePicture() { m_picture.reset(); }

    BOOL IsEmpty() const { return m_picture == nullptr; }
    // Where RenderKeepAspect draws a picture of `picture` device units into target (a picture or
    // target without area gives an empty rectangle at target's centre).
    static CRect KeepAspectRect(CSize picture, const CRect& target);

private:
    std::unique_ptr<platform::gdi::Picture> m_picture;
};
