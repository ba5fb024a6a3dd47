// Sample buffers: every new buffer reads as zeros, also where it reuses the pages of a freed one.

#include "runfile/SampleBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool AllZero(const SampleBuffer<float>& buffer)
{
    return std::all_of(buffer.begin(), buffer.end(), [](float v) { return v == 0.0f; });
}

TEST(SampleBuffer, ANewBufferIsZeroWhereverItsPagesComeFrom)
{
    // Sizes in floats: a few pages, just over 2 MiB (aligned for huge pages), and one too large
    // to be kept after it is freed.
    for (size_t count : {size_t{3000}, size_t{600'000}, size_t{5'000'000}}) {
        const float* freedAt = nullptr;
        {
            SampleBuffer<float> dirty(count);
            std::fill(dirty.begin(), dirty.end(), 7.5f);
            freedAt = dirty.data();
        }
        for (size_t again : {count, count / 2 + 1}) {
            SampleBuffer<float> fresh(again);
            ASSERT_EQ(fresh.size(), again);
            EXPECT_TRUE(AllZero(fresh)) << count << " then " << again;
            if (again == count && count < 5'000'000) {
                EXPECT_EQ(fresh.data(), freedAt) << "a small freed buffer's pages serve the next one";
            }
            std::fill(fresh.begin(), fresh.end(), 1.0f);
        }
    }
}

TEST(SampleBuffer, KeptPagesServeSeveralBuffersAtOnce)
{
    {
        SampleBuffer<uint16_t> raw(500'000);
        SampleBuffer<float> floats(750'000);
        std::fill(raw.begin(), raw.end(), uint16_t{9});
        std::fill(floats.begin(), floats.end(), 9.0f);
    }
    SampleBuffer<uint16_t> raw(500'000);
    SampleBuffer<float> floats(750'000);
    SampleBuffer<float> more(1000);
    EXPECT_NE(static_cast<const void*>(raw.data()), static_cast<const void*>(floats.data()));
    EXPECT_TRUE(std::all_of(raw.begin(), raw.end(), [](uint16_t v) { return v == 0; }));
    EXPECT_TRUE(AllZero(floats));
    EXPECT_TRUE(AllZero(more));
    std::fill(more.begin(), more.end(), 2.0f);
    EXPECT_TRUE(AllZero(floats));
}

} // namespace
