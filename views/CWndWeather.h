#pragma once
// The weather panel at the bottom of an analysis view's left column while one run is shown: a
// picture of the sky, a wind rose with the wind's direction, wind speed and density altitude, the
// air temperature in large type, humidity and pressure, all from the first shown run's record.
// A double click opens that run's weather editor. Its caption carries a collapse and a settings
// button.

#include "platform/Afx.h"
#include "platform/ui/CWnd.h"
#include "runinfo/CUtilityRun.h"

#include <memory>

class CImmagine;
class CInTimeView;
class CVelloranDoc;

class CWndWeather : public CWnd, public CUtilityRun
{
    DECLARE_DYNAMIC(CWndWeather)

public:
    explicit CWndWeather(CVelloranDoc* doc);
    ~CWndWeather() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    bool IsCollapsed() const;
    CInTimeView* GetCaptionStrip() const { return m_pCaption.get(); }

    // The seven points of the wind arrow around (cx, cy), its head towards the direction in
    // degrees (0 up, 90 right).
    static void ArrowPolygon(int cx, int cy, int degrees, POINT points[7]);
    // How often a picture was read from its file (for the picture cache's tests).
    int GetPictureLoadCount() const { return m_nPictureLoads; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void DrawPicture(CDC* dc, const CRect& area, BYTE skyCode);
    void DrawWind(CDC* dc, const CRect& area, const struct DRK_RUN& record);
    void DrawTemperature(CDC* dc, const CRect& area, const struct DRK_RUN& record);

    std::unique_ptr<CInTimeView> m_pCaption;
    CString m_strPictureName;
    int32_t m_bPictureLoaded = 0;
    std::unique_ptr<CImmagine> m_pPicture;
    CVelloranDoc* m_pDoc;  // not owned
    int m_nPictureLoads = 0;
};
