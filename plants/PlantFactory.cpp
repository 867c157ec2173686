/*
 * Turns a numeric type id into a newly allocated plant object. A constant table maps each id to a
 * small function that constructs the matching class, and CreatePlant looks the id up, calls that
 * function and stamps the id on the result. Callers see only the CPlant base, so a new plant class
 * needs its header and one table row here. The table is shared by all calls and is not changed
 * after it is built.
 */
#include "plants/PlantFactory.h"

#include "plants/Plant.h"
#include "plants/PlantSourceCodeCurrent.h"
#include "plants/PlantSourceCodeGeneral.h"
#include "plants/PlantSourceCodeVoltage.h"
#include "plants/PlantTxtFileCurrent.h"
#include "plants/PlantTxtFileVoltage.h"
#include "plants/PlantBoostCurrent.h"
#include "plants/PlantBoostDCS_VMC.h"
#include "plants/PlantBoostDiode.h"
#include "plants/PlantBoostLCS_VMC.h"
#include "plants/PlantBoostPFCConstantPower.h"
#include "plants/PlantBoostPFCResistive.h"
#include "plants/PlantBoostPCMC.h"
#include "plants/PlantBoostVoltage.h"
#include "plants/PlantBuckBoostCurrent.h"
#include "plants/PlantBuckBoostDiode.h"
#include "plants/PlantBuckBoostLCS_VMC.h"
#include "plants/PlantBuckBoostPCMC.h"
#include "plants/PlantBuckBoostVoltage.h"
#include "plants/PlantBuckCurrent.h"
#include "plants/PlantBuckLCS_VMC.h"
#include "plants/PlantBuckPCMC.h"
#include "plants/PlantBuckVoltage.h"
#include "plants/PlantFlybackDCS_VMC.h"
#include "plants/PlantFlybackDiode.h"
#include "plants/PlantFlybackPCMC.h"
#include "plants/PlantFlybackVoltage.h"
#include "plants/PlantForwardCurrent.h"
#include "plants/PlantForwardLCS_VMC.h"
#include "plants/PlantForwardPCMC.h"
#include "plants/PlantForwardVoltage.h"
#include "plants/PlantDualActiveBridgeCurrentERL.h"
#include "plants/PlantDualActiveBridgeERL.h"
#include "plants/PlantDualActiveBridgeRL.h"
#include "plants/PlantPhaseShifted.h"

#include <map>
#include <new>

namespace {

using PlantMaker = CPlant* (*)();

// Type id -> the class that serves it. The plant families add their rows here as they land.
const std::map<int, PlantMaker>& PlantClasses()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each id must be unique: a map keeps only one of two rows with the same key and
    // reports no error. The order of the rows has no effect on the lookup. The written return type
    // CPlant* is needed, because a lambda returning a derived pointer would not convert to
    // PlantMaker.
    static const std::map<int, PlantMaker> table = {
        // Plants the user gives as a measured response or as an equation text.
        {2, []() -> CPlant* { return new CPlantTxtFileVoltage(); }},
        {16, []() -> CPlant* { return new CPlantSourceCodeGeneral(); }},
        {26, []() -> CPlant* { return new CPlantSourceCodeVoltage(); }},
        {27, []() -> CPlant* { return new CPlantSourceCodeCurrent(); }},
        {38, []() -> CPlant* { return new CPlantTxtFileCurrent(); }},
        {3, []() -> CPlant* { return new CPlantBuckVoltage(); }},
        {5, []() -> CPlant* { return new CPlantBoostVoltage(); }},
        {6, []() -> CPlant* { return new CPlantBuckCurrent(); }},
        {7, []() -> CPlant* { return new CPlantBoostCurrent(); }},
        {8, []() -> CPlant* { return new CPlantBoostDiode(); }},
        {9, []() -> CPlant* { return new CPlantBuckBoostVoltage(); }},
        {10, []() -> CPlant* { return new CPlantBuckBoostCurrent(); }},
        {11, []() -> CPlant* { return new CPlantBuckBoostDiode(); }},
        {40, []() -> CPlant* { return new CPlantBuckLCS_VMC(); }},
        {41, []() -> CPlant* { return new CPlantBoostLCS_VMC(); }},
        {42, []() -> CPlant* { return new CPlantBoostDCS_VMC(); }},
        {43, []() -> CPlant* { return new CPlantBuckBoostLCS_VMC(); }},
        {52, []() -> CPlant* { return new CPlantBoostPFCResistive(); }},
        {53, []() -> CPlant* { return new CPlantBoostPFCConstantPower(); }},
        {80, []() -> CPlant* { return new CPlantBuckPCMC(); }},
        {81, []() -> CPlant* { return new CPlantBoostPCMC(); }},
        {82, []() -> CPlant* { return new CPlantBuckBoostPCMC(); }},
        {12, []() -> CPlant* { return new CPlantFlybackVoltage(); }},
        {13, []() -> CPlant* { return new CPlantFlybackDiode(); }},
        {45, []() -> CPlant* { return new CPlantFlybackDCS_VMC(); }},
        {83, []() -> CPlant* { return new CPlantFlybackPCMC(); }},
        {32, []() -> CPlant* { return new CPlantForwardVoltage(); }},
        {33, []() -> CPlant* { return new CPlantForwardCurrent(); }},
        {46, []() -> CPlant* { return new CPlantForwardLCS_VMC(); }},
        {84, []() -> CPlant* { return new CPlantForwardPCMC(); }},
        {301, []() -> CPlant* { return new CPlantPhaseShifted(); }},
        {302, []() -> CPlant* { return new CPlantDualActiveBridgeRL(); }},
        {303, []() -> CPlant* { return new CPlantDualActiveBridgeERL(); }},
        {304, []() -> CPlant* { return new CPlantDualActiveBridgeCurrentERL(); }},
    };
    return table;
}

} // namespace

CPlant* CreatePlant(int typeId)
{
    CPlant* plant = nullptr;
    const auto& table = PlantClasses();
    // A lookup with find leaves the table unchanged and tells an unknown id apart from a listed
    // one.
    const auto it = table.find(typeId);
    try {
        // An object is constructed only for the requested id, since the table holds functions and
        // not instances. For 303 the row's function returns a CPlantDualActiveBridgeERL.
        plant = it != table.end() ? it->second() : new CPlant();
    } catch (const std::bad_alloc&) {
        // Only a failed allocation becomes null; another exception from a constructor passes on to
        // the caller.
        return nullptr;
    }
    // The id is written after construction, so a constructor cannot rely on it. It also keeps an
    // unlisted id readable on the plain CPlant.
    if (plant) plant->m_type = typeId;
    return plant;
}
