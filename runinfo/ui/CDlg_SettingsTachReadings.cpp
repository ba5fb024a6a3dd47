/*
 * Fills the settings and tach-reading texts of one run from its record. Each numeric edit is
 * registered with a length limit and a check through CUtilityRun's matching parse and format
 * methods; the two comment edits get a limit only. The record pointer is used only in the
 * constructor and is not kept. At start the controls are hidden or relabelled by vehicle type, and
 * the first focus is set from the focus code.
 */
#include "runinfo/ui/CDlg_SettingsTachReadings.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "runfile/StoredText.h"

CDlg_SettingsTachReadings::CDlg_SettingsTachReadings(DRK_RUN* runRecord, int focusCode, CWnd* parent)
    : CRunInfoDialog(IDD_TACH_READINGS, focusCode, parent)
{
    // Formatted with the same CUtilityRun methods the checks below reformat with, so an unchanged
    // field looks as it would after a check.
    FormatLaunchRpm(m_strLaunchRpm, runRecord->launchRpm);
    FormatLaunchTemp2(m_strLaunchTemp2, runRecord->launchTemp2);
    FormatLaunchTemp1(m_strLaunchTemp1, runRecord->launchTemp1);
    FormatPressRearTire(m_strPressRearTire, runRecord->pressRearTire);
    FormatMaxRpm(m_strMaxRpm, runRecord->maxRpm);
    FormatMaxTemp2(m_strMaxTemp2, runRecord->maxTemp2);
    FormatMaxTemp1(m_strMaxTemp1, runRecord->maxTemp1);
    m_strReadingsComments = StoredTextToString(runRecord->noteReadings);
    m_strSettingsComments = StoredTextToString(runRecord->noteSettings);

    // Each field pairs a parser with the formatter used above. The checks have no record to write
    // to, so accepted values live only in the texts.
    AddField(IDC_TR_MAX_RPM, 8, &m_strMaxRpm,
             ParseAndFormat(&CUtilityRun::ParseMaxRpm, &CUtilityRun::FormatMaxRpm));
    AddField(IDC_TR_MAX_TEMP2, 8, &m_strMaxTemp2,
             ParseAndFormat(&CUtilityRun::ParseMaxTemp2, &CUtilityRun::FormatMaxTemp2));
    AddField(IDC_TR_MAX_TEMP1, 8, &m_strMaxTemp1,
             ParseAndFormat(&CUtilityRun::ParseMaxTemp1, &CUtilityRun::FormatMaxTemp1));
    // The comment edits take kCommentsLimit, 149, as their text limit and have no check.
    AddField(IDC_TR_READINGS_COMMENTS, kCommentsLimit, &m_strReadingsComments);
    AddField(IDC_TR_LAUNCH_RPM, 8, &m_strLaunchRpm,
             ParseAndFormat(&CUtilityRun::ParseLaunchRpm, &CUtilityRun::FormatLaunchRpm));
    AddField(IDC_TR_LAUNCH_TEMP2, 8, &m_strLaunchTemp2,
             ParseAndFormat(&CUtilityRun::ParseLaunchTemp2, &CUtilityRun::FormatLaunchTemp2));
    AddField(IDC_TR_LAUNCH_TEMP1, 8, &m_strLaunchTemp1,
             ParseAndFormat(&CUtilityRun::ParseLaunchTemp1, &CUtilityRun::FormatLaunchTemp1));
    AddField(IDC_TR_TIRE_PRESSURE, 8, &m_strPressRearTire,
             ParseAndFormat(&CUtilityRun::ParsePressRearTire, &CUtilityRun::FormatPressRearTire));
    AddField(IDC_TR_SETTINGS_COMMENTS, kCommentsLimit, &m_strSettingsComments);
}

void CDlg_SettingsTachReadings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TR_MAX_RPM, m_strMaxRpm);
    DDX_Text(dx, IDC_TR_MAX_TEMP2, m_strMaxTemp2);
    DDX_Text(dx, IDC_TR_MAX_TEMP1, m_strMaxTemp1);
    DDX_Text(dx, IDC_TR_READINGS_COMMENTS, m_strReadingsComments);
    DDX_Text(dx, IDC_TR_LAUNCH_RPM, m_strLaunchRpm);
    DDX_Text(dx, IDC_TR_LAUNCH_TEMP2, m_strLaunchTemp2);
    DDX_Text(dx, IDC_TR_LAUNCH_TEMP1, m_strLaunchTemp1);
    DDX_Text(dx, IDC_TR_TIRE_PRESSURE, m_strPressRearTire);
    DDX_Text(dx, IDC_TR_SETTINGS_COMMENTS, m_strSettingsComments);
}

BOOL CDlg_SettingsTachReadings::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyTextLimits();
    // Only types 2 and 3 change the layout; other types show every control with its resource
    // label.
    switch (theApp.GetVehicleType()) {
    case 2: // a snowmobile runs on a track, not on tyres
        HideControls({IDC_TR_TIRE_PRESSURE_LABEL, IDC_TR_TIRE_PRESSURE});
        break;
    case 3: // a scooter's two temperatures are whatever its sensors measure
        SetLabel(IDC_TR_LAUNCH_TEMP2_LABEL, "Temp2");
        SetLabel(IDC_TR_LAUNCH_TEMP1_LABEL, "Temp1");
        SetLabel(IDC_TR_MAX_TEMP2_LABEL, "Max Temp2");
        SetLabel(IDC_TR_MAX_TEMP1_LABEL, "Max Temp1");
        break;
    default:
        break;
    }
    // Codes 201 to 203 pick reading fields and 300 to 304 pick settings fields; every other code,
    // -1 included, starts at maximum rpm.
    switch (m_nFocusCode) {
    case 201:
        PlaceFocus(IDC_TR_MAX_TEMP2);
        break;
    case 202:
        PlaceFocus(IDC_TR_MAX_TEMP1);
        break;
    case 203:
        PlaceFocus(IDC_TR_READINGS_COMMENTS);
        break;
    case 300:
        PlaceFocus(IDC_TR_LAUNCH_TEMP2);
        break;
    case 301:
        PlaceFocus(IDC_TR_LAUNCH_TEMP1);
        break;
    case 302:
        PlaceFocus(IDC_TR_LAUNCH_RPM);
        break;
    case 303:
        PlaceFocus(IDC_TR_TIRE_PRESSURE);
        break;
    case 304:
        PlaceFocus(IDC_TR_SETTINGS_COMMENTS);
        break;
    default:
        PlaceFocus(IDC_TR_MAX_RPM);
        break;
    }
    // The focus is placed by hand.
    return FALSE;
}
