#pragma once
// The laps of a run file, one CDRKGiro per lap record in lap order. Built once per open; it does
// not follow later changes of the lap count.

#include "platform/Afx.h"

#include "runfile/CDRKGiro.h"

class CDRK;

class CDRKGiri
{
public:
    explicit CDRKGiri(CDRK* owner);
    ~CDRKGiri();
    CDRKGiri(const CDRKGiri&) = delete;
    CDRKGiri& operator=(const CDRKGiri&) = delete;

    CDRK* GetOwner() const { return m_owner; }
    int GetCount() const { return static_cast<int>(m_laps.GetSize()); }
    // The lap at index modulo the count; null when there are no laps. A negative index raises the
    // invalid-argument exception.
    CDRKGiro* GetAtWrapped(int index) const;
    // The lap at *position; *position moves to the next lap, -1 after the last. A position outside
    // the laps raises the invalid-argument exception.
    CDRKGiro* GetNext(int* position) const;
    // As GetNext, moving to the next included lap.
    CDRKGiro* GetNextIncluded(int* position) const;
    // As GetNext, moving to the next included lap with a nonzero duration.
    CDRKGiro* GetNextIncludedTimed(int* position) const;

private:
    CDRKGiro* NextWhere(int* position, bool (*matches)(const CDRKGiro&)) const;

    CDRK* m_owner;
    CArray<CDRKGiro*, CDRKGiro*> m_laps;
};
