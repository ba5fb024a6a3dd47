/*
 * Keeps a list of the classes registered by the IMPLEMENT_ macros for lookup by name, and walks
 * base-class links for kind tests.
 */
#include "platform/core/CObject.h"

#include <cstring>
#include <vector>

namespace {
std::vector<CRuntimeClass*>& Registry()
{
    // A function-local static exists before first use, so registrations made during static
    // initialisation of other files find it ready.
    static std::vector<CRuntimeClass*> classes;
    return classes;
}
} // namespace

namespace platform::core {
RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* runtimeClass)
{
    Registry().push_back(runtimeClass);
}
} // namespace platform::core

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Follows base links until one is missing; CObject's class has none, which ends the walk.
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    for (CRuntimeClass* c : Registry()) {
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    }
    // CObject's class is not made through the macros, so it is not in the registry and is matched
    // by name here.
    if (std::strcmp(className, "CObject") == 0)
        return CObject::GetThisClass();
    return nullptr;
}

CRuntimeClass* CObject::GetThisClass()
{
    static CRuntimeClass runtimeClass{"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
    return &runtimeClass;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
