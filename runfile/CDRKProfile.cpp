/*
 * Keeps one run file's display profile both in memory and in an INI file that other loaded files
 * share. Two colour tables are stored as binary records in the "Colors" section, and each channel
 * name gets its own sections, whose names carry the DRK number. The constructor fills the tables
 * with random colours and points at the default profile file; SetFile then selects the real file
 * and number, and Load replaces the tables and maps with what that file holds. Single-value
 * setters update the map and write the INI key at once, while Save writes the colour tables and
 * the shown flags. Lookups read only the maps, so INI contents appear only after Load.
 * m_measureSection and m_colourSection are scratch names that every call using them rebuilds
 * first.
 */
#include "runfile/CDRKProfile.h"

#include "platform/core/PrivateProfile.h"
#include "platform/core/Random.h"

#include <cstring>

namespace {

// Used until SetFile names the real profile file.
constexpr const char* DEFAULT_PROFILE_FILE = "DefaultProfiles.prd";
constexpr const char* COLOURS_SECTION = "Colors";
constexpr const char* KEY_COLOUR = "Color";
constexpr const char* KEY_SHOWN = "Shown";
constexpr const char* KEY_PANE = "NMixed";
constexpr const char* KEY_SCALE_OVERLAPPED = "ScaleOv";
constexpr const char* KEY_SCALE_MIXED = "ScaleMi";
constexpr const char* KEY_RICORDA = "Ricorda";
// Starting hash-table size for every name map.
constexpr int MAP_HASH_SIZE = 10;

// A channel name comes from a run file; a ']' or a line break in it would end the section header
// early or start new lines in the shared INI file, so those characters become '_'.
CString SectionSafeName(const char* name)
{
    CString safe(name ? name : "");
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char c = safe[i];
        if (c == ']' || c == '\r' || c == '\n')
            safe.SetAt(i, '_');
    }
    return safe;
}

// Each component is Random() % 255, so it lies in 0..254. The first goes to bits 16-23, which is
// blue in a COLORREF, and the third to the low byte, which is red: components 10, 20, 30 give
// 10*65536 + 20*256 + 30 = 660510.
COLORREF RandomColour()
{
    const int first = platform::core::Random() % 255;
    const int second = platform::core::Random() % 255;
    const int third = platform::core::Random() % 255;
    return static_cast<COLORREF>(first * 65536 + second * 256 + third);
}

} // namespace

// There are no channel colours unless both counts are positive, so when the channel table is not
// empty the segment table is not empty either, which GetChannelColour depends on as its stride.
CDRKProfile::CDRKProfile(int segments, int channels) : m_ini(DEFAULT_PROFILE_FILE)
{
    for (IntMap* map : {&m_colours, &m_shown, &m_panes, &m_scaleOverlapped, &m_scaleMixed})
        map->InitHashTable(MAP_HASH_SIZE);
    m_ricorda.InitHashTable(MAP_HASH_SIZE);
    if (segments > 0) {
        m_segmentColours.resize(static_cast<size_t>(segments));
        if (channels > 0)
            m_channelColours.resize(static_cast<size_t>(segments) * static_cast<size_t>(channels));
    }
    FillRandomColours();
}

// The generator is seeded once at start-up, not here: seeding from the clock for every model
// gave files opened within the same second identical colours.
void CDRKProfile::FillRandomColours()
{
    for (COLORREF& colour : m_segmentColours)
        colour = RandomColour();
    for (COLORREF& colour : m_channelColours)
        colour = RandomColour();
}

// Only the number and the file change; the maps and tables keep the old file's values until Load
// is called.
void CDRKProfile::SetFile(int drkNumber, const char* path)
{
    m_drkNumber = drkNumber;
    m_ini = CFileIni(path);
}

// For DRK number 7 this gives "007_Slices", the key of the segment colour table.
CString CDRKProfile::SlicesKey() const
{
    CString key;
    key.Format("%03d_Slices", m_drkNumber);
    return key;
}

// For DRK number 7, block 2 this gives "007_002_Measures"; each block holds
// PROFILE_COLOURS_PER_BLOCK channel colours.
CString CDRKProfile::MeasuresKey(unsigned block) const
{
    CString key;
    key.Format("%03d_%03u_Measures", m_drkNumber, block);
    return key;
}

// For number 3 and channel "RPM" the section is "MIS003_RPM". The result stays in
// m_measureSection, so callers must use it before the next call that formats it again.
void CDRKProfile::FormatMeasureKey(int drkNumber, const char* name)
{
    m_measureSection.Format("MIS%03d_%s", drkNumber, SectionSafeName(name).GetString());
}

// For number 3, segment 12 and "RPM" the section is "DRK003_0012_RPM".
void CDRKProfile::FormatColourKey(unsigned segment, const char* name)
{
    m_colourSection.Format("DRK%03d_%04u_%s", m_drkNumber, segment, SectionSafeName(name).GetString());
}

// ---- loading and saving

void CDRKProfile::Load()
{
    // Each step reads the INI file on its own; the two section readers each fetch the full list of
    // section names.
    ReadColourTables();
    ReadColourSections();
    ReadMeasureSections();
}

void CDRKProfile::ReadColourTables()
{
    if (!m_segmentColours.empty())
        m_ini.ReadRecord(COLOURS_SECTION, SlicesKey(), m_segmentColours.data(),
                         static_cast<UINT>(m_segmentColours.size() * sizeof(COLORREF)),
                         m_segmentColours.data());
    // Only whole blocks are read: with 300 channel colours, blocks is 2, and entries 256..299 keep
    // their random colours.
    const size_t blocks = m_channelColours.size() / PROFILE_COLOURS_PER_BLOCK;
    for (size_t block = 0; block < blocks; ++block) {
        COLORREF* first = m_channelColours.data() + block * PROFILE_COLOURS_PER_BLOCK;
        m_ini.ReadRecord(COLOURS_SECTION, MeasuresKey(static_cast<unsigned>(block)), first,
                         PROFILE_COLOURS_PER_BLOCK * sizeof(COLORREF), first);
    }
}

CStringArray CDRKProfile::ReadSectionNames() const
{
    // The buffer doubles from 8 bytes until everything fits. GetPrivateProfileSectionNames returns
    // size minus 2 when it truncates, so a result below that means the whole list was copied.
    std::vector<char> buffer(8);
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()),
                                               m_ini.GetPath());
        if (length < buffer.size() - 2)
            break;
        buffer.resize(buffer.size() * 2);
    }
    CStringArray names;
    // The names come as a list of NUL-terminated strings that ends with an empty string.
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        names.Add(name);
    return names;
}

void CDRKProfile::ReadColourSections()
{
    // Sections of other DRK numbers in the shared file are skipped by the prefix test, so the map
    // holds only this file's colours, with 0 where a section lacks "Color".
    m_colours.RemoveAll();
    CString prefix;
    prefix.Format("DRK%03d_", m_drkNumber);
    const CStringArray names = ReadSectionNames();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& section = names[i];
        if (section.Left(prefix.GetLength()) == prefix)
            m_colours.SetAt(section, m_ini.ReadInt(section, KEY_COLOUR, 0));
    }
}

void CDRKProfile::ReadMeasureSections()
{
    // Every map is rebuilt from the file. Any section with this file's prefix gets an entry in
    // every map even when its keys are missing, so HasMeasureSection is TRUE for it afterwards.
    m_shown.RemoveAll();
    m_panes.RemoveAll();
    m_scaleOverlapped.RemoveAll();
    m_scaleMixed.RemoveAll();
    m_ricorda.RemoveAll();
    CString prefix;
    prefix.Format("MIS%03d_", m_drkNumber);
    const PROFILE_RICORDA none{};
    const CStringArray names = ReadSectionNames();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& section = names[i];
        if (section.Left(prefix.GetLength()) != prefix)
            continue;
        m_shown.SetAt(section, m_ini.ReadInt(section, KEY_SHOWN, 0));
        m_panes.SetAt(section, m_ini.ReadInt(section, KEY_PANE, 0));
        m_scaleOverlapped.SetAt(section, m_ini.ReadInt(section, KEY_SCALE_OVERLAPPED, 0));
        m_scaleMixed.SetAt(section, m_ini.ReadInt(section, KEY_SCALE_MIXED, 0));
        PROFILE_RICORDA record{};
        m_ini.ReadRecord(section, KEY_RICORDA, &record, sizeof(record), &none);
        m_ricorda.SetAt(section, record);
    }
}

// Panes, scale flags, colours and remembered records were already written by their setters. Only
// the tables and the shown flags are written here, and like the reader it writes whole blocks
// only.
void CDRKProfile::Save()
{
    if (!m_segmentColours.empty())
        m_ini.WriteRecord(COLOURS_SECTION, SlicesKey(), m_segmentColours.data(),
                          static_cast<UINT>(m_segmentColours.size() * sizeof(COLORREF)));
    const size_t blocks = m_channelColours.size() / PROFILE_COLOURS_PER_BLOCK;
    for (size_t block = 0; block < blocks; ++block)
        m_ini.WriteRecord(COLOURS_SECTION, MeasuresKey(static_cast<unsigned>(block)),
                          m_channelColours.data() + block * PROFILE_COLOURS_PER_BLOCK,
                          PROFILE_COLOURS_PER_BLOCK * sizeof(COLORREF));
    for (POSITION pos = m_shown.GetStartPosition(); pos;) {
        CString section;
        int value = 0;
        m_shown.GetNextAssoc(pos, section, value);
        m_ini.WriteInt(section, KEY_SHOWN, value);
    }
}

// ---- colours

COLORREF* CDRKProfile::GetSegmentColour(unsigned segment)
{
    if (m_segmentColours.empty())
        return nullptr;
    // Out-of-range segments wrap around: with 8 segment colours, segment 10 selects entry 2.
    return &m_segmentColours[segment % m_segmentColours.size()];
}

COLORREF* CDRKProfile::GetChannelColour(unsigned channel, unsigned segment)
{
    if (m_channelColours.empty())
        return nullptr;
    // The table is laid out channel by channel with one entry per segment. With 8 segments and 160
    // entries, channel 3 segment 5 is entry 29, and channel 25 segment 0 gives 200, which wraps to
    // 40.
    const uint64_t index = static_cast<uint64_t>(channel) * m_segmentColours.size() + segment;
    return &m_channelColours[index % m_channelColours.size()];
}

void CDRKProfile::SetSegmentColour(unsigned segment, COLORREF colour)
{
    if (COLORREF* entry = GetSegmentColour(segment))
        *entry = colour;
}

void CDRKProfile::SetChannelColour(unsigned channel, unsigned segment, COLORREF colour,
                                   const char* name)
{
    if (COLORREF* entry = GetChannelColour(channel, segment))
        *entry = colour;
    // The map and the INI key are updated even when the table is empty.
    FormatColourKey(segment, name);
    m_colours.SetAt(m_colourSection, static_cast<int>(colour));
    m_ini.WriteInt(m_colourSection, KEY_COLOUR, static_cast<int>(colour));
}

BOOL CDRKProfile::GetChannelColour(const char* name, unsigned segment, COLORREF& colour) const
{
    CString section;
    // Formats its own section name because a const method cannot use m_colourSection; it reads the
    // map only.
    section.Format("DRK%03d_%04u_%s", m_drkNumber, segment, SectionSafeName(name).GetString());
    int value = 0;
    if (!m_colours.Lookup(section, value))
        return FALSE;
    colour = static_cast<COLORREF>(value);
    return TRUE;
}

// ---- per-channel values

void CDRKProfile::SetMeasureValue(IntMap& map, const char* key, const char* name, int value)
{
    FormatMeasureKey(m_drkNumber, name);
    map.SetAt(m_measureSection, value);
    m_ini.WriteInt(m_measureSection, key, value);
}

// Returns 0 both for a missing entry and for a stored 0; HasMeasureSection tells the two apart.
int CDRKProfile::GetMeasureValue(const IntMap& map, const char* name)
{
    FormatMeasureKey(m_drkNumber, name);
    int value = 0;
    return map.Lookup(m_measureSection, value) ? value : 0;
}

void CDRKProfile::SetShown(const char* name, int value) { SetMeasureValue(m_shown, KEY_SHOWN, name, value); }
void CDRKProfile::SetNMixed(const char* name, int value) { SetMeasureValue(m_panes, KEY_PANE, name, value); }
void CDRKProfile::SetScaleOv(const char* name, int value)
{
    SetMeasureValue(m_scaleOverlapped, KEY_SCALE_OVERLAPPED, name, value);
}
void CDRKProfile::SetScaleMi(const char* name, int value)
{
    SetMeasureValue(m_scaleMixed, KEY_SCALE_MIXED, name, value);
}

BOOL CDRKProfile::HasMeasureSection(const char* name)
{
    FormatMeasureKey(m_drkNumber, name);
    int value = 0;
    PROFILE_RICORDA record{};
    // Any one of the five maps holding the section is enough.
    for (const IntMap* map : {&m_shown, &m_panes, &m_scaleOverlapped, &m_scaleMixed})
        if (map->Lookup(m_measureSection, value))
            return TRUE;
    return m_ricorda.Lookup(m_measureSection, record);
}

int CDRKProfile::GetShown(const char* name) { return GetMeasureValue(m_shown, name); }
int CDRKProfile::GetNMixed(const char* name) { return GetMeasureValue(m_panes, name); }
int CDRKProfile::GetScaleOv(const char* name) { return GetMeasureValue(m_scaleOverlapped, name); }
int CDRKProfile::GetScaleMi(const char* name) { return GetMeasureValue(m_scaleMixed, name); }

void CDRKProfile::SetRicorda(const char* name, const PROFILE_RICORDA& record, int fileCount)
{
    FormatMeasureKey(m_drkNumber, name);
    m_ricorda.SetAt(m_measureSection, record);
    m_ini.WriteRecord(m_measureSection, KEY_RICORDA, &record, sizeof(record));
    // Copies the record to every DRK number below fileCount: with number 1 and fileCount 3,
    // MIS001, MIS000 and MIS002 are written. m_measureSection is left holding the last one.
    for (int other = 0; other < fileCount; ++other) {
        if (other == m_drkNumber)
            continue;
        FormatMeasureKey(other, name);
        m_ricorda.SetAt(m_measureSection, record);
        m_ini.WriteRecord(m_measureSection, KEY_RICORDA, &record, sizeof(record));
    }
}

BOOL CDRKProfile::GetRicorda(const char* name, PROFILE_RICORDA& record)
{
    FormatMeasureKey(m_drkNumber, name);
    return m_ricorda.Lookup(m_measureSection, record);
}

void CDRKProfile::SetMeasureList(IntMap& map, const char* key, const CStringArray& names,
                                 const CArray<int, int>* values)
{
    // Every channel the map knows is cleared first, then the listed ones are set.
    CStringArray known;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString section;
        int value = 0;
        map.GetNextAssoc(pos, section, value);
        known.Add(section);
    }
    CStringArray listed;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // All listed section names are built before the map is changed, because FormatMeasureKey
        // overwrites the shared scratch name.
        FormatMeasureKey(m_drkNumber, names[i]);
        listed.Add(m_measureSection);
    }
    // If the map knows A, B and C and the list is B and D, then A and C are set to 0 in map and
    // INI. The loop below then sets B and D to 1, adding D.
    for (INT_PTR i = 0; i < known.GetSize(); ++i) {
        bool isListed = false;
        for (INT_PTR j = 0; j < listed.GetSize() && !isListed; ++j)
            isListed = listed[j] == known[i];
        if (!isListed) {
            map.SetAt(known[i], 0);
            m_ini.WriteInt(known[i], key, 0);
        }
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // With no values every listed channel gets 1; with values, a name past the end of the
        // array gets 0.
        const int value = values ? (i < values->GetSize() ? values->GetAt(i) : 0) : 1;
        SetMeasureValue(map, key, names[i], value);
    }
}

void CDRKProfile::SetShownList(const CStringArray& names) { SetMeasureList(m_shown, KEY_SHOWN, names, nullptr); }
void CDRKProfile::SetScaleOvList(const CStringArray& names)
{
    SetMeasureList(m_scaleOverlapped, KEY_SCALE_OVERLAPPED, names, nullptr);
}
void CDRKProfile::SetScaleMiList(const CStringArray& names)
{
    SetMeasureList(m_scaleMixed, KEY_SCALE_MIXED, names, nullptr);
}
// Pane i goes to names[i]; channels of the map that are not listed get pane 0.
void CDRKProfile::SetNMixedList(const CStringArray& names, const CArray<int, int>& panes)
{
    SetMeasureList(m_panes, KEY_PANE, names, &panes);
}
