#include "platform/core/PrivateProfile.h"
#include "platform/core/PrivateProfileSnapshot.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Windows-1252 letters fold like their ASCII and Latin-1 counterparts.
unsigned char FoldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Line breaks never reach the file as such, so that no write can add or remove a line: a value
// or name keeps LF as the escape followed by 'n', CR as the escape followed by 'r', and the
// escape itself doubled. The escape is DEL, a control character that no one types and no
// Windows-1252 text holds, so files written before the escapes existed, and other programs'
// files, read as they always did. An escape that starts none of the three pairs (in a file
// edited by hand) reads as itself.
constexpr char LINE_ESCAPE = '\x7F';

std::string EscapeLineBreaks(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\n': escaped += {LINE_ESCAPE, 'n'}; break;
        case '\r': escaped += {LINE_ESCAPE, 'r'}; break;
        case LINE_ESCAPE: escaped += {LINE_ESCAPE, LINE_ESCAPE}; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeLineBreaks(std::string_view stored)
{
    std::string text;
    text.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
        if (stored[i] == LINE_ESCAPE && (next == 'n' || next == 'r' || next == LINE_ESCAPE)) {
            text += next == 'n' ? '\n' : next == 'r' ? '\r' : LINE_ESCAPE;
            ++i;
        } else {
            text += stored[i];
        }
    }
    return text;
}

// A name as the file holds it, against a name asked for.
bool IsStoredName(std::string_view stored, std::string_view wanted)
{
    if (stored.find(LINE_ESCAPE) == std::string_view::npos)
        return SameName(stored, wanted);
    return SameName(UnescapeLineBreaks(stored), wanted);
}

std::string_view Trim(std::string_view s)
{
    size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

} // namespace

namespace platform::core {

// The lines of one INI file, kept as read (Windows-1252, without line ends) so that a rewrite
// leaves comments and foreign lines alone.
class IniFile
{
public:
    explicit IniFile(LPCTSTR fileName)
        : m_path(fileName && *fileName ? platform::core::ResolveInProgramHome(fileName) : std::string())
    {
        std::string bytes;
        if (m_path.empty())
            return;
        if (!platform::core::ReadWholeFile(m_path, bytes)) {
            // Only a missing file is an empty one: rewriting a file that could not be read would
            // replace everything it holds by the one key written.
            m_unreadable = errno != ENOENT;
            m_readError = errno;
            return;
        }
        m_exists = true;
        // An editor may have saved the file with CR, LF or CRLF line ends; a line break typed into
        // a value never ends a line, as it is stored escaped.
        size_t pos = 0;
        while (pos < bytes.size()) {
            const size_t end = bytes.find_first_of("\r\n", pos);
            m_lines.push_back(bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
            if (end == std::string::npos)
                break;
            pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }

    bool HasPath() const { return !m_path.empty(); }
    bool Exists() const { return m_exists; }

    std::vector<std::string> SectionNames() const
    {
        std::vector<std::string> names;
        for (const std::string& line : m_lines) {
            std::optional<std::string_view> name = SectionOf(line);
            if (!name)
                continue;
            std::string plain = UnescapeLineBreaks(*name);
            if (!Contains(names, plain))
                names.push_back(std::move(plain));
        }
        return names;
    }

    std::vector<std::string> KeyNames(std::string_view section) const
    {
        std::vector<std::string> keys;
        auto [begin, end] = SectionRange(section);
        for (size_t i = begin; i < end; ++i) {
            std::optional<std::string_view> key = KeyOf(m_lines[i]);
            if (!key)
                continue;
            std::string plain = UnescapeLineBreaks(*key);
            if (!Contains(keys, plain))
                keys.push_back(std::move(plain));
        }
        return keys;
    }

    // The value as stored (blanks trimmed, quotes and escapes kept); nullopt when the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const
    {
        size_t line = FindKey(section, key);
        if (line == npos)
            return std::nullopt;
        size_t equals = m_lines[line].find('=');
        if (equals == std::string::npos)
            return std::string();
        return std::string(Trim(std::string_view(m_lines[line]).substr(equals + 1)));
    }

    // The value is given as stored, escapes included. False when the key already holds exactly
    // this line: the file need not be written.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value)
    {
        size_t line = FindKey(section, key);
        if (line != npos) {
            std::string_view text = m_lines[line];
            size_t equals = text.find('=');
            std::string name(Trim(equals == std::string_view::npos ? text : text.substr(0, equals)));
            std::string replaced = name + "=" + std::string(value);
            if (replaced == m_lines[line])
                return false;
            m_lines[line] = std::move(replaced);
            return true;
        }
        std::string entry = EscapeLineBreaks(Trim(key)) + "=" + std::string(value);
        auto [begin, end] = SectionRange(section);
        if (begin == npos) {
            if (!m_lines.empty() && !Trim(m_lines.back()).empty())
                m_lines.emplace_back();
            m_lines.push_back("[" + EscapeLineBreaks(Trim(section)) + "]");
            m_lines.push_back(entry);
            return true;
        }
        // After the section's last non-blank line, so blank lines between sections stay there.
        size_t at = end;
        while (at > begin && Trim(m_lines[at - 1]).empty())
            --at;
        m_lines.insert(m_lines.begin() + static_cast<ptrdiff_t>(at), entry);
        return true;
    }

    bool DeleteKey(std::string_view section, std::string_view key)
    {
        size_t line = FindKey(section, key);
        if (line == npos)
            return false;
        m_lines.erase(m_lines.begin() + static_cast<ptrdiff_t>(line));
        return true;
    }

    bool DeleteSection(std::string_view section)
    {
        auto [begin, end] = SectionRange(section);
        if (begin == npos)
            return false;
        m_lines.erase(m_lines.begin() + static_cast<ptrdiff_t>(begin - 1),
                      m_lines.begin() + static_cast<ptrdiff_t>(end));
        return true;
    }

    bool Save() const
    {
        if (m_unreadable) {
            errno = m_readError;
            return false;
        }
        std::string bytes;
        for (const std::string& line : m_lines)
            bytes += line + "\r\n";
        return platform::core::WriteFileAtomically(m_path, bytes);
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    static bool Contains(const std::vector<std::string>& names, std::string_view name)
    {
        for (const std::string& n : names)
            if (SameName(n, name))
                return true;
        return false;
    }

    static std::optional<std::string_view> SectionOf(std::string_view line)
    {
        std::string_view text = Trim(line);
        if (text.empty() || text[0] != '[')
            return std::nullopt;
        size_t close = text.find(']');
        return Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }

    static std::optional<std::string_view> KeyOf(std::string_view line)
    {
        std::string_view text = Trim(line);
        if (text.empty() || text[0] == ';')
            return std::nullopt;
        size_t equals = text.find('=');
        return Trim(equals == std::string_view::npos ? text : text.substr(0, equals));
    }

    // Lines [begin, end) of the first section of that name, begin just after its header; npos when
    // the section is missing.
    std::pair<size_t, size_t> SectionRange(std::string_view section) const
    {
        std::string_view wanted = Trim(section);
        for (size_t i = 0; i < m_lines.size(); ++i) {
            std::optional<std::string_view> name = SectionOf(m_lines[i]);
            if (!name || !IsStoredName(*name, wanted))
                continue;
            size_t end = i + 1;
            while (end < m_lines.size() && !SectionOf(m_lines[end]))
                ++end;
            return {i + 1, end};
        }
        return {npos, npos};
    }

    size_t FindKey(std::string_view section, std::string_view key) const
    {
        auto [begin, end] = SectionRange(section);
        if (begin == npos)
            return npos;
        std::string_view wanted = Trim(key);
        for (size_t i = begin; i < end; ++i) {
            std::optional<std::string_view> name = KeyOf(m_lines[i]);
            if (name && IsStoredName(*name, wanted))
                return i;
        }
        return npos;
    }

    std::string m_path;
    bool m_exists = false;
    bool m_unreadable = false;
    int m_readError = 0;
    std::vector<std::string> m_lines;
};

} // namespace platform::core

namespace {

using platform::core::IniFile;

std::string ToFile(LPCTSTR text)
{
    return platform::core::Utf8ToCp1252(text ? text : "");
}

// How many bytes of text fit in limit without cutting a UTF-8 character.
size_t FittingLength(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

DWORD CopyText(std::string_view text, LPTSTR returned, DWORD size)
{
    if (!returned || size == 0)
        return 0;
    size_t length = FittingLength(text, size - 1);
    std::memcpy(returned, text.data(), length);
    returned[length] = '\0';
    return static_cast<DWORD>(length);
}

DWORD CopyList(const std::vector<std::string>& fileNames, LPTSTR returned, DWORD size)
{
    if (!returned || size == 0)
        return 0;
    std::string list;
    for (const std::string& name : fileNames) {
        list += platform::core::Cp1252ToUtf8(name);
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(returned, list.data(), list.size());
        returned[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        returned[0] = '\0';
        return 0;
    }
    size_t length = FittingLength(list, size - 2);
    std::memcpy(returned, list.data(), length);
    std::memset(returned + length, 0, size - length);
    return size - 2;
}

std::string StripQuotes(std::string value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

namespace platform::core {

PrivateProfileSnapshot::PrivateProfileSnapshot(LPCTSTR fileName) : m_file(std::make_unique<IniFile>(fileName)) {}

PrivateProfileSnapshot::~PrivateProfileSnapshot() = default;

DWORD PrivateProfileSnapshot::GetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned,
                                        DWORD size) const
{
    const IniFile& file = *m_file;
    if (!section)
        return CopyList(file.SectionNames(), returned, size);
    if (!key)
        return CopyList(file.KeyNames(ToFile(section)), returned, size);
    std::optional<std::string> value = file.Value(ToFile(section), ToFile(key));
    if (value)
        return CopyText(platform::core::Cp1252ToUtf8(UnescapeLineBreaks(StripQuotes(*value))), returned, size);
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    return CopyText(fallback, returned, size);
}

UINT PrivateProfileSnapshot::GetInt(LPCTSTR section, LPCTSTR key, INT defaultValue) const
{
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    std::optional<std::string> value = m_file->Value(ToFile(section), ToFile(key));
    if (!value)
        return static_cast<UINT>(defaultValue);
    std::string text = StripQuotes(*value);
    if (text.empty())
        return static_cast<UINT>(defaultValue);
    // Leading decimal digits with an optional sign; anything else reads as 0.
    size_t pos = 0;
    bool negative = false;
    if (text[pos] == '-' || text[pos] == '+')
        negative = text[pos++] == '-';
    uint32_t result = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        result = result * 10u + static_cast<uint32_t>(text[pos] - '0');
    return negative ? 0u - result : result;
}

} // namespace platform::core

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR returned,
                              DWORD size, LPCTSTR fileName)
{
    return platform::core::PrivateProfileSnapshot(fileName).GetString(section, key, defaultValue, returned, size);
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
    return platform::core::PrivateProfileSnapshot(fileName).GetInt(section, key, defaultValue);
}

DWORD GetPrivateProfileSectionNames(LPTSTR returned, DWORD size, LPCTSTR fileName)
{
    return CopyList(IniFile(fileName).SectionNames(), returned, size);
}

// A write that would leave the file's lines as they are does not touch the file: saving a setting
// that holds its value already costs no rewrite and no sync to the disk.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName)
{
    if (!section)
        return !key && !value ? TRUE : FALSE; // all null only asks to flush a cache we do not keep
    IniFile file(fileName);
    if (!file.HasPath())
        return FALSE;
    if (!key) {
        if (!file.DeleteSection(ToFile(section)))
            return TRUE;
    } else if (!value) {
        if (!file.DeleteKey(ToFile(section), ToFile(key)))
            return TRUE;
    } else if (!file.SetValue(ToFile(section), ToFile(key), EscapeLineBreaks(ToFile(value)))) {
        return TRUE;
    }
    return file.Save() ? TRUE : FALSE;
}

BOOL GetPrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPVOID data, UINT size, LPCTSTR fileName)
{
    if (!section || !key || (!data && size > 0))
        return FALSE;
    std::optional<std::string> value = IniFile(fileName).Value(ToFile(section), ToFile(key));
    if (!value || value->size() != 2 * (static_cast<size_t>(size) + 1))
        return FALSE;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::vector<BYTE> bytes(size + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        int high = digit((*value)[2 * i]), low = digit((*value)[2 * i + 1]);
        if (high < 0 || low < 0)
            return FALSE;
        bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
    BYTE sum = 0;
    for (UINT i = 0; i < size; ++i)
        sum = static_cast<BYTE>(sum + bytes[i]);
    if (sum != bytes[size])
        return FALSE;
    if (size > 0)
        std::memcpy(data, bytes.data(), size);
    return TRUE;
}

BOOL WritePrivateProfileStruct(LPCTSTR section, LPCTSTR key, LPCVOID data, UINT size, LPCTSTR fileName)
{
    if (!section || !key)
        return FALSE;
    if (!data)
        return WritePrivateProfileString(section, key, nullptr, fileName);
    static const char hex[] = "0123456789ABCDEF";
    const BYTE* bytes = static_cast<const BYTE*>(data);
    std::string text;
    BYTE sum = 0;
    for (UINT i = 0; i <= size; ++i) {
        BYTE b = i < size ? bytes[i] : sum;
        sum = static_cast<BYTE>(sum + b);
        text += hex[b >> 4];
        text += hex[b & 0x0F];
    }
    return WritePrivateProfileString(section, key, text.c_str(), fileName);
}
