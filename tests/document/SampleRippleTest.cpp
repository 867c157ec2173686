// The timing panes of the shipped designs read as an engineer expects: the signal that meets the
// modulator's ramp swings by the ripple worked out apart from the program
// (tests/plants/RippleReference.h) within 10 %, the PWM train is on for D of the period, and the
// output voltage has the output network's own ripple within 2 %. The reference takes the plant's
// data, its duty cycle and conduction mode, the sensor's gain and the compensator's polynomials,
// and works out the current, its harmonics, the network and the compensator itself.
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "tests/TestData.h"
#include "tests/plants/RippleReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dv::testing::ripple;

// Help topic codes of the topologies (CPlant::GetTopologyCode).
enum Topology { kBuck = 28, kBoost = 29, kBuckBoost = 30, kFlyback = 31, kForward = 32 };
// What meets the ramp: the compensator's answer to the output voltage (voltage mode), to the
// sensed inductor current (a current loop), or the inner compensator's to the inductor current
// (double loop).
enum class Kind { Voltage, SensedCurrent, DoubleLoop };

struct Sample {
    const char* file; // under data/
    Kind kind;
};

const Sample kSamples[] = {
    {"Default.tro", Kind::Voltage},
    {"examples/Buck (voltage mode).tro", Kind::Voltage},
    {"examples/Boost (voltage mode).tro", Kind::Voltage},
    {"examples/Buck-boost (voltage mode).tro", Kind::Voltage},
    {"examples/Flyback (voltage mode).tro", Kind::Voltage},
    {"examples/Forward (voltage mode).tro", Kind::Voltage},
    {"examples/Complete design buck.tro", Kind::Voltage},
    {"examples/Complete design boost.tro", Kind::Voltage},
    {"examples/Complete design buck-boost.tro", Kind::Voltage},
    {"examples/Complete design flyback.tro", Kind::Voltage},
    {"examples/Complete design forward.tro", Kind::Voltage},
    {"examples/Buck (sensed current).tro", Kind::SensedCurrent},
    {"examples/Double loop buck (average current).tro", Kind::DoubleLoop},
};

std::string DataPath(const char* file) { return dv::testing::TestDataPath() + "/../../data/" + file; }

const CFunci* SeriesNamed(const CGrafi& g, const char* name)
{
    for (int i = 0; i < g.getnNumFuncis(); ++i)
        if (g.getPtrFunci(i)->getName() == CString(name)) return g.getPtrFunci(i);
    return nullptr;
}

void Points(const CFunci& f, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    for (int i = 0; i < f.getnNumPoints(); ++i) {
        x.push_back(f.getx(i));
        y.push_back(f.gety(i));
    }
}

// The current into the output network (the sensed current for a current loop), from the plant's
// data.
Current OutputCurrent(const CPlant& p, Kind kind)
{
    Converter k;
    k.Vin = p.m_Vin;
    k.Vo = p.m_Vo;
    k.L = p.m_L;
    k.Fsw = p.m_Fsw;
    k.D = p.m_D;
    k.Io = p.m_Vo / p.m_R;
    k.Nt = p.m_Nt;
    k.continuous = static_cast<int>(p.m_mode) == 0;
    if (kind != Kind::Voltage) return BuckInductor(k);
    switch (p.GetTopologyCode()) {
    case kBuck: return BuckInductor(k);
    case kBoost: return BoostDiode(k);
    case kBuckBoost: return BuckBoostDiode(k);
    case kFlyback: return FlybackSecondary(k);
    case kForward: return ForwardInductor(k);
    default: ADD_FAILURE() << "topology " << p.GetTopologyCode(); return {};
    }
}

} // namespace

TEST(SampleRipple, ModulatingSignalPwmAndOutputVoltageOfEachSample)
{
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        CCtrolDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(DataPath(sample.file).c_str()));
        doc.RefreshGraphs();
        const CPlant* plant = doc.m_outerRecord.GetPlant();
        ASSERT_NE(plant, nullptr);
        // The loop whose compensator output meets the ramp.
        const CDocDat& loop = sample.kind == Kind::DoubleLoop ? doc.m_innerRecord : doc.m_outerRecord;
        const double K0 = std::abs(loop.m_sensor.Evaluate(0.0, 0.0));
        const CMetaFunci& compensator = loop.m_compensator;
        ASSERT_TRUE(CMetaFunci::IsRationalKind(compensator.m_type)) << compensator.m_type;
        const double R = plant->m_R, Rc = plant->m_Rc, C = plant->m_C;
        const Current current = OutputCurrent(*plant, sample.kind);

        const CFunci* mod = SeriesNamed(doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform1], "Mod(V)");
        ASSERT_NE(mod, nullptr);
        std::vector<double> t, y;
        Points(*mod, t, y);
        ASSERT_GE(t.size(), 100u);
        const std::vector<double> expected = Synthesize(
            current,
            [&](Complex s) {
                const Complex sensed = sample.kind == Kind::Voltage ? Network(R, Rc, C, s) : Complex(1.0);
                return -K0 * Rational(compensator, s) * sensed;
            },
            t, 2000);
        EXPECT_NEAR(PeakToPeak(y), PeakToPeak(expected), 0.1 * PeakToPeak(expected));

        const CGrafi& pwmGraph = doc.m_outerRecord.m_graphs[CDocDat::kGraphDesignWaveform2];
        ASSERT_EQ(pwmGraph.getnNumFuncis(), 1);
        std::vector<double> pwm;
        Points(*pwmGraph.getPtrFunci(0), t, pwm);
        EXPECT_NEAR(Duty(pwm), plant->m_D, 0.03);

        const CFunci* vo = SeriesNamed(doc.m_outerRecord.m_graphs[CDocDat::kGraphWaveform3], "vo(V)");
        ASSERT_NE(vo, nullptr);
        Points(*vo, t, y);
        // The current-loop plants draw their sensed current into the network: not this reference.
        if (sample.kind == Kind::SensedCurrent) continue;
        const double ripple = PeakToPeak(SimulatedOutputAt(current, R, Rc, C, t));
        EXPECT_NEAR(PeakToPeak(y), ripple, 0.02 * ripple);
    }
}

// The PFC design's internal compensator output: the inductor current's switching ripple, largest
// where the rectified line is half the output voltage (a triangle of Vo/(4·L·fsw) at D = 1/2), as
// the current sensor sees it, through the inner compensator.
TEST(SampleRipple, PfcInternalCompensatorOutput)
{
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(DataPath("examples/PFC boost.tro").c_str()));
    ASSERT_EQ(doc.m_designType, CCtrolDoc::kDesignPfc);
    CPlant* plant = doc.m_innerRecord.GetPlant();
    ASSERT_NE(plant, nullptr);
    std::vector<double> t(400), y;
    plant->GetDesignTimeBase(t);
    plant->FillWaveformWithDesign(104, t, y, &doc.m_outerRecord, &doc.m_innerRecord);

    const double T = 1 / plant->m_Fsw, ripple = plant->m_Vo / (4 * plant->m_L * plant->m_Fsw);
    const Current current = Triangle(T, 0.5, 0, 0, ripple, 0, true, false);
    const double Hi = std::abs(doc.m_innerRecord.m_sensor.Evaluate(0.0, 0.0));
    const CMetaFunci& Ci = doc.m_innerRecord.m_compensator;
    ASSERT_TRUE(CMetaFunci::IsRationalKind(Ci.m_type)) << Ci.m_type;
    const std::vector<double> expected =
        Synthesize(current, [&](Complex s) { return -Hi * Rational(Ci, s); }, t, 2000);
    EXPECT_NEAR(PeakToPeak(y), PeakToPeak(expected), 0.1 * PeakToPeak(expected));
}
