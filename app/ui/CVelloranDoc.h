#pragma once
// The document, as far as the analysis views need it for now: the view profiles and the one or
// two runs shown in the analysis views, with their time window and cursor.

#include "platform/Afx.h"
#include "platform/ui/CDocument.h"

#include <memory>
#include <vector>

class CDRKRun;
class ViewSetProfile;

class CVelloranDoc : public CDocument
{
    DECLARE_DYNCREATE(CVelloranDoc)

public:
    CVelloranDoc();
    ~CVelloranDoc() override;

    BOOL OnNewDocument() override;

    ViewSetProfile* GetViewSetProfile() const { return m_profile.get(); }

    int GetShownRunCount() const;
    // An index outside the shown runs raises the invalid-argument exception.
    CDRKRun* GetShownRun(int index) const;

    void SetRunWindowStart(int ms, int index, BOOL update);
    DWORD GetRunWindowStart(int index) const;
    void SetCursorPosition(float fraction, BOOL update);
    void SetTimeWindow(DWORD ms, BOOL update);
    void ShowOneRun(CDRKRun* run, BOOL update);
    void ShowTwoRuns(CDRKRun* first, CDRKRun* second, BOOL update);

private:
    void InitProfiles();
    void ShowRun(CDRKRun* run, int index);

    std::unique_ptr<ViewSetProfile> m_profile;
    std::vector<CDRKRun*> m_shownRuns; // not owned: the runs belong to their run files
};
