// The analysis view's printed page: the page printer's header and footer around the view's graph.

#include "views/CView_Time.h"

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "app/ui/CXMDIFrameWnd.h"
#include "channels/RoundingAndFormatting.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/StoredText.h"
#include "views/CRunPagePrinter.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndXYGraph.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

namespace {

// A printed run summary holds the columns of at most this many channels, taken in logged order.
constexpr int MAX_PRINTED_CHANNELS = 4;
constexpr int SIGNIFICANT_DIGITS = 3;

// The main frame's logo file; empty when the main window is no program frame.
CString MainFrameLogoFile()
{
    CWinApp* app = AfxGetApp();
    // dynamic_cast yields null when the main window is not a CXMDIFrameWnd, and the page then gets
    // an empty left logo.
    auto* frame = app != nullptr ? dynamic_cast<CXMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    return frame != nullptr ? frame->GetLogoFile() : CString();
}

} // namespace

void CView_Time::FillPrintLines(CDRKRun* run, int raceLengthType, PRINT_LINES& lines)
{
    CDRK* file = run->GetOwner();
    // A file with two logged channels gives two columns; one with six is cut to the first four.
    const int channels = std::min(file->GetLoggedMeasureCount(), MAX_PRINTED_CHANNELS);
    // The values of the marks the race length lacks are never asked for and stay 0.
    float cleared = 0, values[PRINT_LINES::ROW_COUNT] = {};
    float* at60 = &values[PRINT_LINES::AT_60FT];
    float* at330 = &values[PRINT_LINES::AT_330FT];
    float* at660 = &values[PRINT_LINES::AT_660FT];
    float* at1000 = &values[PRINT_LINES::AT_1000FT];
    float* at1320 = &values[PRINT_LINES::AT_1320FT];
    // A null pointer tells the run not to produce that mark. For example, 330 feet keeps the 60 ft
    // and 330 ft marks and drops 660, 1000 and 1320.
    switch (raceLengthType) {
    case RACE_LENGTH_EIGHTH_MILE: at1000 = at1320 = nullptr; break;
    case RACE_LENGTH_QUARTER_MILE: break;
    case RACE_LENGTH_330_FEET: at660 = at1000 = at1320 = nullptr; break;
    case RACE_LENGTH_500_FEET: at330 = at1000 = at1320 = nullptr; break;
    case RACE_LENGTH_150_METRES: at60 = at330 = at1000 = at1320 = nullptr; break;
    default: at60 = at330 = at660 = at1000 = at1320 = nullptr; break;
    }
    for (int channel = 0; channel < channels; ++channel) {
        // Every row gets one tab-terminated cell per channel, so names and values line up as
        // columns; the same values array is reused for each channel.
        lines.rows[PRINT_LINES::NAMES] += StoredTextToString(file->GetMeasureRecord(channel)->name) + "\t";
        run->GetMeasureAtTimeSlipMarks(channel, &cleared, &values[PRINT_LINES::AT_START], at60, at330, at660, at1000,
                                       at1320);
        for (int row = PRINT_LINES::AT_START; row < PRINT_LINES::ROW_COUNT; ++row)
            lines.rows[row] += FormatSignificantDigits(values[row], SIGNIFICANT_DIGITS) + "\t";
    }
}

void CView_Time::OnPrint(CDC* dc, CPrintInfo* info)
{
    const int raceLengthType = theApp.GetRaceLengthType();
    const int vehicleType = theApp.GetVehicleType();
    CRunPagePrinter printer;
    CRect header, body, footer;
    // The printable rectangle is split into header, body and footer bands.
    printer.ComputePageLayout(info->m_rectDraw, header, body, footer, FALSE);

    PRINT_PAGE page;
    PlaceRecord(page, dc, header);
    auto fillRun = [&](int index, CString& testName, const DRK_RUN*& record, const DRK_DESCRIPTION*& texts,
                       const DRK_DESCRIPTION_EXT*& championship, PRINT_LINES& lines) {
        CDRKRun* run = m_pDoc->GetShownRun(index);
        CDRK* file = run->GetOwner();
        testName = file->GetTestName();
        record = run->GetRecord();
        texts = &file->GetDescription();
        championship = &file->GetDescriptionExt();
        FillPrintLines(run, raceLengthType, lines);
    };
    // Run 2's fields are filled only when a second run is shown; with no shown runs the page
    // carries only the logos and titles.
    const int shown = m_pDoc->GetShownRunCount();
    if (shown >= 1)
        fillRun(0, page.testName1, page.run1, page.testTexts1, page.championship1, page.lines1);
    if (shown >= 2)
        fillRun(1, page.testName2, page.run2, page.testTexts2, page.championship2, page.lines2);
    theApp.GetInstrumentLogoPath(page.rightLogo);
    page.leftLogo = MainFrameLogoFile();
    page.titleFirst = AfxGetAppName();
    page.titleSecond = "Run Summary";
    page.vehicleType = vehicleType;

    // When the printed header ends somewhere other than the planned header bottom, the header and
    // the body's top move to where it really ended, so the graph fills exactly the remaining
    // space.
    const CRect lowered = printer.PrintPage(page, raceLengthType, FALSE);
    if (lowered.bottom != header.bottom)
        header.bottom = body.top = lowered.bottom;

    // The graph type chosen on screen is the one printed, drawn straight into the printer DC; an
    // unknown type leaves the body empty.
    switch (m_pProfile->GraphType[m_nView]) {
    case 0: m_pTimeGraph->Draw(dc, &body); break;
    case 1: m_pXYGraph->Draw(dc, &body); break;
    case 2: m_pHistoGraph->Draw(dc, &body); break;
    default: break;
    }

    // The frames are drawn after the graph so the graph's background fill cannot cover them.
    for (const CRect* band : {&header, &body, &footer})
        printer.DrawFrame(dc, band->left, band->top, band->right, band->bottom);

    PRINT_HEADER team;
    // The footer band carries the team's logo, name and information.
    PlaceRecord(team, dc, footer);
    theApp.ReadTeamLogoFile(team.pictureFile);
    theApp.ReadTeamInfo(team.secondText);
    theApp.ReadTeamName(team.firstText);
    printer.PrintHeader(team);
}
