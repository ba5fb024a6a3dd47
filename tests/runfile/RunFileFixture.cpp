#include "tests/runfile/RunFileFixture.h"

#include <atomic>
#include <unistd.h>

namespace trov::test {

bool LoadedModel::LoadRecords(const std::string& path)
{
    SetFilePath(path.c_str());
    int headerOffset = -1;
    int infoOffset = -1;
    if (ReadHeaderAndFileInfo(&GetHeader(), &GetFileInfo(), &headerOffset, &infoOffset) < 0)
        return false;
    if (!AllocateArrays(TRUE, TRUE))
        return false;
    for (int i = 0; i < GetMeasureCount(); ++i) {
        if (ReadMeasureRecord(GetMeasureRecord(i), i) < 0)
            return false;
    }
    for (int i = 0; i < GetLapRecordCount(); ++i) {
        if (ReadLapRecord(GetLapRecord(i), i) < 0)
            return false;
    }
    for (int i = 0; i < GetRunRecordCount(); ++i) {
        if (ReadRunRecord(GetRunRecord(i), i) < 0)
            return false;
    }
    ReadDescription(&GetDescription());
    SetOpened(1);
    return true;
}

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    m_folder = std::filesystem::temp_directory_path() /
               ("trov-runfile-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_folder);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace trov::test
