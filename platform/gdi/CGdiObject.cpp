/*
 * Keeps two process-wide tables: a map from each handle to the wrapper that owns it, and a list of
 * temporary wrappers. Attach records a wrapper in the map. Detach removes the entry only while it
 * still points to that wrapper. DeleteObject frees the GDI object only when the wrapper is the
 * registered owner, so temporaries, which are never registered, free nothing.
 * DeleteTemporaryObjects clears the list, and the list's deleter nulls each handle before deleting
 * the wrapper, so its destructor frees nothing.
 */
#include "platform/gdi/CGdiObject.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent()
{
    static std::unordered_map<HGDIOBJ, CGdiObject*> map;
    return map;
}

// A temporary wrapper never owns its handle.
struct ReleaseTemporary {
    void operator()(CGdiObject* wrapper) const
    {
        wrapper->m_hObject = nullptr;
        delete wrapper;
    }
};
using TemporaryList = std::vector<std::unique_ptr<CGdiObject, ReleaseTemporary>>;

TemporaryList& Temporary()
{
    static TemporaryList list;
    return list;
}

}  // namespace

namespace platform::gdi {

CGdiObject* FindPermanent(HGDIOBJ object)
{
    auto it = Permanent().find(object);
    return it == Permanent().end() ? nullptr : it->second;
}

void AddTemporary(CGdiObject* wrapper) { Temporary().emplace_back(wrapper); }

void DeleteTemporaryObjects() { Temporary().clear(); }

}  // namespace platform::gdi

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    // A second wrapper attaching the same handle replaces the first in the map, so only the later
    // one will delete the object.
    Permanent()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object) {
        auto it = Permanent().find(object);
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Ownership is checked before Detach, because Detach erases the map entry that proves it.
    bool permanent = platform::gdi::FindPermanent(m_hObject) == this;
    HGDIOBJ object = Detach();
    return permanent ? ::DeleteObject(object) : TRUE;
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return platform::gdi::WrapperOf<CGdiObject>(object); }
