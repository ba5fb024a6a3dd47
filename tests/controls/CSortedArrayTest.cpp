/*
 * Tests CSortedArray, an array that is sorted and searched through a C-style compare function set
 * before Sort or Find. Sorting is compared with std::sort on random, ordered, reversed and
 * all-equal data. Range sorts are checked to touch only their range and to move whole records.
 * Find is checked as an exact-match search over inclusive ranges.
 */
#include "controls/CSortedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A three-way comparison; subtracting the floats and truncating to int would turn a difference of
// 0.5 into 0.
int CompareFloat(const float* element, const float* key)
{
    return *element < *key ? -1 : (*element > *key ? 1 : 0);
}

// The difference gives the order directly and cannot overflow, since both values lie between 0 and
// 65535.
int CompareWord(const WORD* element, const WORD* key)
{
    return static_cast<int>(*element) - static_cast<int>(*key);
}

// A gear record: two counts, a factor and the ratio last, ordered by the ratio.
#pragma pack(push, 1)
struct GearRatio
{
    uint16_t driving = 1;
    uint16_t driven = 1;
    float factor = 1.0f;
    float ratio = 1.0f;
};
#pragma pack(pop)
// Packing to one byte makes the record 12 bytes with the ratio at its end, so a sort that moved
// only part of a record would separate the ratio from its counts.
static_assert(sizeof(GearRatio) == 12);

int CompareRatio(const GearRatio* element, const GearRatio* key)
{
    return CompareFloat(&element->ratio, &key->ratio);
}

// Copies the elements out so EXPECT_EQ can compare the whole array with a vector.
template <class T>
std::vector<T> Elements(const CSortedArray<T>& array)
{
    std::vector<T> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

template <class T>
void Fill(CSortedArray<T>& array, const std::vector<T>& values)
{
    array.RemoveAll();
    for (T v : values)
        array.Add(v);
}

} // namespace

TEST(CSortedArray, SortsLikeStdSort)
{
    // A fixed seed keeps runs reproducible. A spread of 3 gives many duplicates, a spread of 1000
    // few.
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 10, 101, 1000}) {
        for (int spread : {3, 1000}) {
            std::vector<WORD> values(static_cast<size_t>(size));
            for (WORD& v : values)
                v = static_cast<WORD>(random() % spread);
            CSortedArray<WORD> array;
            array.SetCompareFunction(CompareWord);
            Fill(array, values);
            // Sort(0, -1) and Sort() both sort the whole array.
            array.Sort(0, -1);
            std::sort(values.begin(), values.end());
            EXPECT_EQ(Elements(array), values) << size << " values below " << spread;
        }
    }
    // Already ordered, reversed and all equal.
    for (const std::vector<float>& values :
         {std::vector<float>{1, 2, 3, 4, 5, 6}, std::vector<float>{6, 5, 4, 3, 2, 1},
          std::vector<float>{2, 2, 2, 2, 2}}) {
        CSortedArray<float> array;
        // Setting the member directly works like SetCompareFunction.
        array.m_pfnCompare = CompareFloat;
        Fill(array, values);
        array.Sort();
        std::vector<float> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(Elements(array), sorted);
    }
}

TEST(CSortedArray, SortsARangeOnlyAndMovesWholeRecords)
{
    CSortedArray<float> array;
    array.SetCompareFunction(CompareFloat);
    Fill(array, {9, 8, 7, 3, 1, 2, 0});
    // Bounds are inclusive: indices 2 to 5 hold 7, 3, 1, 2 and become 1, 2, 3, 7, while the rest
    // stay untouched.
    array.Sort(2, 5);
    EXPECT_EQ(Elements(array), (std::vector<float>{9, 8, 1, 2, 3, 7, 0}));
    // A one-element range and a reversed range leave the array as it is.
    array.Sort(4, 4);
    array.Sort(5, 3);
    EXPECT_EQ(Elements(array), (std::vector<float>{9, 8, 1, 2, 3, 7, 0}));

    CSortedArray<GearRatio> gears;
    gears.SetCompareFunction(CompareRatio);
    for (float ratio : {3.5f, 1.2f, 2.8f, 1.2f}) {
        GearRatio gear;
        // Driving is ten times the ratio (35, 12, 28, 12), which tags each record so the test can
        // see its fields travel together.
        gear.driving = static_cast<uint16_t>(ratio * 10);
        gear.ratio = ratio;
        gears.Add(gear);
    }
    gears.Sort();
    const float expected[] = {1.2f, 1.2f, 2.8f, 3.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gears[i].ratio, expected[i]);
        EXPECT_EQ(gears[i].driving, static_cast<uint16_t>(expected[i] * 10)) << "the record moves whole";
    }
}

TEST(CSortedArray, FindsPresentValuesAndOnlyThose)
{
    CSortedArray<float> array;
    array.SetCompareFunction(CompareFloat);
    const float missingInEmpty = 1;
    // An empty array finds nothing.
    EXPECT_EQ(array.Find(&missingInEmpty), -1);

    Fill(array, {1, 3, 5, 7, 9, 11, 13});
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        EXPECT_EQ(array.Find(&array[i]), i);
    for (float missing : {0.0f, 2.0f, 8.0f, 12.0f, 14.0f}) {
        EXPECT_EQ(array.Find(&missing), -1) << missing;
    }
    const float five = 5;
    // Range bounds are inclusive, so indices 2 to 4 cover 5, 7 and 9.
    EXPECT_EQ(array.Find(&five, 2, 2), 2) << "a one-element range compares that element only";
    EXPECT_EQ(array.Find(&five, 3, 3), -1);
    EXPECT_EQ(array.Find(&five, 2, 4), 2) << "the first end of a range";
    const float nine = 9;
    EXPECT_EQ(array.Find(&nine, 2, 4), 4) << "the last end of a range";
    EXPECT_EQ(array.Find(&nine, 0, 3), -1) << "outside the range";

    CSortedArray<WORD> duplicates;
    duplicates.SetCompareFunction(CompareWord);
    Fill(duplicates, {1, 4, 4, 4, 4, 6});
    const WORD four = 4;
    // With duplicates, any matching index may be returned, so only the value found there is
    // checked.
    const INT_PTR found = duplicates.Find(&four);
    ASSERT_NE(found, -1);
    EXPECT_EQ(duplicates[found], 4);
}
