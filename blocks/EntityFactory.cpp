/*
 * Maps a block type number to a newly built block that the caller owns. Type 0 is built from the
 * converter alone; types 2, 4 and 6 also receive their number.
 */
#include "blocks/EntityFactory.h"

#include "blocks/Unifilar.h"
#include "threephase/EMIFilter.h"
#include "threephase/SensorVoltageE.h"
#include "threephase/Synch.h"

std::unique_ptr<CEntity> CreateEntity(int type, CConverter* converter)
{
    switch (type) {
    case 0:
        return std::make_unique<CUnifilar>(converter);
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
