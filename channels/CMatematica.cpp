/*
 * Keeps the math-channel definitions and constants, and moves them to and from two files in a
 * folder beside the executable: a default file that is always rewritten with the built-in set, and
 * a working file that is created from the built-in set only when it is missing. ComputeMathChannel
 * drives one computation. It rebuilds the name table from the run file's channels and the
 * definitions, copies the channel's formula into m_formula, tokenizes it into m_tokens with
 * ResolveName as the resolver, and compiles the tokens into m_code. Evaluate then runs the code
 * over resampled inputs. Tokens and the name table are cleared after each computation, while
 * m_code and the last error remain for the getters.
 */
#include "channels/CMatematica.h"

#include "app/CQORGestioneUtility.h"
#include "app/UnitSystem.h"
#include "channels/CFormulaCompiler.h"
#include "channels/CFormulaTokenizer.h"
#include "channels/MathLanguage.h"
#include "platform/core/FileSystem.h"
#include "runfile/CDRK.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// GetMathFilePath joins this folder name to the executable's folder.
const char MATH_FOLDER[] = "MATHCHANNELS";
const char WORKING_FILE[] = "QOR_OBMATH_2.ZMC";
const char DEFAULT_FILE[] = "QOR_OBMATH_DEF.ZMC";

struct BUILT_IN_CHANNEL
{
    const char* name;
    const char* unit;
    int16_t category;
    float zero;
    float span;
    const char* formula;
};

// These are the channels that BuildDefaultSet writes into the default file and into a new working
// file. Their formulas use run-file channel names, earlier definitions and the constants below.
const BUILT_IN_CHANNEL builtInChannels[] = {
    {"QOR_Max_Speed", "", 3, 0, 250, "max(Speed #1,Speed #2)"},
    {"QOR_Linear_Acc_1", "g", 1, -2, 2, "deriv(Speed #1 * KMH2MS) / 9.806"},
    {"QOR_Linear_Acc_2", "g", 1, -2, 2, "deriv(Speed #1 * MI2KM * KMH2MS) / 9.806"},
    {"QOR_Slip_Factor", "", 1, -1, 20, "slip(Engine, Speed #1)"},
    {"QOR_G_sum", "", 1, -3, 3, "sqrt((AccLat^2)+(AccLong^2))"},
    {"QOR_Gear", "", 1, 0, 6, "gear(Engine, Speed #1, 1, 6)"},
    {"QOR_Aeropower", "kW", 1, 0, 100, "(0.5 * 1.23 * FRONTSURF * Cx * (Speed #1 * KMH2MS)^3)/1000"},
    {"QOR_Wheelpower", "kW", 1, 0, 100,
     "QOR_Aeropower + (MASS * (Speed #1 * KMH2MS) * (Linear Acc. * ACCGRAV)) / 1000"},
    {"QOR_Kus", "", 1, 0, 10,
     "ACCGRAV*(((Steer*DEG2RAD)/(Lateral acc.*ACCGRAV))-(WHEELBASE/((Speed #1*KMH2MS)^2)))"},
    {"QOR_DistanceMeters", "m", 1, 0, 6000, "lap_integ(Speed #1 * KMH2MS)"},
    {"QOR_DistanceFeet", "ft", 1, 0, 6000, "lap_integ(Speed #1 * MPH2FTS)"},
    {"QOR_Time", "s", 1, 0, 150, "time()"},
};

// ZEROKELVIN is the float that files have always held for it and that prints as -273.159973,
// one step above the float nearest -273.16.
struct BUILT_IN_CONSTANT
{
    const char* name;
    float value;
};

// A constant's position in this list becomes its index in m_constants. ResolveName hands out that
// index, and Evaluate copies the values in the same order.
const BUILT_IN_CONSTANT builtInConstants[] = {
    {"KM2MI", 0.6213712f},  {"MI2KM", 1.609344f},     {"KMH2MS", 0.2777778f},   {"MPH2FTS", 1.466667f},
    {"MI2FT", 5280.0f},     {"DEG2RAD", 0.017453f},   {"KW2CV", 1.359622f},     {"KW2HP", 1.341022f},
    {"BAR2KPA", 100.0f},    {"ZEROKELVIN", -273.15997f}, {"ACCGRAV", 9.8065f},     {"PI", 3.14159f},
    {"DOUBLEPI", 6.28318f}, {"MASS", 480.0f},         {"WHEELBASE", 2.81f},     {"GEARFACTOR", 5.0f},
    {"Cx", 0.5f},           {"FRONTSURF", 0.9f},      {"FTPERSEC", 32.2f},
};

void CopyText(char* field, size_t fieldSize, const char* text)
{
    // snprintf writes at most fieldSize - 1 characters and always ends the field with a
    // terminator, so an overlong built-in text is cut short.
    std::snprintf(field, fieldSize, "%s", text);
}

// A name compared with its surrounding blanks removed.
std::string TrimmedName(const char* name, size_t size)
{
    // strnlen keeps the read inside a fixed field that may lack a terminator.
    std::string text(name, strnlen(name, size));
    TrimSpaces(text.data());
    // Cutting at the first terminator left in the buffer makes the comparison use the text that
    // remains after trimming, not the original length.
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

CMatematica::CMatematica(UnitSystem* unitSystem) : m_unitSystem(unitSystem)
{
    // This leaves the built-in set in the lists; LoadMathFile then reads the working file into
    // those same lists.
    EnsureMathFiles();
    LoadMathFile();
}

CMatematica::~CMatematica()
{
    FreeMathDefinitions(m_definitions);
    FreeMathConstants(m_constants);
}

CString CMatematica::GetMathFilePath(const CString& name)
{
    CString path = GetExeFolder() + "/" + MATH_FOLDER;
    if (!name.IsEmpty()) {
        // An empty name gives the folder itself, which EnsureMathFiles uses to create it.
        path += "/" + name;
    }
    return path;
}

CString CMatematica::GetDefaultMathFilePath()
{
    return GetMathFilePath(DEFAULT_FILE);
}

BOOL CMatematica::EnsureMathFiles()
{
    const CString folder = GetMathFilePath(CString());
    if (!DirectoryExists(folder)) {
        CreateDirectory(folder);
    }
    // The default file always holds the built-in set; a failed write is not reported and the
    // engine then works with the built-in set until a load succeeds.
    BuildDefaultSet();
    SaveMathFile(GetDefaultMathFilePath());
    const CString working = GetMathFilePath(WORKING_FILE);
    if (FileExists(working)) {
        // FALSE means the working file already existed and was left alone; TRUE means it was just
        // written from the built-in set.
        return FALSE;
    }
    BuildDefaultSet();
    SaveMathFile(working);
    return TRUE;
}

void CMatematica::BuildDefaultSet()
{
    FreeMathDefinitions(m_definitions);
    FreeMathConstants(m_constants);
    for (const BUILT_IN_CHANNEL& channel : builtInChannels) {
        auto definition = std::make_unique<MATH_CHANNEL_DEF>();
        // Zeroing first leaves every field not set below at 0. That includes Insert, so no
        // built-in definition is found by FindFirstInsertedDefinition.
        std::memset(definition.get(), 0, sizeof(MATH_CHANNEL_DEF));
        CopyText(definition->Name, sizeof(definition->Name), channel.name);
        CopyText(definition->Unit, sizeof(definition->Unit), channel.unit);
        CopyText(definition->Formula, sizeof(definition->Formula), channel.formula);
        definition->CatSensor = channel.category;
        definition->Zero = channel.zero;
        definition->Span = channel.span;
        definition->QOR = 1;
        definition->Frequency = 2;
        // From here the list owns the record, and FreeMathDefinitions frees it on the next rebuild
        // or in the destructor.
        m_definitions.Add(definition.release());
    }
    for (const BUILT_IN_CONSTANT& builtIn : builtInConstants) {
        auto constant = std::make_unique<MATH_CONSTANT>();
        std::memset(constant.get(), 0, sizeof(MATH_CONSTANT));
        CopyText(constant->Name, sizeof(constant->Name), builtIn.name);
        constant->Value = builtIn.value;
        m_constants.Add(constant.release());
    }
}

void CMatematica::LoadMathFile()
{
    ReadMathLists(GetMathFilePath(WORKING_FILE), m_definitions, m_constants);
}

BOOL CMatematica::SaveMathFile(const CString& path)
{
    // An empty path means the working file.
    const CString target = path.IsEmpty() ? GetMathFilePath(WORKING_FILE) : path;
    return WriteMathLists(target, m_definitions, m_constants);
}

int CMatematica::CopyDefinitionsFrom(const MathDefinitionList& definitions)
{
    FreeMathDefinitions(m_definitions);
    for (INT_PTR i = 0; i < definitions.GetSize(); ++i) {
        // Each record is copied, so the caller's list stays its own; the return value is the new
        // count.
        m_definitions.Add(new MATH_CHANNEL_DEF(*definitions[i]));
    }
    return static_cast<int>(m_definitions.GetSize());
}

int CMatematica::CopyConstantsFrom(const MathConstantList& constants)
{
    FreeMathConstants(m_constants);
    for (INT_PTR i = 0; i < constants.GetSize(); ++i) {
        m_constants.Add(new MATH_CONSTANT(*constants[i]));
    }
    return static_cast<int>(m_constants.GetSize());
}

void CMatematica::CopyDefinitionsTo(MathDefinitionList& definitions) const
{
    FreeMathDefinitions(definitions);
    for (INT_PTR i = 0; i < m_definitions.GetSize(); ++i) {
        definitions.Add(new MATH_CHANNEL_DEF(*m_definitions[i]));
    }
}

void CMatematica::CopyConstantsTo(MathConstantList& constants) const
{
    FreeMathConstants(constants);
    for (INT_PTR i = 0; i < m_constants.GetSize(); ++i) {
        constants.Add(new MATH_CONSTANT(*m_constants[i]));
    }
}

int CMatematica::FindFirstInsertedDefinition(int& index, MATH_CHANNEL_DEF& definition) const
{
    return FindNextInsertedDefinition(index, definition, -1);
}

int CMatematica::FindNextInsertedDefinition(int& index, MATH_CHANNEL_DEF& definition,
                                            int startIndex) const
{
    // The scan starts just after startIndex, and any start below 0 begins at 0. Example: with
    // inserted records at 2 and 5, First gives 2, Next from 2 gives 5, and Next from 5 returns 0
    // with index and definition untouched.
    for (INT_PTR i = std::max(startIndex + 1, 0); i < m_definitions.GetSize(); ++i) {
        if (m_definitions[i]->Insert == 1) {
            definition = *m_definitions[i];
            index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

void CMatematica::AppendNameEntry(BYTE type, const char* name, size_t nameSize, int index)
{
    MATH_NAME_ENTRY entry;
    entry.type = type;
    // At most sizeof(entry.name) - 1 bytes are copied, stopping at the source terminator or after
    // nameSize bytes.
    std::memcpy(entry.name, name, std::min(strnlen(name, nameSize), sizeof(entry.name) - 1));
    // The index is narrowed to 16 bits, the width of a token index.
    entry.index = static_cast<int16_t>(index);
    m_nameTable.push_back(entry);
}

void CMatematica::AppendDefinitionNames(const MathDefinitionList& definitions)
{
    for (INT_PTR d = 0; d < definitions.GetSize(); ++d) {
        // Definitions come after the run-file channels in the table; their index is their position
        // in the definition list.
        AppendNameEntry(MATH_TOKEN_DEFINITION, definitions[d]->Name, sizeof(definitions[d]->Name),
                        static_cast<int>(d));
    }
}

void CMatematica::ClearChannelNameTable()
{
    m_nameTable.clear();
}

bool CMatematica::ResolveName(const char* name, BYTE& type, int16_t& index) const
{
    // Constants are searched first, so a constant hides a channel or definition with the same
    // name. In the table, channels come before definitions and the first match wins. Comparison is
    // exact, including case.
    for (INT_PTR c = 0; c < m_constants.GetSize(); ++c) {
        if (TrimmedName(m_constants[c]->Name, sizeof(m_constants[c]->Name)) == name) {
            type = MATH_TOKEN_CONSTANT;
            index = static_cast<int16_t>(c);
            return true;
        }
    }
    for (const MATH_NAME_ENTRY& entry : m_nameTable) {
        if (TrimmedName(entry.name, sizeof(entry.name)) == name) {
            type = entry.type;
            index = entry.index;
            return true;
        }
    }
    return false;
}

void CMatematica::SetFormula(const char* formula)
{
    // Clearing the whole buffer means a shorter formula leaves no tail from the previous one, and
    // the last byte always stays 0.
    std::memset(m_formula, 0, sizeof(m_formula));
    std::memcpy(m_formula, formula, strnlen(formula, MATH_FORMULA_LENGTH));
}

int CMatematica::ParseFormula(int& errorCode, int& position, int* length)
{
    // The resolver captures this and is used only while the tokenizer lives, which is within this
    // call.
    const CFormulaTokenizer tokenizer([this](const char* name, BYTE& type, int16_t& index) {
        return ResolveName(name, type, index);
    });
    if (!tokenizer.Parse(m_formula, m_tokens, errorCode, position, length)) {
        // Only a failure is recorded here; a successful parse leaves the last error as it was
        // until CompileFormula sets it.
        SetLastError(errorCode, position);
        return 0;
    }
    return 1;
}

int CMatematica::CompileFormula(int& errorCode, int& position)
{
    m_tokenCount = static_cast<int>(m_tokens.size());
    CFormulaCompiler compiler(m_tokens, m_code, MATH_CODE_SIZE);
    const BOOL compiled = compiler.Compile(errorCode, position);
    // A failed compile leaves a code length of 0, so GetCodeLength never describes half-written
    // code.
    m_codeLength = compiled ? compiler.GetCodeLength() : 0;
    SetLastError(compiled ? MATH_OK : errorCode, compiled ? 0 : position);
    return compiled ? 1 : 0;
}

void CMatematica::ClearTokens()
{
    m_tokens.clear();
}

int CMatematica::GetLastError(int* position) const
{
    if (position != nullptr) {
        *position = m_lastErrorPosition;
    }
    return m_lastError;
}

void CMatematica::SetLastError(int errorCode, int position)
{
    m_lastError = errorCode;
    m_lastErrorPosition = position;
}

int CMatematica::GetFunctionArgumentText(int type, char* text) const
{
    const MATH_FUNCTION* function = FindMathFunctionByType(type);
    if (function == nullptr) {
        // The text buffer is taken to hold 100 bytes; an unknown type gets "()" and the
        // end-of-table type.
        std::snprintf(text, 100, "%s", "()");
        return MATH_TOKEN_TABLE_END;
    }
    std::snprintf(text, 100, "%s", function->argumentText);
    return type;
}

void FormatArgumentPlaceholder(CString& functionName)
{
    const MATH_FUNCTION* function = FindMathFunction(functionName);
    const int arguments = function != nullptr ? function->argumentCount : 0;
    functionName += "(";
    // Example: a function of three arguments turns "f" into "f(,,)"; an unknown name or zero
    // arguments gives "f()".
    for (int k = 1; k < arguments; ++k) {
        functionName += ",";
    }
    functionName += ")";
}

BOOL CMatematica::ComputeMathChannel(CDRK& runFile, int channel)
{
    const DRK_MEASURE* record = runFile.GetMeasureRecord(channel);
    if (record == nullptr || channel >= runFile.GetMeasureCount()) {
        SetLastError(MATH_ERR_GENERAL, 0);
        return FALSE;
    }
    ClearChannelNameTable();
    // The table is rebuilt for each call, because channel names and indices belong to this run
    // file.
    BuildChannelNameTable(runFile.GetMeasureRecord(0), runFile.GetMeasureCount(), m_definitions);
    char formula[MATH_FORMULA_LENGTH + 1] = {};
    // The formula goes through a local buffer with a terminator, because the record's field is
    // copied by its full size and may not end in one.
    std::memcpy(formula, record->formula, std::min(sizeof(record->formula), sizeof(formula) - 1));
    SetFormula(formula);

    int errorCode = MATH_OK;
    int position = 0;
    // The && stops after a failed parse, so compiling runs only on accepted tokens; each step
    // records its own error.
    BOOL result = ParseFormula(errorCode, position) && CompileFormula(errorCode, position);
    if (result) {
        // The resampled inputs are as long as the channel: running out of memory for them is the
        // engine's error 101, never an exception past the engine.
        try {
            result = Evaluate(runFile, channel);
        } catch (const std::bad_alloc&) {
            SetLastError(MATH_ERR_NO_MEMORY, 0);
            result = FALSE;
        }
    }
    // These are cleared on every path, so neither tokens nor names carry over into the next
    // formula.
    ClearTokens();
    ClearChannelNameTable();
    return result;
}

// The one place that reads the run file: the computed channel's time base, its laps, the
// referenced channels resampled onto that time base, and where the results go.
BOOL CMatematica::Evaluate(CDRK& runFile, int channel)
{
    const DRK_MEASURE* record = runFile.GetMeasureRecord(channel);
    const DRK_MEASURE_RT* runtime = runFile.GetMeasureRuntime(channel);
    // The channel's own samples from their start; a channel without samples has nothing to fill.
    float* output = runFile.GetFloatSamples(channel);
    if (record == nullptr || runtime == nullptr || output == nullptr) {
        return TRUE;
    }
    // The sample count is capped at INT32_MAX because the resampling call and the input buffers
    // take an int count.
    const auto count = static_cast<int>(std::min<uint32_t>(record->sampleCount, INT32_MAX));

    MATH_EVALUATION evaluation;
    evaluation.code = m_code;
    evaluation.codeLength = m_codeLength;
    evaluation.output = output;
    evaluation.count = static_cast<DWORD>(count);
    evaluation.periodMs = runtime->periodMs;
    evaluation.frequencyHz = runtime->frequencyHz;
    // Without a unit system, a default-constructed UnitSystem supplies the speed and length
    // factors.
    if (m_unitSystem != nullptr) {
        evaluation.speedFactor = m_unitSystem->m_speedFactorFromMetresPerSecond;
        evaluation.metresPerLengthUnit = m_unitSystem->m_metresPerLengthUnit;
    } else {
        const UnitSystem metric;
        evaluation.speedFactor = metric.m_speedFactorFromMetresPerSecond;
        evaluation.metresPerLengthUnit = metric.m_metresPerLengthUnit;
    }
    for (INT_PTR c = 0; c < m_constants.GetSize(); ++c) {
        // The comment on this line already gives the reason for copying first.
        const float value = m_constants[c]->Value; // a packed field: copied, never referenced
        evaluation.constants.push_back(value);
    }
    // Laps are passed as start and duration, in the run file's order.
    for (int lap = 0; lap < runFile.GetLapRecordCount(); ++lap) {
        const DRK_LAP* lapRecord = runFile.GetLapRecord(lap);
        evaluation.laps.push_back({lapRecord->start, lapRecord->duration});
    }

    // Only the channels the compiled code refers to are resampled. Each is resampled from time 0
    // onto this channel's period, for count samples.
    const std::vector<int16_t> references = CMathEvaluator::CollectChannelReferences(m_code, m_codeLength);
    // The inner vectors are never resized after this, so the pointers passed into
    // evaluation.channels stay valid through the evaluator's run.
    std::vector<std::vector<float>> inputs(references.size(), std::vector<float>(static_cast<size_t>(count)));
    for (size_t r = 0; r < references.size(); ++r) {
        runFile.GetResampledValues(references[r], 0, runtime->periodMs, inputs[r].data(), count);
        evaluation.channels.push_back(inputs[r].data());
    }
    // The evaluator writes its results straight into the channel's samples through
    // evaluation.output.
    m_evaluator.Evaluate(evaluation);
    return TRUE;
}
