#pragma once
// The class library's array with a caller's compare function, an in-place quicksort over any
// index range and a binary search over a sorted range. Filling the array does not sort it: the
// owner sorts when it needs the order and sets the compare function before sorting or searching.

#include "platform/core/Collections.h"

#include <utility>

template <class TYPE>
class CSortedArrayCompareFunction
{
public:
    // Negative when the element orders before the key, 0 when equal, positive after.
    using CompareFunction = int (*)(const TYPE* element, const TYPE* key);

    void SetCompareFunction(CompareFunction compare) { m_pfnCompare = compare; }

    // Owners may store the function directly.
    CompareFunction m_pfnCompare = nullptr;
};

template <class TYPE>
class CSortedArrayBase : public CArray<TYPE, TYPE&>, public CSortedArrayCompareFunction<TYPE>
{
public:
    // Sorts first..last inclusive (last -1: the last element). Not stable; duplicates stay.
    void Sort(INT_PTR first = 0, INT_PTR last = -1)
    {
        if (last == -1)
            last = this->GetSize() - 1;
        if (this->GetSize() == 0 || first >= last)
            return;
        const TYPE pivot = this->GetAt((first + last) / 2);
        INT_PTR i = first;
        INT_PTR j = last;
        do {
            while (Compare(i, pivot) < 0 && i < last)
                ++i;
            while (Compare(j, pivot) > 0 && j > first)
                --j;
            if (j < i)
                break;
            std::swap(this->ElementAt(i), this->ElementAt(j));
            ++i;
            --j;
        } while (i <= j);
        if (first < j)
            Sort(first, j);
        if (i < last)
            Sort(i, last);
    }

protected:
    int Compare(INT_PTR index, const TYPE& key) const
    {
        return this->m_pfnCompare(&this->GetAt(index), &key);
    }
};

template <class TYPE>
class CSortedArray : public CSortedArrayBase<TYPE>
{
public:
    // The index of an element of the sorted range first..last (last -1: the last element) that
    // compares equal to the key, or -1. With duplicates, whichever equal element is met first.
    INT_PTR Find(const TYPE* key, INT_PTR first = 0, INT_PTR last = -1) const
    {
        if (this->GetSize() == 0)
            return -1;
        if (last == -1)
            last = this->GetSize() - 1;
        if (first == last)
            return this->Compare(first, *key) == 0 ? first : -1;
        for (;;) {
            if (first == last)
                return -1;
            const INT_PTR probe = first + (last - first) / 2;
            const int order = this->Compare(probe, *key);
            if (order == 0)
                return probe;
            if (last == first + 1) {
                if (this->Compare(last, *key) == 0)
                    return last;
                return this->Compare(first, *key) == 0 ? first : -1;
            }
            if (order < 0)
                first = probe;
            else
                last = probe;
        }
    }
};
