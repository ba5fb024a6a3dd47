/*
 * Edits the weather part of one run record as texts. The constructor formats each record value
 * into a member string and registers each value edit with its parser, formatter and text limit.
 * DoDataExchange moves the strings and the sky choice between members and controls. OnInitDialog
 * applies the limits, places the focus and hides controls, and OnPaint draws the four sky pictures
 * where their hidden frames stand. The record is only read here, and the field list built in the
 * constructor must exist before OnInitDialog, whose limit and focus calls walk it.
 */
#include "runinfo/ui/CDlg_WeatherCondition.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "controls/CImmagine.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CPaintDC.h"
#include "resources/ids.h"
#include "runfile/StoredText.h"

namespace {

// The picture frames in sky-code order; each stands above its radio button.
constexpr int SKY_FRAMES[] = {IDC_WC_SUNNY_PICTURE, IDC_WC_PARTLY_CLOUDY_PICTURE, IDC_WC_CLOUDY_PICTURE,
                              IDC_WC_NIGHT_PICTURE};

} // namespace

BEGIN_MESSAGE_MAP(CDlg_WeatherCondition, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlg_WeatherCondition::CDlg_WeatherCondition(DRK_RUN* runRecord, int focusCode, CWnd* parent)
    : CRunInfoDialog(IDD_WEATHER_CONDITION, focusCode, parent)
{
    // A stored code above 3 has no radio button, so it becomes -1 and no sky is checked; for
    // example a stored 5 leaves all four buttons unchecked.
    m_nSky = runRecord->weatherCondition <= 3 ? runRecord->weatherCondition : -1;
    FormatTempAir(m_strTempAir, runRecord->tempAir);
    FormatHumidity(m_strHumidity, runRecord->humidity);
    FormatPressure(m_strPressure, runRecord->pressure);
    FormatWindSpeed(m_strWindSpeed, runRecord->windSpeed);
    FormatWindDirection(m_strWindDirection, runRecord->windDirection);
    FormatCorrectedAir(m_strCorrectedAir, runRecord->correctedAir);
    FormatCorrectedAltitude(m_strCorrectedAltitude, runRecord->correctedAltitude);
    FormatRatioAirDensity(m_strRatioAirDensity, runRecord->ratioAirDensity);
    FormatDewPoint(m_strDewPoint, runRecord->dewPoint);
    m_strComments = StoredTextToString(runRecord->noteWeather);

    // Each value edit gets an 8-character limit and a check that parses the typed text and, when
    // it parses, rewrites it with the same formatter used above, so an accepted entry is shown in
    // the same form as the initial text.
    AddField(IDC_WC_TEMP_AIR, 8, &m_strTempAir,
             ParseAndFormat(&CUtilityRun::ParseTempAir, &CUtilityRun::FormatTempAir));
    AddField(IDC_WC_HUMIDITY, 8, &m_strHumidity,
             ParseAndFormat(&CUtilityRun::ParseHumidity, &CUtilityRun::FormatHumidity));
    AddField(IDC_WC_PRESSURE, 8, &m_strPressure,
             ParseAndFormat(&CUtilityRun::ParsePressure, &CUtilityRun::FormatPressure));
    AddField(IDC_WC_WIND_SPEED, 8, &m_strWindSpeed,
             ParseAndFormat(&CUtilityRun::ParseWindSpeed, &CUtilityRun::FormatWindSpeed));
    AddField(IDC_WC_WIND_DIRECTION, 8, &m_strWindDirection,
             ParseAndFormat(&CUtilityRun::ParseWindDirection, &CUtilityRun::FormatWindDirection));
    AddField(IDC_WC_CORRECTED_AIR, 8, &m_strCorrectedAir,
             ParseAndFormat(&CUtilityRun::ParseCorrectedAir, &CUtilityRun::FormatCorrectedAir));
    AddField(IDC_WC_CORRECTED_ALTITUDE, 8, &m_strCorrectedAltitude,
             ParseAndFormat(&CUtilityRun::ParseCorrectedAltitude, &CUtilityRun::FormatCorrectedAltitude));
    AddField(IDC_WC_RATIO_AIR_DENSITY, 8, &m_strRatioAirDensity,
             ParseAndFormat(&CUtilityRun::ParseRatioAirDensity, &CUtilityRun::FormatRatioAirDensity));
    AddField(IDC_WC_DEW_POINT, 8, &m_strDewPoint,
             ParseAndFormat(&CUtilityRun::ParseDewPoint, &CUtilityRun::FormatDewPoint));
    // Comments get no check, only the kCommentsLimit limit of 149 characters.
    AddField(IDC_WC_COMMENTS, kCommentsLimit, &m_strComments);
}

void CDlg_WeatherCondition::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // DDX_Radio counts from the first button of the group, so the sky buttons must follow
    // IDC_WC_SUNNY in sky-code order for m_nSky 0..3 to match them.
    DDX_Radio(dx, IDC_WC_SUNNY, m_nSky);
    DDX_Text(dx, IDC_WC_TEMP_AIR, m_strTempAir);
    DDX_Text(dx, IDC_WC_HUMIDITY, m_strHumidity);
    DDX_Text(dx, IDC_WC_PRESSURE, m_strPressure);
    DDX_Text(dx, IDC_WC_WIND_SPEED, m_strWindSpeed);
    DDX_Text(dx, IDC_WC_WIND_DIRECTION, m_strWindDirection);
    DDX_Text(dx, IDC_WC_CORRECTED_AIR, m_strCorrectedAir);
    DDX_Text(dx, IDC_WC_CORRECTED_ALTITUDE, m_strCorrectedAltitude);
    DDX_Text(dx, IDC_WC_RATIO_AIR_DENSITY, m_strRatioAirDensity);
    DDX_Text(dx, IDC_WC_DEW_POINT, m_strDewPoint);
    DDX_Text(dx, IDC_WC_COMMENTS, m_strComments);
}

BOOL CDlg_WeatherCondition::OnInitDialog()
{
    CDialog::OnInitDialog();
    // AddField only recorded the limits; they can be sent only now that the edit windows exist.
    ApplyTextLimits();
    // Any code not listed here, including -1 and 403, puts the focus on the air temperature edit.
    switch (m_nFocusCode) {
    case 400:
        PlaceFocus(IDC_WC_WIND_DIRECTION);
        break;
    case 401:
        PlaceFocus(IDC_WC_WIND_SPEED);
        break;
    case 402:
        PlaceFocus(IDC_WC_SUNNY);
        break;
    case 404:
        PlaceFocus(IDC_WC_HUMIDITY);
        break;
    case 405:
        PlaceFocus(IDC_WC_PRESSURE);
        break;
    case 406:
        PlaceFocus(IDC_WC_CORRECTED_AIR);
        break;
    case 407:
        PlaceFocus(IDC_WC_CORRECTED_ALTITUDE);
        break;
    case 408:
        PlaceFocus(IDC_WC_RATIO_AIR_DENSITY);
        break;
    case 409:
        PlaceFocus(IDC_WC_DEW_POINT);
        break;
    case 410:
        PlaceFocus(IDC_WC_COMMENTS);
        break;
    default:
        PlaceFocus(IDC_WC_TEMP_AIR);
        break;
    }
    if (theApp.GetVehicleType() == 3) // a scooter's log has no computed air figures
        HideControls({IDC_WC_CORRECTED_AIR_LABEL, IDC_WC_CORRECTED_AIR, IDC_WC_CORRECTED_ALTITUDE_LABEL,
                      IDC_WC_CORRECTED_ALTITUDE, IDC_WC_RATIO_AIR_DENSITY_LABEL, IDC_WC_RATIO_AIR_DENSITY,
                      IDC_WC_DEW_POINT_LABEL, IDC_WC_DEW_POINT});
    // The frames only mark where the pictures go: the dialog paints them.
    for (int frame : SKY_FRAMES)
        HideControls({frame});
    // The focus is placed by hand.
    return FALSE;
}

void CDlg_WeatherCondition::OnPaint()
{
    CPaintDC dc(this);
    // One picture object is reused for every sky and released after each draw, so each load starts
    // empty.
    CImmagine picture;
    for (int sky = 0; sky < 4; ++sky) {
        CWnd* frame = GetDlgItem(SKY_FRAMES[sky]);
        if (!frame)
            continue;
        // The frames are hidden, but their window rectangles still give the places; ScreenToClient
        // turns each into this dialog's client coordinates.
        CRect area;
        frame->GetWindowRect(&area);
        ScreenToClient(&area);
        // The sunken edge stays even when the picture is missing; the picture fills its inside.
        dc.DrawEdge(&area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // The file for sky index 0..3 is looked up next to the executable; a missing or empty file
        // leaves only the sunken edge.
        CString path = GetPathInExeFolder(GetWeatherPictureName(sky));
        if (picture.LoadFromFile(path) && !picture.IsEmpty())
            picture.RenderKeepAspect(&dc, area);
        picture.ReleasePicture();
    }
}
