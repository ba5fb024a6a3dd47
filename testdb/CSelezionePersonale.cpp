/*
 * Keeps the run manager's current selection and the user's personal selections in an INI file in
 * the program folder. The single instance loads everything once, when it is built, and writes each
 * change back at once. Load reads the plain settings, then each kind's flat numbered sections, and
 * then moves every section that names a parent (child_of) under that parent to rebuild the trees.
 * SaveKind writes the trees back flat, in pre-order, taking each section's child_of from its
 * actual parent, so the next load rebuilds the same shape. The public statics all go through
 * Instance(). IsTestAdmitted and IsRunAdmitted apply the current style to a test and to a run.
 */
#include "testdb/CSelezionePersonale.h"

#include "app/CQORGestioneUtility.h"
#include "platform/core/CTime.h"
#include "platform/core/PrivateProfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Null until the first Instance() call; ReleaseInstance sets it back to null, so the next call
// builds a new instance and reads the file again.
std::unique_ptr<CSelezionePersonale> CSelezionePersonale::s_instance;

namespace {

constexpr const char* INI_NAME = "DBSelection.ini";
constexpr int64_t DAY = 86400;
constexpr int KIND_CRITERIA = 0;
constexpr int KIND_BY_SELECTION = 1;

// The number is zero-padded to two digits, so kind 0 with number 3 gives "Custom#03"; numbers
// above 99 print in full.
const char* SectionFormat(int kind)
{
    return kind == KIND_CRITERIA ? "Custom#%02d" : "CustBySel#%02d";
}
const char* CountKey(int kind)
{
    return kind == KIND_CRITERIA ? "NumberOfCriteria" : "NumberOfBySelCriteria";
}

CString SectionName(int kind, int number)
{
    CString name;
    name.Format(SectionFormat(kind), number);
    return name;
}

// The whole value of a key, however long (the list of an explicit selection grows with its runs).
CString ReadWholeString(const char* section, const char* key, const CString& path)
{
    // When the buffer is too small, GetPrivateProfileString returns size minus 1, so the read
    // counts only when copied + 1 < size. For example, a 1023-character value in the 1024 buffer
    // returns 1023, and the key is read again with 2048.
    std::string buffer(1024, '\0');
    for (;;) {
        const DWORD copied = GetPrivateProfileString(section, key, "", buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), path.GetString());
        if (copied + 1 < buffer.size())
            return CString(buffer.c_str());
        buffer.assign(buffer.size() * 2, '\0');
    }
}

int ReadInt(const char* section, const char* key, int defaultValue, const CString& path)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, path.GetString()));
}

void WriteInt(const char* section, const char* key, int64_t value, const CString& path)
{
    CString text;
    // The value is narrowed to int before it is formatted; callers pass moments already converted
    // to signed 32-bit, so they fit.
    text.Format("%d", static_cast<int>(value));
    WritePrivateProfileString(section, key, text, path.GetString());
}

// Comma-separated values; empty pieces are skipped and a piece that is no number reads 0.
std::vector<int32_t> ParseIdList(const CString& text)
{
    std::vector<int32_t> ids;
    const std::string s = text.GetString();
    size_t start = 0;
    // Using <= lets the last piece after the final comma be examined. For example, "12,x,,5,"
    // gives {12, 0, 5}, and start ends at size + 1.
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos)
            end = s.size();
        if (end > start)
            ids.push_back(
                static_cast<int32_t>(std::strtol(s.substr(start, end - start).c_str(), nullptr, 10)));
        start = end + 1;
    }
    return ids;
}

// Each value followed by a comma.
CString FormatIdList(const std::vector<int32_t>& ids)
{
    CString text;
    // Every id gets its own trailing comma: {12, 5} writes "12,5,", which ParseIdList reads back
    // as {12, 5}. An empty list writes an empty value.
    for (int32_t id : ids)
        text.AppendFormat("%d,", static_cast<int>(id));
    return text;
}

// A stored moment: an unsigned 32-bit number of seconds; 0 (or nothing) is the moment of loading.
int64_t ReadMoment(const char* section, const char* key, const CString& path)
{
    // The uint32_t cast undoes the signed form that WriteSelection stores, so a moment written as
    // a negative number comes back as its unsigned count of seconds.
    const int64_t moment = static_cast<uint32_t>(GetPrivateProfileInt(section, key, 0, path.GetString()));
    // The substitute is taken when the file is loaded, so a missing time_to limits a time
    // criterion to tests up to the load moment.
    return moment != 0 ? moment : CTime::GetCurrentTime().GetTime();
}

// The highest number of the kind's numbered sections in the file, plus 1; 0 when it has none.
int SectionsPresent(int kind, const CString& path)
{
    std::string names(4096, '\0');
    for (;;) {
        const DWORD copied = GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), path.GetString());
        // When GetPrivateProfileSectionNames does not fit, it returns size minus 2, so the list
        // counts only when it fits with room to spare. The result is a run of null-terminated
        // names that ends at an empty name.
        if (copied + 2 < names.size())
            break;
        names.assign(names.size() * 2, '\0');
    }
    const std::string prefix = kind == KIND_CRITERIA ? "custom#" : "custbysel#";
    int present = 0;
    for (const char* name = names.c_str(); *name != '\0'; name += std::strlen(name) + 1) {
        const CString lower = CString(name).MakeLower();
        const std::string section = lower.GetString();
        const std::string digits = section.substr(std::min(prefix.size(), section.size()));
        // Names are compared in lower case. At most nine digits are accepted, so atoi stays within
        // int. For example, "Custom#00", "custom#05" and "Custom#x" give 6.
        if (section.compare(0, prefix.size(), prefix) != 0 || digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        present = std::max(present, std::atoi(digits.c_str()) + 1);
    }
    return present;
}

// Reads one selection's section; kind 0 has the criteria keys, kind 1 the run lists.
CustomSelectParam ReadSelection(int kind, const CString& section, const CString& path)
{
    const char* s = section.GetString();
    CustomSelectParam selection;
    // An empty or missing name leaves the selection's default name in place.
    const CString name = ReadWholeString(s, "name", path);
    if (!name.IsEmpty())
        selection.name = name;
    selection.item_id = ReadInt(s, "item_id", 0, path);
    if (kind == KIND_CRITERIA) {
        selection.time_ck = ReadInt(s, "time_ck", 0, path);
        selection.time_from = ReadMoment(s, "time_from", path);
        selection.time_to = ReadMoment(s, "time_to", path);
        selection.track_ck = ReadInt(s, "track_ck", 0, path);
        selection.track_id = ParseIdList(ReadWholeString(s, "track_id", path));
        selection.racer_ck = ReadInt(s, "racer_ck", 0, path);
        selection.racer_id = ParseIdList(ReadWholeString(s, "racer_id", path));
        selection.vehicle_ck = ReadInt(s, "vehicle_ck", 0, path);
        selection.vehicle_id = ParseIdList(ReadWholeString(s, "vehicle_id", path));
        selection.champ_ck = ReadInt(s, "champ_ck", 0, path);
        selection.champ_id = ParseIdList(ReadWholeString(s, "champ_id", path));
    } else {
        selection.tests = ParseIdList(ReadWholeString(s, "tests", path));
        selection.selection = ParseIdList(ReadWholeString(s, "selection", path));
    }
    // A child_of of 0 marks a top-level selection; AttachSubSelections moves any other value under
    // its parent.
    selection.child_of = ReadInt(s, "child_of", 0, path);
    return selection;
}

void WriteSelection(int kind, const CustomSelectParam& selection, int parentId, const CString& section,
                    const CString& path)
{
    const char* s = section.GetString();
    const char* file = path.GetString();
    WritePrivateProfileString(s, "name", selection.name, file);
    WriteInt(s, "item_id", selection.item_id, path);
    if (kind == KIND_CRITERIA) {
        WriteInt(s, "time_ck", selection.time_ck, path);
        WriteInt(s, "time_from", static_cast<int32_t>(static_cast<uint32_t>(selection.time_from)), path);
        WriteInt(s, "time_to", static_cast<int32_t>(static_cast<uint32_t>(selection.time_to)), path);
        WriteInt(s, "track_ck", selection.track_ck, path);
        WritePrivateProfileString(s, "track_id", FormatIdList(selection.track_id), file);
        WriteInt(s, "racer_ck", selection.racer_ck, path);
        WritePrivateProfileString(s, "racer_id", FormatIdList(selection.racer_id), file);
        WriteInt(s, "vehicle_ck", selection.vehicle_ck, path);
        WritePrivateProfileString(s, "vehicle_id", FormatIdList(selection.vehicle_id), file);
        WriteInt(s, "champ_ck", selection.champ_ck, path);
        WritePrivateProfileString(s, "champ_id", FormatIdList(selection.champ_id), file);
    } else {
        WritePrivateProfileString(s, "tests", FormatIdList(selection.tests), file);
        WritePrivateProfileString(s, "selection", FormatIdList(selection.selection), file);
    }
    // child_of comes from the parentId argument, not the selection's own field, so the saved tree
    // decides the parent link.
    WriteInt(s, "child_of", parentId, path);
}

// Writes a list in pre-order, numbering sections from *number on.
void WriteTree(int kind, const CustomSelectList& list, int parentId, int* number, const CString& path)
{
    for (const CustomSelectParam& selection : list) {
        WriteSelection(kind, selection, parentId, SectionName(kind, (*number)++), path);
        // Pre-order numbering puts every parent before its children. For example, A (id 4) with
        // child B, then C, writes #00 A child_of 0, #01 B child_of 4 and #02 C child_of 0, and
        // *number ends at 3.
        WriteTree(kind, selection.children, selection.item_id, number, path);
    }
}

// Midnight and the last second of today, local time.
void TodayBounds(int64_t* start, int64_t* end)
{
    const CTime now = CTime::GetCurrentTime();
    *start = CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0).GetTime();
    *end = CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 23, 59, 59).GetTime();
}

} // namespace

CSelezionePersonale::CSelezionePersonale()
{
    // The file is read here, so the first call to any public static triggers the load.
    Load();
}

CSelezionePersonale& CSelezionePersonale::Instance()
{
    if (!s_instance)
        s_instance.reset(new CSelezionePersonale());
    return *s_instance;
}

void CSelezionePersonale::ReleaseInstance()
{
    s_instance.reset();
}

void CSelezionePersonale::Load()
{
    m_iniPath = GetPathInExeFolder(INI_NAME);
    m_style = ReadInt("Selection", "Style", -1, m_iniPath);
    // Any stored style outside the three known values falls back to championship/track.
    if (m_style < SELECTION_CHAMP_TRACK || m_style > SELECTION_CUSTOM)
        m_style = SELECTION_CHAMP_TRACK;
    m_championship = ReadInt("Champ_Track", "Championship", -1, m_iniPath);
    m_track = ReadInt("Champ_Track", "Track", -1, m_iniPath);
    m_customSelection = ReadInt("Custom", "Selection", 0, m_iniPath);
    m_period = ReadInt("Histo", "Period", -1, m_iniPath);
    // Period codes outside 17 to 22 become PERIOD_NONE.
    if (m_period < PERIOD_TODAY || m_period > PERIOD_PAST_YEAR)
        m_period = PERIOD_NONE;
    m_criteria = LoadKind(KIND_CRITERIA);
    m_bySelectionCriteria = LoadKind(KIND_BY_SELECTION);
    // The bounds are computed from the day of loading for every style, and they stay fixed until
    // SetPeriod recomputes them.
    ComputePeriodBounds(m_period);
    // Attaching must follow the flat reads, because a child can only be moved once its parent's
    // entry is in the list.
    AttachSubSelections(m_criteria);
    AttachSubSelections(m_bySelectionCriteria);
}

CustomSelectList CSelezionePersonale::LoadKind(int kind)
{
    CustomSelectList list;
    // Each entry costs many reads of the whole file, so a damaged count is held to the sections
    // that are there.
    const int count = std::min(ReadInt("Custom", CountKey(kind), 0, m_iniPath), SectionsPresent(kind, m_iniPath));
    for (int n = 0; n < count; ++n)
        list.push_back(ReadSelection(kind, SectionName(kind, n), m_iniPath));
    return list;
}

// Moves every selection that names a parent under that parent; an orphan is dropped. Parents are
// written before their sub-selections, so each parent is in place when its children come.
void CSelezionePersonale::AttachSubSelections(CustomSelectList& list)
{
    for (auto it = list.begin(); it != list.end();) {
        if (it->child_of == 0) {
            ++it;
            continue;
        }
        CustomSelectParam child = std::move(*it);
        it = list.erase(it);
        // The search also covers children attached earlier and entries still ahead in the list.
        // With duplicate ids, the first match in pre-order takes the child.
        if (CustomSelectList* siblings = FindCriterionChildren(child.child_of, list))
            siblings->push_back(std::move(child));
    }
}

void CSelezionePersonale::SaveSettings() const
{
    // All five settings are written on every call, whichever one changed.
    WriteInt("Selection", "Style", m_style, m_iniPath);
    WriteInt("Champ_Track", "Championship", m_championship, m_iniPath);
    WriteInt("Champ_Track", "Track", m_track, m_iniPath);
    WriteInt("Custom", "Selection", m_customSelection, m_iniPath);
    WriteInt("Histo", "Period", m_period, m_iniPath);
}

// Sections beyond the new count that an earlier save left stay in the file; they are not read.
void CSelezionePersonale::SaveKind(int kind) const
{
    int number = 0;
    WriteTree(kind, kind == KIND_CRITERIA ? m_criteria : m_bySelectionCriteria, 0, &number, m_iniPath);
    // The count includes every section written, children too, so the next LoadKind reads them all.
    WriteInt("Custom", CountKey(kind), number, m_iniPath);
}

void CSelezionePersonale::ComputePeriodBounds(int code)
{
    // Today's midnight and 23:59:59 are the base; PERIOD_TODAY and unknown codes keep them
    // unchanged.
    TodayBounds(&m_periodStart, &m_periodEnd);
    switch (code) {
    case PERIOD_NONE:
        // Start and end are the same fixed moment, so the historical filter admits only a test
        // stamped at exactly that second.
        m_periodStart = m_periodEnd = CTime(1970, 7, 21, 1, 4, 7).GetTime();
        break;
    case PERIOD_YESTERDAY:
        m_periodStart -= DAY;
        m_periodEnd -= DAY;
        break;
    case PERIOD_PAST_WEEK:
        // Six days back, plus today, covers seven calendar days: start is midnight six days ago
        // and end is today's last second.
        m_periodStart -= 6 * DAY;
        break;
    case PERIOD_PAST_MONTH:
        m_periodStart -= 30 * DAY;
        break;
    case PERIOD_PAST_3_MONTHS:
        m_periodStart -= 90 * DAY;
        break;
    case PERIOD_PAST_YEAR:
        m_periodStart -= 365 * DAY;
        break;
    default:
        break;
    }
}

int CSelezionePersonale::GetStyle()
{
    return Instance().m_style;
}
int CSelezionePersonale::GetChampionship()
{
    return Instance().m_championship;
}
int CSelezionePersonale::GetTrack()
{
    return Instance().m_track;
}
int CSelezionePersonale::GetPeriod()
{
    return Instance().m_period;
}
int CSelezionePersonale::GetCustomSelection()
{
    return Instance().m_customSelection;
}

void CSelezionePersonale::GetCriteria(CustomSelectList& list)
{
    // The whole tree is copied, so later edits to the caller's list do not reach the store until
    // SetCriteria.
    list = Instance().m_criteria;
}
void CSelezionePersonale::GetBySelectionCriteria(CustomSelectList& list)
{
    list = Instance().m_bySelectionCriteria;
}

void CSelezionePersonale::SetCriteria(const CustomSelectList& list)
{
    CSelezionePersonale& store = Instance();
    store.m_criteria = list;
    // The selections are written to the file at once, and the kind's count is rewritten with them.
    store.SaveKind(KIND_CRITERIA);
}

void CSelezionePersonale::SetBySelectionCriteria(const CustomSelectList& list)
{
    CSelezionePersonale& store = Instance();
    store.m_bySelectionCriteria = list;
    store.SaveKind(KIND_BY_SELECTION);
}

void CSelezionePersonale::SetStyle(int style)
{
    CSelezionePersonale& store = Instance();
    // The style is stored without a range check; an out-of-range value is replaced with
    // championship/track at the next load.
    store.m_style = style;
    store.SaveSettings();
}

void CSelezionePersonale::SetChampionship(int championship)
{
    CSelezionePersonale& store = Instance();
    if (store.m_style != SELECTION_CHAMP_TRACK)
        return;
    store.m_championship = championship;
    store.SaveSettings();
}

void CSelezionePersonale::SetTrack(int track)
{
    CSelezionePersonale& store = Instance();
    if (store.m_style != SELECTION_CHAMP_TRACK)
        return;
    store.m_track = track;
    store.SaveSettings();
}

void CSelezionePersonale::SetCustomSelection(int id)
{
    CSelezionePersonale& store = Instance();
    if (store.m_style != SELECTION_CUSTOM)
        return;
    store.m_customSelection = id;
    store.SaveSettings();
}

void CSelezionePersonale::SetPeriod(int code)
{
    CSelezionePersonale& store = Instance();
    // The bounds change before the style check, so in another style the filter bounds move while
    // m_period and the file keep the old code.
    store.ComputePeriodBounds(code);
    if (store.m_style != SELECTION_HISTORICAL)
        return;
    store.m_period = code;
    store.SaveSettings();
}

bool CSelezionePersonale::PassesCriteria(const CustomSelectParam& c, const PROVA_DB& test)
{
    const int64_t date = test.DATAORA_PROVA.GetTime();
    // Each check applies only when its _ck flag is nonzero, and every enabled check must hold, so
    // a selection with all flags 0 admits every test. Both ends of the time range are inclusive.
    return (c.time_ck == 0 || (c.time_from <= date && date <= c.time_to)) &&
           (c.champ_ck == 0 || SelectionListHolds(c.champ_id, test.CODICE_CAMPIONATO)) &&
           (c.track_ck == 0 || SelectionListHolds(c.track_id, test.CODICE_PISTA)) &&
           (c.racer_ck == 0 || SelectionListHolds(c.racer_id, test.CODICE_PILOTA)) &&
           (c.vehicle_ck == 0 || SelectionListHolds(c.vehicle_id, test.CODICE_VEICOLO));
}

bool CSelezionePersonale::IsTestAdmitted(const PROVA_DB& test)
{
    CSelezionePersonale& store = Instance();
    switch (store.m_style) {
    case SELECTION_CHAMP_TRACK: {
        const int champ = store.m_championship;
        const int track = store.m_track;
        // -2/-2 and -1/-1 admit every test. Championship -1 with track 7 admits only tests on
        // track 7. Championship c with track -1 admits every test of c. Otherwise both codes must
        // match.
        return (champ == -2 && track == -2) || (champ == -1 && track == -1) ||
               (champ == -1 && test.CODICE_PISTA == track) ||
               (test.CODICE_CAMPIONATO == champ && (track == -1 || test.CODICE_PISTA == track));
    }
    case SELECTION_HISTORICAL: {
        const int64_t date = test.DATAORA_PROVA.GetTime();
        return store.m_periodStart <= date && date <= store.m_periodEnd;
    }
    case SELECTION_CUSTOM: {
        CustomSelectList* holder = nullptr;
        CustomSelectParam* criteria = nullptr;
        // Only the by-criteria tree is searched. An id not found there admits every test and
        // leaves the decision to IsRunAdmitted.
        if (!FindSelectionCriterion(store.m_customSelection, store.m_criteria, &holder, &criteria))
            return true;
        return PassesCriteria(*criteria, test);
    }
    default:
        return false;
    }
}

bool CSelezionePersonale::IsRunAdmitted(int runCode)
{
    CSelezionePersonale& store = Instance();
    if (store.m_style != SELECTION_CUSTOM)
        return true;
    CustomSelectList* holder = nullptr;
    CustomSelectParam* found = nullptr;
    // The by-criteria tree is searched first, so an id found in both trees is treated as
    // by-criteria.
    if (FindSelectionCriterion(store.m_customSelection, store.m_criteria, &holder, &found))
        return true; // a by-criteria selection: the test filter has decided
    if (FindSelectionCriterion(store.m_customSelection, store.m_bySelectionCriteria, &holder, &found))
        return SelectionListHolds(found->selection, runCode);
    // An id found in neither tree admits no run.
    return false;
}

bool CSelezionePersonale::FindSelectionCriterion(int id, CustomSelectList& list, CustomSelectList** holder,
                                                 CustomSelectParam** node)
{
    for (CustomSelectParam& selection : list) {
        if (selection.item_id == id) {
            *holder = &list;
            *node = &selection;
            return true;
        }
        // The children are searched before the next sibling, so the first match in pre-order wins.
        if (FindSelectionCriterion(id, selection.children, holder, node))
            return true;
    }
    return false;
}

CustomSelectList* CSelezionePersonale::FindCriterionChildren(int id, CustomSelectList& list)
{
    for (CustomSelectParam& selection : list) {
        if (selection.item_id == id)
            return &selection.children;
        if (!selection.children.empty())
            if (CustomSelectList* found = FindCriterionChildren(id, selection.children))
                return found;
    }
    return nullptr;
}

std::vector<int32_t>* CSelezionePersonale::PruneSelectionToParent(CustomSelectParam& selection,
                                                                  CustomSelectList& root)
{
    CustomSelectList* holder = nullptr;
    CustomSelectParam* parent = nullptr;
    // Guards: a top-level selection, a parent id found nowhere, and a selection that names itself
    // as parent.
    if (selection.child_of == 0 || !FindSelectionCriterion(selection.child_of, root, &holder, &parent) ||
        parent == &selection)
        return nullptr;
    // The selection is pruned before its children, so a child whose parent is this selection is
    // checked against the already pruned list. Each child's parent is looked up again in root by
    // that child's own child_of.
    KeepOnlyAllowed(selection.selection, parent->selection);
    for (CustomSelectParam& child : selection.children)
        PruneSelectionToParent(child, root);
    return &parent->selection;
}
