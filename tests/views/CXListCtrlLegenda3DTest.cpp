// The colour-band legend on its own, headless: the rows and range texts per band count and open
// ends, the default palette, the colours read back in band order, the cells it draws and the
// clicks that change a band and the owner's changed flag.

#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "views/CStoredMeas.h"
#include "views/CXListCtrlLegenda3D.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF RED = 0x0000FF;
constexpr COLORREF BLACK = 0x000000;

class Legend : public ::testing::Test
{
protected:
    Legend()
    {
        CStoredMeas speed;
        speed.nome = "Speed";
        speed.iniz = 0;
        speed.fine = 100;
        for (int b = 0; b < CStoredMeas::BAND_COUNT; ++b)
            speed.Bands[b] = CBand3D(0x010101 * static_cast<COLORREF>(b + 1), 1);
        speed.Bands[3].SetUsed(false);
        m_profile.StoreMeasure(0, "Speed", &speed);
        CStoredMeas rpm;
        rpm.nome = "RPM";
        rpm.iniz = 2000;
        rpm.fine = 12000;
        m_profile.StoreMeasure(0, "RPM", &rpm);
        m_profile.SetMeasure3D(0, "RPM");
        m_profile.NBands3D[0] = 5;

        m_parent.CreateEx(0, "AfxWnd", "Legend", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 300, nullptr, nullptr);
        EXPECT_TRUE(m_list.Create(0, CRect(0, 0, 140, 220), &m_parent, 1824));
        m_list.SetOwner(&m_parent, &m_changed, nullptr, 0, &m_profile);
        m_session.Pump();
    }
    ~Legend() override
    {
        m_list.DestroyWindow();
        m_parent.DestroyWindow();
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            labels.push_back(m_list.GetBand(row)->strLabel.str());
        return labels;
    }
    CPoint CellCentre(int row, int column) const
    {
        CRect cell;
        m_list.GetCellRect(row, column, LVIR_BOUNDS, &cell);
        return cell.CenterPoint();
    }
    // A single click, far enough in time from the last one not to make a double click.
    void ClickCell(int row, int column)
    {
        m_session.Advance(600);
        m_session.Click(m_list.m_hWnd, CellCentre(row, column));
    }

    platform::headless::TestSession m_session;
    ViewSetProfile m_profile{8};
    CWnd m_parent;
    CXListCtrlLegenda3D m_list{0, nullptr, nullptr};
    BYTE m_changed = 0;
};

TEST_F(Legend, RangesFromTheTopBandDown)
{
    struct Case
    {
        BOOL lower, greater;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {FALSE, FALSE, {"90 < 100", "80 < 90", "70 < 80", "60 < 70", "50 < 60", "40 < 50", "30 < 40", "20 < 30", "10 < 20", "0 < 10"}},
        {TRUE, FALSE, {"90 < 100", "80 < 90", "70 < 80", "60 < 70", "50 < 60", "40 < 50", "30 < 40", "20 < 30", "10 < 20", "< 10"}},
        {FALSE, TRUE, {"> 90", "80 < 90", "70 < 80", "60 < 70", "50 < 60", "40 < 50", "30 < 40", "20 < 30", "10 < 20", "0 < 10"}},
        {TRUE, TRUE, {"> 90", "80 < 90", "70 < 80", "60 < 70", "50 < 60", "40 < 50", "30 < 40", "20 < 30", "10 < 20", "< 10"}},
    };
    for (const Case& c : cases) {
        m_list.Fill("Speed", 10, c.lower, c.greater);
        EXPECT_EQ(Labels(), c.labels) << c.lower << c.greater;
    }
    // Each row shows its band's colour and used flag: band 3 is the seventh row from the top.
    ASSERT_EQ(m_list.GetItemCount(), 10);
    EXPECT_EQ(m_list.GetBand(9)->crColour, 0x010101u);
    EXPECT_EQ(m_list.GetBand(0)->crColour, 0x0A0A0Au);
    EXPECT_EQ(m_list.GetBand(6)->bUsed, 0);
    EXPECT_EQ(m_list.GetColumnWidth(1), 80);

    // Two bands, both ends open: the lowest band keeps "<".
    m_list.Fill("Speed", 2, TRUE, TRUE);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"> 50", "< 50"}));
    // No name: the view's colour channel with the view's band count.
    m_list.Fill("", -1, FALSE, FALSE);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"10000 < 12000", "8000 < 10000", "6000 < 8000", "4000 < 6000", "2000 < 4000"}));
    // A name the view does not store: no rows.
    m_list.Fill("Lambda", 4, FALSE, FALSE);
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(Legend, DefaultColoursGoFromTheTopAndReadBackInBandOrder)
{
    m_list.Fill("Speed", 5, FALSE, FALSE);
    m_list.SetDefaultColours();
    int colours[11] = {};
    m_list.GetColours(colours);
    EXPECT_EQ(colours[0], 5);
    // Bands 0 to 4 are the rows from the bottom up.
    const int expected[] = {0x00FF55, 0x00FFAA, 0x00AAFF, 0x0055FF, 0x0000FF};
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(colours[1 + b], expected[b]) << b;
    EXPECT_EQ(m_changed, 0) << "only the owner marks itself for the palette";

    // The ten-band palette ends in blue at band 0.
    m_list.Fill("Speed", 10, FALSE, FALSE);
    m_list.SetDefaultColours();
    m_list.GetColours(colours);
    EXPECT_EQ(colours[1], 0xFF0000);
    EXPECT_EQ(colours[10], 0x0000FF);
}

TEST_F(Legend, RangeClickTogglesTheUsedFlagAndItsColour)
{
    m_list.Fill("Speed", 10, FALSE, FALSE);
    auto& recorder = m_session.RecordPaints(m_list.m_hWnd);
    const auto labelColour = [&](const char* label) {
        recorder.Clear();
        m_list.RedrawWindow();
        for (const auto& op : recorder.Ops())
            if (op.text == label)
                return op.state.textColor;
        return COLORREF(0xFFFFFFFF);
    };
    EXPECT_EQ(labelColour("30 < 40"), RED);
    EXPECT_EQ(labelColour("40 < 50"), BLACK);
    EXPECT_FALSE(m_list.IsBandUsed(3));

    ClickCell(6, CXListCtrlLegenda3D::COL_RANGE);
    EXPECT_TRUE(m_list.IsBandUsed(3));
    EXPECT_EQ(labelColour("30 < 40"), BLACK);
    EXPECT_EQ(m_changed, 1);
    // Only the list's copy changed.
    EXPECT_FALSE(m_profile.FindStoredMeas(0, "Speed")->Bands[3].IsUsed());

    // The filler column does nothing.
    m_changed = 0;
    ClickCell(6, CXListCtrlLegenda3D::COL_FILLER);
    EXPECT_TRUE(m_list.IsBandUsed(3));
    EXPECT_EQ(m_changed, 0);
}

TEST_F(Legend, ColourClickTakesTheChosenColourOnly)
{
    m_list.Fill("Speed", 4, FALSE, FALSE);
    m_session.Script().ExpectColorDialog().Cancel();
    ClickCell(0, CXListCtrlLegenda3D::COL_COLOUR);
    EXPECT_EQ(m_list.GetBand(0)->crColour, 0x040404u);
    EXPECT_EQ(m_changed, 0);

    m_session.Script().ExpectColorDialog().ChooseColor(RGB(12, 34, 56));
    ClickCell(0, CXListCtrlLegenda3D::COL_COLOUR);
    EXPECT_EQ(m_list.GetBand(0)->crColour, RGB(12, 34, 56));
    EXPECT_EQ(m_changed, 1);
    EXPECT_TRUE(m_session.Script().Failures().empty());

    // The colour cell is filled with the band's colour and raised.
    auto& recorder = m_session.RecordPaints(m_list.m_hWnd);
    recorder.Clear();
    m_list.RedrawWindow();
    CRect cell;
    m_list.GetCellRect(0, CXListCtrlLegenda3D::COL_COLOUR, LVIR_BOUNDS, &cell);
    bool filled = false, edged = false;
    for (const auto& op : recorder.Ops()) {
        if (op.args.size() >= 4 && CRect(op.args[0], op.args[1], op.args[2], op.args[3]) == cell) {
            filled |= op.name == "FillSolidRect" && op.args[4] == static_cast<LONG>(RGB(12, 34, 56));
            edged |= op.name == "DrawEdge";
        }
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(edged);
}

TEST_F(Legend, StoresColoursAndUsedFlagsIntoTheColourChannel)
{
    m_list.Fill("", 5, FALSE, FALSE);
    m_list.SetDefaultColours();
    ClickCell(0, CXListCtrlLegenda3D::COL_RANGE);  // band 4 off
    m_list.StoreBands();
    EXPECT_EQ(m_profile.GetBandColour(0, 4), 0x0000FFu);
    EXPECT_EQ(m_profile.GetBandColour(0, 0), 0x00FF55u);
    EXPECT_FALSE(m_profile.IsBandUsed(0, 4));
    EXPECT_TRUE(m_profile.IsBandUsed(0, 3));
    // The stored channel of that name takes them too.
    EXPECT_FALSE(m_profile.FindStoredMeas(0, "RPM")->Bands[4].IsUsed());
    EXPECT_EQ(m_profile.FindStoredMeas(0, "RPM")->Bands[0].GetColor(), 0x00FF55u);
}

} // namespace
