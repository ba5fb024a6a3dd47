#pragma once
// "Weather condition" of one run: the sky (each choice under its picture), air temperature,
// humidity, barometer, wind speed and direction, the computed air figures and a comment. The
// caller reads the texts back after OK.

#include "runfile/DrkRun.h"
#include "runinfo/ui/CRunInfoDialog.h"

class CDlg_WeatherCondition : public CRunInfoDialog
{
public:
    // focusCode: -1 for none.
    CDlg_WeatherCondition(DRK_RUN* runRecord, int focusCode, CWnd* parent);

    static constexpr int kCommentsLimit = 149;

    int m_nSky = -1; // 0 sunny, 1 partially cloudy, 2 cloudy, 3 night; -1 none checked
    CString m_strTempAir;
    CString m_strHumidity;
    CString m_strPressure;
    CString m_strWindSpeed;
    CString m_strWindDirection;
    CString m_strCorrectedAir;
    CString m_strCorrectedAltitude;
    CString m_strRatioAirDensity;
    CString m_strDewPoint;
    CString m_strComments;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
