#pragma once
// DigitalCompSettings: the settings of the digital-compensator dialog (sampling, ADC, DPWM and
// coefficient format) that it keeps next to a compensator element. Fourteen doubles.
class CPlant;

struct DigitalCompSettings {
    double fsw = 0;          // switching frequency the sampling follows (Hz)
    double Nsteps = 0;       // steps of the DPWM counter
    double tsync = 0;        // sampling period 1/Fsamp (s)
    double Gmod = 0;         // gain of the digital modulator
    double tdelay = 0;       // delay of an ad-hoc modulator (s)
    double Vmin = 0;         // ADC input range, lower end (V)
    double Vmax = 0;         // ADC input range, upper end (V)
    double Nbits = 0;        // ADC resolution (bits)
    double Fsamp = 0;        // effective sampling frequency (Hz)
    double Vref_Digital = 0; // digital value of the reference
    double X = 0;            // integer bits of the QX.Y format
    double Y = 0;            // fractional bits of the QX.Y format
    double DpwmType = 0;     // 0 trailing edge, 1 leading edge, 2 triangular, 3 ad-hoc
    double CoefFormat = 0;   // 0 floating point, 1 QX.Y

    // fsw that is not positive becomes 250 kHz; Fsamp is the plant's modulation frequency for
    // fsw (fsw itself without a plant) and tsync its inverse; the rest take their defaults.
    void SetDefaults(const CPlant* plant = nullptr);

    bool operator==(const DigitalCompSettings&) const = default;
};
