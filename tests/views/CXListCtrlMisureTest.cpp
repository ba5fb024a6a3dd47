// The measures list of a real analysis view: rows per channel and run with their spans and
// states, the colour-channel legend, the alarm colours, and the clicks that go through the view.

#include "tests/views/AnalysisViewFixture.h"

#include "platform/ui/CMDIFrameWnd.h"
#include "runfile/CDRKRun.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

namespace {

using namespace trov::test;
using RIGA = CXListCtrlMisure::RIGA;

// Each test drives the list the fixture's view holds; SetUp rewrites stored channel set 0 so the
// rows shown come from Speed and RPM only, every channel on a 0 to 1000 scale.
class MeasuresList : public AnalysisViewTest
{
protected:
    void SetUp() override
    {
        LoadRuns();
        m_list = View()->GetMeasures();
        // Only two channels in the view, and two names no run file has.
        Profiles().ClearStoredMeasures(0);
        for (const char* name : {"Speed", "Missing", "RPM", "Absent"}) {
            CStoredMeas m(Profiles().GetStoredMeasCount(0));
            m.nome = name;
            m.iniz = 0;
            m.fine = 1000;
            // Every channel starts shown, so the first click on a name cell in
            // ClicksGoThroughTheView hides it.
            m.shown = 1;
            Profiles().StoreMeasure(0, name, &m);
        }
        // Missing and Absent are marked available too, yet the one-run test expects no rows for
        // them, so being listed here is not enough to get a row.
        Profiles().MarkAvailableMeasures([] {
            CStringList names;
            for (const char* name : {"Speed", "RPM", "Missing", "Absent"})
                names.AddTail(name);
            return names;
        }());
    }
    // A measure row gives its channel name, a title row its text in square brackets (a blank title
    // gives "[]"), and any other row, a colour band, its label in angle brackets.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            const RIGA* riga = m_list->GetRow(row);
            if (riga->nType == RIGA::MEASURE)
                names.push_back(riga->pMeasure->strName.GetString());
            else if (riga->nType == RIGA::TITLE)
                names.push_back("[" + std::string(riga->pTitle->strText.GetString()) + "]");
            else
                names.push_back("<" + std::string(riga->pBand->strLabel.GetString()) + ">");
        }
        return names;
    }
    // Returns the first measure row whose channel name and run both match, or -1; run 0 is the
    // first shown run, whose row heads each spanned pair.
    int RowOf(const char* name, int run = 0) const
    {
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            const RIGA* riga = m_list->GetRow(row);
            if (riga->nType == RIGA::MEASURE && riga->pMeasure->strName == name && riga->pMeasure->nRun == run)
                return row;
        }
        return -1;
    }
    CPoint CellCentre(int row, int column) const
    {
        CRect cell;
        m_list->GetCellRect(row, column, LVIR_BOUNDS, &cell);
        return cell.CenterPoint();
    }
    // A single click on a cell, far enough in time from the last one not to make a double click.
    void ClickCell(int row, int column, bool ctrl = false)
    {
        m_session.Advance(600);
        const CPoint point = CellCentre(row, column);
        // Ctrl is held during the press only; the group column reads it to count up instead of
        // down.
        m_session.MouseDown(m_list->m_hWnd, point, platform::headless::TestSession::Button::Left, {.control = ctrl});
        m_session.MouseUp(m_list->m_hWnd, point);
    }

    CXListCtrlMisure* m_list = nullptr;
};

TEST_F(MeasuresList, OneRowPerChannelAndRunThenABlankRow)
{
    m_doc->ShowOneRun(Run(1), TRUE);
    // Missing and Absent get no row; one blank title row closes the list.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Speed", "RPM", "[]"}));
    const RIGA* blank = m_list->GetRow(2);
    EXPECT_EQ(blank->pTitle->crColour, 0xFFFFFFu);

    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Speed", "Speed", "RPM", "RPM", "[]"}));
    const RIGA* head = m_list->GetRow(0);
    const RIGA* second = m_list->GetRow(1);
    // The head row spans both rows and lists the second as its only follower; the second is a
    // sub-row of run 1 with a span of one.
    EXPECT_EQ(head->nSpan, 2);
    EXPECT_EQ(head->bSubRow, 0);
    ASSERT_EQ(head->lstFollowing.size(), 1u);
    EXPECT_EQ(head->lstFollowing[0], second);
    EXPECT_EQ(second->bSubRow, 1);
    EXPECT_EQ(second->nSpan, 1);
    EXPECT_EQ(second->pMeasure->nRun, 1);
}

TEST_F(MeasuresList, SpannedCellsAreDrawnOnceAndAgainWhenScrolled)
{
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    auto& recorder = m_session.RecordPaints(m_list->m_hWnd);
    const auto namesDrawn = [&] {
        recorder.Clear();
        m_list->RedrawWindow();
        int count = 0;
        for (const auto& op : recorder.Ops())
            count += op.text == "Speed" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(namesDrawn(), 1);  // one name cell, two rows high
    CRect first, item;
    // Column 4 is the name cell: its own rectangle is one item high, so the two-row span does not
    // show in GetCellRect.
    m_list->GetCellRect(0, 4, LVIR_BOUNDS, &first);
    m_list->GetItemRect(0, &item, LVIR_BOUNDS);
    EXPECT_EQ(first.Height(), item.Height());
    // Scrolled one row down in a short list, the second row draws the name for itself.
    CRect window;
    m_list->GetWindowRect(&window);
    View()->ScreenToClient(&window);
    // Cut to 80 pixels high so the list can scroll at all with five rows.
    m_list->MoveWindow(window.left, window.top, window.Width(), 80);
    m_list->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    // The head row is now above the view, so the name appears only if the second row draws it.
    ASSERT_EQ(m_list->GetTopIndex(), 1);
    EXPECT_EQ(namesDrawn(), 1);
}

TEST_F(MeasuresList, ValueCellShowsTheAlarms)
{
    m_doc->ShowOneRun(Run(1), TRUE);
    const int row = RowOf("Speed");
    CStoredMeas* meas = Profiles().FindStoredMeas(0, "Speed");
    const float value = m_list->GetRow(row)->pMeasure->fValue;
    CRect cell;
    m_list->GetCellRect(row, 6, LVIR_BOUNDS, &cell);
    const CPoint corner(cell.left + 2, cell.top + 2);
    struct Case
    {
        bool low;
        float lowLimit;
        bool high;
        float highLimit;
        COLORREF expected;
    };
    // A low alarm with its limit above the value gives 0xFFFF00, cyan as a COLORREF; a low limit
    // equal to the value does not fire, so the low test is strictly below; a high limit under the
    // value gives red; limits that would both fire do nothing while their flags are off.
    for (const Case& c : {Case{true, value + 1, false, 0, 0xFFFF00}, {true, value, false, 0, 0xFFFFFF},
                          {false, 0, true, value - 1, 0x0000FF}, {false, value + 1, false, value - 1, 0xFFFFFF}}) {
        meas->b_al_min = c.low;
        meas->al_min = c.lowLimit;
        meas->b_al_max = c.high;
        meas->al_max = c.highLimit;
        m_list->RedrawWindow();
        EXPECT_EQ(PixelAt(*m_list, corner), c.expected) << c.lowLimit << " " << c.highLimit;
    }
}

TEST_F(MeasuresList, ClicksGoThroughTheView)
{
    m_doc->ShowOneRun(Run(1), TRUE);
    View()->SetPlacement(0, 2);  // mixed: the group column shows
    CStoredMeas* meas = Profiles().FindStoredMeas(0, "RPM");
    meas->nMixed = 0;
    // The group: one down without Ctrl (0 wraps to 5), one up with it.
    ClickCell(RowOf("RPM"), 3);
    // From 0 a plain click gives 5 and the Ctrl click brings it back to 0, so the group wraps at
    // both ends.
    EXPECT_EQ(Profiles().FindStoredMeas(0, "RPM")->nMixed, 5);
    ClickCell(RowOf("RPM"), 3, true);
    EXPECT_EQ(Profiles().FindStoredMeas(0, "RPM")->nMixed, 0);

    // The name hides and shows the channel.
    ClickCell(RowOf("RPM"), 4);
    EXPECT_FALSE(Profiles().IsMeasureShown(0, "RPM"));
    ClickCell(RowOf("RPM"), 4);
    EXPECT_TRUE(Profiles().IsMeasureShown(0, "RPM"));

    // The colour box: a chosen colour is stored, a cancelled dialog changes nothing.
    View()->SetPlacement(0, 0);
    const COLORREF before = Profiles().GetChannelColour(0, 0, 1, "Speed");
    // Each click on column 5 must open the colour dialog the script answers; Cancel leaves the
    // colour as read above.
    m_session.Script().ExpectColorDialog().Cancel();
    ClickCell(RowOf("Speed"), 5);
    EXPECT_EQ(Profiles().GetChannelColour(0, 0, 1, "Speed"), before);
    m_session.Script().ExpectColorDialog().ChooseColor(RGB(12, 34, 56));
    ClickCell(RowOf("Speed"), 5);
    EXPECT_EQ(Profiles().GetChannelColour(0, 0, 1, "Speed"), RGB(12, 34, 56));
    // The row's copy is refreshed as well as the profile's.
    EXPECT_EQ(m_list->GetRow(RowOf("Speed"))->pMeasure->crColour, RGB(12, 34, 56));
}

TEST_F(MeasuresList, AGroupWithoutRoomGreysTheToggle)
{
    m_doc->ShowOneRun(Run(1), TRUE);
    CStoredMeas* meas = Profiles().FindStoredMeas(0, "RPM");
    meas->axMixed = 0;
    meas->nMixed = 6;  // a group the mixed placement has no counter for
    View()->SetPlacement(0, 2);
    const RIGA* row = m_list->GetRow(RowOf("RPM"));
    // The row takes state 2 for a group without a counter.
    EXPECT_EQ(row->pMeasure->nMixedState, 2);
    ClickCell(RowOf("RPM"), 2);
    // A click on the greyed toggle in column 2 leaves axMixed off in the profile.
    EXPECT_FALSE(Profiles().GetMeasureAxMixed(0, "RPM"));
    m_list->RedrawWindow();
}

TEST_F(MeasuresList, ColourChannelLegendListsTheBands)
{
    m_doc->ShowOneRun(Run(1), TRUE);
    CStoredMeas* speed = Profiles().FindStoredMeas(0, "Speed");
    speed->iniz = 0;
    speed->fine = 100;
    // Speed becomes the colour channel on 0 to 100 with ten bands and both ends closed.
    Profiles().SetMeasure3D(0, "Speed");
    Profiles().NBands3D[0] = 10;
    Profiles().b3D[0] = 1;
    Profiles().b3DUseGreater[0] = 0;
    Profiles().b3DUseLower[0] = 0;
    m_list->FillList();
    std::vector<std::string> names = Names();
    ASSERT_GE(names.size(), 12u);
    EXPECT_EQ(names[0], "[Channel Color: Speed]");
    // Bands are listed from the top down: (100 - 0) / 10 = 10 per band, so row 1 is 90 - 100 and
    // row 10 is 0 - 10.
    EXPECT_EQ(names[1], "<90 - 100>");
    EXPECT_EQ(names[2], "<80 - 90>");
    EXPECT_EQ(names[10], "<0 - 10>");
    EXPECT_EQ(names[11], "[Measures]");
    Profiles().b3DUseGreater[0] = 1;
    Profiles().b3DUseLower[0] = 1;
    m_list->FillList();
    names = Names();
    // With both ends open the outer rows are labelled by the scale's limits, "> 100" and "< 0",
    // inside the angle brackets Names adds.
    EXPECT_EQ(names[1], "<> 100>");
    EXPECT_EQ(names[10], "<< 0>");

    // A click on a band's used box toggles and stores it.
    m_list->RedrawWindow();
    // The redraw just before means rcUsed is read after a paint pass.
    const RIGA* band = m_list->GetRow(1);
    const int bandIndex = band->pBand->nBand;
    const bool used = Profiles().IsBandUsed(0, bandIndex);
    m_session.Click(m_list->m_hWnd, CRect(band->pBand->rcUsed).CenterPoint());
    // Unlike the standalone legend, this click writes through to the profile's flag for the band.
    EXPECT_NE(Profiles().IsBandUsed(0, bandIndex), used);
}

} // namespace
