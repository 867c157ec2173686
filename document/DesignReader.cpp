// How the plants and the loop calculations read the design: the records and the documents of this
// layer, described by one reader that the library installs as it loads, before any record or
// document can be made.
#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "plants/DesignReader.h"
#include "plants/PlantContext.h"

#include <algorithm>

namespace {

class Reader final : public plant_context::DesignReader {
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
        return r.EvalClosedLoop(s);
    }
    void ClosedLoopOnAxis(const CDocDat& r, const double* w, int n, std::complex<double>* out) const override
    {
        // The loop gain the record forms on the way is not wanted: a stretch of it at a time.
        for (int first = 0; first < n; first += plant_context::kStretch) {
            plant_context::Stretch loopGain;
            r.EvalLoopAndClosedLoopOnAxis(w + first, std::min(plant_context::kStretch, n - first), loopGain.data(),
                                          out + first);
        }
    }

    LoopDesignContext Context(CCtrolDoc& d) const override { return d.GetLoopDesignContext(); }
    CCtrolDoc* ActiveDesign() const override { return GetActiveCtrolDoc(); }
};

[[maybe_unused]] const bool g_installed = [] {
    static const Reader reader;
    plant_context::UseDesignReader(reader);
    return true;
}();

} // namespace
