#include "plants/PlantFactory.h"

#include "plants/Plant.h"
#include "plants/PlantSourceCodeCurrent.h"
#include "plants/PlantSourceCodeGeneral.h"
#include "plants/PlantSourceCodeVoltage.h"
#include "plants/PlantTxtFileCurrent.h"
#include "plants/PlantTxtFileVoltage.h"

#include <map>
#include <new>

namespace {

using PlantMaker = CPlant* (*)();

// Type id -> the class that serves it. The plant families add their rows here as they land.
const std::map<int, PlantMaker>& PlantClasses()
{
    static const std::map<int, PlantMaker> table = {
        // Plants the user gives as a measured response or as an equation text.
        {2, []() -> CPlant* { return new CPlantTxtFileVoltage(); }},
        {16, []() -> CPlant* { return new CPlantSourceCodeGeneral(); }},
        {26, []() -> CPlant* { return new CPlantSourceCodeVoltage(); }},
        {27, []() -> CPlant* { return new CPlantSourceCodeCurrent(); }},
        {38, []() -> CPlant* { return new CPlantTxtFileCurrent(); }},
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
