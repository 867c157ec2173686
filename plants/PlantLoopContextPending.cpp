// What the plant structures read of a design record; answers "nothing" until the record lands.
#include "plants/PlantLoopContext.h"

namespace plant_loop_context {

bool Pcmc(const CDocDat*, PcmcValues&) { return false; }
CPlant* PlantOf(const CDocDat*) { return nullptr; }
CDocDat* InnerLoopRecordOf(const CPlant&) { return nullptr; }
std::complex<double> ClosedLoopOf(CDocDat*, std::complex<double>) { return {0.0, 0.0}; }

} // namespace plant_loop_context
