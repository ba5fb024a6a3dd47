// "Plot settings" opened from the analysis view's command, headless, driven as a user would: the
// colour list and its picker, the presets, the shown-channel order and its merge into the view's
// whole list, the colour channel with its bands, the three graph pages and the tab questions.

#include "tests/support/PngOnRequest.h"
#include "tests/views/AnalysisViewFixture.h"
#include "tests/views/GraphPassSupport.h"

#include "platform/ui/controls/CButton.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "views/CDlg_PlotSettings.h"
#include "views/CDlg_SetHistoGraph.h"
#include "views/CDlg_SetTimeGraph.h"
#include "views/CDlg_SetXYGraph.h"
#include "views/CView_Time.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndMDIChild.h"
#include "views/CWndXYGraph.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;
// Profile slot of the analysis view the fixture opens; every profile array in these tests is
// indexed by it.
constexpr int kView = 0;

class PlotSettings : public AnalysisViewTest
{
protected:
    void SetUp() override
    {
        // Race length 1 gives the nine-row colour table; it is set before the file loads.
        SetRaceLength(1);
        LoadRuns();
        m_doc->ShowOneRun(Run(1), TRUE);
        m_session.Pump();
    }

    static void SetRaceLength(int type)
    {
        // Read back after writing, so the value the application uses is the one just stored.
        theApp.WriteRaceLengthType(type);
        theApp.ReadRaceLengthType();
    }

    using Script = std::function<void(DialogDriver&, CDlg_PlotSettings&)>;
    // Runs the view's "Plot settings" command; the script acts on the open dialog, which is then
    // cancelled if still open.
    void Open(const Script& script)
    {
        // Registered before the command is sent, because the dialog runs modally inside Command
        // and the script has to be waiting when it appears.
        m_session.Script().ExpectDialog(IDD_PLOT_SETTINGS, [&](DialogDriver& d) {
            // Lets the opened dialog finish its start-up messages before the script inspects it.
            m_session.Pump();
            script(d, *static_cast<CDlg_PlotSettings*>(CWnd::FromHandlePermanent(d.Window())));
            if (d.IsOpen())
                d.Cancel();
        });
        // Returns only after the dialog has closed, so the script's failures are complete when
        // checked here.
        Command(ID_PLOT_SETTINGS);
        EXPECT_TRUE(m_session.Script().Failures().empty());
    }

    void ClickColourCell(CDlg_PlotSettings& dialog, int row, int column, bool right = false)
    {
        CRect cell;
        // A failed ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(dialog.m_lstColours.GetSubItemRect(row, column, LVIR_BOUNDS, cell));
        if (right) {
            // A right click, sent as a separate press and release of the right button.
            m_session.MouseDown(dialog.m_lstColours.m_hWnd, cell.CenterPoint(), Button::Right);
            m_session.MouseUp(dialog.m_lstColours.m_hWnd, cell.CenterPoint(), Button::Right);
        } else {
            m_session.Click(dialog.m_lstColours.m_hWnd, cell.CenterPoint());
        }
    }
    static CPoint CellCentre(CDlg_PlotSettings& dialog, int row, int column)
    {
        CRect cell;
        dialog.m_lstColours.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
        return cell.CenterPoint();
    }
    // What the user sees at a client point of a control of the dialog.
    COLORREF DialogPixel(CDlg_PlotSettings& dialog, const CWnd& control, CPoint client)
    {
        // Pumps first so pending repaints are drawn before the capture; the capture's origin is
        // the dialog's outer corner, hence the offset by its window rectangle.
        m_session.Pump();
        control.ClientToScreen(&client);
        CRect outer;
        dialog.GetWindowRect(&outer);
        return m_session.Capture(dialog.m_hWnd).At(client.x - outer.left, client.y - outer.top);
    }
    void ClickTab(CDlg_PlotSettings& dialog, int tab)
    {
        CRect rect;
        dialog.m_tabs.GetItemRect(tab, &rect);
        m_session.Click(dialog.m_tabs.m_hWnd, rect.CenterPoint());
    }
    void ClickBandRange(CDlg_PlotSettings& dialog, int row)
    {
        CRect cell;
        ASSERT_TRUE(dialog.m_lstBands.GetCellRect(row, CXListCtrlLegenda3D::COL_RANGE, LVIR_BOUNDS, &cell));
        m_session.Click(dialog.m_lstBands.m_hWnd, cell.CenterPoint());
    }
    static std::vector<std::string> Items(const CListBox& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }
    std::vector<std::string> StoredNames() const
    {
        std::vector<std::string> names;
        // Names in the slot's stored order, which the channel-order test compares before and after
        // the dialog.
        for (int i = 0; i < Profiles().GetStoredMeasCount(kView); ++i)
            names.emplace_back(Profiles().GetStoredMeasAt(kView, i)->nome.GetString());
        return names;
    }
    int ColourDialogsShown() const
    {
        int count = 0;
        for (const auto& shown : m_session.Shown())
            count += shown.kind == platform::ui::ModalKind::ColorDialog;
        return count;
    }

    using Button = platform::headless::TestSession::Button;
};

TEST(PlotSettingsTables, ColourRowsFollowTheRaceLength)
{
    struct Case
    {
        int raceLength;
        size_t rows;
        const char* lastText;
        // Pointer to the PlotColours field that the last row edits.
        COLORREF PlotColours::*lastColour;
    };
    // Race lengths 3 and 4 end on the same field as 0 but with other texts, and row 1 is the grid
    // in every case.
    for (const Case& c : {Case{0, 7, "330' to 660'", &PlotColours::BG_0330_0660},
                          Case{1, 9, "1000' to 1320'", &PlotColours::BG_1000_1320},
                          Case{2, 6, "60' to 330'", &PlotColours::BG_0060_0330},
                          Case{3, 6, "60' to 500'", &PlotColours::BG_0330_0660},
                          Case{4, 5, "0 to 150m", &PlotColours::BG_0330_0660}}) {
        const auto rows = CDlg_PlotSettings::ColourRows(c.raceLength);
        ASSERT_EQ(rows.size(), c.rows) << c.raceLength;
        EXPECT_STREQ(rows[1].text, "Plot grid");
        EXPECT_EQ(rows[1].colour, &PlotColours::Grid);
        EXPECT_STREQ(rows.back().text, c.lastText) << c.raceLength;
        EXPECT_EQ(rows.back().colour, c.lastColour) << c.raceLength;
    }
}

TEST(PlotSettingsTables, ListedChannelsTakeTheirOldPlaces)
{
    using Names = std::vector<CString>;
    struct Case
    {
        Names stored, listed, merged;
    };
    // Listed names fill the positions that listed names held, in listed order, and unlisted names
    // stay put: A,x,B,C with listed B,A,C refills positions 0, 2 and 3 to give B,x,A,C; an empty
    // list keeps the stored order.
    for (const Case& c : {Case{{"A", "x", "B", "C"}, {"B", "A", "C"}, {"B", "x", "A", "C"}},
                          Case{{"x", "A", "y", "B"}, {"B", "A"}, {"x", "B", "y", "A"}},
                          Case{{"x", "y"}, {}, {"x", "y"}}}) {
        EXPECT_EQ(CDlg_PlotSettings::MergeChannelOrder(c.stored, c.listed), c.merged);
    }
}

TEST_F(PlotSettings, PickerEditsOnlyTheClickedCellOncePerGesture)
{
    SetRaceLength(3);
    const PlotColours viewBefore = Profiles().ViewColours[kView];
    const PlotColours printBefore = Profiles().PrintColours[kView];
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        // Three pickers are queued in order, and each click that opens one takes the next answer;
        // the last answer is a cancel.
        m_session.Script().ExpectColorDialog().ChooseColor(RGB(1, 2, 3));
        m_session.Script().ExpectColorDialog().ChooseColor(RGB(4, 5, 6));
        m_session.Script().ExpectColorDialog().Cancel();
        ASSERT_EQ(dialog.m_lstColours.GetItemCount(), 6);
        EXPECT_EQ(dialog.m_lstColours.GetCellText(5, 0), "60' to 500'");
        // A click and a second one within 100 ms: one picker, for the print grid.
        ClickColourCell(dialog, 1, CDlg_PlotSettings::COLUMN_PRINT);
        m_session.Advance(50);
        ClickColourCell(dialog, 1, CDlg_PlotSettings::COLUMN_PRINT);
        m_session.Advance(100);
        EXPECT_EQ(ColourDialogsShown(), 1);
        // The cell's drawn colour shows that the list displays the chosen value, not only that it
        // was stored.
        EXPECT_EQ(DialogPixel(dialog, dialog.m_lstColours, CellCentre(dialog, 1, CDlg_PlotSettings::COLUMN_PRINT)),
                  RGB(1, 2, 3));
        // A right click on the last stretch's screen colour; the name column opens nothing.
        ClickColourCell(dialog, 5, CDlg_PlotSettings::COLUMN_VIEW, true);
        m_session.Advance(100);
        ClickColourCell(dialog, 0, CDlg_PlotSettings::COLUMN_OBJECT);
        m_session.Advance(100);
        // The name-column click opened nothing, so the count is still two.
        EXPECT_EQ(ColourDialogsShown(), 2);
        // A cancelled picker changes nothing.
        ClickColourCell(dialog, 0, CDlg_PlotSettings::COLUMN_VIEW);
        m_session.Advance(100);
        // The cancelled third picker left row 0's view colour as it was before OK.
        d.Ok();
    });
    PlotColours viewExpected = viewBefore, printExpected = printBefore;
    printExpected.Grid = RGB(1, 2, 3);
    viewExpected.BG_0330_0660 = RGB(4, 5, 6);
    EXPECT_EQ(Profiles().PrintColours[kView].Fields().size(), 9u);
    // Every field is compared, so a change anywhere but the two edited cells fails.
    for (size_t i = 0; i < PlotColours::COUNT; ++i) {
        EXPECT_EQ(*Profiles().ViewColours[kView].Fields()[i], *viewExpected.Fields()[i]) << PlotColours::NAMES[i];
        EXPECT_EQ(*Profiles().PrintColours[kView].Fields()[i], *printExpected.Fields()[i]) << PlotColours::NAMES[i];
    }
}

TEST_F(PlotSettings, PresetsSetOneColumnEach)
{
    // A print colour that the view presets must leave alone.
    Profiles().PrintColours[kView].Grid = RGB(9, 9, 9);
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        d.Click(IDC_PS_VIEW_BLACK);
        EXPECT_EQ(dialog.m_lstColours.GetItemBkColor(0, CDlg_PlotSettings::COLUMN_VIEW), 0x000000u);
        EXPECT_EQ(dialog.m_lstColours.GetItemBkColor(1, CDlg_PlotSettings::COLUMN_PRINT), RGB(9, 9, 9));
        d.Click(IDC_PS_APPLY);
        EXPECT_EQ(Profiles().ViewColours[kView].Background, 0x000000u);
        EXPECT_EQ(Profiles().ViewColours[kView].BG_1000_1320, 0x665E4Eu);
        EXPECT_EQ(Profiles().ViewColours[kView].Cursor, 0xFFFFFFu);
        EXPECT_EQ(Profiles().PrintColours[kView].Grid, RGB(9, 9, 9));
        // The print preset changes only the print column; the view background stays black.
        d.Click(IDC_PS_PRINT_WHITE);
        d.Click(IDC_PS_APPLY);
        EXPECT_EQ(Profiles().PrintColours[kView].Grid, 0x969696u);
        EXPECT_EQ(Profiles().ViewColours[kView].Background, 0x000000u);
        // The view preset chosen last is stored by OK without an Apply.
        d.Click(IDC_PS_VIEW_WHITE);
        d.Ok();
    });
    EXPECT_EQ(Profiles().ViewColours[kView].Background, 0xFFFFFFu);
    EXPECT_EQ(Profiles().ViewColours[kView].BG_0000_0060, 0xF4F5F1u);
}

TEST_F(PlotSettings, ChannelOrderKeepsUnlistedChannelsThroughTheFile)
{
    // A stored channel that no shown run has, between two that it has.
    const std::vector<std::string> names = StoredNames();
    ASSERT_GE(names.size(), 3u);
    // Ghost is in no shown run, and it is placed between the first two stored names.
    CStoredMeas ghost;
    ghost.nome = "Ghost";
    Profiles().StoreMeasure(kView, "Ghost", &ghost);
    CStringList order;
    for (const char* name : {names[0].c_str(), "Ghost", names[1].c_str()})
        order.AddTail(name);
    Profiles().SetStoredMeasOrder(kView, order);
    const std::vector<std::string> before = StoredNames();

    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        std::vector<std::string> listed = before;
        // Ghost sits at index 1 of the stored order and is left out of the shown list.
        listed.erase(listed.begin() + 1);
        EXPECT_EQ(Items(dialog.m_lstShown), listed);
        EXPECT_EQ(dialog.m_lstShown.GetCurSel(), 0);
        d.Click(IDC_PS_MOVE_UP);  // the first: nothing moves
        d.Select(IDC_PS_SHOWN_CHANNELS, static_cast<int>(listed.size()) - 1);
        d.Click(IDC_PS_MOVE_DOWN);  // the last: nothing moves
        EXPECT_EQ(Items(dialog.m_lstShown), listed);
        // Moving index 1 up swaps the first two shown names; merged back, they take stored slots 0
        // and 2 around Ghost, hence the swap of expected[0] and expected[2].
        d.Select(IDC_PS_SHOWN_CHANNELS, 1);
        d.Click(IDC_PS_MOVE_UP);
        EXPECT_EQ(dialog.m_lstShown.GetCurSel(), 0);
        d.Ok();
    });
    std::vector<std::string> expected = before;
    std::swap(expected[0], expected[2]);
    EXPECT_EQ(StoredNames(), expected);

    // Saved and read into a fresh profile from the same file, so the merged order must survive the
    // file.
    Profiles().SaveProfiles();
    ViewSetProfile reread(Profiles().NViews);
    reread.FilePath = Profiles().FilePath;
    reread.LoadProfiles();
    std::vector<std::string> rereadNames;
    for (int i = 0; i < reread.GetStoredMeasCount(kView); ++i)
        rereadNames.emplace_back(reread.GetStoredMeasAt(kView, i)->nome.GetString());
    EXPECT_EQ(rereadNames, expected);
}

TEST_F(PlotSettings, ListsFollowTheShownRuns)
{
    // A second file whose second channel has another name.
    RunFileContent content = TestRunFile({{.id = 8, .duration = 9000, .start = 300}});
    // Renaming the second channel gives the second file a channel the first file lacks.
    content.channels[1].name = "Boost";
    m_doc->LoadDrkFile(WriteRunFile("Other.drk", content), -1, FALSE, TRUE);
    m_session.Pump();
    CDRKRun* other = nullptr;
    // Stops at the first open run that has Boost.
    for (int i = 0; i < m_doc->GetOpenRunCount() && !other; ++i)
        if (m_doc->GetOpenRun(i)->FindMeasure("Boost") >= 0)
            other = m_doc->GetOpenRun(i);
    ASSERT_NE(other, nullptr);
    const std::string rpm = "RPM";

    struct Case
    {
        int runs;
        bool boostListed;
        bool secondXList;
    };
    // With one shown run, Boost is not listed and the second X list is hidden; with two runs,
    // Boost is listed and the second X list shows.
    for (const Case& c : {Case{1, false, false}, Case{2, true, true}}) {
        if (c.runs == 1)
            m_doc->ShowOneRun(Run(1), TRUE);
        else
            m_doc->ShowTwoRuns(Run(1), other, TRUE);
        m_session.Pump();
        Open([&](DialogDriver&, CDlg_PlotSettings& dialog) {
            const auto shown = Items(dialog.m_lstShown);
            const auto colourChannels = Items(dialog.m_lstColourChannel);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "Boost"), c.boostListed) << c.runs;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), rpm), 1) << c.runs;
            // Boost never reaches the colour-channel list, even with both runs shown.
            EXPECT_EQ(std::count(colourChannels.begin(), colourChannels.end(), "Boost"), 0) << c.runs;
            CDlg_SetXYGraph& xy = *dialog.GetXYPage();
            EXPECT_EQ((xy.m_lstChannelX2.GetStyle() & WS_VISIBLE) != 0, c.secondXList) << c.runs;
            CRect first, second;
            xy.m_lstChannelX1.GetWindowRect(&first);
            xy.m_lstChannelX2.GetWindowRect(&second);
            // The two X lists end level only when the second one is hidden.
            EXPECT_EQ(first.bottom == second.bottom, !c.secondXList) << c.runs;
            ClickTab(dialog, CDlg_PlotSettings::TAB_XY);
            m_session.Pump();
            SavePngWhenAsked(m_session, dialog.m_hWnd, c.runs == 1 ? "PlotSettingsXYOneRun" : "PlotSettingsXY");
        });
    }
}

TEST_F(PlotSettings, LeavingAChangedPageAsksAndNeverRefuses)
{
    // GraphType 1 opens the dialog on the XY page, and DrawType 0 keeps the line size list
    // enabled.
    Profiles().DrawType[kView] = 0;
    Profiles().LineDim[kView] = 1;
    Profiles().GraphType[kView] = 1;
    Open([&](DialogDriver&, CDlg_PlotSettings& dialog) {
        // The first question, on leaving the changed XY page, is answered No; the second is
        // answered Yes.
        m_session.Script().ExpectMessageBox("Apply modifications to XY Graph?").Answer(IDNO);
        m_session.Script().ExpectMessageBox("Apply modifications to XY Graph?").Answer(IDYES);
        ASSERT_EQ(dialog.m_tabs.GetCurSel(), CDlg_PlotSettings::TAB_XY);
        DialogDriver page(dialog.GetXYPage()->m_hWnd);
        page.Select(IDC_XY_LINE_SIZE, 4);
        // After No the tab still changes, the profile keeps LineDim 1, and the XY page stays
        // changed.
        ClickTab(dialog, CDlg_PlotSettings::TAB_HISTO);
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), CDlg_PlotSettings::TAB_HISTO);
        EXPECT_EQ(Profiles().LineDim[kView], 1);
        EXPECT_TRUE(dialog.GetXYPage()->IsModified());
        // Leaving the unchanged Histo page asks nothing; leaving the still-changed XY page asks
        // the second time.
        ClickTab(dialog, CDlg_PlotSettings::TAB_XY);  // the Histo page has no changes: no question
        ClickTab(dialog, CDlg_PlotSettings::TAB_TIME);
        EXPECT_EQ(dialog.m_tabs.GetCurSel(), CDlg_PlotSettings::TAB_TIME);
        // Yes applied the line size: list index 4 stores LineDim 5.
        EXPECT_EQ(Profiles().LineDim[kView], 5);
    });
    // The dialog plus the two questions, so the switch from Histo to XY asked nothing.
    EXPECT_EQ(m_session.Shown().size(), 3u);  // the dialog and the two questions
}

TEST_F(PlotSettings, PagesOpenOnTheSlotAndApplyTheShownOne)
{
    // GraphType 0 opens the dialog on the Time page, which must show these width settings.
    Profiles().CursorWidth[kView] = 2;
    Profiles().LineWidth[kView] = 3;
    Profiles().NBeans[kView] = 15;
    Profiles().GraphType[kView] = 0;
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        DialogDriver time(dialog.GetTimePage()->m_hWnd);
        EXPECT_EQ(time.Text(IDC_TG_CURSOR_TAGS), "Large");
        EXPECT_EQ(time.Text(IDC_TG_LINE_WIDTH), "3");
        time.Select(IDC_TG_CURSOR_TAGS, 3);
        // List indices 3 and 9 store CursorWidth 3 and LineWidth 10, as the checks after Apply
        // show.
        time.Select(IDC_TG_LINE_WIDTH, 9);
        d.Click(IDC_PS_APPLY);
        EXPECT_EQ(Profiles().CursorWidth[kView], 3);
        EXPECT_EQ(Profiles().LineWidth[kView], 10);

        // The question on leaving the Time page is answered No, so nothing more is stored from it.
        m_session.Script().ExpectMessageBox("Apply modifications to Time Graph?").Answer(IDNO);
        ClickTab(dialog, CDlg_PlotSettings::TAB_HISTO);
        DialogDriver histo(dialog.GetHistoPage()->m_hWnd);
        // NBeans 15 selects index 12, and index 0 gives 3 bins, so the bin counts step by one from
        // 3.
        EXPECT_EQ(dialog.GetHistoPage()->m_lstBins.GetCurSel(), 12);
        histo.Select(IDC_HG_BINS, 0);
        EXPECT_EQ(dialog.GetHistoPage()->m_nBins, 3);
        // The last entry is 50 bins, the value NBeans reads after the Apply below.
        histo.Select(IDC_HG_BINS, dialog.GetHistoPage()->m_lstBins.GetCount() - 1);
        m_session.Pump();
        SavePngWhenAsked(m_session, dialog.m_hWnd, "PlotSettingsHisto");
        d.Click(IDC_PS_APPLY);
    });
    // Applying on the Histo page also sets the graph type to 2 and shows the histogram window.
    EXPECT_EQ(Profiles().NBeans[kView], 50);
    EXPECT_EQ(Profiles().GraphType[kView], 2);
    EXPECT_TRUE(View()->GetHistoGraph()->IsWindowVisible());
}

// A named profile starts changed: a tab only clicked is applied by OK. Without a name nothing
// counts as changed and OK leaves the view's graph as it was.
TEST_F(PlotSettings, OkAppliesTheClickedTabOfANamedProfile)
{
    // Each round first sends ID_PLOT_TIME; the unnamed round's expected GraphType 0 shows that the
    // view is left on it.
    for (const char* name : {"Time View", ""}) {
        Profiles().ViewName[kView] = name;
        Command(ID_PLOT_TIME);
        Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
            ClickTab(dialog, CDlg_PlotSettings::TAB_HISTO);
            d.Ok();
        });
        // Only the named profile's clicked tab is applied: GraphType 2 with a name, 0 without.
        EXPECT_EQ(Profiles().GraphType[kView], *name ? 2 : 0) << '"' << name << '"';
        EXPECT_EQ(View()->GetHistoGraph()->IsWindowVisible() != FALSE, *name != 0) << '"' << name << '"';
    }
}

// "Lines" chosen on the XY page reaches the profile and the XY window, which then joins its
// points with lines.
TEST_F(PlotSettings, XYLinesChosenAndOkDrawLines)
{
    // DrawType 1 is the dots style, which the XY page's Lines option turns to 0.
    Profiles().DrawType[kView] = 1;
    Profiles().GraphType[kView] = 0;
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        ClickTab(dialog, CDlg_PlotSettings::TAB_XY);
        DialogDriver(dialog.GetXYPage()->m_hWnd).Click(IDC_XY_LINES);
        d.Ok();
    });
    EXPECT_EQ(Profiles().DrawType[kView], 0);
    EXPECT_TRUE(View()->GetXYGraph()->IsWindowVisible());
    // The recorded draw of the XY window must join its points with Polyline and draw no Ellipse.
    const std::vector<RecordedOp> ops = DrawPass(*View()->GetXYGraph());
    EXPECT_FALSE(Named(ops, "Polyline").empty());
    EXPECT_TRUE(Named(ops, "Ellipse").empty());
}

TEST_F(PlotSettings, XYPageEnablesTheStyleSizeAndKeepsUnselectedChannels)
{
    Profiles().DrawType[kView] = 0;
    Profiles().GraphType[kView] = 1;
    // An X1 channel absent from the run leaves the X1 list unselected, and OK must keep its name.
    Profiles().GetMeasureX1(kView)->nome = "Not in the run";
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        CDlg_SetXYGraph& xy = *dialog.GetXYPage();
        DialogDriver page(xy.m_hWnd);
        EXPECT_EQ(xy.m_lstChannelX1.GetCurSel(), -1);
        EXPECT_TRUE(xy.m_lstLineSize.IsWindowEnabled());
        EXPECT_FALSE(xy.m_lstDotSize.IsWindowEnabled());
        page.Click(IDC_XY_DOTS);
        EXPECT_FALSE(xy.m_lstLineSize.IsWindowEnabled());
        EXPECT_TRUE(xy.m_lstDotSize.IsWindowEnabled());
        EXPECT_FALSE(xy.m_lstCircleSize.IsWindowEnabled());
        // Dot size index 2 stores DotsDim 4.
        page.Select(IDC_XY_DOT_SIZE, 2);
        d.Ok();
    });
    EXPECT_EQ(Profiles().DrawType[kView], 1);
    EXPECT_EQ(Profiles().DotsDim[kView], 4);
    EXPECT_EQ(Profiles().GetMeasureX1(kView)->nome, "Not in the run");
}

TEST_F(PlotSettings, ScooterHidesGearLines)
{
    // Vehicle type 3 hides the two gear-line check boxes and type 0 shows them; the other two stay
    // visible for both.
    for (const int vehicle : {3, 0}) {
        theApp.WriteVehicleType(vehicle);
        theApp.ReadVehicleType();
        Open([&](DialogDriver&, CDlg_PlotSettings& dialog) {
            CDlg_SetTimeGraph& time = *dialog.GetTimePage();
            EXPECT_EQ(time.m_chkShiftRpm.IsWindowVisible() != FALSE, vehicle != 3);
            EXPECT_EQ(time.m_chkRpmShaft.IsWindowVisible() != FALSE, vehicle != 3);
            EXPECT_TRUE(time.m_chkSegmentBolding.IsWindowVisible());
            EXPECT_TRUE(time.m_chkCarReaction.IsWindowVisible());
        });
    }
}

// The bands edited for a newly chosen colour channel, used flags included, belong to it; the
// channel chosen before keeps its own.
TEST_F(PlotSettings, BandsGoToTheNewColourChannel)
{
    const std::vector<std::string> names = StoredNames();
    Profiles().b3D[kView] = 1;
    Profiles().SetMeasure3D(kView, names[0].c_str());
    // Copied before the dialog so the old channel's bands can be compared after it closes.
    const CStoredMeas oldChannel = *Profiles().FindStoredMeas(kView, names[0].c_str());
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        EXPECT_EQ(dialog.m_lstColourChannel.GetCurSel(), 0);
        // Index 1 of the colour-channel list, which is names[1], as the check after OK shows.
        d.Select(IDC_COLOR_CHANNEL_LIST, 1);
        d.Select(IDC_BAND_NUMBER, 3);  // 5 bands
        EXPECT_EQ(dialog.m_lstBands.GetItemCount(), 5);
        d.Click(IDC_DEFAULT_BAND_COLORS);
        // Row 0 shows the highest band, 4; a click on its range turns that band's used flag off,
        // as IsUsed shows after OK.
        ClickBandRange(dialog, 0);  // the top row: band 4
        m_session.Pump();
        SavePngWhenAsked(m_session, d.Window(), "PlotSettingsBands");
        d.Ok();
    });
    EXPECT_EQ(Profiles().GetMeasure3D(kView)->nome, names[1].c_str());
    EXPECT_EQ(Profiles().NBands3D[kView], 5);
    const CStoredMeas* chosen = Profiles().FindStoredMeas(kView, names[1].c_str());
    const COLORREF palette[] = {0x00FF55, 0x00FFAA, 0x00AAFF, 0x0055FF, 0x0000FF};  // bands 0..4
    for (int band = 0; band < 5; ++band) {
        EXPECT_EQ(chosen->Bands[band].GetColor(), palette[band]) << band;
        EXPECT_EQ(Profiles().GetBandColour(kView, band), palette[band]) << band;
        EXPECT_EQ(chosen->Bands[band].IsUsed(), band != 4) << band;
    }
    // The channel chosen before keeps every one of its bands, both colours and used flags.
    const CStoredMeas* previous = Profiles().FindStoredMeas(kView, names[0].c_str());
    for (int band = 0; band < CStoredMeas::BAND_COUNT; ++band) {
        EXPECT_EQ(previous->Bands[band].GetColor(), oldChannel.Bands[band].GetColor()) << band;
        EXPECT_EQ(previous->Bands[band].IsUsed(), oldChannel.Bands[band].IsUsed()) << band;
    }
}

TEST_F(PlotSettings, ColourChannelOutsideTheRunIsKept)
{
    // Colour channel off, per-run colour off, and a channel name the run lacks: the list has no
    // selection and its controls start disabled.
    Profiles().b3D[kView] = 0;
    Profiles().bPerRun[kView] = 0;
    Profiles().GetMeasure3D(kView)->nome = "Not in the run";
    Open([&](DialogDriver& d, CDlg_PlotSettings& dialog) {
        EXPECT_EQ(dialog.m_lstColourChannel.GetCurSel(), -1);
        for (int id : {IDC_COLOR_CHANNEL_LIST, IDC_BAND_NUMBER, IDC_BAND_LIST, IDC_USE_LOWER_THAN_MIN,
                       IDC_USE_GREATER_THAN_MAX, IDC_DEFAULT_BAND_COLORS})
            EXPECT_FALSE(::IsWindowEnabled(d.Item(id))) << id;
        // Switching the colour channel on enables its controls even with no channel selected.
        d.Click(IDC_USE_COLOR_CHANNEL);
        EXPECT_TRUE(::IsWindowEnabled(d.Item(IDC_BAND_LIST)));
        d.Click(IDC_PS_PER_RUN_COLOR);
        d.Ok();
    });
    // OK with nothing selected keeps the stored channel name and stores both switched-on flags.
    EXPECT_EQ(Profiles().GetMeasure3D(kView)->nome, "Not in the run");
    EXPECT_EQ(Profiles().b3D[kView], 1);
    EXPECT_EQ(Profiles().bPerRun[kView], 1);
}

TEST_F(PlotSettings, OkNamesTheViewAndCancelWritesNothing)
{
    const CString before = Profiles().ViewName[kView];
    Open([&](DialogDriver& d, CDlg_PlotSettings&) {
        d.Type(IDC_PS_PROFILE_NAME, "Launch");
        d.Cancel();
    });
    // Cancel leaves the typed name unstored.
    EXPECT_EQ(Profiles().ViewName[kView], before);
    Open([&](DialogDriver& d, CDlg_PlotSettings&) {
        d.Type(IDC_PS_PROFILE_NAME, "Launch");
        SavePngWhenAsked(m_session, d.Window(), "PlotSettings");
        d.Ok();
    });
    EXPECT_EQ(Profiles().ViewName[kView], "Launch");
    // OK also gives the name to the view's frame title.
    CString title;
    Frame()->GetWindowText(title);
    EXPECT_EQ(title, "Launch");
}

} // namespace
} // namespace trov::test
