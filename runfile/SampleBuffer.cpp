#include "runfile/SampleBuffer.h"

#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;
// What the spare mappings may hold at most, together: the buffers of a few small run files, far
// below those of one long file, whose buffers are never kept.
constexpr size_t SPARE_BYTES = size_t{16} << 20;
constexpr size_t SPARE_COUNT = 4;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// Mappings of freed buffers, all of them resident, waiting for the next buffer.
class SpareMappings
{
public:
    // A kept mapping of at least size bytes cut to size, or null. Any other kept mapping is given
    // back first when none fits, so that a new mapping never adds to the spares' memory.
    void* Take(size_t size)
    {
        std::vector<Spare> released;
        void* found = nullptr;
        {
            std::lock_guard lock(m_mutex);
            auto best = m_spares.end();
            for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
                if (it->size >= size && (best == m_spares.end() || it->size < best->size))
                    best = it;
            }
            if (best != m_spares.end()) {
                found = best->data;
                if (best->size > size)
                    released.push_back({static_cast<char*>(found) + size, best->size - size});
                m_bytes -= best->size;
                m_spares.erase(best);
            } else {
                released.swap(m_spares);
                m_bytes = 0;
            }
        }
        for (const Spare& spare : released)
            munmap(spare.data, spare.size);
        return found;
    }

    // Keeps the mapping if it is small enough and there is room; else false.
    bool Keep(void* data, size_t size)
    {
        std::lock_guard lock(m_mutex);
        if (m_spares.size() >= SPARE_COUNT || size > SPARE_BYTES - m_bytes)
            return false;
        m_spares.push_back({data, size});
        m_bytes += size;
        return true;
    }

private:
    struct Spare
    {
        void* data;
        size_t size;
    };
    std::mutex m_mutex;
    std::vector<Spare> m_spares;
    size_t m_bytes = 0;
};

// Never destroyed: a buffer may be freed by a static destructor after this one would have run.
// The process's end gives the kept mappings back.
SpareMappings& Spares()
{
    static SpareMappings* const spares = new SpareMappings();
    return *spares;
}

} // namespace

SampleMapping::SampleMapping(size_t bytes)
{
    if (bytes == 0)
        return;
    const size_t page = PageSize();
    if (bytes <= SPARE_BYTES) {
        const size_t size = RoundUp(bytes, page);
        if (void* reused = Spares().Take(size)) {
            std::memset(reused, 0, size);
            m_data = reused;
            m_mapped = size;
            return;
        }
    }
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
        // Every page of a sample buffer is written soon after, by a read or by the channel
        // conversion on several threads at once. Faulting the pages in there, one by one and from
        // several threads, cost the open of a long file several times what mapping them all in one
        // call costs; so they are mapped here. A kernel without the call faults them in as before.
        madvise(start, size, MADV_POPULATE_WRITE);
    }
    m_data = start;
    m_mapped = size;
}

SampleMapping::~SampleMapping()
{
    if (m_data != nullptr && !Spares().Keep(m_data, m_mapped))
        munmap(m_data, m_mapped);
}
