/*
 * Answers icon requests only for the running program's own file, counting and building icons from
 * its icon resources in the resource table.
 */
#include "platform/shell/ExtractIcon.h"

#include <string>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/gdi/Icon.h"
#include "platform/ui/ResourceTable.h"

namespace {

bool IsOwnProgramFile(const std::string& file)
{
    if (file.empty())
        return false;
    std::string normal = platform::core::ResolveInProgramHome(file);
    // Either the resolved program file path or the executable path counts as the program's own
    // file.
    return normal == platform::core::ResolveInProgramHome(platform::core::ProgramFilePath()) ||
           normal == platform::core::ExecutablePath();
}

HICON IconOf(int id)
{
    const platform::ui::FileResource* r = platform::ui::ResourceTable::FindFile(platform::ui::FileResourceKind::Icon, id);
    if (!r)
        return nullptr;
    // Returns null when no icon resource has this id.
    return platform::gdi::CreateIconFromImageBytes(std::vector<uint8_t>(r->bytes, r->bytes + r->size));
}

}  // namespace

UINT ExtractIconEx(LPCSTR file, int index, HICON* large, HICON* small, UINT icons)
{
    if (!file || !IsOwnProgramFile(file))
        return 0;
    std::vector<int> ids = platform::ui::ResourceTable::FileIds(platform::ui::FileResourceKind::Icon);
    // Any other negative index returns 0.
    if (index == -1 && !large && !small)
        return static_cast<UINT>(ids.size());
    if (index < 0)
        return 0;
    UINT done = 0;
    // The loop stops at the last icon or after `icons` entries. With 5 icons, index 3 and icons
    // 10, it returns 2. Entries that stay null still count.
    for (size_t i = static_cast<size_t>(index); i < ids.size() && done < icons; ++i, ++done) {
        // Both sizes come from the one picture a resource icon holds; the display scales them.
        if (large)
            large[done] = IconOf(ids[i]);
        if (small)
            small[done] = IconOf(ids[i]);
    }
    return done;
}
