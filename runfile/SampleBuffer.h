#pragma once
// A sample buffer of a run-file model: the raw samples of the logged channels or the values of
// every channel, tens of megabytes for a long file. Each buffer lives in an anonymous mapping of
// its own. The kernel hands its pages out already zeroed, so nothing is zero-filled here and a read
// that overwrites the bytes touches each page once; buffers of 2 MiB and more are aligned to 2 MiB
// and offered to the kernel for transparent huge pages, one fault per 2 MiB instead of one per
// 4 KB, and their pages are mapped in whole when made. Where the kernel offers no huge pages they
// are ordinary pages. A few small mappings of freed buffers are kept for the next buffers (zeroed
// again when reused): a run of imports opens one small file after another, and faulting their
// pages in anew each time cost more than the rest of the open. Running out of memory throws
// std::bad_alloc, as a vector does.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// The mapping under a buffer; every byte is zero when it is made.
class SampleMapping
{
public:
    SampleMapping() = default;
    explicit SampleMapping(size_t bytes);
    ~SampleMapping();
    SampleMapping(SampleMapping&& other) noexcept { swap(other); }
    SampleMapping& operator=(SampleMapping&& other) noexcept
    {
        SampleMapping(std::move(other)).swap(*this);
        return *this;
    }
    SampleMapping(const SampleMapping&) = delete;
    SampleMapping& operator=(const SampleMapping&) = delete;

    void* data() const { return m_data; }
    void swap(SampleMapping& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_mapped, other.m_mapped);
    }

private:
    void* m_data = nullptr;
    size_t m_mapped = 0;
};

template <class T>
class SampleBuffer
{
public:
    SampleBuffer() = default;
    // count values, all zero.
    explicit SampleBuffer(size_t count) : m_mapping(count * sizeof(T)), m_size(count) {}

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return static_cast<T*>(m_mapping.data()); }
    const T* data() const { return static_cast<const T*>(m_mapping.data()); }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](size_t index) { return data()[index]; }
    const T& operator[](size_t index) const { return data()[index]; }

    // A new buffer of count zero values in place of this one.
    void assign(size_t count) { SampleBuffer(count).swap(*this); }
    void clear() { SampleBuffer().swap(*this); }
    void swap(SampleBuffer& other) noexcept
    {
        m_mapping.swap(other.m_mapping);
        std::swap(m_size, other.m_size);
    }
    // Removes [first, last); the values behind move down and the buffer keeps its mapping.
    void erase(T* first, T* last)
    {
        std::memmove(first, last, static_cast<size_t>(end() - last) * sizeof(T));
        m_size -= static_cast<size_t>(last - first);
    }

private:
    SampleMapping m_mapping;
    size_t m_size = 0;
};
