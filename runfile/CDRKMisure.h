#pragma once
// The channels of a run file, one CDRKMisura per channel record in channel order. The channel
// objects point into the run file's record arrays and samples, so the run file builds a new
// collection whenever it reallocates them.

#include "runfile/CDRKMisura.h"

#include <memory>
#include <vector>

class CDRK;

class CDRKMisure
{
public:
    explicit CDRKMisure(CDRK* owner);
    ~CDRKMisure();
    CDRKMisure(const CDRKMisure&) = delete;
    CDRKMisure& operator=(const CDRKMisure&) = delete;

    void DeleteAll();
    CDRK* GetOwner() const { return m_owner; }
    int GetCount() const { return static_cast<int>(m_channels.size()); }
    // An index outside the channels raises the invalid-argument exception.
    CDRKMisura* GetAt(int index) const;
    // The channel at *position; *position moves on, -1 after the last channel.
    CDRKMisura* GetNext(int* position) const;

private:
    CDRK* m_owner;
    std::vector<std::unique_ptr<CDRKMisura>> m_channels;
};
