/*
 * Tests the colour helper's conversion between RGB and a 0..240 HLS scale: fixed colours with
 * exact values, a sampled grid whose round trips must stay within a few steps, lightening by a
 * step that may be halved until it fits, and a colour picker that takes the choice only when its
 * runner reports OK. PickColor goes through a runner set with SetColorDialogRunner, which is
 * static state shared by all tests, so the last test puts it back to null.
 */
#include "controls/CColori.h"

#include <gtest/gtest.h>

namespace {
// One colour, the HLS values RgbToHls must give for it, and the colour HlsToRgb must give back
// from them.
struct HlsCase
{
    COLORREF color;
    WORD hue;
    WORD lightness;
    WORD saturation;
    COLORREF back; // the colour the HLS values convert back to
};

// Mid grey shows the rounding: 0x80 per channel lands at lightness 120 and comes back as 0x7F.
const HlsCase HLS_CASES[] = {
    {0x0000FF, 0, 120, 240, 0x0000FF},   // red
    {0x00FF00, 80, 120, 240, 0x00FF00},  // green
    {0xFF0000, 160, 120, 240, 0xFF0000}, // blue
    {0xFFFFFF, 160, 240, 0, 0xFFFFFF},   // white
    {0x000000, 160, 0, 0, 0x000000},     // black
    {0x808080, 160, 120, 0, 0x7F7F7F},   // mid grey
    {0x8000FF, 220, 120, 240, 0x8000FF}, // red 255, blue 128
    {0xFFC8DC, 175, 214, 240, 0xFFC8DD}, // red 220, green 200, blue 255; red returns as 221
};
} // namespace

TEST(CColori, ConvertsBetweenRgbAndHls)
{
    CColori colori;
    for (const HlsCase& c : HLS_CASES) {
        WORD hue = 0;
        WORD lightness = 0;
        WORD saturation = 0;
        colori.RgbToHls(c.color, &hue, &lightness, &saturation);
        EXPECT_EQ(hue, c.hue) << std::hex << c.color;
        EXPECT_EQ(lightness, c.lightness) << std::hex << c.color;
        EXPECT_EQ(saturation, c.saturation) << std::hex << c.color;
        EXPECT_EQ(colori.HlsToRgb(hue, lightness, saturation), c.back) << std::hex << c.color;
    }
}

TEST(CColori, EverySaturatedColourSurvivesTheRoundTripClosely)
{
    CColori colori;
    // Steps of 15, 17 and 51 all divide 255, so the grid holds 18 reds, 16 greens and 6 blues,
    // 1728 colours, both ends included.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                WORD h = 0, l = 0, s = 0;
                colori.RgbToHls(RGB(r, g, b), &h, &l, &s);
                ASSERT_LE(h, 240);
                ASSERT_LE(l, 240);
                ASSERT_LE(s, 240);
                const COLORREF back = colori.HlsToRgb(h, l, s);
                // The 0..240 scale is coarser than 0..255: a few steps of error at most.
                EXPECT_NEAR(GetRValue(back), r, 6);
                EXPECT_NEAR(GetGValue(back), g, 6);
                EXPECT_NEAR(GetBValue(back), b, 6);
            }
}

TEST(CColori, LightenAddsTheStepOrAHalvedOne)
{
    CColori colori;
    // Hue 80, lightness 230, saturation 240: a light green that the loop confirms reads back at
    // lightness 230, leaving 10 steps to white.
    const COLORREF light = colori.HlsToRgb(80, 230, 240);
    struct Case
    {
        int step;
        BOOL halve;
        WORD expectedLightness;
    } cases[] = {
        {5, FALSE, 235},   // fits as it is
        {20, TRUE, 235},   // 20 and 10 do not fit, 5 does (the second halving)
        {20, FALSE, 240},  // white
        {80, TRUE, 240},   // 40, 20, 10 do not fit either
        {300, FALSE, 240}, // beyond the scale: white, never past it
    };
    for (const Case& c : cases) {
        WORD hue = 0;
        WORD lightness = 0;
        WORD saturation = 0;
        colori.RgbToHls(light, &hue, &lightness, &saturation);
        ASSERT_EQ(lightness, 230);
        colori.RgbToHls(colori.Lighten(light, c.step, c.halve), &hue, &lightness, &saturation);
        EXPECT_EQ(lightness, c.expectedLightness) << c.step << (c.halve ? " halved" : "");
    }
    // At full lightness the result is exactly white, 0xFFFFFF, not merely close to it.
    EXPECT_EQ(colori.Lighten(light, 300, FALSE), 0xFFFFFFu);
}

TEST(CColori, PickColorReturnsTheChoiceOnlyOnOk)
{
    EXPECT_EQ(CColori::PickColor(0x123456), 0x123456u) << "no dialog installed";
    // The runner receives the initial colour and writes its choice through the pointer; its return
    // value stands for OK.
    CColori::SetColorDialogRunner([](COLORREF initial, COLORREF* chosen) -> BOOL {
        EXPECT_EQ(initial, 0x123456u);
        *chosen = 0x00ABCDEF;
        return TRUE;
    });
    EXPECT_EQ(CColori::PickColor(0x123456), 0x00ABCDEFu);
    CColori::SetColorDialogRunner([](COLORREF, COLORREF* chosen) -> BOOL {
        *chosen = 0x00ABCDEF;
        return FALSE;
    });
    EXPECT_EQ(CColori::PickColor(0x123456), 0x123456u) << "cancelled";
    // Clearing the runner keeps this stub out of any later test.
    CColori::SetColorDialogRunner(nullptr);
}
