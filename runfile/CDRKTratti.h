#pragma once
// A collection of segments. The run file owns one and every run owns another; the collections of
// file type 4 start with one segment, which the document uses as the visible window.

#include "runfile/CDRKTratto.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDRK;

class CDRKTratti
{
public:
    CDRKTratti(CDRK* owner, int fileType);
    ~CDRKTratti();
    CDRKTratti(const CDRKTratti&) = delete;
    CDRKTratti& operator=(const CDRKTratti&) = delete;

    // False when the collection already holds the run file's maximum number of segments.
    bool AddSegment(uint32_t start, uint32_t duration, float cursor, float windowStart, float windowEnd);
    bool AddSegmentByDistance(float startDistance, float length, float cursor, float windowStart, float windowEnd);
    // The smallest id below the maximum that no segment uses; the maximum when all are used.
    int LowestFreeId() const;
    // Removes the first segment with the id, never the last segment left.
    bool RemoveSegment(int id);
    CDRKTratto* FindSegment(int id) const;
    void RebuildChannels();
    // Null when empty, else the segment at index modulo the count; a negative index raises the
    // invalid-argument exception.
    CDRKTratto* GetAtWrapped(int index) const;
    // An index outside the segments raises the invalid-argument exception.
    CDRKTratto* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_segments.size()); }
    CDRK* GetOwner() const { return m_owner; }
    int GetFileType() const { return m_fileType; }

private:
    bool IsFull() const;

    CDRK* m_owner;
    std::vector<std::unique_ptr<CDRKTratto>> m_segments;
    int32_t m_fileType;
};
