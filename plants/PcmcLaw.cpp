// The current-programmed modulator's law and the stage's responses with the current loop closed.
#include "plants/PcmcLaw.h"

#include "core/ComplexDivision.h"

namespace pcmc_law {

using dv::MulPlain;

// Ri·x/He + kv·vo + kg·vin = vc, multiplied by He so that no term is infinite where He is 0.
Law Sampled(const CTrafunci0& set, Complex s, double sensedGain)
{
    const Complex He = set.GetSamplingGain(s);
    return {0.0, sensedGain, He * set.SampledOutputGain(), He * set.SampledInputGain(), He};
}

Law Averaged(double Fm, double sensedGain, double kf, double V31)
{
    return {1.0, Fm * sensedGain, Fm * kf, Fm * V31, Fm};
}

Law WithPulseGain(const Law& law, Complex gain)
{
    Law l = law;
    l.control = MulPlain(law.control, gain);
    return l;
}

Law WithVoltageLoop(const Law& law, Complex loop)
{
    Law l = law;
    l.output = law.output + MulPlain(law.control, loop);
    return l;
}

namespace {
Complex Determinant(const Law& l, Complex Gvd, Complex Gxd)
{
    return l.duty + MulPlain(l.sensed, Gxd) + MulPlain(l.output, Gvd);
}
} // namespace

Ratio ControlToOutput(const Law& l, Complex Gvd, Complex Gxd)
{
    return {MulPlain(l.control, Gvd), Determinant(l, Gvd, Gxd)};
}

// d·det = −(sensed·Gxio + output·Zo)·io and vo = Zo·io + Gvd·d.
Ratio OutputImpedance(const Law& l, Complex Zo, Complex Gvd, Complex Gxd, Complex Gxio)
{
    const Complex n = MulPlain(l.duty, Zo) + MulPlain(l.sensed, MulPlain(Zo, Gxd) - MulPlain(Gvd, Gxio));
    return {n, Determinant(l, Gvd, Gxd)};
}

// d·det = −(sensed·Gxvi + output·Gvv + input)·vin and vo = Gvv·vin + Gvd·d.
Ratio InputToOutput(const Law& l, Complex Gvv, Complex Gvd, Complex Gxd, Complex Gxvi)
{
    const Complex n =
        MulPlain(l.duty, Gvv) + MulPlain(l.sensed, MulPlain(Gvv, Gxd) - MulPlain(Gvd, Gxvi)) - MulPlain(l.input, Gvd);
    return {n, Determinant(l, Gvd, Gxd)};
}

Ratio DutyFromInput(const Law& l, Complex Gvd, Complex Gvv, Complex Gxd, Complex Gxvi)
{
    const Complex n = MulPlain(l.sensed, Gxvi) + MulPlain(l.output, Gvv) + l.input;
    return {-n, Determinant(l, Gvd, Gxd)};
}

} // namespace pcmc_law
