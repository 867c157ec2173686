/*
 * Turns a plain element record into an object whose class can answer curve queries. Each factory
 * picks the class from the record's type id and hands it to one shared template that builds and
 * fills the clone. An id without a class of its own falls back to the family's general class, so a
 * clone is returned for every id.
 */
#include "loopdesign/ClassicElements.h"

#include "loopdesign/CompensatorOldDigital.h"
#include "loopdesign/CompensatorOldSourceCode.h"
#include "loopdesign/ModulatorOldDigital.h"
#include "loopdesign/SensorSourceCode.h"

namespace {

// A default-constructed object of class T, then the element copy assignment from the record.
template <class T>
std::unique_ptr<T> cloneAs(const CMetaFunci& record)
{
    auto clone = std::make_unique<T>();
    // The cast selects the assignment of CMetaFunci, since the derived classes only assign from
    // their own type. The object keeps its derived class and so its own Evaluate.
    static_cast<CMetaFunci&>(*clone) = record;
    return clone;
}

} // namespace

std::unique_ptr<CCompensatorOld> CloneCompensatorOld(const CMetaFunci& record)
{
    switch (record.m_type) {
    case 56: case 57:
        return cloneAs<CCompensatorOldDigital>(record);
    case 86: case 87:
        return cloneAs<CCompensatorOldSourceCode>(record);
    default:
        return cloneAs<CCompensatorOld>(record);
    }
}

std::unique_ptr<CSensor> CloneSensor(const CMetaFunci& record)
{
    if (record.m_type == 85) return cloneAs<CSensorSourceCode>(record);
    return cloneAs<CSensor>(record);
}

std::unique_ptr<CModulatorOld> CloneModulatorOld(const CMetaFunci& record)
{
    if (record.m_type == 28) return cloneAs<CModulatorOldDigital>(record);
    return cloneAs<CModulatorOld>(record);
}
