/*
 * Implements the core of the in-memory run-file model: the texts of the result codes,
 * bounds-checked access to the record arrays, their allocation and release, and queries over laps,
 * runs and channel sensor codes. The counts come from the header but are clamped to the records
 * actually held, so the scans here stay inside the vectors even when the header disagrees with
 * them. AllocateArrays must run before BindSamplePointers, which cuts the shared raw and float
 * buffers into per-channel slices by summing sample counts in record order. FreeArrays also clears
 * the opened and header-read flags, so any reallocation leaves the model unopened until the open
 * sets them again.
 */
#include "runfile/CDRK.h"

#include "runfile/CDRKRuns.h"

#include "runfile/CDRKGiri.h"
#include "runfile/CDRKMisure.h"
#include "runfile/CDRKTratti.h"
#include "runfile/CDRKvers500.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

// Gives CDRK the framework's runtime class information, with CObject as its base.
IMPLEMENT_DYNAMIC(CDRK, CObject)

namespace {

// One row of the static table that BuildMessageTable copies into each model; both pointers refer
// to string literals.
struct MessageText
{
    const char* key;
    const char* text;
};

// Result codes 0 to 25 in code order.
const MessageText RESULT_MESSAGES[DRK_MESSAGE_COUNT] = {
    {"MSG_ALL_OK", "All OK."},
    {"MSGAPP_ERROR_OPENING_FILE", "Error opening file."},
    {"MSGAPP_UNKNOWN_VERSION", "File has an unknown version."},
    {"MSG_CHECKSUM_ERROR", "Checksum error while reading the drk file. Impossible to open it."},
    {"MSGAPP_UNKNOWN_SIGNATURE", "File has an unknown signature."},
    {"MSGAPP_WRONG_LENGTH", "File has a wrong length stored."},
    {"MSGAPP_READONLY", "File has 'Read Only' attribute checked. Remove such attribute to be able to open it."},
    {"MSGAPP_NAMETOOLONG", "File name exceeds maximum length (40 characters). Please rename such a file to open it."},
    {"MSGAPP_NOLAPSINCLUDED", "It's impossible to open test as it doesn't include any lap."},
    {"MSGAPP_NOMEASUREINCLUDED", "It's impossible to open test as it doesn't include any measure."},
    {"MSGAPP_NORUNINCLUDED", "It's impossible to open test as it doesn't include any run."},
    {"MSGAPP_ERRORWRITING", "Error writing file."},
    {"MSGAPP_MODIFYING_LAPS", "Error modifying laps."},
    {"MSG_IMPOSSIBLE", "Test data make impossible to move beacon."},
    {"MSG_ZERO_SHIFT", "Zero distance shift requested."},
    {"MSG_TOO_FEW_LAPS", "Too few laps to be able to move beacon."},
    {"MSG_WRONG_DISTCODE", "Reference speed is not selected."},
    {"MSG_GENERIC_ERROR", "Generic error in DRK operation."},
    {"MSG_BAD_PARAM", "Error opening file: missing param."},
    {"MSG_IMPORT_GENERIC", "Generic error."},
    {"MSGAPP_ERROR_OPENING_FILE", "Error opening file."},
    {"MSG_IMPORT_VUOTO", "File is empty."},
    {"MSG_IMPORT_POCHEMIS", "Measure number is lower than 2."},
    {"MSG_IMPORT_POCHICAM", "Samples number is lower than 2."},
    {"MSG_IMPORT_NO_TD", "Time or distance reference are missing."},
    {"MSG_IMPORT_FREQ_NC", "Uncompatible sampling frequency."},
};

// Codes from here up are not looked up in this file's table but passed to the logger-data
// converter.
constexpr int FIRST_DOWNLOAD_CODE = 1001;
// Longest test name GetTestName returns, whatever the stored field's size.
constexpr int TEST_NAME_MAX = 39;

// Shared bounds check behind every Get...Record accessor: a negative index or one at or past the
// vector's size gives null instead of undefined access.
template <class T>
T* ElementOrNull(std::vector<T>& records, int index)
{
    return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
}

// Trusts the header count only as far as the vector allows and caps it at INT16_MAX; e.g. stored
// 12 with 10 records held gives 10, and stored -3 gives 0.
int ClampedCount(int stored, size_t held)
{
    return std::clamp(stored, 0, static_cast<int>(std::min<size_t>(held, INT16_MAX)));
}

// Each predicate tests one record's sensor code, or its category, against a fixed set;
// FindNextChannelWhere and HasChannelPair take them as plain function pointers.
bool IsCodes7(const DRK_MEASURE& m)
{
    switch (m.sensorCode) {
    case 7: case 8: case 30: case 36: case 37: return true;
    default: return false;
    }
}
bool IsCodes42(const DRK_MEASURE& m) { return m.sensorCode == 42 || m.sensorCode == 3007; }
bool IsCodes10(const DRK_MEASURE& m) { return m.sensorCode == 10 || m.sensorCode == 405 || m.sensorCode == 3003; }
bool IsCode198(const DRK_MEASURE& m) { return m.sensorCode == 198; }
bool IsCode43(const DRK_MEASURE& m) { return m.sensorCode == 43; }
bool IsCode44(const DRK_MEASURE& m) { return m.sensorCode == 44; }
bool IsSpeedCategory(const DRK_MEASURE& m) { return m.category == DRK_CATEGORY_SPEED; }
bool IsPairCode(const DRK_MEASURE& m) { return m.sensorCode == 10 || m.sensorCode == 78 || m.sensorCode == 79; }

} // namespace

// ---- model, messages and small operations

CDRK::CDRK(CConversioneSensori* converter, CMatematica* mathEngine, int maxSegments) :
    CFileDRK(0, 0),
    m_converter(converter),
    m_mathEngine(mathEngine),
    m_maxSegments(maxSegments)
{
    // Filled at construction, so GetMessage answers even before any file is opened.
    BuildMessageTable();
}

CDRK::~CDRK()
{
    // Everything that points into the record arrays and sample buffers goes before the collections
    // are deleted.
    m_distanceTable.clear();
    FreeArrays();
    FreeWorkTablesA();
    FreeWorkTablesB();
    // Collections are deleted in the order runs, channels, laps, segments.
    m_runs.reset();
    m_measures.reset();
    // m_laps is a raw owning pointer, so unlike the unique_ptr members it must be deleted by hand.
    delete m_laps;
    m_laps = nullptr;
    m_segments.reset();
}

void CDRK::BuildMessageTable()
{
    // Entry i gets code i, so the table is indexed by code; every entry carries the same table
    // name.
    for (int code = 0; code < DRK_MESSAGE_COUNT; ++code) {
        m_messages[code].code = code;
        m_messages[code].key = RESULT_MESSAGES[code].key;
        m_messages[code].text = RESULT_MESSAGES[code].text;
        m_messages[code].table = "MSG_TABLE";
    }
}

void CDRK::GetMessage(int code, CString& text, CString& key, CString& table) const
{
    // A converter built on the stack just for the lookup; it keeps nothing between calls.
    if (code >= FIRST_DOWNLOAD_CODE) {
        const CDRKvers500 converter;
        converter.GetMessage(code, &text, &key, &table);
        return;
    }
    // A code found nowhere in the table is reported as the generic error.
    const DRK_MESSAGE* found = &m_messages[DRK_GENERIC_ERROR];
    for (const DRK_MESSAGE& entry : m_messages) {
        if (entry.code == code) {
            found = &entry;
            break;
        }
    }
    text = found->text;
    key = found->key;
    table = found->table;
}

int CDRK::FindMeasure(const CString& name) const
{
    // Only the channels the header counts are searched; CString equality is case-sensitive.
    const int count = GetMeasureCount();
    for (int i = 0; i < count; ++i) {
        if (StoredTextToString(m_measureRecords[i].name) == name)
            return i;
    }
    return -1;
}

CString CDRK::GetTestName() const
{
    const char* field = m_description.testName;
    // strnlen keeps the scan inside the field when it has no NUL; e.g. a 50-character stored name
    // comes back as its first 39 characters.
    const size_t length = std::min<size_t>(strnlen(field, sizeof(m_description.testName)), TEST_NAME_MAX);
    return StoredBytesToString(field, length);
}

void CDRK::SetFilePath(const CString& path)
{
    // Only '/' is taken as a separator. With none, ReverseFind gives -1, so the folder is empty
    // and the whole path becomes the file name; "C:/runs/a.drk" gives "C:/runs/" and "a.drk".
    const int slash = path.ReverseFind('/');
    m_folder = path.Left(slash + 1);
    m_fileName = path.Mid(slash + 1);
}

// ---- record arrays

int CDRK::GetMeasureCount() const { return ClampedCount(m_header.channelCount, m_measureRecords.size()); }

int CDRK::GetLoggedMeasureCount() const
{
    // The logged channels are a leading part of all channels, so their count can never exceed
    // GetMeasureCount.
    return std::clamp(static_cast<int>(m_header.loggedCount), 0, GetMeasureCount());
}

int CDRK::GetLapRecordCount() const { return ClampedCount(m_header.lapCount, m_lapRecords.size()); }

int CDRK::GetRunRecordCount() const { return ClampedCount(m_fileInfo.runCount, m_runRecords.size()); }

DRK_MEASURE* CDRK::GetMeasureRecord(int index) { return ElementOrNull(m_measureRecords, index); }
const DRK_MEASURE* CDRK::GetMeasureRecord(int index) const
{
    // The non-const version only reads, so the cast just reuses its bounds check.
    return const_cast<CDRK*>(this)->GetMeasureRecord(index);
}
DRK_MEASURE_EXT* CDRK::GetMeasureExtRecord(int index) { return ElementOrNull(m_measureExtRecords, index); }
DRK_MEASURE_RT* CDRK::GetMeasureRuntime(int index) { return ElementOrNull(m_measureRuntime, index); }
DRK_LAP* CDRK::GetLapRecord(int index) { return ElementOrNull(m_lapRecords, index); }
const DRK_LAP* CDRK::GetLapRecord(int index) const { return const_cast<CDRK*>(this)->GetLapRecord(index); }
DRK_LAP_INFO* CDRK::GetLapInfoRecord(int index) { return ElementOrNull(m_lapInfoRecords, index); }
LAP_DISTANCE* CDRK::GetLapDistanceRecord(int index) { return ElementOrNull(m_lapDistances, index); }
DRK_RUN* CDRK::GetRunRecord(int index) { return ElementOrNull(m_runRecords, index); }
DRK_RUN_SUMMARY* CDRK::GetRunSummary(int index) { return ElementOrNull(m_runSummaries, index); }
DRK_CC* CDRK::GetCcRecord(int index) { return ElementOrNull(m_ccRecords, index); }

float* CDRK::GetFloatSamples(int index)
{
    float** pointer = ElementOrNull(m_floatPointers, index);
    return pointer ? *pointer : nullptr;
}

BOOL CDRK::AllocateArrays(BOOL raw, BOOL floats)
{
    // Starting from empty means a failed allocation below never leaves a mix of old and new
    // arrays; note this also clears the opened flags.
    FreeArrays();
    // Packed fields are copied before use: no reference may bind to them.
    const int storedChannels = m_header.channelCount;
    const int storedLogged = m_header.loggedCount;
    const int storedLaps = m_header.lapCount;
    // A negative header count allocates nothing rather than wrapping to a huge size.
    const size_t channels = static_cast<size_t>(std::max(storedChannels, 0));
    const size_t logged = std::min(channels, static_cast<size_t>(std::max(storedLogged, 0)));
    const size_t laps = static_cast<size_t>(std::max(storedLaps, 0));
    // Run, run-summary and CC records exist only from version 600; earlier files keep those
    // vectors empty.
    const bool hasRuns = m_header.version >= DRK_VERSION_600;
    try {
        m_measureRecords.assign(channels, DRK_MEASURE{});
        m_measureRuntime.assign(channels, DRK_MEASURE_RT{});
        m_measureExtRecords.assign(channels, DRK_MEASURE_EXT{});
        m_lapRecords.assign(laps, DRK_LAP{});
        m_lapInfoRecords.assign(laps, DRK_LAP_INFO{});
        m_lapDistances.assign(laps, LAP_DISTANCE{});
        if (hasRuns) {
            m_runRecords.assign(m_fileInfo.runCount, DRK_RUN{});
            m_runSummaries.assign(m_fileInfo.runCount, DRK_RUN_SUMMARY{});
            m_ccRecords.assign(m_fileInfo.ccCount, DRK_CC{});
        }
        m_lapTable.assign(laps, 0);
        // rawSize and floatSize are byte counts; e.g. a rawSize of 1000 gives 500 uint16_t
        // samples. With the flag off or a size of 0 the buffer stays empty, but the pointer
        // vectors are still sized, so every pointer stays null.
        if (raw && m_header.rawSize != 0)
            m_rawSamples.assign(m_header.rawSize / sizeof(uint16_t));
        m_rawPointers.assign(logged, nullptr);
        if (floats && m_header.floatSize != 0)
            m_floatSamples.assign(m_header.floatSize / sizeof(float));
        m_floatPointers.assign(channels, nullptr);
    } catch (const std::bad_alloc&) {
        // bad_alloc from any assign lands here; the model is emptied and the caller sees FALSE.
        FreeArrays();
        return FALSE;
    }
    return TRUE;
}

void CDRK::BindSamplePointers(BOOL raw, BOOL floats)
{
    // A channel whose samples do not fit in the buffer gets no pointer.
    size_t before = 0;
    for (size_t i = 0; i < m_measureRecords.size(); ++i) {
        const size_t count = m_measureRecords[i].sampleCount;
        const size_t end = before + count;
        // Raw pointers exist only for the logged channels, so later channels are skipped there but
        // still advance the running offset.
        if (raw && i < m_rawPointers.size())
            m_rawPointers[i] = end <= m_rawSamples.size() ? m_rawSamples.data() + before : nullptr;
        if (floats && i < m_floatPointers.size())
            m_floatPointers[i] = end <= m_floatSamples.size() ? m_floatSamples.data() + before : nullptr;
        before = end;
    }
}

void CDRK::FreeArrays()
{
    m_measureRecords.clear();
    m_measureExtRecords.clear();
    m_measureRuntime.clear();
    m_lapRecords.clear();
    m_lapInfoRecords.clear();
    m_lapDistances.clear();
    m_runRecords.clear();
    m_ccRecords.clear();
    m_runSummaries.clear();
    m_rawSamples.clear();
    m_rawPointers.clear();
    m_floatSamples.clear();
    m_floatPointers.clear();
    m_lapTable.clear();
    // Clearing the flags here is what makes a model whose arrays are gone report itself as not
    // opened.
    m_opened = 0;
    m_headerRead = 0;
}

// ---- laps and lap queries

int CDRK::CountIncludedLaps() const
{
    const int laps = GetLapRecordCount();
    // Only the first GetLapRecordCount records are counted, which never exceeds the vector.
    return static_cast<int>(std::count_if(m_lapRecords.begin(), m_lapRecords.begin() + laps,
                                          [](const DRK_LAP& lap) { return lap.included != 0; }));
}

int CDRK::FirstIncludedLap() const
{
    const int laps = GetLapRecordCount();
    for (int i = 0; i < laps; ++i) {
        if (m_lapRecords[i].included != 0)
            return i;
    }
    return -1;
}

int CDRK::FirstIncludedTimedLap() const
{
    const int laps = GetLapRecordCount();
    for (int i = 0; i < laps; ++i) {
        // A lap with a duration of 0 is skipped even when included.
        if (m_lapRecords[i].included != 0 && m_lapRecords[i].duration != 0)
            return i;
    }
    return -1;
}

// ---- queries

int CDRK::GetChannelCount(short* out) const
{
    *out = m_opened ? m_header.channelCount : -1;
    // Reports -1 through out and returns 0 before a full open; out must be non-null.
    return m_opened ? 1 : 0;
}

int CDRK::GetLapCount(short* out) const
{
    *out = m_opened ? m_header.lapCount : -1;
    return m_opened ? 1 : 0;
}

float* CDRK::GetSensorParameters(int channel)
{
    if (channel < 0 || channel >= GetMeasureCount())
        return nullptr;
    // The parameter block sits 4-byte aligned in the record array (offset 92, records of 668 bytes).
    BYTE* record = reinterpret_cast<BYTE*>(&m_measureRecords[channel]);
    // The pointer is into m_measureRecords, so AllocateArrays or FreeArrays leaves it dangling.
    return reinterpret_cast<float*>(record + offsetof(DRK_MEASURE, params));
}

uint16_t* CDRK::GetRawSamples(int channel)
{
    if (channel < 0 || channel >= GetMeasureCount())
        return nullptr;
    // A counted channel past the logged ones has no raw slot, so ElementOrNull gives null for it.
    uint16_t** pointer = ElementOrNull(m_rawPointers, channel);
    return pointer ? *pointer : nullptr;
}

int CDRK::GetLapStart(int lap, int* out) const
{
    // Outside the laps out is left untouched and 0 is returned.
    if (lap < 0 || lap >= GetLapRecordCount())
        return 0;
    *out = static_cast<int>(m_lapRecords[lap].start);
    return 1;
}

void CDRK::SetConverters(CConversioneSensori* converter, CMatematica* mathEngine)
{
    // Neither pointer is owned; the caller keeps them alive as long as the model uses them.
    m_converter = converter;
    m_mathEngine = mathEngine;
}

int CDRK::CountLapsOfRun(int runId, int* out) const
{
    const int laps = GetLapRecordCount();
    // Ids are compared as 16 bits, so runId 65537 matches laps of run 1. With no match out is 0
    // and the result -1.
    const uint16_t id = static_cast<uint16_t>(runId);
    *out = static_cast<int>(std::count_if(m_lapRecords.begin(), m_lapRecords.begin() + laps,
                                          [id](const DRK_LAP& lap) { return static_cast<uint16_t>(lap.runId) == id; }));
    return *out > 0 ? 1 : -1;
}

int CDRK::CountLapsBeforeInRun(int runId, int lap, int* out) const
{
    const int laps = GetLapRecordCount();
    const uint16_t id = static_cast<uint16_t>(runId);
    int count = 0;
    if (laps > 0) {
        // Counting follows the first lap's run id: a later lap with another id resets the count to
        // 0. E.g. ids 5,5,5,7 with runId 5 and lap 2 give out 2; with runId 7 and lap 3 the reset
        // makes count 0, so out is 0 and the result -1.
        const uint16_t firstId = static_cast<uint16_t>(m_lapRecords[0].runId);
        count = firstId == id ? 1 : 0;
        for (int j = 1; j < laps; ++j) {
            const uint16_t lapId = static_cast<uint16_t>(m_lapRecords[j].runId);
            if (lapId == firstId)
                count += lapId == id ? 1 : 0;
            else
                count = 0;
            // Lap 0, or a lap past the last, is never reached here, so when count ends positive
            // out keeps whatever the caller put there.
            if (j == lap) {
                *out = count - 1;
                break;
            }
        }
    }
    if (count > 0)
        return 1;
    *out = 0;
    return -1;
}

int CDRK::FindRunRecord(uint16_t runId, int* out) const
{
    // Before a full open no run record is searched; the first matching 16-bit id wins.
    if (!m_opened)
        return -1;
    const int runs = GetRunRecordCount();
    for (int i = 0; i < runs; ++i) {
        if (static_cast<uint16_t>(m_runRecords[i].runId) == runId) {
            *out = i;
            return 1;
        }
    }
    return -1;
}

bool CDRK::HasChannelPair() const
{
    const int channels = GetMeasureCount();
    // True once two or more counted channels carry code 10, 78 or 79.
    return std::count_if(m_measureRecords.begin(), m_measureRecords.begin() + channels, IsPairCode) >= 2;
}

void CDRK::SwapChannelPairCodes()
{
    // Chaining from the first hit finds the second; e.g. channel 2 with 78 and channel 5 with 10
    // end with 10 and 78. The modified flag is not touched.
    const int first = FindNextChannelWhere(-1, IsPairCode);
    const int second = first < 0 ? -1 : FindNextChannelWhere(first, IsPairCode);
    if (second < 0)
        return; // fewer than two such channels: nothing to exchange
    const uint16_t firstCode = m_measureRecords[first].sensorCode;
    m_measureRecords[first].sensorCode = m_measureRecords[second].sensorCode;
    m_measureRecords[second].sensorCode = firstCode;
}

bool CDRK::IsChannelOfCodes7(int channel) const
{
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    // GetMeasureRecord already rejects negative indexes; the count check also rejects records held
    // past the header's count.
    return m_opened && channel < GetMeasureCount() && record && IsCodes7(*record);
}

bool CDRK::IsSpeedCategoryChannel(int channel) const
{
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    return m_opened && channel < GetMeasureCount() && record && IsSpeedCategory(*record);
}

int CDRK::FindNextChannelWhere(int channel, bool (*matches)(const DRK_MEASURE&)) const
{
    const int channels = GetMeasureCount();
    // The search starts after channel, so passing the previous result walks all matches in turn;
    // -1 or below starts at 0.
    for (int i = std::max(channel + 1, 0); i < channels; ++i) {
        if (matches(m_measureRecords[i]))
            return i;
    }
    return -1;
}

int CDRK::FindNextChannelOfCodes7(int channel) const
{
    // Unlike the other finders, this one answers -1 before a full open.
    return m_opened ? FindNextChannelWhere(channel, IsCodes7) : -1;
}
int CDRK::FindNextChannelOfCodes42(int channel) const { return FindNextChannelWhere(channel, IsCodes42); }
int CDRK::FindNextChannelOfCodes10(int channel) const { return FindNextChannelWhere(channel, IsCodes10); }
int CDRK::FindNextChannelOfCode198(int channel) const { return FindNextChannelWhere(channel, IsCode198); }
int CDRK::FindNextChannelOfCode43(int channel) const { return FindNextChannelWhere(channel, IsCode43); }
int CDRK::FindNextChannelOfCode44(int channel) const { return FindNextChannelWhere(channel, IsCode44); }
int CDRK::FindNextSpeedCategoryChannel(int channel) const { return FindNextChannelWhere(channel, IsSpeedCategory); }
