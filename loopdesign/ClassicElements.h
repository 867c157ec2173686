#pragma once
// Clone factories of the classic elements: a new object of the class that serves the record's
// type id, assigned from the record (every field, table, equation text and digital record). The
// caller owns the clone; nothing done to it reaches the record.
#include "loopdesign/CompensatorOld.h"
#include "loopdesign/ModulatorOld.h"
#include "loopdesign/Sensor.h"

#include <memory>

// CCompensatorOldDigital for 56 and 57, CCompensatorOldSourceCode for 86 and 87, else
// CCompensatorOld.
std::unique_ptr<CCompensatorOld> CloneCompensatorOld(const CMetaFunci& record);
// CSensorSourceCode for 85, else CSensor.
std::unique_ptr<CSensor> CloneSensor(const CMetaFunci& record);
// CModulatorOldDigital for 28, else CModulatorOld.
std::unique_ptr<CModulatorOld> CloneModulatorOld(const CMetaFunci& record);
