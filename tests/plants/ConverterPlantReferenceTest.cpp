// The buck, boost and buck-boost plants against textbook converter models, at operating points of
// their own: the conduction decision, duty cycle and inductor currents against the conversion
// ratios solved numerically; G(s), Gvv and Zo in continuous conduction against state-space
// averaging with RL, Rc and a resistive load; G(s) in discontinuous conduction against the
// reduced-order averaged-switch model with its ESR zero; G(s) under peak current mode against the
// sampled-data model of current-programmed control (the double pole at half the switching
// frequency); the output-voltage waveform against the output network's steady state integrated
// numerically. The references were computed once by
// tests/data/plants/converter_reference.py (which states every model) and are written below with
// the inputs that produced them.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// The inputs of the voltage-family plants, in dialog order.
struct VoltageInputs {
    double Vin, RL, L, Rc, C, Po, Fsw, Vo;
};

std::unique_ptr<CPlant> voltagePlant(int typeId, const VoltageInputs& in)
{
    std::unique_ptr<CPlant> plant(CreatePlant(typeId));
    const std::vector<double*> ptrs = plant->GetInputPtrs();
    const double values[] = {in.Vin, in.RL, in.L, in.Rc, in.C, in.Po, in.Fsw, in.Vo};
    EXPECT_EQ(ptrs.size(), 8u);
    for (size_t i = 0; i < ptrs.size() && i < 8; ++i) *ptrs[i] = values[i];
    EXPECT_EQ(plant->CheckInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    return plant;
}

void expectNear(Complex got, Complex want, double relative, const std::string& what)
{
    EXPECT_LE(std::abs(got - want), relative * std::abs(want)) << what << ": got " << got << ", want " << want;
}

Complex at(double f) { return {0.0, kTwoPi * f}; }

// --- Operating points -------------------------------------------------------------------------

struct OperatingCase {
    const char* topology;
    double Vin, Vo, Po, L, Fsw;
    int mode;
    double D, IL, ILmax, ILmin;
};

// clang-format off
const OperatingCase kOperating[] = {
    {"buck", 24.0, 5.0, 10.0, 2.2e-05, 200000.0, 0, 0.20833333333333337, 2.0, 2.4498106060606064, 1.5501893939393938},
    {"buck", 24.0, 12.0, 2.0, 5e-06, 100000.0, 1, 0.08333333333333982, 0.16666666666666666, 2.000000000000156, 0.0},
    {"boost", 12.0, 30.0, 60.0, 4.7e-05, 100000.0, 0, 0.6, 5.0, 5.76595744680851, 4.23404255319149},
    {"boost", 12.0, 30.0, 3.0, 5e-06, 100000.0, 1, 0.1118033988750536, 0.2500000000002867, 2.6832815730012864, 0.0},
    {"buckboost", 24.0, 15.0, 30.0, 4e-05, 150000.0, 0, 0.38461538461538464, 3.25, 4.019230769230769, 2.480769230769231},
    {"buckboost", 24.0, 15.0, 3.0, 5e-06, 100000.0, 1, 0.07216878364870323, 0.3250000000000001, 3.4641016151377553, 0.0},
};
// clang-format on

int voltageTypeOf(const std::string& topology) { return topology == "buck" ? 3 : topology == "boost" ? 5 : 9; }

TEST(ConverterReference, OperatingPointsMatchTheConversionRatios)
{
    for (const OperatingCase& c : kOperating) {
        SCOPED_TRACE(std::string(c.topology) + (c.mode ? " discontinuous" : " continuous"));
        // RL, Rc and C do not enter the operating point.
        const auto plant = voltagePlant(voltageTypeOf(c.topology), {c.Vin, 1e-9, c.L, 0.01, 100e-6, c.Po, c.Fsw, c.Vo});
        EXPECT_EQ(static_cast<int>(plant->m_mode), c.mode);
        EXPECT_NEAR(plant->m_D, c.D, 1e-9 * c.D);
        EXPECT_NEAR(plant->m_IL, c.IL, 1e-9 * c.IL);
        EXPECT_NEAR(plant->m_ILmax, c.ILmax, 1e-9 * c.ILmax);
        EXPECT_NEAR(plant->m_ILmin, c.ILmin, 1e-9 * c.ILmax);
    }
}

// --- Continuous conduction ---------------------------------------------------------------------

struct CcmSample {
    double f;
    Complex Gvd, Gvv, Zo;
};
struct CcmCase {
    int typeId;
    VoltageInputs in;
    CcmSample at[5];
};

// clang-format off
const CcmCase kContinuous[] = {
    {3, {24.0, 0.05, 2.2e-05, 0.02, 0.00022, 10.0, 200000.0, 5.0}, {{10.0, {23.529813134220074, -0.02869942826040015}, {0.20425185012343822, -0.00024912698142708463}, {-0.049022096998029896, -0.0012954294726422839}}, {100.0, {23.569606891286945, -0.28812829833552644}, {0.20459728204242145, -0.0025011137008292233}, {-0.04926929767682721, -0.012974851752373166}}, {1000.0, {28.195410140463448, -4.398480492118947}, {0.24475182413596752, -0.03818125427186587}, {-0.08407386679446348, -0.1532304034721759}}, {10000.0, {-1.2763922352658776, -0.4705427529775184}, {-0.011079793708905192, -0.004084572508485403}, {-0.02444216653568771, 0.07449521267455933}}, {100000.0, {-0.012193387224842216, -0.03456403827077145}, {-0.00010584537521564427, -0.00030003505443378006}, {-0.01988205404008779, 0.007094895296519764}}}},
    {5, {12.0, 0.04, 4.7e-05, 0.03, 0.0001, 60.0, 100000.0, 30.0}, {{10.0, {72.54843685743583, -0.2907010336883113}, {2.4592775260934063, -0.00677694804173652}, {-0.24597778507326756, -0.017478518487243126}}, {100.0, {73.29318843108425, -2.962461695365832}, {2.4853823034996116, -0.06932253518666265}, {-0.25365613478082116, -0.17655712795319042}}, {1000.0, {-118.24702783281448, -189.57915940809775}, {-3.1548311503819915, -6.821180094487843}, {-4.720418664270945, 3.0112486853075136}}, {10000.0, {-0.8084429868751015, 0.6594990203044554}, {-0.021583691568462727, -0.004652040352688223}, {-0.03218644796424392, 0.1598120461770204}}, {50000.0, {-0.1758399845256769, 0.13405140529240425}, {-0.0008566842606303463, -0.0008157824495451124}, {-0.030027891341353297, 0.03170497575575153}}}},
    {9, {24.0, 0.03, 4e-05, 0.02, 0.00015, 30.0, 150000.0, 15.0}, {{10.0, {62.46148832231627, -0.12219268181658349}, {0.6185040215500891, -0.0009986117273855586}, {-0.0784059885731547, -0.006441062356827041}}, {100.0, {62.82584111753448, -1.2360912330165013}, {0.6221461222171045, -0.010113929524073445}, {-0.07993097700919927, -0.06478116285398589}}, {1000.0, {133.40390402334265, -65.91715474746597}, {1.34172534109806, -0.6068718028626031}, {-0.8144755581540332, -1.3478012114455415}}, {10000.0, {-1.092458744415838, 0.12448251212770264}, {-0.010063713733799901, -0.0022064016428534772}, {-0.0221532836333933, 0.10714204268093698}}, {75000.0, {-0.08282104733270816, 0.020246910677156654}, {-0.0001762445257412783, -0.00025121881329656713}, {-0.019984569976166936, 0.014067845644747244}}}},
};
// clang-format on

TEST(ConverterReference, VoltageModeCurvesMatchStateSpaceAveraging)
{
    for (const CcmCase& c : kContinuous) {
        SCOPED_TRACE(c.typeId);
        const auto plant = voltagePlant(c.typeId, c.in);
        ASSERT_EQ(plant->m_mode, 0.0);
        for (const CcmSample& x : c.at) {
            const Complex s = at(x.f);
            expectNear(plant->Evaluate(s.real(), s.imag()), x.Gvd, 1e-9, "G at " + std::to_string(x.f));
            expectNear(plant->EvaluateCurve(2, s), x.Gvv, 1e-9, "Gvv at " + std::to_string(x.f));
            expectNear(plant->EvaluateCurve(3, s), x.Zo, 1e-9, "Zo at " + std::to_string(x.f));
        }
    }
}

struct Sample {
    double f;
    Complex H;
};

// The inductor-current-sensed boost: Vin 12, IL 5 and Vo 30 give the operating point of the
// voltage-mode boost above (Po 60, R 15, D 0.6).
// clang-format off
const Sample kBoostGiLd[] = {
    {10.0, {24.59618727120674, 1.0911371078008794}},
    {100.0, {25.202573312881164, 11.018205448401496}},
    {1000.0, {286.9767296331108, -222.88377200054396}},
    {10000.0, {0.049746641367236666, -10.26765675495636}},
    {50000.0, {0.0018855041708812385, -2.0365236639815687}},
};
// clang-format on

TEST(ConverterReference, CurrentSensedBoostMatchesTheAveragedInductorCurrent)
{
    std::unique_ptr<CPlant> plant(CreatePlant(7));
    const std::vector<double*> ptrs = plant->GetInputPtrs(); // Vin RL L Rc C Fsw IL Vo
    const double values[] = {12.0, 0.04, 47e-6, 0.03, 100e-6, 100000.0, 5.0, 30.0};
    ASSERT_EQ(ptrs.size(), 8u);
    for (size_t i = 0; i < 8; ++i) *ptrs[i] = values[i];
    ASSERT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    for (const Sample& x : kBoostGiLd) {
        const Complex s = at(x.f);
        expectNear(plant->Evaluate(s.real(), s.imag()), x.H, 1e-9, "GiLd at " + std::to_string(x.f));
    }
}

// --- Discontinuous conduction ------------------------------------------------------------------

struct DcmCase {
    int typeId;
    VoltageInputs in;
    Sample at[5];
};

// clang-format off
const DcmCase kDiscontinuous[] = {
    {3, {24.0, 1e-09, 5e-06, 0.05, 0.0001, 2.0, 100000.0, 12.0}, {{10.0, {93.86128970579423, -14.15327713776211}}, {100.0, {29.37641421811304, -44.08928483864049}}, {1000.0, {0.6172988610182302, -6.312111589074726}}, {10000.0, {0.20377945567920971, -0.6339476935197023}}, {50000.0, {0.199752016883018, -0.12679486915543664}}}},
    {5, {12.0, 1e-09, 5e-06, 0.05, 0.0001, 3.0, 100000.0, 30.0}, {{10.0, {134.18556982154942, -94.82912239051407}}, {100.0, {4.032933541598804, -27.887563878674406}}, {1000.0, {0.12961880785448252, -2.843952463773157}}, {10000.0, {0.08980522228670265, -0.28445154605697204}}, {50000.0, {0.08941907398493579, -0.056890418420476596}}}},
    {9, {24.0, 1e-09, 5e-06, 0.05, 0.0001, 3.0, 100000.0, 15.0}, {{10.0, {196.9010700160783, -46.390283146878296}}, {100.0, {31.887265289756897, -74.57980781027986}}, {1000.0, {0.6489828691709447, -8.78200929259574}}, {10000.0, {0.2804879744826136, -0.8797627876881698}}, {50000.0, {0.2769082739243861, -0.17595559203584238}}}},
};
// clang-format on

TEST(ConverterReference, DiscontinuousVoltageModeMatchesTheReducedOrderModel)
{
    for (const DcmCase& c : kDiscontinuous) {
        SCOPED_TRACE(c.typeId);
        const auto plant = voltagePlant(c.typeId, c.in);
        ASSERT_EQ(plant->m_mode, 1.0);
        for (const Sample& x : c.at) {
            const Complex s = at(x.f);
            expectNear(plant->Evaluate(s.real(), s.imag()), x.H, 1e-9, "G at " + std::to_string(x.f));
        }
    }
}

// --- Peak current mode -------------------------------------------------------------------------

struct PcmcCase {
    int typeId;
    VoltageInputs in;
    double Rs, Se; // current-sense resistance (Ohms), compensation-ramp slope (V/s)
    Sample at[5];
};

// clang-format off
const PcmcCase kPeakCurrent[] = {
    {80, {24.0, 0.05, 2.2e-05, 0.02, 0.00022, 10.0, 200000.0, 5.0}, 0.1, 30000.0, {{10.0, {18.853572605744535, -0.49421930271913245}}, {100.0, {17.649579267301995, -4.625394458745641}}, {1000.0, {2.443592051755124, -6.243529672869323}}, {10000.0, {0.09584026274215, -0.7328258687430464}}, {100000.0, {-0.03985273426668165, -0.11168375702852364}}}},
    {81, {12.0, 0.04, 4.7e-05, 0.03, 0.0001, 60.0, 100000.0, 30.0}, 0.05, 20000.0, {{10.0, {48.56895486952739, -1.950509683076966}}, {100.0, {42.0608175145096, -16.982356683399768}}, {1000.0, {1.3889552468183821, -12.167537529447866}}, {10000.0, {-1.7130314856584616, -1.0585829031468048}}, {50000.0, {-1.044578527247453, 0.8026460841895742}}}},
};
// clang-format on

TEST(ConverterReference, PeakCurrentModeMatchesTheCurrentProgrammedModel)
{
    for (const PcmcCase& c : kPeakCurrent) {
        SCOPED_TRACE(c.typeId);
        const auto plant = voltagePlant(c.typeId, c.in);
        ASSERT_EQ(plant->GetPcmcFlag(c.Rs, c.Se), 1);
        for (const Sample& x : c.at) {
            const Complex s = at(x.f);
            expectNear(plant->Evaluate(s.real(), s.imag()), x.H, 1e-9, "G at " + std::to_string(x.f));
        }
    }
}

// --- Output-voltage waveform -------------------------------------------------------------------

struct WavePoint {
    double periods, v; // t in switching periods; reference vo(t)
};
struct WaveCase {
    int typeId;
    VoltageInputs in;
    WavePoint at[5];
};

// The buck's output current is its inductor current, the boost's its diode current.
// clang-format off
const WaveCase kWaveforms[] = {
    {3, {24.0, 1e-09, 2.2e-05, 0.02, 0.00022, 10.0, 200000.0, 5.0}, {{0.0, 4.99009575509494}, {0.13, 5.0007437192737605}, {0.5, 5.003224760990353}, {0.77, 4.996923243771824}, {1.31, 5.006547616290194}}},
    {5, {12.0, 1e-09, 4.7e-05, 0.03, 0.0001, 60.0, 100000.0, 30.0}, {{0.0, 29.997855210515873}, {0.13, 29.971920179528926}, {0.5, 29.89822775255684}, {0.77, 30.08977237885645}, {1.31, 29.93604714948777}}},
    // buck with Rc = 0: ΔI/(8·Fsw·C) = 0.0025557420798898085
};
// clang-format on

TEST(ConverterReference, OutputVoltageWaveformMatchesTheIntegratedNetwork)
{
    for (const WaveCase& c : kWaveforms) {
        SCOPED_TRACE(c.typeId);
        const auto plant = voltagePlant(c.typeId, c.in);
        for (const WavePoint& p : c.at) {
            const double t = p.periods / c.in.Fsw;
            // The ripple itself is compared, not Vo plus the ripple.
            EXPECT_NEAR(plant->GetStructureValue(65, t) - c.in.Vo, p.v - c.in.Vo, 1e-8 * std::fabs(p.v - c.in.Vo))
                << "t = " << p.periods << " T";
        }
    }
}

// A buck with an ideal capacitor: the peak-to-peak ripple over the 300-point time base is the
// charge-balance ripple ΔI/(8·Fsw·C) = 0.0025557420798898085 V within 0.5 %.
TEST(ConverterReference, BuckRippleWithoutEsrIsTheChargeBalanceRipple)
{
    const auto plant = voltagePlant(3, {24.0, 1e-9, 22e-6, 0.0, 220e-6, 10.0, 200000.0, 5.0});
    std::vector<double> t(300), v;
    plant->GetTimeBase(t);
    plant->FillWaveform(65, t, v, nullptr);
    ASSERT_EQ(v.size(), t.size());
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    EXPECT_NEAR(*hi - *lo, 0.0025557420798898085, 0.005 * 0.0025557420798898085);
}

} // namespace
