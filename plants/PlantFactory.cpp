#include "plants/PlantFactory.h"

#include "plants/Plant.h"

#include <map>
#include <new>

namespace {

using PlantMaker = CPlant* (*)();

// Type id -> the class that serves it. The plant families add their rows here as they land.
const std::map<int, PlantMaker>& PlantClasses()
{
    static const std::map<int, PlantMaker> table = {};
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
