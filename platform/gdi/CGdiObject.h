#pragma once
// Owning wrappers of GDI handles. A wrapper deletes its object when destroyed; FromHandle gives
// the permanent wrapper of a handle, or a temporary one that the idle loop frees (never store it).

#include "platform/gdi/Gdi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    static CGdiObject* FromHandle(HGDIOBJ object);
};

namespace platform::gdi {
// Frees the temporary wrappers FromHandle made (CWinApp's idle processing calls it).
void DeleteTemporaryObjects();
// The permanent or temporary wrapper of a handle, of the given wrapper class.
template <typename T>
T* WrapperOf(HGDIOBJ object);
CGdiObject* FindPermanent(HGDIOBJ object);
void AddTemporary(CGdiObject* wrapper);
}  // namespace platform::gdi

template <typename T>
T* platform::gdi::WrapperOf(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    if (CGdiObject* permanent = FindPermanent(object))
        return static_cast<T*>(permanent);
    T* temporary = new T;  // owned by the temporary list until the next idle
    temporary->m_hObject = object;
    AddTemporary(temporary);
    return temporary;
}
