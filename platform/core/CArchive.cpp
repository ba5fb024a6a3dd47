/*
 * Serves reads from a buffer that is refilled from the file whenever it runs dry; the buffer
 * position persists between calls.
 */
#include "platform/core/CArchive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_mode(mode), m_buffer(static_cast<size_t>(std::max(bufferSize, 1)))
{
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_pFile || !IsLoading())
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        // An empty buffer is refilled; a refill of 0 bytes means end of file, so the count
        // returned is short.
        if (m_next == m_end) {
            m_next = 0;
            m_end = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (m_end == 0)
                break;
        }
        size_t n = std::min<size_t>(count - done, m_end - m_next);
        std::memcpy(out + done, m_buffer.data() + m_next, n);
        m_next += n;
        done += static_cast<UINT>(n);
    }
    return done;
}
