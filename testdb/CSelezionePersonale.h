#pragma once
// The run manager's current choice of what to show (a championship and track, a recent period or
// a personal selection) and the user's personal selections, kept in "DBSelection.ini" of the
// program folder. One instance, made on first use by any operation, which reads the file then;
// every change is written to the file at once, so nothing is lost when the program ends abnormally.
// It answers the run grid's two filter questions: is this test admitted, is this run admitted.

#include "testdb/CustomSelectParam.h"
#include "testdb/TestDbRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

// Styles of the current choice.
enum SelectionStyle
{
    SELECTION_CHAMP_TRACK = 0,
    SELECTION_HISTORICAL = 1,
    SELECTION_CUSTOM = 2,
};

// Period codes of the historical style.
enum SelectionPeriod
{
    PERIOD_NONE = 16,
    PERIOD_TODAY = 17,
    PERIOD_YESTERDAY = 18,
    PERIOD_PAST_WEEK = 19,
    PERIOD_PAST_MONTH = 20,
    PERIOD_PAST_3_MONTHS = 21,
    PERIOD_PAST_YEAR = 22,
};

class CSelezionePersonale
{
public:
    static int GetStyle();
    static int GetChampionship();
    static int GetTrack();
    static int GetPeriod();
    static int GetCustomSelection();

    // Empties the caller's list, then appends copies of the top-level selections of that kind.
    static void GetCriteria(CustomSelectList& list);
    static void GetBySelectionCriteria(CustomSelectList& list);
    // Replaces the store's selections of that kind with copies of the given ones.
    static void SetCriteria(const CustomSelectList& list);
    static void SetBySelectionCriteria(const CustomSelectList& list);

    static void SetStyle(int style);
    // Only while the style is championship/track.
    static void SetChampionship(int championship);
    static void SetTrack(int track);
    // Only while the style is custom.
    static void SetCustomSelection(int id);
    // Sets the period only while the style is historical; the bounds follow the code in every
    // style (a code outside 16 to 22 gives today's bounds).
    static void SetPeriod(int code);

    static bool IsTestAdmitted(const PROVA_DB& test);
    static bool IsRunAdmitted(const RUN_DB& run) { return IsRunAdmitted(run.CODICE_RUN); }
    static bool IsRunAdmitted(int runCode);

    // Pre-order search of the list and every selection's children for the selection with that
    // id: the list that holds it directly and the selection itself.
    static bool FindSelectionCriterion(int id, CustomSelectList& list, CustomSelectList** holder,
                                       CustomSelectParam** node);
    // The children list of the selection with that id, or null.
    static CustomSelectList* FindCriterionChildren(int id, CustomSelectList& list);
    // Removes from the selection's run list, and its children's, every run its parent (searched in
    // root) does not hold; the parent's run list, or null for a top-level or orphan selection.
    static std::vector<int32_t>* PruneSelectionToParent(CustomSelectParam& selection, CustomSelectList& root);

    // Drops the instance; the next operation reads the file again.
    static void ReleaseInstance();

    ~CSelezionePersonale() = default;

private:
    CSelezionePersonale();
    static CSelezionePersonale& Instance();

    void Load();
    CustomSelectList LoadKind(int kind);
    static void AttachSubSelections(CustomSelectList& list);
    void SaveSettings() const;
    void SaveKind(int kind) const;
    void ComputePeriodBounds(int code);
    static bool PassesCriteria(const CustomSelectParam& criteria, const PROVA_DB& test);

    int32_t m_style = SELECTION_CHAMP_TRACK;
    int32_t m_championship = -1;
    int32_t m_track = -1;
    int32_t m_period = PERIOD_NONE;
    int32_t m_customSelection = 0;
    int64_t m_periodStart = 0;
    int64_t m_periodEnd = 0;
    CString m_iniPath;
    CustomSelectList m_criteria;
    CustomSelectList m_bySelectionCriteria;

    static std::unique_ptr<CSelezionePersonale> s_instance;
};
