#pragma once
// SensorChain: the measuring chain the current sensor and the output-voltage sensor share. A
// first-order transducer, an optional first-order conditioning stage, an optional second-order
// low-pass filter, optional normalisation to a static gain of 1, and in a digital design the ADC and
// an optional digital filter clocked at the filter period. A plain record of the settings one
// evaluation reads; the blocks fill it from their fields on every call, so nothing is cached.
#include <complex>

struct SensorChain {
    enum FilterType { kIIRFirstOrder = 0, kIIRSecondOrder = 1, kFIRMovingAverage = 2 };

    double Kt = 1.0; // transducer gain
    double Ft = 1e5; // transducer bandwidth, Hz
    bool conditioning = false;
    double Ksc = 1.0, Fsc = 2e5;
    bool lowPass = false;
    double Klpf = 1.0, Flpf = 5e4, Dlpf = 0.7;
    bool unityGain = false;
    bool digital = false;
    double Ts = 0.0; // switching period, s; read only in a digital design
    double Vmin = 0.0, Vmax = 3.3;
    double Nbits = 12.0;
    bool digitalFilter = false;
    int filterType = kIIRFirstOrder;
    double Kdf = 1.0, Fdf = 3e5, Ddf = 0.3;
    double Ns = 4.0; // samples per switching period
    bool oversampling = false;
    bool singleUpdate = true; // the current sensor's update technique, for both sensors

    std::complex<double> Response(std::complex<double> s) const;
    // The reciprocal of the chain's static gain (what unity gain feedback divides by).
    double InverseGain() const;
    // The period the digital filter runs at: Ts/Ns oversampling, else Ts (single update) or Ts/2.
    double FilterPeriod() const;
    // The ADC's counts per volt.
    double AdcGain() const;
};
