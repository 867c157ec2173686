/*
 * Holds the class registry and walks the chain of class records behind the type tests. Registrars
 * fill a map from name to record through Register; FromName reads it, and creation by name goes
 * through FromName to the record's create function.
 */
#include "platform/base/Object.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

// A local static is built at first use, so registrars in other source files can call Register
// before this file's own globals are set up.
std::map<std::string, const CRuntimeClass*>& registry()
{
    static std::map<std::string, const CRuntimeClass*> r;
    return r;
}

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

bool CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// Compares record addresses up the base chain, starting with the class itself, so a class counts
// as derived from itself. A null base gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base) return true;
    }
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* cls)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className) return nullptr;
    // The root class has no registrar, so its name is answered here instead of from the map.
    if (std::string(className) == "CObject") return &CObject::classCObject;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(className);
    return it == registry().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    // FromName has released the registry lock when the object is built, so a constructor may look
    // up classes itself.
    const CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

namespace dv::detail {
void BadDowncast(const char* to, const CObject* from)
{
    std::fprintf(stderr, "STATIC_DOWNCAST: a %s is not a %s\n", from->GetRuntimeClass()->m_lpszClassName, to);
    std::abort();
}
} // namespace dv::detail
