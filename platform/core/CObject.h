/*
 * Each class using the macros gets one static CRuntimeClass holding its name, size, schema,
 * optional creator and a function returning its base's class. A static registration object adds it
 * to the name registry at start-up. IsKindOf and IsSerializable read the class returned by the
 * virtual GetRuntimeClass.
 */
#pragma once
// Run-time class information and dynamic creation in the class library's form.

#include "platform/core/Types.h"

class CObject;
class CArchive;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF marks a class that is not serializable.
    UINT m_wSchema;
    // Null for classes made with IMPLEMENT_DYNAMIC.
    CObject* (*m_pfnCreateObject)();
    // A function rather than a pointer, so the base's class is reached only when called.
    CRuntimeClass* (*m_pfnGetBaseClass)();

    // A new object of this class (the caller owns it), or nullptr when the class is not creatable.
    CObject* CreateObject() const;
    // TRUE when base is this class or one of its ancestors.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // The class registered under the name, or nullptr.
    static CRuntimeClass* FromName(const char* className);
};

namespace platform::core {
// Registers a run-time class for CRuntimeClass::FromName; made by the IMPLEMENT_ macros.
struct RuntimeClassRegistration
{
    explicit RuntimeClassRegistration(CRuntimeClass* runtimeClass);
};
} // namespace platform::core

class CObject
{
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    // True for classes made with IMPLEMENT_SERIAL and a schema other than 0xFFFF.
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
    virtual void Serialize(CArchive&) {}

    static CRuntimeClass* GetThisClass();

protected:
    // Protected: a CObject is made only as the base of another class.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Uses override, so it fits only classes derived from CObject; pair it with an IMPLEMENT_ macro in
// one source file.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass* GetThisClass();                                                                    \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// DECLARE_SERIAL adds nothing to DECLARE_DYNCREATE; the schema comes from IMPLEMENT_SERIAL.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// Defines GetThisClass with its static CRuntimeClass, GetRuntimeClass, and a namespace-scope
// object whose construction registers the class. That object's name is built from the class name,
// so expand it once per class.
#define TROV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                             \
    CRuntimeClass* class_name::GetThisClass()                                                                \
    {                                                                                                        \
        static CRuntimeClass runtimeClass{#class_name, static_cast<int>(sizeof(class_name)), schema, create, \
                                          &base_class_name::GetThisClass};                                   \
        return &runtimeClass;                                                                                \
    }                                                                                                        \
    CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }                \
    static const platform::core::RuntimeClassRegistration trovRegistration_##class_name(                     \
        class_name::GetThisClass());

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    TROV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The creator uses new with the default constructor, so the class needs one; the caller owns the
// object.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() { return new class_name; }                                          \
    TROV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    CObject* class_name::CreateObject() { return new class_name; }                                           \
    TROV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)
