#pragma once
// A buffered reader over an open file, with the class library's interface. Only loading is built:
// nothing in the program writes through an archive. The file stays open and belongs to the caller.

#include <vector>

#include "platform/core/CFile.h"

class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
    };

    // bufferSize: bytes read from the file at a time (at least 1).
    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_pFile; }
    int GetBufferSize() const { return static_cast<int>(m_buffer.size()); }

    // Up to count bytes; fewer only at the end of the file. A failing file throws its CFileException*.
    UINT Read(void* buffer, UINT count);
    // Detaches from the file; the file is left open.
    void Close() { m_pFile = nullptr; }

    CFile* m_pFile;

private:
    UINT m_mode;
    std::vector<BYTE> m_buffer;
    size_t m_next = 0;  // first unread byte of the buffer
    size_t m_end = 0;   // bytes held in the buffer
};
