#pragma once
// The analysis view as the view benchmarks measure it: headless, in a main frame of about
// 1,600 x 900 pixels, on the two-run form of the 40 MB file (32 channels at 1 kHz), both runs
// shown in a 10 s window and 16 channels drawn in the tiled time graph.

#include "platform/display/TestSession.h"
#include "tests/support/TempProgramHome.h"

class CMDIFrameWnd;
class CMultiDocTemplate;
class CVelloranDoc;
class CView_Time;

namespace trov::bench {

class AnalysisViewSession
{
public:
    AnalysisViewSession();
    ~AnalysisViewSession();
    AnalysisViewSession(const AnalysisViewSession&) = delete;
    AnalysisViewSession& operator=(const AnalysisViewSession&) = delete;

    CVelloranDoc& Doc() { return *m_doc; }
    CView_Time& View();
    platform::headless::TestSession& Session() { return m_session; }
    void Pump() { m_session.Pump(); }

private:
    trov::test::TempProgramHome m_home;
    platform::headless::TestSession m_session;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CVelloranDoc* m_doc = nullptr;
};

} // namespace trov::bench
