#pragma once
// The formula engine: the math-channel definitions and named constants with their files, the
// table of names a formula may use, and the tokenizing, compiling and evaluation of one math
// channel of a run file. A rejected formula is reported through the result and the last error;
// nothing here throws or shows a message.

#include "channels/CMathEvaluator.h"
#include "channels/MathChannelFile.h"
#include "channels/MathRecords.h"
#include "platform/core/CString.h"

#include <vector>

class CDRK;
class UnitSystem;

class CMatematica
{
public:
    // The unit system is the application's and is not owned. Makes sure both math-channel files
    // exist and loads the working file.
    explicit CMatematica(UnitSystem* unitSystem);
    virtual ~CMatematica();
    CMatematica(const CMatematica&) = delete;
    CMatematica& operator=(const CMatematica&) = delete;

    // Math-channel files.
    static CString GetMathFilePath(const CString& name);
    static CString GetDefaultMathFilePath();
    BOOL EnsureMathFiles();
    void BuildDefaultSet();
    void LoadMathFile();
    BOOL SaveMathFile(const CString& path = CString());

    // The lists.
    const MathDefinitionList& GetDefinitions() const { return m_definitions; }
    const MathConstantList& GetConstants() const { return m_constants; }
    int CopyDefinitionsFrom(const MathDefinitionList& definitions);
    int CopyConstantsFrom(const MathConstantList& constants);
    // The caller's records are freed first; the copies belong to the caller.
    void CopyDefinitionsTo(MathDefinitionList& definitions) const;
    void CopyConstantsTo(MathConstantList& constants) const;
    int FindFirstInsertedDefinition(int& index, MATH_CHANNEL_DEF& definition) const;
    int FindNextInsertedDefinition(int& index, MATH_CHANNEL_DEF& definition, int startIndex) const;

    // Computes the samples of math channel `channel` of `runFile` from its formula. FALSE, with
    // the samples left as they were and the error kept (GetLastError), when the formula is
    // rejected.
    BOOL ComputeMathChannel(CDRK& runFile, int channel);
    // Runs the compiled code over every sample of the channel; always TRUE.
    BOOL Evaluate(CDRK& runFile, int channel);

    // Name table: one entry per channel record (name in its first 20 bytes), then one per
    // definition.
    template <class RECORD>
    void BuildChannelNameTable(const RECORD* channels, int channelCount,
                               const MathDefinitionList& definitions)
    {
        static_assert(sizeof(RECORD) >= 20, "a channel record starts with its 20-byte name");
        for (int c = 0; c < channelCount; ++c) {
            AppendNameEntry(MATH_TOKEN_CHANNEL, reinterpret_cast<const char*>(&channels[c]), 20, c);
        }
        AppendDefinitionNames(definitions);
    }
    void ClearChannelNameTable();

    // The formula the next ParseFormula reads, cut to 255 characters.
    void SetFormula(const char* formula);
    int ParseFormula(int& errorCode, int& position, int* length = nullptr);
    int CompileFormula(int& errorCode, int& position);
    void ClearTokens();
    const BYTE* GetCode() const { return m_code; }
    int GetCodeLength() const { return m_codeLength; }
    // The code and position of the last rejected formula; code 0 after a success.
    int GetLastError(int* position = nullptr) const;

    // Copies the argument text of a function token type into `text` (100 bytes); returns the type,
    // or 127 when no function has it.
    int GetFunctionArgumentText(int type, char* text) const;

private:
    void AppendNameEntry(BYTE type, const char* name, size_t nameSize, int index);
    void AppendDefinitionNames(const MathDefinitionList& definitions);
    bool ResolveName(const char* name, BYTE& type, int16_t& index) const;
    void SetLastError(int errorCode, int position);

    UnitSystem* m_unitSystem;
    MathDefinitionList m_definitions;
    MathConstantList m_constants;
    char m_formula[MATH_FORMULA_LENGTH + 1] = {};
    BYTE m_code[MATH_CODE_SIZE] = {};
    std::vector<MATH_TOKEN> m_tokens;
    int m_tokenCount = 0;
    int m_codeLength = 0;
    std::vector<MATH_NAME_ENTRY> m_nameTable;
    CMathEvaluator m_evaluator;
    int m_lastError = MATH_OK;
    int m_lastErrorPosition = 0;
};

// Appends "(" then one "," per argument beyond the first, then ")" for the named function.
void FormatArgumentPlaceholder(CString& functionName);
