/*
 * Creates a real run file for lap tests and opens it the way an analysis session would.
 * OpenLapFile turns the lap durations into Speed and RPM samples that cover the whole time span,
 * plus laps split over two runs. It writes these through WriteRunFile into the LapFile's temporary
 * folder and opens the result with a CDRK that uses the LapFile's converter. Next it builds the
 * distance table and lap distances. LapFile switches the application's length units while it
 * lives, and owns the folder, the converter and the model.
 */
#include "tests/runfile/LapFileFixture.h"

#include "tests/runfile/RunFileFixture.h"
#include "tests/support/RunFileWriter.h"

#include <numeric>

namespace trov::test {

LapFile::LapFile()
{
    theApp.m_unitSystem.SetLengthUnits(TRUE);
}

LapFile::~LapFile()
{
    // The model is released before the saved unit system is restored, so it never outlives the
    // units it was opened under.
    model.reset();
    theApp.m_unitSystem = savedUnits;
}

std::unique_ptr<LapFile> OpenLapFile(const std::vector<uint32_t>& lapDurations, size_t secondRunFrom)
{
    auto file = std::make_unique<LapFile>();
    // Durations are in milliseconds: at 10 Hz there is one Speed sample per 100 ms. Laps {3000,
    // 2500} give a total of 5500, so Speed gets 56 samples (k = 0..55) and RPM 111.
    const uint32_t total = std::accumulate(lapDurations.begin(), lapDurations.end(), 0u);

    RunFileContent content;
    content.version = DRK_VERSION_600;
    RunFileChannel speed;
    speed.name = "Speed";
    speed.sensorCode = 1;
    speed.category = DRK_CATEGORY_SPEED;
    speed.rateCode = 2; // 10 Hz
    for (uint32_t k = 0; k <= total / 100; ++k)
        speed.rawSamples.push_back(static_cast<uint16_t>(k));
    RunFileChannel rpm;
    rpm.name = "RPM";
    rpm.sensorCode = 0;
    rpm.rateCode = 3; // 20 Hz
    for (uint32_t k = 0; k <= total / 50; ++k)
        rpm.rawSamples.push_back(static_cast<uint16_t>(2000 + (k * 7919) % 97 * 40));
    content.channels = {speed, rpm};
    content.speedChannel = 0;
    for (size_t l = 0; l < lapDurations.size(); ++l)
        content.laps.push_back({.duration = lapDurations[l], .runId = static_cast<int16_t>(l < secondRunFrom ? 1 : 2)});
    DRK_RUN first{};
    first.runId = 1;
    DRK_RUN second{};
    second.runId = 2;
    // Both run records are written even when no lap belongs to run 2.
    content.runs = {first, second};

    const std::string path = WriteRunFile(file->folder, "Laps.drk", content);
    file->model = std::make_unique<CDRK>(&file->converter, nullptr, DRK_DEFAULT_SEGMENTS);
    file->model->SetProcessingOn(0);
    int result = -1;
    // Any return other than 1 counts as failure: the model is dropped, but the LapFile is still
    // returned so the caller can check the model.
    if (file->model->OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0) != 1) {
        file->model.reset();
        return file;
    }
    // Raw counts taken as values skip the conversion that builds the distance table.
    file->model->BuildDistanceTable();
    file->model->BuildLapDistances(1);
    return file;
}

} // namespace trov::test
