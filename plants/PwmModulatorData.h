#pragma once
// PwmModulatorData: the analog PWM modulator values that the PWM-modulator and user-modulator
// dialogs keep next to an element: the ramp (switching frequency, peak and valley voltage, rise
// time), the digital sampling values of the modulator and the user-modulator gain.
class CPlant;

struct PwmModulatorData {
    double m_Fsw = 0;    // switching frequency (Hz)
    double m_Vp = 0;     // ramp peak voltage (V)
    double m_Vv = 0;     // ramp valley voltage (V)
    double m_tr = 0;     // ramp rise time (s)
    double m_setting1 = 0; // 10000 by default
    double m_setting2 = 0; // 2.5 by default
    int m_digital = 0;
    double m_fs = 0;     // sampling frequency (Hz); -63 = not set
    int m_bits = 0;      // -63 = not set
    double m_td = 0;     // loop delay (s); -63 = not set
    double m_Gmod = 0;   // user-modulator gain
    bool m_flag = false;

    // A switching frequency that is not positive becomes 250 kHz. The ramp comes from the plant
    // (its default peak and valley voltages and its rise time at m_Fsw), or is 3 V / 1 V with a
    // rise time of 0.8/m_Fsw without one; every other field takes its default.
    void SetDefaults(const CPlant* plant = nullptr);

    bool operator==(const PwmModulatorData&) const = default;
};
