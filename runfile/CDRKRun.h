#pragma once
// One run (a pass) of a run file: the consecutive laps that carry one run id, its run record and
// summary, the distance covered at every speed sample calibrated to the time-slip marks, the ET
// prediction, the engine figures written into the run record, and the lap split tables.
//
// The run refers to its run record, summary and laps by index and looks them up in the run file
// on every use: the run file may resize its record arrays (an upgrade adds run records), and an
// index that no longer names a record makes the operations do nothing.

#include "platform/Afx.h"

#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"
#include "runfile/LapSplits.h"
#include "runinfo/CPrevisioneET.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDRK;
class CDRKTratti;
class CDRKTratto;

// Race length types of the analysis; -1 when there is none.
constexpr int RACE_LENGTH_NONE = -1;
constexpr int RACE_LENGTH_EIGHTH_MILE = 0;
constexpr int RACE_LENGTH_QUARTER_MILE = 1;
constexpr int RACE_LENGTH_330_FEET = 2;
constexpr int RACE_LENGTH_500_FEET = 3;
constexpr int RACE_LENGTH_150_METRES = 4;

class CDRKRun
{
public:
    CDRKRun(CDRK* owner, int fileType, int raceLength, int runIndex);
    ~CDRKRun();
    CDRKRun(const CDRKRun&) = delete;
    CDRKRun& operator=(const CDRKRun&) = delete;

    CDRK* GetOwner() const { return m_owner; }
    int GetRunIndex() const { return m_runIndex; }
    int GetRaceLength() const { return m_raceLength; }
    // The run record and summary; null when the run file no longer holds them.
    DRK_RUN* GetRecord() const;
    DRK_RUN_SUMMARY* GetSummary() const;
    uint16_t GetFirstLap() const { return m_firstLap; }
    uint16_t GetLastLap() const { return m_lastLap; }
    uint16_t GetLapCount() const { return m_lapCount; }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetDuration() const { return m_duration; }
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }

    // ---- segments: the run's own windows; segment 0 of a shown run is its visible window.
    // A segment number n is taken as an unsigned 16-bit value modulo the number of segments; in a
    // run without segments the getters give 0 and the setters do nothing.
    CDRKTratti* GetSegments() const { return m_segments.get(); }
    uint32_t GetWindowStartTime(int n) const;
    uint32_t GetWindowLength(int n) const;
    void SetSegmentStart(uint32_t ms, int n);
    void SetSegmentDuration(uint32_t ms, int n);
    float GetCursorFraction(int n) const;
    void SetCursorFraction(float f, int n);
    void MoveCursorForward(uint32_t ms, int n);
    void MoveCursorBack(uint32_t ms, int n);
    void RebuildSegmentChannels();
    CString* GetMeasureUnitText(CString* out, int index) const;

    // Index of the first channel whose stored name is exactly name; -1 when none.
    int FindMeasure(const CString& name) const;
    const char* GetDescriptionText() const;
    bool HasEtPrediction() const;

    // ---- distance and predicted speed
    // Distance since the start of the run's first lap at t ms from that start; 0 without a
    // distance array, the last distance at or past its end.
    float GetDistanceAtTime(uint32_t t) const;
    // Predicted speed at t ms from the start of the run's first lap; 0 past the predicted finish
    // and past the predicted-speed array.
    float GetPredictedSpeedAtTime(uint32_t t) const;
    // Values of a channel at the run start and at the time-slip marks asked for (the five mark
    // outputs may be null). 0, every output 0, without a distance array, with a requested mark
    // time of 0 or when no lap carries the run's id.
    int GetMeasureAtTimeSlipMarks(int channel, float* cleared, float* atStart, float* at60ft, float* at330ft,
                                  float* at660ft, float* at1000ft, float* at1320ft);
    bool AllocDistance(uint32_t count, float period);
    void FreeDistance();
    bool AllocPredictedSpeed(uint32_t count);
    void FreePredictedSpeed();
    const std::vector<float>& GetDistance() const { return m_distance; }
    const std::vector<float>& GetPredictedSpeed() const { return m_predictedSpeed; }
    float GetDistancePeriod() const { return m_distancePeriod; }

    // ---- run-computed channels (math kinds 5, 1 and 4), written over the run's samples
    bool ComputeScaledChannel(int channel);
    bool ComputeShaftSpeedChannel(int channel);
    bool ComputeAccelerationChannel(int channel);

    // ---- performance and ET prediction
    void ComputePerformance();
    BOOL SaveAsEtReference(int raceDistance);
    // The shift and 1:1 times of the run record, given in ms and in 1/10000 s.
    void SetShiftTime(int32_t milliseconds, int32_t tenThousandths);
    void SetOneToOneTime(int32_t milliseconds, int32_t tenThousandths);
    CPrevisioneET& GetEtPrediction() { return m_etPrediction; }

    // ---- lap splits
    bool ComputeSplits();
    bool AllocSplitTables();
    void FreeSplitTables();
    // A sector time, cumulative time or their difference to the reference lap, for a lap of the
    // run file; -1 (or a difference of 0) for a lap outside the run or a slot outside 0..10.
    float GetSplitValue(int lap, int slot, bool cumulative, bool difference) const;
    void FormatSplit(CString* out, int lap, int slot, bool cumulative, bool difference) const;
    float GetBestRollingTotal() const;
    float GetIdealLapTotal() const;
    float GetBestLapTime() const;
    float GetBestRollingEntry(int slot, int16_t* lap = nullptr) const;
    float GetBestSectorEntry(int slot, int16_t* lap = nullptr) const;
    float GetBestCumulativeEntry(int slot) const;
    uint16_t GetBestRollingFirstLap() const;
    uint16_t GetBestRollingLastLap() const;
    // The lap numbers of those laps; 0xFFFF when there is none.
    uint16_t GetBestRollingFirstLapNumber() const;
    uint16_t GetBestRollingLastLapNumber() const;
    int GetMaxSectors() const { return m_maxSectors; }
    int IsRollingValid() const { return m_rollingValid; }
    const std::vector<SPLIT_SECTOR>& GetSectorRecords() const { return m_sectorRecords; }

private:
    struct Section;
    struct PerformanceContext;

    CDRKTratto* Segment(int n) const;

    // Fills the distance array without time-slip marks: the speed integrated in the length unit.
    void IntegrateWithoutRace(int speedChannel);
    void IntegrateForRace(int speedChannel);
    float RunSection(PerformanceContext& context, const Section& section);
    void PredictSectionEt(PerformanceContext& context, const Section& section, size_t end);
    // Launch means (launch true) or maxima of rpm and the two temperatures over [from, to) ms from
    // the start of the run's first lap.
    void ComputeEngineFigures(const PerformanceContext& context, int64_t from, int64_t to, bool launch);
    void ComputeShiftPoint(const PerformanceContext& context, int64_t from, int64_t to, bool forced);
    void ComputeOneToOnePoint(const PerformanceContext& context, int64_t from, int64_t to, bool forced);
    void ComputeCarReaction(const PerformanceContext& context);
    void DetectStartByChannel(int channel, float threshold);
    void DetectStartBySpeed();
    void DetectStart();
    // Index of the last logged channel named one of the names; -1 when none.
    int FindLoggedChannel(std::initializer_list<const char*> names) const;

    void ResetSplitTables();
    void RaiseBest(SPLIT_BEST& best, int16_t lap, float time, int32_t record);
    void FindBestRolling(int sectorsPerLap);
    void ComputeDifferences();

    CDRK* m_owner;
    int32_t m_raceLength;
    int32_t m_fileType;
    int m_runIndex;
    uint16_t m_firstLap = 0;
    uint16_t m_lastLap = 0;
    uint16_t m_lapCount = 0;
    uint32_t m_start = 0;
    uint32_t m_duration = 0;
    bool m_open = false;
    std::unique_ptr<CDRKTratti> m_segments;
    bool m_splitTablesAllocated = false;
    std::vector<SPLIT_SECTOR> m_sectorRecords;
    std::array<SPLIT_BEST, SPLIT_SLOTS> m_bestSectors{};
    std::array<SPLIT_BEST, SPLIT_SLOTS> m_bestCumulatives{};
    std::array<SPLIT_BEST, SPLIT_SLOTS> m_bestRolling{};
    int32_t m_maxSectors = 0;
    int32_t m_rollingValid = 0;
    float m_distancePeriod = 1000.0f;
    std::vector<float> m_distance;
    std::vector<float> m_work;
    std::vector<float> m_predictedSpeed;
    CPrevisioneET m_etPrediction;
};
