// The flyback and forward plants against textbook converter models, at operating points of their
// own: the conduction decision, duty cycle and currents against the conversion ratios solved
// numerically; G(s), Gvv and Zo of the voltage-mode plants and G(s) of the current-sensed plants in
// continuous conduction against state-space averaging with RL, Rc and a resistive load; the
// voltage-mode G(s) in discontinuous conduction against the reduced-order model with its ESR zero.
// The references were computed once by tests/data/plants/flyback_forward_reference.py (which states
// every model) and are written below with the inputs that produced them.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Vin, RL, L, Rc, C, Po, Nt, Fsw and the last input (Vo, or Io / IL for the current-sensed plants).
struct Inputs {
    double Vin, RL, L, Rc, C, Po, Nt, Fsw, last;
};

std::unique_ptr<CPlant> plantWith(int typeId, const Inputs& in)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    plant->SetDefaults();
    const std::vector<double*> ptrs = plant->GetInputPtrs();
    const double values[] = {in.Vin, in.RL, in.L, in.Rc, in.C, in.Po, in.Nt, in.Fsw, in.last};
    for (size_t i = 0; i < 9 && i < ptrs.size(); ++i) *ptrs[i] = values[i];
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    return plant;
}

void expectNear(Complex got, Complex want, const std::string& what)
{
    EXPECT_LE(std::abs(got - want), 1e-9 * std::abs(want)) << what << ": got " << got << ", want " << want;
}

Complex at(double f) { return {0.0, kTwoPi * f}; }

struct OperatingCase {
    const char* topology;
    double Vin, Vo, Po, L, Fsw, Nt;
    int mode;
    double D, IL, ILmax, ILmin;
};

// clang-format off
const OperatingCase kOperating[] = {
    {"flyback", 48.0, 12.0, 36.0, 0.0002, 100000.0, 0.25, 0, 0.5000000000000001, 1.5000000000000004, 2.1000000000000005, 0.9000000000000002},
    {"flyback", 48.0, 12.0, 3.0, 2e-05, 100000.0, 0.25, 1, 0.07216878364870322, 0.12499999999999999, 1.7320508075688772, 0.0},
    {"forward", 100.0, 15.0, 60.0, 4e-05, 150000.0, 0.3, 0, 0.5, 4.0, 4.625, 3.375},
    {"forward", 100.0, 15.0, 3.0, 5e-06, 100000.0, 0.3, 1, 0.08164965809277719, 0.2, 2.4494897427833155, 0.0},
};
// clang-format on

TEST(FlybackForwardReference, OperatingPointsMatchTheConversionRatios)
{
    for (const OperatingCase& c : kOperating) {
        const bool flyback = std::string(c.topology) == "flyback";
        // The voltage-mode, double-loop and peak-current-mode plants share the operating point.
        for (int id : flyback ? std::vector<int>{12, 45, 83} : std::vector<int>{32, 46, 84}) {
            SCOPED_TRACE(std::to_string(id) + (c.mode ? " discontinuous" : " continuous"));
            const auto plant = plantWith(id, {c.Vin, 1e-9, c.L, 0.01, 100e-6, c.Po, c.Nt, c.Fsw, c.Vo});
            EXPECT_EQ(static_cast<int>(plant->m_mode), c.mode);
            EXPECT_NEAR(plant->m_D, c.D, 1e-9 * c.D);
            EXPECT_NEAR(plant->m_IL, c.IL, 1e-9 * c.IL);
            EXPECT_NEAR(plant->m_ILmax, c.ILmax, 1e-9 * c.ILmax);
            EXPECT_NEAR(plant->m_ILmin, c.ILmin, 1e-9 * c.ILmax);
        }
        // The current-sensed plant reaches the same point from its output (flyback) or inductor
        // (forward) current.
        const int currentId = flyback ? 13 : 33;
        SCOPED_TRACE(currentId);
        const auto plant = plantWith(currentId, {c.Vin, 1e-9, c.L, 0.01, 100e-6, c.Po, c.Nt, c.Fsw, c.Po / c.Vo});
        EXPECT_EQ(static_cast<int>(plant->m_mode), c.mode);
        EXPECT_NEAR(plant->m_D, c.D, 1e-9 * c.D);
        EXPECT_NEAR(plant->m_ILmax, c.ILmax, 1e-9 * c.ILmax);
    }
}

struct CcmSample {
    double f;
    Complex G, Gvv, Zo, sensed; // sensed: diode current (flyback) or inductor current (forward) from d
};

// flyback Vin=36, RL=0.05, L=150e-6, Rc=0.02, C=470e-6, Po=24, Nt=0.4, Fsw=120e3, Vo=12
const Inputs kFlybackCcm = {36.0, 0.05, 150e-6, 0.02, 470e-6, 24.0, 0.4, 120000.0, 12.0};
// clang-format off
const CcmSample kFlybackCcmSamples[] = {
    {10.0, {48.09289682506392, -0.09698271607584769}, {0.33189458721542336, -0.0005415899075832681}, {-0.02678106507697211, -0.005002871316751954}, {8.019185612037234, 1.404063965778575}},
    {1000.0, {-80.2818184877483, -38.035442546318535}, {-0.5431302960056449, -0.283384053717245}, {-0.38708168392599923, 0.8487060145705755}, {84.59786778781589, -249.20602636576297}},
    {20000.0, {-0.15350011091656962, -0.03430447950631364}, {-0.0005509204259183024, -0.0006606790890308134}, {-0.02004721774724512, 0.016807124787534666}, {-3.650577335924705, -4.789748363294066}},
    {60000.0, {-0.08201138936020674, -0.011240703311766423}, {-6.112619474609858e-05, -0.00021868542557043193}, {-0.01994614524083815, 0.005594296494834624}, {-3.664887414012582, -1.5942446589552188}},
};
// clang-format on

// forward Vin=200, RL=0.01, L=20e-6, Rc=0.015, C=1000e-6, Po=120, Nt=0.25, Fsw=150e3, Vo=24
const Inputs kForwardCcm = {200.0, 0.01, 20e-6, 0.015, 1000e-6, 120.0, 0.25, 150000.0, 24.0};
// clang-format off
const CcmSample kForwardCcmSamples[] = {
    {10.0, {49.89991277093286, -0.04433160845267052}, {0.11975979065023888, -0.00010639586028640868}, {-0.009981096729030064, -0.0012452552733169392}, {10.401555547012661, 3.1260628255710063}},
    {1000.0, {146.1490147468669, -105.2119386851766}, {0.3507576353924806, -0.25250865284442386}, {-0.2936562458640059, -0.3462701491094794}, {771.4774925315858, 826.5217767292415}},
    {20000.0, {-0.15483386222738701, -0.3002286738670625}, {-0.0003716012693457289, -0.0007205488172809501}, {-0.015060172367038837, 0.007842844520381307}, {0.19885634452066356, -19.955183098560767}},
    {75000.0, {-0.010980150760392797, -0.07938133193061218}, {-2.6352361824942716e-05, -0.00019051519663346923}, {-0.014960832523370968, 0.002085585924235627}, {0.014052795872349613, -5.306314889429936}},
};
// clang-format on

void checkCcm(int voltageId, int currentId, const Inputs& in, const CcmSample* samples, size_t count)
{
    const auto voltage = plantWith(voltageId, in);
    ASSERT_EQ(voltage->m_mode, 0.0);
    Inputs current = in;
    current.last = in.Po / in.last; // the output (flyback) or inductor (forward) current, Po/Vo
    const auto sensed = plantWith(currentId, current);
    for (size_t i = 0; i < count; ++i) {
        const CcmSample& c = samples[i];
        SCOPED_TRACE(c.f);
        const Complex s = at(c.f);
        expectNear(voltage->Evaluate(s.real(), s.imag()), c.G, "G");
        expectNear(voltage->EvaluateCurve(2, s), c.Gvv, "curve 2");
        expectNear(voltage->EvaluateCurve(3, s), c.Zo, "curve 3");
        expectNear(sensed->Evaluate(s.real(), s.imag()), c.sensed, "current plant G");
    }
}

TEST(FlybackForwardReference, ContinuousConductionMatchesStateSpaceAveraging)
{
    {
        SCOPED_TRACE("flyback");
        checkCcm(12, 13, kFlybackCcm, kFlybackCcmSamples, std::size(kFlybackCcmSamples));
    }
    {
        SCOPED_TRACE("forward");
        checkCcm(32, 33, kForwardCcm, kForwardCcmSamples, std::size(kForwardCcmSamples));
    }
}

struct DcmSample {
    double f;
    Complex G;
};

// flyback Vin=48, RL=1e-9, L=20e-6, Rc=0.05, C=220e-6, Po=3, Nt=0.25, Fsw=100e3, Vo=12
const Inputs kFlybackDcm = {48.0, 1e-9, 20e-6, 0.05, 220e-6, 3.0, 0.25, 100000.0, 12.0};
const DcmSample kFlybackDcmSamples[] = {
    {10.0, {149.7634412185906, -49.672935472591575}},
    {1000.0, {0.4956929857408927, -4.986750140107612}},
    {20000.0, {0.346065320064231, -0.24956254936614175}},
    {50000.0, {0.3457500295413428, -0.09982520942721736}},
};
// forward Vin=100, RL=1e-9, L=5e-6, Rc=0.05, C=220e-6, Po=3, Nt=0.3, Fsw=100e3, Vo=15
const Inputs kForwardDcm = {100.0, 1e-9, 5e-6, 0.05, 220e-6, 3.0, 0.3, 100000.0, 15.0};
const DcmSample kForwardDcmSamples[] = {
    {10.0, {109.38812076741249, -37.79277617807834}},
    {1000.0, {0.34631808769764394, -3.527000870132752}},
    {20000.0, {0.24471491110293841, -0.17649675597069936}},
    {50000.0, {0.24450083135065925, -0.0705988260386183}},
};

TEST(FlybackForwardReference, DiscontinuousConductionMatchesTheReducedOrderModel)
{
    struct Case {
        int typeId;
        const Inputs& in;
        const DcmSample* samples;
    };
    const Case cases[] = {{12, kFlybackDcm, kFlybackDcmSamples}, {32, kForwardDcm, kForwardDcmSamples}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto plant = plantWith(c.typeId, c.in);
        ASSERT_EQ(plant->m_mode, 1.0);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(c.samples[i].f);
            const Complex s = at(c.samples[i].f);
            expectNear(plant->Evaluate(s.real(), s.imag()), c.samples[i].G, "G");
        }
    }
}

// --- Output-voltage waveform -------------------------------------------------------------------

struct WavePoint {
    double periods, v; // t in switching periods; reference vo(t)
};
struct WaveCase {
    int typeId;
    Inputs in;
    WavePoint at[5];
};

// The flyback's output current is its secondary current, the forward's its output inductor current;
// in continuous and in discontinuous conduction.
// clang-format off
const WaveCase kWaveforms[] = {
    {12, {36.0, 1e-09, 0.00015, 0.02, 4.7e-05, 24.0, 0.4, 120000.0, 12.0}, {{0.0, 12.030163309235885}, {0.13, 11.984189750591383}, {0.5, 11.983936300944833}, {0.77, 12.059170164823012}, {1.31, 11.920823954707267}}},
    {12, {48.0, 1e-09, 2e-05, 0.05, 4.7e-05, 3.0, 0.25, 100000.0, 12.0}, {{0.0, 11.966089697392789}, {0.13, 12.078930047107905}, {0.5, 11.992612038869389}, {0.77, 11.978282681587306}, {1.31, 12.002705935178971}}},
    {32, {200.0, 1e-09, 2e-05, 0.015, 0.0001, 120.0, 0.25, 150000.0, 24.0}, {{0.0, 23.967938821908774}, {0.13, 23.97173842532558}, {0.5, 24.030481227114596}, {0.7699999999999999, 24.01316142958725}, {1.31, 23.993039762701425}}},
    {32, {100.0, 1e-09, 5e-06, 0.05, 4.7e-05, 3.0, 0.3, 100000.0, 15.0}, {{0.0, 14.972233824023915}, {0.13, 15.055588964980153}, {0.5, 14.99347193531274}, {0.77, 14.9819996162577}, {1.31, 15.001550314392858}}},
};
// clang-format on

TEST(FlybackForwardReference, OutputVoltageWaveformMatchesTheIntegratedNetwork)
{
    for (const WaveCase& c : kWaveforms) {
        const auto plant = plantWith(c.typeId, c.in);
        SCOPED_TRACE(std::to_string(c.typeId) + " mode " + std::to_string(plant->m_mode));
        for (const WavePoint& p : c.at) {
            const double t = p.periods / c.in.Fsw;
            // The ripple itself is compared, not Vo plus the ripple.
            EXPECT_NEAR(plant->GetStructureValue(65, t) - c.in.last, p.v - c.in.last, 1e-8 * std::fabs(p.v - c.in.last))
                << "t = " << p.periods << " T";
        }
        // The fill over a time base prepares the waveform once and gives the same bits.
        std::vector<double> t(300), v;
        plant->GetTimeBase(t);
        plant->FillWaveform(65, t, v, nullptr);
        ASSERT_EQ(v.size(), t.size());
        for (size_t i = 0; i < t.size(); ++i) ASSERT_EQ(v[i], plant->GetStructureValue(65, t[i])) << i;
    }
}

} // namespace
