#include "core/Trafunci0.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "plants/Trafunci.h"

#include <cmath>
#include <limits>
#include <memory>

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
    const double dr = 1 + s.real() / wp;
    const double di = s.imag() / wp;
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

int CTrafunci0::FillFormulas(PowerStageFamily family)
{
    const double circuit[16] = {Vin, Vo, Fsw, R, C, Rc, L, RL, I, D, Vref, Po, Ks, Nt, Rar, fc};
    return FillFormulaFunctions(family, m_mode, circuit, m_fun);
}

int CTrafunci0::CalcPcmcParameters(double p1, double p2, double p3, double p4)
{
    if (p4 == 0 || Fsw == 0 || L == 0) return 0;
    // The plant class of the set's type decides each value.
    const std::unique_ptr<CPlant> plant(CreatePlant(m_plantType));
    if (!plant) return 0;
    S = p1;
    Fm = plant->GetPeakCurrent(S, p4, *this);
    V31 = plant->GetPcmcValue31(p4, *this);
    slopeRatio = Lm == 0 ? 1.0 : Vin * S / Lm;
    ramp = plant->GetRippleValue(p4, p2, *this);
    kf = plant->GetPcmcValue33(S, p4, *this);
    u = plant->GetRelativeValue(p4, p3, p2, *this);
    m_parametersValid = 1;
    // The sampling pole of the current loop, Fsw·π²/2 at u = 0, closing to 0 as u reaches 1.
    constexpr double kHalfPiSquared = 4.934802200544679;
    wp = (2 / (u + 1) - 1) * Fsw * kHalfPiSquared;
    return 1;
}

int CTrafunci0::SetLoopData(int plantType, int mode, double vin, double vo, double fsw, double r,
                            double c, double rc, double l, double rl, double i, double d,
                            double vref, double po, double nt, double rar, double fcross,
                            double /*unused*/, double p1, double p2, double p3, double p4,
                            double lm, double io, double p94, CPlant* plant)
{
    Lm = lm;
    Io = io;
    P94 = p94;
    // The sensor gain is not part of the peak-current-mode data; it keeps its value.
    Vin = vin;
    Vo = vo;
    Fsw = fsw;
    R = r;
    C = c;
    Rc = rc;
    L = l;
    RL = rl;
    I = i;
    D = d;
    Vref = vref;
    Po = po;
    Nt = nt;
    Rar = rar;
    fc = fcross;
    m_plantType = plantType;
    m_mode = mode;
    if (plant == nullptr || !plant->GetPcmcCode(*this)) return 0;
    return CalcPcmcParameters(p1, p2, p3, p4);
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
