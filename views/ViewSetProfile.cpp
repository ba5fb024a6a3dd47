/*
 * Keeps the per-view settings in parallel vectors that the constructor sizes to NViews. Each
 * view's stored measures are kept twice: a name list giving the display order, and a name-keyed
 * map that owns the measures. Every lookup goes through Find, and StoreMeasure and
 * ClearStoredMeasures change list and map together. Each change to shown, axis or group flags ends
 * in EnforceShownLimits, which walks the display order again and refills ShownCounters. The XY and
 * colour-channel slots hold copies, so scale and band edits are written both to the slot and to
 * the stored measure of the same name.
 */
#include "views/ViewSetProfile.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>

// A negative count gives zero views. Only view 0 starts used when there is one, so NUsedViews
// starts at 1, or 0 for no views.
ViewSetProfile::ViewSetProfile(int nViews) : NViews(std::max(nViews, 0))
{
    const size_t n = static_cast<size_t>(NViews);
    Used.assign(n, 0);
    if (n > 0)
        Used[0] = 1;
    GraphType.assign(n, 0);
    Placement.assign(n, 1);
    PlotType.assign(n, 1);
    ViewColours.assign(n, PlotColours{});
    PrintColours.assign(n, PlotColours{});
    ChannelsTags.assign(n, 0);
    bPerRun.assign(n, 0);
    b3D.assign(n, 0);
    b3DUseLower.assign(n, 0);
    b3DUseGreater.assign(n, 0);
    NBands3D.assign(n, CStoredMeas::BAND_COUNT);
    RunCol0.assign(n, 0x0000FF);
    RunCol1.assign(n, 0x00FF00);
    ViewName.assign(n, CString("Time View"));
    LineWidth.assign(n, 3);
    CursorWidth.assign(n, 0);
    RateWithDelta.assign(n, 0);
    SegmentBolding.assign(n, 1);
    ShiftRPM.assign(n, 1);
    RPM_SHAFT.assign(n, 1);
    CarReaction.assign(n, 1);
    ShowET.assign(n, 0);
    MeasureX1.assign(n, CStoredMeas{});
    MeasureX2.assign(n, CStoredMeas{});
    // Sizes the XY graph can draw with, inside the ranges the profile file accepts.
    CirclesDim.assign(n, 3);
    LineDim.assign(n, 1);
    DotsDim.assign(n, 3);
    DrawType.assign(n, 1);
    HistoType.assign(n, 0);
    NBeans.assign(n, 15);
    Measure3D1.assign(n, CStoredMeas{});
    StoredNames.resize(n);
    StoredMeasures.resize(n);
    ShownCounters.assign(n, std::array<int, 7>{});
    // NUsedViews is derived from Used, so it must be recounted after Used[0] was set directly.
    RecountUsedViews();
}

ViewSetProfile::~ViewSetProfile()
{
    // Empties each view's name list and map; the map's unique_ptrs release the measures.
    for (int v = 0; v < NViews; ++v)
        ClearStoredMeasures(v);
    NViews = 0;
}

// ---- view slots

void ViewSetProfile::SetViewUsed(int v, bool used)
{
    // v is not range-checked. Writes made straight to the public Used vector are not counted until
    // a later recount.
    Used[v] = used ? 1 : 0;
    RecountUsedViews();
}

void ViewSetProfile::RecountUsedViews()
{
    NUsedViews = static_cast<int>(std::count_if(Used.begin(), Used.end(), [](BYTE u) { return u != 0; }));
}

// ---- stored measures

CStoredMeas* ViewSetProfile::Find(int v, const char* name) const
{
    // The name becomes a std::string key, so the lookup is exact and case-sensitive.
    if (name == nullptr)
        return nullptr;
    const auto& map = StoredMeasures[v];
    const auto found = map.find(name);
    // The measure stays owned by the map; the pointer is valid until ClearStoredMeasures or the
    // destructor empties the view.
    return found != map.end() ? found->second.get() : nullptr;
}

int ViewSetProfile::GetStoredMeasCount(int v) const
{
    return static_cast<int>(StoredNames[v].GetCount());
}

CStoredMeas* ViewSetProfile::GetStoredMeasAt(int v, int position) const
{
    // FindIndex walks the list to the zero-based position. A negative or too large position gives
    // a null POSITION, which raises instead of returning null.
    const POSITION at = StoredNames[v].FindIndex(position);
    if (at == nullptr)
        AfxThrowInvalidArgException();
    return Find(v, StoredNames[v].GetAt(at));
}

CStoredMeas* ViewSetProfile::FindStoredMeas(int v, const char* name) const
{
    return Find(v, name);
}

void ViewSetProfile::StoreMeasure(int v, const char* name, const CStoredMeas* src)
{
    if (name == nullptr || src == nullptr)
        return;
    // operator[] creates an empty slot for a new name, and the null check tells new from existing.
    // A name is therefore appended to the order once, and storing it again keeps its position.
    std::unique_ptr<CStoredMeas>& entry = StoredMeasures[v][name];
    if (!entry) {
        StoredNames[v].AddTail(CString(name));
        entry = std::make_unique<CStoredMeas>();
    }
    *entry = *src;
    EnforceShownLimits(v);
}

void ViewSetProfile::SetStoredMeasOrder(int v, const CStringList& names)
{
    CStringList order;
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) {
        const CString& name = names.GetNext(at);
        // An unknown name returns before StoredNames is touched, leaving the old order whole.
        // Duplicate names keep only their first place. Example: old order A, B, C with names C, A
        // gives C, A, B.
        if (Find(v, name) == nullptr)
            return;
        if (order.Find(name) == nullptr)
            order.AddTail(name);
    }
    // Names the caller left out keep their place after the given ones, so none drops out of the
    // list and out of the file.
    for (POSITION at = StoredNames[v].GetHeadPosition(); at != nullptr;) {
        const CString& name = StoredNames[v].GetNext(at);
        if (order.Find(name) == nullptr)
            order.AddTail(name);
    }
    StoredNames[v] = order;
}

void ViewSetProfile::ClearStoredMeasures(int v)
{
    // List and map are emptied together; pointers from earlier lookups become invalid.
    StoredNames[v].RemoveAll();
    StoredMeasures[v].clear();
}

void ViewSetProfile::MarkAvailableMeasures(const CStringList& channels)
{
    AvailableChannels = channels;
    // Each stored measure of each view gets bAvailable from an exact search of the kept channel
    // list. The XY and colour-channel slot copies are not updated.
    for (int v = 0; v < NViews; ++v) {
        for (auto& [name, measure] : StoredMeasures[v])
            measure->bAvailable = AvailableChannels.Find(CString(name)) != nullptr ? 1 : 0;
    }
}

void ViewSetProfile::SetMeasureScale(int v, const char* name, float iniz, float fine, bool alarmMin, bool alarmMax,
                                     float alarmMinValue, float alarmMaxValue)
{
    CStoredMeas* stored = Find(v, name);
    if (stored == nullptr)
        return;
    // The stored measure comes first, then each slot copy whose nome equals the name, so copies
    // keep their source's scale and alarms. A slot holding another measure is left alone.
    for (CStoredMeas* m : {stored, &MeasureX1[v], &MeasureX2[v], &Measure3D1[v]}) {
        if (m != stored && m->nome != name)
            continue;
        m->iniz = iniz;
        m->fine = fine;
        m->b_al_min = alarmMin ? 1 : 0;
        m->b_al_max = alarmMax ? 1 : 0;
        m->al_min = alarmMinValue;
        m->al_max = alarmMaxValue;
    }
}

void ViewSetProfile::SetMeasureShown(int v, const char* name, bool shown)
{
    if (CStoredMeas* m = Find(v, name)) {
        m->SetShown(shown);
        // Showing or hiding sets both own-axis requests. Enforcement then clears them for a hidden
        // measure, or for a shown one beyond the first MAX_OWN_AXES.
        m->axOvlpd = 1;
        m->axMixed = 1;
    }
    EnforceShownLimits(v);
}

void ViewSetProfile::SetMeasureAxOvlpd(int v, const char* name, bool on)
{
    if (CStoredMeas* m = Find(v, name))
        m->axOvlpd = on ? 1 : 0;
    EnforceShownLimits(v);
}

void ViewSetProfile::SetMeasureAxMixed(int v, const char* name, bool on)
{
    if (CStoredMeas* m = Find(v, name))
        m->axMixed = on ? 1 : 0;
    EnforceShownLimits(v);
}

void ViewSetProfile::StepMeasureGroup(int v, const char* name, bool back)
{
    if (CStoredMeas* m = Find(v, name)) {
        const int last = CStoredMeas::MIXED_GROUPS - 1;
        // Stepping wraps: forward from MIXED_GROUPS - 1 gives 0, and back from 0 gives
        // MIXED_GROUPS - 1.
        m->nMixed += back ? -1 : 1;
        if (m->nMixed < 0)
            m->nMixed = last;
        else if (m->nMixed > last)
            m->nMixed = 0;
    }
    EnforceShownLimits(v);
}

void ViewSetProfile::EnforceShownLimits(int v)
{
    std::array<int, 7>& counters = ShownCounters[v];
    // A hidden measure loses its request. A shown requester is counted, and one counted past
    // MAX_OWN_AXES loses it, so with 4 the fifth requester in display order gets no own axis.
    // Measures earlier in the order win.
    const auto keepFirstAxes = [](CStoredMeas& m, BYTE& flag, int& counter) {
        if (!m.IsShown()) {
            flag = 0;
        } else if (flag != 0 && ++counter > MAX_OWN_AXES) {
            flag = 0;
        }
    };
    // Only placements 1 (overlapped) and 2 (mixed) are enforced. For any other placement, flags
    // and counters stay as they were.
    if (Placement[v] == 1) {
        counters[0] = 0;
        for (POSITION at = StoredNames[v].GetHeadPosition(); at != nullptr;) {
            if (CStoredMeas* m = Find(v, StoredNames[v].GetNext(at)))
                keepFirstAxes(*m, m->axOvlpd, counters[0]);
        }
    } else if (Placement[v] == 2) {
        std::fill(counters.begin() + 1, counters.end(), 0);
        for (POSITION at = StoredNames[v].GetHeadPosition(); at != nullptr;) {
            if (CStoredMeas* m = Find(v, StoredNames[v].GetNext(at))) {
                // The clamp is written back, so a group read from the file outside
                // 0..MIXED_GROUPS-1 lands in a real group and counter.
                m->nMixed = std::clamp(m->nMixed, 0, CStoredMeas::MIXED_GROUPS - 1);
                keepFirstAxes(*m, m->axMixed, counters[1 + m->nMixed]);
            }
        }
    }
}

// ---- shown measures

template <class Visit>
void ViewSetProfile::ForEachShown(int v, Visit visit) const
{
    // Names without a map entry and measures IsShown rejects are skipped. Every query below is
    // built on this walk, so they all report in display order.
    for (POSITION at = StoredNames[v].GetHeadPosition(); at != nullptr;) {
        const CStoredMeas* m = Find(v, StoredNames[v].GetNext(at));
        if (m != nullptr && m->IsShown())
            visit(*m);
    }
}

int ViewSetProfile::GetShownCount(int v) const
{
    int count = 0;
    ForEachShown(v, [&](const CStoredMeas&) { ++count; });
    return count;
}

int ViewSetProfile::GetShownCountInGroup(int v, int group) const
{
    int count = 0;
    ForEachShown(v, [&](const CStoredMeas& m) { count += m.nMixed == group ? 1 : 0; });
    return count;
}

int ViewSetProfile::GetMixedGroupCount(int v) const
{
    int highest = 0;
    ForEachShown(v, [&](const CStoredMeas& m) { highest = std::max(highest, m.nMixed); });
    // With nothing shown the count is 1. Because highest starts at 0, a negative nMixed never
    // lowers it.
    return highest + 1;
}

int ViewSetProfile::GetMaxMixedAxes(int v) const
{
    std::array<int, CStoredMeas::MIXED_GROUPS> axes{};
    ForEachShown(v, [&](const CStoredMeas& m) {
        // Groups outside 0..MIXED_GROUPS-1 are skipped. The result is the largest per-group number
        // of own-axis requests, 0 when there are none.
        if (m.axMixed != 0 && m.nMixed >= 0 && m.nMixed < CStoredMeas::MIXED_GROUPS)
            ++axes[m.nMixed];
    });
    return *std::max_element(axes.begin(), axes.end());
}

void ViewSetProfile::GetOverlappedMeasures(int v, CStoredMeasList& list) const
{
    // The list gets pointers into the store, valid only while those measures stay stored.
    list.RemoveAll();
    ForEachShown(v, [&](const CStoredMeas& m) {
        if (m.axOvlpd != 0)
            list.AddTail(&m);
    });
}

void ViewSetProfile::GetMixedMeasures(int v, int group, CStoredMeasList& list) const
{
    list.RemoveAll();
    ForEachShown(v, [&](const CStoredMeas& m) {
        if (m.axMixed != 0 && m.nMixed == group)
            list.AddTail(&m);
    });
}

void ViewSetProfile::GetShownMeasures(int v, CStoredMeasList& list) const
{
    list.RemoveAll();
    ForEachShown(v, [&](const CStoredMeas& m) { list.AddTail(&m); });
}

bool ViewSetProfile::HasOverlappedRoom(int v) const
{
    // The counter is as of the last EnforceShownLimits run with placement 1, not of the current
    // flags. It keeps counting past the limit, so this is false once MAX_OWN_AXES requests exist.
    return ShownCounters[v][0] < MAX_OWN_AXES;
}

bool ViewSetProfile::HasMixedRoom(int v, int group) const
{
    // A file may hold group 6, which the mixed placement has no counter for.
    if (group < 0 || group >= CStoredMeas::MIXED_GROUPS)
        return false;
    return ShownCounters[v][1 + group] < MAX_OWN_AXES;
}

// ---- XY and colour-channel slots

void ViewSetProfile::SetMeasureX1(int v, const char* name)
{
    // A copy, not a pointer. Later edits to the stored measure reach the slot only through
    // SetMeasureScale.
    if (const CStoredMeas* m = Find(v, name))
        MeasureX1[v] = *m;
}

void ViewSetProfile::SetMeasureX2(int v, const char* name)
{
    if (const CStoredMeas* m = Find(v, name))
        MeasureX2[v] = *m;
}

void ViewSetProfile::SetMeasure3D(int v, const char* name)
{
    if (const CStoredMeas* m = Find(v, name))
        Measure3D1[v] = *m;
}

// ---- colour bands

COLORREF ViewSetProfile::GetBandColour(int v, int band) const
{
    // band is used as given, without a range check.
    return Measure3D1[v].Bands[band].GetColor();
}

bool ViewSetProfile::IsBandUsed(int v, int band) const
{
    return Measure3D1[v].Bands[band].IsUsed();
}

void ViewSetProfile::CopyBandToStoredMeasure(int v, int band)
{
    // Nothing is copied when the slot's name is no longer stored.
    if (CStoredMeas* stored = Find(v, Measure3D1[v].nome))
        stored->Bands[band] = Measure3D1[v].Bands[band];
}

void ViewSetProfile::SetBandColour(int v, int band, COLORREF colour)
{
    Measure3D1[v].Bands[band].SetColor(colour);
    CopyBandToStoredMeasure(v, band);
}

void ViewSetProfile::SetBandUsed(int v, int band, bool used)
{
    Measure3D1[v].Bands[band].SetUsed(used);
    CopyBandToStoredMeasure(v, band);
}

void ViewSetProfile::SetBandColours(int v, const int* colours)
{
    // The count is clamped to 0..BAND_COUNT, so a negative count sets nothing; colours must hold
    // at least 1 + n ints. All slot colours are set before any is copied.
    const int n = std::clamp(colours[0], 0, CStoredMeas::BAND_COUNT);
    for (int b = 0; b < n; ++b)
        Measure3D1[v].Bands[b].SetColor(static_cast<COLORREF>(colours[1 + b]));
    for (int b = 0; b < n; ++b)
        CopyBandToStoredMeasure(v, b);
}

COLORREF ViewSetProfile::GetBandColourForValue(int v, float value, bool& used) const
{
    const CStoredMeas& m = Measure3D1[v];
    // NBands3D is clamped to 1..BAND_COUNT so band n - 1 is never negative.
    const int n = std::clamp(NBands3D[v], 1, CStoredMeas::BAND_COUNT);
    int band = 0;
    // Below iniz band 0 is reported, used only when b3DUseLower allows it. At or above fine the
    // last band is reported, under b3DUseGreater.
    if (value < m.iniz) {
        used = b3DUseLower[v] != 0 && m.Bands[0].IsUsed();
    } else if (value >= m.fine) {
        band = n - 1;
        used = b3DUseGreater[v] != 0 && m.Bands[band].IsUsed();
    } else {
        const double span = static_cast<double>(m.fine) - m.iniz;
        // Example: iniz 0, fine 100, n 5 and value 47 give position 2.35, which makes band 2. A
        // NaN value fails both comparisons above and, not being finite, falls to band 0.
        const double position = span != 0.0 ? (static_cast<double>(value) - m.iniz) / span * n : 0.0;
        // Rounding can put a value just below the end into band n: it belongs to the last band.
        band = std::isfinite(position) ? std::clamp(static_cast<int>(std::clamp(position, 0.0, double(n))), 0, n - 1) : 0;
        used = m.Bands[band].IsUsed();
    }
    return m.Bands[band].GetColor();
}

// ---- channel colours

COLORREF ViewSetProfile::GetChannelColour(int v, int run, int shownRuns, const char* name) const
{
    // In per-run mode with more than one run shown, even runs take RunCol0 and odd runs RunCol1,
    // whatever the name. A negative odd run gives -1 and also takes RunCol1.
    if (bPerRun[v] != 0 && shownRuns > 1)
        return run % 2 == 0 ? RunCol0[v] : RunCol1[v];
    const CStoredMeas* m = Find(v, name);
    // An unknown name gets red, as 0x0000FF is in COLORREF's blue-green-red order.
    return m != nullptr ? m->GetRunColour(run) : 0x0000FF;
}

void ViewSetProfile::SetChannelColour(int v, int run, int shownRuns, const char* name, COLORREF colour)
{
    CStoredMeas* m = Find(v, name);
    // An unknown name changes nothing, even in per-run mode where only the view's run colours
    // would be written.
    if (m == nullptr)
        return;
    if (bPerRun[v] != 0 && shownRuns > 1)
        (run % 2 == 0 ? RunCol0[v] : RunCol1[v]) = colour;
    else
        m->SetRunColour(run, colour);
}

// ---- flags by name

bool ViewSetProfile::GetMeasureProgress(int v, const char* name) const
{
    const CStoredMeas* m = Find(v, name);
    return m != nullptr && m->bProgress != 0;
}

void ViewSetProfile::SetMeasureProgress(int v, const char* name, bool on)
{
    if (CStoredMeas* m = Find(v, name))
        m->bProgress = on ? 1 : 0;
}

bool ViewSetProfile::IsMeasureShown(int v, const char* name) const
{
    const CStoredMeas* m = Find(v, name);
    return m != nullptr && m->IsShown();
}

bool ViewSetProfile::GetMeasureAxOvlpd(int v, const char* name) const
{
    const CStoredMeas* m = Find(v, name);
    return m != nullptr && m->axOvlpd != 0;
}

bool ViewSetProfile::GetMeasureAxMixed(int v, const char* name) const
{
    const CStoredMeas* m = Find(v, name);
    return m != nullptr && m->axMixed != 0;
}

int ViewSetProfile::GetMeasureGroup(int v, const char* name) const
{
    const CStoredMeas* m = Find(v, name);
    // An unknown name gives 0, the same as group 0, so the result alone cannot tell them apart.
    return m != nullptr ? m->nMixed : 0;
}
