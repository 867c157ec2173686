#include "blocks/EntityFactory.h"

#include "blocks/Unifilar.h"

std::unique_ptr<CEntity> CreateEntity(int type, CConverter* converter)
{
    switch (type) {
    case 0:
        return std::make_unique<CUnifilar>(converter);
    default:
        return nullptr;
    }
}
