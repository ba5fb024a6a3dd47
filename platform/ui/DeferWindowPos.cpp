// Deferred positioning. Windows here are moved one after the other when the batch ends; nothing
// paints in between, so the batch looks as one change.

#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/ui/WindowApi.h"

namespace {

using Batch = std::vector<WINDOWPOS>;

platform::HandleTable<Batch>& Batches()
{
    static platform::HandleTable<Batch> table{0x44};
    return table;
}

uint64_t Key(HDWP batch) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(batch)); }

}  // namespace

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0)
        return nullptr;
    auto batch = std::make_unique<Batch>();
    batch->reserve(static_cast<size_t>(count));
    return reinterpret_cast<HDWP>(static_cast<uintptr_t>(Batches().Add(std::move(batch))));
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Batch* b = Batches().Get(Key(batch));
    if (!b)
        return nullptr;
    if (!IsWindow(hwnd)) {
        Batches().Remove(Key(batch));
        return nullptr;
    }
    b->push_back(WINDOWPOS{hwnd, insertAfter, x, y, width, height, flags});
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch)
{
    std::unique_ptr<Batch> b = Batches().Remove(Key(batch));
    if (!b)
        return FALSE;
    BOOL ok = TRUE;
    for (const WINDOWPOS& p : *b)
        ok = SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags) && ok;
    return ok;
}
