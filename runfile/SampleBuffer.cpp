#include "runfile/SampleBuffer.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

} // namespace

SampleMapping::SampleMapping(size_t bytes)
{
    if (bytes == 0)
        return;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const bool huge = bytes >= HUGE_PAGE;
    const size_t size = RoundUp(bytes, page);
    // A huge-page buffer maps 2 MiB more than it needs and gives back what lies outside the first
    // 2 MiB boundary, so that its start is aligned.
    const size_t reserved = huge ? size + HUGE_PAGE : size;
    if (reserved < bytes)
        throw std::bad_alloc();
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    if (huge) {
        char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(start), HUGE_PAGE));
        const size_t before = static_cast<size_t>(aligned - start);
        if (before > 0)
            munmap(start, before);
        const size_t after = reserved - before - size;
        if (after > 0)
            munmap(aligned + size, after);
        start = aligned;
        // Only advice: without huge pages the buffer is made of ordinary pages. The tail short of a
        // whole huge page stays in ordinary pages, so that no memory is resident past the buffer.
        madvise(start, bytes / HUGE_PAGE * HUGE_PAGE, MADV_HUGEPAGE);
    }
    m_data = start;
    m_mapped = size;
}

SampleMapping::~SampleMapping()
{
    if (m_data != nullptr)
        munmap(m_data, m_mapped);
}
