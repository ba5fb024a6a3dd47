#pragma once
// One INI file read once, for a reader that asks it for many keys: the answers of
// GetPrivateProfileString and GetPrivateProfileInt (PrivateProfile.h), which take a snapshot of
// the file for each call, without reading the file again for each key. Changes made to the file
// after the snapshot was taken are not seen.

#include "platform/core/Types.h"

#include <memory>

namespace platform::core {

class IniFile;

class PrivateProfileSnapshot
{
public:
    explicit PrivateProfileSnapshot(LPCTSTR fileName);
    ~PrivateProfileSnapshot();
    PrivateProfileSnapshot(const PrivateProfileSnapshot&) = delete;
    PrivateProfileSnapshot& operator=(const PrivateProfileSnapshot&) = delete;

    DWORD GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned, DWORD size) const;
    UINT GetInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const;

private:
    std::unique_ptr<IniFile> m_file;
};

} // namespace platform::core
