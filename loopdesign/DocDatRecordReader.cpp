// How the plants read a design record: the record's reader, installed by the first record made.
#include "loopdesign/DocDat.h"

#include "plants/LoopRecordReader.h"

namespace {

// Answers the plants' questions about a design record by forwarding each one to the CDocDat passed
// in. It holds no state, so one instance serves every record, and the references it returns point
// into that record and last only as long as it does.
class DocDatReader final : public plant_context::RecordReader {
public:
    const CMetaFunci& Sensor(const CDocDat& r) const override { return r.m_sensor; }
    const CMetaFunci& Modulator(const CDocDat& r) const override { return r.m_modulator; }
    const CMetaFunci& Compensator(const CDocDat& r) const override { return r.m_compensator; }
    const CMetaFunci& CurrentSensor(const CDocDat& r) const override { return r.m_currentSensor; }
    const CMetaFunci& PcmcModulator(const CDocDat& r) const override { return r.m_pcmcModulator; }
    double PcmcModulatorGain(const CDocDat& r) const override { return r.PcmcModulatorGain(); }
    const CMetaFunci& Multiplier(const CDocDat& r) const override { return r.m_multiplier; }
    double CrossoverFrequency(const CDocDat& r) const override { return r.m_dat.getFc(); }
    double CompensatorRar(const CDocDat& r) const override { return r.m_ccc.Rar; }
    CPlant* Plant(const CDocDat& r) const override { return r.GetPlant(); }
    std::complex<double> ClosedLoop(const CDocDat& r, std::complex<double> s) const override
    {
        // In a sampled loop only the imaginary part of s counts; otherwise a zero denominator
        // gives 0 and a non-finite quotient NaN.
        return r.EvalClosedLoop(s);
    }
};

} // namespace

void CDocDat::describeToPlants()
{
    static const DocDatReader reader;
    // The comma expression makes the registration a static's initialiser, so it runs once, on the
    // first call, even when threads race; reader must be constructed before it.
    static const bool installed = (plant_context::UseRecordReader(reader), true);
    (void)installed;
}
