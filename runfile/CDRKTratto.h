#pragma once
// A segment: a time window over a run file (start and duration in ms, and the same window in
// distance), a cursor inside it as a fraction 0..1, the laps and runs the window covers, the
// finish-line crossings (lap ends) inside it and one private channel object per channel of the
// file, which holds the window's cursor values, histograms and spectra.

#include "platform/Afx.h"

#include "runfile/CDRKMisura.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDRK;

// Program-wide axis and window modes of every segment, kept with the document's settings: the
// axis (1 = positions run over distance, 0 = over time) and the window (1 = absolute, 0 = relative
// to a reference lap through the window start and end fractions). Time and absolute from the start.
extern BOOL g_bSegmentByDistance;
extern BOOL g_bSegmentFullRange;

class CDRKTratto : public CObject
{
    DECLARE_DYNAMIC(CDRKTratto)

public:
    // One finish-line crossing (a lap end) inside the window.
    struct TRAGUARDO
    {
        float timeFraction = 0.0f;      // (lap end - window start) / duration
        float distanceFraction = 0.0f;  // (distance at lap end - start distance) / length
        int32_t lapNumber = 0;
        CString lapTimeText;
    };

    struct ByDistance
    {
    };

    // Made by time: the window is held inside the file, then its channels are built.
    CDRKTratto(CDRK* owner, int id, int maxSegments, uint32_t start, uint32_t duration, float cursor,
               float windowStart, float windowEnd);
    // Made by distance, the same way with a start distance and a length.
    CDRKTratto(ByDistance, CDRK* owner, int id, int maxSegments, float startDistance, float length,
               float cursor, float windowStart, float windowEnd);
    // An empty window over the file.
    CDRKTratto(CDRK* owner, int id, int maxSegments);
    ~CDRKTratto() override;
    CDRKTratto(const CDRKTratto&) = delete;
    CDRKTratto& operator=(const CDRKTratto&) = delete;

    // ---- channel objects
    // An index outside the channel objects raises the invalid-argument exception.
    CDRKMisura* GetMeasure(int index) const;
    int GetMeasureCount() const { return static_cast<int>(m_channels.size()); }
    // A new channel object for every channel of the file, then Recompute; returns its result.
    int RebuildChannels();
    // The array grows to hold it; an index outside the file's channels raises the
    // invalid-argument exception.
    CDRKMisura* CreateChannel(int index);
    void DeleteChannels();

    // ---- window
    // Laps, runs and crossings of the window; 0 when the file lacks lap, run or lap-distance
    // records (nothing changes then), else 1.
    int Recompute();
    void DistancesFromTimes();
    void TimesFromDistances();
    void SetStart(const uint32_t* ms);
    void SetDuration(const uint32_t* ms);
    // lap -1: the window's first lap.
    void SetToLap(int lap);

    // ---- cursor
    uint32_t GetCursorTime() const;
    float GetCursorDistance() const;
    float GetCursorTimeSinceLap() const;
    // Cursor = f clamped to 0..1; every channel object takes its cursor value. Returns the last
    // channel's result, or the cursor time without channels.
    uint32_t SetFraction(float f);
    uint32_t MoveFraction(float df);
    uint32_t MoveFractionBack(float df);
    uint32_t MoveCursorForward(uint32_t ms);
    // Stops at the window start.
    uint32_t MoveCursorBack(uint32_t ms);
    void SetReferenceCursor();
    float GetTimeSinceReference() const;
    float GetDistanceSinceReference() const;
    bool StartsInLap(int lap) const { return m_firstLap == lap; }

    // ---- histograms and spectra of the window
    void ComputeSpectra();
    void ComputeHistograms();
    // The lap time text of ms, kept as the segment's time text.
    const CString& FormatLapTime(uint32_t ms);

    // ---- positions and values for the drawing code
    float GetFractionAtTime(uint32_t t) const;
    float GetCursorDistanceInLap() const;
    float GetDurationSeconds() const;
    float GetLengthValue() const;
    int32_t GetTimeIntoFirstLap() const;
    float GetDistanceIntoFirstLap() const;
    int GetFirstLapNumber() const;
    char* GetDescriptionText() const;
    uint32_t GetTotalTime() const;
    float GetTotalDistance() const;
    bool IsZoomed() const;
    // The time at screen position x of a window drawn from x0 to x1; false when x0 = x1 (*out is
    // the window start then) or when the time lies outside the file.
    bool PositionToTime(uint32_t* out, int x0, int x1, int x) const;
    bool PositionToTimeInWidth(uint32_t* out, int width, int offset) const;
    // The cursor's screen position between x0 and x1, limited to them in *out; the unlimited one
    // is returned.
    int MapCursor(int* out, int x0, int x1) const;
    // n entries, seconds from the window start at equal distance steps on the distance axis.
    float* BuildPositionTable(int n);
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    void SetCursorAtLapDistance(const float* d);
    void BeginDrag();

    // ---- window changes for the drawing code; each recomputes laps, crossings and distances
    void SetStartDistance(const float* x);
    void SetLength(const float* x);
    // a and b are window fractions; the window becomes the part between them.
    void Zoom(const float* a, const float* b, bool fractionsOfWholeWindow);
    void ZoomOut();
    void ZoomIn();
    // 5 % of the window back (direction <= 0) or forward.
    void Scroll(int direction);
    // The window follows a drag from xStart to x over a drawing area of the rectangle's width.
    void Drag(int xStart, int x, const RECT& area);

    // ---- crossings, labels and channel lists
    int GetCrossingLapNumber(int i) const;
    float GetCrossingPosition(int i) const;
    CString* GetCrossingText(CString* out, int i) const;
    const CString& FormatLapLabel();
    const CString& FormatLapRunLabel(const CString& runWord, const CString& lapWord);
    const CString& FormatFirstLapTime();
    int FormatFirstLapLabel(CString* out, const CString& word);
    int CountOverlappedScales() const;
    int CountShown() const;
    int CountMixedPane(int pane, bool* any) const;
    int16_t GetMaxShownPeriod() const;
    // Each appends, while *n < max, the colour, lower and upper plot value and record of the
    // matching channel objects; the spectra forms give the spectrum's level range instead.
    void CollectOverlapped(int* n, int max, COLORREF* colours, float* lows, float* highs, DRK_MEASURE** records);
    void CollectMixed(int pane, int* n, int max, COLORREF* colours, float* lows, float* highs, DRK_MEASURE** records);
    void CollectOverlappedSpectra(int* n, int max, COLORREF* colours, float* lows, float* highs,
                                  DRK_MEASURE** records);
    void CollectMixedSpectra(int pane, int* n, int max, COLORREF* colours, float* lows, float* highs,
                             DRK_MEASURE** records);
    void GetDrawInfo(int i, COLORREF* colour, float* low, float* high, DRK_MEASURE** record) const;
    void GetSpectrumDrawInfo(int i, COLORREF* colour, float* low, float* high, DRK_MEASURE** record) const;
    void ListChannels(CArray<CDRKMisura*, CDRKMisura*>& out) const;
    void ListShownChannels(CArray<CDRKMisura*, CDRKMisura*>& out) const;
    void ListPaneChannels(int pane, CArray<CDRKMisura*, CDRKMisura*>& out) const;

    // ---- fields
    CDRK* GetOwner() const { return m_owner; }
    int GetId() const { return m_id; }
    int* GetIdAddress() { return &m_id; }
    int GetMaxSegments() const { return m_maxSegments; }
    int GetColour() const { return m_colour; }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetDuration() const { return m_duration; }
    float GetStartDistance() const { return m_startDistance; }
    float GetLength() const { return m_length; }
    float GetCursor() const { return m_cursor; }
    float* GetCursorAddress() { return &m_cursor; }
    float GetWindowStart() const { return m_windowStart; }
    float GetWindowEnd() const { return m_windowEnd; }
    uint32_t GetReferenceTime() const { return m_referenceTime; }
    float GetReferenceDistance() const { return m_referenceDistance; }
    float GetReferenceFraction() const { return m_referenceFraction; }
    float GetMaxSampleRate() const { return m_maxSampleRate; }
    float GetMaxHistogramTime() const { return m_maxHistogramTime; }
    float GetMaxHistogramPercent() const { return m_maxHistogramPercent; }
    int GetFirstLap() const { return m_firstLap; }
    int GetFirstRun() const { return m_firstRun; }
    int GetLastLap() const { return m_lastLap; }
    int GetLastRun() const { return m_lastRun; }
    const CArray<TRAGUARDO, const TRAGUARDO&>& GetCrossings() const { return m_crossings; }
    const CString& GetLabelText() const { return m_labelText; }
    const CString& GetTimeText() const { return m_timeText; }

    // ---- settings shared by all segments
    static void SetAutoSpectra(bool on) { s_autoSpectra = on; }
    static void SetAutoHistograms(bool on) { s_autoHistograms = on; }
    static void SetHistogramClasses(int classes) { s_histogramClasses = classes; }
    static bool GetAutoSpectra() { return s_autoSpectra; }
    static bool GetAutoHistograms() { return s_autoHistograms; }
    static int GetHistogramClasses() { return s_histogramClasses; }
    static bool IsReferenceActive() { return s_referenceActive; }
    static void ActivateReference() { s_referenceActive = true; }

private:
    // Fields of every constructor before the window is placed.
    void InitFields(CDRK* owner, int id, int maxSegments);
    // The duration no longer than the file and the window moved back inside it.
    void HoldWindowInFile();
    void HoldDistanceWindowInFile();
    // The lap, and its run record, whose span holds a time; searched from the lap `from`.
    int LapAt(uint32_t time, int from) const;
    int RunRecordOfLap(int lap, int current) const;
    void CollectCrossings();
    // Cursor fraction of a time offset into the window; 0 for a window without duration.
    float FractionOfOffset(int64_t offset) const;
    // The cursor time on the distance axis or in the lap-relative window.
    uint32_t CursorTimeInOtherModes() const;
    // Factor that stretches the reference lap length to the window's first lap; 1 without one.
    float ReferenceStretch() const;
    const LAP_DISTANCE* FirstLapDistances() const;
    // New start and duration (or start distance and length) with laps, crossings and distances
    // recomputed.
    void PlaceWindow(int64_t start, uint32_t duration);
    void PlaceDistanceWindow(float startDistance, float length);
    void PlaceLapWindow(float windowStart, float width);
    using ChannelTest = bool (*)(const CDRKMisura&, int pane);
    void Collect(ChannelTest matches, int pane, bool spectra, int* n, int max, COLORREF* colours, float* lows,
                 float* highs, DRK_MEASURE** records);
    void List(ChannelTest matches, int pane, CArray<CDRKMisura*, CDRKMisura*>& out) const;

    CArray<TRAGUARDO, const TRAGUARDO&> m_crossings;
    CString m_labelText;
    CString m_timeText;
    CDRK* m_owner = nullptr;
    int32_t m_id = 0;
    int32_t m_maxSegments = 0;
    int32_t m_colour = 0;
    float m_dragOrigin = 0.0f;
    uint32_t m_dragStart = 0;
    uint32_t m_start = 0;
    float m_startDistance = 0.0f;
    uint32_t m_duration = 0;
    float m_length = 0.0f;
    uint32_t m_referenceTime = 0;
    float m_referenceDistance = 0.0f;
    float m_referenceFraction = 0.0f;
    float m_cursor = 0.0f;
    float m_windowStart = 0.0f;
    float m_windowEnd = 1.0f;
    float m_maxSampleRate = 0.0f;
    float m_maxHistogramTime = 0.0f;
    float m_maxHistogramPercent = 0.0f;
    int32_t m_firstLap = -1;
    int32_t m_firstRun = -1;
    int32_t m_lastLap = -1;
    int32_t m_lastRun = -1;
    std::vector<std::unique_ptr<CDRKMisura>> m_channels;
    std::vector<float> m_positions;        // position table of the drawing code

    static bool s_autoSpectra;
    static bool s_autoHistograms;
    static int32_t s_histogramClasses;
    static bool s_referenceActive;
    // Reference lap of the lap-relative window; nothing in the program sets them.
    static float s_referenceLapTime;
    static float s_referenceLapLength;
};
