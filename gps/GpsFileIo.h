#pragma once
// Whole-file reads and atomic writes for the GPS files, and a bounded cursor over the bytes read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gps_io {

// Reads the whole regular file at path. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// True when path names a regular file that opens for reading.
bool IsReadableFile(const std::string& path);

// Writes through a temporary file in the same folder and an atomic rename, so a failed write
// leaves any old file whole. False on any failure (the temporary file is removed).
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads fixed-size records from a byte buffer; a read that would pass the end reads nothing.
class ByteCursor
{
public:
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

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
    const std::vector<uint8_t>& m_bytes;
    size_t m_position = 0;
};

template <typename RECORD>
void AppendRecord(std::vector<uint8_t>& bytes, const RECORD& record)
{
    const auto* first = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), first, first + sizeof(RECORD));
}

} // namespace gps_io
