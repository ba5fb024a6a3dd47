/*
 * Owns one CDRKGiro per lap record of the owner, created in the constructor and deleted in the
 * destructor. The three iteration methods share NextWhere, which returns the lap at the position
 * and moves the position to the next lap that passes a filter, or to -1.
 */
#include "runfile/CDRKGiri.h"

#include "runfile/CDRK.h"

CDRKGiri::CDRKGiri(CDRK* owner) : m_owner(owner)
{
    const int laps = owner->GetLapRecordCount();
    for (int i = 0; i < laps; ++i)
        m_laps.Add(new CDRKGiro(owner, i, 0, owner->GetLapRecord(i), owner->GetLapInfoRecord(i)));
}

CDRKGiri::~CDRKGiri()
{
    for (INT_PTR i = 0; i < m_laps.GetSize(); ++i)
        delete m_laps[i];
    m_laps.RemoveAll();
}

CDRKGiro* CDRKGiri::GetAtWrapped(int index) const
{
    const int count = GetCount();
    if (count == 0)
        return nullptr;
    // With 7 laps, index 9 gives lap 2.
    return m_laps.GetAt(index % count);
}

CDRKGiro* CDRKGiri::NextWhere(int* position, bool (*matches)(const CDRKGiro&)) const
{
    // The lap at *position is returned without the filter; only the laps after it are tested.
    CDRKGiro* lap = m_laps.GetAt(*position);
    int next = *position + 1;
    while (next < GetCount() && !matches(*m_laps[next]))
        ++next;
    *position = next < GetCount() ? next : -1;
    return lap;
}

CDRKGiro* CDRKGiri::GetNext(int* position) const
{
    return NextWhere(position, [](const CDRKGiro&) { return true; });
}

CDRKGiro* CDRKGiri::GetNextIncluded(int* position) const
{
    return NextWhere(position, [](const CDRKGiro& lap) { return lap.IsIncluded(); });
}

CDRKGiro* CDRKGiri::GetNextIncludedTimed(int* position) const
{
    return NextWhere(position, [](const CDRKGiro& lap) { return lap.IsIncluded() && lap.GetLapRecord()->duration != 0; });
}
