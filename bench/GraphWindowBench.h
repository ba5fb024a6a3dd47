#pragma once
// A graph window of one kind over the ten-minute file, 1,600 x 700 in a popup frame on the headless
// display. The profile stores channels "Channel 0".. at 0 to 100, the first ones shown; the caller
// sets the rest of the profile before the runs are shown and the window is made.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "channels/CConversioneSensori.h"
#include "platform/display/TestSession.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "tests/support/TempProgramHome.h"
#include "views/CStoredMeas.h"
#include "views/ViewSetProfile.h"

#include <functional>
#include <memory>

namespace trov::bench {

template <class Graph>
class GraphWindowBench
{
public:
    static constexpr int WIDTH = 1600;
    static constexpr int HEIGHT = 700;

    GraphWindowBench(TenMinuteRuns runs, int storedChannels, int shownChannels, DWORD timeWindow,
                     const std::function<void(ViewSetProfile&)>& setUpProfile)
    {
        int result = 0;
        m_file.OpenRunFile(TenMinuteFile(runs).c_str(), 1, 1, 0, &result, 4, 0, 1);
        m_doc.OnNewDocument();
        m_profile = m_doc.GetViewSetProfile();
        for (int c = 0; c < storedChannels; ++c) {
            CStoredMeas m(c);
            m.nome.Format("Channel %d", c);
            m.fine = 100.0f;
            m.shown = c < shownChannels ? 1 : 0;
            m.axOvlpd = 1;
            m.fmt = "%.0f";
            m_profile->StoreMeasure(0, m.nome, &m);
        }
        setUpProfile(*m_profile);
        if (runs == TenMinuteRuns::Two)
            m_doc.ShowTwoRuns(m_file.GetRuns()->GetAt(0), m_file.GetRuns()->GetAt(1), FALSE);
        else
            m_doc.ShowOneRun(m_file.GetRuns()->GetAt(0), FALSE);
        m_doc.SetTimeWindow(timeWindow, FALSE);
        m_frame.CreateEx(0, "AfxWnd", "Graph", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, nullptr, nullptr);
        m_graph = std::make_unique<Graph>(0, m_profile, &m_doc);
        m_graph->Create(nullptr, "", 0, CRect(0, 0, WIDTH, HEIGHT), &m_frame, 1783);
        m_graph->LoadSettings();
        m_session.Pump();
    }
    ~GraphWindowBench()
    {
        m_graph->DestroyWindow();
        m_frame.DestroyWindow();
    }

    CVelloranDoc& Doc() { return m_doc; }
    ViewSetProfile& Profile() { return *m_profile; }
    Graph& Window() { return *m_graph; }
    platform::headless::TestSession& Session() { return m_session; }
    // Painted from the cache with the overlay, as after a cursor move.
    void Repaint()
    {
        m_graph->Invalidate(FALSE);
        m_graph->UpdateWindow();
    }

private:
    trov::test::TempProgramHome m_home;
    platform::headless::TestSession m_session;
    CConversioneSensori m_converter{&theApp.m_unitSystem, nullptr};
    CDRK m_file{&m_converter, nullptr, DRK_DEFAULT_SEGMENTS};
    CVelloranDoc m_doc;
    ViewSetProfile* m_profile = nullptr;
    CWnd m_frame;
    std::unique_ptr<Graph> m_graph;
};

}  // namespace trov::bench
