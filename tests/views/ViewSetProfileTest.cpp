/*
 * Unit tests for ViewSetProfile's store in memory and for the checks on value formats, with no
 * file access. Helpers build a stored measure from a name, a shown flag and a mixed group, store
 * it under its own name, and list stored names from a view slot or from a CStoredMeasList. The
 * tests cover the defaults of every slot, the colour presets, the count of used views, storing and
 * overwriting by name, and the limits on overlapped and mixed axes. They also cover band lookup
 * for a value, the way band, scale and colour changes reach entries of the same name, reordering,
 * and which printf formats IsSafeValueFormat accepts.
 */
#include "views/ValueFormat.h"
#include "views/ViewSetProfile.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Starts from the constructor without arguments, so fmt, bands and axis flags keep its defaults.
CStoredMeas Measure(const char* name, bool shown, int group = 0)
{
    CStoredMeas m;
    m.nome = name;
    m.shown = shown ? 1 : 0;
    m.nMixed = group;
    return m;
}

void Store(ViewSetProfile& profile, int v, const CStoredMeas& m)
{
    profile.StoreMeasure(v, m.nome, &m);
}

std::vector<std::string> Names(const ViewSetProfile& profile, int v)
{
    std::vector<std::string> names;
    for (int i = 0; i < profile.GetStoredMeasCount(v); ++i)
        names.push_back(profile.GetStoredMeasAt(v, i)->nome.str());
    return names;
}

// Walks the list in the MFC list style: GetNext returns the current item and advances the
// position, and a null position ends the walk.
std::vector<std::string> Names(const CStoredMeasList& list)
{
    std::vector<std::string> names;
    for (POSITION at = list.GetHeadPosition(); at != nullptr;)
        names.push_back(list.GetNext(at)->nome.str());
    return names;
}

CStringList List(std::initializer_list<const char*> names)
{
    CStringList list;
    for (const char* name : names)
        list.AddTail(name);
    return list;
}

TEST(ViewSetProfileTest, FreshStoreHasTheDefaultsOfEverySlot)
{
    ViewSetProfile profile(8);
    EXPECT_EQ(profile.GetUsedViewCount(), 1);
    EXPECT_TRUE(profile.IsViewUsed(0));
    EXPECT_EQ(profile.FilePath, "DefaultProfiles.pml");
    EXPECT_EQ(profile.TimeWindow, 12000u);
    EXPECT_EQ(profile.Cursor, 0.0f);
    EXPECT_EQ(profile.Tied, 1);
    for (int v = 0; v < 8; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(profile.IsViewUsed(v), v == 0);
        EXPECT_EQ(profile.Placement[v], 1);
        EXPECT_EQ(profile.PlotType[v], 1);
        EXPECT_EQ(profile.NBands3D[v], 10);
        EXPECT_EQ(profile.RunCol0[v], 0x0000FFu);
        EXPECT_EQ(profile.RunCol1[v], 0x00FF00u);
        EXPECT_EQ(profile.ViewName[v], "Time View");
        EXPECT_EQ(profile.LineWidth[v], 3);
        EXPECT_EQ(profile.SegmentBolding[v] + profile.ShiftRPM[v] + profile.RPM_SHAFT[v] + profile.CarReaction[v], 4);
        EXPECT_EQ(profile.ShowET[v], 0);
        EXPECT_EQ(profile.CirclesDim[v], 3);
        EXPECT_EQ(profile.LineDim[v], 1);
        EXPECT_EQ(profile.DotsDim[v], 3);
        EXPECT_EQ(profile.DrawType[v], 1);
        EXPECT_EQ(profile.NBeans[v], 15);
        EXPECT_EQ(profile.ViewColours[v].BG_0330_0660, 0xE0E2E3u);
        EXPECT_EQ(profile.PrintColours[v].Grid, 0x969696u);
    }
}

TEST(ViewSetProfileTest, StoredMeasureConstructorsAndPresets)
{
    const CStoredMeas plain;
    EXPECT_EQ(plain.fmt, "%.2f");
    // The constructor without arguments gives these three flags a sum of 3.
    EXPECT_EQ(plain.axOvlpd + plain.axMixed + plain.bAvailable, 3);
    EXPECT_EQ(plain.Bands[0].GetColor(), 0xFF0000u);
    EXPECT_EQ(plain.Bands[7].GetColor(), 0x00AAFFu);
    EXPECT_EQ(plain.Bands[9].GetColor(), 0x0000FFu);

    // The preset picks both channel colours. Presets 0 to 7 each have a colour, while 8, 9 and -1
    // give the same colour as 0, and every preset leaves both axis flags off.
    const struct { int preset; COLORREF colour; } presets[] = {
        {0, 0x0000FF}, {1, 0x008000}, {2, 0xFF0000}, {3, 0x407D80}, {4, 0x800040},
        {5, 0x808080}, {6, 0xC08080}, {7, 0x808000}, {8, 0x0000FF}, {9, 0x0000FF}, {-1, 0x0000FF}};
    for (const auto& c : presets) {
        const CStoredMeas m(c.preset);
        EXPECT_EQ(m.colore0, c.colour) << c.preset;
        EXPECT_EQ(m.colore1, c.colour) << c.preset;
        EXPECT_EQ(m.axOvlpd + m.axMixed, 0);
    }
    CStoredMeas run;
    // Run colours are set at indices 0 and 3 and read at 2 and 1, so even indices share one colour
    // and odd indices the other.
    run.SetRunColour(0, 0x111111);
    run.SetRunColour(3, 0x222222);
    EXPECT_EQ(run.GetRunColour(2), 0x111111u);
    EXPECT_EQ(run.GetRunColour(1), 0x222222u);
}

TEST(ViewSetProfileTest, UsedSlotsAreRecounted)
{
    ViewSetProfile profile(8);
    profile.SetViewUsed(3, true);
    EXPECT_EQ(profile.GetUsedViewCount(), 2);
    // The count follows each flag change, in both directions.
    profile.SetViewUsed(0, false);
    EXPECT_EQ(profile.GetUsedViewCount(), 1);
}

TEST(ViewSetProfileTest, StoreMeasureAppendsNewNamesAndOverwritesKnownOnes)
{
    ViewSetProfile profile(8);
    Store(profile, 2, Measure("RPM", true));
    Store(profile, 2, Measure("Speed", false));
    CStoredMeas changed = Measure("RPM", false);
    changed.fine = 9000.0f;
    changed.bAvailable = 0;
    // Storing under a known name replaces that entry in place and keeps the order of first
    // storing.
    Store(profile, 2, changed);

    EXPECT_EQ(Names(profile, 2), (std::vector<std::string>{"RPM", "Speed"}));
    const CStoredMeas* rpm = profile.FindStoredMeas(2, "RPM");
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(rpm->fine, 9000.0f);
    EXPECT_EQ(rpm->bAvailable, 0);
    EXPECT_EQ(profile.FindStoredMeas(2, "rpm"), nullptr); // names keep their case
    EXPECT_EQ(profile.GetStoredMeasCount(0), 0);
    bool thrown = false;
    try {
        // Index 2 is one past the two entries. Out-of-range access throws a CInvalidArgException
        // pointer, which the catcher must Delete.
        profile.GetStoredMeasAt(2, 2);
    } catch (CInvalidArgException* error) {
        thrown = true;
        error->Delete();
    }
    EXPECT_TRUE(thrown);
    profile.ClearStoredMeasures(2);
    EXPECT_EQ(profile.GetStoredMeasCount(2), 0);
}

TEST(ViewSetProfileTest, AtMostFourOverlappedAxesAndFourPerMixedGroup)
{
    ViewSetProfile profile(8);
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        Store(profile, 0, Measure(name, true));
    Store(profile, 0, Measure("Hidden", false));
    // Every stored measure, the hidden one included, asks for an overlapped axis before the limits
    // apply.
    for (int i = 0; i < profile.GetStoredMeasCount(0); ++i)
        profile.GetStoredMeasAt(0, i)->axOvlpd = 1;
    // Keeps the axis on the first four shown measures in stored order, and clears it on the rest
    // and on hidden measures.
    profile.EnforceShownLimits(0);

    CStoredMeasList list;
    profile.GetOverlappedMeasures(0, list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The counter holds all six shown measures, not just the four that keep an axis.
    EXPECT_EQ(profile.ShownCounters[0][0], 6);
    EXPECT_FALSE(profile.HasOverlappedRoom(0));
    EXPECT_EQ(profile.FindStoredMeas(0, "Hidden")->axOvlpd, 0);

    // Placement 2 is the mixed placement, where groups and their counters apply.
    profile.Placement[1] = 2;
    for (const char* name : {"A", "B", "C", "D", "E"})
        Store(profile, 1, Measure(name, true, 3));
    Store(profile, 1, Measure("Other", true, 0));
    // E is the fifth measure in group 3, so its axis request is over the limit.
    profile.FindStoredMeas(1, "E")->axMixed = 1;
    profile.EnforceShownLimits(1);
    // Index 4 holds the five shown in group 3, one past the group number.
    EXPECT_EQ(profile.ShownCounters[1][4], 5);
    profile.GetMixedMeasures(1, 3, list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_FALSE(profile.HasMixedRoom(1, 3));
    EXPECT_TRUE(profile.HasMixedRoom(1, 0));
    EXPECT_EQ(profile.GetMaxMixedAxes(1), 4);
    EXPECT_EQ(profile.GetShownCountInGroup(1, 3), 5);
}

TEST(ViewSetProfileTest, MixedGroupsAreClampedOnlyInTheMixedPlacement)
{
    ViewSetProfile profile(8);
    profile.Placement[0] = 0;
    // While the placement is not mixed, out-of-range groups are stored as given.
    Store(profile, 0, Measure("High", false, 7));
    Store(profile, 0, Measure("Low", false, -2));
    EXPECT_EQ(profile.FindStoredMeas(0, "High")->nMixed, 7);
    EXPECT_EQ(profile.FindStoredMeas(0, "Low")->nMixed, -2);

    profile.Placement[0] = 2;
    // In the mixed placement, enforcing clamps the groups into 0 to 5: 7 becomes 5 and -2 becomes
    // 0.
    profile.EnforceShownLimits(0);
    EXPECT_EQ(profile.FindStoredMeas(0, "High")->nMixed, 5);
    EXPECT_EQ(profile.FindStoredMeas(0, "Low")->nMixed, 0);

    // A group a file may hold but the placement has no counter for never has room.
    EXPECT_FALSE(profile.HasMixedRoom(0, 6));
    EXPECT_FALSE(profile.HasMixedRoom(0, -1));
}

TEST(ViewSetProfileTest, GroupStepsWrapAndQueriesSkipUnavailableMeasures)
{
    ViewSetProfile profile(8);
    profile.Placement[0] = 0;
    // Outside the mixed placement there is one group.
    EXPECT_EQ(profile.GetMixedGroupCount(0), 1);
    Store(profile, 0, Measure("A", true, 5));
    profile.StepMeasureGroup(0, "A", false);
    EXPECT_EQ(profile.GetMeasureGroup(0, "A"), 0);
    profile.StepMeasureGroup(0, "A", true);
    EXPECT_EQ(profile.GetMeasureGroup(0, "A"), 5);

    profile.StepMeasureGroup(0, "A", true);
    profile.StepMeasureGroup(0, "A", true); // now group 3
    Store(profile, 0, Measure("B", true, 0));
    Store(profile, 0, Measure("Gone", true, 5));
    // Only A and B are marked available. Gone stays stored but drops out of the shown count and
    // the shown query, while its own shown flag stays 1.
    profile.MarkAvailableMeasures(List({"A", "B"}));
    EXPECT_EQ(profile.GetMixedGroupCount(0), 4);
    EXPECT_EQ(profile.GetShownCount(0), 2);
    EXPECT_FALSE(profile.IsMeasureShown(0, "Gone"));
    EXPECT_EQ(profile.FindStoredMeas(0, "Gone")->shown, 1);

    // A name that is not stored changes nothing.
    profile.SetMeasureShown(0, "None", true);
    profile.StepMeasureGroup(0, "None", false);
    EXPECT_EQ(profile.GetStoredMeasCount(0), 3);
}

TEST(ViewSetProfileTest, ShowingAMeasureAsksForItsOwnAxes)
{
    ViewSetProfile profile(8);
    CStoredMeas m(0);
    m.nome = "RPM";
    Store(profile, 0, m);
    // A preset measure starts with both axis flags off, and showing it turns both on.
    profile.SetMeasureShown(0, "RPM", true);
    EXPECT_TRUE(profile.GetMeasureAxOvlpd(0, "RPM"));
    EXPECT_TRUE(profile.GetMeasureAxMixed(0, "RPM"));
    profile.SetMeasureAxOvlpd(0, "RPM", false);
    EXPECT_FALSE(profile.GetMeasureAxOvlpd(0, "RPM"));
    profile.SetMeasureProgress(0, "RPM", true);
    EXPECT_TRUE(profile.GetMeasureProgress(0, "RPM"));
    // An unknown name reads as false.
    EXPECT_FALSE(profile.GetMeasureProgress(0, "None"));
}

TEST(ViewSetProfileTest, BandOfAValue)
{
    ViewSetProfile profile(8);
    // A writable reference to view 1's colour-channel slot, whose scale is set here to 0 to 100.
    CStoredMeas& colour = *profile.GetMeasure3D(1);
    colour.iniz = 0.0f;
    colour.fine = 100.0f;
    colour.Bands[3].SetColor(0x123456);
    const struct {
        float value;
        bool lower, greater;
        int band;
        bool used;
    } cases[] = {
        {35.0f, false, false, 3, true},
        {0.0f, false, false, 0, true},
        {100.0f, false, false, 9, false},
        {100.0f, false, true, 9, true},
        {-1.0f, false, false, 0, false},
        {-1.0f, true, false, 0, true},
        {std::nextafter(100.0f, 0.0f), false, false, 9, true},
    };
    // With the default 10 bands over 0 to 100, each band is 10 wide, so 35 falls in band 3. The
    // value 100 maps to band 9, but counts as used only when values above the scale are allowed.
    // Likewise -1 maps to band 0 and counts only when values below are allowed. A value just under
    // 100 is in band 9 and used.
    for (const auto& c : cases) {
        profile.b3DUseLower[1] = c.lower;
        profile.b3DUseGreater[1] = c.greater;
        // used starts opposite to the expected value, so the call has to set it.
        bool used = !c.used;
        const COLORREF got = profile.GetBandColourForValue(1, c.value, used);
        EXPECT_EQ(got, colour.Bands[c.band].GetColor()) << c.value;
        EXPECT_EQ(used, c.used) << c.value;
    }

    // Rounding under a scale end close to a float step must not give band n.
    colour.iniz = 1.0e-7f;
    colour.fine = 1.0f;
    profile.NBands3D[1] = 7;
    bool used = false;
    EXPECT_EQ(profile.GetBandColourForValue(1, std::nextafter(1.0f, 0.0f), used), colour.Bands[6].GetColor());
    // Each view has its own colour channel.
    EXPECT_EQ(profile.GetBandColourForValue(0, 35.0f, used), CStoredMeas().Bands[9].GetColor());
}

TEST(ViewSetProfileTest, BandChangesReachTheStoredMeasureOfTheSameName)
{
    ViewSetProfile profile(8);
    Store(profile, 0, Measure("Temp", false));
    Store(profile, 0, Measure("Other", false));
    profile.SetMeasure3D(0, "Temp");
    profile.SetMeasure3D(0, "Unknown"); // leaves the slot as it is
    EXPECT_EQ(profile.GetMeasure3D(0)->nome, "Temp");

    profile.SetBandColour(0, 2, 0xABCDEF);
    profile.SetBandUsed(0, 4, false);
    // The first element counts the colours after it: two here, going to bands 0 and 1.
    const int colours[] = {2, 0x000001, 0x000002};
    profile.SetBandColours(0, colours);
    // Each change to the slot also reaches the stored Temp entry, but not Other.
    const CStoredMeas* temp = profile.FindStoredMeas(0, "Temp");
    EXPECT_EQ(temp->Bands[2].GetColor(), 0xABCDEFu);
    EXPECT_FALSE(temp->Bands[4].IsUsed());
    EXPECT_EQ(temp->Bands[1].GetColor(), 0x000002u);
    EXPECT_EQ(profile.GetBandColour(0, 0), 0x000001u);
    EXPECT_FALSE(profile.IsBandUsed(0, 4));
    EXPECT_EQ(profile.FindStoredMeas(0, "Other")->Bands[2].GetColor(), CStoredMeas().Bands[2].GetColor());
}

TEST(ViewSetProfileTest, ChannelColoursByRunOrByMeasure)
{
    ViewSetProfile profile(8);
    CStoredMeas m = Measure("RPM", true);
    m.colore0 = 0x000011;
    m.colore1 = 0x000022;
    Store(profile, 0, m);
    // With bPerRun on, a third argument of 2 gives the view's run colour for channel 0 or 1,
    // whatever the name. A third argument of 1 gives the stored measure's own channel colour, or
    // 0x0000FF for an unknown name.
    profile.bPerRun[0] = 1;
    EXPECT_EQ(profile.GetChannelColour(0, 1, 2, "RPM"), profile.RunCol1[0]);
    EXPECT_EQ(profile.GetChannelColour(0, 0, 2, "Unknown"), profile.RunCol0[0]);
    EXPECT_EQ(profile.GetChannelColour(0, 1, 1, "RPM"), 0x000022u);
    EXPECT_EQ(profile.GetChannelColour(0, 0, 1, "Unknown"), 0x0000FFu);

    // Setting follows the same split, except that with an unknown name even mode 2 leaves the run
    // colour as it was.
    profile.SetChannelColour(0, 1, 2, "RPM", 0x333333);
    EXPECT_EQ(profile.RunCol1[0], 0x333333u);
    profile.SetChannelColour(0, 0, 1, "RPM", 0x444444);
    EXPECT_EQ(profile.FindStoredMeas(0, "RPM")->colore0, 0x444444u);
    profile.SetChannelColour(0, 0, 2, "Unknown", 0x555555);
    EXPECT_EQ(profile.RunCol0[0], 0x0000FFu);
}

TEST(ViewSetProfileTest, NewOrderKeepsTheNamesLeftOut)
{
    ViewSetProfile profile(8);
    for (const char* name : {"A", "B", "C", "D"})
        Store(profile, 0, Measure(name, false));
    // An order that names the unknown X changes nothing, even for the known C.
    profile.SetStoredMeasOrder(0, List({"C", "X"}));
    EXPECT_EQ(Names(profile, 0), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The named entries go first in the given order, and the rest follow in their old order.
    profile.SetStoredMeasOrder(0, List({"D", "B"}));
    EXPECT_EQ(Names(profile, 0), (std::vector<std::string>{"D", "B", "A", "C"}));
    // Storing a known name after a new order reuses its entry.
    Store(profile, 0, Measure("A", true));
    EXPECT_EQ(profile.GetStoredMeasCount(0), 4);
}

TEST(ViewSetProfileTest, ScaleChangesReachTheSlotsOfTheSameName)
{
    ViewSetProfile profile(8);
    Store(profile, 0, Measure("Speed", false));
    Store(profile, 0, Measure("RPM", false));
    profile.SetMeasureX1(0, "Speed");
    profile.SetMeasureX2(0, "RPM");
    profile.SetMeasure3D(0, "Speed");

    // Scale 10 to 200, low alarm on, high alarm off, alarms at 20 and 190. The change reaches
    // every slot that holds Speed, but not X2, which holds RPM.
    profile.SetMeasureScale(0, "Speed", 10.0f, 200.0f, true, false, 20.0f, 190.0f);
    for (const CStoredMeas* m : {profile.FindStoredMeas(0, "Speed"), profile.GetMeasureX1(0), profile.GetMeasure3D(0)}) {
        EXPECT_EQ(m->iniz, 10.0f);
        EXPECT_EQ(m->fine, 200.0f);
        EXPECT_EQ(m->b_al_min, 1);
        EXPECT_EQ(m->b_al_max, 0);
        EXPECT_EQ(m->al_max, 190.0f);
    }
    EXPECT_EQ(profile.GetMeasureX2(0)->fine, 0.0f);
    // An unknown name changes no slot.
    profile.SetMeasureScale(0, "Unknown", 1.0f, 2.0f, true, true, 1.0f, 2.0f);
    EXPECT_EQ(profile.GetMeasureX2(0)->fine, 0.0f);
}

TEST(ValueFormatTest, OnlyOneFloatConversionIsAccepted)
{
    // Accepted: exactly one conversion among f, e and G, with flags, width and a precision up to
    // 99, plus any %% escapes. Refused: precision 100, width 123, other conversions, two
    // conversions, none at all, a bare or unfinished %, a length modifier, * and positional
    // arguments.
    const struct { const char* format; bool safe; } cases[] = {
        {"%.2f", true}, {"%f", true}, {"%8.3e", true}, {"%-+ #010.2G", true}, {"%.0f %%", true},
        {"%% %5.1f rpm", true}, {"%.99f", true},
        {"%.100f", false}, {"%123f", false}, {"%s", false}, {"%d", false}, {"%n", false},
        {"%f %f", false}, {"", false}, {"rpm", false}, {"%", false}, {"%.2", false}, {"%lf", false},
        {"%*f", false}, {"%1$f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeValueFormat(c.format), c.safe) << c.format;
    // A refused format is replaced by "%.2f".
    EXPECT_EQ(CheckedValueFormat("%s"), "%.2f");
    EXPECT_EQ(FormatMeasureValue("%.1f km/h", 12.34), "12.3 km/h");
    // With a refused format the value is printed with the default "%.2f".
    EXPECT_EQ(FormatMeasureValue("%s%s%s", 12.34), "12.34");
}

} // namespace
