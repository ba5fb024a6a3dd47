// The panels of an analysis view on their own: the caption strip's buttons and messages, the
// frame's kinds, and the weather panel's picture, arrow, units and values.

#include "tests/views/AnalysisViewFixture.h"

#include "app/ProgramGlobals.h"
#include "controls/CXTabCtrl.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "platform/ui/DialogDriver.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/RunFileWriter.h"
#include "views/CInTimeView.h"
#include "views/CView_Time.h"
#include "views/CWndLegenda.h"
#include "views/CWndMDIChild.h"
#include "views/CWndWeather.h"
#include "views/CXListCtrlMisure.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

namespace {

using namespace trov::test;

// A parent that counts the caption strip's messages.
class PanelParent : public CWnd
{
public:
    // Counts the registered resize messages; the caption tests compare it with the number of
    // collapse toggles, and a click on the settings button must leave it unchanged.
    int resized = 0;
    int settings = 0;
    // Holds the WPARAM of the latest message of either kind; the strip is expected to pass its
    // panel's own address, so a test can tell which panel reported.
    WPARAM lastPanel = 0;

protected:
    LRESULT OnResized(WPARAM panel, LPARAM)
    {
        ++resized;
        lastPanel = panel;
        return 0;
    }
    LRESULT OnSettings(WPARAM panel, LPARAM)
    {
        ++settings;
        lastPanel = panel;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes the two registered messages to the counters; every other message goes to CWnd's handling.
BEGIN_MESSAGE_MAP(PanelParent, CWnd)
ON_REGISTERED_MESSAGE(WM_MOD_DIMENSIONI, OnResized)
ON_REGISTERED_MESSAGE(WM_IMPOSTAZIONE, OnSettings)
END_MESSAGE_MAP()

LPARAM ScreenPoint(const CRect& rect)
{
    // The button rectangles are in screen coordinates, as WM_NCLBUTTONDOWN expects, so the centre
    // is packed into the LPARAM unchanged.
    const CPoint centre = rect.CenterPoint();
    return MAKELPARAM(centre.x, centre.y);
}

class Panels : public AnalysisViewTest
{
protected:
    Panels()
    {
        // A visible top-level window, so that every panel in these tests can be created as its
        // child and send it messages.
        m_parent.CreateEx(0, "AfxWnd", "Panels", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 500, 400, nullptr, nullptr);
    }
    ~Panels() override
    {
        // The check skips a fixture whose test never made a panel, or whose panel window is
        // already gone; the panel goes before its parent.
        if (m_pWeather != nullptr && m_pWeather->GetSafeHwnd() != nullptr)
            m_pWeather->DestroyWindow();
        m_parent.DestroyWindow();
    }
    // The weather panel of the document in the plain parent.
    CWndWeather& CreateWeather()
    {
        // A second call replaces the earlier panel, and the unique_ptr deletes the previous
        // object.
        m_pWeather = std::make_unique<CWndWeather>(m_doc);
        // EXPECT rather than ASSERT, because this helper returns a reference and a fatal assertion
        // cannot return from it.
        EXPECT_TRUE(m_pWeather->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 240, 170), &m_parent, 1617));
        // Lets the creation and first-paint messages run before a test reads rectangles or
        // counters.
        m_session.Pump();
        return *m_pWeather;
    }

    PanelParent m_parent;
    std::unique_ptr<CWndWeather> m_pWeather;
};

TEST_F(Panels, CaptionStripCollapsesAndReports)
{
    CWndWeather& weather = CreateWeather();
    CInTimeView* strip = weather.GetCaptionStrip();
    const CRect collapse = strip->GetCollapseButtonRect();
    const CRect settings = strip->GetSettingsButtonRect();
    ASSERT_FALSE(collapse.IsRectEmpty());
    // The settings button stands left of the collapse button.
    EXPECT_EQ(settings.right + 4, collapse.left);
    CString text;
    weather.GetWindowText(text);
    EXPECT_EQ(text, "Weather");

    // Each click on the collapse button toggles the state and sends one resize message, so the two
    // clicks give two; the settings click below sends only the settings message.
    weather.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(collapse));
    EXPECT_TRUE(weather.IsCollapsed());
    weather.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(collapse));
    EXPECT_FALSE(weather.IsCollapsed());
    EXPECT_EQ(m_parent.resized, 2);
    EXPECT_EQ(m_parent.lastPanel, reinterpret_cast<WPARAM>(&weather));
    weather.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(settings));
    EXPECT_EQ(m_parent.settings, 1);
    EXPECT_EQ(m_parent.resized, 2);
}

TEST_F(Panels, ChevronPointsByState)
{
    CWndWeather& weather = CreateWeather();
    auto& recorder = m_session.RecordPaints(weather.m_hWnd);
    // Repaints the frame at once and collects the middle vertex's y of each Polyline with at least
    // three points, which is six args; the chevron comes out as three strokes one pixel apart.
    const auto chevronTip = [&] {
        recorder.Clear();
        weather.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        std::vector<int> tips;
        for (const auto& op : recorder.Named("Polyline"))
            if (op.args.size() >= 6)
                tips.push_back(op.args[3]);  // the middle point's y
        return tips;
    };
    const CRect collapse = weather.GetCaptionStrip()->GetCollapseButtonRect();
    CRect window;
    weather.GetWindowRect(&window);
    // Non-client painting is recorded in window coordinates, so the button's screen rect is
    // shifted by the window's top.
    const int top = collapse.top - window.top, bottom = collapse.bottom - window.top;
    EXPECT_EQ(chevronTip(), (std::vector<int>{top + 3, top + 4, top + 5}));  // expanded: "^"
    weather.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, ScreenPoint(collapse));
    EXPECT_EQ(chevronTip(), (std::vector<int>{bottom - 6, bottom - 5, bottom - 4}));  // collapsed: "v"
}

TEST_F(Panels, AStripWithoutParentOrCollapseButton)
{
    // A strip painted on a bare top-level window gets no collapse button, and a click where one
    // would stand changes nothing.
    CInTimeView lone(1, 0);
    CWnd top;
    top.CreateEx(0, "AfxWnd", "Top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    lone.NcPaint(&top);
    EXPECT_TRUE(lone.GetCollapseButtonRect().IsRectEmpty());
    lone.NcLButtonDown(&top, CPoint(150, 5));
    EXPECT_FALSE(lone.IsCollapsed());
    top.DestroyWindow();

    // The measures list's strip has no collapse button; its settings button stays in place.
    LoadRuns();
    CXListCtrlMisure* list = View()->GetMeasures();
    CInTimeView* strip = list->GetCaptionStrip();
    const CRect settings = strip->GetSettingsButtonRect();
    ASSERT_FALSE(settings.IsRectEmpty());
    CRect window;
    list->GetWindowRect(&window);
    // h is the caption height: the button's bottom measured from the window top, plus 2. For a
    // 300-pixel-wide list with h = 20, the settings button starts at 261, the place it would keep
    // beside a collapse button.
    const int h = settings.bottom - window.top + 2;
    EXPECT_EQ(settings.left - window.left, window.Width() - 2 * h + 1);
    // Clicks the centre of the square where a collapse button would stand; the strip must not
    // collapse.
    list->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(window.right - h / 2, window.top + h / 2));
    EXPECT_FALSE(strip->IsCollapsed());
}

TEST_F(Panels, FrameKindsGiveTitleAndIcon)
{
    struct Case
    {
        int kind;
        const char* title;
        UINT icon;
    };
    // Kinds -1 and 42 fall back to the run manager's title and icon, while 8 gets its own.
    for (const Case& c : {Case{-1, "Run manager", IDI_FRAME_RUN_MANAGER}, {8, "Test loaded", IDI_FRAME_TEST_LOADED},
                          {42, "Run manager", IDI_FRAME_RUN_MANAGER}}) {
        auto* frame = new CWndMDIChild;  // deletes itself when its window goes
        frame->m_nKind = c.kind;
        ASSERT_TRUE(frame->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, m_main));
        CString title;
        frame->GetWindowText(title);
        EXPECT_EQ(title, c.title);
        // Although the frame is created with WS_OVERLAPPEDWINDOW, it must end up without caption,
        // sizing border or system menu.
        EXPECT_EQ(frame->GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
        EXPECT_EQ(reinterpret_cast<HICON>(frame->SendMessage(WM_GETICON, ICON_BIG)),
                  ::LoadIcon(nullptr, MAKEINTRESOURCE(c.icon)));
        // Closing needs the document's permission.
        frame->SendMessage(WM_CLOSE);
        // The first WM_CLOSE is refused while m_bMayClose is zero, so the window survives.
        EXPECT_TRUE(::IsWindow(frame->m_hWnd));
        frame->m_bMayClose = 1;
        frame->SendMessage(WM_CLOSE);
        // Lets the destruction finish before the next case creates its frame.
        m_session.Pump();
    }
}

TEST(WeatherArrow, PointsWhereTheWindGoes)
{
    struct Case
    {
        int degrees;
        POINT head;
    };
    // Zero degrees puts the head straight above the centre and 90 to its right, 33 pixels out in
    // each case.
    for (const Case& c : {Case{0, {100, 67}}, {90, {133, 100}}, {180, {100, 133}}, {270, {67, 100}}}) {
        POINT points[7];
        // ArrowPolygon fills seven points, and point 0 is the head.
        CWndWeather::ArrowPolygon(100, 100, c.degrees, points);
        EXPECT_EQ(points[0].x, c.head.x) << c.degrees;
        EXPECT_EQ(points[0].y, c.head.y) << c.degrees;
    }
}

class Weather : public Panels
{
protected:
    void SetUp() override
    {
        // The record's fields are set before any panel exists, so the first paint already reads
        // sky code 0, 71 degrees and wind from 90.
        LoadRuns();
        m_doc->ShowOneRun(Run(1), TRUE);
        DRK_RUN* record = Run(1)->GetRecord();
        record->weatherCondition = 0;
        record->tempAir = 71.0f;
        record->windDirection = 90;
    }
    std::vector<std::string> Texts()
    {
        // Collects the text of every recorded operation that carries one, not only DrawText.
        auto& recorder = m_session.RecordPaints(m_pWeather->m_hWnd);
        recorder.Clear();
        m_pWeather->RedrawWindow();
        std::vector<std::string> texts;
        for (const auto& op : recorder.Ops())
            if (!op.text.empty())
                texts.push_back(op.text);
        return texts;
    }
};

// Only the unit text beside the temperature follows the race length: the number is the record's.
TEST_F(Weather, UnitFollowsTheRaceLength)
{
    CreateWeather();
    const int savedRace = theApp.GetRaceLengthType();
    for (int race : {0, 3, 4}) {
        SCOPED_TRACE(race);
        // Each case writes the setting and reads it back before redrawing; the saved value is
        // restored the same way after the loop. Only race 4 gives Celsius.
        theApp.WriteRaceLengthType(race);
        theApp.ReadRaceLengthType();
        const auto texts = Texts();
        const char* unit = race == 4 ? "\u00B0C" : "\u00B0F";
        EXPECT_NE(std::find(texts.begin(), texts.end(), unit), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "71"), texts.end());
        SavePngWhenAsked(m_session, m_parent.m_hWnd, race == 4 ? "WeatherMetric" : "WeatherImperial");
    }
    theApp.WriteRaceLengthType(savedRace);
    theApp.ReadRaceLengthType();
}

// What a window shows of its client area, read from its top-level window's picture.
class ClientPixels
{
public:
    // The top-level window is captured once, here, so later drawing does not show in this object.
    ClientPixels(platform::headless::TestSession& session, CWnd& window) :
        m_image(session.Capture(window.GetTopLevelParent()->m_hWnd))
    {
        CRect top;
        window.GetTopLevelParent()->GetWindowRect(&top);
        CPoint origin(0, 0);
        window.ClientToScreen(&origin);
        // The client's top-left inside the captured image: its screen position minus the top-level
        // window's top-left.
        m_origin = origin - top.TopLeft();
        window.GetClientRect(&m_client);
    }
    int Width() const { return m_client.Width(); }
    int Height() const { return m_client.Height(); }
    // Takes client coordinates and does no bounds check of its own.
    COLORREF At(int x, int y) const { return m_image.At(m_origin.x + x, m_origin.y + y); }

private:
    platform::ui::Image m_image;
    CPoint m_origin;
    CRect m_client;
};

// The left column at its narrowest for the file's channels (values beside the channel names, and
// the colour channel on, which drops the list's colour column): the panel shows every value whole,
// as a wide panel does. Only the big temperature, right-aligned in rows 31 to 90, moves with the
// width.
TEST_F(Weather, ValuesStayWholeInTheNarrowestLeftColumn)
{
    // Every field gets a value, so every text the panel draws is present in the comparison.
    DRK_RUN* record = Run(1)->GetRecord();
    record->windSpeed = 12.0f;
    record->correctedAltitude = 3250.0f;
    record->humidity = 100.0f;
    record->pressure = 29.92f;
    Profiles().SetMeasure3D(0, "Speed");
    Profiles().b3D[0] = 1;
    View()->SetPlacement(0, 0);
    CWndWeather& wide = CreateWeather();
    // The reference panel is wider but as tall as the view's own, so rows line up pixel by pixel.
    wide.MoveWindow(0, 0, 400, 170);
    m_session.Pump();
    SavePngWhenAsked(m_session, m_main->m_hWnd, "WeatherNarrowest");

    // narrow is the view's own weather panel in the left column; reference is the wide panel made
    // above.
    const ClientPixels narrow(m_session, *View()->GetWeather()), reference(m_session, wide);
    ASSERT_EQ(narrow.Height(), reference.Height());
    for (int y = 0; y < reference.Height(); ++y) {
        if (y >= 31 && y < 91)
            continue;
        for (int x = 0; x < reference.Width(); ++x) {
            // Past the narrow panel's width the wide one must be white: no value may reach that
            // far.
            if (x < narrow.Width())
                ASSERT_EQ(narrow.At(x, y), reference.At(x, y)) << "at " << x << ", " << y;
            else
                ASSERT_EQ(reference.At(x, y), 0xFFFFFFu) << "past the narrow panel at " << x << ", " << y;
        }
    }
}

TEST_F(Weather, PictureIsLoadedOnceAndRetriedAfterAFailure)
{
    // A sky code without a picture: every paint tries again.
    Run(1)->GetRecord()->weatherCondition = 9;
    CWndWeather& weather = CreateWeather();
    // Taken after the creation paint, which already made one attempt.
    const int before = weather.GetPictureLoadCount();
    weather.RedrawWindow();
    weather.RedrawWindow();
    EXPECT_EQ(weather.GetPictureLoadCount(), before + 2);

    // Once the picture exists and the sky code names it, the first paint loads it and later paints
    // reuse it, so the count stops moving.
    m_home.Folder().WriteFile("Sunny.jpg", AsText(JpegBytes(16, 12, Rgb{0, 0, 255})));
    Run(1)->GetRecord()->weatherCondition = 0;
    weather.RedrawWindow();
    const int loaded = weather.GetPictureLoadCount();
    weather.RedrawWindow();
    weather.RedrawWindow();
    EXPECT_EQ(weather.GetPictureLoadCount(), loaded);
}

TEST_F(Weather, ArrowIsAFilledRedPolygonAtTheRoseCentre)
{
    CWndWeather& weather = CreateWeather();
    auto& recorder = m_session.RecordPaints(weather.m_hWnd);
    struct Case
    {
        int16_t degrees;
        POINT head;
    };
    // The rose's centre is 40 pixels in from the client's top left; the head 33 pixels from it.
    for (const Case& c : {Case{0, {40, 7}}, {90, {73, 40}}, {180, {40, 73}}}) {
        Run(1)->GetRecord()->windDirection = c.degrees;
        recorder.Clear();
        weather.RedrawWindow();
        const auto polygons = recorder.Named("Polygon");
        // Exactly one Polygon per paint: the arrow is the panel's only polygon.
        ASSERT_EQ(polygons.size(), 1u) << c.degrees;
        const auto& arrow = polygons[0];
        POINT expected[7];
        CWndWeather::ArrowPolygon(40, 40, c.degrees, expected);
        // Fourteen arguments: the seven points as x, y pairs.
        ASSERT_EQ(arrow.args.size(), 14u);
        EXPECT_EQ(arrow.args[0], c.head.x) << c.degrees;
        EXPECT_EQ(arrow.args[1], c.head.y) << c.degrees;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(arrow.args[2 * i], expected[i].x) << c.degrees << " point " << i;
            EXPECT_EQ(arrow.args[2 * i + 1], expected[i].y) << c.degrees << " point " << i;
        }
        // A COLORREF stores blue in its high byte and red in its low, so 0x0000FF is pure red; the
        // null pen leaves the filled arrow without an outline.
        EXPECT_EQ(arrow.state.brushColor, 0x0000FFu);
        EXPECT_EQ(arrow.state.penStyle, static_cast<UINT>(PS_NULL));
    }
}

TEST_F(Weather, DoubleClickOpensTheWeatherEditorOfTheShownRun)
{
    CWndWeather& weather = CreateWeather();
    bool opened = false;
    // opened is set only if the weather editor actually appears; cancelling closes it.
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [&](platform::ui::DialogDriver& dialog) {
        opened = true;
        dialog.Cancel();
    });
    // The point lies inside the 240 by 170 panel, in the client area rather than the caption.
    m_session.DoubleClick(weather.m_hWnd, CPoint(100, 100));
    EXPECT_TRUE(opened);
}

} // namespace

namespace {

using namespace trov::test;

TEST_F(Panels, LegendStartsCollapsedWhileTheColourChannelIsOff)
{
    for (BYTE colourChannel : {0, 1}) {
        // b3D[0] switches the colour channel; each case builds a fresh legend after setting it.
        m_doc->GetViewSetProfile()->b3D[0] = colourChannel;
        CWndLegenda legend(0, m_doc->GetViewSetProfile(), m_doc);
        ASSERT_TRUE(legend.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 200, 120), &m_parent, 1));
        m_session.Pump();
        // The legend starts collapsed only when the colour channel is off.
        EXPECT_EQ(legend.IsCollapsed(), colourChannel == 0);
        CString caption;
        legend.GetWindowText(caption);
        EXPECT_EQ(caption, "Color Channel");
        // A double click in the client area changes nothing.
        m_session.DoubleClick(legend.m_hWnd, CPoint(50, 50));
        EXPECT_EQ(legend.IsCollapsed(), colourChannel == 0);
        const CPoint button = legend.GetCaptionStrip()->GetCollapseButtonRect().CenterPoint();
        legend.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(button.x, button.y));
        EXPECT_EQ(legend.IsCollapsed(), colourChannel != 0);
        // m_parent.resized builds up across the two cases: one toggle in each, so the count is 1
        // after the first and 2 after the second.
        EXPECT_EQ(m_parent.resized, colourChannel + 1);
        legend.DestroyWindow();
    }
}

} // namespace
