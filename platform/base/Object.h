/*
 * Gives classes under CObject a static record with name, size, schema, create function and base,
 * and the macros that declare, define and register it. A DECLARE macro goes in the class body and
 * the matching IMPLEMENT macro in one source file, where a static registrar enters the record by
 * name when the program or library loads. GetRuntimeClass returns the record of the object's real
 * class, and the downcasts test it with IsKindOf before they cast.
 */
#pragma once
// CObject with run-time classes: class name and schema, dynamic creation by name, IsKindOf and
// checked downcasts. Each library registers its classes statically when it is loaded.
#include "platform/base/Types.h"

class CObject;
class CArchive;

// The IMPLEMENT macros fill this struct by position, so the order of the fields must stay as it
// is.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF marks a class that cannot be serialized; IsSerializable tests for exactly this value.
    UINT m_wSchema;
    // Null for classes that cannot be created by name; CreateObject then returns null.
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Registry of classes by name, filled by the IMPLEMENT_* macros.
    static const CRuntimeClass* FromName(const char* className);
    static CObject* CreateObject(const char* className);
    static void Register(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* StaticRuntimeClass() { return &classCObject; }

protected:
    // Protected, so that a bare CObject can be neither made nor copied from outside; derived
    // classes still get their default copies.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace dv::detail {
struct ClassRegistrar {
    explicit ClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};
} // namespace dv::detail

// Pastes the name into the member's name, so RUNTIME_CLASS(CFoo) is &CFoo::classCFoo. A name
// qualified with a namespace does not paste.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the class in its public section, so members declared after it need their own access word.
#define DECLARE_DYNAMIC(class_name)                                   \
public:                                                               \
    static const CRuntimeClass class##class_name;                     \
    static const CRuntimeClass* StaticRuntimeClass() { return &class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                 \
    DECLARE_DYNAMIC(class_name)                                       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define DV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)             \
    const CRuntimeClass class_name::class##class_name = {                                  \
        #class_name, static_cast<int>(sizeof(class_name)), schema, create,                 \
        RUNTIME_CLASS(base_class_name)};                                                   \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    static const dv::detail::ClassRegistrar dvRegistrar_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    DV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor. The new object belongs to whoever called CreateObject.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                             \
    CObject* class_name::CreateObject() { return new class_name; }                   \
    DV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                       \
    CObject* class_name::CreateObject() { return new class_name; }                   \
    DV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// Checked downcasts: null when the object is not of that class.
template <class T>
T* DvDynamicDowncast(CObject* p)
{
    // T needs its own DECLARE macro. Without one, StaticRuntimeClass is inherited from the base,
    // and the test would pass for a plain base object.
    return (p && p->IsKindOf(T::StaticRuntimeClass())) ? static_cast<T*>(p) : nullptr;
}
template <class T>
const T* DvDynamicDowncast(const CObject* p)
{
    return (p && p->IsKindOf(T::StaticRuntimeClass())) ? static_cast<const T*>(p) : nullptr;
}

#define DYNAMIC_DOWNCAST(class_name, object) DvDynamicDowncast<class_name>(object)
// Like DYNAMIC_DOWNCAST, but a wrong class is a programming error and aborts.
#define STATIC_DOWNCAST(class_name, object) dv::detail::StaticDowncast<class_name>(object)

namespace dv::detail {
[[noreturn]] void BadDowncast(const char* to, const CObject* from);
template <class T, class P>
auto StaticDowncast(P* p)
{
    auto* r = DvDynamicDowncast<T>(p);
    // A null pointer passes through as null; only an object of the wrong class aborts. P keeps its
    // const, which picks the matching DvDynamicDowncast.
    if (p && !r) BadDowncast(T::StaticRuntimeClass()->m_lpszClassName, p);
    return r;
}
} // namespace dv::detail
