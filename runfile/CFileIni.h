#pragma once
// Typed access to one INI file. Numbers and records are stored in the structure format of the
// private-profile functions (hex digits and a checksum byte), so a value edited by hand or cut
// short reads back as the default rather than as garbage.

#include "platform/Afx.h"

class CFileIni
{
public:
    explicit CFileIni(const char* path);

    const CString& GetPath() const { return m_path; }

    // Readers give the default when the key is missing or its stored structure is invalid.
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // Clamped readers take the smaller of value and maximum, then the larger of that and minimum.
    int ReadIntClamped(const char* section, const char* key, int defaultValue, int minimum,
                       int maximum) const;
    UINT ReadUIntClamped(const char* section, const char* key, UINT defaultValue, UINT minimum,
                         UINT maximum) const;
    float ReadFloat(const char* section, const char* key, float defaultValue) const;
    float ReadFloatClamped(const char* section, const char* key, float defaultValue, float minimum,
                           float maximum) const;
    BYTE ReadByte(const char* section, const char* key, BYTE defaultValue) const;
    // Copies the stored record of size bytes into record, or else defaultRecord (zeros when null;
    // record itself may be the default, to keep what it holds).
    void ReadRecord(const char* section, const char* key, void* record, UINT size,
                    const void* defaultRecord) const;

    BOOL WriteInt(const char* section, const char* key, int value) const;
    BOOL WriteFloat(const char* section, const char* key, float value) const;
    BOOL WriteByte(const char* section, const char* key, BYTE value) const;
    BOOL WriteRecord(const char* section, const char* key, const void* record, UINT size) const;

    // Plain text. An empty result copies the default into the buffer; size comes in as the
    // buffer's size and goes out as the count of characters the buffer holds.
    void ReadText(const char* section, const char* key, const char* defaultValue, char* buffer,
                  DWORD& size) const;
    BOOL WriteText(const char* section, const char* key, const char* value) const;

private:
    CString m_path;
};
