#pragma once
// "Run Performance": the time slip of one run (time of day, lane, dial-in, reaction, the mark
// times and speeds of the race length in use, a comment), with the splits between marks kept up
// to date and the engine figures the run computed shown read-only. OK warns when a mark time is
// below the one before it. The caller reads the texts back after OK.

#include "runfile/DrkRun.h"
#include "runinfo/ui/CRunInfoDialog.h"

class CDlg_RunPerformance : public CRunInfoDialog
{
public:
    // The record is copied: checked values go into the copy so that the splits follow them; the
    // copy is never written back. focusCode: -1 for none.
    CDlg_RunPerformance(DRK_RUN* runRecord, int focusCode, CWnd* parent);

    static constexpr int kCommentsLimit = 149;

    DRK_RUN m_record;
    CString m_strComments;
    CString m_strSplit0330; // 60' to 330'
    CString m_strSplit0660; // 330' to 660', or to the 500' or 150 m finish
    CString m_strSplit1000; // 660' to 1000'
    CString m_strSplit1320; // 1000' to 1320'
    CString m_strTimeOfDay;
    int m_nLane = -1; // 0 left, 1 right; -1 none checked
    int m_nRaceLengthType = 0;
    int m_nVehicleType = 0;
    CString m_strDialIn;
    CString m_strReaction;
    CString m_strTime0060;
    CString m_strTime0330;
    CString m_strTime0660; // also the 500' and the 150 m time
    CString m_strTime1000;
    CString m_strTime1320;
    CString m_strSpeed0330;
    CString m_strSpeed0660; // also the 500' and the 150 m speed
    CString m_strSpeed1320;
    CString m_strShiftRpm;
    CString m_strShiftRpmDistance;
    CString m_strShiftRpmTime;
    CString m_strRpm121;
    CString m_strRpm121Distance;
    CString m_strRpm121Time;
    CString m_strCarReaction;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnFieldAccepted(int id) override;

private:
    // A mark-time edit: parsed time into both copies of the record's field.
    TextCheck TimeCheck(BOOL (CUtilityRun::*parse)(CString, int*), int32_t DRK_RUN::*legacy,
                        int32_t DRK_RUN::*tenThousandths);
    TextCheck SpeedCheck(float DRK_RUN::*speed);
    void FillTexts();
    // The splits the race length shows, from the record copy.
    void ComputeSplits();
    // Asks whether to go on when a mark time is below the one before; false when the user says No.
    bool ConfirmMarkOrder();
};
