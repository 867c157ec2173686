// The shipped sample designs are what their design flows make: each is made again apart and the
// two designs compared (types, plants, elements, design points, components).
#include "tests/document/SampleDesigns.h"

#include "tests/TestData.h"
#include "tests/helpers/MatrixExponential.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

std::string DataFolder()
{
    const char* env = std::getenv("DRAVOLINE_DATA_DIR");
    return env && *env ? std::string(env) : TestDataPath() + "/../../data";
}

void ExpectClose(double a, double b, const char* what)
{
    EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << what;
}

void ExpectSameElement(const CMetaFunci& a, const CMetaFunci& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.m_type, b.m_type);
    for (int k : {2, 3})
        for (int j = 0; j < CMetaFunci::kPolyLength; ++j) ExpectClose(a.m_poly[k][j], b.m_poly[k][j], "coefficient");
}

void ExpectSameRecord(CDocDat& a, CDocDat& b)
{
    ASSERT_EQ(a.GetPlant()->m_type, b.GetPlant()->m_type);
    const std::vector<double*> pa = a.GetPlant()->GetAllValuePtrs(), pb = b.GetPlant()->GetAllValuePtrs();
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) ExpectClose(*pa[i], *pb[i], "plant value");
    ExpectSameElement(a.m_sensor, b.m_sensor, "sensor");
    ExpectSameElement(a.m_modulator, b.m_modulator, "modulator");
    ExpectSameElement(a.m_compensator, b.m_compensator, "compensator");
    ExpectSameElement(a.m_multiplier, b.m_multiplier, "multiplier");
    // The carrier of the timing diagrams.
    ExpectClose(a.m_compensator.m_K1, b.m_compensator.m_K1, "carrier peak");
    ExpectClose(a.m_compensator.m_K2, b.m_compensator.m_K2, "carrier valley");
    ExpectClose(a.m_compensator.m_K3, b.m_compensator.m_K3, "carrier rise time");
    ExpectClose(a.m_compensator.m_K4, b.m_compensator.m_K4, "output saturation");
    ExpectClose(a.m_dat.fmin, b.m_dat.fmin, "fmin");
    ExpectClose(a.m_dat.fmax, b.m_dat.fmax, "fmax");
    ExpectClose(a.m_dat.getFc(), b.m_dat.getFc(), "fc");
    ExpectClose(a.m_dat.getPhM(), b.m_dat.getPhM(), "PhM");
    const Ccc& ca = a.m_ccc;
    const Ccc& cb = b.m_ccc;
    for (auto [x, y, name] : {std::tuple{ca.R1, cb.R1, "R1"}, {ca.R2, cb.R2, "R2"}, {ca.C1, cb.C1, "C1"},
                              {ca.C2, cb.C2, "C2"}, {ca.C3, cb.C3, "C3"}, {ca.R11, cb.R11, "R11"}})
        ExpectClose(x, y, name);
}

TEST(SampleDesigns, ShippedDesignsAreWhatTheirFlowsMake)
{
    const std::string out = TestOutputFolder("samples");
    for (const SampleDesign& sample : SampleDesigns()) {
        SCOPED_TRACE(sample.file);
        const std::string made = out + "/" + std::filesystem::path(sample.file).filename().string();
        ASSERT_EQ(WriteSampleDesign(sample, made), "");
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc fresh, shipped;
        ASSERT_TRUE(fresh.OnOpenDocument(made.c_str()));
        ASSERT_TRUE(shipped.OnOpenDocument((DataFolder() + "/" + sample.file).c_str()));
        // Opening says nothing.
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(shipped.m_designType, fresh.m_designType);
        // Every sample keeps the frequency range a new design starts with.
        EXPECT_EQ(shipped.m_outerRecord.m_dat.fmin, 1.0);
        EXPECT_EQ(shipped.m_outerRecord.m_dat.fmax, 999000.0);
        ExpectSameRecord(shipped.m_outerRecord, fresh.m_outerRecord);
        ExpectSameRecord(shipped.m_innerRecord, fresh.m_innerRecord);
        // A complete design also carries its record and its losses.
        const CompleteDesignResults& a = shipped.m_completeDesignResults;
        const CompleteDesignResults& b = fresh.m_completeDesignResults;
        EXPECT_EQ(shipped.m_completeDesignDone, fresh.m_completeDesignDone);
        EXPECT_EQ(a.mosfetName, b.mosfetName);
        EXPECT_EQ(a.diodeName, b.diodeName);
        EXPECT_EQ(a.thirdPartName, b.thirdPartName);
        for (size_t i = 0; i < a.values.size(); ++i) ExpectClose(a.values[i], b.values[i], "record value");
        for (size_t i = 0; i < a.moreValues.size(); ++i) ExpectClose(a.moreValues[i], b.moreValues[i], "L, C, fsw");
        ExpectClose(shipped.m_outerRecord.m_losses.m_PTotal, fresh.m_outerRecord.m_losses.m_PTotal, "losses");
        ExpectClose(shipped.m_outerRecord.m_losses.m_Efficiency, fresh.m_outerRecord.m_losses.m_Efficiency, "efficiency");
    }
}

// A design by the K factor lands where it was asked: at the crossover frequency asked, the loop
// gain of the design's elements is 1 and its phase margin the one asked within 0.05°, also where
// the crossover lies near the output filter's resonance.
TEST(SampleDesigns, KFactorDesignsLandOnTheMarginAsked)
{
    int checked = 0;
    for (const SampleDesign& sample : SampleDesigns()) {
        SCOPED_TRACE(sample.file);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc doc;
        sample.run(doc, RecordHost<FlowHost>(doc));
        const bool doubleLoop =
            doc.m_designType == CCtrolDoc::kDesignDoubleLoop || doc.m_designType == CCtrolDoc::kDesignPfc;
        for (CDocDat* r : {&doc.m_outerRecord, &doc.m_innerRecord}) {
            if (r == &doc.m_innerRecord && !doubleLoop) break;
            const int type = r->m_compensator.m_type;
            const bool marginDesigned = type == 4 || type == 35 || type == 17 || type == 34 || type == 30 ||
                                        type == 36 || type == 39;
            if (r->m_values.designMethod != 0 || r->m_own.fixedCompensator != 0 || r->IsDigitalRegulator() == 1 ||
                !marginDesigned)
                continue;
            const double fc = r->m_dat.fcLastK, phM = r->m_dat.PhMLastK;
            const std::complex<double> T = r->GetPlant()->EvaluateKind(
                CPlant::kLoopGain, {0.0, 2 * std::numbers::pi * fc}, &doc.m_outerRecord, &doc.m_innerRecord);
            const double margin = 180 + std::arg(T) * 180 / std::numbers::pi;
            EXPECT_NEAR(std::abs(T), 1.0, 1e-6) << "type " << type << " at " << fc << " Hz";
            EXPECT_NEAR(margin, phM, 0.05) << "type " << type << " at " << fc << " Hz";
            std::printf("  %s, %s loop: type %d at %g Hz, PhM asked %g, got %.4f\n", sample.file,
                        r == &doc.m_outerRecord ? "outer" : "inner", type, fc, phM, margin);
            ++checked;
        }
    }
    EXPECT_GE(checked, 10);
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Roots of c[0]·zⁿ + … + c[n] by Durand-Kerner iteration.
std::vector<std::complex<double>> Roots(std::vector<double> c)
{
    while (!c.empty() && c.front() == 0) c.erase(c.begin());
    const size_t n = c.size() - 1;
    std::vector<std::complex<double>> z(n);
    for (size_t i = 0; i < n; ++i) z[i] = std::pow(std::complex<double>(0.4, 0.9), static_cast<double>(i));
    auto p = [&](std::complex<double> x) {
        std::complex<double> v = c[0];
        for (size_t i = 1; i <= n; ++i) v = v * x + c[i];
        return v / c[0];
    };
    for (int it = 0; it < 2000; ++it)
        for (size_t i = 0; i < n; ++i) {
            std::complex<double> den = 1;
            for (size_t j = 0; j < n; ++j)
                if (j != i) den *= z[i] - z[j];
            z[i] -= p(z[i]) / den;
        }
    return z;
}

// A shipped sample opened as the program opens it.
class ShippedSample : public ::testing::Test {
protected:
    bool Open(const char* name) { return doc.OnOpenDocument((DataFolder() + "/examples/" + name).c_str()); }
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    CCtrolDoc doc;
};

// The digital PI sample in a sampled model of its own: the buck's averaged state equations
// (inductor current, capacitor voltage, load Vo²/Po, ESR, winding resistance) discretised with a
// zero-order hold at the sampling frequency, the stored R(z) and the sensor and modulator gains in
// the loop. Every closed-loop pole lies inside the unit circle, and R's integral gain is positive,
// so the loop's phase starts at −90°.
TEST_F(ShippedSample, DigitalPiIsStableInAZeroOrderHoldModel)
{
    ASSERT_TRUE(Open("Buck (PI digital).tro"));
    const CDocDat& r = doc.m_outerRecord;
    const CPlant& p = *r.GetPlant();
    const CDigitalCompAlgor& c = r.m_compensator.m_digitalComp;
    ASSERT_EQ(c.m_compType, 56);
    ASSERT_GT(c.Fsamp, 0);
    const double Ts = 1 / c.Fsamp;
    const double H = std::abs(r.m_modulator.Evaluate(0, 0)) * std::abs(r.m_sensor.Evaluate(0, 0));

    const double R = p.m_Vo * p.m_Vo / p.m_Po;
    const double a = R / (p.m_Rc + R), b = R * p.m_Rc / (p.m_Rc + R); // vo = a·vC + b·iL
    // States iL, vC and the held duty cycle.
    Matrix3 m{};
    m[0] = {-(p.m_RL + b) / p.m_L * Ts, -a / p.m_L * Ts, p.m_Vin / p.m_L * Ts};
    m[1] = {(1 - b / R) / p.m_C * Ts, -a / (R * p.m_C) * Ts, 0};
    const Matrix3 e = MatrixExponential(m);
    const double A11 = e[0][0], A12 = e[0][1], A21 = e[1][0], A22 = e[1][1], B1 = e[0][2], B2 = e[1][2];
    // G(z) = (g1·z + g0)/(z² − tr·z + det), vo = b·iL + a·vC.
    const double g1 = b * B1 + a * B2;
    const double g0 = b * (-A22 * B1 + A12 * B2) + a * (A21 * B1 - A11 * B2);
    const double tr = A11 + A22, det = A11 * A22 - A12 * A21;
    // 1 + R(z)·H·G(z) = 0 with R = (b0·z² + b1·z + b2)/(a0·z² + a1·z + a2).
    const std::vector<double> den = {c.a0, c.a1, c.a2}, num = {c.b0, c.b1, c.b2};
    std::vector<double> poly(5, 0.0);
    const double dg[3] = {1, -tr, det}, ng[3] = {0, g1, g0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) poly[static_cast<size_t>(i + j)] += den[static_cast<size_t>(i)] * dg[j] + H * num[static_cast<size_t>(i)] * ng[j];
    double largest = 0;
    for (const auto& z : Roots(poly)) largest = std::max(largest, std::abs(z));
    EXPECT_LT(largest, 1.0);
    // R(z) = K·(z − d)/(z − 1): its integral gain K·(1 − d) = b1 + b2 is positive.
    EXPECT_GT(c.b1 + c.b2, 0.0);
}

// The PFC sample's outer loop in a model of its own: the multiplier (feed-forward off) commands
// ig = Vea·vin·KB·Km/Hi, so P = Vea·Vin²·KB·Km/Hi; the resistive load's output stage
// C·dVo/dt = P/Vo − Vo/R gives ΔVo/ΔP = (1/Vo)/(s·C + 2/R). With the stored sensor, modulator and
// compensator the loop crosses 0 dB at the design's fc with its phase margin.
TEST_F(ShippedSample, PfcCrossesWhereItsMarginsSay)
{
    ASSERT_TRUE(Open("PFC boost.tro"));
    const CDocDat& outer = doc.m_outerRecord;
    const CPlant& p = *doc.m_innerRecord.GetPlant();
    const CMetaFunci& m = outer.m_multiplier;
    ASSERT_EQ(m.m_type, 61);
    ASSERT_EQ(m.m_feedForward, 0);
    const double Hi = std::abs(doc.m_innerRecord.m_sensor.Evaluate(0, 0));
    const double dPdVea = p.m_Vin * p.m_Vin * m.m_KB * m.m_Km / Hi;
    const double R = p.m_Vo * p.m_Vo / p.m_Po;
    auto loop = [&](double f) {
        const std::complex<double> s(0.0, 2 * 3.141592653589793 * f);
        const std::complex<double> G = dPdVea / p.m_Vo / (s * p.m_C + 2 / R);
        return outer.m_compensator.Evaluate(0, s.imag()) * outer.m_sensor.Evaluate(0, s.imag()) *
               outer.m_modulator.Evaluate(0, s.imag()) * G;
    };
    const double fc = outer.m_dat.getFc();
    const std::complex<double> T = loop(fc);
    EXPECT_NEAR(std::abs(T), 1.0, 1e-6);
    EXPECT_NEAR(180 + std::arg(T) * 180 / 3.141592653589793, outer.m_dat.getPhM(), 1e-6);
}

// The two-loop samples open in their data-input dialogs on their own elements: each element is one
// the combination table offers under the elements before it, so every combo of the dialog shows it.
TEST_F(ShippedSample, TwoLoopSamplesHoldElementsTheirDialogsOffer)
{
    const auto offers = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    {
        ASSERT_TRUE(Open("PFC boost.tro"));
        const CTcPFC& t = doc.m_tcPFC;
        const int m = doc.m_outerRecord.m_multiplier.m_type, is = doc.m_innerRecord.m_sensor.m_type,
                  p = doc.m_innerRecord.GetPlant()->m_type, ic = doc.m_innerRecord.m_compensator.m_type,
                  os = doc.m_outerRecord.m_sensor.m_type, oc = doc.m_outerRecord.m_compensator.m_type;
        EXPECT_TRUE(offers(t.GetMultipliers(), m)) << m;
        EXPECT_TRUE(offers(t.GetInnerSensors(m), is)) << is;
        EXPECT_TRUE(offers(t.GetPlants(m, is), p)) << p;
        EXPECT_TRUE(offers(t.GetInnerCompensators(m, is, p), ic)) << ic;
        EXPECT_TRUE(offers(t.GetOuterSensors(m, is, p, ic), os)) << os;
        EXPECT_TRUE(offers(t.GetOuterCompensators(m, is, p, ic, os), oc)) << oc;
    }
    {
        ASSERT_TRUE(Open("Double loop buck (average current).tro"));
        const CTcDL& t = doc.m_tcDL;
        const int p = doc.m_innerRecord.GetPlant()->m_type, is = doc.m_innerRecord.m_sensor.m_type,
                  ic = doc.m_innerRecord.m_compensator.m_type, os = doc.m_outerRecord.m_sensor.m_type,
                  oc = doc.m_outerRecord.m_compensator.m_type;
        EXPECT_TRUE(offers(t.GetPlants(), p)) << p;
        EXPECT_TRUE(offers(t.GetInnerSensors(p), is)) << is;
        EXPECT_TRUE(offers(t.GetInnerCompensators(p, is), ic)) << ic;
        EXPECT_TRUE(offers(t.GetOuterSensors(p, is, ic), os)) << os;
        EXPECT_TRUE(offers(t.GetOuterCompensators(p, is, ic, os), oc)) << oc;
    }
}

} // namespace
