// Opening a run file: the checks, the body of its version, then the channels computed and the
// math channels that the math-channel file and the logger model call for.

#include "runfile/CDRK.h"

#include "channels/CMatematica.h"
#include "channels/MathRecords.h"
#include "runfile/CDRKGiri.h"
#include "runfile/CDRKRuns.h"
#include "runfile/StoredText.h"

namespace {

// Predefined math channels by logger model code.
struct PredefinedByModel
{
    uint32_t modelCode;
    int type;
};
constexpr PredefinedByModel PREDEFINED_CHANNELS[] = {
    {48, 1}, {56, 2}, {59, 3}, {60, 4}, {18, 5}, {70, 5}, {317, 5}, {318, 5},
};

constexpr int32_t DEFINITION_ON = 1;

} // namespace

int CDRK::OpenRunFile(const CString& path, int loadBody, int readRecordsFirst, int rawValues, int* result,
                      int fileType, int typeOption, int raceLengthType)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    if (!OpenHeader(path, fileType, typeOption, result))
        return 0;
    // A failed read leaves an empty model, never one half built from a damaged file.
    auto fail = [this]() {
        ClearModel();
        return 0;
    };

    if (readRecordsFirst && m_header.version >= DRK_VERSION_400 && !ReadBodyOfVersion(path, FALSE, result))
        return fail();
    m_headerRead = 1;
    m_loadBody = loadBody;
    if (loadBody == 0)
        return 1;

    if (!ReadBodyOfVersion(path, TRUE, result))
        return fail();

    FindSpeedMeasure(TRUE);
    // The collections join here, in the order runs, channels, laps, segments.
    m_runs.reset();
    m_runs = std::make_unique<CDRKRuns>(this, GetFileType(), raceLengthType);
    CreateChannelCollection();
    delete m_laps;
    m_laps = new CDRKGiri(this); // owned by the model, freed by the next open or the destructor
    CreateSegmentCollection();

    ComputeLoggedMeasures(rawValues);
    if (m_mathEngine != nullptr)
        m_mathEngine->LoadMathFile();
    for (int c = GetLoggedMeasureCount(); c < GetMeasureCount(); ++c)
        ComputeMeasure(c, rawValues);
    m_headerRead = 1;
    m_opened = 1;
    m_runs->ComputeAllPerformance();

    // Math channels of an older layout were dropped by the reader: the file is written back without
    // them. A failed write leaves the file as it was; the result tells the caller.
    if (m_droppedMathChannels > 0)
        SaveAnalysis(result, -1);
    FindBestRunTimes();
    BuildLapDistances(1);
    // The split tables need the loaded model and the runs' fastest laps, both ready only now.
    m_runs->ComputeAllSplits();

    ApplyMathDefinitions();
    AddLoggerPredefinedChannels();
    return 1;
}

void CDRK::ApplyMathDefinitions()
{
    if (m_mathEngine == nullptr)
        return;
    int speedCandidate = -1;
    bool applied = false;
    const MathDefinitionList& definitions = m_mathEngine->GetDefinitions();
    for (INT_PTR d = 0; d < definitions.GetSize(); ++d) {
        const MATH_CHANNEL_DEF* definition = definitions.GetAt(d);
        if (definition == nullptr || definition->Insert != DEFINITION_ON)
            continue;
        const CString name = StoredTextToString(definition->Name);
        int channel = -1;
        for (int c = GetLoggedMeasureCount(); c < GetMeasureCount() && channel < 0; ++c) {
            if (StoredTextToString(m_measureRecords[c].name).CompareNoCase(name) == 0)
                channel = c;
        }
        bool thisApplied = false;
        if (channel >= 0) {
            if (definition->Correct == DEFINITION_ON) {
                SetMathMeasure(*definition, channel);
                thisApplied = true;
            }
        } else if (AddMathMeasure(*definition, 0, 0) == 1) {
            channel = GetMeasureCount() - 1;
            thisApplied = true;
        }
        if (!thisApplied)
            continue;
        applied = true;
        if (definition->SpdRef == DEFINITION_ON && definition->CatSensor == DRK_CATEGORY_SPEED)
            speedCandidate = channel;
    }
    if (speedCandidate >= 0)
        SetSpeedMeasure(speedCandidate);
    if (applied) {
        for (int c = GetLoggedMeasureCount(); c < GetMeasureCount(); ++c)
            ComputeMeasure(c, 0);
    }
}

void CDRK::AddLoggerPredefinedChannels()
{
    const uint32_t model = m_device.modelCode;
    for (const PredefinedByModel& entry : PREDEFINED_CHANNELS) {
        if (entry.modelCode == model)
            AddPredefinedMathChannel(entry.type, 1);
    }
}
