#pragma once
// The steady-state output voltage of a power stage: Vo plus the ripple that the current fed into
// the output network R ∥ (Rc + 1/(s·C)) makes.
//
// Where the plant gives that current as straight pieces (CPlant::GetOutputCurrent) the ripple is
// the network's exact periodic response, in closed form piece by piece. A sum of harmonics would
// ring at the current's jumps, which the capacitor's series resistance passes on to the output:
// about 9 % of each jump over and under, whatever the number of harmonics. A plant that only gives
// the harmonics of its current has them summed (CPlant::kRippleHarmonics of them).
#include "plants/PiecewiseCurrent.h"

#include <array>
#include <vector>

class CGraphicsSetData;
class CPlant;

class OutputVoltageWave {
public:
    explicit OutputVoltageWave(CPlant& plant);
    double At(double t) const;

private:
    double m_Vo = 0;
    bool m_closedForm = false;

    // Closed form. With x the capacitor voltage less its average R·Ī, the network obeys
    // τ·dx/dt = R·(i − Ī) − x, τ = (R + Rc)·C, and the output is Vo + R·(Rc·(i − Ī) + x)/(R + Rc).
    PiecewiseCurrent m_current;
    double m_mean = 0, m_R = 0, m_Rc = 0, m_tau = 0;
    std::array<double, 3> m_xStart{}; // x at the start of each piece, in steady state
    double CapacitorDeviation(int piece, double s) const;

    // Harmonic sum: Σ |I_n|·|Z_n|·sin(n·ω·t + φ_n + arg Z_n).
    double m_w = 0;
    struct Term {
        double scale = 0, phase = 0;
    };
    std::vector<Term> m_terms;
};

// y[i] = the output voltage at x[i] (y grown to the size of x).
void FillOutputVoltage(CPlant& plant, const std::vector<double>& x, std::vector<double>& y);
// The waveform filler of the dc-dc topologies: every structure of theirs draws curve 65 as the
// steady output voltage (FillOutputVoltage); every other curve as the plant base fills it.
void FillWaveformWithOutputVoltage(CPlant& plant, int functionId, const std::vector<double>& x, std::vector<double>& y,
                                   CGraphicsSetData* set);
