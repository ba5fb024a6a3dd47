#pragma once
// A read-only stream interface of the component-object kind, and the adapter that reads one
// through a loading archive. The adapter lives on its caller's stack: Release frees nothing.

#include "platform/core/CArchive.h"

struct IStream {
    virtual ~IStream() = default;
    // Up to size bytes into buffer; *read (when given) gets the count. S_FALSE when fewer were
    // left, a failure code when the source failed.
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual ULONG Release() { return 0; }
};

constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);

class CArchiveStream : public IStream
{
public:
    explicit CArchiveStream(CArchive* archive) : m_pArchive(archive) {}
    HRESULT Read(void* buffer, ULONG size, ULONG* read) override;

    CArchive* m_pArchive;
};
