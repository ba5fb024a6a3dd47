#pragma once
// The private-profile (INI) functions with the Windows behaviour the program relies on:
// - a missing file, section or key gives the default (trailing blanks of the default dropped);
// - values lose surrounding blanks and one pair of enclosing quotes; results are cut to the buffer
//   (size - 1 characters) and the copied length is returned;
// - a null section lists the section names, a null key the section's keys, each ended by '\0' with
//   one more '\0' at the end; a list that does not fit is cut and the result is size - 2;
// - section and key names are compared without case;
// - writing creates the file, appends a missing section or key at the end of its section; a null
//   key deletes the section, a null value the key;
// - structures are stored as two hex digits per byte followed by the checksum byte (sum of the
//   bytes modulo 256) and read back only when digits and checksum match.
// - a value or name written with line breaks stays on its one line: CR, LF and the escape
//   character DEL are stored as DEL 'r', DEL 'n' and DEL DEL, and read back as written; a file
//   without those pairs reads as it always did.
// Files hold Windows-1252 text with CR LF line ends; the API speaks UTF-8. Every change rewrites
// the file through a temporary file and an atomic rename. A file name without a folder is a file
// of the program home.

#include "platform/core/Types.h"

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned,
                              DWORD size, LPCTSTR fileName);
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);
DWORD GetPrivateProfileSectionNames(LPTSTR returned, DWORD size, LPCTSTR fileName);
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);
BOOL GetPrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName);
BOOL WritePrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPCVOID data, UINT size, LPCTSTR fileName);

// The narrow names the Parts spell out.
#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define GetPrivateProfileSectionNamesA GetPrivateProfileSectionNames
#define WritePrivateProfileStringA WritePrivateProfileString
#define GetPrivateProfileStructA GetPrivateProfileStruct
#define WritePrivateProfileStructA WritePrivateProfileStruct
