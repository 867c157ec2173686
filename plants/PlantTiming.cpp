#include "plants/PlantTiming.h"

#include "core/NumericHelpers.h"
#include "plants/Plant.h"
#include "plants/PlantContext.h"

#include <cmath>

namespace plant_timing {

double InductorCurrent(const CPlant& plant, double t)
{
    const double T = 1.0 / plant.m_Fsw;
    const double tau = Modulo(t, T);
    const double D = plant.m_D;
    const double on = D * T;
    switch (static_cast<int>(plant.m_mode)) {
    case 0: {
        const double A = plant.GetInductorCurrentAverage(), dI = plant.GetInductorCurrentRipple();
        if (tau >= 0 && tau <= on) return (A - dI / 2.0) + dI * tau / on;
        return (A + dI / 2.0) - dI * (tau - on) / ((1.0 - D) * T);
    }
    case 1: {
        const double Ip = plant.GetInductorCurrentPeak();
        const double D2 = plant.GetFallDuty();
        if (tau <= on) return Ip * tau / on;
        if (tau < (D + D2) * T) return Ip - Ip * (tau - on) / (D2 * T);
        return 0.0;
    }
    default: return 0.0;
    }
}

double DiodeCurrent(const CPlant& plant, double t)
{
    const double T = 1.0 / plant.m_Fsw;
    const double tau = T == 0.0 ? 0.0 : Modulo(t, T);
    const double D = plant.m_D;
    const double on = D * T;
    switch (static_cast<int>(plant.m_mode)) {
    case 0: {
        if (!(tau > on && tau < T)) return 0.0;
        // From the peak A + ΔI/2 down by ΔI over the off-time.
        const double dI = plant.GetInductorCurrentRipple();
        const double Ipk = plant.GetInductorCurrentAverage() + dI / 2.0;
        return Ipk - dI / ((1.0 - D) * T) * (tau - on);
    }
    case 1: {
        const double D2 = plant.GetFallDuty();
        if (!(tau > on && tau < (D + D2) * T)) return 0.0;
        const double Ip = plant.GetInductorCurrentPeak();
        return Ip - Ip / (D2 * T) * (tau - on);
    }
    default: return 0.0;
    }
}

double Carrier(const CDocDat* record, double Fsw, double t)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double T = 1.0 / Fsw;
    const double tau = Modulo(t, T);
    // A rise time of 0 (a compensator without ramp data) is a sawtooth that jumps to Vp at the
    // start of the period: the rising branch would divide 0 by 0 there.
    if (tr > 0 && tau >= 0 && tau <= tr) return Vv + (Vp - Vv) * tau / tr;
    return Vp - (Vp - Vv) * (tau - tr) / (T - tr);
}

double PwmGate(const CDocDat* record, double Fsw, double D, double t, double modulating)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double carrier = Carrier(record, Fsw, t);
    if (!(tr > 0)) return carrier >= modulating ? 1.0 : 0.0;
    const double later = Carrier(record, Fsw, t + D / Fsw / 100.0);
    return carrier <= modulating && carrier < later ? 1.0 : 0.0;
}

double BridgeCarrier(const CDocDat* record, double Fsw, double t)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double Th = 0.5 / Fsw;
    const double u = PositiveModulo(t, Th);
    if (tr > 0 && u <= tr) return Vv + (Vp - Vv) * u / tr;
    return Vp - (Vp - Vv) * (u - tr) / (Th - tr);
}

bool BridgeRampLevel(const CDocDat* record, double shift, double& level)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr) || tr <= 0) return false;
    level = Vv + (Vp - Vv) * shift / tr;
    return true;
}

double BridgeGate(const CDocDat* record, double Fsw, double t, double modulating)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double u = PositiveModulo(t, 0.5 / Fsw);
    return u <= tr && BridgeCarrier(record, Fsw, t) <= modulating ? 1.0 : 0.0;
}

} // namespace plant_timing
