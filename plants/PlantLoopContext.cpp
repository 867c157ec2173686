// What the current-loop, double-loop and peak-current-mode structures read of a loop record.
#include "plants/PlantLoopContext.h"

#include "core/MetaFunci.h"
#include "plants/LoopRecordReader.h"
#include "plants/Plant.h"

namespace plant_loop_context {

using plant_context::Designs;
using plant_context::Records;
using plant_context::RecordReader;

// The loop gain Gp is the attenuation of the record's peak-current-mode modulator, the factor by
// which the record itself scales the current-programmed plant in its loop.
// The current sensor of a peak-current-mode loop is a sensing resistance Rs (kind 73, which keeps
// Rs as its sensor gain). The same Rs is the gain the plant's small-signal set is built with, so
// it is both the current-sense gain Gi of the model and the scale Ri that turns the inductor
// current into the sensed-current waveform. The compensation-ramp slope Se is the first parameter
// of the peak-current modulator (kind 72 keeps Se and the attenuation in M6 and M8). Empty
// elements hold 0 there, which leaves the sensed-current terms and the ramp out.
bool Pcmc(const CDocDat* record, PcmcValues& values)
{
    if (!record) return false;
    values = PcmcValues{};
    const RecordReader& records = Records();
    values.Gp = records.PcmcModulatorGain(*record);
    values.Gi = records.CurrentSensor(*record).m_sensorGain;
    values.Ri = records.CurrentSensor(*record).m_sensorGain;
    values.Se = records.PcmcModulator(*record).m_Mn[6];
    return true;
}

CPlant* PlantOf(const CDocDat* record) { return record ? Records().Plant(*record) : nullptr; }

CDocDat* InnerLoopRecordOf(const CPlant& plant) { return plant.m_pDoc ? Designs().InnerRecord(*plant.m_pDoc) : nullptr; }

CDocDat* OuterLoopRecordOf(const CPlant& plant) { return plant.m_pDoc ? Designs().OuterRecord(*plant.m_pDoc) : nullptr; }

std::complex<double> ClosedLoopOf(CDocDat* record, std::complex<double> s)
{
    return record ? Records().ClosedLoop(*record, s) : std::complex<double>(0.0, 0.0);
}

} // namespace plant_loop_context
