#include "threephase/EntityFactory.h"

#include "blocks/ConverterEntity.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/PlantNovel.h"
#include "blocks/Unifilar.h"
#include "threephase/CompensatorCurrent.h"
#include "threephase/CompensatorVoltage.h"
#include "threephase/Control.h"
#include "threephase/Modulator.h"
#include "threephase/SensorCurrent.h"
#include "threephase/SensorVoltageVo.h"
#include "threephase/EMIFilter.h"
#include "threephase/SensorVoltageE.h"
#include "threephase/Synch.h"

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
    case 3:
        return std::make_unique<CSensorCurrent>(converter);
    case 5:
        return std::make_unique<CSensorVoltageVo>(converter);
    case 7:
        return std::make_unique<CControl>(converter);
    case 8:
        return std::make_unique<CModulator>(converter);
    case 10:
        return std::make_unique<CCompensatorCurrent>(converter);
    case 12:
        return std::make_unique<CCompensatorVoltage>(converter);
    case 2:
        return std::make_unique<CEMIFilter>(type, converter);
    case 4:
        return std::make_unique<CSensorVoltageE>(type, converter);
    case 6:
        return std::make_unique<CSynch>(type, converter);
    default:
        return nullptr;
    }
}
