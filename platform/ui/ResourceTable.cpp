/*
 * Keeps a process-wide list of registered resource bundles and answers id lookups by scanning them
 * in registration order, so the first bundle holding an id wins. The first lookup or registration
 * registers the layer's own bundle, which puts it ahead of any program bundle. Registering also
 * installs the string loader through which CString reads string ids from this table.
 */
#include "platform/ui/ResourceTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/CString.h"

namespace platform::ui {

namespace {

// Holds pointers only, so each registered bundle must stay alive while lookups can run.
std::vector<const ResourceBundle*>& Bundles()
{
    static std::vector<const ResourceBundle*> bundles;
    return bundles;
}

// The layer's own bundle is there before anything is looked up or registered, so it comes first
// even when the program registers its bundle while statics are being made.
void EnsureLayerResources()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;  // before the call: registering the layer's bundle comes back here
    RegisterLayerResources();
}

// One scan for each record kind, chosen by member pointers: list names the array, count its length
// and key the id field. For example, FindMenu passes &ResourceBundle::menus,
// &ResourceBundle::menuCount and &MenuResource::id.
template <class T, class Key>
const T* Find(const T* ResourceBundle::*list, int ResourceBundle::*count, Key T::*key, Key id)
{
    EnsureLayerResources();
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->*count; ++i)
            if ((b->*list)[i].*key == id)
                return &(b->*list)[i];
    return nullptr;
}

bool LoadFromTable(UINT id, std::string& text)
{
    const StringResource* r = ResourceTable::FindString(id);
    if (!r)
        return false;
    text = r->text;
    return true;
}

}  // namespace

void ResourceTable::Register(const ResourceBundle& bundle)
{
    EnsureLayerResources();
    auto& bundles = Bundles();
    // The duplicate check compares addresses, so a second, separate bundle with equal contents
    // would still be added.
    if (std::find(bundles.begin(), bundles.end(), &bundle) == bundles.end())
        bundles.push_back(&bundle);
    core::SetStringLoader(&LoadFromTable);  // CString::LoadString reads this table
}

bool ResourceTable::IsRegistered(const char* bundleName)
{
    EnsureLayerResources();
    const auto& bundles = Bundles();
    // A null name matches nothing, and unnamed bundles are skipped.
    return bundleName && std::any_of(bundles.begin(), bundles.end(), [bundleName](const ResourceBundle* b) {
               return b->name && std::strcmp(b->name, bundleName) == 0;
           });
}

const DialogResource* ResourceTable::FindDialog(int id)
{
    return Find(&ResourceBundle::dialogs, &ResourceBundle::dialogCount, &DialogResource::id, id);
}

const MenuResource* ResourceTable::FindMenu(int id)
{
    return Find(&ResourceBundle::menus, &ResourceBundle::menuCount, &MenuResource::id, id);
}

const ToolbarResource* ResourceTable::FindToolbar(int id)
{
    return Find(&ResourceBundle::toolbars, &ResourceBundle::toolbarCount, &ToolbarResource::id, id);
}

const StringResource* ResourceTable::FindString(UINT id)
{
    return Find(&ResourceBundle::strings, &ResourceBundle::stringCount, &StringResource::id, id);
}

const AcceleratorResource* ResourceTable::FindAccelerators(int id)
{
    return Find(&ResourceBundle::accelerators, &ResourceBundle::acceleratorCount, &AcceleratorResource::id, id);
}

// Written out by hand rather than through Find, because a file matches on two fields, kind and id.
const FileResource* ResourceTable::FindFile(FileResourceKind kind, int id)
{
    EnsureLayerResources();
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->fileCount; ++i)
            if (b->files[i].kind == kind && b->files[i].id == id)
                return &b->files[i];
    return nullptr;
}

std::vector<int> ResourceTable::FileIds(FileResourceKind kind)
{
    EnsureLayerResources();
    std::vector<int> ids;
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->fileCount; ++i)
            if (b->files[i].kind == kind)
                ids.push_back(b->files[i].id);
    // Sorting and then unique drops ids repeated across bundles: {5, 2, 5} becomes {2, 5}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace platform::ui
