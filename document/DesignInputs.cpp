#include "document/DesignInputs.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

SingleLoopInput::SingleLoopInput() : plant(CreatePlant(0)) {}
SingleLoopInput::~SingleLoopInput() = default;
