// The PFC line-cycle model and the document operations around it.
#include "document/PfcLineModel.h"

#include "document/CtrolDoc.h"
#include "plants/Plant.h"

#include <cmath>
#include <initializer_list>
#include <tuple>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The constant term of an element's own numerator: the gain of a plain sensor, read the way the
// PFC plant's multiplier path reads it.
double constantGain(const CMetaFunci& element) { return element.m_poly[2][CMetaFunci::kPolyLength - 1]; }

// The loop record's line-waveform readers use the first six positions.
constexpr bool samePosition(int ours, int record) { return ours == record; }
static_assert(samePosition(kPfcOutOmega, DocDatValues::kPfcOmega) && samePosition(kPfcOutPhi, DocDatValues::kPfcPhi) &&
              samePosition(kPfcOutGain, DocDatValues::kPfcGain) &&
              samePosition(kPfcOutRipple, DocDatValues::kPfcRipple) &&
              samePosition(kPfcOutLevel, DocDatValues::kPfcLevel) && samePosition(kPfcOutVpk, DocDatValues::kPfcVpk));
static_assert(kPfcOutCount <= std::tuple_size_v<decltype(DocDatValues::pfcLine)>);

} // namespace

bool ComputePfcLineModel(const PfcLineInputs& in, PfcLineValues& out)
{
    // Multiplier gain seen by the reference current: KB/a², a the feed-forward voltage.
    const double a = in.feedForward ? in.kff * in.Vin : 1.0;
    const double A = a * a;
    if (A == 0 || !std::isfinite(A)) return false;
    if (A * in.Hi == 0) return false;
    const double Q = in.KB / (A * in.Hi);
    if (in.fl == 0) return false;
    const double wl = kTwoPi * in.fl;
    // The twice-line-frequency ripple of the output voltage, through the outer sensor and
    // compensator.
    const double X = 2.0 * wl * in.C * in.Vo;
    if (X == 0) return false;
    const double ripple = in.krMod * in.Po / X;
    const double Vpk = in.Vin * kPfcCrestFactor;
    if (Vpk == 0) return false;
    const double Vm = Vpk * in.KB / A;
    const double Vm2 = Vm * Vm;
    if (Vm2 == 0) return false;
    const double phi = in.rArg * kPi / 180.0;
    const double psi = phi + kHalfPi;
    // The level Vea0 at which the fundamental of the line current carries the output power:
    // the larger root of Vm²·Vea0² + b·Vea0 + c = 0.
    const double b = Vm2 * ripple * std::cos(psi);
    const double half = Vm * ripple * 0.5, need = 2.0 * in.Po * in.Hi / Vpk;
    const double c = half * half - need * need;
    const double D = b * b - 4.0 * Vm2 * c;
    if (!allFinite({Q, wl, ripple, Vm2, phi, b, c, D})) return false;
    if (D < 0) return false;
    const double level = (std::sqrt(D) - b) * (0.5 / Vm2);
    // Fundamental of the line current, in phase (F) and in quadrature (G) with the line voltage.
    const double F = (0.5 * ripple * std::cos(psi) + level) * Vm;
    const double G = 0.5 * Vm * ripple * std::sin(psi);
    const double I1pk = std::sqrt(F * F + G * G) / in.Hi;
    const double I1rms = I1pk / kPfcCrestFactor;
    if (I1rms == 0 || !allFinite({level, I1pk, I1rms})) return false;
    // Mean square of Q·Vpk·sin(ωl·t)·(Vea0 + ΔVea·sin(2ωl·t + φ)) over a line period, less the
    // square of the fundamental's rms value.
    const double R2 = (2.0 * level * level - 2.0 * std::sin(phi) * level * ripple + ripple * ripple) * Q * Q *
                          Vpk * Vpk * 0.25 -
                      I1rms * I1rms;
    if (!std::isfinite(R2) || R2 < 0) return false;
    const double thd = std::sqrt(R2) / I1rms;
    const double k = Vpk * wl / (in.L * in.fsw);
    const double kRatio = 2.0 * k * Vpk / in.Vo;
    const PfcLineValues result{wl, phi, Q, ripple, level, Vpk, I1pk, thd, k, kRatio, in.Vo, in.C, in.L, in.fsw, in.Po};
    for (double v : result)
        if (!std::isfinite(v)) return false;
    out = result;
    return true;
}

int CCtrolDoc::CalcPfcLineModel()
{
    const CPlant* plant = m_innerRecord.GetPlant();
    if (!plant) return 0;
    const CMetaFunci& multiplier = m_outerRecord.m_multiplier;
    PfcLineInputs in;
    in.Vin = plant->GetParamB();
    in.Vo = plant->GetParamA();
    in.Po = plant->m_Po;
    in.C = plant->m_C;
    in.L = plant->m_L;
    in.fsw = plant->GetFsw();
    in.fl = plant->m_fline;
    in.feedForward = multiplier.m_feedForward != 0;
    in.kff = multiplier.m_KFF;
    in.KB = multiplier.m_KB;
    in.Hi = constantGain(m_innerRecord.m_sensor);
    in.krMod = m_outerRecord.GetKRMod(2.0 * in.fl);
    in.rArg = m_outerRecord.GetRArg(2.0 * in.fl);
    PfcLineValues values;
    if (!ComputePfcLineModel(in, values)) return 0;
    auto& stored = m_outerRecord.m_values.pfcLine;
    for (int i = 0; i < kPfcOutCount; ++i) stored[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    return 1;
}

void CCtrolDoc::SetPfcOperatingPoint(double angle)
{
    if (m_designType != kDesignPfc) return;
    CPlant* plant = m_innerRecord.GetPlant();
    if (!plant) return;
    plant->m_lineAngle = angle;
    // The check brings the plant's operating point to the new angle; its verdict is the design's
    // business, not the pane's.
    (void)plant->ValidateInputs();
    CalcDoubleLoop(0, 0, 1, 1);
}

bool CCtrolDoc::SampleLineCurrentPeriod(std::vector<double>& samples, double& dt) const
{
    const double wl = m_outerRecord.m_values.pfcLine[DocDatValues::kPfcOmega];
    // Before the model has been computed there is no line period to sample.
    if (wl == 0 || !std::isfinite(wl)) return false;
    dt = (kTwoPi / wl) / kLineCurrentSamples;
    samples.resize(kLineCurrentSamples);
    for (int i = 0; i < kLineCurrentSamples; ++i)
        samples[static_cast<size_t>(i)] = m_outerRecord.GetLineCurrent(i * dt);
    return true;
}
