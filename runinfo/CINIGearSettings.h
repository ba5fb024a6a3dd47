#pragma once
// The gear data of junior dragsters kept in "INIGearSettings.ini" in the program folder: tire
// circumferences (inches), drive and driven sprocket tooth counts and a gearbox description,
// with every combination built from them. Each instance holds its own full copy of the file;
// copies agree only through the file, after a LoadAll.

#include "controls/CSortedArray.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "runinfo/GearRatios.h"

class CINIGearSettings
{
public:
    static constexpr int GEARBOX_GEARS = 10;

    CINIGearSettings();

    void LoadAll();
    void LoadLists();
    void BuildCombinations();
    // FALSE when the stored gear count was missing or out of 1..10 and had to be rewritten.
    BOOL ReadGearCount();

    BOOL SaveDriveGears();
    BOOL SaveDrivenGears();
    BOOL SaveTires();

    // FALSE and nothing changed when the value is already listed; otherwise the save's result.
    BOOL AddDriveGear(WORD teeth);
    BOOL AddDrivenGear(WORD teeth);
    // A tire within 0.009999 inch of a listed one counts as listed.
    BOOL AddTire(float inches);
    BOOL IsTireListed(float inches) const;

    BOOL SaveDialogPlacement(int left, int top, int width, int height);
    // FALSE when the placement was missing and defaults were written. Left and top are kept
    // within the main window's client area less 50 pixels.
    BOOL LoadDialogPlacement(int& left, int& top, int& width, int& height);

    // FALSE with `def` stored when nothing is scanned, with the nearer bound stored when the
    // value lies outside min..max (inclusive bounds). A negative number counts as below min; a
    // text that scans as NaN counts as nothing scanned.
    BOOL ParseUShortInRange(CString text, WORD* out, WORD min, WORD max, WORD def);
    BOOL ParseFloatInRange(CString text, float* out, float min, float max, float def);

    CString iniPath;
    CSortedArray<float> tires;
    CSortedArray<WORD> driveGears;
    CSortedArray<WORD> drivenGears;
    CSortedArray<RAPPORTO> ratios;
    CSortedArray<WORD> gearDrive[GEARBOX_GEARS];
    CSortedArray<WORD> gearDriven[GEARBOX_GEARS];
    CSortedArray<WORD> finalDrive;
    CSortedArray<WORD> finalDriven;
    CSortedArray<float> gearRatio[GEARBOX_GEARS];
    CSortedArray<float> finalRatio;
    CSortedArray<RAPPORTOCOMPLESSO> compoundByTeeth[GEARBOX_GEARS];
    CSortedArray<RAPPORTOCOMPLESSO> compoundByRatio[GEARBOX_GEARS];
    WORD gearCount = 4;

private:
    enum class EntryRule { KeepInRange, KeepAlways };

    void LoadTires();
    void LoadTeeth(CSortedArray<WORD>& list, LPCTSTR section, const WORD* defaults, int defaultCount, WORD min,
                   WORD max, WORD def, EntryRule rule);
    void LoadRatios(CSortedArray<float>& list, LPCTSTR section);
    // The entry count of a section, after writing the defaults when the count is not positive.
    int ReadCount(LPCTSTR section, LPCTSTR countKey, LPCTSTR keyFormat, const CString* defaults, int defaultCount);
    CString ReadEntry(LPCTSTR section, LPCTSTR keyFormat, int index);
    BOOL SaveTeeth(CSortedArray<WORD>& list, LPCTSTR section);
    BOOL WriteInt(LPCTSTR section, LPCTSTR key, int value);
};
