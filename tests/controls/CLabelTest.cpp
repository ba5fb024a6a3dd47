// The label: text formats, gradient bands, link addresses, the About box's link label, clicks of
// every kind (with a recording opener), flashing on the fake clock, transparency and colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CLabel.h"
#include "platform/display/TestSession.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/platform/shell/RecordingLauncher.h"
#include "tests/support/PngOnRequest.h"

using platform::headless::TestSession;

// Each case pairs a static style and a text with the DrawText format that TextFormat must return.
// A tab adds DT_EXPANDTABS, and SS_LEFTNOWORDWRAP gives DT_LEFT without DT_WORDBREAK.
// SS_CENTERIMAGE adds DT_VCENTER | DT_SINGLELINE only for a one-line text; a text holding a line
// break gets plain DT_CENTER.
TEST(CLabel, TextFormatFollowsTheStaticStyle)
{
    struct Case {
        DWORD style;
        const char* text;
        UINT format;
    };
    const Case cases[] = {
        {SS_LEFT, "a", DT_WORDBREAK},
        {SS_CENTER, "a", DT_CENTER | DT_WORDBREAK},
        {SS_RIGHT, "a\tb", DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_LEFTNOWORDWRAP, "a", DT_LEFT},
        {SS_CENTER | SS_CENTERIMAGE, "one line", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {SS_CENTER | SS_CENTERIMAGE, "two\r\nlines", DT_CENTER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLabel::TextFormat(c.style, c.text), c.format) << c.text << " style " << c.style;
}

// The fill runs from black to magenta with a limit of 100 bands. A 50-pixel width gives 50
// one-pixel bands, 300 gives 100 bands of 3, and 0 gives none. The red and blue steps are 255 *
// 256 / bands per band. With 50 bands the step is 1305, and the last band is 49 * 1305 / 256 =
// 249. With 100 bands the step is 652, and the last band is 99 * 652 / 256 = 252.
TEST(CLabel, GradientPaintsAtMostAHundredBandsReachingEveryEdge)
{
    struct Case {
        int width, bands, firstWidth;
        COLORREF first, last;
    };
    const Case cases[] = {
        {50, 50, 1, RGB(0, 0, 0), RGB(249, 0, 249)},     // 255 * 256 / 50 per band
        {300, 100, 3, RGB(0, 0, 0), RGB(252, 0, 252)},   // 255 * 256 / 100 per band
        {1, 1, 1, RGB(0, 0, 0), RGB(0, 0, 0)},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        platform::gdi::RecordingDC dc;
        CLabel::DrawGradientFill(&dc, CRect(10, 0, 10 + c.width, 20), RGB(0, 0, 0), RGB(255, 0, 255), 100);
        auto bands = dc.GetRecorder().Named("Rectangle");
        ASSERT_EQ(static_cast<int>(bands.size()), c.bands) << c.width;
        if (bands.empty())
            continue;
        // Each band reaches one pixel past its rectangle on the right and bottom (bottom 21 for a
        // height of 20). A rectangle drawn with a null pen fills one pixel short, so this extra
        // pixel lets the fill reach the real edge.
        EXPECT_EQ(bands.front().args, (std::vector<LONG>{10, 0, 10 + c.firstWidth + 1, 21})) << c.width;
        EXPECT_EQ(bands.back().args[2], 10 + c.width + 1) << c.width;  // the last band reaches the right edge
        EXPECT_EQ(bands.front().state.brushColor, c.first) << c.width;
        EXPECT_EQ(bands.back().state.brushColor, c.last) << c.width;
        EXPECT_EQ(bands.front().state.penStyle, static_cast<UINT>(PS_NULL));
    }
}

TEST(CLabel, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* target;
        const char* opened;
    };
    const Case cases[] = {
        {"http://example.com/a", "http://example.com/a"},
        {"HTTPS://example.com", "HTTPS://example.com"},
        {"www.example.com", "http://www.example.com"},
        {"/usr/bin/xterm", ""},
        {"file:///etc/passwd", ""},
        {"www.example.com; rm -rf ~", ""},
        {"https://", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CLabel::WebAddress(c.target).GetString(), c.opened) << c.target;
}

namespace {

// Logs the labels' click notifications.
class NotifyLog : public CWnd {
public:
    // One entry per WM_NOTIFY, written as "wParam idFrom code".
    std::vector<std::string> notes;

protected:
    // The notification is logged and then passed on to CWnd, so the default handling still runs.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        notes.push_back(std::to_string(wParam) + " " + std::to_string(nm->idFrom) + " " + std::to_string(nm->code));
        return CWnd::OnNotify(wParam, lParam, result);
    }
};

// The About box's link: a centred sunken static with the dialog's font, subclassed by a label.
class LinkLabel : public ::testing::Test {
protected:
    // The static gets id 1004 and the dialog font through WM_SETFONT before it is subclassed, so
    // the label can take that font over; the first test checks this. Pump lets the first paint
    // finish before any test reads pixels.
    LinkLabel()
    {
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), "About",
                                    WS_POPUP | WS_VISIBLE, 0, 0, 400, 120, nullptr, nullptr));
        dialogFont.CreatePointFont(80, "MS Shell Dlg");
        HWND item = ::CreateWindowEx(0, "Static", "www.example.com", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_SUNKEN, 10,
                                     20, 380, 60, parent.m_hWnd, reinterpret_cast<HMENU>(1004), nullptr, nullptr);
        ::SendMessage(item, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont.GetSafeHandle()), FALSE);
        EXPECT_TRUE(label.SubclassWindow(item));
        session.Pump();
    }
    ~LinkLabel() override { parent.DestroyWindow(); }

    // Capture returns the parent's pixels measured from its outer top-left corner. The label
    // client point is therefore taken to screen coordinates first and then made relative to the
    // parent's window rectangle.
    COLORREF PixelInLabel(int x, int y)
    {
        CPoint p(x, y);
        label.ClientToScreen(&p);
        CRect outer;
        parent.GetWindowRect(&outer);
        return session.Capture(parent.m_hWnd).At(p.x - outer.left, p.y - outer.top);
    }

    // Members are destroyed in reverse order, so the session, declared first, outlives the font
    // and both windows. The destructor body has already destroyed the parent window by then.
    TestSession session;
    CFont dialogFont;
    NotifyLog parent;
    CLabel label;
};

}  // namespace

// The setters return the label, so they chain. 25 points at 96 dpi gives -MulDiv(25, 96, 72) =
// -33. SetLink must add SS_NOTIFY, because without it the static reports no clicks and the
// launcher would record nothing.
TEST_F(LinkLabel, TheAboutBoxLinkTakesTheControlsFontAndOpensItsText)
{
    LOGFONT given{};
    dialogFont.GetLogFont(&given);
    EXPECT_STREQ(label.GetLogFont().lfFaceName, given.lfFaceName);
    EXPECT_EQ(label.GetLogFont().lfHeight, given.lfHeight);

    RecordingLauncher launcher;
    label.SetFontUnderline(TRUE).SetLink(TRUE, FALSE).SetFontSize(25);
    EXPECT_EQ(label.GetLogFont().lfUnderline, 1);
    EXPECT_EQ(label.GetLogFont().lfHeight, -33);  // 25 points at 96 dpi
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
    session.Pump();
    trov::test::SavePngWhenAsked(session, parent.m_hWnd, "label_link");

    session.Click(label.m_hWnd, CPoint(190, 30));
    EXPECT_EQ(launcher.Calls(1), (std::vector<std::string>{"xdg-open|http://www.example.com"}));
}

// The cases share one label and one launcher and run in order, so each expected list holds every
// launch so far. The xterm path opens nothing, and the mail link adds a mailto: address. An
// explicit link target replaces the text. SetLink(TRUE, TRUE) sends the parent a notification
// instead of opening anything.
TEST_F(LinkLabel, ClicksOpenWebAndMailAddressesOrTellTheParent)
{
    RecordingLauncher launcher;
    NotifyLog& log = parent;
    struct Case {
        const char* text;
        std::function<void()> setUp;
        std::vector<std::string> opened;  // all calls so far
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"/usr/bin/xterm", [&] { label.SetLink(TRUE, FALSE); }, {}, {}},
        {"someone@example.com", [&] { label.SetMailLink(TRUE, FALSE); }, {"xdg-open|mailto:someone@example.com"}, {}},
        {"ignored", [&] { label.SetLink(TRUE, FALSE).SetLinkTarget("https://example.org/trov"); },
         {"xdg-open|mailto:someone@example.com", "xdg-open|https://example.org/trov"}, {}},
        {"www.example.com", [&] { label.SetLink(TRUE, TRUE); },
         {"xdg-open|mailto:someone@example.com", "xdg-open|https://example.org/trov"}, {"1004 1004 33280"}},
    };
    for (const Case& c : cases) {
        log.notes.clear();
        // The previous case's SetLinkTarget would otherwise carry over and override the next text.
        label.SetLinkTarget("");
        c.setUp();
        label.SetText(c.text);
        session.Click(label.m_hWnd, CPoint(100, 30));
        EXPECT_EQ(launcher.Calls(c.opened.size()), c.opened) << c.text;
        EXPECT_EQ(log.notes, c.notes) << c.text;
    }
}

// Each 500 ms tick flips the text colour between the text colour and the background colour, so the
// text disappears into the navy background on every second tick. Turning the flash off must kill
// the timer: a further second then produces no text paint at all.
TEST_F(LinkLabel, FlashingTextHidesInTheBackgroundEveryOtherTick)
{
    label.SetBkColor(RGB(0, 0, 128)).SetTextColor(RGB(255, 255, 0));
    auto& recorder = session.RecordPaints(label.m_hWnd);
    label.FlashText(TRUE);
    std::vector<COLORREF> colours;
    for (int tick = 0; tick < 4; ++tick) {
        recorder.Clear();
        session.Advance(500);
        // A tick may cause several paints; the last one shows the phase the tick settled on.
        auto texts = recorder.Named("DrawText");  // the last paint shows the tick's phase
        ASSERT_FALSE(texts.empty()) << tick;
        colours.push_back(texts.back().state.textColor);
    }
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(255, 255, 0), RGB(0, 0, 128), RGB(255, 255, 0), RGB(0, 0, 128)}));

    label.FlashText(FALSE);
    recorder.Clear();
    session.Advance(1000);
    EXPECT_TRUE(recorder.Named("DrawText").empty());  // the timer is gone
}

// In the hidden phase the label paints the button face, not its own green background.
TEST_F(LinkLabel, AFlashingBackgroundShowsTheFaceWhenHidden)
{
    label.SetBkColor(RGB(0, 128, 0));
    label.FlashBackground(TRUE);
    session.Advance(500);  // shown
    EXPECT_EQ(PixelInLabel(5, 5), RGB(0, 128, 0));
    session.Advance(500);  // hidden
    EXPECT_EQ(PixelInLabel(5, 5), ::GetSysColor(COLOR_BTNFACE));
}

// The label first shows the system button face and must follow a change to it. The colour is then
// restored so later tests start from the original face.
TEST_F(LinkLabel, TransparentLabelsShowTheParentAndFacesFollowTheSystemColour)
{
    EXPECT_EQ(PixelInLabel(5, 5), ::GetSysColor(COLOR_BTNFACE));
    const COLORREF oldFace = ::GetSysColor(COLOR_BTNFACE);
    platform::gdi::SetSysColorForTest(COLOR_BTNFACE, RGB(200, 180, 160));
    session.Pump();
    EXPECT_EQ(PixelInLabel(5, 5), RGB(200, 180, 160));
    platform::gdi::SetSysColorForTest(COLOR_BTNFACE, oldFace);
    session.Pump();

    // The parent's own picture shows through a transparent label.
    CBrush red(RGB(255, 0, 0));
    CWnd redParent;
    ASSERT_TRUE(redParent.CreateEx(0, AfxRegisterWndClass(0, nullptr, red), "red", WS_POPUP | WS_VISIBLE, 0, 200, 100,
                                   50, nullptr, nullptr));
    CLabel over;
    ASSERT_TRUE(over.SubclassWindow(::CreateWindowEx(0, "Static", "x", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20,
                                                     redParent.m_hWnd, nullptr, nullptr, nullptr)));
    over.SetTransparent(TRUE);
    EXPECT_TRUE(over.GetExStyle() & WS_EX_TRANSPARENT);
    session.Pump();
    // The label covers client x 10..70 and y 10..30 of a borderless popup, so the point (60, 25)
    // lies inside it; red there means the parent shows through.
    EXPECT_EQ(session.Capture(redParent.m_hWnd).At(60, 25), RGB(255, 0, 0));
    trov::test::SavePngWhenAsked(session, redParent.m_hWnd, "label_transparent");
    redParent.DestroyWindow();
}

// An angle of 90 becomes an escapement of 900, since GDI counts tenths of a degree. Rotated text
// is drawn by TextOut on the baseline at the client centre, never by DrawText. Raised text draws
// twice: the second pass uses the highlight colour, one pixel right and one pixel down.
TEST_F(LinkLabel, RotatedTextTurnsAboutTheCentreAndRaisedTextIsDrawnTwice)
{
    auto& recorder = session.RecordPaints(label.m_hWnd);
    label.SetRotationAngle(90, TRUE);
    auto turned = recorder.Named("TextOut");
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(turned.back().state.fontEscapement, 900);
    EXPECT_EQ(turned.back().state.textAlign, static_cast<UINT>(TA_BASELINE));
    CRect client;
    label.GetClientRect(&client);
    EXPECT_EQ(turned.back().device.front(), client.CenterPoint());
    EXPECT_TRUE(recorder.Named("DrawText").empty());

    label.SetRotationAngle(0, FALSE);
    label.SetText3DHiliteColor(RGB(0, 200, 0));
    recorder.Clear();
    label.SetText3D(TRUE, CLabel::Raised);
    auto texts = recorder.Named("DrawText");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].state.textColor, RGB(0, 200, 0));
    EXPECT_EQ(texts[1].args[0] - texts[0].args[0], 1);  // one pixel right and down
    EXPECT_EQ(texts[1].args[1] - texts[0].args[1], 1);

    HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    label.SetLink(TRUE, FALSE).SetLinkCursor(hand);
    session.MouseMove(label.m_hWnd, CPoint(20, 20));
    EXPECT_EQ(session.CurrentCursor(), hand);
}

// lfFaceName holds 31 bytes plus the terminator, so the long name is cut after "thi", its 31st
// byte. A multibyte name is kept byte for byte. SetText works without a window and leaves the
// character set untouched.
TEST(CLabel, LongFaceNamesAreCutToTheField)
{
    CLabel label;
    label.SetFontName("A face name far longer than thirty-one bytes", ANSI_CHARSET);
    EXPECT_STREQ(label.GetLogFont().lfFaceName, "A face name far longer than thi");
    label.SetFontName("Ab\xC3\xA9", DEFAULT_CHARSET);
    EXPECT_STREQ(label.GetLogFont().lfFaceName, "Ab\xC3\xA9");
    EXPECT_EQ(label.SetText("no window").GetLogFont().lfCharSet, DEFAULT_CHARSET);
}
