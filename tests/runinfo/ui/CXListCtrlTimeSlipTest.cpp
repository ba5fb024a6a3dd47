// The time-slip list on a document's shown run: rows and codes per race length, the red ET row,
// the empty list for two runs, refused label edits and the collapse flag.

#include "tests/app/ui/DocumentFixture.h"

#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "runinfo/ui/CXListCtrlTimeSlip.h"
#include "views/CInTimeView.h"
#include "views/ViewSetProfile.h"

namespace {

using namespace trov::test;
using Rows = std::vector<std::pair<std::string, DWORD>>;

// Each test starts with one loaded file holding runs 1 and 2, a visible parent window with the
// report-style list inside it, and run 0's record given a time slip; times are in 1/10000 s, so
// 40000 shows as 4.0000.
class TimeSlip : public DocumentTest
{
protected:
    void SetUp() override
    {
        const CString path = WriteRunFile("Two.drk", TestRunFile({{.id = 1}, {.id = 2}}));
        // Loaded before the record is edited, since Run reads the runs of the document's first
        // loaded file.
        m_doc->LoadDrkFile(path, -1, FALSE, FALSE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_parent.CreateEx(0, "AfxWnd", "Parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr);
        // The id 1619 is the one the label-edit test puts into its WM_NOTIFY header.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_CAPTION | LVS_REPORT, CRect(0, 0, 200, 300), &m_parent, 1619));
        // A reference into the document's own record, so these values are what the list reads when
        // it fills.
        DRK_RUN& r = *Run(0)->GetRecord();
        r.timeNewDialIn = 70000;
        r.timeNewReaction = 500;
        r.timeNew0060 = 10000;
        r.timeNew0330 = 40000;
        r.timeNew0660 = 60000;
        r.timeNew1000 = 75000;
        r.timeNew1320 = 75000;  // no split: shown as "----"
        r.speed0330 = 80.0f;
        r.speed0660 = 100.0f;
        r.speed1320 = 120.0f;
    }
    void TearDown() override
    {
        // The child list is destroyed before its parent.
        m_list.DestroyWindow();
        m_parent.DestroyWindow();
        // The race length sets the units that the program's later tests show.
        theApp.m_nRaceLengthType = m_savedRaceLength;
        theApp.m_unitSystem = m_savedUnits;
    }
    CDRKRun* Run(int i) const { return m_doc->GetLoadedFile(0)->GetRuns()->GetAt(i); }
    // Goes through the app's write and read of the setting, so m_nRaceLengthType is set the way
    // the program sets it; TearDown puts the saved value back.
    void SetRaceLength(int type)
    {
        theApp.WriteRaceLengthType(type);
        theApp.ReadRaceLengthType();
    }
    // Pairs of the label in column 1 and the row's item data code; the const_cast lets the base
    // CListCtrl::GetItemCount be called from this const member.
    Rows ListRows() const
    {
        Rows rows;
        for (int row = 0; row < const_cast<CXListCtrlTimeSlip&>(m_list).CListCtrl::GetItemCount(); ++row)
            rows.emplace_back(m_list.GetCellText(row, 1).GetString(), m_list.GetItemData(row));
        return rows;
    }

    // Read when the fixture is built, before any test changes them.
    const int m_savedRaceLength = theApp.m_nRaceLengthType;
    const UnitSystem m_savedUnits = theApp.m_unitSystem;
    CWnd m_parent;
    CXListCtrlTimeSlip m_list{0, m_doc->GetViewSetProfile(), m_doc};
};

TEST_F(TimeSlip, RowsFollowTheRaceLength)
{
    m_doc->ShowOneRun(Run(0), FALSE);
    struct Case
    {
        int race;
        Rows rows;
    };
    const Case cases[] = {
        {0, {{"Time of day", 100}, {"Lane", 101}, {"Dial-In", 102}, {"Reaction", 103}, {"60'", 104}, {"330'", 105},
             {"1/8th", 107}, {"330' speed", 106}, {"660' speed", 108}}},
        {1, {{"Time of day", 100}, {"Lane", 101}, {"Dial-In", 102}, {"Reaction", 103}, {"60'", 104}, {"330'", 105},
             {"660'", 107}, {"1000'", 109}, {"1/4th", 110}, {"330' speed", 106}, {"660' speed", 108}, {"1320' speed", 111}}},
        {2, {{"Time of day", 100}, {"Lane", 101}, {"Dial-In", 102}, {"Reaction", 103}, {"60'", 104}, {"330'", 105},
             {"330' speed", 106}}},
        {3, {{"Time of day", 100}, {"Lane", 101}, {"Dial-In", 102}, {"Reaction", 103}, {"60'", 104}, {"500'", 107},
             {"500' speed", 108}}},
        {4, {{"Time of day", 100}, {"Lane", 101}, {"Reaction", 103}, {"150m", 107}, {"150m speed", 108}}},
    };
    for (const Case& c : cases) {
        SetRaceLength(c.race);
        m_list.FillTimeSlip();
        EXPECT_EQ(ListRows(), c.rows) << c.race;
    }
    SetRaceLength(1);
    m_list.FillTimeSlip();
    // For example 40000 is 4.0000 s and its split is that minus the 60' time of 1.0000; row 8 is
    // the quarter finish, 75000 shown as 7.5000 with no split because 1320' equals 1000'.
    EXPECT_EQ(m_list.GetCellText(5, 2), "4.0000 [3.0000]");  // 330 ft with its split from 60 ft
    EXPECT_EQ(m_list.GetCellText(8, 2), "7.5000 [----]");
    SetRaceLength(4);
    m_list.FillTimeSlip();
    // Row 3 of the 150 m list is the 107 row, filled from the 660' time of 60000.
    EXPECT_EQ(m_list.GetCellText(3, 2), "6.0000");  // 150 m: no split
}

TEST_F(TimeSlip, EtRowIsRedAndFollowsTheViewSetting)
{
    SetRaceLength(1);
    DRK_RUN& r = *Run(0)->GetRecord();
    r.etPredictionPresent = 1;
    r.predictedEt = 6400;
    r.etMaxSpeed = 101.5f;
    m_doc->ShowOneRun(Run(0), FALSE);
    ASSERT_TRUE(Run(0)->HasEtPrediction());
    // The switch lives on the same view-set profile the list was built with, so a refill alone
    // shows its effect.
    m_doc->GetViewSetProfile()->ShowET[0] = 0;
    m_list.FillTimeSlip();
    EXPECT_FALSE(m_list.HasEtRow());
    m_doc->GetViewSetProfile()->ShowET[0] = 1;
    m_list.FillTimeSlip();
    ASSERT_TRUE(m_list.HasEtRow());
    const Rows rows = ListRows();
    // The ET row comes after the race-length rows, with item data 112.
    ASSERT_EQ(rows.back(), (std::pair<std::string, DWORD>{"ET prediction", 112}));
    const int last = static_cast<int>(rows.size()) - 1;
    EXPECT_EQ(m_list.GetItemTextColor(last, 2), RGB(255, 0, 0));
    // Only the ET row is red; the row before it keeps black text.
    EXPECT_EQ(m_list.GetItemTextColor(last - 1, 2), RGB(0, 0, 0));
    EXPECT_NE(m_list.GetCellText(last, 2).Find("6.4000"), -1);
}

TEST_F(TimeSlip, EmptyWithTwoShownRuns)
{
    // With two runs shown the fill adds no rows at all.
    m_doc->ShowTwoRuns(Run(0), Run(1), FALSE);
    m_list.FillTimeSlip();
    EXPECT_TRUE(ListRows().empty());
}

TEST_F(TimeSlip, LabelEditsAreRefusedAndTheCaptionCollapses)
{
    m_doc->ShowOneRun(Run(0), FALSE);
    m_list.FillTimeSlip();
    NMLVDISPINFO edit{};
    edit.hdr.hwndFrom = m_list.m_hWnd;
    edit.hdr.idFrom = 1619;
    edit.hdr.code = LVN_ENDLABELEDIT;
    edit.item.iItem = 0;
    // A list view's parent answering 0 to LVN_ENDLABELEDIT refuses the new label, so the row text
    // stays as filled.
    EXPECT_EQ(m_parent.SendMessage(WM_NOTIFY, 1619, reinterpret_cast<LPARAM>(&edit)), 0);

    // Lets queued messages run before the caption strip and its button rectangle are read.
    m_session.Pump();
    CInTimeView* strip = m_list.GetCaptionStrip();
    CString caption;
    m_list.GetWindowText(caption);
    EXPECT_EQ(caption, "Time Slip");
    const CPoint centre = strip->GetCollapseButtonRect().CenterPoint();
    // A non-client press on the caption at the button's centre, as a click on the collapse button
    // sends it.
    m_list.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(m_list.IsCollapsed());
}

} // namespace
