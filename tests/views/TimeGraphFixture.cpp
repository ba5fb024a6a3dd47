/*
 * Builds the fixture's synthetic two-run file and the window set-up around it. OpenTwoRunFile
 * writes channels sampled every 10 ms across both runs, opens the file, and then marks Speed as
 * the speed channel by hand. The constructor registers resources, starts a new document, takes its
 * view-set profile and opens the file from the temporary home. Tests then call ShowFirstRun, Show
 * and CreateWindow. The destructor tears down the graph before its parent frame.
 */
#include "tests/views/TimeGraphFixture.h"

#include "platform/core/FileSystem.h"
#include "resources/RegisterProgramResources.h"

#include <cstring>

namespace trov::test {

namespace {

// The rate code the channels are written with; Channel writes one sample every 10 ms to match it.
constexpr uint16_t RATE_100_HZ = 5;
constexpr uint32_t RUN1_MS = 12000;
constexpr uint32_t RUN2_MS = 9000;

RunFileChannel Channel(const char* name, uint16_t (*value)(uint32_t ms))
{
    RunFileChannel channel;
    channel.name = name;
    channel.sensorCode = 0;
    channel.rateCode = RATE_100_HZ;
    // Samples cover both runs back to back: 21000 ms gives 2100 samples.
    for (uint32_t ms = 0; ms < RUN1_MS + RUN2_MS; ms += 10)
        channel.rawSamples.push_back(value(ms));
    return channel;
}

} // namespace

std::unique_ptr<CDRK> OpenTwoRunFile(const std::string& path, bool extra, CConversioneSensori* converter)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_600);
    // Values depend on ms from the file start; 20990 ms is the largest and still fits uint16_t.
    // Temp at 12345 ms is 12 % 10 * 10 = 20.
    content.channels = {Channel("RPM", [](uint32_t ms) { return static_cast<uint16_t>(ms); }),
                        Channel("Speed", [](uint32_t ms) { return static_cast<uint16_t>(ms / 10); }),
                        Channel("Temp", [](uint32_t ms) { return static_cast<uint16_t>(ms / 1000 % 10 * 10); })};
    content.channels[1].category = DRK_CATEGORY_SPEED;
    if (extra)
        content.channels.push_back(Channel("Other", [](uint32_t) { return uint16_t{5}; }));
    content.speedChannel = 1;
    // The laps' runIds match the two run records, and their durations add up to the sampled
    // length.
    content.laps = {{.duration = RUN1_MS, .runId = 1}, {.duration = RUN2_MS, .runId = 2}};
    content.runs.resize(2);
    // Value-initialising the records leaves every field zero except the runId set next.
    content.runs[0] = DRK_RUN{};
    content.runs[0].runId = 1;
    content.runs[1] = DRK_RUN{};
    content.runs[1].runId = 2;
    const std::vector<uint8_t> bytes = BuildRunFile(content);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(platform::core::WriteFileAtomically(path, AsText(bytes)));
    auto file = std::make_unique<CDRK>(converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    // OpenRunFile returns 1 on success, and result is printed on failure.
    EXPECT_EQ(file->OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, theApp.GetRaceLengthType()), 1) << result;
    // Without a sensor database the open keeps no channel as the speed channel.
    file->GetMeasureRecord(1)->category = DRK_CATEGORY_SPEED;
    // The category is set first, so the record already carries the speed category when the file is
    // told to use channel 1.
    file->SetSpeedMeasure(1);
    return file;
}

TimeGraphFixture::TimeGraphFixture()
{
    RegisterProgramResources();
    m_doc.OnNewDocument();
    // The profile is taken after OnNewDocument so that it is the new document's.
    m_profile = m_doc.GetViewSetProfile();
    m_file = OpenRunFile("Runs.drk", false);
}

TimeGraphFixture::~TimeGraphFixture()
{
    // The graph is a child of m_frame and was allocated with new, so it is destroyed and deleted
    // before the frame goes.
    if (m_graph != nullptr) {
        m_graph->DestroyWindow();
        delete m_graph;
    }
    if (m_frame.GetSafeHwnd() != nullptr)
        m_frame.DestroyWindow();
}

std::unique_ptr<CDRK> TimeGraphFixture::OpenRunFile(const std::string& name, bool extra)
{
    return OpenTwoRunFile(m_home / name, extra, &m_converter);
}

CDRKRun* TimeGraphFixture::Run(CDRK& file, int index)
{
    return file.GetRuns()->GetAt(index);
}

CDRKRun* TimeGraphFixture::ShowFirstRun()
{
    CDRKRun* run = Run(*m_file, 0);
    // Race data is written into the record before ShowOneRun, so the view sees it on first
    // display.
    SetRaceData(*run);
    m_doc.ShowOneRun(run, FALSE);
    return run;
}

void SetRaceData(CDRKRun& run)
{
    DRK_RUN& record = *run.GetRecord();
    record.runStartTime = 2500;
    record.time0060 = 1000;
    record.time0330 = 3000;
    record.time0660 = 4500;
    record.time1000 = 5500;
    record.time1320 = 6500;
    record.etPredictionPresent = 1;
    record.predictedEt = 6400;
    record.shiftRpmTime = 4000;
    record.shiftRpmDistance = 300.5f;
    record.rpm121Time = 5000;
    record.rpm121Distance = 410.25f;
    record.timeCarReaction = 200;
    record.timeNewCarReaction = 2000;
}

CStoredMeas& TimeGraphFixture::Show(const char* name, float iniz, float fine, int group)
{
    CStoredMeas m(m_profile->GetStoredMeasCount(0));
    m.nome = name;
    m.iniz = iniz;
    m.fine = fine;
    m.shown = 1;
    m.axOvlpd = 1;
    m.axMixed = 1;
    m.nMixed = group;
    m_profile->StoreMeasure(0, name, &m);
    // Returns the profile's stored entry, found by name, rather than the local m, which dies on
    // return.
    return *m_profile->FindStoredMeas(0, name);
}

void TimeGraphFixture::SetRaceAndVehicle(int raceLength, int vehicle)
{
    theApp.WriteRaceLengthType(raceLength);
    // Each write is followed by a read, so theApp's current value matches what was stored.
    theApp.ReadRaceLengthType();
    theApp.WriteVehicleType(vehicle);
    theApp.ReadVehicleType();
}

void TimeGraphFixture::CreateWindow(int w, int h)
{
    // The frame is made larger than w x h so that its client area can hold the graph created
    // below.
    m_frame.CreateEx(0, "AfxWnd", "Time graph", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 50, 50, w + 40, h + 60,
                     nullptr, nullptr);
    CRect client;
    m_frame.GetClientRect(&client);
    m_graph = new CWndTimeGraph(0, m_profile, &m_doc);
    m_graph->Create(nullptr, "", 0, CRect(0, 0, w, h), &m_frame, 1783);
    // Settings are loaded only after Create, and Pump lets the window handle its pending messages.
    m_graph->LoadSettings();
    m_session.Pump();
}

} // namespace trov::test
