#include "channels/MathChannelFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

const char MAIN_SECTION[] = "Main";
const char FILE_TITLE[] = "QOR Math channels file";

std::string ReadText(const char* section, const char* key, const char* defaultValue, const char* path)
{
    char buffer[1024];
    GetPrivateProfileString(section, key, defaultValue, buffer, sizeof(buffer), path);
    return buffer;
}

// The text of a key as Windows-1252 bytes, cut to `field` bytes and zero-terminated.
void ReadField(const char* section, const char* key, char* field, size_t fieldSize, const char* path)
{
    const std::string bytes = platform::core::Utf8ToCp1252(ReadText(section, key, "", path));
    const size_t length = std::min(bytes.size(), fieldSize - 1);
    std::memcpy(field, bytes.data(), length);
    field[length] = '\0';
}

// The leading number of a text as "%f" reads it; 0 when it does not parse.
float ParseFloat(const std::string& text)
{
    const char* first = text.c_str();
    while (*first == ' ' || *first == '\t') {
        ++first;
    }
    if (*first == '+') {
        ++first;
    }
    float value = 0.0f;
    const auto result = std::from_chars(first, text.c_str() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

float ReadFloat(const char* section, const char* key, const char* defaultValue, const char* path)
{
    return ParseFloat(ReadText(section, key, defaultValue, path));
}

int32_t ReadInt(const char* section, const char* key, int defaultValue, const char* path)
{
    return static_cast<int32_t>(GetPrivateProfileInt(section, key, defaultValue, path));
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
        Key(key, std::string_view(field, strnlen(field, fieldSize)));
    }
    void Number(const char* key, const char* format, double value)
    {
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

void AppendDefinition(MathFileText& file, int n, const MATH_CHANNEL_DEF& d)
{
    CString section;
    section.Format("Math Channel %d", n);
    file.Section(section.GetString());
    file.Field("Name", d.Name, sizeof(d.Name));
    file.Field("Unit", d.Unit, sizeof(d.Unit));
    file.Integer("Cat. Sensor", d.CatSensor);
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

void ReadMathLists(const char* path, MathDefinitionList& definitions, MathConstantList& constants)
{
    FreeMathDefinitions(definitions);
    FreeMathConstants(constants);
    for (int n = 0;; ++n) {
        CString section;
        section.Format("Math Channel %d", n);
        auto definition = std::make_unique<MATH_CHANNEL_DEF>();
        std::memset(definition.get(), 0, sizeof(MATH_CHANNEL_DEF));
        ReadField(section, "Name", definition->Name, sizeof(definition->Name), path);
        if (definition->Name[0] == '\0') {
            break;
        }
        ReadField(section, "Unit", definition->Unit, sizeof(definition->Unit), path);
        definition->CatSensor = static_cast<int16_t>(ReadInt(section, "Cat. Sensor", 0, path));
        definition->Zero = ReadFloat(section, "Zero", "0.0", path);
        definition->Span = ReadFloat(section, "Span", "100.0", path);
        definition->Frequency = static_cast<int16_t>(ReadInt(section, "Frequency", 1, path));
        definition->Filter = static_cast<int16_t>(ReadInt(section, "Filter", 0, path));
        ReadField(section, "Formula", definition->Formula, sizeof(definition->Formula), path);
        definition->Insert = ReadInt(section, "Insert", 0, path);
        definition->Correct = ReadInt(section, "Correct", 0, path);
        definition->SpdRef = ReadInt(section, "SpdRef", 0, path);
        definition->QOR = ReadInt(section, "QOR", 0, path);
        definitions.Add(definition.release());
    }
    for (int n = 0;; ++n) {
        CString section;
        section.Format("Math Constant %d", n);
        auto constant = std::make_unique<MATH_CONSTANT>();
        std::memset(constant.get(), 0, sizeof(MATH_CONSTANT));
        ReadField(section, "Name", constant->Name, sizeof(constant->Name), path);
        if (constant->Name[0] == '\0') {
            break;
        }
        constant->Value = ReadFloat(section, "Value", "0.0", path);
        constants.Add(constant.release());
    }
}

BOOL WriteMathLists(const char* path, const MathDefinitionList& definitions,
                    const MathConstantList& constants)
{
    MathFileText file;
    file.Section(MAIN_SECTION);
    file.Key("File", FILE_TITLE);
    file.Key("Version", "1");
    for (INT_PTR i = 0; i < definitions.GetSize(); ++i) {
        AppendDefinition(file, static_cast<int>(i), *definitions[i]);
    }
    for (INT_PTR i = 0; i < constants.GetSize(); ++i) {
        AppendConstant(file, static_cast<int>(i), *constants[i]);
    }
    return platform::core::WriteFileAtomically(path, file.Bytes()) ? TRUE : FALSE;
}

int LoadMathFileInto(const CString& path, MathDefinitionList& definitions, MathConstantList& constants)
{
    if (ReadInt(MAIN_SECTION, "Version", 0, path) < 1) {
        FreeMathDefinitions(definitions);
        FreeMathConstants(constants);
        return 0;
    }
    ReadMathLists(path, definitions, constants);
    return 1;
}

BOOL SaveMathFileFrom(const CString& path, const MathDefinitionList& definitions,
                      const MathConstantList& constants)
{
    return WriteMathLists(path, definitions, constants);
}
