#pragma once
// The display settings of every analysis view of the document: a fixed number of view slots, each
// with its graph type, placement, colours, graph settings and stored measures, plus the time
// window, cursor and tied flag that all views share. Kept in the XML profile file between runs of
// the program (LoadProfiles, SaveProfiles).
//
// Per-view fields are vectors of NViews elements indexed by the view slot; the views and dialogs
// read and write them directly. Stored measures are owned by the store.

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "views/CStoredMeas.h"
#include "views/PlotColours.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IMarkup;

using CStoredMeasList = CList<const CStoredMeas*, const CStoredMeas*>;

class ViewSetProfile
{
public:
    static constexpr int MAX_OWN_AXES = 4;     // own axes per overlapped plot or mixed group

    explicit ViewSetProfile(int nViews);
    ~ViewSetProfile();
    ViewSetProfile(const ViewSetProfile&) = delete;
    ViewSetProfile& operator=(const ViewSetProfile&) = delete;

    // ---- view slots
    int GetUsedViewCount() const { return NUsedViews; }
    bool IsViewUsed(int v) const { return Used[v] != 0; }
    void SetViewUsed(int v, bool used);

    // ---- stored measures of a view, in display order
    int GetStoredMeasCount(int v) const;
    // A position outside the list raises the invalid-argument exception.
    CStoredMeas* GetStoredMeasAt(int v, int position) const;
    CStoredMeas* FindStoredMeas(int v, const char* name) const;
    // Adds the name at the end of the display order when it is new, then copies src over the
    // stored measure of that name.
    void StoreMeasure(int v, const char* name, const CStoredMeas* src);
    // The given names first, in their order, then the view's other names in their old order.
    // Nothing changes when a given name is not stored.
    void SetStoredMeasOrder(int v, const CStringList& names);
    void ClearStoredMeasures(int v);
    void MarkAvailableMeasures(const CStringList& channels);
    // Scale and alarms of the named measure and of the view's XY and colour-channel slots of
    // that name; nothing when the name is not stored.
    void SetMeasureScale(int v, const char* name, float iniz, float fine, bool alarmMin, bool alarmMax,
                         float alarmMinValue, float alarmMaxValue);
    void SetMeasureShown(int v, const char* name, bool shown);
    void SetMeasureAxOvlpd(int v, const char* name, bool on);
    void SetMeasureAxMixed(int v, const char* name, bool on);
    void StepMeasureGroup(int v, const char* name, bool back);
    // At most MAX_OWN_AXES shown measures keep their own axis in the overlapped plot and in each
    // mixed group; counts the requests in ShownCounters.
    void EnforceShownLimits(int v);

    // ---- shown measures (shown and available), in display order
    int GetShownCount(int v) const;
    int GetShownCountInGroup(int v, int group) const;
    int GetMixedGroupCount(int v) const;
    int GetMaxMixedAxes(int v) const;
    void GetOverlappedMeasures(int v, CStoredMeasList& list) const;
    void GetMixedMeasures(int v, int group, CStoredMeasList& list) const;
    void GetShownMeasures(int v, CStoredMeasList& list) const;
    bool HasOverlappedRoom(int v) const;
    bool HasMixedRoom(int v, int group) const;

    // ---- XY and colour-channel slots: copies of stored measures
    CStoredMeas* GetMeasureX1(int v) { return &MeasureX1[v]; }
    CStoredMeas* GetMeasureX2(int v) { return &MeasureX2[v]; }
    CStoredMeas* GetMeasure3D(int v) { return &Measure3D1[v]; }
    // The slot becomes a copy of the named stored measure; an unknown name leaves it as it is.
    void SetMeasureX1(int v, const char* name);
    void SetMeasureX2(int v, const char* name);
    void SetMeasure3D(int v, const char* name);

    // ---- colour bands of the view's colour channel
    COLORREF GetBandColour(int v, int band) const;
    bool IsBandUsed(int v, int band) const;
    void SetBandColour(int v, int band, COLORREF colour);
    void SetBandUsed(int v, int band, bool used);
    // colours[0] is a count n, colours[1..n] the colours of bands 0..n-1.
    void SetBandColours(int v, const int* colours);
    COLORREF GetBandColourForValue(int v, float value, bool& used) const;

    // ---- channel colours: by run when the view asks for it and two runs are shown
    COLORREF GetChannelColour(int v, int run, int shownRuns, const char* name) const;
    void SetChannelColour(int v, int run, int shownRuns, const char* name, COLORREF colour);

    // ---- single flags by name; false or 0 for a name that is not stored
    bool GetMeasureProgress(int v, const char* name) const;
    void SetMeasureProgress(int v, const char* name, bool on);
    bool IsMeasureShown(int v, const char* name) const;
    bool GetMeasureAxOvlpd(int v, const char* name) const;
    bool GetMeasureAxMixed(int v, const char* name) const;
    int GetMeasureGroup(int v, const char* name) const;

    // ---- the profile file
    // Fills the store from FilePath. A missing file leaves the store as it is; a file that exists
    // but cannot be read does too, and the racer is told, and SaveProfiles keeps off that file.
    void LoadProfiles();
    // Writes the store to FilePath through a temporary file; a failure leaves the old file whole
    // and is shown in a message box. A file that could not be read is left as it is.
    void SaveProfiles();
    // The file's text, and the store read from a text: the two halves of the file step.
    CString WriteProfilesText() const;
    void ReadProfilesText(const char* text);

    int NViews;
    CString FilePath = "DefaultProfiles.pml";
    std::vector<BYTE> Used;
    std::vector<int> GraphType;          // 0 time graph, 1 XY graph, 2 histogram
    std::vector<int> Placement;          // 0 tiled, 1 overlapped, 2 mixed
    std::vector<int> PlotType;
    std::vector<PlotColours> ViewColours;
    std::vector<PlotColours> PrintColours;
    std::vector<BYTE> ChannelsTags;
    std::vector<BYTE> bPerRun;
    std::vector<BYTE> b3D;
    std::vector<BYTE> b3DUseLower;
    std::vector<BYTE> b3DUseGreater;
    std::vector<int> NBands3D;
    std::vector<COLORREF> RunCol0;
    std::vector<COLORREF> RunCol1;
    std::vector<CString> ViewName;
    DWORD TimeWindow = 12000;
    float Cursor = 0.0f;
    BYTE Tied = 1;
    std::vector<int> LineWidth;
    std::vector<int> CursorWidth;        // cursor tags: 0 none, 1 small, 2 large, 3 full
    std::vector<BYTE> RateWithDelta;
    std::vector<BYTE> SegmentBolding;
    std::vector<BYTE> ShiftRPM;
    std::vector<BYTE> RPM_SHAFT;
    std::vector<BYTE> CarReaction;
    std::vector<BYTE> ShowET;
    std::vector<CStoredMeas> MeasureX1;
    std::vector<CStoredMeas> MeasureX2;
    std::vector<int> CirclesDim;
    std::vector<int> LineDim;
    std::vector<int> DotsDim;
    std::vector<int> DrawType;           // 0 lines, 1 dots, 2 circles
    std::vector<int> HistoType;          // 0 time, 1 percentage
    std::vector<int> NBeans;
    std::vector<CStoredMeas> Measure3D1;
    int NUsedViews = 0;
    CStringList AvailableChannels;
    std::vector<CStringList> StoredNames;
    std::vector<std::map<std::string, std::unique_ptr<CStoredMeas>>> StoredMeasures;
    // [0] overlapped-axis requests; [1..6] mixed-axis requests of groups 0..5.
    std::vector<std::array<int, 7>> ShownCounters;

private:
    template <class Visit>
    void ForEachShown(int v, Visit visit) const;
    CStoredMeas* Find(int v, const char* name) const;
    void CopyBandToStoredMeasure(int v, int band);
    void RecountUsedViews();
    void ReadView(IMarkup* markup, int v, int& preset);
    void WriteView(IMarkup* markup, int v) const;
    void WriteStatus(IMarkup* markup) const;
    // Tells the racer the profile file could not be read and keeps SaveProfiles off it.
    void KeepUnreadFile(int osError);

    // The profile file that exists but could not be read: its settings are not in the store, so
    // writing the store there would lose them.
    CString m_unreadFile;
};
