/*
 * Predicts a run's elapsed time over a race span by fitting the speed-over-distance shape of a
 * stored reference table to the run's early speeds. PredictEt loads the table in use, then copies
 * and smooths the run, stretches and marks the reference, and scales the reference shape onto the
 * run from its first mark. It then turns the predicted speeds into predicted distances and
 * interpolates the times at the span's ends. The reference, run and predicted rows and both mark
 * arrays are members shared by these steps, each step reading what the previous one left.
 * SaveRunAsReference smooths, stretches and normalises a run into a new table and selects it.
 */
#include "runinfo/CPrevisioneET.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "runinfo/EtDefaultReference.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr const char* DEFAULT_REFERENCE = "Default";
constexpr const char* REFERENCE_FOLDER = "ETpred";
constexpr const char* REFERENCE_EXTENSION = ".etp";
constexpr size_t MIN_REFERENCE_LINES = 20;

// The distances a race's marks are found at, and the span its ET covers.
struct RaceMarks
{
    float first;
    float second;
    float third;
    float spanStart;
    float spanEnd;
};

// Any distance not listed uses the 660-ft marks; e.g. a 1000-ft race gets marks at 60, 330 and 660
// and the span 60..660.
RaceMarks MarksOfRace(int raceDistance)
{
    switch (raceDistance) {
    case 330:
        return {60.0f, 150.0f, 330.0f, 60.0f, 330.0f};
    case 1320:
        return {660.0f, 1000.0f, 1320.0f, 660.0f, 1320.0f};
    case 500:
        return {60.0f, 100.0f, 500.0f, 60.0f, 500.0f};
    default:
        return {60.0f, 330.0f, 660.0f, 60.0f, 660.0f};
    }
}

// Index 0 stands for "not found", so a scan never yields row 0: the last row at or below a distance
// is taken from the first row above it that is row 2 or later.
uint32_t LastRowAtOrBelow(const std::vector<ET_ROW>& rows, float distance)
{
    // Example: with distances 0, 30, 55, 65, a distance of 60 stops at row 3 and returns row 2. A
    // table that never passes the distance gives 0.
    for (size_t i = 2; i < rows.size(); ++i)
        if (rows[i].distance > distance)
            return static_cast<uint32_t>(i - 1);
    return 0;
}

// Row 0 is never returned, since 0 means not found.
uint32_t FirstRowAbove(const std::vector<ET_ROW>& rows, float distance)
{
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].distance > distance)
            return static_cast<uint32_t>(i);
    return 0;
}

// The three marks, or false when one is missing or the table's first row already lies beyond the
// first mark's distance (it starts too late for the race).
bool FindMarks(const std::vector<ET_ROW>& rows, const RaceMarks& race, uint32_t marks[3])
{
    marks[0] = LastRowAtOrBelow(rows, race.first);
    marks[1] = FirstRowAbove(rows, race.second);
    marks[2] = FirstRowAbove(rows, race.third);
    // Each mark must exist, and the table must start at or before the first mark, so the rows
    // around the first mark cover it.
    return marks[0] != 0 && marks[1] != 0 && marks[2] != 0 && rows[0].distance <= race.first;
}

// A k-point running mean in place, lowest row first, so each mean sees the rows already smoothed.
void Smooth(std::vector<ET_ROW>& rows, size_t points)
{
    // A table shorter than the window is left as it is. The first and last (points−1)/2 rows are
    // never changed. With 3 points, speeds 0, 0, 9 give row 1 a speed of 3.
    if (rows.size() < points)
        return;
    size_t half = (points - 1) / 2;
    for (size_t i = half; i + half < rows.size(); ++i) {
        float sum = 0.0f;
        for (size_t j = i - half; j <= i + half; ++j)
            sum += rows[j].speed;
        rows[i].speed = sum / static_cast<float>(points);
    }
}

void Stretch(std::vector<ET_ROW>& rows, float raceDistance)
{
    // Stretches only when the race reaches at or beyond the table's end. The extra 1 % leaves a
    // row strictly beyond the race distance, which FirstRowAbove needs when the third mark is the
    // race distance. Example: a table ending at 600 and a race of 660 give a factor of 1.111, so
    // the last row moves to 666.6.
    if (rows.empty() || raceDistance < rows.back().distance || rows.back().distance <= 0.0f)
        return;
    float factor = static_cast<float>(raceDistance * 1.01 / rows.back().distance);
    for (ET_ROW& row : rows)
        row.distance *= factor;
}

bool AllocRows(std::vector<ET_ROW>& rows, unsigned count)
{
    // The old buffer is released before the resize, so the old and new rows are never held
    // together. New rows are all zeros. On failure the vector is left empty; a count of 0 just
    // frees it.
    rows.clear();
    rows.shrink_to_fit();
    try {
        rows.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Splits on '\n' only, so a '\r' stays at a line's end. A final newline adds no empty line, but a
// blank line in the middle is kept.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

// The time into the run, in sample periods, at which the distances pass a point, interpolated
// between the rows either side; false when they never pass it.
bool TimeAtDistance(const std::vector<ET_ROW>& rows, uint32_t afterRow, uint32_t beforeRow, float point,
                    int samplePeriod, long long* time)
{
    // Example: row 10 at 55 ft, row 11 at 65 ft, point 60, period 10 give a fraction of 5 and a
    // time of 105. Equal distances give the row's own time. The finiteness and 1e15 checks keep
    // the conversion to long long in range.
    long double step = static_cast<long double>(rows[beforeRow].distance) - rows[afterRow].distance;
    long double fraction = 0.0L;
    if (step != 0.0L)
        fraction = std::trunc(static_cast<long double>(samplePeriod) * (static_cast<long double>(point) - rows[afterRow].distance) / step);
    if (!std::isfinite(fraction) || std::fabs(fraction) > 1e15L)
        return false;
    *time = static_cast<long long>(afterRow) * samplePeriod + static_cast<long long>(fraction);
    return true;
}

} // namespace

CPrevisioneET::CPrevisioneET()
{
    // Default is rewritten only when its path is missing or is a directory.
    CreateDirectory(GetExeFolderPath(REFERENCE_FOLDER));
    DWORD attributes = GetFileAttributes(GetReferencePath(DEFAULT_REFERENCE));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        WriteDefaultReference();
}

BOOL CPrevisioneET::GetReferenceName(CString& name) const
{
    theApp.ReadEtReference(name);
    return name.Compare(DEFAULT_REFERENCE) != 0 ? TRUE : FALSE;
}

BOOL CPrevisioneET::SetReferenceName(CString name) const
{
    theApp.WriteEtReference(name);
    CString stored;
    theApp.ReadEtReference(stored);
    return stored.Compare(name) == 0 ? TRUE : FALSE;
}

CString CPrevisioneET::GetReferencePath(CString name) const
{
    // The name is a copy, so the caller's text is not changed. Example: "a/b" becomes
    // ".../ETpred/a_b.etp". ListReferences passes "*" to get a wildcard pattern.
    name.Replace('/', '_');
    name.Replace('\\', '_');
    return GetExeFolderPath(REFERENCE_FOLDER) + "/" + name + REFERENCE_EXTENSION;
}

BOOL CPrevisioneET::ListReferences(CStringList* names) const
{
    if (names == nullptr)
        return FALSE;
    names->RemoveAll();
    CFileFind finder;
    BOOL more = finder.FindFile(GetReferencePath("*"));
    while (more) {
        // The next-file result is saved before the current file is handled, so the file found by
        // the last call is still listed.
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        CString fileName = finder.GetFileName();
        // Drops the four characters of ".etp".
        names->AddTail(fileName.Left(fileName.GetLength() - 4));
    }
    return names->IsEmpty() ? FALSE : TRUE;
}

BOOL CPrevisioneET::LoadReference()
{
    CString name;
    GetReferenceName(name);
    std::string text;
    if (!platform::core::ReadWholeFile(GetReferencePath(name).GetString(), text)) {
        // Default becomes the stored name even when its own file then fails to read.
        SetReferenceName(DEFAULT_REFERENCE);
        if (!platform::core::ReadWholeFile(GetReferencePath(DEFAULT_REFERENCE).GetString(), text))
            return FALSE;
    }
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < MIN_REFERENCE_LINES)
        return FALSE;
    if (!AllocReference(static_cast<unsigned>(lines.size())))
        return FALSE;
    for (size_t i = 0; i < lines.size(); ++i) {
        int index = 0;
        ET_ROW& row = m_reference[i];
        // Each line is an index, distance, speed and normalised value, separated by tabs. The
        // index is read and discarded, so rows follow line order. A line that does not parse keeps
        // the zeros of a new row for the fields it lacks.
        std::sscanf(lines[i].c_str(), "%d\t%f\t%f\t%f", &index, &row.distance, &row.speed, &row.normalised);
    }
    return TRUE;
}

BOOL CPrevisioneET::WriteDefaultReference() const
{
    std::string text;
    // The lines are joined with no separator added.
    for (const char* line : ET_DEFAULT_REFERENCE_LINES)
        text += line;
    return platform::core::WriteFileAtomically(GetReferencePath(DEFAULT_REFERENCE).GetString(), text) ? TRUE : FALSE;
}

void CPrevisioneET::PredictEt(const float* distances, const float* speeds, unsigned count, int raceDistance,
                              int samplePeriod, float* predictedSpeeds, int* elapsedTime)
{
    if (!LoadReference())
        return;
    // count is trusted: both arrays, and predictedSpeeds when given, must hold count values.
    if (distances == nullptr || speeds == nullptr || !AllocRun(count) || !AllocPredicted(count))
        return;
    CopyRun(distances, speeds);
    if (!PrepareReference(raceDistance) || !ComputePrediction())
        return;

    RaceMarks race = MarksOfRace(raceDistance);
    // These marks are searched in the predicted distances built by ComputePrediction, not the
    // run's.
    uint32_t start = LastRowAtOrBelow(m_predicted, race.spanStart);
    uint32_t end = FirstRowAbove(m_predicted, race.spanEnd);
    long long timeAtStart = 0;
    long long timeAtEnd = 0;
    // Each end is interpolated between its row and the neighbour on the far side of the span
    // point.
    if (start == 0 || end == 0 || !TimeAtDistance(m_predicted, start, start + 1, race.spanStart, samplePeriod, &timeAtStart) ||
        !TimeAtDistance(m_predicted, end - 1, end, race.spanEnd, samplePeriod, &timeAtEnd))
        return;

    // Times are row index × samplePeriod, so the difference is in samplePeriod's unit.
    long long elapsed = timeAtEnd - timeAtStart;
    if (elapsed < INT32_MIN || elapsed > INT32_MAX)
        return;
    if (elapsedTime != nullptr)
        *elapsedTime = static_cast<int>(elapsed);
    if (predictedSpeeds != nullptr)
        for (size_t i = 0; i < m_predicted.size(); ++i)
            predictedSpeeds[i] = m_predicted[i].speed;
}

BOOL CPrevisioneET::SaveRunAsReference(const float* distances, const float* speeds, unsigned count, int raceDistance,
                                       CString runName, CString secondName)
{
    CString name;
    // The two names are joined with '_'. Path separators in them are replaced by GetReferencePath.
    name.Format("%s_%s", runName, secondName);
    CString path = GetReferencePath(name);
    if (distances == nullptr || speeds == nullptr)
        return FALSE;

    std::vector<ET_ROW> table;
    if (!AllocRows(table, count))
        return FALSE;
    for (unsigned i = 0; i < count; ++i)
        table[i] = {distances[i], speeds[i], 0.0f};
    // Three passes with widening windows, each working on the previous pass's output.
    Smooth(table, 3);
    Smooth(table, 5);
    Smooth(table, 7);
    Stretch(table, static_cast<float>(raceDistance));

    uint32_t marks[3];
    if (!FindMarks(table, MarksOfRace(raceDistance), marks))
        return FALSE;
    float firstSpeed = table[marks[0]].speed;
    float spread = table[marks[2]].speed - firstSpeed;
    // A run whose speed does not rise between its marks has no shape to scale to.
    if (spread == 0.0f)
        return FALSE;
    // Example: a speed of 40 at the first mark and 100 at the third give 0.5 to a row at 70. Rows
    // outside the marks keep 0.
    for (uint32_t i = marks[0]; i <= marks[2]; ++i)
        table[i].normalised = (table[i].speed - firstSpeed) / spread;

    std::string text;
    char line[128];
    for (size_t i = 0; i < table.size(); ++i) {
        // The same tab-separated layout that LoadReference scans.
        std::snprintf(line, sizeof line, "%d\t%f\t%f\t%f\n", static_cast<int>(i), table[i].distance, table[i].speed,
                      table[i].normalised);
        text += line;
    }
    if (!platform::core::WriteFileAtomically(path.GetString(), text)) {
        path = GetReferencePath(DEFAULT_REFERENCE);
        if (!platform::core::WriteFileAtomically(path.GetString(), text))
            return FALSE;
    }
    // The name comes from the path actually written, so after the fallback the stored name is
    // Default, and any separators already appear as '_'.
    CString fileName = path.Mid(path.ReverseFind('/') + 1);
    SetReferenceName(fileName.Left(fileName.GetLength() - 4));
    return TRUE;
}

BOOL CPrevisioneET::AllocReference(unsigned count)
{
    return AllocRows(m_reference, count) ? TRUE : FALSE;
}

BOOL CPrevisioneET::AllocRun(unsigned count)
{
    return AllocRows(m_run, count) ? TRUE : FALSE;
}

BOOL CPrevisioneET::AllocPredicted(unsigned count)
{
    return AllocRows(m_predicted, count) ? TRUE : FALSE;
}

void CPrevisioneET::FreeReference()
{
    // Each Free call empties its vector and gives back its buffer through a count of 0.
    AllocRows(m_reference, 0);
}

void CPrevisioneET::FreeRun()
{
    AllocRows(m_run, 0);
}

void CPrevisioneET::FreePredicted()
{
    AllocRows(m_predicted, 0);
}

void CPrevisioneET::StretchReference(float raceDistance)
{
    Stretch(m_reference, raceDistance);
}

void CPrevisioneET::CopyRun(const float* distances, const float* speeds)
{
    // The predicted rows get the raw run, while the run rows are smoothed below. Predicted rows
    // before the first mark therefore keep the raw values.
    for (size_t i = 0; i < m_run.size() && i < m_predicted.size(); ++i) {
        m_run[i] = {distances[i], speeds[i], 0.0f};
        m_predicted[i] = m_run[i];
    }
    for (size_t points : {3, 5, 7, 9})
        Smooth(m_run, points);
}

BOOL CPrevisioneET::PrepareReference(int raceDistance)
{
    // Stretching comes before the search, so the third mark can find a row beyond it.
    StretchReference(static_cast<float>(raceDistance));
    RaceMarks race = MarksOfRace(raceDistance);
    bool referenceMarked = FindMarks(m_reference, race, m_referenceMark);
    bool runMarked = FindMarks(m_run, race, m_runMark);
    if (!referenceMarked || !runMarked)
        return FALSE;

    // The spread is taken before the 3- and 5-point passes, so afterwards the third mark's value
    // is near 1 rather than exactly 1.
    float spread = m_reference[m_referenceMark[2]].speed - m_reference[m_referenceMark[0]].speed;
    if (spread == 0.0f)
        return FALSE;
    Smooth(m_reference, 3);
    Smooth(m_reference, 5);
    float firstSpeed = m_reference[m_referenceMark[0]].speed;
    for (uint32_t i = m_referenceMark[0]; i <= m_referenceMark[2]; ++i)
        m_reference[i].normalised = static_cast<float>(static_cast<double>(m_reference[i].speed) / spread -
                                                       static_cast<double>(firstSpeed) / spread);
    return TRUE;
}

BOOL CPrevisioneET::ComputePrediction()
{
    uint32_t runFirst = m_runMark[0];
    uint32_t runSecond = m_runMark[1];
    float referenceSecond = m_reference[m_referenceMark[1]].normalised;
    if (referenceSecond == 0.0f)
        return FALSE;
    // Scales the reference shape so that the gain up to the second mark matches the run's.
    // Example: run speeds 40 and 70 at its marks with a reference value of 0.3 give a scale of
    // 100, so a shape value of 1 predicts 140.
    float scale = static_cast<float>((static_cast<double>(m_run[runSecond].speed) - m_run[runFirst].speed) / referenceSecond);
    float offset = 0.0f;
    float baseSpeed = m_run[runFirst].speed;

    for (size_t i = runFirst; i < m_run.size(); ++i) {
        float distance = m_run[i].distance;
        // The search starts at the reference's first mark, which is at least 1, so upper − 1 is
        // always a valid row.
        size_t upper = m_referenceMark[0];
        while (upper < m_reference.size() && m_reference[upper].distance <= distance)
            ++upper;
        double normalised;
        if (upper == m_reference.size()) {
            // Beyond the table's end the reference's last shape value holds.
            normalised = m_reference.back().normalised;
        } else {
            const ET_ROW& below = m_reference[upper - 1];
            const ET_ROW& above = m_reference[upper];
            double step = static_cast<double>(above.distance) - below.distance;
            normalised = step == 0.0 ? above.normalised
                                     : below.normalised + (static_cast<double>(above.normalised) - below.normalised) *
                                                              (distance - below.distance) / step;
        }
        float predicted = static_cast<float>(normalised * scale + baseSpeed + offset);
        // After the second mark, each shortfall below the real speed raises the offset for all
        // later rows; it never falls. The current row is stored without its own raise.
        if (i > runSecond && predicted < m_run[i].speed)
            offset = static_cast<float>(static_cast<double>(offset) + (m_run[i].speed - predicted));
        m_predicted[i].speed = predicted;
    }

    m_predicted[runFirst].distance = m_run[runFirst].distance;
    for (size_t j = runFirst + 1; j < m_run.size(); ++j) {
        float previousSpeed = m_run[j - 1].speed;
        if (previousSpeed > 0.0f) {
            // The run's time for each step is reused at the predicted speed. Example: a run moving
            // 10 ft at 50 takes 0.2, and a predicted speed of 60 advances 12 ft. A non-positive
            // previous run speed sets that row's distance to 0.
            float timeStep = static_cast<float>((static_cast<double>(m_run[j].distance) - m_run[j - 1].distance) / previousSpeed);
            m_predicted[j].distance = m_predicted[j - 1].distance + timeStep * m_predicted[j - 1].speed;
        } else {
            m_predicted[j].distance = 0.0f;
        }
    }
    return TRUE;
}

uint32_t CPrevisioneET::GetReferenceMark(int number) const
{
    // Any number outside 1..3 gives 0, the same value as a mark not found.
    return number >= 1 && number <= 3 ? m_referenceMark[number - 1] : 0;
}

uint32_t CPrevisioneET::GetRunMark(int number) const
{
    return number >= 1 && number <= 3 ? m_runMark[number - 1] : 0;
}
