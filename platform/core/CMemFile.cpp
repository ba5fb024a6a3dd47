/*
 * Keeps the data either in a caller's buffer (m_attached) or in an owned vector; Data picks
 * whichever is set. Reserve moves attached data into the vector the first time more room is
 * needed. Length and position are byte counts into that buffer, and capacity is how many bytes it
 * can hold.
 */
#include "platform/core/CMemFile.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes)
{
    Attach(buffer, size, growBytes);
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    // Attaching drops any data held before.
    Close();
    m_attached = buffer;
    m_capacity = buffer ? size : 0;
    // Without growth the buffer holds data to read; with growth it starts empty, as the class
    // library has it.
    m_length = growBytes == 0 ? m_capacity : 0;
    m_growBytes = growBytes;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_attached;
    m_attached = nullptr;
    Close();
    return buffer;
}

const BYTE* CMemFile::GetData() const
{
    return m_attached ? m_attached : m_owned.data();
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException*)
{
    // A memory file has no path to open; every Open throws.
    AfxThrowNotSupportedException();
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // A position at or past the end reads nothing.
    if (m_position >= m_length)
        return 0;
    size_t n = std::min<size_t>(count, m_length - m_position);
    std::memcpy(buffer, Data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Reserve(size_t size)
{
    if (size <= m_capacity)
        return;
    if (m_growBytes == 0)
        AfxThrowMemoryException();
    // Rounded up to a multiple of growBytes: 1500 bytes with a step of 1024 gives 2048.
    size_t capacity = ((size + m_growBytes - 1) / m_growBytes) * m_growBytes;
    if (m_attached) {
        // The caller's buffer cannot be enlarged: the data moves into an owned one.
        m_owned.assign(m_attached, m_attached + m_length);
        m_attached = nullptr;
    }
    m_owned.resize(capacity);
    m_capacity = capacity;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    // Room for the bytes up to the new end; this throws when the buffer cannot grow.
    Reserve(m_position + count);
    std::memcpy(Data() + m_position, buffer, count);
    m_position += count;
    m_length = std::max(m_length, m_position);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                    : from == end   ? static_cast<LONGLONG>(m_length)
                                    : 0;
    // Only a negative position is refused; a position past the end is allowed, and Write continues
    // from there.
    if (base + offset < 0)
        throw new CFileException(CFileException::badSeek, -1, m_strFileName);
    m_position = static_cast<size_t>(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    Reserve(static_cast<size_t>(newLength));
    if (newLength > m_length)
        std::memset(Data() + m_length, 0, static_cast<size_t>(newLength) - m_length);
    m_length = static_cast<size_t>(newLength);
    // The position is pulled back inside a shortened file.
    m_position = std::min(m_position, m_length);
}

void CMemFile::Close()
{
    m_owned.clear();
    m_attached = nullptr;
    m_capacity = m_length = m_position = 0;
}
