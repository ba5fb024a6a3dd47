#include "runinfo/CPrevisioneET.h"

#include "app/CVelloranApp.h"
#include "platform/core/FileSystem.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SENTINEL = -12345;

// A table file's text: one "%d\t%f\t%f\t%f" line per row.
std::string TableText(const std::vector<ET_ROW>& rows)
{
    std::string text;
    char line[128];
    for (size_t i = 0; i < rows.size(); ++i) {
        std::snprintf(line, sizeof line, "%d\t%f\t%f\t%f\n", static_cast<int>(i), rows[i].distance, rows[i].speed,
                      rows[i].normalised);
        text += line;
    }
    return text;
}

// Rows on the distance grid 4 + 7 i ft with a speed linear in distance. On this grid the marks of
// the 660-ft race lie at 60 ft (row 8), 333 ft (row 47) and 662 ft (row 94), whatever the slope.
struct RunSamples
{
    std::vector<float> distances;
    std::vector<float> speeds;
};

RunSamples LinearRun(int rows, float speedAtZero, float slope)
{
    RunSamples run;
    for (int i = 0; i < rows; ++i) {
        float distance = 4.0f + 7.0f * static_cast<float>(i);
        run.distances.push_back(distance);
        run.speeds.push_back(speedAtZero + slope * distance);
    }
    return run;
}

// A reference of that shape, its normalised column 0 at 60 ft and 1 at 662 ft.
std::vector<ET_ROW> LinearTable(int rows, float speedAtZero, float slope)
{
    RunSamples run = LinearRun(rows, speedAtZero, slope);
    std::vector<ET_ROW> table;
    for (size_t i = 0; i < run.distances.size(); ++i)
        table.push_back({run.distances[i], run.speeds[i], (run.distances[i] - 60.0f) / 602.0f});
    return table;
}

// A run sampled every 10 ms from a standing start: constant thrust against air drag, speed in ft/s.
RunSamples PhysicalRun(int rows)
{
    RunSamples run;
    float distance = 0.0f;
    float speed = 0.0f;
    for (int i = 0; i < rows; ++i) {
        run.distances.push_back(distance);
        run.speeds.push_back(speed);
        float acceleration = 40.0f - 0.00035f * speed * speed;
        distance += speed * 0.01f + 0.5f * acceleration * 0.0001f;
        speed += acceleration * 0.01f;
    }
    return run;
}

// The run's own time from 60 to 660 ft, interpolated between samples 10 ms apart.
double MeasuredEt(const RunSamples& run)
{
    auto timeAt = [&](float point) {
        for (size_t i = 1; i < run.distances.size(); ++i)
            if (run.distances[i] > point)
                return 10.0 * ((i - 1) + (point - run.distances[i - 1]) / (run.distances[i] - run.distances[i - 1]));
        return -1.0;
    };
    return timeAt(660.0f) - timeAt(60.0f);
}

class CPrevisioneETTest : public ::testing::Test
{
protected:
    void WriteTable(const std::string& name, const std::string& text)
    {
        m_home.Folder().WriteFile("ETpred/" + name + ".etp", text);
    }
    void UseTable(const std::string& name, const std::string& text)
    {
        WriteTable(name, text);
        ASSERT_TRUE(m_et.SetReferenceName(name.c_str()));
    }
    int Predict(const RunSamples& run, int raceDistance, std::vector<float>* predicted = nullptr)
    {
        int et = SENTINEL;
        m_et.PredictEt(run.distances.data(), run.speeds.data(), static_cast<unsigned>(run.distances.size()),
                       raceDistance, 10, predicted ? predicted->data() : nullptr, &et);
        return et;
    }

    trov::test::TempProgramHome m_home;
    CPrevisioneET m_et;
};

TEST_F(CPrevisioneETTest, DefaultTableIsWrittenOnFirstUseWithItsShape)
{
    ASSERT_TRUE(m_home.Folder().Exists("ETpred/Default.etp"));
    std::istringstream text(m_home.Folder().ReadFile("ETpred/Default.etp"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 213u);
    const char* fixed[][2] = {
        {"0", "0\t58.750\t23.604\t0.000"},        {"1", "1\t60.536\t24.025\t0.017"},
        {"2", "2\t62.293\t24.272\t0.027"},        {"22", "22\t100.986\t28.949\t0.212"},
        {"44", "44\t150.381\t32.876\t0.368"},     {"111", "111\t332.459\t41.372\t0.706"},
        {"165", "165\t502.059\t45.900\t0.886"},   {"211", "211\t658.475\t48.669\t0.996"},
        {"212", "212\t661.963\t48.768\t1.000"},
    };
    for (const auto& row : fixed)
        EXPECT_EQ(lines[std::stoul(row[0])], row[1]);

    double previousDistance = 0.0;
    double previousSpeed = 0.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        int index = -1;
        double distance = 0.0, speed = 0.0, normalised = 0.0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d\t%lf\t%lf\t%lf", &index, &distance, &speed, &normalised), 4);
        EXPECT_EQ(index, static_cast<int>(i));
        EXPECT_NEAR(normalised, (speed - 23.604) / (48.768 - 23.604), 0.0005 + 1e-9) << i;
        if (i > 0) {
            EXPECT_GE(distance - previousDistance, 1.757 - 1e-6) << i;
            EXPECT_LE(distance - previousDistance, 3.488 + 1e-6) << i;
            EXPECT_GE(speed, previousSpeed) << i;
        }
        previousDistance = distance;
        previousSpeed = speed;
    }

    // An existing Default table is the user's: a new predictor leaves it alone.
    WriteTable("Default", "changed\n");
    CPrevisioneET second;
    EXPECT_EQ(m_home.Folder().ReadFile("ETpred/Default.etp"), "changed\n");
}

TEST_F(CPrevisioneETTest, BuiltInTableMarksPerRace)
{
    struct Case
    {
        int race;
        uint32_t marks[3];
    } cases[] = {
        {330, {1, 44, 111}},
        {660, {1, 111, 212}},
        {150, {1, 111, 212}},
        {500, {1, 22, 165}},
    };
    RunSamples run = PhysicalRun(900);
    for (const auto& c : cases) {
        Predict(run, c.race);
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(m_et.GetReferenceMark(m), c.marks[m - 1]) << c.race << " mark " << m;
        EXPECT_FLOAT_EQ(m_et.GetReferenceRows().back().distance, 661.963f) << c.race;
    }

    // A quarter-mile race stretches the table to end 1 % beyond it before the marks are sought.
    Predict(run, 1320);
    float factor = static_cast<float>(1320 * 1.01 / 661.963f);
    EXPECT_NEAR(factor, 2.01401f, 1e-5f);
    EXPECT_FLOAT_EQ(m_et.GetReferenceRows().front().distance, 58.750f * factor);
    EXPECT_FLOAT_EQ(m_et.GetReferenceRows().back().distance, 661.963f * factor);
}

TEST_F(CPrevisioneETTest, RunOfTheReferenceShapeIsPredictedAsItRan)
{
    // Reference and run share the shape (speed linear in distance) but not its scale, so the
    // prediction must give back the run's own speeds. ET: from row 8 (exactly 60 ft) to
    // 93 rows + 5/7 of a row (655 ft + 5 ft), truncated: 930 + 7 - 80.
    UseTable("Linear", TableText(LinearTable(121, 20.0f, 0.03f)));
    RunSamples run = LinearRun(100, 30.0f, 0.05f);
    std::vector<float> predicted(run.speeds.size(), -1.0f);
    EXPECT_EQ(Predict(run, 660, &predicted), 857);
    EXPECT_EQ(m_et.GetRunMark(1), 8u);
    EXPECT_EQ(m_et.GetRunMark(2), 47u);
    EXPECT_EQ(m_et.GetRunMark(3), 94u);
    for (size_t i = 0; i < predicted.size(); ++i)
        EXPECT_NEAR(predicted[i], run.speeds[i], 1e-3f) << i;

    // Without an array for the speeds the ET is still written.
    EXPECT_EQ(Predict(run, 660), 857);
}

TEST_F(CPrevisioneETTest, ConstantSpeedRunKeepsItsOwnDistances)
{
    // No rise between the marks gives a scale of 0: the prediction is the run itself, and each end
    // of the span is truncated on its own: (940 + trunc(20/7)) - (80 + trunc(40/7)) = 942 - 85.
    RunSamples run;
    for (int i = 0; i < 110; ++i) {
        run.distances.push_back(7.0f * static_cast<float>(i));
        run.speeds.push_back(35.0f);
    }
    std::vector<float> predicted(run.speeds.size());
    EXPECT_EQ(Predict(run, 660, &predicted), 857);
    for (float speed : predicted)
        EXPECT_FLOAT_EQ(speed, 35.0f);
}

TEST_F(CPrevisioneETTest, PredictionIsLiftedWhereTheRunOutpacesIt)
{
    UseTable("Linear", TableText(LinearTable(121, 20.0f, 0.03f)));
    // Beyond 400 ft the run gains speed twice as fast as its shape predicts.
    RunSamples run = LinearRun(100, 30.0f, 0.05f);
    for (size_t i = 0; i < run.speeds.size(); ++i)
        if (run.distances[i] > 400.0f)
            run.speeds[i] += 0.05f * (run.distances[i] - 400.0f);
    std::vector<float> predicted(run.speeds.size());
    EXPECT_NE(Predict(run, 660, &predicted), SENTINEL);

    const std::vector<ET_ROW>& smoothed = m_et.GetRunRows();
    for (size_t i = m_et.GetRunMark(2) + 2; i < predicted.size(); ++i)
        EXPECT_GE(predicted[i], smoothed[i - 1].speed - 1e-3f) << i;
    EXPECT_GT(predicted.back(), 30.0f + 0.05f * run.distances.back() + 10.0f);
}

TEST_F(CPrevisioneETTest, StopsAndRunsBeyondTheTable)
{
    // The run goes on past the table's last row (it holds its last shape value there) and then
    // stands still, its logger reading just below 0: a row after a speed of 0 or below gets a
    // predicted distance of 0.
    UseTable("Linear", TableText(LinearTable(100, 20.0f, 0.03f)));
    RunSamples run = LinearRun(140, 30.0f, 0.05f);
    for (size_t i = 120; i < run.speeds.size(); ++i) {
        run.distances[i] = run.distances[119];
        run.speeds[i] = -1.0f;
    }
    EXPECT_EQ(Predict(run, 660), 857);
    const std::vector<ET_ROW>& smoothed = m_et.GetRunRows();
    const std::vector<ET_ROW>& predicted = m_et.GetPredictedRows();
    int stopped = 0;
    for (size_t j = m_et.GetRunMark(1) + 1; j < smoothed.size(); ++j)
        if (smoothed[j - 1].speed <= 0.0f) {
            EXPECT_EQ(predicted[j].distance, 0.0f) << j;
            ++stopped;
        }
    EXPECT_GT(stopped, 0);
}

TEST_F(CPrevisioneETTest, UndefinedPredictionsLeaveTheCallersFieldsAlone)
{
    std::vector<ET_ROW> linear = LinearTable(121, 20.0f, 0.03f);
    std::vector<ET_ROW> flat = linear;
    for (ET_ROW& row : flat)
        row.speed = 25.0f;
    std::vector<ET_ROW> lateStart = linear;
    for (ET_ROW& row : lateStart)
        row.distance += 100.0f;
    RunSamples fullRun = LinearRun(100, 30.0f, 0.05f);
    RunSamples shortRun = LinearRun(90, 30.0f, 0.05f); // ends at 627 ft
    RunSamples lateRun = LinearRun(100, 30.0f, 0.05f);
    for (float& distance : lateRun.distances)
        distance += 100.0f;

    struct Case
    {
        const char* what;
        std::string table;
        const RunSamples& run;
    } cases[] = {
        {"19 lines", TableText(std::vector<ET_ROW>(linear.begin(), linear.begin() + 19)), fullRun},
        {"flat reference", TableText(flat), fullRun},
        {"reference starting beyond 60 ft", TableText(lateStart), fullRun},
        {"run ending before the finish", TableText(linear), shortRun},
        {"run starting beyond 60 ft", TableText(linear), lateRun},
    };
    for (const auto& c : cases) {
        UseTable("Case", c.table);
        std::vector<float> predicted(c.run.speeds.size(), -1.0f);
        EXPECT_EQ(Predict(c.run, 660, &predicted), SENTINEL) << c.what;
        EXPECT_EQ(predicted.front(), -1.0f) << c.what;
    }

    // Exactly 20 lines make a table.
    UseTable("Case", TableText(std::vector<ET_ROW>(linear.begin(), linear.begin() + 20)));
    EXPECT_TRUE(m_et.LoadReference());
    EXPECT_EQ(m_et.GetReferenceRows().size(), 20u);
}

TEST_F(CPrevisioneETTest, TableLinesParseLeniently)
{
    // Any white space separates the fields, CR LF ends lines, the index is ignored, and fields
    // that do not parse stay 0.
    std::string text = "7 10.5 20.25 0.5\r\n";
    text += "x\t1\t2\t3\n";
    text += "2\t30\tfast\t1\n";
    for (int i = 3; i < 20; ++i)
        text += std::to_string(i) + "\t" + std::to_string(10 * i) + "\t1\t0\n";
    UseTable("Loose", text);
    ASSERT_TRUE(m_et.LoadReference());
    const std::vector<ET_ROW>& rows = m_et.GetReferenceRows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_FLOAT_EQ(rows[0].distance, 10.5f);
    EXPECT_FLOAT_EQ(rows[0].speed, 20.25f);
    EXPECT_FLOAT_EQ(rows[0].normalised, 0.5f);
    EXPECT_EQ(rows[1].distance, 0.0f);
    EXPECT_FLOAT_EQ(rows[2].distance, 30.0f);
    EXPECT_EQ(rows[2].speed, 0.0f);
    EXPECT_EQ(rows[2].normalised, 0.0f);
}

TEST_F(CPrevisioneETTest, MissingTablesFallBackToDefault)
{
    // A stored name whose file is gone reads as Default, and the setting is rewritten.
    ASSERT_TRUE(m_et.SetReferenceName("Gone"));
    ASSERT_TRUE(m_et.LoadReference());
    EXPECT_EQ(m_et.GetReferenceRows().size(), 213u);
    CString name;
    EXPECT_FALSE(m_et.GetReferenceName(name));
    EXPECT_EQ(name, "Default");

    // Without Default too nothing loads and nothing is written.
    ASSERT_TRUE(DeleteFile((m_home.Path() + "/ETpred/Default.etp").c_str()));
    ASSERT_TRUE(m_et.SetReferenceName("Gone"));
    EXPECT_FALSE(m_et.LoadReference());
    EXPECT_EQ(Predict(PhysicalRun(900), 660), SENTINEL);
}

TEST_F(CPrevisioneETTest, SavedRunRoundTripsAsAReference)
{
    RunSamples run = PhysicalRun(900);
    ASSERT_GT(run.distances.back(), 700.0f);
    ASSERT_TRUE(m_et.SaveRunAsReference(run.distances.data(), run.speeds.data(),
                                        static_cast<unsigned>(run.distances.size()), 660, "RunSamples 3", "Test/B"));

    // The name's separator cannot lead out of the folder.
    CString name;
    EXPECT_TRUE(m_et.GetReferenceName(name));
    EXPECT_EQ(name, "RunSamples 3_Test_B");
    EXPECT_EQ(m_et.GetReferencePath(name), CString((m_home.Path() + "/ETpred/RunSamples 3_Test_B.etp").c_str()));
    ASSERT_TRUE(m_home.Folder().Exists("ETpred/RunSamples 3_Test_B.etp"));

    ASSERT_TRUE(m_et.LoadReference());
    const std::vector<ET_ROW>& rows = m_et.GetReferenceRows();
    ASSERT_EQ(rows.size(), run.distances.size());
    float firstNormalised = -1.0f, lastNormalised = -1.0f;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].distance > 60.0f && firstNormalised < 0.0f)
            firstNormalised = rows[i - 1].normalised;
        if (rows[i].distance > 660.0f && lastNormalised < 0.0f)
            lastNormalised = rows[i].normalised;
    }
    EXPECT_FLOAT_EQ(firstNormalised, 0.0f);
    EXPECT_FLOAT_EQ(lastNormalised, 1.0f);

    // The run predicted against its own shape comes out close to its measured time.
    int et = Predict(run, 660);
    ASSERT_NE(et, SENTINEL);
    EXPECT_NEAR(et, MeasuredEt(run), 0.01 * MeasuredEt(run));

    CStringList names;
    ASSERT_TRUE(m_et.ListReferences(&names));
    std::vector<std::string> listed;
    for (POSITION p = names.GetHeadPosition(); p != nullptr;)
        listed.push_back(names.GetNext(p).GetString());
    EXPECT_EQ(listed, (std::vector<std::string>{"Default", "RunSamples 3_Test_B"}));

    // Choosing a table, then deleting it, leaves Default alone on the list.
    EXPECT_TRUE(m_et.SetReferenceName("Default"));
    EXPECT_FALSE(m_et.GetReferenceName(name));
    ASSERT_TRUE(DeleteFile(m_et.GetReferencePath("RunSamples 3_Test_B")));
    ASSERT_TRUE(m_et.ListReferences(&names));
    EXPECT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names.GetHead(), "Default");
    EXPECT_FALSE(m_et.ListReferences(nullptr));
}

TEST_F(CPrevisioneETTest, RunsThatCannotBeReferencesWriteNothing)
{
    RunSamples shortRun = PhysicalRun(900);
    shortRun.distances.resize(300); // well short of 330 ft
    shortRun.speeds.resize(300);
    ASSERT_LT(shortRun.distances.back(), 330.0f);
    RunSamples standing;
    for (int i = 0; i < 100; ++i) {
        standing.distances.push_back(10.0f * static_cast<float>(i));
        standing.speeds.push_back(50.0f);
    }
    struct Case
    {
        const char* what;
        const RunSamples& run;
        int race;
    } cases[] = {
        // (a run short of a 330, 500, 660 or 1320 race is stretched onto it; 150 marks at 660 ft)
        {"short of its third mark", shortRun, 150},
        {"no rise between its marks", standing, 660},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(m_et.SaveRunAsReference(c.run.distances.data(), c.run.speeds.data(),
                                             static_cast<unsigned>(c.run.distances.size()), c.race, "R", "T"))
            << c.what;
        EXPECT_FALSE(m_home.Folder().Exists("ETpred/R_T.etp")) << c.what;
    }
    CString name;
    EXPECT_FALSE(m_et.GetReferenceName(name));
}

TEST_F(CPrevisioneETTest, UnwritableReferenceOverwritesDefault)
{
    // A folder where the table's file should go keeps it from being created.
    ASSERT_TRUE(CreateDirectory((m_home.Path() + "/ETpred/R_T.etp").c_str()));
    RunSamples run = PhysicalRun(900);
    ASSERT_TRUE(m_et.SaveRunAsReference(run.distances.data(), run.speeds.data(),
                                        static_cast<unsigned>(run.distances.size()), 660, "R", "T"));
    CString name;
    EXPECT_FALSE(m_et.GetReferenceName(name));
    ASSERT_TRUE(m_et.LoadReference());
    EXPECT_EQ(m_et.GetReferenceRows().size(), run.distances.size());

    // The folder is no table; with Default gone nothing is listed.
    CStringList names;
    ASSERT_TRUE(m_et.ListReferences(&names));
    EXPECT_EQ(names.GetCount(), 1);
    ASSERT_TRUE(DeleteFile(m_et.GetReferencePath("Default")));
    EXPECT_FALSE(m_et.ListReferences(&names));
    EXPECT_TRUE(names.IsEmpty());
}

} // namespace
