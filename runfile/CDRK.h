#pragma once
// CDRK: the in-memory model of one opened run file. It holds the file's fixed blocks and record
// arrays exactly as stored, the raw and converted samples, derived tables, the collections through
// which the rest of the program sees laps, channels, runs and segments, and the table of result
// codes with their texts.
//
// [SECTION] index of the operations below
//   model, messages and small operations; record arrays; laps and lap queries; queries and direct
//   record reading; opening and saving; normalisation; conversion steps and distance table; time and
//   distance lookups; channel set; GPS channels; text import; lap edits.

#include "platform/Afx.h"

#include "channels/CFiltri.h"
#include "gps/GpsTypes.h"
#include "runfile/CDRKProfile.h"
#include "runfile/CFileDRK.h"
#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"
#include "runfile/SampleBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CConversioneSensori;
class CMatematica;
class CDRKMisure;
class CDRKGiri;
class CDRKRuns;
class CDRKTratti;
class CFile;
class CTime;
class UnitSystem;
struct CHANNEL_CONVERSION;
struct MATH_CHANNEL_DEF;

// One entry of a result-code table.
struct DRK_MESSAGE
{
    int code = 0;
    CString text;
    CString table;
    CString key;
};

// Result codes of the run-file operations.
enum DrkResult
{
    DRK_ALL_OK = 0,
    DRK_ERROR_OPENING_FILE = 1,
    DRK_UNKNOWN_VERSION = 2,
    DRK_CHECKSUM_ERROR = 3,
    DRK_UNKNOWN_SIGNATURE = 4,
    DRK_WRONG_LENGTH = 5,
    DRK_READONLY = 6,
    DRK_NAME_TOO_LONG = 7,
    DRK_NO_LAPS = 8,
    DRK_NO_MEASURES = 9,
    DRK_NO_RUNS = 10,
    DRK_ERROR_WRITING = 11,
    DRK_MODIFYING_LAPS = 12,
    DRK_IMPOSSIBLE = 13,
    DRK_ZERO_SHIFT = 14,
    DRK_TOO_FEW_LAPS = 15,
    DRK_WRONG_DISTCODE = 16,
    DRK_GENERIC_ERROR = 17,
    DRK_BAD_PARAM = 18,
    DRK_IMPORT_GENERIC = 19,
    DRK_IMPORT_ERROR_OPENING_FILE = 20,
    DRK_IMPORT_EMPTY = 21,
    DRK_IMPORT_TOO_FEW_MEASURES = 22,
    DRK_IMPORT_TOO_FEW_SAMPLES = 23,
    DRK_IMPORT_NO_TIME_OR_DISTANCE = 24,
    DRK_IMPORT_FREQUENCY = 25,
};

constexpr int DRK_MESSAGE_COUNT = 26;
constexpr int DRK_DEFAULT_SEGMENTS = 8;
constexpr int DRK_PROFILE_CHANNELS = 128;

class CDRK : public CObject, public CFileDRK, public CFiltri
{
    DECLARE_DYNAMIC(CDRK)

public:
    class CDRKvers500;

    // ---- [SECTION] model, messages and small operations
    CDRK(CConversioneSensori* converter, CMatematica* mathEngine, int maxSegments);
    ~CDRK() override;
    CDRK(const CDRK&) = delete;
    CDRK& operator=(const CDRK&) = delete;

    // The three texts of a result code; codes above 1000 come from the logger-data conversion.
    void GetMessage(int code, CString& text, CString& key, CString& table) const;
    CString GetFolder() const { return m_folder; }
    CString GetFileName() const { return m_fileName; }
    // Index of the first channel with exactly this name (case matters), -1 when none.
    int FindMeasure(const CString& name) const;
    // The test name, cut to 39 characters.
    CString GetTestName() const;

    int16_t IsOpened() const { return m_opened; }
    // Set once the header and descriptive texts are read, also by an open without the body.
    BYTE IsHeaderRead() const { return m_headerRead; }
    int IsModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    // Why the last save failed: the system's error number (0 after a save that succeeded).
    int GetSaveError() const { return m_saveError; }
    int GetMaxSegments() const { return m_maxSegments; }
    CConversioneSensori* GetConverter() const { return m_converter; }
    CMatematica* GetMathEngine() const { return m_mathEngine; }
    float GetSpeedFactor() const { return m_speedFactor; }

    // The fixed blocks, as stored.
    DRK_HEADER& GetHeader() { return m_header; }
    const DRK_HEADER& GetHeader() const { return m_header; }
    DRK_FILE_INFO& GetFileInfo() { return m_fileInfo; }
    const DRK_FILE_INFO& GetFileInfo() const { return m_fileInfo; }
    DRK_DESCRIPTION& GetDescription() { return m_description; }
    const DRK_DESCRIPTION& GetDescription() const { return m_description; }
    DRK_DESCRIPTION_EXT& GetDescriptionExt() { return m_descriptionExt; }
    DRK_DEVICE& GetDevice() { return m_device; }

    // ---- [SECTION] record arrays
    // Counts of the records held: the header's count, never more than the records allocated.
    int GetMeasureCount() const;
    int GetLoggedMeasureCount() const;
    int GetLapRecordCount() const;
    int GetRunRecordCount() const;
    // Records by index; null for an index outside the records held.
    DRK_MEASURE* GetMeasureRecord(int index);
    const DRK_MEASURE* GetMeasureRecord(int index) const;
    DRK_MEASURE_EXT* GetMeasureExtRecord(int index);
    DRK_MEASURE_RT* GetMeasureRuntime(int index);
    DRK_LAP* GetLapRecord(int index);
    const DRK_LAP* GetLapRecord(int index) const;
    DRK_LAP_INFO* GetLapInfoRecord(int index);
    LAP_DISTANCE* GetLapDistanceRecord(int index);
    DRK_RUN* GetRunRecord(int index);
    DRK_RUN_SUMMARY* GetRunSummary(int index);
    DRK_CC* GetCcRecord(int index);
    // The channel's converted samples; null when the model holds none for it.
    float* GetFloatSamples(int index);

    // Allocates every record array for the header counts and, on request, the two sample buffers.
    BOOL AllocateArrays(BOOL raw, BOOL floats);
    // Points each logged channel into the raw buffer and each channel into the float buffer.
    void BindSamplePointers(BOOL raw, BOOL floats);
    // Frees every record array and sample buffer and clears the opened and header-read flags.
    void FreeArrays();
    // Per-lap work tables: group A of n entries per lap, group B of six per lap. Nothing in the
    // program fills or reads them; the open and the destructor free them.
    BOOL AllocWorkTablesA(int n);
    BOOL AllocWorkTablesB();
    void FreeWorkTablesA();
    void FreeWorkTablesB();

    // ---- [SECTION] laps and lap queries
    CDRKGiri* GetLaps() const { return m_laps; }
    CDRKMisure* GetMeasures() const { return m_measures.get(); }
    CDRKRuns* GetRuns() const { return m_runs.get(); }
    CDRKTratti* GetSegments() const { return m_segments.get(); }
    int CountIncludedLaps() const;
    int FirstIncludedLap() const;
    int FirstIncludedTimedLap() const;

    // ---- [SECTION] queries and direct record reading
    int GetChannelCount(short* out) const;
    int GetLapCount(short* out) const;
    float* GetSensorParameters(int channel);
    uint16_t* GetRawSamples(int channel);
    int GetLapStart(int lap, int* out) const;
    void SetConverters(CConversioneSensori* converter, CMatematica* mathEngine);
    int CountLapsOfRun(int runId, int* out) const;
    int CountLapsBeforeInRun(int runId, int lap, int* out) const;
    int FindRunRecord(uint16_t runId, int* out) const;
    bool HasChannelPair() const;
    void SwapChannelPairCodes();
    bool IsChannelOfCodes7(int channel) const;
    bool IsSpeedCategoryChannel(int channel) const;
    int FindNextChannelOfCodes7(int channel) const;
    int FindNextChannelOfCodes42(int channel) const;
    int FindNextChannelOfCodes10(int channel) const;
    int FindNextChannelOfCode198(int channel) const;
    int FindNextChannelOfCode43(int channel) const;
    int FindNextChannelOfCode44(int channel) const;
    int FindNextSpeedCategoryChannel(int channel) const;
    int ReadBody(const CString& path, int* result);
    // After an open that stopped before the body with the records read first: 1 when the full open
    // would read the body too, else 0 with the code it would give, and an empty model. Samples are
    // judged, never converted: the records read has placed the sample area of versions 400 to 600
    // inside the file; versions 100 to 320 are read as their records read goes (every float, the
    // file not rewritten), and version 500 decodes its samples from the logger data it keeps.
    int CheckBody(int* result);

    // Each reads one record of the model's file on disk into the buffer (cleared first) and returns
    // the file offset read from; -1 when the file version has no such record, the file does not
    // open, the index is outside the file's records or the record lies past the file's end.
    int ReadMeasureRecord(DRK_MEASURE* record, int index) const;
    int ReadMeasureExtRecord(DRK_MEASURE_EXT* record, int index) const;
    int ReadLapRecord(DRK_LAP* record, int index) const;
    int ReadLapInfoRecord(DRK_LAP_INFO* record, int index) const;
    int ReadRunRecord(DRK_RUN* record, int index) const;
    int ReadCcRecord(DRK_CC* record, int index) const;
    int ReadDescription(DRK_DESCRIPTION* record) const;
    int ReadDescriptionExt(DRK_DESCRIPTION_EXT* record) const;
    int ReadDevice(DRK_DEVICE* record) const;
    // Reads the header (and the file info of versions 500 and up); the result is the header
    // offset, -1 when the header cannot be read.
    int ReadHeaderAndFileInfo(DRK_HEADER* header, DRK_FILE_INFO* fileInfo, int* headerOffset,
                              int* fileInfoOffset) const;

    // ---- [SECTION] opening and saving
    int OpenRunFile(const CString& path, int loadBody, int readRecordsFirst, int rawValues, int* result,
                    int fileType, int typeOption, int raceLengthType);
    // The steps of OpenRunFile before the body: clears what an earlier open left, takes the first
    // backup copy, reads the header and fixed blocks and checks them; on success the folder and
    // file name are set.
    BOOL OpenHeader(const CString& path, int fileType, int typeOption, int* result);
    // The first backup copy that the first open of a file keeps beside it: "Test 1.drk" gives
    // "Test 1.bak".
    static CString BackupPathOf(const CString& path);
    BOOL SaveAnalysis(int* result, int upgrade);
    BOOL WriteRunFileV4(const CString& path, int* result);
    BOOL WriteRunFileV500(const CString& path, int* result);
    BOOL WriteRunFileV550(const CString& path, int* result);
    BOOL WriteRunFileV600Blocks(const CString& path, int* result);
    BOOL SaveFixedBlocks(int* result);
    int UpgradeTo450(const CString& path);
    int UpgradeTo600(const CString& path);
    BOOL WriteRunFileV600(const CString& namePrefix, int* result);

    // ---- [SECTION] normalisation of loaded files, runs and fastest laps
    void RepairHeaderCounts();
    int DropOldMathChannels(CFile& file);
    int RemoveMathChannels();
    void NormaliseMeasureRecords();
    void NormaliseLaps();
    int SyncRunRecords();
    int GetRunLapRange(int runIdOrIndex, BOOL byIndex, int* firstLap, int* lastLap);
    void ComputeRunSummary(int runIndex, int mode, int firstLap, int lastLap);
    void FindBestRunTimes();
    BOOL SetLapIncluded(int lap, BOOL include);
    int FindBestLapKind2(BOOL requireDuration);
    int GetRunLapCount(int runIdOrIndex, BOOL byIndex);
    uint32_t GetRunLongestLap(int runIdOrIndex, BOOL byIndex);

    // ---- [SECTION] conversion steps, speed channel and distance table
    BOOL ConvertLoggedChannel(int channel, BOOL rawValues);
    BOOL ComputeMathChannelSamples(int channel);
    void ApplyColdJunction(int channel);
    int FindAmbientChannel();
    void DeStep(float* samples, uint32_t count, int16_t periodMs);
    void EncodeRawSamples();
    BOOL FindSpeedMeasure(BOOL keep);
    BOOL SetSpeedMeasure(int channel);
    int GetValidSpeedMeasure();
    int16_t GetSpeedMeasureIndex();
    BOOL BuildDistanceTable();
    uint32_t GetSampleCountAtRate(int16_t rateHz);
    uint32_t GetLongestDuration();
    float GetValueAtDistance(int channel, float distance);
    float GetLapValueAtDistance(int channel, int lap, float distance);

    // ---- [SECTION] time and distance lookups
    float GetTableDistanceAtTime(uint32_t time);
    int FindTimeAtDistance(const float* distance);
    BOOL HasDistanceTable();
    void BuildLapDistances(int afterLoad);
    float GetLapDistanceAtTime(uint32_t time, int lap);
    int GetLapTimeAtDistance(float distance, int lap);
    float GetValueAtTime(int channel, int lap, uint32_t time);
    float GetValueAtFileTime(const int* channel, const uint32_t* time);
    float* GetSamplePointer(int channel, int lap, uint32_t time);
    float GetScaledSample(int channel, int lap, uint32_t time, int extraSamples);
    void GetResampledValues(int channel, uint32_t startSample, int16_t targetPeriodMs, float* out, int count);
    uint32_t GetLapSampleCount(int channel, int lap);
    uint32_t GetLapStepCount(int lap);
    BOOL GetLapMinimum(int lap, int channel, float* value, float* timeSeconds, float* distance);
    BOOL GetLapMaximum(int lap, int channel, float* value, float* timeSeconds, float* distance);
    BOOL GetLapMean(int lap, int channel, float* mean);
    float GetDistanceAtLapStart(int lap);
    float GetLapDistance(int lap);
    float GetDistanceSinceLapStart(uint32_t time, int lap);
    uint32_t ScanTimeAtLapDistance(float distance, int lap);
    float GetLapTimeAtDistanceScaled(float distance, int lap, float limit);
    float GetLapTimeBetweenDistances(float from, float to, int lap);
    uint32_t GetTotalTime();
    float GetTotalDistance();
    // FALSE, leaving *out as it was, when the header's date has no month or an hour of 24.
    BOOL GetTestDate(CTime* out);

    // ---- [SECTION] channel set
    BYTE ComputeMeasure(int channel, int rawFlag);
    // ComputeMeasure of every logged channel, several at a time.
    void ComputeLoggedMeasures(int rawFlag);
    int AddMathMeasure(MATH_CHANNEL_DEF definition, int predefined, int mathKind);
    int SetMathMeasure(MATH_CHANNEL_DEF definition, int channel);
    int RemoveMeasure(int channel);
    void AddPredefinedMathChannel(int type, int compute);
    uint32_t ComputeFileLength();
    CString GetMeasureFormat(int channel);
    CString GetMeasureUnitText(int channel);
    // The unit field need not end in a NUL, so it is copied before it reaches the converter.
    static CString UnitTextOfRecord(const CConversioneSensori& converter, const DRK_MEASURE& record);
    void SetProcessingOn(BYTE on) { m_processingOn = on; }
    void ShowSpeedChannel();

    // ---- [SECTION] GPS channels
    int32_t GetGpsSyncValue() const { return m_fileInfo.gpsSyncValue; }
    void GetGpsSyncRequest(GPS_TIMEBASE* out);
    void RemoveGpsMeasures();
    bool AddGpsMeasures(const GPS_TIMEBASE* timeBase, GPS_CHANNEL_MAP* channels);
    void GetLapMarkTimes(CList<int, int>& marks);
    void GetRunStartTimes(std::vector<int>& startTimes);

    // ---- [SECTION] text import
    BOOL ImportAsciiFile(const CString& path, const CString& dataSetName, int* result);

    // ---- [SECTION] lap edits and lap labels
    // Every edit refuses a lap index outside the laps and, when refused, leaves the laps as they
    // were. Marks are the five mark times of a lap (ms from its start), corrected in place so that
    // they rise and stay within the lap time; 0 for a lap outside the laps, else 1.
    int SetLapMarks(int16_t lap, uint32_t* marks);
    // Time (ms) to travel the distance at the speed channel's speed from the lap's end: forwards
    // for a positive distance, backwards (a negative result) otherwise; 0 when it cannot be told.
    int GetTimeToTravel(int16_t lap, float distance);
    // Moves every lap boundary by the time needed to travel the distance (the beacon's shift).
    BOOL ShiftLaps(float distance, int* result);
    // Split and merge save the run file themselves; a failed save is reported through *result
    // (the laps stay changed in memory and the model stays modified).
    BOOL SplitLap(int lap, uint32_t timeFromLapStart, int* result);
    BOOL MergeLapWithNext(int lap, int* result);
    // FALSE for the lap kinds that are not laps of a run (index taken modulo the lap count).
    BOOL CheckLapKind(int16_t lap);
    void FormatLapTime(CString* out, int16_t lap);
    void FormatLapMarkTime(CString* out, int lap, int16_t mark, BYTE relative);
    void FormatLapTitle(CString* out, int lap, const CString& textA, const CString& textB);
    void FormatLapStartTitle(CString* out, int lap, const CString& textA, const CString& textB);

private:
    // The steps of ComputeMeasure: the conversion of a logged channel with its sensor looked up
    // before (no database is read, so channels may be converted at the same time), and what every
    // channel's values go through after it.
    CHANNEL_CONVERSION PrepareLoggedConversion(int channel) const;
    BOOL ConvertLoggedChannel(int channel, BOOL rawValues, const CHANNEL_CONVERSION& conversion);
    BYTE ComputeLoggedMeasure(int channel, int rawFlag, const CHANNEL_CONVERSION& conversion);
    void FinishMeasureValues(int channel);
    // The speed channel when its samples can be integrated, else -1.
    int GetTravelSpeedChannel();
    // After the lap records changed: file length, modified flag, and everything that points into
    // the lap records or was computed from them (laps, runs, math channels, lap distances,
    // splits, segments).
    void RebuildAfterLapEdit();
    // Every lap array of a split or merge, built whole before it replaces the model's.
    struct LapArrays
    {
        std::vector<DRK_LAP> laps;
        std::vector<DRK_LAP_INFO> infos;
        std::vector<LAP_DISTANCE> distances;
        std::vector<int> table;
    };
    // Room for count laps in every array, so that filling them cannot fail; false when memory
    // runs out.
    static bool ReserveLapArrays(LapArrays& arrays, size_t count);
    // Installs the arrays (one record per lap) and their lap count.
    void InstallLapArrays(LapArrays& arrays);
    // Rebuilds after a split or merge and saves the file without upgrading it.
    void FinishLapCountChange(int* result);

public:
    // The model's file: its folder (ending with a separator) and name.
    CString GetFilePath() const { return m_folder + m_fileName; }
    void SetFilePath(const CString& path);

    // ---- [SECTION] display profile
    CDRKProfile& GetProfile() { return m_profile; }
    // Shown flag, pane, scale flags, colours and remembered settings of each channel the profile
    // knows, from the profile into the model.
    void ApplyProfileToChannels();

protected:
    // Set by the opening once the whole file is read.
    void SetOpened(int16_t opened) { m_opened = opened; }

private:
    // ---- steps of the opening
    // Runs the body reader of the file's version; withSamples FALSE reads only the records, but still
    // refuses a file too short for the samples they announce (version 500 excepted: its samples are
    // found only by decoding its logger data).
    int ReadBodyOfVersion(const CString& path, BOOL withSamples, int* result);
    int ReadBodyOld(const CString& path, BOOL withSamples, int* result);
    int ReadBodyV400(const CString& path, BOOL withSamples, int* result);
    int ReadBodyV500(const CString& path, BOOL withSamples, int* result);
    int ReadBodyV600(const CString& path, BOOL withSamples, int* result);
    // Version 500: the samples decoded from the logger data the file keeps, once the decoded
    // channels are those of the file's records.
    int ReadSamplesFromLoggerData(CFile& file, uint64_t fileLength, int* result);
    // Applies the math-channel definitions of the engine that ask to be inserted.
    void ApplyMathDefinitions();
    void AddLoggerPredefinedChannels();
    // After a math channel was added or changed: the speed channel when the definition asks for
    // it, every math channel computed again, the model marked modified.
    void FinishMathChannelChange(int channel, int32_t speedReference);
    // The channel records are read once to repair the header counts, then again for the repaired
    // counts; readRecords reads them from the file into the allocated arrays.
    // Stores the real file length when the stored one differs, and marks the model modified.
    void KeepRealLength(uint64_t fileLength);
    // Whether the logged channels' samples lie inside the raw size, and the raw size is at most
    // mostRawBytes (what the file can hold).
    BOOL SampleSizesFit(uint64_t mostRawBytes) const;
    // Whether a raw area of whole samples at position lies inside the file, with every channel's
    // converted samples inside the float size.
    BOOL RawSamplesFit(uint64_t position, uint64_t fileLength) const;
    // Reads the raw area at position, which RawSamplesFit has placed inside the file, into the raw
    // buffer; then points the channels at it.
    BOOL ReadRawSamplesAt(CFile& file, uint64_t position);
    // Where the parts behind the records of a version-500 or 550 file lie with the model's counts:
    // the sample areas of logged channels 0 and 1 (version 550 only) and the logger data. The
    // reader, the writers and ComputeFileLength all place them by this one rule.
    struct LoggerLayout
    {
        uint64_t sampleAreaAt[2] = {};
        int sampleAreas = 0;
        uint64_t dataOffset = 0;
    };
    LoggerLayout ComputeLoggerLayout(BOOL withSampleAreas) const;
    // Whether the sample sizes fit the file and each sample area of the layout lies inside it.
    BOOL SampleAreasFit(const LoggerLayout& layout, uint64_t fileLength) const;
    // The records of versions 500 and 550 in their layout.
    void AppendLoggerLayoutRecords(std::string& bytes) const;
    // Writer of versions 500 to 599: the records, for 550 the samples of logged channels 0 and 1,
    // then the logger data the file held, each part on its own 64 KB boundary.
    BOOL WriteLoggerLayout(const CString& path, BOOL withTwoChannels, int* result);
    // mostRawBytes: the most sample bytes the file can hold; larger sizes are refused before any
    // buffer is allocated for them.
    BOOL ReadMeasuresRepairingCounts(const std::function<bool()>& readRecords, BOOL withSamples, int readFailure,
                                     int* result, uint64_t mostRawBytes = UINT64_MAX);
    // Drops every array, buffer, collection and fixed block: a failed open leaves an empty model.
    void ClearModel();

    // ---- channel and segment collections
    // Each replaces its collection with one built from the model.
    void CreateChannelCollection();
    void CreateSegmentCollection();
    void DeleteChannelAndSegmentCollections();
    // After the channel set changed: a new channel collection and new channel objects in every
    // segment, where the full open has created them.
    void RebuildChannelObjects();

    struct WorkTables;
    BOOL AllocWorkTables(WorkTables& tables, int perLap, int32_t firstFill);

    // ---- steps of a channel-set change
    // The first channel of the speed category becomes the speed channel (-1 when none) and the
    // distance table follows it.
    void FallBackToFirstSpeedChannel();
    // Moves the channel records [first, first + count) out of every record array and their samples
    // out of both sample buffers; the caller fixes the counts.
    void EraseChannels(int first, int count);
    // Sum of the sample counts of the channel records [first, last).
    uint64_t SampleTotal(int first, int last) const;

    void BuildMessageTable();
    // The application's unit system, which the model's distances and temperatures follow.
    const UnitSystem& GetUnitSystem() const;
    // Whether the index names a channel of the speed category, opened or not.
    bool IsSpeedCategoryIndex(int channel) const;
    // Frequency (Hz) and period (ms) of a channel's sampling-rate code; 0 for an unknown code.
    static int16_t RateFrequency(const DRK_MEASURE& record);
    static int16_t RatePeriod(const DRK_MEASURE& record);
    // Interpolated value of a channel at a time from the start of the file; the last sample at or
    // past the last sample's time.
    float InterpolateSamples(int channel, uint64_t fileTime);
    // Time at which the table reaches a distance, interpolated in the interval [i, j].
    static double TimeInTableInterval(const std::vector<float>& table, int lower, int upper, double distance);
    int FindNextChannelWhere(int channel, bool (*matches)(const DRK_MEASURE&)) const;

    // Two copies of ints, index-value entries and one value per lap.
    struct WorkTables
    {
        std::vector<int32_t> first;
        std::vector<int32_t> second;
        std::vector<std::pair<int16_t, float>> entries;
        std::vector<int16_t> perLap;
    };

    std::unique_ptr<CDRKMisure> m_measures;
    CDRKGiri* m_laps = nullptr;
    std::unique_ptr<CDRKRuns> m_runs;
    std::unique_ptr<CDRKTratti> m_segments;
    CDRKProfile m_profile{DRK_DEFAULT_SEGMENTS, DRK_PROFILE_CHANNELS};
    DRK_MESSAGE m_messages[DRK_MESSAGE_COUNT];
    int16_t m_opened = 0;
    BYTE m_headerRead = 0;
    DRK_HEADER m_header{};
    DRK_FILE_INFO m_fileInfo{};
    DRK_DEVICE m_device{};
    DRK_DESCRIPTION m_description{};
    DRK_DESCRIPTION_EXT m_descriptionExt{};
    std::vector<DRK_MEASURE> m_measureRecords;
    std::vector<DRK_MEASURE_EXT> m_measureExtRecords;
    std::vector<DRK_LAP> m_lapRecords;
    std::vector<DRK_LAP_INFO> m_lapInfoRecords;
    std::vector<LAP_DISTANCE> m_lapDistances;
    std::vector<DRK_RUN> m_runRecords;
    std::vector<DRK_CC> m_ccRecords;
    std::vector<DRK_RUN_SUMMARY> m_runSummaries;
    std::vector<int> m_lapTable;             // one int per lap, kept as the layout has it
    SampleBuffer<uint16_t> m_rawSamples;     // the logged channels' samples, channel after channel
    std::vector<uint16_t*> m_rawPointers;    // per logged channel, into m_rawSamples
    SampleBuffer<float> m_floatSamples;      // every channel's physical values
    std::vector<float*> m_floatPointers;     // per channel, into m_floatSamples
    int m_loadBody = 0;
    int m_loggerDataSize = 0;
    int m_droppedMathChannels = 0;           // old-layout math channels dropped by the last read
    std::vector<float> m_distanceTable;      // distance every 100 ms from the start of the file
    std::vector<DRK_MEASURE_RT> m_measureRuntime;
    int m_modified = 0;
    int m_saveError = 0;
    CString m_folder;                        // ends with a separator
    CString m_fileName;
    CConversioneSensori* m_converter = nullptr; // not owned
    CMatematica* m_mathEngine = nullptr;        // not owned
    int m_maxSegments = DRK_DEFAULT_SEGMENTS;
    BYTE m_processingOn = 1;
    float m_speedFactor = 0.0f;
    float m_referenceLapLength = 0.0f;       // never changed; the limit of GetLapTimeBetweenDistances
    WorkTables m_workTablesA;
    WorkTables m_workTablesB;
};
