/*
 * Reads and writes math channel definitions and constants as a profile-style text file. Reading
 * goes through one PrivateProfileSnapshot of the file: ReadLists empties both lists, then reads
 * numbered "Math Channel n" and "Math Constant n" sections from 0 upward until one has an empty
 * Name, adding heap records that the lists own until FreeMathDefinitions or FreeMathConstants
 * deletes them. Writing builds the whole text in MathFileText (a Main section with File and
 * Version, then each record numbered by its list index) and hands it to WriteFileAtomically.
 * LoadMathFileInto reads only when Version is at least 1.
 */
#include "channels/MathChannelFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PrivateProfileSnapshot.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

using platform::core::PrivateProfileSnapshot;

const char MAIN_SECTION[] = "Main";
const char FILE_TITLE[] = "QOR Math channels file";

// Values pass through a 1024-byte buffer, so the returned text holds at most what that buffer
// holds; a missing key yields defaultValue.
std::string ReadText(const PrivateProfileSnapshot& file, const char* section, const char* key, const char* defaultValue)
{
    char buffer[1024];
    file.GetString(section, key, defaultValue, buffer, sizeof(buffer));
    return buffer;
}

// The text of a key as Windows-1252 bytes, cut to `field` bytes and zero-terminated.
void ReadField(const PrivateProfileSnapshot& file, const char* section, const char* key, char* field, size_t fieldSize)
{
    const std::string bytes = platform::core::Utf8ToCp1252(ReadText(file, section, key, ""));
    // fieldSize - 1 leaves room for the terminator, so fieldSize must be at least 1; a 32-byte
    // field keeps at most 31 bytes.
    const size_t length = std::min(bytes.size(), fieldSize - 1);
    std::memcpy(field, bytes.data(), length);
    field[length] = '\0';
}

// The leading number of a text as "%f" reads it; 0 when it does not parse.
float ParseFloat(const std::string& text)
{
    const char* first = text.c_str();
    // Leading blanks and one '+' are skipped because from_chars accepts neither, unlike "%f": "
    // +2.5" gives 2.5, "abc" gives 0.
    while (*first == ' ' || *first == '\t') {
        ++first;
    }
    if (*first == '+') {
        ++first;
    }
    float value = 0.0f;
    const auto result = std::from_chars(first, text.c_str() + text.size(), value);
    // Text after the number is ignored, so "12.5 mm" gives 12.5.
    return result.ec == std::errc() ? value : 0.0f;
}

// The default is text and goes through the same parse, so a missing Span reads "100.0" as 100.
float ReadFloat(const PrivateProfileSnapshot& file, const char* section, const char* key, const char* defaultValue)
{
    return ParseFloat(ReadText(file, section, key, defaultValue));
}

int32_t ReadInt(const PrivateProfileSnapshot& file, const char* section, const char* key, int defaultValue)
{
    return static_cast<int32_t>(file.GetInt(section, key, defaultValue));
}

// The file is written whole, in one go: key by key through the profile functions it would be
// rewritten once per key. The layout is the profile functions' own: "[section]" and "key=value"
// lines ended by CR LF, text fields as their Windows-1252 bytes.
class MathFileText
{
public:
    void Section(std::string_view name) { m_bytes += "[" + std::string(name) + "]\r\n"; }
    void Key(const char* key, std::string_view value)
    {
        m_bytes += std::string(key) + "=" + std::string(value) + "\r\n";
    }
    // A record field; the field need not be terminated.
    void Field(const char* key, const char* field, size_t fieldSize)
    {
        // strnlen stops at fieldSize, so a full field with no zero byte is written whole and no
        // further.
        Key(key, std::string_view(field, strnlen(field, fieldSize)));
    }
    void Number(const char* key, const char* format, double value)
    {
        // format is a printf format applied to the double, so "%.2f" writes 1.5 as "1.50".
        CString text;
        text.Format(format, value);
        Key(key, text.GetString());
    }
    void Integer(const char* key, int value)
    {
        CString text;
        text.Format("%d", value);
        Key(key, text.GetString());
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Keys go out with the names ReadLists reads; n must run from 0 without gaps, because reading
// stops at the first section with no Name.
void AppendDefinition(MathFileText& file, int n, const MATH_CHANNEL_DEF& d)
{
    CString section;
    section.Format("Math Channel %d", n);
    file.Section(section.GetString());
    file.Field("Name", d.Name, sizeof(d.Name));
    file.Field("Unit", d.Unit, sizeof(d.Unit));
    file.Integer("Cat. Sensor", d.CatSensor);
    // Zero and Span keep two decimals, so a Span of 12.346 reads back as 12.35.
    file.Number("Zero", "%.2f", d.Zero);
    file.Number("Span", "%.2f", d.Span);
    file.Integer("Frequency", d.Frequency);
    file.Integer("Filter", d.Filter);
    file.Field("Formula", d.Formula, sizeof(d.Formula));
    file.Integer("Insert", d.Insert);
    file.Integer("Correct", d.Correct);
    file.Integer("SpdRef", d.SpdRef);
    file.Integer("QOR", d.QOR);
}

void AppendConstant(MathFileText& file, int n, const MATH_CONSTANT& c)
{
    CString section;
    section.Format("Math Constant %d", n);
    file.Section(section.GetString());
    file.Field("Name", c.Name, sizeof(c.Name));
    file.Number("Value", "%f", c.Value);
}

} // namespace

void FreeMathDefinitions(MathDefinitionList& definitions)
{
    // Each pointer is deleted before RemoveAll, so the list must own every entry and hold none
    // twice.
    for (INT_PTR i = 0; i < definitions.GetSize(); ++i) {
        delete definitions[i];
    }
    definitions.RemoveAll();
}

void FreeMathConstants(MathConstantList& constants)
{
    for (INT_PTR i = 0; i < constants.GetSize(); ++i) {
        delete constants[i];
    }
    constants.RemoveAll();
}

namespace {

// The lists of a file read once: a file of many definitions is asked for a dozen keys of each.
void ReadLists(const PrivateProfileSnapshot& file, MathDefinitionList& definitions, MathConstantList& constants)
{
    // Emptying first makes a read replace, not extend, the lists.
    FreeMathDefinitions(definitions);
    FreeMathConstants(constants);
    for (int n = 0;; ++n) {
        CString section;
        section.Format("Math Channel %d", n);
        auto definition = std::make_unique<MATH_CHANNEL_DEF>();
        // Clears the whole record, including any bytes after each text's terminator.
        std::memset(definition.get(), 0, sizeof(MATH_CHANNEL_DEF));
        ReadField(file, section, "Name", definition->Name, sizeof(definition->Name));
        // An empty or missing Name ends the list: later sections after a gap are not read, and the
        // unique_ptr frees the unused record.
        if (definition->Name[0] == '\0') {
            break;
        }
        ReadField(file, section, "Unit", definition->Unit, sizeof(definition->Unit));
        // The cast narrows values outside the int16_t range.
        definition->CatSensor = static_cast<int16_t>(ReadInt(file, section, "Cat. Sensor", 0));
        definition->Zero = ReadFloat(file, section, "Zero", "0.0");
        // When keys are missing, Span defaults to 100, Frequency to 1 and the other numbers to 0.
        definition->Span = ReadFloat(file, section, "Span", "100.0");
        definition->Frequency = static_cast<int16_t>(ReadInt(file, section, "Frequency", 1));
        definition->Filter = static_cast<int16_t>(ReadInt(file, section, "Filter", 0));
        ReadField(file, section, "Formula", definition->Formula, sizeof(definition->Formula));
        definition->Insert = ReadInt(file, section, "Insert", 0);
        definition->Correct = ReadInt(file, section, "Correct", 0);
        definition->SpdRef = ReadInt(file, section, "SpdRef", 0);
        definition->QOR = ReadInt(file, section, "QOR", 0);
        // Ownership passes to the list only after every field has been read.
        definitions.Add(definition.release());
    }
    for (int n = 0;; ++n) {
        CString section;
        section.Format("Math Constant %d", n);
        auto constant = std::make_unique<MATH_CONSTANT>();
        std::memset(constant.get(), 0, sizeof(MATH_CONSTANT));
        ReadField(file, section, "Name", constant->Name, sizeof(constant->Name));
        if (constant->Name[0] == '\0') {
            break;
        }
        constant->Value = ReadFloat(file, section, "Value", "0.0");
        constants.Add(constant.release());
    }
}

} // namespace

void ReadMathLists(const char* path, MathDefinitionList& definitions, MathConstantList& constants)
{
    // The snapshot is a temporary that lives until ReadLists returns.
    ReadLists(PrivateProfileSnapshot(path), definitions, constants);
}

BOOL WriteMathLists(const char* path, const MathDefinitionList& definitions,
                    const MathConstantList& constants)
{
    MathFileText file;
    file.Section(MAIN_SECTION);
    file.Key("File", FILE_TITLE);
    // Written as "1" so LoadMathFileInto, which requires Version of at least 1, accepts the file
    // again.
    file.Key("Version", "1");
    for (INT_PTR i = 0; i < definitions.GetSize(); ++i) {
        AppendDefinition(file, static_cast<int>(i), *definitions[i]);
    }
    for (INT_PTR i = 0; i < constants.GetSize(); ++i) {
        AppendConstant(file, static_cast<int>(i), *constants[i]);
    }
    // The bool from WriteFileAtomically becomes TRUE or FALSE.
    return platform::core::WriteFileAtomically(path, file.Bytes()) ? TRUE : FALSE;
}

int LoadMathFileInto(const CString& path, MathDefinitionList& definitions, MathConstantList& constants)
{
    const PrivateProfileSnapshot file(path);
    // A missing Version key reads as the default 0; the lists are then emptied and 0 returned, so
    // the caller keeps no stale entries.
    if (ReadInt(file, MAIN_SECTION, "Version", 0) < 1) {
        FreeMathDefinitions(definitions);
        FreeMathConstants(constants);
        return 0;
    }
    // Reads from the snapshot already opened for the Version check.
    ReadLists(file, definitions, constants);
    return 1;
}

BOOL SaveMathFileFrom(const CString& path, const MathDefinitionList& definitions,
                      const MathConstantList& constants)
{
    return WriteMathLists(path, definitions, constants);
}
