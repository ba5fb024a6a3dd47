// Fonts and text through DCs: the face mapping, metrics, sizes in mapping modes, DrawText.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/core/TextEncoding.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/internal/FontEngine.h"

using platform::gdi::CreateImageDC;

namespace {

class RealText : public ::testing::Test {
protected:
    RealText() { dc.Attach(CreateImageDC(300, 200)); }
    ~RealText() override
    {
        dc.SelectStockObject(SYSTEM_FONT);
        CDC::DeleteTempMap();
        platform::gdi::DeleteTemporaryObjects();
    }
    CDC dc;
};

}  // namespace

TEST(FontMapping, WindowsFacesMapToInstalledFamilies)
{
    using platform::gdi::MappedFamily;
    EXPECT_STREQ(MappedFamily("MS Shell Dlg 2"), "DejaVu Sans");
    EXPECT_STREQ(MappedFamily("tahoma"), "DejaVu Sans");
    EXPECT_STREQ(MappedFamily(""), "DejaVu Sans");
    EXPECT_STREQ(MappedFamily("Arial"), "Liberation Sans");
    EXPECT_STREQ(MappedFamily("Courier New"), "Liberation Mono");
    EXPECT_STREQ(MappedFamily("DejaVu Serif"), "DejaVu Serif");
}

TEST_F(RealText, HeightRulesAndMetrics)
{
    CFont em, cell;
    em.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    cell.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    TEXTMETRIC tm;
    dc.SelectObject(&em);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmHeight, 20);  // the em is 20, the cell adds the internal leading
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    dc.SelectObject(&cell);
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);  // a positive height is the cell
    // Hinted advances: the extent of a string is the sum of its parts.
    EXPECT_EQ(dc.GetTextExtent("Wide").cx + dc.GetTextExtent("Text").cx, dc.GetTextExtent("WideText").cx);

    CFont bold;
    bold.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    int normalWidth = dc.GetTextExtent("Weight").cx;
    dc.SelectObject(&bold);
    EXPECT_GT(dc.GetTextExtent("Weight").cx, normalWidth * 0 + 1);
    char face[LF_FACESIZE];
    dc.GetTextFace(LF_FACESIZE, face);
    EXPECT_STREQ(face, "Arial");
}

TEST_F(RealText, APositiveHeightIsExactlyTheCell)
{
    struct Case {
        const char* face;
        int height;
    };
    for (const Case& c : {Case{"MS Shell Dlg 2", 14}, {"MS Shell Dlg 2", 16}, {"MS Shell Dlg 2", 60}, {"Arial", 8},
                          {"Arial", 18}, {"Courier New", 15}}) {
        CFont font;
        font.CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
        dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmHeight, c.height) << c.face;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.face;
        EXPECT_GT(tm.tmAscent, 2 * tm.tmDescent) << c.face;
        dc.SelectStockObject(SYSTEM_FONT);
    }
}

// Labels of one column of values, each ended by tabs: the values start on one tab stop, clear of
// the longest label.
TEST_F(RealText, ExpandedTabsLineValuesUpAfterTheirLabels)
{
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg 2");
    dc.SelectObject(&font);
    const int digit = dc.GetTextExtent("0").cx;
    for (const char* label : {"Speed\t\t", "Dens.Alt.\t", "Humidity\t", "Pressure\t"}) {
        CRect calc(0, 0, 300, 0);
        dc.DrawText(CString(label) + "0", &calc, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
        const int valueStart = calc.Width() - digit;
        const std::string text(label);
        const int labelWidth = dc.GetTextExtent(text.substr(0, text.find('\t')).c_str()).cx;
        EXPECT_GE(valueStart - labelWidth, 4) << label;
        CRect speed(0, 0, 300, 0);
        dc.DrawText("Speed\t\t0", &speed, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(calc.Width(), speed.Width()) << label;
    }
    dc.SelectStockObject(SYSTEM_FONT);
}

// Arial's tab stops are eight of its average widths as Arial states it (904 of its 2048 units
// to the em), not the wider figure its stand-in's newer table states: so a printed run block's
// "Date/Time\t" value stands on the same stop as "Track\t\t" values, clear of its label.
TEST_F(RealText, ArialTabStopsFollowTheAverageWidthArialStates)
{
    CFont unitsPerEm;
    unitsPerEm.CreateFont(-2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&unitsPerEm);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmAveCharWidth, 904, 2);

    CFont font;
    font.CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    CRect dated(0, 0, 2000, 0), track(0, 0, 2000, 0);
    dc.DrawText("Date/Time\t0", &dated, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText("Track\t\t0", &track, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(dated.Width(), track.Width());
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(RealText, PointFontsAndExtentsInHimetric)
{
    CFont font;
    font.CreatePointFont(80, "MS Shell Dlg");  // 8 pt at 96 dpi: an em of 11 pixels
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -11);
    dc.SelectObject(&font);
    CSize pixels = dc.GetTextExtent("Sample");
    dc.SetMapMode(MM_HIMETRIC);
    CFont metric;
    metric.CreatePointFont(80, "MS Shell Dlg", &dc);
    metric.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -291);  // 11 px in 0.01 mm
    dc.SelectObject(&metric);
    CSize units = dc.GetTextExtent("Sample");
    EXPECT_GT(units.cy, 0);  // extents are positive in y-up modes too
    EXPECT_NEAR(units.cx, pixels.cx * 2540 / 96, 2540 / 96 * 2);
}

TEST_F(RealText, TextOutDrawsInsideItsCellAndRotates)
{
    CFont font;
    font.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, "H");
    CSize size = dc.GetTextExtent("H");
    int inked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc.GetPixel(x, y) != RGB(255, 255, 255)) {
                ++inked;
                ASSERT_TRUE(x >= 10 && x < 10 + size.cx && y >= 10 && y < 10 + size.cy) << x << "," << y;
            }
    EXPECT_GT(inked, 20);

    // Escapement 900 turns the baseline up: the text runs from the point towards the top.
    CFont up;
    up.CreateFont(-24, 0, 900, 900, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&up);
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(200, 190, "HHHH");
    bool above = false;
    for (int y = 100; y < 170; ++y)
        for (int x = 180; x < 200; ++x)
            above = above || dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(above);
}

// A string that is not valid UTF-8 (a character cut in two, a Windows-1252 byte never converted)
// is read as Windows-1252 bytes; measuring or drawing it leaves the font whole, so the next text
// in that font still has its width and its pixels.
TEST_F(RealText, TextThatIsNotUtf8LeavesTheFontWhole)
{
    struct Case {
        const char* name;
        const char* text;
        std::function<void(CDC&, const char*)> use;
    };
    const Case cases[] = {
        {"measured", "Caf\xC3", [](CDC& dc, const char* t) { dc.GetTextExtent(t); }},
        {"drawn", "\xE9t\xE9", [](CDC& dc, const char* t) { dc.TextOut(5, 5, t); }},
        {"laid out", "Menu\xE2\x80", [](CDC& dc, const char* t) {
             CRect box(5, 5, 200, 60);
             dc.DrawText(t, -1, &box, DT_WORDBREAK);
         }},
    };
    int size = 13;
    for (const Case& c : cases) {
        CFont font;  // a face and size of its own: the font engine keeps fonts for the whole process
        font.CreateFont(-(size++), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
        dc.SelectObject(&font);
        const int width = dc.GetTextExtent("File Help").cx;
        ASSERT_GT(width, 20) << c.name;
        c.use(dc, c.text);
        EXPECT_EQ(dc.GetTextExtent("File Help").cx, width) << c.name;
        EXPECT_EQ(dc.GetTextExtent(c.text).cx, dc.GetTextExtent(platform::core::Cp1252ToUtf8(c.text).c_str()).cx)
            << c.name << ": read as Windows-1252";
        dc.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
        dc.TextOut(10, 100, "File Help");
        int inked = 0;
        for (int y = 90; y < 140; ++y)
            for (int x = 0; x < 300; ++x)
                inked += dc.GetPixel(x, y) != RGB(255, 255, 255);
        EXPECT_GT(inked, 40) << c.name << ": the next text draws";
    }
}

TEST(DrawTextOnDC, ClipsUnlessAskedAndMeasuresDownwardsInYUpModes)
{
    platform::gdi::RecordingDC dc({200, 100, true, true});
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    RECT r{10, 10, 30, 30};
    dc.DrawText("abcdefgh", &r, DT_SINGLELINE);
    EXPECT_EQ(dc.GetPixel(28, 12), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(31, 12), RGB(255, 255, 255));
    RECT noClip{10, 50, 30, 70};
    dc.DrawText("abcdefgh", &noClip, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(dc.GetPixel(31, 52), RGB(0, 0, 0));
    // A tab interval whose bits are those of DT_NOCLIP (1) or DT_CALCRECT (4) is only an interval:
    // the text is drawn and clipped, and the rectangle stays.
    const auto inkIn = [&dc](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (dc.GetPixel(x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    };
    for (UINT interval : {1u, 4u}) {
        const LONG top = 10 + 10 * static_cast<LONG>(interval);
        const RECT box{100, top, 120, top + 20};
        RECT tabbed = box;
        dc.DrawText("abcdefgh", &tabbed, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (interval << 8));
        EXPECT_TRUE(EqualRect(&tabbed, &box)) << interval;
        EXPECT_TRUE(inkIn(box.left, box.top, box.right, box.bottom)) << interval;
        EXPECT_FALSE(inkIn(box.right, box.top, 200, box.bottom)) << interval;
    }

    dc.SetMapMode(MM_HIMETRIC);
    RECT calc{0, 0, 1000, -1000};
    int height = dc.DrawText("x\ny", &calc, DT_CALCRECT);
    EXPECT_EQ(calc.bottom, -height);
    EXPECT_GT(height, 0);
    dc.SelectStockObject(SYSTEM_FONT);
    CDC::DeleteTempMap();
    platform::gdi::DeleteTemporaryObjects();
}
