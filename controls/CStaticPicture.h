#pragma once
// A static control showing a picture file scaled to fit and centred on the button face. The file
// is read again at every paint; an empty path shows the face alone, a file that cannot be opened
// keeps showing the last picture read.

#include "controls/CImmagine.h"
#include "platform/ui/controls/CStatic.h"

class CStaticPicture : public CStatic
{
    DECLARE_DYNAMIC(CStaticPicture)
public:
    explicit CStaticPicture(const char* path = "");
    ~CStaticPicture() override = default;

    // Keeps the path and repaints at once.
    void SetPicturePath(const char* path);
    const CString& GetPicturePath() const { return m_path; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

    CString m_path;
    CImmagine m_picture;

    DECLARE_MESSAGE_MAP()
};
