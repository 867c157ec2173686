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

namespace {

// A carrier of period P at t: a rise from Vv to Vp over tr, then a fall back to Vv. Without a rise
// time, a falling sawtooth over the whole period with the switch on while the modulating signal is
// above it (a non-inverting modulator, as the loop's positive gain takes it): its reset to Vp ends
// the on-time D·P, so that the switch turns on at the start of the period, in step with the power
// stage's waveforms, where the ramp passes Vv + D·(Vp − Vv).
double ramp(double Vp, double Vv, double tr, double P, double D, double t)
{
    if (tr > 0) {
        const double u = PositiveModulo(t, P);
        if (u <= tr) return Vv + (Vp - Vv) * u / tr;
        return Vp - (Vp - Vv) * (u - tr) / (P - tr);
    }
    return Vp - (Vp - Vv) * PositiveModulo(t - D * P, P) / P;
}

// The comparator: on while the carrier is not above the modulating signal, on a rising ramp only
// where the carrier has one.
double gate(double tr, double P, double t, double carrier, double modulating)
{
    const bool rising = !(tr > 0) || PositiveModulo(t, P) <= tr;
    return rising && carrier <= modulating ? 1.0 : 0.0;
}

// Where in the period the modulating signal meets the carrier: the end of the on-time on a rising
// ramp, its start on a falling sawtooth.
double crossing(double tr, double P, double D) { return tr > 0 ? D * P : 0.0; }

} // namespace

double CarrierGain(double fm, double tr, double Vp, double Vv)
{
    return tr > 0 ? fm * tr / (Vp - Vv) : 1.0 / (Vp - Vv);
}

double ControlLevel(double Vp, double Vv, double tr, double P, double D)
{
    return tr > 0 ? Vv + (Vp - Vv) * D * P / tr : Vv + (Vp - Vv) * D;
}

double Carrier(const CDocDat* record, double Fsw, double D, double t)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    return ramp(Vp, Vv, tr, 1.0 / Fsw, D, t);
}

double CrossingTime(const CDocDat* record, double Fsw, double D)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    return crossing(tr, 1.0 / Fsw, D);
}

double ModulatingSignal(CPlant& plant, CDocDat* record, double t)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return plant.GetModulatingRipple(t, record);
    const double T = 1.0 / plant.m_Fsw, D = plant.m_D;
    const double at = crossing(tr, T, D);
    return plant.GetModulatingRipple(t, record) + ControlLevel(Vp, Vv, tr, T, D) - plant.GetModulatingRipple(at, record);
}

double PwmGate(const CDocDat* record, double Fsw, double D, double t, double modulating)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double T = 1.0 / Fsw;
    return gate(tr, T, t, ramp(Vp, Vv, tr, T, D, t), modulating);
}

double BridgeCarrier(const CDocDat* record, double Fsw, double D, double t)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    return ramp(Vp, Vv, tr, 0.5 / Fsw, D, t);
}

bool BridgeCrossing(const CDocDat* record, double Fsw, double D, double& at, double& level)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return false;
    const double Th = 0.5 / Fsw;
    at = crossing(tr, Th, D);
    level = ControlLevel(Vp, Vv, tr, Th, D);
    return true;
}

double BridgeGate(const CDocDat* record, double Fsw, double D, double t, double modulating)
{
    double Vp = 0, Vv = 0, tr = 0;
    if (!plant_context::Carrier(record, Vp, Vv, tr)) return 0.0;
    const double Th = 0.5 / Fsw;
    return gate(tr, Th, t, ramp(Vp, Vv, tr, Th, D, t), modulating);
}

} // namespace plant_timing
