#pragma once
// Loss inputs of three designed power stages, typed from their design figures (the component
// values of the starter parts in SI units), for the loss tests and the benchmark.
#include "powerstage/LossInputs.h"

#include <numbers>

namespace dv::testing {

constexpr double kMu0 = 1.2566370614359173e-06;

// Copper at 25 °C from 0.0172 ohm·mm²/m at 20 °C and 0.00393 /°C, as the design computes it.
inline double CopperRho()
{
    const double k = 1 / 0.00393 - (20 - 25.0);
    return (1 - (20 - 25.0) / k) * 0.0172 * 1e-6;
}

// DC resistance of N turns of mean length mlt, of `strands` strands of diameter d.
inline double WindingR(double N, double mlt, double d, double strands)
{
    return N * mlt * CopperRho() / (std::numbers::pi * d * d / 4 * strands);
}

inline void Plant(LossInputs& in, int type, double Vo, double Vin, double fsw, double L, double C, double Rc)
{
    LossDocumentInputs& doc = in.document;
    doc.designType = 1;
    doc.plantType = type;
    doc.plantFsw = fsw;
    doc.plantVo = Vo;
    doc.plantVin = Vin;
    doc.plantL = L;
    doc.plantRL = in.design.RL;
    doc.plantC = C;
    doc.plantRc = Rc;
    OperatingPoint& p = in.design.point;
    p.topology = type;
    p.Vo = p.Vs = Vo;
    p.fsw = fsw;
    p.Ts = 1 / fsw;
    in.design.fsw = fsw;
    in.design.rho = CopperRho();
    in.design.mu0 = kMu0;
}

// The reference buck: 40–60 V in, 24 V out, 40–60 W, designed at 200 kHz with 96 µH (14 turns of
// Litz 100 × 0.1 mm on an E25/13/7 core of 3C90), one 22 µF 63 V capacitor, MOSFET M100Vb, diode
// D100V10A, divider 12900 Ω + 1500 Ω; losses at 60 V, 40 W.
inline LossInputs ReferenceBuck()
{
    LossInputs in;
    LossDesignInputs& d = in.design;
    d.L = d.Lreal = 96e-6;
    d.RL = WindingR(14, 48e-3, 0.1e-3, 100);
    d.mosfet = {0.012, 20e-9, 6e-9, 5e-9, 4.6, 2, 1, 3.3, 10};
    d.diode = {0.42, 0.015, 0, 0, 8e-9, 8e-9};
    d.capacitorESR = 0.25;
    d.core = {52e-6, 52e-6 * 57.5e-3, 48e-3, 10e-3};
    d.material = {80000, 1.4, 2.8};
    d.inductor = {14, 0.1e-3, 100, 1.4e-3};
    Plant(in, OperatingPoint::kBuck, 24, 50, 200e3, 96e-6, 22e-6, 0.25);
    LossDocumentInputs& doc = in.document;
    doc.VinMin = 40, doc.VinCtrl = 50, doc.VinLoss = 60, doc.VinMax = 60;
    doc.PoMin = 40, doc.PoCtrl = 50, doc.PoLoss = 40, doc.PoMax = 60;
    doc.nCapacitors = 1;
    doc.Ra = 12900, doc.Rb = 1500;
    return in;
}

// A flyback of 36–72 V to 12 V, 40–50 W at 200 kHz: n 0.305556, 215.253 µH on E32/16/9 of 3C94
// (20 turns of AWG22, 6 of Litz 200 × 0.1 mm), snubber of two 8.2 kΩ; MOSFET M650V, diode
// D100V10A, snubber diode D100V3A, output C100u100V × 2; losses at 72 V, 50 W.
inline LossInputs ReferenceFlyback()
{
    LossInputs in;
    LossDesignInputs& d = in.design;
    const double n = ((12.0 / 36) / 3 + (12.0 / 72) * 3) / 2;
    d.L = d.Lreal = 5e-6 * (12.0 * 72 / (n * 72 + 12)) * (12.0 * 72 / (n * 72 + 12)) / 15;
    d.RL = WindingR(20, 60e-3, 0.644e-3, 1);
    d.mosfet = {0.19, 45e-9, 10e-9, 15e-9, 5.5, 2, 0.9, 4.7, 12};
    d.diode = {0.42, 0.015, 0, 0, 8e-9, 8e-9};
    d.capacitorESR = 0.12;
    d.core = {83e-6, 83e-6 * 74e-3, 60e-3, 20e-3};
    d.material = {50000, 1.4, 2.8};
    d.inductor = {20, 0.644e-3, 1, 0.7e-3};
    d.nFlyback = n;
    d.primary = {20, 0.644e-3, 1, 0.7e-3};
    d.secondary = {6, 0.1e-3, 200, 1.9e-3};
    d.R1 = WindingR(20, 60e-3, 0.644e-3, 1);
    d.R2 = WindingR(6, 60e-3, 0.1e-3, 200);
    d.diode4 = {0.45, 0.05, 0, 0, 3e-9, 5e-9};
    d.snubberR = 4100;
    d.snubberESR = 0.4;
    Plant(in, OperatingPoint::kFlyback, 12, 54, 200e3, d.L, 200e-6, 0.06);
    OperatingPoint& p = d.point;
    p.n = p.nf = n;
    p.N1 = 20, p.N2 = 6;
    p.Rs = 4791.29, p.Rsel = 4100;
    p.SnubRunit = 8200, p.SnubRpar = 2;
    p.VinMin = 36, p.PoMax = 50, p.LUser = d.L;
    LossDocumentInputs& doc = in.document;
    doc.VinMin = 36, doc.VinCtrl = 54, doc.VinLoss = 72, doc.VinMax = 72;
    doc.PoMin = 40, doc.PoCtrl = 45, doc.PoLoss = 50, doc.PoMax = 50;
    doc.nCapacitors = 2;
    doc.Ra = 3800, doc.Rb = 1000;
    return in;
}

// A forward of 36–72 V to 12 V, 90–100 W at 200 kHz: n21 2/3, n31 10/11; transformer E32/16/9 of
// 3C94 with N1 18 (Litz 60 × 0.1 mm), N2 12 (Litz 200 × 0.1 mm), N3 16, Lm = μ0·2300·N1²·Ae/le;
// output inductor 18 µH, 10 turns of Litz 200 × 0.1 mm on E20/10/6 of 3C94; MOSFET M100Va, diodes
// D100V10A (main and DIODE2), D100V3A (reset); losses at 36 V, 100 W.
inline LossInputs ReferenceForward()
{
    LossInputs in;
    LossDesignInputs& d = in.design;
    d.L = d.Lreal = 18e-6;
    d.RL = WindingR(10, 38e-3, 0.1e-3, 200);
    d.mosfet = {0.06, 25e-9, 8e-9, 8e-9, 4.5, 2, 1.5, 3.3, 10};
    d.diode = {0.42, 0.015, 0, 0, 8e-9, 8e-9};
    d.capacitorESR = 0.12;
    d.core = {32e-6, 32e-6 * 46e-3, 38e-3, 12e-3};
    d.material = {50000, 1.4, 2.8};
    d.inductor = {10, 0.1e-3, 200, 1.9e-3};
    d.n21 = 2.0 / 3, d.n31 = 10.0 / 11;
    d.trCore = {83e-6, 83e-6 * 74e-3, 60e-3, 20e-3};
    d.trMaterial = {50000, 1.4, 2.8};
    d.fwPrimary = {18, 0.1e-3, 60, 1.1e-3};
    d.fwSecondary = {12, 0.1e-3, 200, 1.9e-3};
    d.fwReset = {16, 0.1e-3, 60, 1.1e-3};
    d.diode2 = {0.42, 0.015, 0, 0, 8e-9, 8e-9};
    d.diode3 = {0.45, 0.05, 0, 0, 3e-9, 5e-9};
    Plant(in, OperatingPoint::kForward, 12, 54, 200e3, 18e-6, 100e-6, 0.12);
    OperatingPoint& p = d.point;
    p.n = p.n21 = 2.0 / 3;
    p.n31 = 10.0 / 11;
    p.r3 = 16.0 / 18;
    p.Lm = kMu0 * 2300 * 18 * 18 * 83e-6 / 74e-3;
    p.TrN1 = 18, p.TrN2 = 12;
    LossDocumentInputs& doc = in.document;
    doc.VinMin = 36, doc.VinCtrl = 54, doc.VinLoss = 36, doc.VinMax = 72;
    doc.PoMin = 90, doc.PoCtrl = 95, doc.PoLoss = 100, doc.PoMax = 100;
    doc.nCapacitors = 1;
    doc.Ra = 3800, doc.Rb = 1000;
    return in;
}

} // namespace dv::testing
