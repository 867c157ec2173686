// What fills a peak-current-mode set: the power-stage formulas of a family, the fill by a plant and
// the current-loop parameters of the plant class of the set's type.
#include "plants/Trafunci0Plant.h"

#include "plants/PcmcLaw.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/Trafunci.h"

#include <cmath>
#include <memory>

namespace pcmc_set {

int FillFormulas(CTrafunci0& set, PowerStageFamily family)
{
    const double circuit[16] = {set.Vin, set.Vo, set.Fsw, set.R,    set.C,  set.Rc, set.L,   set.RL,
                                set.I,   set.D,  set.Vref, set.Po, set.Ks, set.Nt, set.Rar, set.fc};
    return FillFormulaFunctions(family, set.m_mode, circuit, set.m_fun);
}

int CalcPcmcParameters(CTrafunci0& set, double p1, double p2, double p3, double p4)
{
    if (set.Fsw == 0 || set.L == 0) return 0;
    // The plant class of the set's type decides each value.
    const std::unique_ptr<CPlant> plant(CreatePlant(set.m_plantType));
    if (!plant) return 0;
    // Without a compensating ramp the modulator's gain is finite only where another ramp sets the
    // turn-off: the forward's magnetizing current, or the rise of a current that starts each
    // period from zero.
    const double S = set.S;
    set.S = p1;
    const double Fm = plant->GetPeakCurrent(set.S, p4, set);
    if (!std::isfinite(Fm)) {
        set.S = S;
        return 0;
    }
    set.Fm = Fm;
    set.V31 = plant->GetInputFeedforwardGain(p4, set);
    set.slopeRatio = set.Lm == 0 ? 1.0 : set.Vin * set.S / set.Lm;
    set.ramp = plant->GetRippleValue(p4, p2, set);
    set.kf = plant->GetOutputFeedbackGain(set.S, p4, set);
    set.u = plant->GetRelativeValue(p4, p3, p2, set);
    set.m_parametersValid = 1;
    // The damping of the sampled current loop's double pole at Fsw/2, ωn/Qp = π²·Fsw·(mc·D′ − ½):
    // Fsw·π²/2 at u = 0, falling to 0 as u reaches 1, where the loop starts to oscillate.
    constexpr double kHalfPiSquared = 4.934802200544679;
    set.wp = (2 / (set.u + 1) - 1) * set.Fsw * kHalfPiSquared;
    return 1;
}

int SetLoopData(CTrafunci0& set, int plantType, int mode, double vin, double vo, double fsw, double r,
                double c, double rc, double l, double rl, double i, double d, double vref, double po,
                double nt, double rar, double fcross, double /*unused*/, double p1, double p2,
                double p3, double p4, double lm, double io, double p94, CPlant* plant)
{
    set.Lm = lm;
    set.Io = io;
    set.P94 = p94;
    // The sensor gain is not part of the peak-current-mode data; it keeps its value.
    set.Vin = vin;
    set.Vo = vo;
    set.Fsw = fsw;
    set.R = r;
    set.C = c;
    set.Rc = rc;
    set.L = l;
    set.RL = rl;
    set.I = i;
    set.D = d;
    set.Vref = vref;
    set.Po = po;
    set.Nt = nt;
    set.Rar = rar;
    set.fc = fcross;
    set.m_plantType = plantType;
    set.m_mode = mode;
    if (plant == nullptr || !plant->GetPcmcCode(set)) return 0;
    return CalcPcmcParameters(set, p1, p2, p3, p4);
}

std::function<std::complex<double>(std::complex<double>)> CurrentLoopRatio(const CTrafunci0& set)
{
    std::shared_ptr<const CPlant> plant(CreatePlant(set.m_plantType));
    if (!plant) return {};
    return [plant, set](std::complex<double> s) {
        const pcmc_law::Law law = plant->GetPcmcLaw(s, set, set.S);
        const std::complex<double> Gvd = set.m_fun[0].getValue(s.real(), s.imag());
        const std::complex<double> Gxd = set.m_fun[2].getValue(s.real(), s.imag());
        return law.output * Gvd / (law.duty + law.sensed * Gxd);
    };
}

} // namespace pcmc_set
