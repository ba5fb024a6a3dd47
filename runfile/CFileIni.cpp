/*
 * Reads and writes settings in a profile file as fixed-size binary values through the
 * private-profile calls. Every read falls back to its default when the value cannot be read, and
 * the clamped variants then keep the result in range. Text goes through the string calls.
 */
#include "runfile/CFileIni.h"

#include "platform/core/PrivateProfile.h"

#include <algorithm>
#include <cstring>

namespace {

// Exactly sizeof(T) bytes are read, so a value written with another size fails and gives the
// default.
template <class T>
T ReadValue(const CString& path, const char* section, const char* key, T defaultValue)
{
    T value{};
    if (!GetPrivateProfileStruct(section, key, &value, sizeof(value), path))
        return defaultValue;
    return value;
}

// When minimum exceeds maximum the minimum wins: Clamp(5, 10, 3) gives 10.
template <class T>
T Clamp(T value, T minimum, T maximum)
{
    return std::max(std::min(value, maximum), minimum);
}

} // namespace

// A null path becomes an empty one.
CFileIni::CFileIni(const char* path) : m_path(path ? path : "")
{
}

int CFileIni::ReadInt(const char* section, const char* key, int defaultValue) const
{
    // Read as 32 bits, matching the four bytes WriteInt stores.
    return ReadValue<int32_t>(m_path, section, key, defaultValue);
}

int CFileIni::ReadIntClamped(const char* section, const char* key, int defaultValue, int minimum,
                             int maximum) const
{
    return Clamp(ReadInt(section, key, defaultValue), minimum, maximum);
}

UINT CFileIni::ReadUIntClamped(const char* section, const char* key, UINT defaultValue,
                               UINT minimum, UINT maximum) const
{
    // The unsigned variant reads four bytes directly, so a stored negative int comes back as a
    // large value before clamping.
    return Clamp(ReadValue<uint32_t>(m_path, section, key, defaultValue), minimum, maximum);
}

float CFileIni::ReadFloat(const char* section, const char* key, float defaultValue) const
{
    return ReadValue<float>(m_path, section, key, defaultValue);
}

float CFileIni::ReadFloatClamped(const char* section, const char* key, float defaultValue,
                                 float minimum, float maximum) const
{
    return Clamp(ReadFloat(section, key, defaultValue), minimum, maximum);
}

BYTE CFileIni::ReadByte(const char* section, const char* key, BYTE defaultValue) const
{
    return ReadValue<BYTE>(m_path, section, key, defaultValue);
}

void CFileIni::ReadRecord(const char* section, const char* key, void* record, UINT size,
                          const void* defaultRecord) const
{
    if (!record || size == 0)
        return;
    // When the read fails, the default record is copied in. With no default the record is zeroed,
    // and when the default is the record itself it is left as it is.
    if (!GetPrivateProfileStruct(section, key, record, size, m_path)) {
        if (defaultRecord && defaultRecord != record)
            std::memcpy(record, defaultRecord, size);
        else if (!defaultRecord)
            std::memset(record, 0, size);
    }
}

BOOL CFileIni::WriteInt(const char* section, const char* key, int value) const
{
    // Always written as 32 bits so that ReadInt reads it back on any int size.
    const int32_t stored = value;
    return WritePrivateProfileStruct(section, key, &stored, sizeof(stored), m_path);
}

BOOL CFileIni::WriteFloat(const char* section, const char* key, float value) const
{
    return WritePrivateProfileStruct(section, key, &value, sizeof(value), m_path);
}

BOOL CFileIni::WriteByte(const char* section, const char* key, BYTE value) const
{
    return WritePrivateProfileStruct(section, key, &value, sizeof(value), m_path);
}

BOOL CFileIni::WriteRecord(const char* section, const char* key, const void* record,
                           UINT size) const
{
    if (!record)
        return FALSE;
    return WritePrivateProfileStruct(section, key, record, size, m_path);
}

// On entry size is the buffer's capacity, and on return it is the number of characters placed.
void CFileIni::ReadText(const char* section, const char* key, const char* defaultValue,
                        char* buffer, DWORD& size) const
{
    if (!buffer || size == 0)
        return;
    DWORD count = GetPrivateProfileString(section, key, defaultValue, buffer, size, m_path);
    // When nothing comes back and a default exists, the default is copied, cut to size−1. With
    // size 8, "standard" becomes "standar" and size becomes 7.
    if (count == 0 && defaultValue) {
        count = static_cast<DWORD>(std::min<size_t>(std::strlen(defaultValue), size - 1));
        std::memcpy(buffer, defaultValue, count);
        buffer[count] = '\0';
    }
    size = count;
}

BOOL CFileIni::WriteText(const char* section, const char* key, const char* value) const
{
    return WritePrivateProfileString(section, key, value, m_path);
}
