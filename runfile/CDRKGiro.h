#pragma once
// One lap of a run file: its place in the file and pointers to its records, which the run file
// owns. Every lap value is read from the records, so record changes show at once.

#include "platform/Afx.h"

#include "runfile/DrkRecords.h"

class CDRK;

class CDRKGiro : public CObject
{
    DECLARE_DYNAMIC(CDRKGiro)

public:
    CDRKGiro(CDRK* owner, int index, int flag, DRK_LAP* lapRecord, DRK_LAP_INFO* lapInfo);

    int GetIndex() const { return m_index; }
    CDRK* GetOwner() const { return m_owner; }
    int GetFlag() const { return m_flag; }
    DRK_LAP* GetLapRecord() const { return m_lapRecord; }
    DRK_LAP_INFO* GetLapInfo() const { return m_lapInfo; }

    bool IsIncluded() const;
    // True for the run file's fastest lap of the second kind (same lap number and run id).
    bool IsBestLap() const;
    // True when a segment of the run file starts at this lap.
    bool HasSegment() const;
    // *id = the first segment of the run file that starts at this lap, else -1; true when found.
    bool GetSegmentId(int* id) const;
    // The lap's label: the lap word and number, the run word and id, then its lap time.
    void FormatLabel(CString* out, const CString& lapWord, const CString& runWord) const;
    // A lap time as text: "mm.ss.mmm", from one hour on "hh.mm.ss.mmm".
    static CString FormatLapTimeText(uint32_t ms);

private:
    int32_t m_index;
    CDRK* m_owner;
    int32_t m_flag;
    DRK_LAP* m_lapRecord;
    DRK_LAP_INFO* m_lapInfo;
};
