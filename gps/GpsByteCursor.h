#pragma once
// A bounded cursor over the bytes of a GPS file, and the append of a packed record to such bytes.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace gps_io {

// Reads fixed-size records from a byte buffer; a read that would pass the end reads nothing.
class ByteCursor
{
public:
    explicit ByteCursor(std::string_view bytes) : m_bytes(bytes) {}

    bool Read(void* destination, size_t size)
    {
        if (size > Remaining())
            return false;
        std::memcpy(destination, m_bytes.data() + m_position, size);
        m_position += size;
        return true;
    }
    size_t Remaining() const { return m_bytes.size() - m_position; }

private:
    std::string_view m_bytes;
    size_t m_position = 0;
};

template <typename RECORD>
void AppendRecord(std::string& bytes, const RECORD& record)
{
    bytes.append(reinterpret_cast<const char*>(&record), sizeof(RECORD));
}

} // namespace gps_io
