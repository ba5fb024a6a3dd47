#pragma once
// Opaque handles for the window layer: a slot index plus a generation, never dereferenced.
// A freed slot is reused with the next generation, so an old handle to it stays invalid
// (calls on it fail softly) instead of reaching the new object.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename T>
class HandleTable {
public:
    // tag tells handle kinds apart (a pen handle is never a valid window handle).
    explicit HandleTable(uint8_t tag) : m_tag(tag) {}

    // 0 (no handle) when the table is full.
    uint64_t Add(std::unique_ptr<T> object)
    {
        uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() >= kMaxSlots)
                return 0;
            slot = static_cast<uint32_t>(m_slots.size());
            m_slots.push_back(Slot{});
        }
        Slot& s = m_slots[slot];
        ++s.generation;
        s.object = std::move(object);
        return Encode(slot, s.generation);
    }

    T* Get(uint64_t handle) const
    {
        const Slot* s = Find(handle);
        return s ? s->object.get() : nullptr;
    }

    // Takes the object out; the handle and every copy of it turn invalid.
    std::unique_ptr<T> Remove(uint64_t handle)
    {
        Slot* s = const_cast<Slot*>(Find(handle));
        if (!s)
            return nullptr;
        std::unique_ptr<T> object = std::move(s->object);
        m_free.push_back(static_cast<uint32_t>(s - m_slots.data()));
        return object;
    }

    template <typename F>
    void ForEach(F&& visit) const
    {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].object)
                visit(Encode(i, m_slots[i].generation), *m_slots[i].object);
    }

    size_t Count() const { return m_slots.size() - m_free.size(); }

private:
    static constexpr size_t kMaxSlots = 0xFFFFFF;
    struct Slot {
        uint32_t generation = 0;
        std::unique_ptr<T> object;
    };
    // tag (8 bits) | generation (32 bits) | slot + 1 (24 bits): never 0, so NULL is never valid.
    uint64_t Encode(uint32_t slot, uint32_t generation) const
    {
        return (uint64_t{m_tag} << 56) | (uint64_t{generation} << 24) | (slot + 1);
    }
    const Slot* Find(uint64_t handle) const
    {
        if ((handle >> 56) != m_tag)
            return nullptr;
        uint64_t low = handle & 0xFFFFFF;
        if (low == 0 || low > m_slots.size())
            return nullptr;
        const Slot& s = m_slots[low - 1];
        if (!s.object || s.generation != static_cast<uint32_t>((handle >> 24) & 0xFFFFFFFF))
            return nullptr;
        return &s;
    }

    uint8_t m_tag;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

}  // namespace platform
