/*
 * Fills a model by calling the record readers directly, and writes test run files into a temporary
 * folder. LoadRecords reads the header and file info, allocates the arrays, then reads the
 * measure, lap and run records in that order. It returns false at the first negative result and
 * marks the model opened only after every record has been read.
 */
#include "tests/runfile/RunFileFixture.h"

namespace trov::test {

bool LoadedModel::LoadRecords(const std::string& path)
{
    SetFilePath(path.c_str());
    int headerOffset = -1;
    int infoOffset = -1;
    if (ReadHeaderAndFileInfo(&GetHeader(), &GetFileInfo(), &headerOffset, &infoOffset) < 0)
        return false;
    // The arrays are sized from the counts the header read just filled in, so this call must come
    // after it.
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

std::string WriteRunFile(const TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    folder.WriteFile(name, AsText(bytes));
    return folder / name;
}

std::string WriteRunFile(const TempFolder& folder, const std::string& name, const RunFileContent& content)
{
    // Builds the bytes from the content, then writes them through the byte overload.
    return WriteRunFile(folder, name, BuildRunFile(content));
}

} // namespace trov::test
