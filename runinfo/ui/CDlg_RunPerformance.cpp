/*
 * Shows and edits the time slip of one run from a private copy of its record. The constructor
 * copies the record, reads the race length and vehicle type from the application, formats every
 * text, and registers each edit with a check. Each check parses the text, writes the value into
 * the copy and reformats the text; after each accepted field the splits are recomputed from the
 * copy. OnInitDialog disables the engine figures, hides the marks the race length lacks and
 * relabels controls by vehicle type. OnOK reads the texts back and asks before accepting marks
 * that are out of order.
 */
#include "runinfo/ui/CDlg_RunPerformance.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Modal.h"
#include "resources/ids.h"
#include "runfile/StoredText.h"

#include <cstring>

namespace {

// Values as returned by the application's race-length setting; they choose which marks are filled,
// split, checked and shown.
enum RaceLength
{
    EIGHTH_MILE = 0,
    QUARTER_MILE = 1,
    FEET_330 = 2,
    FEET_500 = 3,
    METRES_150 = 4,
};

// The record is packed: its fields are written byte-wise, never through an aligned access.
template <class Value>
void StoreInRecord(Value* field, Value value)
{
    // memcpy copies the bytes of value whatever the alignment of field, which covers the int32_t
    // and float fields stored here.
    std::memcpy(field, &value, sizeof value);
}

} // namespace

CDlg_RunPerformance::CDlg_RunPerformance(DRK_RUN* runRecord, int focusCode, CWnd* parent)
    : CRunInfoDialog(IDD_RUN_PERFORMANCE, focusCode, parent), m_record(*runRecord),
      m_nRaceLengthType(theApp.GetRaceLengthType()), m_nVehicleType(theApp.GetVehicleType())
{
    FillTexts();

    // Unlike the general-information date, an accepted time of day is written into the copy's
    // dateTime, so the next check starts from it.
    AddField(IDC_RP_TIME_OF_DAY, 15, &m_strTimeOfDay, [this](CString& text) {
        int64_t moment = m_record.dateTime;
        if (!ParseTimeOfDay(text, &moment))
            return false;
        m_record.dateTime = moment;
        FormatTimeOfDay(text, moment);
        return true;
    });
    // Each time edit keeps two record fields: the ten-thousandths value and a legacy value one
    // tenth as fine. Dial-in and reaction have their own parsers; the five marks share the
    // slip-time parser.
    AddField(IDC_RP_DIAL_IN, 8, &m_strDialIn,
             TimeCheck(&CUtilityRun::ParseTimeDialIn, &DRK_RUN::timeDialIn, &DRK_RUN::timeNewDialIn));
    AddField(IDC_RP_REACTION, 8, &m_strReaction,
             TimeCheck(&CUtilityRun::ParseTimeReaction, &DRK_RUN::timeReaction, &DRK_RUN::timeNewReaction));
    AddField(IDC_RP_TIME_0060, 8, &m_strTime0060,
             TimeCheck(&CUtilityRun::ParseTimeSlipTime, &DRK_RUN::time0060, &DRK_RUN::timeNew0060));
    AddField(IDC_RP_TIME_0330, 8, &m_strTime0330,
             TimeCheck(&CUtilityRun::ParseTimeSlipTime, &DRK_RUN::time0330, &DRK_RUN::timeNew0330));
    AddField(IDC_RP_TIME_0660, 8, &m_strTime0660,
             TimeCheck(&CUtilityRun::ParseTimeSlipTime, &DRK_RUN::time0660, &DRK_RUN::timeNew0660));
    AddField(IDC_RP_TIME_1000, 8, &m_strTime1000,
             TimeCheck(&CUtilityRun::ParseTimeSlipTime, &DRK_RUN::time1000, &DRK_RUN::timeNew1000));
    AddField(IDC_RP_TIME_1320, 8, &m_strTime1320,
             TimeCheck(&CUtilityRun::ParseTimeSlipTime, &DRK_RUN::time1320, &DRK_RUN::timeNew1320));
    AddField(IDC_RP_SPEED_0330, 8, &m_strSpeed0330, SpeedCheck(&DRK_RUN::speed0330));
    AddField(IDC_RP_SPEED_0660, 8, &m_strSpeed0660, SpeedCheck(&DRK_RUN::speed0660));
    AddField(IDC_RP_SPEED_1320, 8, &m_strSpeed1320, SpeedCheck(&DRK_RUN::speed1320));
    AddField(IDC_RP_COMMENTS, kCommentsLimit, &m_strComments);
    // The engine figures are computed by the run and only shown: their edits stay disabled.
    for (int id : {IDC_RP_SHIFT_RPM, IDC_RP_SHIFT_RPM_DISTANCE, IDC_RP_SHIFT_RPM_TIME, IDC_RP_RPM121,
                   IDC_RP_RPM121_DISTANCE, IDC_RP_RPM121_TIME, IDC_RP_CAR_REACTION})
        AddField(id, 8, nullptr);
}

void CDlg_RunPerformance::FillTexts()
{
    const DRK_RUN& r = m_record;
    FormatTimeOfDay(m_strTimeOfDay, r.dateTime);
    // A lane other than 0 or 1 shows as no radio button checked.
    m_nLane = r.lane <= 1 ? r.lane : -1;
    FormatTime(m_strDialIn, r.timeNewDialIn);
    FormatTime(m_strReaction, r.timeNewReaction);
    m_strComments = StoredTextToString(r.noteTimeslip);
    // The cases fall through from the longest race down. A quarter mile fills the 1000' and 1320'
    // texts, then the 660' ones, then the 60' and 330' ones; an eighth mile starts at 660'. The
    // 500' and 150 m races keep their finish in the 660' fields, and the 500' race adds the 60'
    // time. Texts for marks the race lacks stay empty.
    switch (m_nRaceLengthType) {
    case QUARTER_MILE:
        FormatTime(m_strTime1000, r.timeNew1000);
        FormatTime(m_strTime1320, r.timeNew1320);
        FormatSpeed(m_strSpeed1320, r.speed1320);
        [[fallthrough]];
    case EIGHTH_MILE:
        FormatTime(m_strTime0660, r.timeNew0660);
        FormatSpeed(m_strSpeed0660, r.speed0660);
        [[fallthrough]];
    case FEET_330:
        FormatTime(m_strTime0060, r.timeNew0060);
        FormatTime(m_strTime0330, r.timeNew0330);
        FormatSpeed(m_strSpeed0330, r.speed0330);
        break;
    case FEET_500:
        FormatTime(m_strTime0060, r.timeNew0060);
        [[fallthrough]];
    case METRES_150:
        FormatTime(m_strTime0660, r.timeNew0660);
        FormatSpeed(m_strSpeed0660, r.speed0660);
        break;
    default:
        break;
    }
    // Splits are derived from the record times, not from the texts just formatted.
    ComputeSplits();
    FormatShiftRpmValue(m_strShiftRpm, r.shiftRpmValue);
    FormatShiftRpmDistance(m_strShiftRpmDistance, r.shiftRpmDistance);
    FormatShiftRpmTime(m_strShiftRpmTime, r.timeNewShiftRpmTime);
    FormatRpm121Value(m_strRpm121, r.rpm121Value);
    FormatRpm121Distance(m_strRpm121Distance, r.rpm121Distance);
    // The 1:1 time counts from the start of the run's first lap; the run start is in ms.
    FormatRpm121Time(m_strRpm121Time, r.timeNewRpm121Time - 10 * r.runStartTime);
    FormatTimeCarReaction(m_strCarReaction, r.timeNewCarReaction);
}

void CDlg_RunPerformance::ComputeSplits()
{
    const DRK_RUN& r = m_record;
    // Each split is later minus earlier through FormatTimeDifference, with the same fall-through
    // as FillTexts. The 150 m split starts from 0, so it equals the finish time.
    switch (m_nRaceLengthType) {
    case QUARTER_MILE:
        FormatTimeDifference(m_strSplit1000, r.timeNew0660, r.timeNew1000);
        FormatTimeDifference(m_strSplit1320, r.timeNew1000, r.timeNew1320);
        [[fallthrough]];
    case EIGHTH_MILE:
        FormatTimeDifference(m_strSplit0660, r.timeNew0330, r.timeNew0660);
        [[fallthrough]];
    case FEET_330:
        FormatTimeDifference(m_strSplit0330, r.timeNew0060, r.timeNew0330);
        break;
    case FEET_500:
        FormatTimeDifference(m_strSplit0660, r.timeNew0060, r.timeNew0660);
        break;
    case METRES_150:
        FormatTimeDifference(m_strSplit0660, 0, r.timeNew0660);
        break;
    default:
        break;
    }
}

// Returns a check bound to this dialog that parses with the given CUtilityRun method; a refused
// text returns false and stores nothing. An accepted time goes to the ten-thousandths field and
// its integer tenth to the legacy field, so 123457 stores 12345 and the last digit is dropped. The
// text is then reformatted from the parsed time.
CRunInfoDialog::TextCheck CDlg_RunPerformance::TimeCheck(BOOL (CUtilityRun::*parse)(CString, int*),
                                                         int32_t DRK_RUN::*legacy,
                                                         int32_t DRK_RUN::*tenThousandths)
{
    return [this, parse, legacy, tenThousandths](CString& text) {
        int time = 0;
        if (!(this->*parse)(text, &time))
            return false;
        StoreInRecord(&(m_record.*tenThousandths), time);
        StoreInRecord(&(m_record.*legacy), static_cast<int32_t>(time / 10));
        FormatTime(text, time);
        return true;
    };
}

// Speeds follow the same pattern: parse, store into the copy's float field, reformat. A refused
// text changes nothing.
CRunInfoDialog::TextCheck CDlg_RunPerformance::SpeedCheck(float DRK_RUN::*speed)
{
    return [this, speed](CString& text) {
        float value = 0;
        if (!ParseTimeSlipSpeed(text, &value))
            return false;
        StoreInRecord(&(m_record.*speed), value);
        FormatSpeed(text, value);
        return true;
    };
}

// Called for every accepted field whatever its id, so any edit, the time of day included,
// refreshes all split texts from the copy.
void CDlg_RunPerformance::OnFieldAccepted(int /*id*/)
{
    ComputeSplits();
}

void CDlg_RunPerformance::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_RP_TIME_OF_DAY, m_strTimeOfDay);
    DDX_Radio(dx, IDC_RP_LANE_LEFT, m_nLane);
    DDX_Text(dx, IDC_RP_DIAL_IN, m_strDialIn);
    DDX_Text(dx, IDC_RP_REACTION, m_strReaction);
    DDX_Text(dx, IDC_RP_TIME_0060, m_strTime0060);
    DDX_Text(dx, IDC_RP_TIME_0330, m_strTime0330);
    DDX_Text(dx, IDC_RP_TIME_0660, m_strTime0660);
    DDX_Text(dx, IDC_RP_TIME_1000, m_strTime1000);
    DDX_Text(dx, IDC_RP_TIME_1320, m_strTime1320);
    DDX_Text(dx, IDC_RP_SPEED_0330, m_strSpeed0330);
    DDX_Text(dx, IDC_RP_SPEED_0660, m_strSpeed0660);
    DDX_Text(dx, IDC_RP_SPEED_1320, m_strSpeed1320);
    DDX_Text(dx, IDC_RP_SPLIT_0330, m_strSplit0330);
    DDX_Text(dx, IDC_RP_SPLIT_0660, m_strSplit0660);
    DDX_Text(dx, IDC_RP_SPLIT_1000, m_strSplit1000);
    DDX_Text(dx, IDC_RP_SPLIT_1320, m_strSplit1320);
    DDX_Text(dx, IDC_RP_COMMENTS, m_strComments);
    DDX_Text(dx, IDC_RP_SHIFT_RPM, m_strShiftRpm);
    DDX_Text(dx, IDC_RP_SHIFT_RPM_DISTANCE, m_strShiftRpmDistance);
    DDX_Text(dx, IDC_RP_SHIFT_RPM_TIME, m_strShiftRpmTime);
    DDX_Text(dx, IDC_RP_RPM121, m_strRpm121);
    DDX_Text(dx, IDC_RP_RPM121_DISTANCE, m_strRpm121Distance);
    DDX_Text(dx, IDC_RP_RPM121_TIME, m_strRpm121Time);
    DDX_Text(dx, IDC_RP_CAR_REACTION, m_strCarReaction);
}

BOOL CDlg_RunPerformance::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyTextLimits();
    // Every control whose id falls in the numeric range from IDC_RP_SHIFT_RPM to
    // IDC_RP_CAR_REACTION is disabled; ids with no control are skipped.
    for (int id = IDC_RP_SHIFT_RPM; id <= IDC_RP_CAR_REACTION; ++id)
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(FALSE);

    // Only the marks of the race length show.
    switch (m_nRaceLengthType) {
    // A quarter mile has no case, so all its marks stay shown. The 330' race also hides every 660'
    // control, the 500' race hides the 330' ones, and the 150 m race hides the dial-in, the 60'
    // and 330' marks and its only split.
    case EIGHTH_MILE:
        HideControls({IDC_RP_TIME_1000, IDC_RP_TIME_1320, IDC_RP_SPEED_1320, IDC_RP_SPLIT_1000,
                      IDC_RP_SPLIT_1320, IDC_RP_TIME_1000_LABEL, IDC_RP_TIME_1320_LABEL,
                      IDC_RP_SPEED_1320_LABEL});
        break;
    case FEET_330:
        HideControls({IDC_RP_TIME_1000, IDC_RP_TIME_1320, IDC_RP_SPEED_1320, IDC_RP_SPLIT_1000,
                      IDC_RP_SPLIT_1320, IDC_RP_TIME_0660_LABEL, IDC_RP_TIME_1000_LABEL,
                      IDC_RP_TIME_1320_LABEL, IDC_RP_SPEED_1320_LABEL, IDC_RP_SPEED_0660_LABEL,
                      IDC_RP_SPLIT_0660, IDC_RP_TIME_0660, IDC_RP_SPEED_0660});
        break;
    case FEET_500:
        HideControls({IDC_RP_TIME_1000, IDC_RP_TIME_1320, IDC_RP_SPEED_1320, IDC_RP_SPLIT_1000,
                      IDC_RP_SPLIT_1320, IDC_RP_TIME_1000_LABEL, IDC_RP_TIME_1320_LABEL,
                      IDC_RP_SPEED_1320_LABEL, IDC_RP_TIME_0330_LABEL, IDC_RP_SPEED_0330_LABEL,
                      IDC_RP_TIME_0330, IDC_RP_SPEED_0330, IDC_RP_SPLIT_0330});
        SetLabel(IDC_RP_TIME_0660_LABEL, "500' Time  [60' to 500']");
        SetLabel(IDC_RP_SPEED_0660_LABEL, "500' Speed");
        break;
    case METRES_150:
        HideControls({IDC_RP_DIAL_IN_LABEL, IDC_RP_DIAL_IN, IDC_RP_TIME_1000, IDC_RP_TIME_1320,
                      IDC_RP_SPEED_1320, IDC_RP_SPLIT_1000, IDC_RP_SPLIT_1320, IDC_RP_TIME_1000_LABEL,
                      IDC_RP_TIME_1320_LABEL, IDC_RP_SPEED_1320_LABEL, IDC_RP_TIME_0060_LABEL,
                      IDC_RP_TIME_0330_LABEL, IDC_RP_SPEED_0330_LABEL, IDC_RP_TIME_0060, IDC_RP_TIME_0330,
                      IDC_RP_SPEED_0330, IDC_RP_SPLIT_0330, IDC_RP_SPLIT_0660});
        SetLabel(IDC_RP_TIME_0660_LABEL, "150m Time");
        SetLabel(IDC_RP_SPEED_0660_LABEL, "150m Speed");
        break;
    default:
        break;
    }

    // Full-scale dragsters and scooters have no shift or 1:1 figures.
    if (m_nVehicleType == 1 || m_nVehicleType == 3)
        HideControls({IDC_RP_SHIFT_RPM, IDC_RP_SHIFT_RPM_DISTANCE, IDC_RP_SHIFT_RPM_TIME, IDC_RP_RPM121,
                      IDC_RP_RPM121_DISTANCE, IDC_RP_RPM121_TIME, IDC_RP_SHIFT_RPM_LABEL,
                      IDC_RP_SHIFT_RPM_DISTANCE_LABEL, IDC_RP_SHIFT_RPM_TIME_LABEL, IDC_RP_RPM121_LABEL,
                      IDC_RP_RPM121_DISTANCE_LABEL, IDC_RP_RPM121_TIME_LABEL});
    // The reaction label is renamed only for types 2 and 3; other types keep the label from the
    // dialog resource.
    if (m_nVehicleType == 2)
        SetLabel(IDC_RP_CAR_REACTION_LABEL, "Snowmobile Reaction Time");
    else if (m_nVehicleType == 3)
        SetLabel(IDC_RP_CAR_REACTION_LABEL, "Bike Reaction Time");

    // Pushes the member texts into the controls before the focus is placed.
    UpdateData(FALSE);
    static const struct
    {
        int code;
        int id;
    } FOCUS[] = {
        {101, IDC_RP_LANE_LEFT},       {102, IDC_RP_DIAL_IN},
        {103, IDC_RP_REACTION},        {104, IDC_RP_TIME_0060},
        {105, IDC_RP_TIME_0330},       {106, IDC_RP_SPEED_0330},
        {107, IDC_RP_TIME_0660},       {108, IDC_RP_SPEED_0660},
        {109, IDC_RP_TIME_1000},       {110, IDC_RP_TIME_1320},
        {111, IDC_RP_SPEED_1320},      {113, IDC_RP_COMMENTS},
        {114, IDC_RP_SHIFT_RPM},       {115, IDC_RP_SHIFT_RPM_DISTANCE},
        {116, IDC_RP_SHIFT_RPM_TIME},  {117, IDC_RP_RPM121},
        {118, IDC_RP_RPM121_DISTANCE}, {119, IDC_RP_RPM121_TIME},
        {120, IDC_RP_CAR_REACTION},
    };
    // Codes missing from the table, such as -1 or 112, leave the focus on the time of day; each
    // code appears in the table only once.
    int focus = IDC_RP_TIME_OF_DAY;
    for (const auto& entry : FOCUS)
        if (entry.code == m_nFocusCode)
            focus = entry.id;
    PlaceFocus(focus);
    // The focus is placed by hand.
    return FALSE;
}

bool CDlg_RunPerformance::ConfirmMarkOrder()
{
    // The marks the race length shows; a refused text counts as no time.
    int t0060 = 0, t0330 = 0, t0660 = 0, t1000 = 0, t1320 = 0;
    // Marks are parsed again from the member texts that OnOK has just read, not taken from the
    // record copy.
    auto mark = [this](const CString& text, int& time) {
        if (!ParseTimeSlipTime(text, &time))
            time = 0;
    };
    switch (m_nRaceLengthType) {
    case QUARTER_MILE:
        mark(m_strTime1000, t1000);
        mark(m_strTime1320, t1320);
        [[fallthrough]];
    case EIGHTH_MILE:
        mark(m_strTime0660, t0660);
        [[fallthrough]];
    case FEET_330:
        mark(m_strTime0060, t0060);
        mark(m_strTime0330, t0330);
        break;
    case FEET_500:
        mark(m_strTime0060, t0060);
        mark(m_strTime0660, t0660);
        break;
    case METRES_150:
        mark(m_strTime0660, t0660);
        break;
    default:
        // A race length outside the five cases asks nothing.
        return true;
    }
    // A pair is skipped when either time is 0, so marks the race lacks never raise a question. The
    // 500' race disables the 660'-after-330' pair and instead compares its finish, kept in t0660,
    // with the 60' time; for every other length the 500' pair has a later time of 0.
    const struct
    {
        int later;
        int earlier;
        const char* question;
    } CHECKS[] = {
        {t0330, t0060, "Time inserted for 330' is lower than time for 60'.\nContinue anyway?"},
        {m_nRaceLengthType == FEET_500 ? 0 : t0660, t0330,
         "Time inserted for 660' is lower than time for 330'.\nContinue anyway?"},
        {m_nRaceLengthType == FEET_500 ? t0660 : 0, t0060,
         "Time inserted for 500' is lower than time for 60'.\nContinue anyway?"},
        {t1000, t0660, "Time inserted for 1000' is lower than time for 660'.\nContinue anyway?"},
        {t1320, t1000, "Time inserted for 1320' is lower than time for 1000'.\nContinue anyway?"},
    };
    // Questions come in table order. The first No returns false at once, and each Yes moves on to
    // the next pair. For example, a 60' time parsed as 12000 and a 330' time of 11000 ask the
    // first question.
    for (const auto& check : CHECKS)
        if (check.later != 0 && check.earlier != 0 && check.later < check.earlier &&
            AfxMessageBox(check.question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    return true;
}

void CDlg_RunPerformance::OnOK()
{
    // The texts are read back first because ConfirmMarkOrder parses the members; after a No the
    // dialog stays open with the user's texts.
    UpdateData(TRUE);
    if (!ConfirmMarkOrder())
        return;
    CDialog::OnOK();
}
