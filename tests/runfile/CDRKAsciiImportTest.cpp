// Importing text data sets: each accepted format becomes a run file beside its input, which opens
// like any other; refused texts give their own codes and write nothing.

#include "runfile/CDRK.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trov::test {
namespace {

// Opens the run file at path into model with the one option set every test here uses; the tests
// take a return of 1 as success and read the result code from result when it is not.
int OpenRaw(CDRK& model, const std::string& path, int* result)
{
    return model.OpenRunFile(path.c_str(), 1, 1, 1, result, 4, 0, 0);
}

// Copies the channel's stored 16-bit samples, as many as its measure record counts. Gives an empty
// vector when the model has no raw buffer for the channel, so a comparison fails rather than
// reading through null.
std::vector<uint16_t> RawOf(CDRK& model, int channel)
{
    const uint16_t* raw = model.GetRawSamples(channel);
    if (raw == nullptr)
        return {};
    return {raw, raw + model.GetMeasureRecord(channel)->sampleCount};
}

// Two channel blocks with decimal commas. The first holds three samples 10 ms apart, the second
// two samples 100 ms apart. The import below yields only Engine Speed and Water Temp, so the Time
// and Distance columns do not become channels.
const char* const DATA_SET = "PiToolboxASCIIDataSet\r\n"
                             "{ChannelBlock}\r\n"
                             "Time\tEngine Speed\r\n"
                             "0,000\t1000,5\r\n"
                             "0,010\t3000,5\r\n"
                             "0,020\t2000,5\r\n"
                             "end of block\r\n"
                             "{ChannelBlock}\r\n"
                             "Time\tDistance\tWater Temp\r\n"
                             "0,000\t0\t80\r\n"
                             "0,100\t0\t90\r\n";

TEST(CDRKAsciiImport, DataSetExportBecomesARunFileBesideItsInput)
{
    TempFolder folder;
    folder.WriteFile("session.txt", DATA_SET);
    CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    // The run file is written next to the input under the same stem with the .drk extension, and
    // the description given here is stored as the run's test name.
    ASSERT_TRUE(importer.ImportAsciiFile((folder / "session.txt").c_str(), "Session 7", &result)) << result;
    EXPECT_EQ(DRK_ALL_OK, result);
    EXPECT_EQ(DATA_SET, folder.ReadFile("session.txt")) << "the input is never overwritten";
    ASSERT_TRUE(folder.Exists("session.drk"));

    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    ASSERT_EQ(1, OpenRaw(model, folder / "session.drk", &result)) << result;
    // The version of the written header; the unary plus and int{} here and below copy header
    // fields into plain values before they are compared.
    EXPECT_EQ(600, int{model.GetHeader().version});
    ASSERT_EQ(2, model.GetMeasureCount());
    EXPECT_STREQ("Engine Speed", model.GetMeasureRecord(0)->name);
    EXPECT_STREQ("Water Temp", model.GetMeasureRecord(1)->name);
    EXPECT_EQ(5, int{model.GetMeasureRecord(0)->rateCode}) << "10 ms";
    EXPECT_EQ(2, int{model.GetMeasureRecord(1)->rateCode}) << "100 ms";
    // The plot range is the smallest and largest sample of the channel: 1000.5 and 3000.5, not the
    // first and last.
    EXPECT_FLOAT_EQ(1000.5f, model.GetMeasureRecord(0)->plotMin);
    EXPECT_FLOAT_EQ(3000.5f, model.GetMeasureRecord(0)->plotMax);
    // The samples are encoded linearly between each channel's minimum and maximum.
    EXPECT_EQ((std::vector<uint16_t>{0, 65535, 32767}), RawOf(model, 0));
    // Water Temp's 80 and 90 are its own minimum and maximum, so they map to 0 and 65535. In the
    // line above, Engine Speed's 2000.5 sits at (2000.5 - 1000.5) / 2000 = 0.5 of its range, which
    // is 32767.5, stored as 32767.
    EXPECT_EQ((std::vector<uint16_t>{0, 65535}), RawOf(model, 1));
    EXPECT_EQ(1, model.GetLapRecordCount());
    // The single lap covers the whole import. Its duration comes from the longest block, 2 samples
    // x 100 ms = 200, not from the 10 ms block's 3 x 10 = 30.
    EXPECT_EQ(200u, model.GetLapRecord(0)->duration) << "the longest block: 2 x 100 ms";
    EXPECT_EQ(1, model.GetRunRecordCount());
    EXPECT_STREQ("Session 7", model.GetDescription().testName);
}

TEST(CDRKAsciiImport, GenericTablesTakeTheirPeriodFromTheTimeColumn)
{
    TempFolder folder;
    struct Case
    {
        const char* text;
        int channels;
        int rateCode;
        uint32_t duration;
    };
    // The first table separates columns with '|' and has a unit row; its Time column counts as one
    // of the 3 channels, and 4 samples 10 ms apart give 40 ms. The second has no column named
    // Time, both its columns become channels, and its lap lasts 200 ms at rate code 2.
    const Case cases[] = {
        {"Time|Speed|Rpm\ns|km/h|rpm\n0.00|10|4000\n0.01|12|4100\n0.02|15|4200\n0.03|19|4400\n", 3, 5, 40},
        {"A,B\nV,bar\n1.5,2\n2.5,3\n", 2, 2, 200},
    };
    // A fresh importer for each case, and the run file is removed afterwards, so the next case
    // finds table.drk free and does not get a numbered name.
    for (const Case& c : cases) {
        folder.WriteFile("table.csv", c.text);
        CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        ASSERT_TRUE(importer.ImportAsciiFile((folder / "table.csv").c_str(), "Table", &result)) << c.text;
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        ASSERT_EQ(1, OpenRaw(model, folder / "table.drk", &result)) << result;
        ASSERT_EQ(c.channels, model.GetMeasureCount()) << c.text;
        EXPECT_EQ(c.rateCode, int{model.GetMeasureRecord(c.channels - 1)->rateCode}) << c.text;
        EXPECT_EQ(c.duration, model.GetLapRecord(0)->duration) << c.text;
        std::filesystem::remove(folder / "table.drk");
    }
    // The first table again, to check units and encoding. The unit row gives the Speed column
    // km/h, and its values 10 to 19 span the whole 0 to 65535 range.
    folder.WriteFile("table.csv", cases[0].text);
    CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_TRUE(importer.ImportAsciiFile((folder / "table.csv").c_str(), "Table", &result));
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    ASSERT_EQ(1, OpenRaw(model, folder / "table.drk", &result));
    EXPECT_STREQ("km/h", reinterpret_cast<const char*>(model.GetMeasureRecord(1)->unit));
    const std::vector<uint16_t> speed = RawOf(model, 1);
    ASSERT_EQ(4u, speed.size());
    EXPECT_EQ(0, speed.front());
    EXPECT_EQ(65535, speed.back());
}

TEST(CDRKAsciiImport, ATakenNameGetsANumberAndTheInputIsKept)
{
    TempFolder folder;
    const std::string table = "A|B\nx|y\n1|2\n3|4\n";
    folder.WriteFile("run.drk", table);   // a text input that already carries the run-file extension
    // Each import finds its preferred name taken and picks the next free number. The first import
    // cannot use run.drk, which the input holds, and the second finds run_1.drk taken. GetFileName
    // reports the name actually written.
    for (const char* expected : {"run_1.drk", "run_2.drk"}) {
        CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        ASSERT_TRUE(importer.ImportAsciiFile((folder / "run.drk").c_str(), "Run", &result)) << result;
        EXPECT_TRUE(folder.Exists(expected)) << expected;
        EXPECT_EQ(std::string(expected), importer.GetFileName().GetString());
    }
    EXPECT_EQ(table, folder.ReadFile("run.drk"));
}

TEST(CDRKAsciiImport, RefusedTextsGiveTheirCodesAndWriteNothing)
{
    TempFolder folder;
    struct Case
    {
        const char* what;
        const char* text;
        int code;
    };
    // Each refusal has its own code. A data set with one block has too few measures, and block
    // headers without columns give no time or distance channel. Steps of 7 ms are refused as a
    // frequency in both formats.
    const Case cases[] = {
        {"empty file", "", DRK_IMPORT_EMPTY},
        {"other format", "Exported by MoTeC i2\nTime,Rpm\n", DRK_IMPORT_GENERIC},
        {"one data-set block", "PiToolboxASCIIDataSet\n{ChannelBlock}\nTime\tRpm\n0,0\t1\n0,1\t2\n",
         DRK_IMPORT_TOO_FEW_MEASURES},
        {"data-set block headers without columns", "PiToolboxASCIIDataSet\n{ChannelBlock}\n\n0,0\t1\n0,1\t2\n\n{ChannelBlock}\n\n",
         DRK_IMPORT_NO_TIME_OR_DISTANCE},
        {"data-set with one sample", "PiToolboxASCIIDataSet\n{ChannelBlock}\nTime\tA\n0,0\t1\n\n{ChannelBlock}\nTime\tB\n",
         DRK_IMPORT_TOO_FEW_SAMPLES},
        {"data-set period of 7 ms", "PiToolboxASCIIDataSet\n{ChannelBlock}\nT\tA\n0,000\t1\n0,007\t2\n\n{ChannelBlock}\nT\tB\n0,0\t1\n0,1\t2\n",
         DRK_IMPORT_FREQUENCY},
        {"table of one column", "Time\ns\n0.0\n0.1\n", DRK_IMPORT_TOO_FEW_MEASURES},
        {"table with one data line", "Time|Rpm\ns|rpm\n0.0|1000\n", DRK_IMPORT_TOO_FEW_SAMPLES},
        {"table time steps of 7 ms", "Time|Rpm\ns|rpm\n0.000|1\n0.007|2\n0.014|3\n", DRK_IMPORT_FREQUENCY},
    };
    // The input is rewritten for each case and checked unchanged afterwards, and no input.drk may
    // appear, so a refused import leaves the folder as it found it.
    for (const Case& c : cases) {
        folder.WriteFile("input.txt", c.text);
        CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        EXPECT_FALSE(importer.ImportAsciiFile((folder / "input.txt").c_str(), "Refused", &result)) << c.what;
        EXPECT_EQ(c.code, result) << c.what;
        EXPECT_FALSE(folder.Exists("input.drk")) << c.what;
        EXPECT_EQ(c.text, folder.ReadFile("input.txt")) << c.what;
    }
    // A path that does not exist gets its own code, distinct from every code for refused text.
    CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    EXPECT_FALSE(importer.ImportAsciiFile((folder / "missing.txt").c_str(), "Missing", &result));
    EXPECT_EQ(DRK_IMPORT_ERROR_OPENING_FILE, result);
}

} // namespace
} // namespace trov::test
