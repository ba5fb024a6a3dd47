/*
 * Fills the general-information texts of one run from its record and registers each edit with a
 * length limit and a check that parses and reformats it. The date check reads the typed text onto
 * the record's own moment, so the time of day is kept; the other checks use CUtilityRun's paired
 * parse and format methods. At start the dialog hides or relabels controls by vehicle type and
 * sets the first focus from the focus code. Only the dialog's texts change; the record is read,
 * not written.
 */
#include "runinfo/ui/CDlg_GeneralInfo.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "runfile/StoredText.h"

CDlg_GeneralInfo::CDlg_GeneralInfo(DRK_RUN* runRecord, int focusCode, CWnd* parent)
    : CRunInfoDialog(IDD_GENERAL_INFO, focusCode, parent), m_pRunRecord(runRecord)
{
    FormatRunDate(m_strEventDate, runRecord->dateTime);
    FormatRunName(m_strRunName, StoredTextToString(runRecord->runName));
    FormatDriveNumber(m_strDriveNumber, runRecord->driveNumber);
    FormatDrivenNumber(m_strDrivenNumber, runRecord->drivenNumber);
    FormatWheelCirc(m_strWheelCirc, runRecord->wheelCirc);
    // A stored type above 2 shows as no radio button checked.
    m_nRunType = runRecord->runType <= 2 ? runRecord->runType : -1;
    m_strComments = StoredTextToString(runRecord->runNote);

    // The date text is read onto the record's moment, which keeps its time of day.
    AddField(IDC_GI_EVENT_DATE, 15, &m_strEventDate, [this](CString& text) {
        int64_t moment = m_pRunRecord->dateTime;
        // A refused text returns false and is left as typed; on success it is rewritten in the
        // dialog's own date format.
        if (!ParseRunDate(text, &moment))
            return false;
        FormatRunDate(text, moment);
        return true;
    });
    AddField(IDC_GI_RUN_NAME, 20, &m_strRunName,
             ParseAndFormat(&CUtilityRun::ParseRunName, &CUtilityRun::FormatRunName));
    AddField(IDC_GI_DRIVE_TEETH, 4, &m_strDriveNumber,
             ParseAndFormat(&CUtilityRun::ParseDriveNumber, &CUtilityRun::FormatDriveNumber));
    AddField(IDC_GI_DRIVEN_TEETH, 4, &m_strDrivenNumber,
             ParseAndFormat(&CUtilityRun::ParseDrivenNumber, &CUtilityRun::FormatDrivenNumber));
    AddField(IDC_GI_WHEEL_CIRC, 5, &m_strWheelCirc,
             ParseAndFormat(&CUtilityRun::ParseWheelCirc, &CUtilityRun::FormatWheelCirc));
    AddField(IDC_GI_COMMENTS, kRunNotesLimit, &m_strComments);
}

void CDlg_GeneralInfo::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_GI_EVENT_DATE, m_strEventDate);
    DDX_Radio(dx, IDC_GI_TIME_TRIAL, m_nRunType);
    DDX_Text(dx, IDC_GI_RUN_NAME, m_strRunName);
    DDX_Text(dx, IDC_GI_DRIVE_TEETH, m_strDriveNumber);
    DDX_Text(dx, IDC_GI_DRIVEN_TEETH, m_strDrivenNumber);
    DDX_Text(dx, IDC_GI_WHEEL_CIRC, m_strWheelCirc);
    DDX_Text(dx, IDC_GI_COMMENTS, m_strComments);
}

BOOL CDlg_GeneralInfo::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyTextLimits();
    const int vehicleType = theApp.GetVehicleType();
    if (vehicleType == 3) // a scooter has no gearing or wheel to enter
        HideControls({IDC_GI_DRIVE_TEETH, IDC_GI_DRIVEN_TEETH, IDC_GI_WHEEL_CIRC, IDC_GI_DRIVE_TEETH_LABEL,
                      IDC_GI_DRIVEN_TEETH_LABEL, IDC_GI_WHEEL_CIRC_LABEL});
    // Focus codes 2, 3, 5, 6, 7 and 9 each pick a field; any other code, -1 included, starts at
    // the event date.
    switch (m_nFocusCode) {
    case 2:
        PlaceFocus(IDC_GI_TIME_TRIAL);
        break;
    case 3:
        PlaceFocus(IDC_GI_RUN_NAME);
        break;
    case 5:
        PlaceFocus(IDC_GI_DRIVE_TEETH);
        break;
    case 6:
        PlaceFocus(IDC_GI_DRIVEN_TEETH);
        break;
    case 7:
        PlaceFocus(IDC_GI_WHEEL_CIRC);
        break;
    case 9:
        PlaceFocus(IDC_GI_COMMENTS);
        break;
    default:
        PlaceFocus(IDC_GI_EVENT_DATE);
        break;
    }
    // Type 2 keeps the circumference field but names it for a track.
    if (vehicleType == 2)
        SetLabel(IDC_GI_WHEEL_CIRC_LABEL, "Track driver circumference");
    // The focus is placed by hand.
    return FALSE;
}
