/*
 * Keeps an owning, ordered list of segments for one run file, capped at the owner's maximum
 * segment count. New segments take the smallest unused id, and that id also sets their colour and
 * channel slot. Removal always leaves at least one segment. Lookups go by id through FindSegment
 * or by position through GetAt, and GetAtWrapped cycles positions modulo the count.
 * RebuildChannels passes the call on to every segment, so each one rebuilds its channel objects.
 */
#include "runfile/CDRKTratti.h"

#include "runfile/CDRK.h"

#include <algorithm>

namespace {

constexpr int FILE_TYPE_WITH_WINDOW = 4;

} // namespace

CDRKTratti::CDRKTratti(CDRK* owner, int fileType) : m_owner(owner), m_fileType(fileType)
{
    // Collections of this file type begin with one segment at start 0 with zero duration, spanning
    // window fractions 0..1.
    if (fileType == FILE_TYPE_WITH_WINDOW)
        AddSegment(0, 0, 0.0f, 0.0f, 1.0f);
}

CDRKTratti::~CDRKTratti() = default;

bool CDRKTratti::IsFull() const
{
    // The owner's maximum is read on each call, so lowering it makes a larger collection count as
    // full at once.
    return GetCount() >= m_owner->GetMaxSegments();
}

bool CDRKTratti::AddSegment(uint32_t start, uint32_t duration, float cursor, float windowStart, float windowEnd)
{
    if (IsFull())
        return false;
    // With fewer segments than the maximum and distinct ids, LowestFreeId finds an id below the
    // maximum.
    m_segments.push_back(std::make_unique<CDRKTratto>(m_owner, LowestFreeId(), m_owner->GetMaxSegments(), start,
                                                      duration, cursor, windowStart, windowEnd));
    return true;
}

bool CDRKTratti::AddSegmentByDistance(float startDistance, float length, float cursor, float windowStart,
                                      float windowEnd)
{
    if (IsFull())
        return false;
    m_segments.push_back(std::make_unique<CDRKTratto>(CDRKTratto::ByDistance{}, m_owner, LowestFreeId(),
                                                      m_owner->GetMaxSegments(), startDistance, length, cursor,
                                                      windowStart, windowEnd));
    return true;
}

int CDRKTratti::LowestFreeId() const
{
    const int maximum = m_owner->GetMaxSegments();
    if (maximum <= 0)
        return 0;
    // Example: ids 0, 1 and 3 in use with maximum 5 give 2.
    for (int id = 0; id < maximum; ++id) {
        if (FindSegment(id) == nullptr)
            return id;
    }
    return maximum;
}

bool CDRKTratti::RemoveSegment(int id)
{
    // Checked before the search, so with a single segment even an unknown id returns false.
    if (GetCount() <= 1)
        return false;
    const auto found = std::find_if(m_segments.begin(), m_segments.end(),
                                    [id](const auto& segment) { return segment->GetId() == id; });
    if (found == m_segments.end())
        return false;
    m_segments.erase(found);
    return true;
}

CDRKTratto* CDRKTratti::FindSegment(int id) const
{
    for (const auto& segment : m_segments) {
        if (segment->GetId() == id)
            return segment.get();
    }
    return nullptr;
}

void CDRKTratti::RebuildChannels()
{
    for (const auto& segment : m_segments)
        segment->RebuildChannels();
}

CDRKTratto* CDRKTratti::GetAtWrapped(int index) const
{
    const int count = GetCount();
    if (count == 0)
        return nullptr;
    // Example: count 3 and index 7 give position 1. A negative index stays negative under %, so
    // GetAt rejects it.
    return GetAt(index % count);
}

CDRKTratto* CDRKTratti::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        AfxThrowInvalidArgException();
    return m_segments[static_cast<size_t>(index)].get();
}
