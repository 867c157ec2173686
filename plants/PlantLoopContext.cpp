// What the current-loop, double-loop and peak-current-mode structures read of a loop record.
#include "plants/PlantLoopContext.h"

#include "core/MetaFunci.h"
#include "plants/DesignReader.h"
#include "plants/Plant.h"

#include <cmath>

namespace plant_loop_context {

using plant_context::DesignReader;
using plant_context::Reader;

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
    const DesignReader& reader = Reader();
    values.Gp = reader.PcmcModulatorGain(*record);
    values.Gi = reader.CurrentSensor(*record).m_sensorGain;
    values.Ri = reader.CurrentSensor(*record).m_sensorGain;
    values.Se = reader.PcmcModulator(*record).m_Mn[6];
    return true;
}

CPlant* PlantOf(const CDocDat* record) { return record ? Reader().Plant(*record) : nullptr; }

CDocDat* InnerLoopRecordOf(const CPlant& plant)
{
    return plant.m_pDoc ? Reader().Context(*plant.m_pDoc).inner : nullptr;
}

CDocDat* OuterLoopRecordOf(const CPlant& plant)
{
    return plant.m_pDoc ? Reader().Context(*plant.m_pDoc).outer : nullptr;
}

std::complex<double> ClosedLoopOf(CDocDat* record, std::complex<double> s)
{
    return record ? Reader().ClosedLoop(*record, s) : std::complex<double>(0.0, 0.0);
}

namespace {

using cplx = std::complex<double>;

// Multiplier kinds.
constexpr int kMultiplier = 61;
constexpr int kMultiplierResistive = 62; // output through Rmo over the line resistor Rac

// s^0 coefficient of the element's own numerator (polynomial 2, s^4 first).
double constantGain(const CMetaFunci& e) { return e.m_poly[2][CMetaFunci::kPolyLength - 1]; }

} // namespace

cplx EvalMultiplierPath(cplx s, const CDocDat* outer, const CDocDat* inner)
{
    if (!outer || !inner) return {0.0, 0.0};
    const CMetaFunci& m = Reader().Multiplier(*outer);
    double km = 0;
    if (m.m_type == kMultiplier) km = m.m_KB;
    else if (m.m_type == kMultiplierResistive) km = m.m_Rac != 0 ? m.m_Rmo / m.m_Rac : 0.0;
    const CPlant* p = Reader().Plant(*inner);
    // The line current the multiplier commands is Vea·|vin|·KB·Km/(a²·Hi): its power changes
    // with Vea by Vin²·KB·Km/(a²·Hi), which the output stage turns into Vo through 1/Vo. With the
    // feed-forward a is KFF·Vin, the same feed-forward voltage the line waveforms divide by, and
    // Vin cancels; without it a is 1 and the power follows Vin².
    const double Hi = constantGain(Reader().Sensor(*inner));
    const double g = m.m_feedForward != 0 ? m.m_KFF * Hi * m.m_KFF * p->m_Vo
                                          : Hi * p->m_Vo / (p->GetParamB() * p->GetParamB());
    if (g == 0 || !std::isfinite(g)) return {0.0, 0.0};
    return p->EvalPfcFunc(s, km * m.m_Km / g);
}

cplx EvalInnerLoopTerm(cplx s, const CDocDat* inner)
{
    if (!inner) return {0.0, 0.0};
    const CPlant* p = Reader().Plant(*inner);
    if (!p->m_modelsBuilt) return {0.0, 0.0};
    return p->EvalDoubleLoopFunc(s, Reader().ClosedLoop(*inner, s));
}

void EvalInnerLoopTermOnAxis(const double* w, int n, cplx* out, const CDocDat* inner)
{
    const CPlant* p = inner ? Reader().Plant(*inner) : nullptr;
    if (!p || !p->m_modelsBuilt) {
        for (int i = 0; i < n; ++i) out[i] = {0.0, 0.0};
        return;
    }
    Reader().ClosedLoopOnAxis(*inner, w, n, out);
    for (int i = 0; i < n; ++i) out[i] = p->EvalDoubleLoopFunc({0.0, w[i]}, out[i]);
}

double GetInnerLineFrequency(const CMetaFunci& element)
{
    return element.m_pDoc ? Reader().Plant(*Reader().Context(*element.m_pDoc).inner)->m_fline : 0.0;
}

double GetInnerSwitchingFrequency(const CMetaFunci& element)
{
    return element.m_pDoc ? Reader().Plant(*Reader().Context(*element.m_pDoc).inner)->m_Fsw : 0.0;
}

} // namespace plant_loop_context
