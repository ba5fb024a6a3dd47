// The run-information editors' hand-off: the document runs an editor on a run's record and, after
// OK, writes back what the user changed through the run-information setters, which keep the run
// record and the run's TAB_RUN row in step.
//
// Only fields whose text changed are written: rewriting every field from its shown (rounded) text
// would change stored values nobody touched (a 1530 mm wheel shown as 60.25 inches comes back as
// 1530.35 mm) and mark the file modified after a plain OK.
//
// The columns the setters wrote into rows go to the document, which writes them again at a save
// and puts them back at a discard of a file whose rows are the only copy of its runs' information.
//
// A row the test database refuses (another program holds it) stops none of the writes: every
// accepted value reaches the run record, the racer is told once per OK, and the file's save brings
// the row up to date. When nothing of the row was written, the views are told so with the hint,
// and the run manager does not read the rows again: one OK waits for a held database once.

#include "app/ui/CVelloranDoc.h"

#include "app/RunInfoChannels.h"
#include "platform/db/CDBException.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRecords.h"
#include "runinfo/CUtilityRun.h"
#include "runinfo/ui/CDlg_GeneralInfo.h"
#include "runinfo/ui/CDlg_RunPerformance.h"
#include "runinfo/ui/CDlg_SettingsTachReadings.h"
#include "runinfo/ui/CDlg_WeatherCondition.h"
#include "testdb/TestDbErrors.h"

namespace {

constexpr int EDIT_OK = 1;
constexpr int EDIT_CANCELLED = 2;

// Writes one editor's fields into a run, each only when its text (or choice) differs from the
// one the editor opened with, and remembers whether anything was written.
class ChangedFieldWriter
{
public:
    explicit ChangedFieldWriter(CDRKRun* run) : m_run(run) {}

    // A text written through its parser and setter when it changed and parses; seed is the value
    // the parser starts from (the date parsers keep the parts the text does not give).
    template <class Value>
    void Text(const CString& before, const CString& after, BOOL (CUtilityRun::*parse)(CString, Value*),
              void (CUtilityRun::*set)(CDRKRun*, Value), Value seed = Value{})
    {
        if (after == before)
            return;
        Value value = seed;
        if (!(m_fields.*parse)(after, &value))
            return;
        (m_fields.*set)(m_run, value);
        NoteSetter();
    }

    // A radio choice; with no button checked (-1) the stored code stays as it is.
    void Code(int before, int after, void (CUtilityRun::*set)(CDRKRun*, BYTE))
    {
        if (after == before || after < 0)
            return;
        (m_fields.*set)(m_run, static_cast<BYTE>(after));
        NoteSetter();
    }

    // A comment goes into the run record only; the file is marked modified so that it is saved.
    template <size_t N>
    void Comment(const CString& before, const CString& after, char (&field)[N])
    {
        if (after == before)
            return;
        CUtilityRun::StoreText(field, N, after);
        m_run->GetOwner()->SetModified(1);
        m_changed = true;
    }

    bool Changed() const { return m_changed; }
    const RunRowWrites& RowWrites() const { return m_fields.GetRowWrites(); }

    // What the editor's hint carries: that the rows are unchanged, when the database refused the
    // row before any setter could write it.
    CObject* HintObject() const
    {
        return m_fields.GetRowRefusal() && !m_rowWritten ? HintValue(HINT_ROWS_UNCHANGED) : nullptr;
    }

    // A row the test database refused while the values went into the run record: told once, with
    // the database's reason, after the views show the values kept. A file of version 600 keeps
    // them in its run records, from which its save writes the row; below, they live only in
    // memory until the file is unloaded (or the program ends), when the rows are written.
    void TellRefusedRow() const
    {
        const CDBException* refusal = m_fields.GetRowRefusal();
        if (!refusal)
            return;
        const CDRK& file = *m_run->GetOwner();
        CString text;
        text.Format("The test database refused to record the change to run %d of '%s':\n",
                    static_cast<int>(m_run->GetRecord()->runId), file.GetFileName().GetString());
        text += TestDbErrorReason(*refusal) + "\n\n";
        if (file.GetHeader().version >= DRK_VERSION_600) {
            text += "What you entered is kept with the loaded file; the test database will be brought up to date "
                    "when the file is saved.";
        } else {
            CString kept;
            kept.Format("A file of version %d holds no run information of its own: what you entered is kept while "
                        "the file stays loaded, and written to the test database when the file is unloaded or the "
                        "program ends.",
                        static_cast<int>(file.GetHeader().version));
            text += kept;
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }

private:
    // A setter that ran with no refusal so far may have written the run's row.
    void NoteSetter()
    {
        m_changed = true;
        if (!m_fields.GetRowRefusal())
            m_rowWritten = true;
    }

    CUtilityRun m_fields;
    CDRKRun* m_run;
    bool m_changed = false;
    bool m_rowWritten = false;
};

// The record of a run that belongs to a loaded file; null otherwise.
DRK_RUN* EditableRecord(CDRKRun* run)
{
    return run && run->GetOwner() ? run->GetRecord() : nullptr;
}

} // namespace

int CVelloranDoc::EditGeneralInfo(CDRKRun* run, int focusCode)
{
    DRK_RUN* record = EditableRecord(run);
    if (!record)
        return EDIT_CANCELLED;
    CDlg_GeneralInfo dialog(record, focusCode, nullptr);
    const CString date = dialog.m_strEventDate, name = dialog.m_strRunName, drive = dialog.m_strDriveNumber,
                  driven = dialog.m_strDrivenNumber, wheel = dialog.m_strWheelCirc,
                  comments = dialog.m_strComments;
    const int runType = dialog.m_nRunType;
    if (dialog.DoModal() != IDOK)
        return EDIT_CANCELLED;

    ChangedFieldWriter write(run);
    write.Text(date, dialog.m_strEventDate, &CUtilityRun::ParseRunDate, &CUtilityRun::SetRunDate,
               record->dateTime);
    write.Text(name, dialog.m_strRunName, &CUtilityRun::ParseRunName, &CUtilityRun::SetRunName);
    write.Text(drive, dialog.m_strDriveNumber, &CUtilityRun::ParseDriveNumber, &CUtilityRun::SetDriveNumber);
    write.Text(driven, dialog.m_strDrivenNumber, &CUtilityRun::ParseDrivenNumber,
               &CUtilityRun::SetDrivenNumber);
    write.Text(wheel, dialog.m_strWheelCirc, &CUtilityRun::ParseWheelCirc, &CUtilityRun::SetWheelCirc);
    write.Code(runType, dialog.m_nRunType, &CUtilityRun::SetRunType);
    write.Comment(comments, dialog.m_strComments, record->runNote);
    KeepRowWrites(run->GetOwner(), write.RowWrites());
    if (!write.Changed())
        return EDIT_OK;
    RecomputeRunInfoChannels(run->GetOwner());
    run->ComputePerformance();
    UpdateAllViews(nullptr, HINT_GENERAL_INFO, write.HintObject());
    write.TellRefusedRow();
    return EDIT_OK;
}

int CVelloranDoc::EditRunPerformance(CDRKRun* run, int focusCode)
{
    DRK_RUN* record = EditableRecord(run);
    if (!record)
        return EDIT_CANCELLED;
    CDlg_RunPerformance dialog(record, focusCode, nullptr);
    const CDlg_RunPerformance& d = dialog;
    const CString timeOfDay = d.m_strTimeOfDay, dialIn = d.m_strDialIn, reaction = d.m_strReaction,
                  t0060 = d.m_strTime0060, t0330 = d.m_strTime0330, t0660 = d.m_strTime0660,
                  t1000 = d.m_strTime1000, t1320 = d.m_strTime1320, s0330 = d.m_strSpeed0330,
                  s0660 = d.m_strSpeed0660, s1320 = d.m_strSpeed1320, comments = d.m_strComments;
    const int lane = d.m_nLane;
    if (dialog.DoModal() != IDOK)
        return EDIT_CANCELLED;

    ChangedFieldWriter write(run);
    write.Text(timeOfDay, d.m_strTimeOfDay, &CUtilityRun::ParseTimeOfDay, &CUtilityRun::SetRunTimeOfDay,
               record->dateTime);
    write.Text(dialIn, d.m_strDialIn, &CUtilityRun::ParseTimeDialIn, &CUtilityRun::SetTimeDialIn);
    write.Text(reaction, d.m_strReaction, &CUtilityRun::ParseTimeReaction, &CUtilityRun::SetTimeReaction);
    write.Text(t0060, d.m_strTime0060, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime0060);
    // The 660' slot holds the finish of the 500-ft and 150 m races.
    const int raceLength = d.m_nRaceLengthType;
    const bool eighthQuarterOr330 = raceLength >= 0 && raceLength <= 2;
    if (eighthQuarterOr330) {
        write.Text(t0330, d.m_strTime0330, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime0330);
        write.Text(t0660, d.m_strTime0660, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime0660);
    } else if (raceLength == 3) {
        write.Text(t0660, d.m_strTime0660, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime0500);
    } else if (raceLength == 4) {
        write.Text(t0660, d.m_strTime0660, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime150m);
    }
    write.Text(t1000, d.m_strTime1000, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime1000);
    write.Text(t1320, d.m_strTime1320, &CUtilityRun::ParseTimeSlipTime, &CUtilityRun::SetTime1320);
    if (eighthQuarterOr330) {
        write.Text(s0330, d.m_strSpeed0330, &CUtilityRun::ParseTimeSlipSpeed, &CUtilityRun::SetSpeed0330);
        write.Text(s0660, d.m_strSpeed0660, &CUtilityRun::ParseTimeSlipSpeed, &CUtilityRun::SetSpeed0660);
    } else if (raceLength == 3) {
        write.Text(s0660, d.m_strSpeed0660, &CUtilityRun::ParseTimeSlipSpeed, &CUtilityRun::SetSpeed0500);
    } else if (raceLength == 4) {
        write.Text(s0660, d.m_strSpeed0660, &CUtilityRun::ParseTimeSlipSpeed, &CUtilityRun::SetSpeed150m);
    }
    write.Text(s1320, d.m_strSpeed1320, &CUtilityRun::ParseTimeSlipSpeed, &CUtilityRun::SetSpeed1320);
    write.Code(lane, d.m_nLane, &CUtilityRun::SetLane);
    write.Comment(comments, d.m_strComments, record->noteTimeslip);
    KeepRowWrites(run->GetOwner(), write.RowWrites());
    if (!write.Changed())
        return EDIT_OK;
    run->ComputePerformance();
    UpdateAllViews(nullptr, HINT_TIME_SLIP, write.HintObject());
    write.TellRefusedRow();
    return EDIT_OK;
}

int CVelloranDoc::EditTachReadings(CDRKRun* run, int focusCode)
{
    DRK_RUN* record = EditableRecord(run);
    if (!record)
        return EDIT_CANCELLED;
    CDlg_SettingsTachReadings dialog(record, focusCode, nullptr);
    const CDlg_SettingsTachReadings& d = dialog;
    const CString launchRpm = d.m_strLaunchRpm, launchTemp2 = d.m_strLaunchTemp2,
                  launchTemp1 = d.m_strLaunchTemp1, tire = d.m_strPressRearTire, maxRpm = d.m_strMaxRpm,
                  maxTemp2 = d.m_strMaxTemp2, maxTemp1 = d.m_strMaxTemp1, readings = d.m_strReadingsComments,
                  settings = d.m_strSettingsComments;
    if (dialog.DoModal() != IDOK)
        return EDIT_CANCELLED;

    ChangedFieldWriter write(run);
    write.Text(launchRpm, d.m_strLaunchRpm, &CUtilityRun::ParseLaunchRpm, &CUtilityRun::SetLaunchRpm);
    write.Text(launchTemp2, d.m_strLaunchTemp2, &CUtilityRun::ParseLaunchTemp2, &CUtilityRun::SetLaunchTemp2);
    write.Text(launchTemp1, d.m_strLaunchTemp1, &CUtilityRun::ParseLaunchTemp1, &CUtilityRun::SetLaunchTemp1);
    write.Text(tire, d.m_strPressRearTire, &CUtilityRun::ParsePressRearTire, &CUtilityRun::SetPressRearTire);
    write.Text(maxRpm, d.m_strMaxRpm, &CUtilityRun::ParseMaxRpm, &CUtilityRun::SetMaxRpm);
    write.Text(maxTemp2, d.m_strMaxTemp2, &CUtilityRun::ParseMaxTemp2, &CUtilityRun::SetMaxTemp2);
    write.Text(maxTemp1, d.m_strMaxTemp1, &CUtilityRun::ParseMaxTemp1, &CUtilityRun::SetMaxTemp1);
    write.Comment(readings, d.m_strReadingsComments, record->noteReadings);
    write.Comment(settings, d.m_strSettingsComments, record->noteSettings);
    KeepRowWrites(run->GetOwner(), write.RowWrites());
    if (write.Changed())
        UpdateAllViews(nullptr, HINT_TACH_READINGS, write.HintObject());
    write.TellRefusedRow();
    return EDIT_OK;
}

int CVelloranDoc::EditWeatherCondition(CDRKRun* run, int focusCode)
{
    DRK_RUN* record = EditableRecord(run);
    if (!record)
        return EDIT_CANCELLED;
    CDlg_WeatherCondition dialog(record, focusCode, nullptr);
    const CDlg_WeatherCondition& d = dialog;
    const CString tempAir = d.m_strTempAir, humidity = d.m_strHumidity, pressure = d.m_strPressure,
                  windDirection = d.m_strWindDirection, windSpeed = d.m_strWindSpeed,
                  correctedAir = d.m_strCorrectedAir, correctedAltitude = d.m_strCorrectedAltitude,
                  ratioAirDensity = d.m_strRatioAirDensity, dewPoint = d.m_strDewPoint,
                  comments = d.m_strComments;
    const int sky = d.m_nSky;
    if (dialog.DoModal() != IDOK)
        return EDIT_CANCELLED;

    ChangedFieldWriter write(run);
    write.Text(tempAir, d.m_strTempAir, &CUtilityRun::ParseTempAir, &CUtilityRun::SetTempAir);
    write.Text(humidity, d.m_strHumidity, &CUtilityRun::ParseHumidity, &CUtilityRun::SetHumidity);
    write.Text(pressure, d.m_strPressure, &CUtilityRun::ParsePressure, &CUtilityRun::SetPressure);
    write.Text(windDirection, d.m_strWindDirection, &CUtilityRun::ParseWindDirection,
               &CUtilityRun::SetWindDirection);
    write.Text(windSpeed, d.m_strWindSpeed, &CUtilityRun::ParseWindSpeed, &CUtilityRun::SetWindSpeed);
    write.Code(sky, d.m_nSky, &CUtilityRun::SetWeatherCondition);
    write.Text(correctedAir, d.m_strCorrectedAir, &CUtilityRun::ParseCorrectedAir,
               &CUtilityRun::SetCorrectedAir);
    write.Text(correctedAltitude, d.m_strCorrectedAltitude, &CUtilityRun::ParseCorrectedAltitude,
               &CUtilityRun::SetCorrectedAltitude);
    write.Text(ratioAirDensity, d.m_strRatioAirDensity, &CUtilityRun::ParseRatioAirDensity,
               &CUtilityRun::SetRatioAirDensity);
    write.Text(dewPoint, d.m_strDewPoint, &CUtilityRun::ParseDewPoint, &CUtilityRun::SetDewPoint);
    write.Comment(comments, d.m_strComments, record->noteWeather);
    KeepRowWrites(run->GetOwner(), write.RowWrites());
    if (write.Changed())
        UpdateAllViews(nullptr, HINT_WEATHER, write.HintObject());
    write.TellRefusedRow();
    return EDIT_OK;
}
