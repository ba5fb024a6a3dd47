/*
 * Reads each lap value from the lap records the owner holds. IsBestLap compares the lap against
 * the file info, and the segment lookup scans the owner's segment collection for the first segment
 * that starts at this lap's index.
 */
#include "runfile/CDRKGiro.h"

#include "runfile/CDRK.h"
#include "runfile/CDRKTratti.h"

IMPLEMENT_DYNAMIC(CDRKGiro, CObject)

CDRKGiro::CDRKGiro(CDRK* owner, int index, int flag, DRK_LAP* lapRecord, DRK_LAP_INFO* lapInfo) :
    m_index(index),
    m_owner(owner),
    m_flag(flag),
    m_lapRecord(lapRecord),
    m_lapInfo(lapInfo)
{
}

bool CDRKGiro::IsIncluded() const
{
    return m_lapRecord->included != 0;
}

bool CDRKGiro::IsBestLap() const
{
    const DRK_FILE_INFO& info = m_owner->GetFileInfo();
    return m_lapRecord->lapNumber == info.bestLap2Number && m_lapRecord->runId == info.bestLap2RunId;
}

void CDRKGiro::FormatLabel(CString* out, const CString& lapWord, const CString& runWord) const
{
    // Emptied first so the label replaces any text the caller passed in; an empty lap or run word
    // leaves its part out.
    out->Empty();
    if (!lapWord.IsEmpty())
        out->AppendFormat("%s %d ", lapWord, static_cast<int>(m_lapRecord->lapNumber));
    if (!runWord.IsEmpty())
        out->AppendFormat("%s %d ", runWord, static_cast<int>(m_lapRecord->runId));

    *out += FormatLapTimeText(m_lapRecord->time2);
}

CString CDRKGiro::FormatLapTimeText(uint32_t ms)
{
    constexpr long HOUR = 3600000;
    const long t = static_cast<long>(ms);
    const long minutes = t / 60000 % 60;
    const long seconds = t / 1000 % 60;
    const long milliseconds = t % 1000;
    CString text;
    if (t >= HOUR)
        text.Format("%02ld.%02ld.%02ld.%03ld", t / HOUR, minutes, seconds, milliseconds);
    else
        text.Format("%02ld.%02ld.%03ld", minutes, seconds, milliseconds);
    return text;
}

bool CDRKGiro::HasSegment() const
{
    int id = -1;
    return GetSegmentId(&id);
}

bool CDRKGiro::GetSegmentId(int* id) const
{
    *id = -1;
    const CDRKTratti* segments = m_owner->GetSegments();
    // No segment collection exists before a full open, so no lap has a segment then.
    if (segments == nullptr)
        return false;
    for (int i = 0; i < segments->GetCount(); ++i) {
        const CDRKTratto* segment = segments->GetAt(i);
        if (segment->StartsInLap(m_index)) {
            *id = segment->GetId();
            return true;
        }
    }
    return false;
}
