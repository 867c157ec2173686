// CTrafunci0's operations that the plant classes answer: the power-stage formulas of a family, the
// fill by a plant and the current-loop parameters of the plant class of the set's type.
#include "core/Trafunci0.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/Trafunci.h"

#include <memory>

int CTrafunci0::FillFormulas(PowerStageFamily family)
{
    const double circuit[16] = {Vin, Vo, Fsw, R, C, Rc, L, RL, I, D, Vref, Po, Ks, Nt, Rar, fc};
    return FillFormulaFunctions(family, m_mode, circuit, m_fun);
}

int CTrafunci0::CalcPcmcParameters(double p1, double p2, double p3, double p4)
{
    if (p4 == 0 || Fsw == 0 || L == 0) return 0;
    // The plant class of the set's type decides each value.
    const std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
    if (!plant) return 0;
    S = p1;
    Fm = plant->GetPeakCurrent(S, p4, *this);
    V31 = plant->GetInputFeedforwardGain(p4, *this);
    slopeRatio = Lm == 0 ? 1.0 : Vin * S / Lm;
    ramp = plant->GetRippleValue(p4, p2, *this);
    kf = plant->GetOutputFeedbackGain(S, p4, *this);
    u = plant->GetRelativeValue(p4, p3, p2, *this);
    m_parametersValid = 1;
    // The sampling pole of the current loop, Fsw·π²/2 at u = 0, closing to 0 as u reaches 1.
    constexpr double kHalfPiSquared = 4.934802200544679;
    wp = (2 / (u + 1) - 1) * Fsw * kHalfPiSquared;
    return 1;
}

int CTrafunci0::SetLoopData(int plantType, int mode, double vin, double vo, double fsw, double r,
                            double c, double rc, double l, double rl, double i, double d,
                            double vref, double po, double nt, double rar, double fcross,
                            double /*unused*/, double p1, double p2, double p3, double p4,
                            double lm, double io, double p94, CPlant* plant)
{
    Lm = lm;
    Io = io;
    P94 = p94;
    // The sensor gain is not part of the peak-current-mode data; it keeps its value.
    Vin = vin;
    Vo = vo;
    Fsw = fsw;
    R = r;
    C = c;
    Rc = rc;
    L = l;
    RL = rl;
    I = i;
    D = d;
    Vref = vref;
    Po = po;
    Nt = nt;
    Rar = rar;
    fc = fcross;
    m_plantType = plantType;
    m_mode = mode;
    if (plant == nullptr || !plant->GetPcmcCode(*this)) return 0;
    return CalcPcmcParameters(p1, p2, p3, p4);
}
