#include "app/ui/CVelloranDoc.h"

#include "app/CQORGestioneUtility.h"
#include "runfile/CDRKRun.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <limits>

IMPLEMENT_DYNCREATE(CVelloranDoc, CDocument)

namespace {

constexpr int VIEW_SLOTS = 8;
constexpr DWORD LONGEST_WINDOW_END = 120000;
constexpr DWORD STANDARD_WINDOWS[] = {20000, 14000, 10000, 8000, 6000, 4000, 2000};
constexpr DWORD LEAD_BEFORE_START = 500;

enum Hint : LPARAM
{
    HINT_WINDOW = 4,
    HINT_CURSOR = 5,
    HINT_SHOWN_RUNS = 10,
};

} // namespace

CVelloranDoc::CVelloranDoc() = default;

CVelloranDoc::~CVelloranDoc()
{
    if (m_profile)
        m_profile->SaveProfiles();
}

BOOL CVelloranDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    InitProfiles();
    return TRUE;
}

void CVelloranDoc::InitProfiles()
{
    const CString folder = GetExeFolderPath("PROFILES");
    CreateDirectory(folder);
    if (!m_profile)
        m_profile = std::make_unique<ViewSetProfile>(VIEW_SLOTS);
    m_profile->FilePath = folder + "/DefaultProfiles.pml";
    m_profile->LoadProfiles();
}

int CVelloranDoc::GetShownRunCount() const
{
    return static_cast<int>(m_shownRuns.size());
}

CDRKRun* CVelloranDoc::GetShownRun(int index) const
{
    if (index < 0 || index >= GetShownRunCount())
        AfxThrowInvalidArgException();
    return m_shownRuns[static_cast<size_t>(index)];
}

void CVelloranDoc::SetRunWindowStart(int ms, int index, BOOL update)
{
    GetShownRun(index)->SetSegmentStart(static_cast<uint32_t>(std::max(ms, 0)), 0);
    if (update)
        UpdateAllViews(nullptr, HINT_WINDOW);
}

DWORD CVelloranDoc::GetRunWindowStart(int index) const
{
    return GetShownRun(index)->GetWindowStartTime(0);
}

void CVelloranDoc::SetCursorPosition(float fraction, BOOL update)
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (m_profile)
        m_profile->Cursor = fraction;
    for (CDRKRun* run : m_shownRuns)
        run->SetCursorFraction(fraction, 0);
    if (update)
        UpdateAllViews(nullptr, HINT_CURSOR);
}

void CVelloranDoc::SetTimeWindow(DWORD ms, BOOL update)
{
    DWORD shortest = std::numeric_limits<DWORD>::max();
    for (const CDRKRun* run : m_shownRuns)
        shortest = std::min<DWORD>(shortest, run->GetDuration());
    DWORD window = ms;
    if (ms > shortest) {
        window = shortest;
        for (DWORD standard : STANDARD_WINDOWS) {
            if (standard <= shortest) {
                window = standard;
                break;
            }
        }
    }
    for (size_t i = 0; i < m_shownRuns.size(); ++i) {
        CDRKRun* run = m_shownRuns[i];
        run->SetSegmentDuration(window, 0);
        if (static_cast<uint64_t>(GetRunWindowStart(static_cast<int>(i))) + window > LONGEST_WINDOW_END)
            run->SetSegmentStart(window >= LONGEST_WINDOW_END ? 0 : LONGEST_WINDOW_END - window, 0);
    }
    if (m_profile)
        m_profile->TimeWindow = window;
    if (update)
        UpdateAllViews(nullptr, HINT_WINDOW);
}

void CVelloranDoc::ShowRun(CDRKRun* run, int index)
{
    const DRK_RUN* record = run->GetRecord();
    const DWORD start = record != nullptr ? static_cast<DWORD>(record->runStartTime) : 0;
    SetRunWindowStart(start > LEAD_BEFORE_START ? static_cast<int>(start - LEAD_BEFORE_START) : 0, index, FALSE);
}

void CVelloranDoc::ShowOneRun(CDRKRun* run, BOOL update)
{
    m_shownRuns = {run};
    const DWORD window = m_profile ? m_profile->TimeWindow : 0;
    ShowRun(run, 0);
    SetTimeWindow(window, FALSE);
    const DRK_RUN* record = run->GetRecord();
    const float start = record != nullptr ? static_cast<float>(static_cast<DWORD>(record->runStartTime)) : 0.0f;
    SetCursorPosition(window > 0 ? start / static_cast<float>(window) : 0.0f, FALSE);
    if (update)
        UpdateAllViews(nullptr, HINT_SHOWN_RUNS);
}

void CVelloranDoc::ShowTwoRuns(CDRKRun* first, CDRKRun* second, BOOL update)
{
    m_shownRuns = {first, second};
    ShowRun(first, 0);
    ShowRun(second, 1);
    SetTimeWindow(m_profile ? m_profile->TimeWindow : 0, FALSE);
    if (update)
        UpdateAllViews(nullptr, HINT_SHOWN_RUNS);
}
