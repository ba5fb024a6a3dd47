#include "channels/MathChannelFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <cstring>
#include <string>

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

// A record field as UTF-8 for the profile functions; the field need not be terminated.
CString FieldText(const char* field, size_t fieldSize)
{
    return CString(platform::core::Cp1252ToUtf8(std::string_view(field, strnlen(field, fieldSize))));
}

bool WriteKey(const char* section, const char* key, const CString& value, const char* path)
{
    return WritePrivateProfileString(section, key, value, path) != FALSE;
}

CString Formatted(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString Formatted(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

bool WriteDefinition(int n, const MATH_CHANNEL_DEF& d, const char* path)
{
    CString section;
    section.Format("Math Channel %d", n);
    return WriteKey(section, "Name", FieldText(d.Name, sizeof(d.Name)), path) &&
           WriteKey(section, "Unit", FieldText(d.Unit, sizeof(d.Unit)), path) &&
           WriteKey(section, "Cat. Sensor", Formatted("%d", int{d.CatSensor}), path) &&
           WriteKey(section, "Zero", Formatted("%.2f", double{d.Zero}), path) &&
           WriteKey(section, "Span", Formatted("%.2f", double{d.Span}), path) &&
           WriteKey(section, "Frequency", Formatted("%d", int{d.Frequency}), path) &&
           WriteKey(section, "Filter", Formatted("%d", int{d.Filter}), path) &&
           WriteKey(section, "Formula", FieldText(d.Formula, sizeof(d.Formula)), path) &&
           WriteKey(section, "Insert", Formatted("%d", d.Insert), path) &&
           WriteKey(section, "Correct", Formatted("%d", d.Correct), path) &&
           WriteKey(section, "SpdRef", Formatted("%d", d.SpdRef), path) &&
           WriteKey(section, "QOR", Formatted("%d", d.QOR), path);
}

bool WriteConstant(int n, const MATH_CONSTANT& c, const char* path)
{
    CString section;
    section.Format("Math Constant %d", n);
    return WriteKey(section, "Name", FieldText(c.Name, sizeof(c.Name)), path) &&
           WriteKey(section, "Value", Formatted("%f", double{c.Value}), path);
}

bool FileExistsAt(const char* path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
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
    const std::string temporary = std::string(path) + ".new";
    if (FileExistsAt(temporary.c_str())) {
        DeleteFile(temporary.c_str());
    }
    bool written = WriteKey(MAIN_SECTION, "File", FILE_TITLE, temporary.c_str()) &&
                   WriteKey(MAIN_SECTION, "Version", "1", temporary.c_str());
    for (INT_PTR i = 0; written && i < definitions.GetSize(); ++i) {
        written = WriteDefinition(static_cast<int>(i), *definitions[i], temporary.c_str());
    }
    for (INT_PTR i = 0; written && i < constants.GetSize(); ++i) {
        written = WriteConstant(static_cast<int>(i), *constants[i], temporary.c_str());
    }
    written = written && CopyFile(temporary.c_str(), path, FALSE);
    if (FileExistsAt(temporary.c_str())) {
        DeleteFile(temporary.c_str());
    }
    return written ? TRUE : FALSE;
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
