#include "runfile/CDRK.h"

#include "tests/support/MemoryRunFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using trov::test::MakeMemoryRunFile;

TEST(CDRKLookupsTest, ResampledValuesFollowTheTargetPeriod)
{
    // Channel 0: 10 ms, samples 0, 1, 4, 9, 16; channel 1: one sample.
    const auto runFile = MakeMemoryRunFile(
        {{"Square", 10, 100, {0, 1, 4, 9, 16}, ""}, {"Single", 10, 100, {7}, ""}}, {{0, 50}});
    struct Case
    {
        int channel;
        uint32_t start;
        int16_t period;
        int count;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {0, 0, 10, 5, {0, 1, 4, 9, 16}},          // equal periods copy
        {0, 1, 10, 3, {1, 4, 9}},                 // from a later sample
        {0, 0, 20, 3, {0, 4, 0}},                 // every second sample, as many as fit
        {0, 0, 10, 7, {0, 1, 4, 9, 16, 0, 0}},    // only the samples held
        {0, 0, 5, 10, {0, 0.5f, 1, 2.5f, 4, 6.5f, 9, 12.5f, 16, 19.5f}}, // last interval extrapolates
        {0, 0, 15, 3, {0, 2.5f, 9}},
        {1, 0, 5, 3, {7, 7, 0}},                  // one sample: no slope
        {2, 0, 10, 3, {0, 0, 0}},                 // no such channel
        {-1, 0, 10, 2, {0, 0}},
        {0, 5, 10, 2, {0, 0}},                    // start past the samples
        {0, 0, 0, 2, {0, 0}},                     // no target period
    };
    for (const Case& testCase : cases) {
        std::vector<float> out(testCase.expected.size(), -1.0f);
        runFile->GetResampledValues(testCase.channel, testCase.start, testCase.period, out.data(), testCase.count);
        EXPECT_EQ(out, testCase.expected) << "channel " << testCase.channel << " period " << testCase.period;
    }
}

} // namespace
