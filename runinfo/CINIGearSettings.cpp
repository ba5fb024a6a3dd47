/*
 * Reads tire sizes, drive and driven tooth counts, and per-gear and final-drive tooth counts and
 * ratios from an INI file beside the executable. Any section whose count is missing gets its
 * defaults written first. It then builds sorted tables of every combination. The constructor sets
 * each list's comparison function before LoadAll, because LoadAll sorts. LoadLists must run before
 * BuildCombinations, since the tables are built from the lists. The Add methods refuse duplicates
 * and rewrite the whole section, but they do not rebuild the tables. The dialog's placement is
 * kept in the same file.
 */
#include "runinfo/CINIGearSettings.h"

#include "app/CQORGestioneUtility.h"
#include "channels/RoundingAndFormatting.h"
#include "platform/core/PrivateProfile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr LPCTSTR INI_NAME = "INIGearSettings.ini";
constexpr LPCTSTR TEETH_COUNT_KEY = "Nruote";
constexpr LPCTSTR TIRE_COUNT_KEY = "Nsizes";
constexpr LPCTSTR TEETH_KEY = "Gear_%04d";
constexpr LPCTSTR TIRE_KEY = "Tire_%04d";
constexpr LPCTSTR DIALOG_SECTION = "Dialog";

// Written into a section whose count is missing. LoadTeeth holds its default texts in a
// four-element array, so a default list passed to it must not exceed four entries.
constexpr WORD DEFAULT_DRIVE[] = {11, 13, 16, 18};
constexpr WORD DEFAULT_DRIVEN[] = {70, 80, 85, 90};
constexpr float DEFAULT_TIRES[] = {55.0f, 56.0f, 56.5f, 58.0f, 60.0f};
constexpr float DEFAULT_RATIOS[] = {2.56f, 2.52f, 2.2f};

constexpr float TIRE_TOLERANCE = 0.009999f;
// Counts are stored as 16-bit values; a damaged larger count must not make a load read for ever.
constexpr int MAX_ENTRY_COUNT = 65535;
constexpr int DIALOG_MARGIN = 50;

// Builds a key or section name from a printf format, e.g. Numbered("Gear_%04d", 7) gives
// "Gear_0007".
CString Numbered(LPCTSTR format, int index)
{
    CString text;
    text.Format(format, index);
    return text;
}

// Used both for default tire entries and for saving, so every tire written goes through the same
// two-decimal formatting.
CString TireText(float inches)
{
    CString text;
    FormatFloatTrimmed(text, inches, 2);
    return text;
}

} // namespace

CINIGearSettings::CINIGearSettings() : iniPath(GetPathInExeFolder(INI_NAME))
{
    tires.SetCompareFunction(CompareFloat);
    driveGears.SetCompareFunction(CompareWord);
    drivenGears.SetCompareFunction(CompareWord);
    ratios.SetCompareFunction(CompareRapporto);
    for (int g = 0; g < GEARBOX_GEARS; ++g) {
        gearDrive[g].SetCompareFunction(CompareWord);
        gearDriven[g].SetCompareFunction(CompareWord);
        gearRatio[g].SetCompareFunction(CompareFloat);
        compoundByTeeth[g].SetCompareFunction(CompareRapportoComplesso);
        compoundByRatio[g].SetCompareFunction(CompareRapportoComplesso);
    }
    finalDrive.SetCompareFunction(CompareWord);
    finalDriven.SetCompareFunction(CompareWord);
    finalRatio.SetCompareFunction(CompareFloat);
    // Construction already reads the file and may write defaults into it.
    LoadAll();
}

// Order matters: the combination tables are built from the lists loaded just before. The
// gear-count result is dropped here.
void CINIGearSettings::LoadAll()
{
    LoadLists();
    BuildCombinations();
    ReadGearCount();
}

void CINIGearSettings::LoadLists()
{
    LoadTires();
    // KeepInRange drops an empty or out-of-range entry. The gearbox lists below use KeepAlways,
    // which stores the clamped or default value instead: "120" becomes 100 and "abc" becomes 10.
    LoadTeeth(driveGears, "Drive", DEFAULT_DRIVE, 4, 8, 50, 18, EntryRule::KeepInRange);
    LoadTeeth(drivenGears, "Driven", DEFAULT_DRIVEN, 4, 50, 100, 80, EntryRule::KeepInRange);
    // A file edited by hand may be out of order; the duplicate checks search these lists.
    tires.Sort();
    driveGears.Sort();
    drivenGears.Sort();
    for (int g = 0; g < GEARBOX_GEARS; ++g) {
        // Numbered gives sections such as "Drive_Gear_03". Their minimum of 0 lets a zero tooth
        // count through, which BuildCombinations skips as a divisor.
        LoadTeeth(gearDrive[g], Numbered("Drive_Gear_%02d", g), DEFAULT_DRIVE, 4, 0, 100, 10, EntryRule::KeepAlways);
        LoadTeeth(gearDriven[g], Numbered("Driven_Gear_%02d", g), DEFAULT_DRIVEN, 4, 0, 100, 10,
                  EntryRule::KeepAlways);
        // Ratio sections reuse the tooth sections' count key and "Gear_%04d" entry keys.
        LoadRatios(gearRatio[g], Numbered("Driven_GearRatio_%02d", g));
    }
    LoadTeeth(finalDrive, "FinalDrive_Gear", DEFAULT_DRIVE, 4, 0, 100, 10, EntryRule::KeepAlways);
    LoadTeeth(finalDriven, "FinalDriven_Gear", DEFAULT_DRIVEN, 4, 0, 100, 10, EntryRule::KeepAlways);
    LoadRatios(finalRatio, "FinalDriven_GearRatio");
}

int CINIGearSettings::ReadCount(LPCTSTR section, LPCTSTR countKey, LPCTSTR keyFormat, const CString* defaults,
                                int defaultCount)
{
    // The -1 default marks a missing key. A stored count of 0 is treated the same way, so an
    // emptied list gets its defaults back on the next load.
    const int count = static_cast<int>(GetPrivateProfileInt(section, countKey, -1, iniPath));
    if (count > 0)
        return std::min(count, MAX_ENTRY_COUNT);
    // The count is read back after the defaults are written, so the returned count matches what
    // the file now holds.
    WriteInt(section, countKey, defaultCount);
    for (int i = 0; i < defaultCount; ++i)
        WritePrivateProfileString(section, Numbered(keyFormat, i), defaults[i], iniPath);
    // An unwritable file reads back as -1, which as a count would be 65535 phantom entries.
    const int written = static_cast<int>(GetPrivateProfileInt(section, countKey, -1, iniPath));
    return written > 0 ? static_cast<WORD>(written) : 0;
}

CString CINIGearSettings::ReadEntry(LPCTSTR section, LPCTSTR keyFormat, int index)
{
    // A missing key reads as empty text. An entry longer than 255 characters comes back cut short.
    char buffer[256] = {};
    GetPrivateProfileString(section, Numbered(keyFormat, index), "", buffer, 255, iniPath);
    return CString(buffer);
}

void CINIGearSettings::LoadTires()
{
    CString defaults[5];
    for (int i = 0; i < 5; ++i)
        defaults[i] = TireText(DEFAULT_TIRES[i]);
    tires.RemoveAll();
    const int count = ReadCount("Tires", TIRE_COUNT_KEY, TIRE_KEY, defaults, 5);
    for (int i = 0; i < count; ++i) {
        const CString text = ReadEntry("Tires", TIRE_KEY, i);
        float value = 0.0f;
        // Accepted tires lie in 40..130. For example "135" is clamped to 130 and "" falls back to
        // 60, and both report out of range, so both are dropped below.
        const BOOL inRange = ParseFloatInRange(text, &value, 40.0f, 130.0f, 60.0f);
        // Rounding to two places matches the two-decimal text the list is saved as.
        value = RoundToDecimals(&value, 2);
        if (!text.IsEmpty() && inRange)
            tires.Add(value);
    }
}

void CINIGearSettings::LoadTeeth(CSortedArray<WORD>& list, LPCTSTR section, const WORD* defaults, int defaultCount,
                                 WORD min, WORD max, WORD def, EntryRule rule)
{
    CString defaultTexts[4];
    for (int i = 0; i < defaultCount; ++i)
        defaultTexts[i].Format("%d", defaults[i]);
    list.RemoveAll();
    const int count = ReadCount(section, TEETH_COUNT_KEY, TEETH_KEY, defaultTexts, defaultCount);
    for (int i = 0; i < count; ++i) {
        const CString text = ReadEntry(section, TEETH_KEY, i);
        WORD value = 0;
        const BOOL inRange = ParseUShortInRange(text, &value, min, max, def);
        if (rule == EntryRule::KeepAlways || (!text.IsEmpty() && inRange))
            list.Add(value);
    }
}

// Every entry is kept. Text that does not parse becomes 10 and values outside 0..100 are clamped,
// so a zero ratio can reach BuildCombinations.
void CINIGearSettings::LoadRatios(CSortedArray<float>& list, LPCTSTR section)
{
    CString defaults[3];
    for (int i = 0; i < 3; ++i)
        defaults[i].Format("%f", DEFAULT_RATIOS[i]);
    list.RemoveAll();
    const int count = ReadCount(section, TEETH_COUNT_KEY, TEETH_KEY, defaults, 3);
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        ParseFloatInRange(ReadEntry(section, TEETH_KEY, i), &value, 0.0f, 100.0f, 10.0f);
        list.Add(value);
    }
}

// Per gear, the tooth table holds tires × drive × driven × final drive × final driven records.
// With 5 tires and 4 of each tooth list that is 1280 records per gear, or 12800 over the ten
// gears.
void CINIGearSettings::BuildCombinations()
{
    ratios.RemoveAll();
    for (INT_PTR t = 0; t < tires.GetSize(); ++t)
        for (INT_PTR d = 0; d < driveGears.GetSize(); ++d)
            for (INT_PTR n = 0; n < drivenGears.GetSize(); ++n) {
                RAPPORTO record;
                // Only the records RAPPORTO::Init accepts are kept.
                if (record.Init(tires[t], driveGears[d], drivenGears[n]))
                    ratios.Add(record);
            }
    ratios.Sort();

    for (int g = 0; g < GEARBOX_GEARS; ++g) {
        CSortedArray<RAPPORTOCOMPLESSO>& byTeeth = compoundByTeeth[g];
        byTeeth.RemoveAll();
        for (INT_PTR t = 0; t < tires.GetSize(); ++t)
            for (INT_PTR d = 0; d < gearDrive[g].GetSize(); ++d)
                for (INT_PTR n = 0; n < gearDriven[g].GetSize(); ++n)
                    for (INT_PTR fd = 0; fd < finalDrive.GetSize(); ++fd)
                        for (INT_PTR fn = 0; fn < finalDriven.GetSize(); ++fn) {
                            // A zero driven count would be a divisor below. A zero drive count is
                            // kept and yields a ratio of 0.
                            if (gearDriven[g][n] == 0 || finalDriven[fn] == 0)
                                continue;
                            RAPPORTOCOMPLESSO record;
                            record.drive = gearDrive[g][d];
                            record.driven = gearDriven[g][n];
                            record.finalDrive = finalDrive[fd];
                            record.finalDriven = finalDriven[fn];
                            record.wheel = tires[t];
                            // The tire is a float and the expression runs left to right, so no
                            // step is integer division. Tire 56, 11/70 and final 11/70 give
                            // 56·11/70·11/70 ≈ 1.383.
                            record.ratio = tires[t] * record.drive / record.driven * record.finalDrive /
                                           record.finalDriven;
                            byTeeth.Add(record);
                        }
        byTeeth.Sort();

        CSortedArray<RAPPORTOCOMPLESSO>& byRatio = compoundByRatio[g];
        byRatio.RemoveAll();
        for (INT_PTR t = 0; t < tires.GetSize(); ++t)
            for (INT_PTR r = 0; r < gearRatio[g].GetSize(); ++r)
                for (INT_PTR f = 0; f < finalRatio.GetSize(); ++f) {
                    // Zero ratios are skipped because both are divisors. Tire 56 with gear 2.56
                    // and final 2.56 gives 56/2.56/2.56 ≈ 8.545.
                    if (gearRatio[g][r] == 0.0f || finalRatio[f] == 0.0f)
                        continue;
                    RAPPORTOCOMPLESSO record;
                    record.gearRatio = gearRatio[g][r];
                    record.finalRatio = finalRatio[f];
                    record.wheel = tires[t];
                    record.ratio = tires[t] / record.gearRatio / record.finalRatio;
                    byRatio.Add(record);
                }
        byRatio.Sort();
    }
}

// A missing count, or one below 1, is rewritten as 4, and one above 10 as 10; e.g. 12 becomes 10
// and FALSE is returned. The count is then read back from the file.
BOOL CINIGearSettings::ReadGearCount()
{
    const int stored = static_cast<int>(GetPrivateProfileInt("GearBox", "Nmarce", -1, iniPath));
    BOOL unchanged = TRUE;
    if (stored < 1) {
        WriteInt("GearBox", "Nmarce", 4);
        unchanged = FALSE;
    } else if (stored > GEARBOX_GEARS) {
        WriteInt("GearBox", "Nmarce", GEARBOX_GEARS);
        unchanged = FALSE;
    }
    gearCount = static_cast<WORD>(GetPrivateProfileInt("GearBox", "Nmarce", -1, iniPath));
    return unchanged;
}

BOOL CINIGearSettings::WriteInt(LPCTSTR section, LPCTSTR key, int value)
{
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileString(section, key, text, iniPath);
}

// The size is taken before sorting; sorting does not change it. Keys beyond a shorter new count
// stay in the file, but loads read only as many entries as the count says.
BOOL CINIGearSettings::SaveTeeth(CSortedArray<WORD>& list, LPCTSTR section)
{
    const INT_PTR n = list.GetSize();
    list.Sort();
    BOOL ok = WriteInt(section, TEETH_COUNT_KEY, static_cast<int>(n));
    for (INT_PTR i = 0; i < n; ++i)
        ok = WriteInt(section, Numbered(TEETH_KEY, static_cast<int>(i)), list[i]) && ok;
    return ok;
}

BOOL CINIGearSettings::SaveDriveGears() { return SaveTeeth(driveGears, "Drive"); }
BOOL CINIGearSettings::SaveDrivenGears() { return SaveTeeth(drivenGears, "Driven"); }

BOOL CINIGearSettings::SaveTires()
{
    const INT_PTR n = tires.GetSize();
    tires.Sort();
    BOOL ok = WriteInt("Tires", TIRE_COUNT_KEY, static_cast<int>(n));
    for (INT_PTR i = 0; i < n; ++i)
        ok = WritePrivateProfileString("Tires", Numbered(TIRE_KEY, static_cast<int>(i)), TireText(tires[i]),
                                       iniPath) &&
             ok;
    return ok;
}

// The duplicate test relies on the list being sorted, which LoadLists and every save ensure. The
// combination tables are not rebuilt.
BOOL CINIGearSettings::AddDriveGear(WORD teeth)
{
    if (driveGears.Find(&teeth) != -1)
        return FALSE;
    driveGears.Add(teeth);
    return SaveDriveGears();
}

BOOL CINIGearSettings::AddDrivenGear(WORD teeth)
{
    if (drivenGears.Find(&teeth) != -1)
        return FALSE;
    drivenGears.Add(teeth);
    return SaveDrivenGears();
}

// A linear scan with a tolerance rather than Find, because near-equal floats would not match
// exactly.
BOOL CINIGearSettings::IsTireListed(float inches) const
{
    for (INT_PTR i = 0; i < tires.GetSize(); ++i)
        if (IsWithinTolerance(&tires[i], &inches, &TIRE_TOLERANCE))
            return TRUE;
    return FALSE;
}

BOOL CINIGearSettings::AddTire(float inches)
{
    if (IsTireListed(inches))
        return FALSE;
    tires.Add(inches);
    return SaveTires();
}

BOOL CINIGearSettings::SaveDialogPlacement(int left, int top, int width, int height)
{
    // Each of the four writes is attempted even after a failure.
    BOOL ok = WriteInt(DIALOG_SECTION, "left", left);
    ok = WriteInt(DIALOG_SECTION, "top", top) && ok;
    ok = WriteInt(DIALOG_SECTION, "width", width) && ok;
    ok = WriteInt(DIALOG_SECTION, "height", height) && ok;
    return ok;
}

// The client rectangle is filled only when a main window exists, and only then are left and top
// limited.
BOOL CINIGearSettings::LoadDialogPlacement(int& left, int& top, int& width, int& height)
{
    CRect client;
    CWinApp* app = AfxGetApp();
    const bool haveMainWindow = app != nullptr && app->m_pMainWnd != nullptr;
    if (haveMainWindow)
        app->m_pMainWnd->GetClientRect(&client);

    auto read = [this](LPCTSTR key) {
        return static_cast<int>(GetPrivateProfileInt(DIALOG_SECTION, key, -1, iniPath));
    };
    BOOL stored = TRUE;
    // If any one of the four keys is missing or negative, all four are rewritten with 100, 100,
    // 750, 550, replacing the valid ones as well.
    if (read("left") < 0 || read("top") < 0 || read("width") < 0 || read("height") < 0) {
        SaveDialogPlacement(100, 100, 750, 550);
        stored = FALSE;
    }
    left = read("left");
    top = read("top");
    width = read("width");
    height = read("height");
    if (haveMainWindow) {
        // For example, with a client right edge of 800, a stored left of 900 becomes 750. Width
        // and height are never limited, and there is no lower limit.
        left = std::min(left, static_cast<int>(client.right) - DIALOG_MARGIN);
        top = std::min(top, static_cast<int>(client.bottom) - DIALOG_MARGIN);
    }
    return stored;
}

// %d reads only a leading integer, so "18abc" yields 18 and TRUE. The comparisons are done in int,
// so no value wraps before the range test; "-3" with min 8 gives 8.
BOOL CINIGearSettings::ParseUShortInRange(CString text, WORD* out, WORD min, WORD max, WORD def)
{
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1) {
        *out = def;
        return FALSE;
    }
    // A negative number is below every tooth count, not a huge one.
    if (value < min) {
        *out = min;
        return FALSE;
    }
    if (value > max) {
        *out = max;
        return FALSE;
    }
    *out = static_cast<WORD>(value);
    return TRUE;
}

// An infinity also scans, but it lies outside any finite range and is clamped to the nearer bound.
BOOL CINIGearSettings::ParseFloatInRange(CString text, float* out, float min, float max, float def)
{
    float value = 0.0f;
    // "nan" scans as a number; it would break every order and tolerance test.
    if (std::sscanf(text, "%f", &value) != 1 || std::isnan(value)) {
        *out = def;
        return FALSE;
    }
    if (value < min) {
        *out = min;
        return FALSE;
    }
    if (value > max) {
        *out = max;
        return FALSE;
    }
    *out = value;
    return TRUE;
}
