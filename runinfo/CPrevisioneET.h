#pragma once
// The ET predictor: predicts the time a run needs over a race's final stretch from the run's early
// speeds and the speed-over-distance shape of a stored reference run. Reference runs are text tables
// ("<name>.etp") in the program folder's "ETpred" folder; the table in use is named in the main
// settings file. Nothing here shows a message.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// One table row; a new row is all zeros.
struct ET_ROW
{
    float distance = 0.0f;  // from the start, in the callers' unit (feet)
    float speed = 0.0f;     // in the unit of the run's speed channel
    float normalised = 0.0f; // 0 at the table's first mark, about 1 at its third
};
#pragma pack(pop)
static_assert(sizeof(ET_ROW) == 12);

class CPrevisioneET
{
public:
    // Creates the "ETpred" folder and writes the table "Default" when its file is missing.
    CPrevisioneET();
    ~CPrevisioneET() = default;

    // The name of the table in use (default "Default"); TRUE when it is not "Default".
    BOOL GetReferenceName(CString& name) const;
    // Stores the name; TRUE when it reads back unchanged.
    BOOL SetReferenceName(CString name) const;
    // Program folder + "/ETpred/" + name + ".etp". Separators in the name become '_', so that no
    // name reaches outside the folder.
    CString GetReferencePath(CString name) const;
    // The names of the stored tables in listing order; FALSE for a null list or when there are none.
    BOOL ListReferences(CStringList* names) const;
    // Loads the table in use, falling back to (and storing) "Default" when its file cannot be
    // opened. FALSE, rows unchanged, for a file of fewer than 20 lines or no file at all.
    BOOL LoadReference();
    // Writes the built-in table "Default", replacing the file.
    BOOL WriteDefaultReference() const;

    // Predicts the ET over the race's span (60 ft, or 660 ft for 1320, to the race distance) in the
    // unit of samplePeriod and fills predictedSpeeds (count values; may be null). Neither is
    // written when no table loads or the prediction is not defined for this run and table (a mark
    // outside a table, a flat speed curve, predicted distances that never pass the span).
    void PredictEt(const float* distances, const float* speeds, unsigned count, int raceDistance,
                   int samplePeriod, float* predictedSpeeds, int* elapsedTime);
    // Writes the run as the table "<runName>_<secondName>" and makes it the table in use; FALSE
    // when a mark is missing, the run's speed does not rise between its marks, or nothing could be
    // written. When the table's own file cannot be created the Default table is overwritten.
    BOOL SaveRunAsReference(const float* distances, const float* speeds, unsigned count, int raceDistance,
                            CString runName, CString secondName);

    // Steps of the prediction, in the order PredictEt runs them.
    BOOL AllocReference(unsigned count);
    BOOL AllocRun(unsigned count);
    BOOL AllocPredicted(unsigned count);
    void FreeReference();
    void FreeRun();
    void FreePredicted();
    // Stretches the reference distances to end 1 % beyond a race at or beyond the table's end.
    void StretchReference(float raceDistance);
    void CopyRun(const float* distances, const float* speeds);
    // FALSE when a mark cannot be found in its table, a table starts beyond the first mark's
    // distance, or the reference speed is flat between its marks.
    BOOL PrepareReference(int raceDistance);
    // FALSE when the reference's normalised speed at its second mark is 0.
    BOOL ComputePrediction();

    const std::vector<ET_ROW>& GetReferenceRows() const { return m_reference; }
    const std::vector<ET_ROW>& GetRunRows() const { return m_run; }
    const std::vector<ET_ROW>& GetPredictedRows() const { return m_predicted; }
    uint32_t GetReferenceMark(int number) const;
    uint32_t GetRunMark(int number) const;

private:
    std::vector<ET_ROW> m_reference;
    uint32_t m_referenceMark[3] = {0, 0, 0};
    std::vector<ET_ROW> m_run;
    uint32_t m_runMark[3] = {0, 0, 0};
    // As many rows as m_run.
    std::vector<ET_ROW> m_predicted;
};
