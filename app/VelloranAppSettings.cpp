// The application's readers and writers of the main settings file "TrovMain.ini".

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "platform/core/PrivateProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

// Upper bound applied when the times-analysis count is written.
constexpr int MAX_TIMES_ANALYSIS = 32000;
// Error numbers are clamped to 0..10000 on read; on write, a value above this becomes 0.
constexpr int MAX_ERROR_NUMBER = 10000;
// Race length types run from 0 to 4, and vehicle types from 0 to 3.
constexpr int LAST_RACE_LENGTH_TYPE = 4;
constexpr int LAST_VEHICLE_TYPE = 3;
constexpr int MAX_REFERENCE_NAME = 260;

// A key's text read with room for at most maxLength characters.
CString ReadText(const CString& file, LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, int maxLength)
{
    // One extra byte for the terminator, so maxLength characters fit; a longer value comes back
    // cut to maxLength.
    std::vector<char> buffer(static_cast<size_t>(maxLength) + 1, '\0');
    GetPrivateProfileString(section, key, defaultValue, buffer.data(), static_cast<DWORD>(buffer.size()), file);
    return CString(buffer.data());
}

// A number as "%d" reads it (blanks, a sign, digits); false when the text holds none.
bool ParseNumber(const CString& text, int* value)
{
    const char* p = text.GetString();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    char* end = nullptr;
    // "12abc" gives 12; "abc" or an empty text leaves end at p and gives false.
    long number = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    *value = static_cast<int>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
    return true;
}

int ReadNumber(const CString& file, LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, bool* read = nullptr)
{
    int value = 0;
    // The key's text is parsed with room for 126 characters; a missing key parses the default text
    // instead.
    bool parsed = ParseNumber(ReadText(file, section, key, defaultValue, 126), &value);
    if (read)
        *read = parsed;
    // A key present with text that is not a number gives 0, not the default: "yes" under an
    // instrument key reads as 0, so the instrument counts as unused.
    return parsed ? value : 0;
}

BOOL WriteNumber(const CString& file, LPCTSTR section, LPCTSTR key, int value)
{
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileString(section, key, text, file);
}

} // namespace

CString CXWinApp::GetMainSettingsPath() const
{
    // Before start-up has begun, the path is built from the executable folder and the settings
    // name; after that, the stored path is used.
    return m_bStartUpBegun ? m_strMainSettingsPath : GetPathInExeFolder(m_strMainSettingsName);
}

BOOL CVelloranApp::ReadRaceLengthType()
{
    bool read = false;
    // A missing key parses the default "0", so read is false only when the key holds text with no
    // number.
    int type = ReadNumber(GetMainSettingsPath(), "Run", "Length", "0", &read);
    // Example: 7 becomes 4 (metric), and -1 becomes 0.
    m_nRaceLengthType = std::clamp(type, 0, LAST_RACE_LENGTH_TYPE);
    m_unitSystem.SetUnitsForRaceLength(m_nRaceLengthType);
    return read ? TRUE : FALSE;
}

BOOL CVelloranApp::WriteRaceLengthType(int type)
{
    // Unlike the reader, it stores the type unclamped and leaves m_unitSystem as it was.
    m_nRaceLengthType = type;
    return WriteNumber(GetMainSettingsPath(), "Run", "Length", type);
}

int CVelloranApp::ReadVehicleType()
{
    // Caches the clamped saved value in m_nVehicleType.
    m_nVehicleType = ReadSavedVehicleType();
    return m_nVehicleType;
}

int CVelloranApp::ReadSavedVehicleType() const
{
    return std::clamp(ReadNumber(GetMainSettingsPath(), "Vehicle", "Type", "0"), 0, LAST_VEHICLE_TYPE);
}

BOOL CVelloranApp::WriteVehicleType(int type)
{
    // Clamped on write too, so 5 is saved as 3.
    return WriteNumber(GetMainSettingsPath(), "Vehicle", "Type", std::clamp(type, 0, LAST_VEHICLE_TYPE));
}

BOOL CVelloranApp::ReadDefaultTrackFolder(CString& folder) const
{
    folder = ReadText(GetMainSettingsPath(), "General", "Default Track Folder", "", 1023);
    // A folder recorded but no longer on disk is emptied and returns FALSE.
    if (!folder.IsEmpty() && DirectoryExists(folder))
        return TRUE;
    folder.Empty();
    return FALSE;
}

BOOL CVelloranApp::WriteDefaultTrackFolder(LPCTSTR folder) const
{
    return WritePrivateProfileString("General", "Default Track Folder", folder, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadTeamLogoFile(CString& file) const
{
    file = ReadText(GetMainSettingsPath(), "TeamLogo", "File", "", 511);
    return !file.IsEmpty();
}

BOOL CVelloranApp::WriteTeamLogoFile(LPCTSTR file) const
{
    return WritePrivateProfileString("TeamLogo", "File", file, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadTeamInfo(CString& info) const
{
    // A missing key yields the prompt text, so the result is FALSE only when the key is present
    // and empty.
    info = ReadText(GetMainSettingsPath(), "TeamInfo", "Info", "To insert information here use menu File->preferences.",
                    511);
    return !info.IsEmpty();
}

BOOL CVelloranApp::WriteTeamInfo(LPCTSTR info) const
{
    return WritePrivateProfileString("TeamInfo", "Info", info, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadTeamName(CString& name) const
{
    name = ReadText(GetMainSettingsPath(), "TeamName", "Name", "To insert your name here use menu File->preferences.",
                    511);
    return !name.IsEmpty();
}

BOOL CVelloranApp::WriteTeamName(LPCTSTR name) const
{
    return WritePrivateProfileString("TeamName", "Name", name, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadChampionship(CString& championship) const
{
    // Always TRUE; a missing key leaves the championship empty.
    championship = ReadText(GetMainSettingsPath(), "Champ_Track", "Championship", "", 127);
    return TRUE;
}

BOOL CVelloranApp::WriteChampionship(LPCTSTR championship) const
{
    return WritePrivateProfileString("Champ_Track", "Championship", championship, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadTrack(CString& track) const
{
    track = ReadText(GetMainSettingsPath(), "Champ_Track", "Track", "", 127);
    return TRUE;
}

BOOL CVelloranApp::WriteTrack(LPCTSTR track) const
{
    return WritePrivateProfileString("Champ_Track", "Track", track, GetMainSettingsPath());
}

BOOL CVelloranApp::ReadEtReference(CString& name) const
{
    // Room for 260 characters; a missing key gives "Default".
    name = ReadText(GetMainSettingsPath(), "ETprediction", "Reference", "Default", MAX_REFERENCE_NAME);
    return TRUE;
}

BOOL CVelloranApp::WriteEtReference(LPCTSTR name) const
{
    return WritePrivateProfileString("ETprediction", "Reference", name, GetMainSettingsPath());
}

BOOL CVelloranApp::IsUsingKv1770() const
{
    // The default "1" means a missing key counts as in use; zero, a negative number or text with
    // no number gives FALSE.
    return ReadNumber(GetMainSettingsPath(), "Instruments", "using_kv1_770", "1") > 0;
}

BOOL CVelloranApp::WriteUsingKv1770(int used) const
{
    return WriteNumber(GetMainSettingsPath(), "Instruments", "using_kv1_770", used);
}

BOOL CVelloranApp::IsUsingKv2770() const
{
    return ReadNumber(GetMainSettingsPath(), "Instruments", "using_kv2_770", "1") > 0;
}

BOOL CVelloranApp::WriteUsingKv2770(int used) const
{
    return WriteNumber(GetMainSettingsPath(), "Instruments", "using_kv2_770", used);
}

BOOL CVelloranApp::IsUsingOrxVk() const
{
    return ReadNumber(GetMainSettingsPath(), "Instruments", "using_orx_vk", "1") > 0;
}

BOOL CVelloranApp::WriteUsingOrxVk(int used) const
{
    return WriteNumber(GetMainSettingsPath(), "Instruments", "using_orx_vk", used);
}

BOOL CVelloranApp::IsUsingUlm4Vk() const
{
    return ReadNumber(GetMainSettingsPath(), "Instruments", "using_ulm4_vk", "1") > 0;
}

BOOL CVelloranApp::WriteUsingUlm4Vk(int used) const
{
    return WriteNumber(GetMainSettingsPath(), "Instruments", "using_ulm4_vk", used);
}

int CVelloranApp::ReadTimesAnalysis() const
{
    // A negative count is read as 0.
    return std::max(0, ReadNumber(GetMainSettingsPath(), "General", "N_TimesAnalysis", "0"));
}

BOOL CVelloranApp::WriteTimesAnalysis(int count) const
{
    // Capped at 32000 on write; a negative value is written as it is and read back as 0.
    return WriteNumber(GetMainSettingsPath(), "General", "N_TimesAnalysis", std::min(count, MAX_TIMES_ANALYSIS));
}

BOOL CXWinApp::ReadErrorNumber(int* number) const
{
    *number = std::clamp(ReadNumber(GetMainSettingsPath(), "Bug_Trace", "ErrorNumber", "0"), 0, MAX_ERROR_NUMBER);
    return TRUE;
}

BOOL CXWinApp::WriteErrorNumber(int number) const
{
    // Example: 10001 is written as 0, and 10000 is kept.
    return WriteNumber(GetMainSettingsPath(), "Bug_Trace", "ErrorNumber", number > MAX_ERROR_NUMBER ? 0 : number);
}

BOOL CVelloranApp::GetInstrumentLogoPath(CString& path) const
{
    // The race length groups (1; 3 and 4; the others) each have a picture, all of one name today.
    path = GetPathInExeFolder("kv0770_logo.jpg");
    // Only checks that a path was built; the picture's existence is not checked.
    return !path.IsEmpty();
}
