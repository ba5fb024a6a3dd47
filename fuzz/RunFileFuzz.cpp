// Feeds arbitrary bytes, written as a run file into a fresh folder of its own (an open leaves a
// backup copy beside it and may rewrite it), to the direct record readers, to a model loaded from
// those records with its queries and laps when the header's counts fit the file, and to a full open.

#include "fuzz/FuzzFiles.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKGiri.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

class FuzzModel : public CDRK
{
public:
    FuzzModel() : CDRK(nullptr, nullptr, DRK_DEFAULT_SEGMENTS) {}
    using CDRK::SetOpened;
};

void ReadEveryKind(const CDRK& model, int index)
{
    DRK_MEASURE measure;
    DRK_MEASURE_EXT measureExt;
    DRK_LAP lap;
    DRK_LAP_INFO lapInfo;
    DRK_RUN run;
    DRK_CC cc;
    model.ReadMeasureRecord(&measure, index);
    model.ReadMeasureExtRecord(&measureExt, index);
    model.ReadLapRecord(&lap, index);
    model.ReadLapInfoRecord(&lapInfo, index);
    model.ReadRunRecord(&run, index);
    model.ReadCcRecord(&cc, index);
}

// Loads the records the way an opening does once it has checked the counts against the file.
void LoadAndQuery(FuzzModel& model, size_t fileSize)
{
    const DRK_HEADER& header = model.GetHeader();
    const size_t records = static_cast<size_t>(header.channelCount > 0 ? header.channelCount : 0) * sizeof(DRK_MEASURE) +
                           static_cast<size_t>(header.lapCount > 0 ? header.lapCount : 0) * sizeof(DRK_LAP) +
                           size_t{model.GetFileInfo().runCount} * sizeof(DRK_RUN) +
                           size_t{model.GetFileInfo().ccCount} * sizeof(DRK_CC);
    // The records are loaded one open each, so a few dozen per kind keep the target fast.
    constexpr int16_t MOST_RECORDS = 48;
    if (records > fileSize || header.rawSize > fileSize)
        return;
    const int16_t channels = header.channelCount;
    const int16_t lapCount = header.lapCount;
    const uint16_t runs = model.GetFileInfo().runCount;
    model.GetHeader().channelCount = std::min(channels, MOST_RECORDS);
    model.GetHeader().lapCount = std::min(lapCount, MOST_RECORDS);
    model.GetFileInfo().runCount = std::min<uint16_t>(runs, MOST_RECORDS);
    model.GetHeader().floatSize = 0;
    if (!model.AllocateArrays(TRUE, FALSE))
        return;
    for (int i = 0; i < model.GetMeasureCount(); ++i)
        model.ReadMeasureRecord(model.GetMeasureRecord(i), i);
    for (int i = 0; i < model.GetLapRecordCount(); ++i)
        model.ReadLapRecord(model.GetLapRecord(i), i);
    for (int i = 0; i < model.GetRunRecordCount(); ++i)
        model.ReadRunRecord(model.GetRunRecord(i), i);
    model.SetOpened(1);
    model.BindSamplePointers(TRUE, FALSE);

    int out = 0;
    short count = 0;
    model.GetChannelCount(&count);
    model.GetLapCount(&count);
    for (int i = -1; i <= model.GetMeasureCount(); ++i) {
        model.GetSensorParameters(i);
        model.GetRawSamples(i);
        model.IsChannelOfCodes7(i);
        model.IsSpeedCategoryChannel(i);
        model.FindNextChannelOfCodes10(i);
        model.FindNextSpeedCategoryChannel(i);
    }
    model.HasChannelPair();
    model.SwapChannelPairCodes();
    for (int i = -1; i <= model.GetLapRecordCount(); ++i) {
        model.GetLapStart(i, &out);
        model.CountLapsOfRun(i, &out);
        model.CountLapsBeforeInRun(1, i, &out);
        model.FindRunRecord(static_cast<uint16_t>(i), &out);
    }
    model.CountIncludedLaps();
    model.FirstIncludedTimedLap();

    const CDRKGiri laps(&model);
    CString label;
    for (int i = 0; i < laps.GetCount(); ++i) {
        laps.GetAtWrapped(i)->FormatLabel(&label, "Lap", "Run");
        laps.GetAtWrapped(i)->IsBestLap();
    }
    if (laps.GetCount() > 0) {
        int position = 0;
        while (position >= 0)
            laps.GetNextIncluded(&position);
    }
}

} // namespace

// Each input gets a folder of its own, in memory-backed storage when the system has it: every
// reader opens the file again.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    trov::fuzz::UseMemoryBackedTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const trov::test::TempFolder folder;
    const std::string path = folder / "Fuzz.drk";
    folder.WriteFile("Fuzz.drk", std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzModel model;
    model.SetFilePath(path.c_str());
    for (int index : {-1, 0, 1, 2, 7, 1000, 40000})
        ReadEveryKind(model, index);
    DRK_DESCRIPTION description;
    DRK_DESCRIPTION_EXT descriptionExt;
    DRK_DEVICE device;
    model.ReadDescription(&description);
    model.ReadDescriptionExt(&descriptionExt);
    model.ReadDevice(&device);

    int headerOffset = -1;
    int infoOffset = -1;
    if (model.ReadHeaderAndFileInfo(&model.GetHeader(), &model.GetFileInfo(), &headerOffset, &infoOffset) >= 0)
        LoadAndQuery(model, size);

    // Last, as an open may rewrite the file: the whole open, header-only and in full, the way its
    // callers ask for it.
    CDRK opener(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    opener.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0);
    if (opener.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, 0, 0)) {
        opener.GetValueAtTime(0, 0, 1000);
        opener.GetTotalDistance();
    }
    return 0;
}
