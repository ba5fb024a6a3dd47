// The personal-selection store: "DBSelection.ini" read with its defaults and range rules, written
// whenever something changes, selections with sub-selections and long run lists kept whole, the
// period bounds, and the test and run filters.

#include "platform/core/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/PrivateProfile.h"
#include "testdb/CSelezionePersonale.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test runs against its own DBSelection.ini under a temporary TROV_HOME, with a fake clock
// fixing the current moment for the period and missing-time rules.
class SelectionStore : public ::testing::Test
{
protected:
    // The body runs after the members are built, so TROV_HOME already names this test's folder
    // when the previous instance is dropped.
    SelectionStore() { CSelezionePersonale::ReleaseInstance(); }
    // Runs before the members are destroyed, so the release happens while TROV_HOME still names
    // this folder, and the next test starts with no instance.
    ~SelectionStore() override { CSelezionePersonale::ReleaseInstance(); }

    std::string Ini() const { return m_home / "DBSelection.ini"; }
    void WriteIni(const std::string& text) { m_home.WriteFile("DBSelection.ini", text); }
    // Reads the file again, as the next program start would.
    void Reload() { CSelezionePersonale::ReleaseInstance(); }

    static CustomSelectParam Selection(int id, int childOf = 0)
    {
        CustomSelectParam s;
        s.name.Format("sel %d", id);
        s.item_id = id;
        s.child_of = childOf;
        return s;
    }
    // date is the CTime value in seconds; 0 by default.
    static PROVA_DB Test(int champ, int track, int driver = 1, int vehicle = 1, int64_t date = 0)
    {
        PROVA_DB t;
        t.CODICE_CAMPIONATO = champ;
        t.CODICE_PISTA = track;
        t.CODICE_PILOTA = driver;
        t.CODICE_VEICOLO = vehicle;
        t.DATAORA_PROVA = CTime(date);
        return t;
    }
    static RUN_DB Run(int code)
    {
        RUN_DB r;
        r.CODICE_RUN = code;
        return r;
    }

    trov::test::TempFolder m_home;
    // Declared after m_home, so m_home.Path() already exists when the variable is set.
    trov::test::ScopedEnv m_env{"TROV_HOME", m_home.Path().c_str()};
    platform::core::FakeClock m_clock{CTime(2026, 12, 14, 10, 30, 0).GetTime()};
};

TEST_F(SelectionStore, MissingOrOutOfRangeSettingsReadAsDefaults)
{
    EXPECT_EQ(CSelezionePersonale::GetStyle(), 0);
    EXPECT_EQ(CSelezionePersonale::GetChampionship(), -1);
    EXPECT_EQ(CSelezionePersonale::GetTrack(), -1);
    // 16 is the default period. The out-of-range 23 below falls back to it.
    EXPECT_EQ(CSelezionePersonale::GetPeriod(), 16);
    EXPECT_EQ(CSelezionePersonale::GetCustomSelection(), 0);

    WriteIni("[Selection]\nStyle=5\n[Histo]\nPeriod=23\n[Custom]\nSelection=12\n");
    Reload();
    // Style 5 is outside the accepted styles and reads as 0, while custom selection 12 in the same
    // file is kept.
    EXPECT_EQ(CSelezionePersonale::GetStyle(), 0);
    EXPECT_EQ(CSelezionePersonale::GetPeriod(), 16);
    EXPECT_EQ(CSelezionePersonale::GetCustomSelection(), 12);
    // A file without a [Custom] section still keeps a valid Style and Period.
    WriteIni("[Selection]\nStyle=1\n[Histo]\nPeriod=19\n");
    Reload();
    EXPECT_EQ(CSelezionePersonale::GetStyle(), 1);
    EXPECT_EQ(CSelezionePersonale::GetPeriod(), 19);
}

TEST_F(SelectionStore, EveryChangeIsInTheFileAtOnce)
{
    // Each setter writes the file at once, so the checks below read the file itself, not the
    // store.
    CSelezionePersonale::SetStyle(0);
    CSelezionePersonale::SetChampionship(7);
    CSelezionePersonale::SetTrack(3);
    CSelezionePersonale::SetCustomSelection(9); // not the custom style: ignored
    CSelezionePersonale::SetStyle(2);
    CSelezionePersonale::SetCustomSelection(9);
    CSelezionePersonale::SetChampionship(8); // not the championship style: ignored
    // -9 is the fallback for a missing key, so it fails every comparison. GetPrivateProfileInt
    // returns an unsigned value, hence the u suffixes.
    EXPECT_EQ(GetPrivateProfileInt("Selection", "Style", -9, Ini().c_str()), 2u);
    EXPECT_EQ(GetPrivateProfileInt("Champ_Track", "Championship", -9, Ini().c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileInt("Champ_Track", "Track", -9, Ini().c_str()), 3u);
    EXPECT_EQ(GetPrivateProfileInt("Custom", "Selection", -9, Ini().c_str()), 9u);

    CustomSelectList bySelection{Selection(4)};
    // Setting the by-selection list also writes its count.
    CSelezionePersonale::SetBySelectionCriteria(bySelection);
    EXPECT_EQ(GetPrivateProfileInt("Custom", "NumberOfBySelCriteria", -9, Ini().c_str()), 1u);
}

TEST_F(SelectionStore, SelectionsRoundTripWithSubSelectionsAndLongLists)
{
    CustomSelectParam parent = Selection(1);
    parent.time_ck = 1;
    parent.time_from = CTime(2026, 1, 1, 0, 0, 0).GetTime();
    parent.time_to = CTime(2026, 6, 30, 0, 0, 0).GetTime();
    parent.champ_ck = 1;
    parent.champ_id = {12, 7, 30};
    parent.vehicle_id = {5};
    CustomSelectParam child = Selection(2, 1);
    child.children.push_back(Selection(3, 2));
    parent.children.push_back(child);
    // Writing flattens the tree into numbered Custom#NN sections. The checks below read two of
    // them directly from the file.
    CSelezionePersonale::SetCriteria({parent, Selection(5)});

    CustomSelectParam runs = Selection(6);
    // 300 six-digit codes, each followed by a comma, come to 300 × 7 = 2,100 characters.
    for (int code = 100000; code < 100300; ++code) // about 2,100 characters
        runs.selection.push_back(code);
    // A repeated test code is stored as given and must come back unchanged.
    runs.tests = {4, 4};
    CSelezionePersonale::SetBySelectionCriteria({runs});

    char buffer[64] = {};
    // Each list value is written followed by a comma, the last one included.
    GetPrivateProfileString("Custom#00", "champ_id", "", buffer, sizeof buffer, Ini().c_str());
    EXPECT_STREQ(buffer, "12,7,30,");
    // #00 is selection 1, #01 its child 2 and #02 the grandchild 3, whose child_of is therefore 2.
    GetPrivateProfileString("Custom#02", "child_of", "", buffer, sizeof buffer, Ini().c_str()); // pre-order
    EXPECT_STREQ(buffer, "2");

    Reload();
    CustomSelectList criteria;
    CSelezionePersonale::GetCriteria(criteria);
    ASSERT_EQ(criteria.size(), 2u);
    const CustomSelectParam& loaded = criteria.front();
    EXPECT_EQ(std::string(loaded.name.GetString()), "sel 1");
    EXPECT_EQ(loaded.time_from, parent.time_from);
    EXPECT_EQ(loaded.time_to, parent.time_to);
    EXPECT_EQ(loaded.champ_id, parent.champ_id);
    EXPECT_EQ(loaded.vehicle_id, parent.vehicle_id);
    ASSERT_EQ(loaded.children.size(), 1u);
    ASSERT_EQ(loaded.children.front().children.size(), 1u);
    EXPECT_EQ(loaded.children.front().children.front().item_id, 3);
    CustomSelectList bySelection;
    CSelezionePersonale::GetBySelectionCriteria(bySelection);
    ASSERT_EQ(bySelection.size(), 1u);
    EXPECT_EQ(bySelection.front().selection, runs.selection); // longer than 1,023 characters, kept whole
    EXPECT_EQ(bySelection.front().tests, runs.tests);
}

TEST_F(SelectionStore, OrphansAreDroppedAndMissingTimesAreTheLoadingMoment)
{
    // Selection 2 names parent 9, which does not exist, so it is dropped; selection 3 (child_of 1)
    // lands under top. No time_from key is present, so it reads as the fake clock's current
    // moment. The four track_id items "4,,x,5" read back as three values: 4, 0 and 5.
    WriteIni("[Custom]\nNumberOfCriteria=3\n"
             "[Custom#00]\nname=top\nitem_id=1\n"
             "[Custom#01]\nname=orphan\nitem_id=2\nchild_of=9\n"
             "[Custom#02]\nname=\nitem_id=3\nchild_of=1\ntrack_id=4,,x,5\n");
    CustomSelectList criteria;
    CSelezionePersonale::GetCriteria(criteria);
    ASSERT_EQ(criteria.size(), 1u);
    EXPECT_EQ(criteria.front().time_from, m_clock.WallSeconds());
    ASSERT_EQ(criteria.front().children.size(), 1u);
    EXPECT_TRUE(criteria.front().children.front().name.IsEmpty());
    EXPECT_EQ(criteria.front().children.front().track_id, (std::vector<int32_t>{4, 0, 5}));
}

TEST_F(SelectionStore, DamagedCountsAreHeldToTheSectionsPresent)
{
    // Counts of two thousand million would each mean that many section reads; they stop after the
    // highest numbered section there is, a gap before it read as an empty selection as before.
    WriteIni("[Custom]\nNumberOfCriteria=2000000000\nNumberOfBySelCriteria=2000000000\n"
             "[Custom#00]\nname=first\nitem_id=1\n"
             "[Custom#02]\nname=third\nitem_id=3\n"
             "[Custom#x]\nname=not numbered\nitem_id=4\n");
    // Sections #00 and #02 exist, so three selections are read: #01 is the gap, and #x, having no
    // number, is never reached.
    CustomSelectList criteria;
    CSelezionePersonale::GetCriteria(criteria);
    ASSERT_EQ(criteria.size(), 3u);
    EXPECT_EQ(criteria.front().name, "first");
    EXPECT_EQ(criteria.back().name, "third");
    CustomSelectList bySelection;
    CSelezionePersonale::GetBySelectionCriteria(bySelection);
    // The by-selection count is equally huge, yet the list reads as empty.
    EXPECT_TRUE(bySelection.empty());

    // A count below the sections present still reads only that many.
    Reload();
    WriteIni("[Custom]\nNumberOfCriteria=1\n[Custom#00]\nname=first\nitem_id=1\n[Custom#01]\nname=second\nitem_id=2\n");
    CSelezionePersonale::GetCriteria(criteria);
    ASSERT_EQ(criteria.size(), 1u);
    EXPECT_EQ(criteria.front().name, "first");
}

TEST_F(SelectionStore, ChampionshipAndTrackFilter)
{
    CSelezionePersonale::SetStyle(0);
    // -1 leaves a field unfiltered. A championship of -2 admits everything when the track is also
    // -2, but rejects even a matching test once a track is set.
    const struct { int champ, track; PROVA_DB test; bool admitted; } cases[] = {
        {-2, -2, Test(1, 1), true},  {-1, -1, Test(4, 9), true},  {7, -1, Test(7, 2), true},
        {7, -1, Test(8, 2), false},  {-1, 3, Test(9, 3), true},   {-1, 3, Test(9, 4), false},
        {7, 3, Test(7, 3), true},    {7, 3, Test(7, 4), false},   {-2, 3, Test(7, 3), false},
    };
    for (const auto& c : cases) {
        CSelezionePersonale::SetChampionship(c.champ);
        CSelezionePersonale::SetTrack(c.track);
        EXPECT_EQ(CSelezionePersonale::IsTestAdmitted(c.test), c.admitted) << c.champ << " " << c.track;
        // In this style, runs are never filtered.
        EXPECT_TRUE(CSelezionePersonale::IsRunAdmitted(Run(1)));
    }
}

TEST_F(SelectionStore, PeriodsCoverWholeCalendarDays)
{
    CSelezionePersonale::SetStyle(1);
    // Periods are bounded by the calendar days of the fake clock's current moment, not by that
    // moment itself.
    const int64_t todayStart = CTime(2026, 12, 14, 0, 0, 0).GetTime();
    const int64_t todayEnd = CTime(2026, 12, 14, 23, 59, 59).GetTime();
    const int64_t day = 86400;
    // 17 admits only today and 18 only yesterday, whose last second is todayStart - 1. 19 starts
    // at the beginning of the sixth day before today, and 22 reaches at least 365 days back. 16
    // admits an old test but not today's. 40 admits today.
    const struct { int period; int64_t date; bool admitted; } cases[] = {
        {17, todayStart, true},          {17, todayEnd, true},             {17, todayStart - 1, false},
        {18, todayStart - 1, true},      {18, todayStart - day, true},     {18, todayStart, false},
        {19, todayStart - 6 * day, true}, {19, todayStart - 6 * day - 1, false},
        {22, todayStart - 365 * day, true}, {16, CTime(1970, 7, 21, 1, 4, 7).GetTime(), true},
        {16, todayStart, false},         {40, todayStart, true},
    };
    for (const auto& c : cases) {
        CSelezionePersonale::SetPeriod(c.period);
        EXPECT_EQ(CSelezionePersonale::IsTestAdmitted(Test(1, 1, 1, 1, c.date)), c.admitted)
            << c.period << " " << c.date;
    }
}

TEST_F(SelectionStore, PersonalSelectionFilters)
{
    CustomSelectParam criteria = Selection(1);
    criteria.champ_ck = 1;
    criteria.champ_id = {7};
    criteria.racer_ck = 1;
    criteria.racer_id = {2, 3};
    CustomSelectParam empty = Selection(2, 1);
    empty.champ_ck = 1; // switched on with nothing listed: admits nothing
    criteria.children.push_back(empty);
    CSelezionePersonale::SetCriteria({criteria});
    CustomSelectParam runs = Selection(5);
    runs.selection = {11, 12};
    CSelezionePersonale::SetBySelectionCriteria({runs});
    CSelezionePersonale::SetStyle(2);

    // Selection 1 requires championship 7 and driver 2 or 3. Test(7, 1, 3) passes, while driver 4
    // or championship 8 fails, and runs stay unfiltered.
    CSelezionePersonale::SetCustomSelection(1);
    EXPECT_TRUE(CSelezionePersonale::IsTestAdmitted(Test(7, 1, 3)));
    EXPECT_FALSE(CSelezionePersonale::IsTestAdmitted(Test(7, 1, 4)));
    EXPECT_FALSE(CSelezionePersonale::IsTestAdmitted(Test(8, 1, 3)));
    EXPECT_TRUE(CSelezionePersonale::IsRunAdmitted(Run(99)));
    // Selection 2 is the child whose championship filter is on with an empty list, so it admits no
    // test.
    CSelezionePersonale::SetCustomSelection(2);
    EXPECT_FALSE(CSelezionePersonale::IsTestAdmitted(Test(7, 1, 3)));

    // 5 is in the by-selection list: every test passes, and only runs 11 and 12 are admitted.
    CSelezionePersonale::SetCustomSelection(5);
    EXPECT_TRUE(CSelezionePersonale::IsTestAdmitted(Test(8, 8, 8)));
    EXPECT_TRUE(CSelezionePersonale::IsRunAdmitted(Run(12)));
    EXPECT_FALSE(CSelezionePersonale::IsRunAdmitted(Run(13)));

    CSelezionePersonale::SetCustomSelection(77); // in neither list
    EXPECT_TRUE(CSelezionePersonale::IsTestAdmitted(Test(8, 8, 8)));
    // An unknown selection admits every test but no run.
    EXPECT_FALSE(CSelezionePersonale::IsRunAdmitted(Run(12)));
}

TEST_F(SelectionStore, SubSelectionIsPrunedToItsParent)
{
    CustomSelectParam parent = Selection(1);
    parent.selection = {1, 2, 3};
    CustomSelectParam child = Selection(2, 1);
    child.selection = {3, 4, 1, 4};
    CustomSelectParam grandchild = Selection(3, 2);
    grandchild.selection = {4, 3};
    child.children.push_back(grandchild);
    parent.children.push_back(child);
    CustomSelectList root{parent};

    CustomSelectParam& stored = root.front().children.front();
    // The child's runs {3, 4, 1, 4} are cut to those in the parent's {1, 2, 3}, giving {3, 1} in
    // the child's order. The grandchild's {4, 3} is then cut to the pruned child, leaving {3}. The
    // parent's run list is returned.
    std::vector<int32_t>* parentRuns = CSelezionePersonale::PruneSelectionToParent(stored, root);
    ASSERT_EQ(parentRuns, &root.front().selection);
    EXPECT_EQ(stored.selection, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(stored.children.front().selection, (std::vector<int32_t>{3}));
    // A top-level selection, or one whose child_of names no selection in the list, gets nullptr
    // and keeps its runs.
    EXPECT_EQ(CSelezionePersonale::PruneSelectionToParent(root.front(), root), nullptr);
    CustomSelectParam orphan = Selection(8, 42);
    EXPECT_EQ(CSelezionePersonale::PruneSelectionToParent(orphan, root), nullptr);
}

} // namespace
