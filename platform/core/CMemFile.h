#pragma once
// A file in memory. It owns its buffer and grows it in steps of growBytes; an attached buffer is
// the caller's and grows only when growBytes is not 0 (it is then copied into an owned one).
// Writing past a buffer that cannot grow throws CMemoryException*.

#include "platform/core/CFile.h"

#include <vector>

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Gives the data back: the attached buffer, or null for an owned one (use GetData first).
    BYTE* Detach();
    const BYTE* GetData() const;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    BYTE* Data() { return m_attached ? m_attached : m_owned.data(); }
    // Room for at least size bytes.
    void Reserve(size_t size);

    std::vector<BYTE> m_owned;
    BYTE* m_attached = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
    size_t m_position = 0;
    UINT m_growBytes;
};
