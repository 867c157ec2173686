#include "plants/PlantFactory.h"

#include "plants/Plant.h"
#include "plants/PlantBoostCurrent.h"
#include "plants/PlantBoostDCS_VMC.h"
#include "plants/PlantBoostDiode.h"
#include "plants/PlantBoostLCS_VMC.h"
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
    static const std::map<int, PlantMaker> table = {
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
        {80, []() -> CPlant* { return new CPlantBuckPCMC(); }},
        {81, []() -> CPlant* { return new CPlantBoostPCMC(); }},
        {82, []() -> CPlant* { return new CPlantBuckBoostPCMC(); }},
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
    const auto it = table.find(typeId);
    try {
        plant = it != table.end() ? it->second() : new CPlant();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (plant) plant->m_type = typeId;
    return plant;
}
