/*
 * Fills the plant slots of the dialog inputs with factory plants of type 0 as a start, and lets a
 * slot later take over another plant's class, type and data.
 */
#include "document/DesignInputs.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <typeinfo>

SingleLoopInput::SingleLoopInput() : plant(CreatePlant(0)) {}
SingleLoopInput::~SingleLoopInput() = default;

DoubleLoopInput::DoubleLoopInput() : plant(CreatePlant(0)), outerPlant(CreatePlant(0)) {}
DoubleLoopInput::~DoubleLoopInput() = default;

PeakInput::PeakInput() : outerPlant(CreatePlant(0)), innerPlant(CreatePlant(0)) {}
PeakInput::~PeakInput() = default;

PfcInput::PfcInput() : plant(CreatePlant(0)), secondPlant(CreatePlant(0)) {}
PfcInput::~PfcInput() = default;

void CopyPlantInto(std::unique_ptr<CPlant>& slot, const CPlant& source)
{
    if (slot.get() == &source) return;
    if (!slot || typeid(*slot) != typeid(source) || slot->m_type != source.m_type) {
        // Assignment can't change an object's class, so the slot gets a new object first; where
        // the factory answers null, type 0 stands in.
        std::unique_ptr<CPlant> fresh(CreatePlant(source.m_type));
        if (!fresh) fresh.reset(CreatePlant(0));
        slot = std::move(fresh);
    }
    *slot = source;
}
