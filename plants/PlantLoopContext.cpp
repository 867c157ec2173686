// What the current-loop, double-loop and peak-current-mode structures read of a loop record.
#include "plants/PlantLoopContext.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

namespace plant_loop_context {

// The loop gain Gp is the gain value of the record's peak-current-mode modulator, the factor by
// which the record itself scales the current-programmed plant in its loop. The record does not
// yet carry the current-sense gain Gi, the waveform scale Ri or the ramp slope Se in a form the
// plants can read: they stay 0, which leaves the sensed-current terms and the ramp out.
bool Pcmc(const CDocDat* record, PcmcValues& values)
{
    if (!record) return false;
    values = PcmcValues{};
    values.Gp = record->m_pcmcModulator.m_sensorGain;
    return true;
}

CPlant* PlantOf(const CDocDat* record) { return record ? record->GetPlant() : nullptr; }

CDocDat* InnerLoopRecordOf(const CPlant& plant) { return plant.m_pDoc ? &plant.m_pDoc->m_innerRecord : nullptr; }

std::complex<double> ClosedLoopOf(CDocDat* record, std::complex<double> s)
{
    return record ? record->EvalClosedLoop(s) : std::complex<double>(0.0, 0.0);
}

} // namespace plant_loop_context
