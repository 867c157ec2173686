// Compensator design of a loop record from the design point's crossover frequency and phase
// margin, and the results that depend on the compensator.
#include "loopdesign/DocDat.h"

#include "core/CompensatorKinds.h"
#include "core/NumericHelpers.h"
#include "core/PhaseAngle.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/LoopDesignContext.h"
#include "plants/Plant.h"
#include "plants/SampledLoop.h"
#include "platform/base/Services.h"

#include <cmath>
#include <numbers>

using cplx = std::complex<double>;

namespace {

constexpr double kPi = std::numbers::pi;
// A transient time step a record starts with: it stands for "not set".
constexpr double kTimeStepNotSet = 10.101;
// The loop-without-compensator phase and the loop gain of the plant's curve catalogue.
constexpr int kUncompensatedLoop = 39;
constexpr const char* kRegulatorMessage =
    "It wasn't possible to calculate R(s).\nPlease, review data input and try again.";

cplx evalAt(const CMetaFunci& e, double w) { return e.Evaluate(0.0, w); }


// The record whose plant gives the outer loop of a double loop its output voltage and power: the
// inner record of the record's own document, or the given inner record without a document.
const CDocDat* ownInnerRecord(const CDocDat& record, const CDocDat* inner)
{
    if (const std::optional<LoopDesignContext> own = LoopDesignOwnerOf(record.GetPlant())) return own->inner;
    return inner;
}

double loopOutputVoltage(const CDocDat& record, const CDocDat* inner)
{
    if (record.m_values.loopKind == 2) {
        const CDocDat* own = ownInnerRecord(record, inner);
        return own && own->GetPlant() ? own->GetPlant()->GetParamA() : 0.0;
    }
    return record.GetPlant()->GetParamA();
}

// The continuous compensator that z = 1 + s·Ts makes of the z-domain R(z): numerator and
// denominator of second order in s.
void continuousFromDigital(CMetaFunci& element, const CDigitalCompAlgor& d)
{
    const double Ts = 1.0 / d.Fsamp;
    const double num[3] = {d.b0 * Ts * Ts, (2 * d.b0 + d.b1) * Ts, d.b0 + d.b1 + d.b2};
    const double den[3] = {d.a0 * Ts * Ts, (2 * d.a0 + d.a1) * Ts, d.a0 + d.a1 + d.a2};
    // Polynomials 2 and 3 are the compensator's own function, 0 and 1 its second set.
    for (int k : {0, 2}) {
        double* n = element.m_poly[k];
        double* a = element.m_poly[k + 1];
        n[0] = n[1] = a[0] = a[1] = 0;
        for (int i = 0; i < 3; ++i) {
            n[2 + i] = num[i];
            a[2 + i] = den[i];
        }
    }
}

// The outer loop of a double loop, in a refusal: it is designed again at its own point through the
// inner loop just designed (or the one it has), and what fails may be it rather than the inner loop
// whose point was asked.
CString OuterLoopName(double fc, double PhM)
{
    return "the outer loop, designed again at " + NumbToElect(fc) + "Hz/" + NumbToElect(PhM) + "\xBA with this inner loop,";
}

// The phase margins a compensator with an integrator reaches at fc by the K factor method, on a
// loop whose phase without the compensator is phi there: the integrator lags 90 degrees and the
// network's zeros lead by less than 90 (Type 2 and PI) or 180 degrees (Type 3), so
// PhM = 180 + phi - 90 + boost with the boost in (0, reach). Empty when the margin asked is within
// them, else why it cannot be had and what can.
CString KFactorReachRefusal(int type, double fc, double PhM, double phi)
{
    double reach = 0;
    const char* name = "";
    switch (type) {
    case 4: case 35: reach = 180, name = "a Type 3 compensator"; break;
    case 17: case 34: reach = 90, name = "a Type 2 compensator"; break;
    case 30: case 36: case 39: reach = 90, name = "a PI compensator"; break;
    default: return CString();
    }
    const double lowest = 90 + phi, highest = lowest + reach;
    if (!std::isfinite(phi) || (PhM >= lowest && PhM <= highest)) return CString();
    const CString asked = "a phase margin of " + NumbToElect(PhM) + "\xBA at " + NumbToElect(fc) + "Hz is out of reach of " + name;
    if (!(highest > 0)) return asked + ", which gives no positive phase margin there";
    return asked + ", which gives phase margins between " + NumbToElect(std::max(lowest, 0.0)) + "\xBA and " +
           NumbToElect(highest) + "\xBA there";
}

// The phase in degrees of the loop without compensator, A, at fc as the K factor design takes it:
// A's phase at fc itself, since the table's linear interpolation between its sweep points is off by
// tenths of a degree near a resonance, and the design would land that far from the margin asked.
// The table gives the branch the phase is unwrapped on.
double KFactorLoopPhase(const CDocDat& r, double fc, cplx A)
{
    const double table = r.m_A.GetTableValue(fc);
    const double own = dv::Atan2(A.imag(), A.real()) * 180 / kPi;
    return own + 360 * std::round((table - own) / 360);
}

// The same for the record's own loop at its design point.
CString KFactorPointRefusal(const CDocDat& r, double fc, double PhM)
{
    const double phi = KFactorLoopPhase(r, fc, r.EvalLoopWithoutCompensator({0.0, 2 * kPi * fc}));
    return KFactorReachRefusal(r.m_compensator.m_type, fc, PhM, phi);
}

// A digital compensator's zero lies between 0 and 1 (a zero outside would turn its phase around):
// a point whose phase asks it elsewhere is out of reach.
CString DigitalReachRefusal(double fc, double PhM)
{
    return "a phase margin of " + NumbToElect(PhM) + "\xBA at " + NumbToElect(fc) +
           "Hz is out of reach of this digital compensator: its zero would have to lie outside 0 to 1";
}

// A design the loop refuses, said with its reason.
void DesignRefused(int showMessages, const CString& why)
{
    if (showMessages != 0)
        AfxMessageBox("Using data just introduced a correct solution cannot be generated: " + why +
                          ".\nPlease, enter appropriate values and try again.",
                      MB_ICONINFORMATION);
}

// What a design from the design point changes, kept to be put back when the loop it gives is
// refused: the loop on screen stays that of the last design.
struct KeptCompensator {
    explicit KeptCompensator(const CDocDat& r)
        : compensator(r.m_compensator), ccc(r.m_ccc), values(r.m_values), KLastK(r.m_dat.KLastK),
          fcLastK(r.m_dat.fcLastK), PhMLastK(r.m_dat.PhMLastK)
    {
    }
    void PutBack(CDocDat& r) const
    {
        r.m_compensator = compensator;
        r.m_ccc = ccc;
        r.m_values = values;
        r.m_dat.KLastK = KLastK;
        r.m_dat.fcLastK = fcLastK;
        r.m_dat.PhMLastK = PhMLastK;
    }
    CMetaFunci compensator;
    Ccc ccc;
    DocDatValues values;
    double KLastK, fcLastK, PhMLastK;
};

bool finiteCoefficients(const CDigitalCompAlgor& d)
{
    if (!(d.Fsamp > 0)) return false;
    for (double v : {d.b0, d.b1, d.b2, d.a0, d.a1, d.a2, 1.0 / d.Fsamp})
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

int CDocDat::DesignForPoint(double fc, double PhM, CMetaFunci& compensator, Ccc& ccc, double& kFactor,
                            double& piGain, int showMessages)
{
    const double wc = 2 * kPi * fc;
    const cplx A = EvalLoopWithoutCompensator({0.0, wc});
    const double absA = std::abs(A);
    const int type = compensator.m_type;
    if (IsDigitalRegulator() == 1) {
        CDigitalCompAlgor& algorithm = compensator.m_digitalComp;
        algorithm.m_compType = type;
        algorithm.m_fc = fc;
        algorithm.m_phaseMargin = PhM * kPi / 180;
        algorithm.m_loopMagnitude = absA;
        algorithm.m_loopPhase = dv::Atan2(A.imag(), A.real());
        // A sampling frequency that was never set leaves no usable compensator: refuse it as
        // a compensator that cannot be set rather than store coefficients that are not numbers.
        if (!(algorithm.Fsamp > 0)) return kRegulatorFailed;
        // A design point that no zero in [0, 1] meets has no solution, said as the analog
        // designs say it; the coefficients of the last design stay.
        const CDigitalCompAlgor last = algorithm;
        // A compensator that runs faster than the loop is sampled is seen by each image of the
        // loop at the image's own frequency: the design meets the point on that loop.
        int designed = 0;
        if (const sampled_loop::Timing t = SampleTiming(); t.Decimated()) {
            std::vector<std::pair<double, cplx>> parts;
            for (const sampled_loop::Part& p : sampled_loop::DecimatedParts(t, *m_plant, this, wc))
                parts.emplace_back(p.w, p.value);
            designed = algorithm.CalculateCoefficients(parts);
        } else {
            designed = algorithm.CalculateCoefficients();
        }
        if (designed == 0) {
            DesignRefused(showMessages, DigitalReachRefusal(fc, PhM));
            return kNoDesign;
        }
        if (!finiteCoefficients(algorithm)) {
            algorithm = last;
            return kRegulatorFailed;
        }
        return kDesigned;
    }
    const double Vo = loopOutputVoltage(*this, m_designInner);
    const double R11 = compensator.m_R11;
    const double Vref = compensator.m_aux;
    const cplx K = evalAt(m_sensor, wc);
    const int loopKind = m_values.loopKind;
    if (m_values.designMethod == 0) {
        const double phi = KFactorLoopPhase(*this, fc, A);
        switch (type) {
        case 4: case 35:
            kFactor = std::tan(((PhM - phi) / 90 + 1) * kPi * 0.125);
            break;
        case 17: case 34:
            kFactor = std::tan((PhM - phi) * kPi / 360);
            break;
        case 30: case 36: case 39: {
            const double t = std::tan((PhM - phi) * kPi / 180 - kPi / 2);
            kFactor = t / wc;
            piGain = t / (std::sqrt(1 + t * t) * absA);
            break;
        }
        case 31: case 37:
            kFactor = absA / wc;
            break;
        default:
            break;
        }
        // A margin the compensator cannot reach is refused with the margins it can, rather than
        // by the component that its K factor leaves negative.
        if (const CString why = KFactorReachRefusal(type, fc, PhM, phi); !why.IsEmpty()) {
            DesignRefused(showMessages, why);
            return kNoDesign;
        }
        if (ccc.CalculateK(showMessages, Vo, R11, Vref, fc, PhM, A.real(), A.imag(), K.real(), K.imag(), kFactor,
                           piGain, type, loopKind) == 0)
            return kNoDesign;
    } else {
        double alfa = 0, beta = 0;
        if (CalculateKplusFactors(type, fc, PhM, alfa, beta) == 0) return kNoDesign;
        if (ccc.CalculateKplus(showMessages, Vo, R11, Vref, fc, A.real(), A.imag(), K.real(), K.imag(), alfa, beta,
                               type, loopKind) == 0)
            return kNoDesign;
    }
    const CMetaFunci& r = compensator;
    if (compensator.SetRegulatorFromComponents(ccc.R1, ccc.R2, ccc.R11, ccc.C1, ccc.C2, ccc.C3, type, r.m_digital,
                                               r.m_td, r.m_fs, r.m_bits, r.m_K4, fc, r.m_K1, r.m_K2, r.m_K3, r.m_K5,
                                               r.m_K6, r.m_aux, r.m_X3) == 0)
        return kRegulatorFailed;
    return kDesigned;
}

bool CDocDat::DesignsFromPoint() const
{
    if (IsDigitalRegulator() < 0) return false;
    if (IsDigitalRegulator() == 1) return true;
    return (m_values.designMethod == 0 && m_own.fixedCompensator == 0) || m_values.designMethod == 1;
}

int CDocDat::CalculateRegulator(int mode, int showMessages, CDocDat* inner)
{
    const DesignInnerScope scope(*this, inner);
    DocDatValues& v = m_values;
    auto fail = [&v] {
        v.calculated = 0;
        return 0;
    };
    if (m_plant->IsEmpty() || m_sensor.IsEmpty()) return fail();

    const double fc = m_dat.getFc();
    const double PhM = m_dat.getPhM();
    const double wc = 2 * kPi * fc;
    const int type = m_compensator.m_type;
    const int digital = IsDigitalRegulator();

    auto regulatorFailed = [&] {
        if (showMessages == 1) AfxMessageBox(kRegulatorMessage, MB_ICONERROR);
        return fail();
    };
    auto copyFrequencies = [&] {
        v.manualFreqs = {m_ccc.fz1, m_ccc.fz2, m_ccc.fp1, m_ccc.fp2, m_ccc.fi};
        v.savedManualFreqs = v.manualFreqs;
    };

    m_designRefusal = CString();
    // A loop with no finite value somewhere is neither designed nor analysed: nothing of the
    // record changes. A compensator that stays as it is (neither designed from the point nor
    // made from its given values or frequencies) is looked at too.
    const bool compensatorKept = mode != 0 || (!DesignsFromPoint() && digital != 0);
    if (const CString why = NonFiniteLoop(compensatorKept ? &m_compensator : nullptr); !why.IsEmpty()) {
        m_designRefusal = why;
        DesignRefused(showMessages, why);
        return fail();
    }
    if (mode != 0) {
        if (mode == 1) UpdateDesignPoint();
    } else if (DesignsFromPoint()) {
        // A compensator designed for the design point is accepted only when its whole loop is
        // stable and shows that point: crossing 0 dB at fc with the margin PhM, no other crossing
        // nearer -1. Refused, the record keeps the compensator it had.
        const KeptCompensator kept(*this);
        if (digital == 0 && v.designMethod == 0) {
            m_dat.KLastK = v.kFactor;
            m_dat.fcLastK = fc;
            m_dat.PhMLastK = PhM;
        }
        const int designed = DesignForPoint(fc, PhM, m_compensator, m_ccc, v.kFactor, v.piGain, showMessages);
        if (digital == 0 && v.designMethod == 0) m_dat.KLastK = v.kFactor;
        if (designed == kNoDesign) {
            if (digital == 1) m_designRefusal = DigitalReachRefusal(fc, PhM);
            else if (v.designMethod == 0) m_designRefusal = KFactorPointRefusal(*this, fc, PhM);
            return fail();
        }
        if (designed == kRegulatorFailed) return regulatorFailed();
        // An equation compensator is what its equation says, whatever the point.
        if (type != 85 && type != 86 && type != 87)
            m_designRefusal = DesignPointRefusal(CountAndCrossingsOf(m_compensator), fc, PhM,
                                                 inner ? OuterLoopName(fc, PhM) : CString());
        if (!m_designRefusal.IsEmpty()) {
            const CString why = m_designRefusal;
            kept.PutBack(*this);
            m_designRefusal = why;
            DesignRefused(showMessages, why);
            return fail();
        }
        if (digital == 1) {
            continuousFromDigital(m_compensator, m_compensator.m_digitalComp);
        } else {
            copyFrequencies();
            CalculateLimitCycleIndex();
        }
    } else if (digital == 0) {
        // A compensator given (its K and Kp) or placed by hand: kept as it is, the design point
        // moved to the crossing its loop shows.
        const double Vo = loopOutputVoltage(*this, inner);
        const double R11 = m_compensator.m_R11;
        const double Vref = m_compensator.m_aux;
        const cplx A = EvalLoopWithoutCompensator({0.0, wc});
        const cplx K = evalAt(m_sensor, wc);
        const int loopKind = v.loopKind;
        if (v.designMethod == 0) {
            v.kFactor = m_own.givenK;
            v.piGain = m_own.givenKp;
            m_dat.KLastK = v.kFactor;
            m_dat.fcLastK = fc;
            m_dat.PhMLastK = PhM;
            if (m_ccc.CalculateK(showMessages, Vo, R11, Vref, fc, PhM, A.real(), A.imag(), K.real(), K.imag(),
                                 v.kFactor, v.piGain, type, loopKind) == 0)
                return fail();
            copyFrequencies();
            const CMetaFunci& r = m_compensator;
            if (m_compensator.SetRegulatorFromComponents(m_ccc.R1, m_ccc.R2, m_ccc.R11, m_ccc.C1, m_ccc.C2, m_ccc.C3,
                                                         type, r.m_digital, r.m_td, r.m_fs, r.m_bits, r.m_K4, fc,
                                                         r.m_K1, r.m_K2, r.m_K3, r.m_K5, r.m_K6, r.m_aux,
                                                         r.m_X3) == 0)
                return regulatorFailed();
            CalculateLimitCycleIndex();
            if (m_own.fixedCompensator != 0) UpdateDesignPoint();
        } else if (v.designMethod == 2) {
            const auto& m = v.manualFreqs;
            if (m_ccc.CalculateManual(showMessages, Vo, Vref, m[0], m[1], m[2], m[3], m[4], R11, K.real(), K.imag(),
                                      type, loopKind) == 0)
                return fail();
            v.savedManualFreqs = v.manualFreqs;
            if (m_compensator.SetRegulatorFromFrequencies(m_ccc.fi, m_ccc.fz1, m_ccc.fz2, m_ccc.fp1, m_ccc.fp2,
                                                          type) == 0)
                return regulatorFailed();
            UpdateDesignPoint();
            // A compensator run digitally gets the coefficients of the one placed, prewarped at
            // the loop's crossing as a design from a point is at its cross frequency.
            if (m_compensator.m_digital != 0) m_compensator.CalDigitalCoefs(m_dat.getFc());
        }
    }

    UpdateTrafunci(inner);
    // A custom time step never set gets one fiftieth of the crossover period.
    if (v.transientTimeStep == kTimeStepNotSet && fc > 0) v.transientTimeStep = 1.0 / (50 * fc);
    DesignSensorDivider();
    const LoopDesignContext context = GetLoopDesignContext(*this, inner);
    // The inner loop of a DC-DC double loop has no step responses of its own (the design shows the
    // outer loop's), but its margins and attenuations are its own.
    if (!(context.designType == LoopDesignContext::kDoubleLoop && inner == nullptr))
        CalculateTransients(inner);
    else
        CalculateMargins(inner);
    return 1;
}

int CDocDat::CalculateKplusFactors(int type, double fc, double PhM, double& alfa, double& beta)
{
    const LoopDesignContext context = GetLoopDesignContext(*this, m_designInner);
    const double Kplus = m_values.kPlus;
    const char* refusal = nullptr;
    double x = 0;
    switch (type) {
    case 4: case 35:
    case 17: case 34: {
        const double phi = m_plant->GetArgDeg(kUncompensatedLoop, fc, context.outer, context.inner);
        if (type == 4 || type == 35)
            x = std::tan(std::atan(Kplus) - ((PhM - phi) * 0.5 - 45) * kPi / 180);
        else
            x = std::tan(std::atan(Kplus) - (PhM - 90 - phi) * kPi / 180);
        break;
    }
    case 30: case 39: refusal = "Kplus method isn't available for PI regulator"; break;
    case 31: refusal = "Kplus method isn't available for Single pole regulator"; break;
    case 36: refusal = "Kplus method isn't available for PI-unatt regulator"; break;
    case 37: refusal = "Kplus method isn't available for Single pole-unatt regulator"; break;
    default: {
        CString text;
        text.Format("It isn't possible to calculate alfa and beta for %d regulator, algorithm isn't available.",
                    type);
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    }
    if (refusal) {
        AfxMessageBox(refusal, MB_OK);
        return 0;
    }
    if (x == 0) {
        m_values.calculated = 0;
        return 0;
    }
    alfa = Kplus;
    beta = 1 / x;
    return 1;
}

int CDocDat::DesignSensorDivider()
{
    const int type = m_compensator.m_type;
    const bool digital = IsDigitalCompensator(type);
    const bool analog = type == 17 || type == 4 || type == 30 || type == 39 || type == 31;
    if (m_sensor.m_type != 18 || !(analog || digital) || m_plant->IsEmpty()) return 0;
    // The divider's resistors and their dissipations: J1 upper, J2 lower (the sensor's Rb), J3 and
    // J4 the power in each.
    double& upper = m_sensor.m_Jn[0];
    double& lower = m_sensor.m_Jn[1];
    if (digital) {
        upper = (1 / m_sensor.m_sensorGain - 1) * lower;
        return 1;
    }
    if (m_ccc.m_noSolution != 0) return 0;
    const cplx K0 = m_sensor.Evaluate(0.0, 0.0);
    if (K0.real() == 0 && K0.imag() == 0) return 0;
    const double k = std::abs(K0);

    const LoopDesignContext context = GetLoopDesignContext(*this, m_designInner);
    double Po = 0;
    if (context.completeDesign == 1) {
        Po = context.completeDesignPower;
    } else if (m_values.loopKind == 0) {
        Po = m_plant->m_Po;
    } else if (m_values.loopKind == 2) {
        const CDocDat* own = ownInnerRecord(*this, m_designInner);
        Po = own && own->GetPlant() ? own->GetPlant()->m_Po : 0.0;
    }
    const double Vo = GetOutputVoltage();
    if (Po == 0) {
        lower = 10000;
        upper = (1 - k) * 10000 / k;
    } else {
        const double Rt = Vo * Vo * 1000 / Po;
        upper = (1 - k) * Rt;
        lower = k * Rt;
    }
    const double I = Vo / (upper + lower);
    m_sensor.m_Jn[2] = I * I * upper;
    m_sensor.m_Jn[3] = I * I * lower;
    return 1;
}

void CDocDat::UpdateTrafunci(CDocDat* inner)
{
    double FmAt0 = std::abs(m_modulator.Evaluate(0.0, 0.0));
    if (!m_plant->IsOuterLoopPlant()) return;
    CPlant* plant = m_plant.get();
    CPlant* otherPlant = nullptr;
    CMetaFunci* otherSensor = nullptr;
    CMetaFunci* otherCompensator = nullptr;
    // A plant that stands for a closed inner loop is seen through the inner record.
    if (m_plant->m_outerLoop) {
        if (!inner) return;
        plant = otherPlant = inner->GetPlant();
        otherSensor = &inner->m_sensor;
        otherCompensator = &inner->m_compensator;
        FmAt0 = std::abs(inner->m_modulator.Evaluate(0.0, 0.0));
    }
    const CPlant& p = *plant;
    m_trafunci.SetLoopData(p.m_type, static_cast<int>(p.m_mode), FmAt0, p.GetParamB(), p.GetParamA(), p.m_Fsw,
                           p.m_R, p.m_C, p.m_Rc, p.m_L, p.m_RL, p.GetSensedCurrent(), p.GetParamC(),
                           p.GetVref(this), p.m_Po, std::abs(m_sensor.Evaluate(0.0, 0.0)), p.m_Nt, m_ccc.Rar,
                           m_dat.getFc(), plant, &m_sensor, &m_compensator, &m_modulator, otherPlant,
                           otherSensor, otherCompensator, &m_ccc);
}
