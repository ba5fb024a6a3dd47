#pragma once
// The display profile of one run file: the colours of its segments and channels and, per channel
// name, shown flag, pane, scale flags and remembered plot and alarm settings. All loaded files
// share one INI file; each file's sections and keys carry its DRK number. Colours start random and
// are stored once saved.

#include "platform/Afx.h"

#include "runfile/CFileIni.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// Settings to re-apply to a channel ("Ricorda"); they mirror the channel record's plot limits,
// alarm flags and alarm limits.
struct PROFILE_RICORDA
{
    BYTE apply;           // nonzero: apply the settings
    float plotMin;
    float plotMax;
    int32_t alarmFlags;
    float alarmLow;
    float alarmHigh;
};
#pragma pack(pop)
static_assert(sizeof(PROFILE_RICORDA) == 21);

constexpr int PROFILE_COLOURS_PER_BLOCK = 128;

class CDRKProfile
{
public:
    using IntMap = CMap<CString, const char*, int, int>;
    using RicordaMap = CMap<CString, const char*, PROFILE_RICORDA, const PROFILE_RICORDA&>;

    // segments colours and segments x channels channel colours, all random.
    CDRKProfile(int segments, int channels);
    CDRKProfile(const CDRKProfile&) = delete;
    CDRKProfile& operator=(const CDRKProfile&) = delete;

    void SetFile(int drkNumber, const char* path);
    int GetDrkNumber() const { return m_drkNumber; }
    const CString& GetFile() const { return m_ini.GetPath(); }
    int GetSegmentColourCount() const { return static_cast<int>(m_segmentColours.size()); }
    int GetChannelColourCount() const { return static_cast<int>(m_channelColours.size()); }

    // Reads the colour tables and every section of this DRK number into the maps.
    void Load();
    // Writes the colour tables and the shown flags; the other values are written when set.
    void Save();

    // Null only when the profile holds no colours.
    COLORREF* GetSegmentColour(unsigned segment);
    COLORREF* GetChannelColour(unsigned channel, unsigned segment);
    void SetSegmentColour(unsigned segment, COLORREF colour);
    // Table entry, map entry and the "Color" key of the colour section, all at once.
    void SetChannelColour(unsigned channel, unsigned segment, COLORREF colour, const char* name);
    // The stored "Color" of the channel name in a segment; FALSE when there is none.
    BOOL GetChannelColour(const char* name, unsigned segment, COLORREF& colour) const;

    // Fills the measure section name "MIS%03d_<name>".
    void FormatMeasureKey(int drkNumber, const char* name);
    const CString& GetMeasureKey() const { return m_measureSection; }

    // Map entry and INI key of the measure section, written at once.
    void SetShown(const char* name, int value);
    void SetNMixed(const char* name, int value);
    void SetScaleOv(const char* name, int value);
    void SetScaleMi(const char* name, int value);
    // TRUE when the profile holds a value of the channel's measure section.
    BOOL HasMeasureSection(const char* name);
    // 0 when the channel has no section.
    int GetShown(const char* name);
    int GetNMixed(const char* name);
    int GetScaleOv(const char* name);
    int GetScaleMi(const char* name);

    // Writes the record for this DRK number and for every other DRK number below fileCount.
    void SetRicorda(const char* name, const PROFILE_RICORDA& record, int fileCount);
    // FALSE (and the record untouched) when the channel has none.
    BOOL GetRicorda(const char* name, PROFILE_RICORDA& record);

    // The listed channels get the value (1 for flags), every other channel of the map 0.
    void SetShownList(const CStringArray& names);
    void SetScaleOvList(const CStringArray& names);
    void SetScaleMiList(const CStringArray& names);
    void SetNMixedList(const CStringArray& names, const CArray<int, int>& panes);

private:
    void FillRandomColours();
    void FormatColourKey(unsigned segment, const char* name);
    void ReadColourTables();
    void ReadColourSections();
    void ReadMeasureSections();
    CStringArray ReadSectionNames() const;
    void SetMeasureValue(IntMap& map, const char* key, const char* name, int value);
    int GetMeasureValue(const IntMap& map, const char* name);
    void SetMeasureList(IntMap& map, const char* key, const CStringArray& names,
                        const CArray<int, int>* values);
    CString SlicesKey() const;
    CString MeasuresKey(unsigned block) const;

    std::vector<COLORREF> m_segmentColours;
    std::vector<COLORREF> m_channelColours;
    CFileIni m_ini;
    int m_drkNumber = 0;
    CString m_measureSection;
    CString m_colourSection;
    IntMap m_colours;
    IntMap m_shown;
    IntMap m_panes;
    IntMap m_scaleOverlapped;
    IntMap m_scaleMixed;
    RicordaMap m_ricorda;
};
