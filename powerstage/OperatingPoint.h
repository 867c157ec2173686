#pragma once
// The steady-state operating point of the five DC-DC power stages of the complete design and the
// closed-form quantities on it: duty cycles in continuous (CCM) and discontinuous (DCM) conduction,
// inductor, switch and diode currents, switch and diode voltages, output-capacitor RMS current, the
// flyback snubber and forward reset-diode quantities, and the Fourier harmonics of the winding
// currents. The record holds only what the formulas read; the design fills it from its own values
// and the loss model from the values it was given, then both call the functions with an input
// voltage V, an output power P and an inductance L of their choice.
//
// Units: V, A, W, H, s. Every function answers 0 for a topology outside the five. Square roots of
// negative radicands give NaN, except where a function says it answers 0.

struct OperatingPoint {
    // Plant type ids of the five power stages.
    enum Topology { kBuck = 3, kBoost = 5, kBuckBoost = 9, kFlyback = 12, kForward = 32 };

    int topology = 0;
    double Vo = 0;    // output voltage every formula uses (the design's control-point output voltage)
    double Vs = 0;    // specified output voltage (equal to Vo after a design)
    double Ts = 0;    // switching period
    double fsw = 0;   // switching frequency
    double n = 1;     // turns ratio of the duty and current formulas (flyback n, forward n21)
    double n31 = 1;   // forward reset-winding ratio
    double nf = 0;    // flyback turns ratio of the snubber formulas
    double n21 = 0;   // forward output-winding ratio
    double Rs = 0;    // flyback snubber-resistance limit
    double Rsel = 0;  // flyback snubber resistance chosen (the parallel set)
    int mode = 0;     // conduction mode of the plant: 0 CCM, 1 DCM (others: mode-dependent harmonics 0)
    double N1 = 0, N2 = 0;     // flyback primary and secondary turns
    double r3 = 0;             // forward reset turns over primary turns
    double Lm = 0;             // forward magnetizing inductance
    double TrN1 = 0, TrN2 = 0; // forward transformer turns for the primary current
    // The snubber set: one resistor's standard value, resistors in parallel, and the worst point
    // (minimum input voltage, maximum power, the user's inductance) it was designed for.
    double SnubRunit = 0, SnubRpar = 0;
    double VinMin = 0, PoMax = 0, LUser = 0;

    // Load-conductance factor K = 2L/((Vo²/P)·Ts).
    double K(double P, double L) const;

    double Duty(double V) const;
    double VoltageOn(double V) const;  // inductor voltage while the switch conducts
    double VoltageOff(double V) const; // inductor voltage while the diode conducts
    double InductorAvg(double V, double P) const;
    double SwitchAvg(double V, double P) const;
    double DiodeAvg(double V, double P) const;
    double OutputSideAvg(double V, double P) const;
    double SwitchOffVoltage(double V) const;
    double DiodeReverseVoltage(double V) const;
    double SwitchPeakVoltage(double V, double P, double L) const;
    double SwitchNominalVoltage(double V) const;
    double Ripple(double V, double L) const;
    double InductorMin(double V, double P, double L) const;
    double InductorMax(double V, double P, double L) const;
    double SwitchVoltageRating(double Vmin, double Vmax, double P, double L) const;
    double Diode2ReverseVoltage(double V) const;

    // Discontinuous conduction.
    double DutyDCM(double V, double P, double L) const;
    double Duty2DCM(double V, double P, double L) const; // diode conduction duty
    double PeakDCM(double V, double P, double L) const;

    // RMS currents.
    double SwitchRms(double V, double P, double L) const;
    double SwitchRmsDCM(double V, double P, double L) const;
    double DiodeRms(double V, double P, double L) const;
    double DiodeRmsDCM(double V, double P, double L) const;
    double CapacitorRms(double V, double P, double L) const;
    double CapacitorRmsDCM(double V, double P, double L) const;

    // Flyback: peak primary current and clamp voltage of the RCD snubber with resistance R (the
    // leakage inductance is one hundredth of L; 0 when the radicand is negative).
    double FlybackPeak(double V, double P, double L) const;
    double ClampVoltage(double V, double P, double L, double R) const;
    double SnubberResistorPower(double V, double P, double L, double R) const;
    double SnubberDiodeAvg(double V, double P, double L) const;
    double ResetTime(double V, double P, double L) const;
    double SnubberDiodeRms(double V, double P, double L) const;
    double SnubberDiodeRmsDCM(double V, double P, double L) const;
    double SnubberRms(double V, double P, double L) const; // snubber-capacitor RMS current

    // Forward reset diode (DIODE3) and output diode (DIODE2).
    double Diode3Avg(double V) const;
    double Diode3Rms(double V) const;
    double Diode3RmsDCM(double V, double P, double L) const;
    double Diode2Avg(double V, double P) const;
    double Diode2Rms(double V, double P, double L) const;
    double Diode2RmsDCM(double V, double P, double L) const;

    // Amplitude of harmonic k >= 1 of a winding current, exact for its piecewise-linear waveform.
    double InductorHarmonic(int k, double V, double P, double L) const;
    double SwitchHarmonic(int k, double V, double P, double L) const;
    double SecondaryHarmonic(int k, double V, double P, double L) const;     // flyback secondary
    double PrimaryHarmonic(int k, double V, double P, double L) const;       // forward primary
    double SecondaryRampHarmonic(int k, double V, double P, double L) const; // forward secondary
};

// One straight piece of a periodic waveform: i(t) = i0 + slope·(t − t0) on [t0, t1).
struct WaveSegment {
    double t0 = 0, t1 = 0, i0 = 0, slope = 0;
};

// Amplitude sqrt(a² + b²) of harmonic k of a waveform of period Ts made of straight pieces (zero
// outside them), from the exact integrals a = (2/Ts)∫i·cos ωt, b = (2/Ts)∫i·sin ωt, ω = 2πk/Ts.
double SegmentsHarmonic(int k, double Ts, const WaveSegment* segments, int count);
