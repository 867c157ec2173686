#include "blocks/EntityFactory.h"

#include "blocks/ConverterEntity.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/PlantNovel.h"
#include "blocks/Unifilar.h"

std::unique_ptr<CEntity> CreateEntity(int type, CConverter* converter)
{
    switch (type) {
    case 0:
        return std::make_unique<CUnifilar>(converter);
    case 1:
        return std::make_unique<CPlantNovel>(converter);
    case 9:
        return std::make_unique<CConverterEntityWithoutRi>(converter);
    case 11:
        return std::make_unique<CConverterEntityWithoutRv>(converter);
    case 13:
        return std::make_unique<CConverterEntity>(converter);
    default:
        return nullptr;
    }
}
