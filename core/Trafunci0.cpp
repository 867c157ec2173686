#include "core/Trafunci0.h"

#include <cmath>
#include <limits>

IMPLEMENT_SERIAL(CTrafunci0, CObject, 1)

CTrafunci0::CTrafunci0()
    : m_plantType(0), m_mode(0), Vin(0), Vo(0), Fsw(0), R(0), C(0), Rc(0), L(0), RL(0), I(0), D(0),
      Vref(0), Po(0), Ks(0), Nt(0), Rar(0), fc(0), Lm(0), Io(0), S(0), Fm(0), V31(0), kf(0), u(0),
      wp(0), slopeRatio(0), ramp(0), P94(0), m_functionsValid(0), m_parametersValid(0)
{
}

CTrafunci0::~CTrafunci0() { ResetContent(); }

CTrafunci0::CTrafunci0(const CTrafunci0& other) : CTrafunci0() { *this = other; }

CTrafunci0& CTrafunci0::operator=(const CTrafunci0& o)
{
    if (this == &o) return *this;
    for (int i = 0; i < kFunctionCount; ++i) m_fun[i] = o.m_fun[i];
    m_functionsValid = o.m_functionsValid;
    m_parametersValid = o.m_parametersValid;
    m_plantType = o.m_plantType;
    m_mode = o.m_mode;
    Vin = o.Vin;
    Vo = o.Vo;
    Fsw = o.Fsw;
    R = o.R;
    C = o.C;
    Rc = o.Rc;
    L = o.L;
    RL = o.RL;
    I = o.I;
    D = o.D;
    Vref = o.Vref;
    Po = o.Po;
    Ks = o.Ks;
    Nt = o.Nt;
    Rar = o.Rar;
    fc = o.fc;
    S = o.S;
    Fm = o.Fm;
    V31 = o.V31;
    kf = o.kf;
    u = o.u;
    wp = o.wp;
    return *this;
}

void CTrafunci0::ResetContent()
{
    m_functionsValid = 0;
    m_parametersValid = 0;
}

std::complex<double> CTrafunci0::GetSamplingGain(std::complex<double> s) const
{
    if (m_mode != 0) return {1.0, 0.0};
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double pi = 3.141592653589793;
    // d = 1 + s·ωp/ωn² + s²/ωn², with s² = σ² − ω² + 2j·σ·ω.
    const double wn2 = (pi * Fsw) * (pi * Fsw);
    const double sr = s.real(), si = s.imag();
    const double dr = 1 + (sr * wp + sr * sr - si * si) / wn2;
    const double di = (si * wp + 2 * sr * si) / wn2;
    if (!std::isfinite(dr) || !std::isfinite(di) || (dr == 0 && di == 0)) return {nan, nan};
    // 1/d scaled by the larger part of d.
    if (std::fabs(dr) > std::fabs(di)) {
        const double r = di / dr;
        const double f = dr + r * di;
        if (!std::isfinite(f) || f == 0) return {nan, nan};
        return {1 / f, -r / f};
    }
    const double r = dr / di;
    const double f = di + r * dr;
    if (!std::isfinite(f) || f == 0) return {nan, nan};
    return {r / f, -1 / f};
}

// At DC the sampled loop keeps the sensed peak where the averaged law puts it: the ramp's term
// Se·Ts·d there is the steady duty cycle's change with the voltages, d = (vo − Gvv·vin)/Gvd.
double CTrafunci0::SampledOutputGain() const
{
    const double fmGvd = Fm * m_fun[0].getValue(0, 0).real();
    if (fmGvd == 0 || !std::isfinite(fmGvd)) return std::numeric_limits<double>::quiet_NaN();
    return kf + 1 / fmGvd;
}

double CTrafunci0::SampledInputGain() const
{
    const double fmGvd = Fm * m_fun[0].getValue(0, 0).real();
    if (fmGvd == 0 || !std::isfinite(fmGvd)) return std::numeric_limits<double>::quiet_NaN();
    return V31 - m_fun[1].getValue(0, 0).real() / fmGvd;
}

void CTrafunci0::Serialize(CArchive& ar)
{
    for (CFunS& f : m_fun) f.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_functionsValid << m_parametersValid << m_plantType << m_mode;
        ar << Vin << Vo << Fsw << R << C << Rc << L << RL << I << D << Vref << Po << Ks << Nt << Rar
           << fc;
        // kf is stored before V31.
        ar << S << Fm << kf << V31 << u << wp;
    } else {
        ar >> m_functionsValid >> m_parametersValid >> m_plantType >> m_mode;
        ar >> Vin >> Vo >> Fsw >> R >> C >> Rc >> L >> RL >> I >> D >> Vref >> Po >> Ks >> Nt >>
            Rar >> fc;
        ar >> S >> Fm >> kf >> V31 >> u >> wp;
    }
}
