#pragma once
// A time graph over a document showing runs of a file written by the run-file writer: two runs
// of one lap each (12 s and 9 s) with channels sampled at 100 Hz whose values are easy to
// predict: "RPM" is the time in ms since the file's start, "Speed" a tenth of it, "Temp" steps
// by 10 every second (0..90), "Other" only in the second file.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "channels/CConversioneSensori.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"
#include "views/CWndTimeGraph.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace trov::test {

// Writes the file at path and opens it in full; extra adds the "Other" channel.
std::unique_ptr<CDRK> OpenTwoRunFile(const std::string& path, bool extra, CConversioneSensori* converter);
// Gives the first run its race data: start 2500 ms, the five marks, a predicted ET, shift, 1:1
// and car reaction.
void SetRaceData(CDRKRun& run);

class TimeGraphFixture : public ::testing::Test
{
protected:
    TimeGraphFixture();
    ~TimeGraphFixture() override;

    // A run file of the two runs; extra adds the "Other" channel.
    std::unique_ptr<CDRK> OpenRunFile(const std::string& name, bool extra);
    CDRKRun* Run(CDRK& file, int index);
    // Shows the first run with its race data.
    CDRKRun* ShowFirstRun();
    // A stored, shown measure of view 0.
    CStoredMeas& Show(const char* name, float iniz, float fine, int group = 0);
    void SetRaceAndVehicle(int raceLength, int vehicle);
    // The graph as a child of a plain top-level window, client size w x h.
    void CreateWindow(int w = 800, int h = 400);

    TempProgramHome m_home;
    platform::headless::TestSession m_session;
    CVelloranDoc m_doc;
    ViewSetProfile* m_profile = nullptr;
    CConversioneSensori m_converter{&theApp.m_unitSystem, nullptr};  // raw samples taken as they are
    std::unique_ptr<CDRK> m_file;
    CWnd m_frame;
    CWndTimeGraph* m_graph = nullptr;
};

} // namespace trov::test
