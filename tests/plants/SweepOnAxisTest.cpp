// The sweep forms of the loop and step functions give, for every plant kind, the bits of the
// point-by-point functions they stand for.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Equal to the bit, zero signs included; any NaN matches any NaN (which of two NaN operands an
// operation passes on is the compiler's choice of operand order, not the formula's).
bool SameBits(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Complex a, Complex b) { return SameBits(a.real(), b.real()) && SameBits(a.imag(), b.imag()); }

void SetRational(CMetaFunci& e, int type, std::vector<double> num, std::vector<double> den)
{
    e.Clear();
    e.m_type = type;
    for (int j = 0; j < 5; ++j) {
        e.m_poly[2][j] = num[static_cast<size_t>(j)];
        e.m_poly[3][j] = den[static_cast<size_t>(j)];
    }
}

// A record of the plant kind with its default inputs, a sensor of kind sensorType and a compensator
// of kind compensatorType (a real pole-zero network where the kind is rational).
std::unique_ptr<CDocDat> MakeRecord(int plantType, int sensorType, int compensatorType)
{
    auto record = std::make_unique<CDocDat>();
    std::unique_ptr<CPlant> plant(CreatePlant(plantType));
    const std::vector<double*> all = plant->GetAllValuePtrs();
    const std::vector<double> values = plant->GetDefaultValues();
    for (size_t i = 0; i < all.size() && i < values.size(); ++i) *all[i] = values[i];
    plant->ValidateInputs();
    record->AdoptPlant(std::move(plant));
    SetRational(record->m_sensor, sensorType, {0, 0, 0, 0, 0.757}, {0, 0, 0, 2e-7, 1});
    SetRational(record->m_modulator, 23, {0, 0, 0, 0, 0.55}, {0, 0, 0, 0, 1});
    SetRational(record->m_compensator, compensatorType, {0, 0, 3e-9, 4e-4, 2}, {0, 1e-13, 2e-8, 1e-3, 0});
    return record;
}

// Angular frequencies from 0 over nine decades, with the extremes the sweeps can meet.
std::vector<double> Sweep()
{
    std::vector<double> w = {0.0};
    for (int i = 0; i <= 36; ++i) w.push_back(std::pow(10.0, i / 4.0));
    w.push_back(1e300);
    return w;
}

TEST(SweepOnAxis, EveryPlantKindGivesThePointByPointBits)
{
    const std::vector<double> w = Sweep();
    const int n = static_cast<int>(w.size());
    std::vector<Complex> out(w.size()), out2(w.size());
    int plantsSeen = 0;
    for (int plantType = 0; plantType <= 310; ++plantType) {
        if (plantType == 100) plantType = 300; // the ids between have no class
        for (int sensorType : {18, 19, 20, 50}) {
            for (int compensatorType : {4, 39, 56}) {
                SCOPED_TRACE(testing::Message() << "plant " << plantType << " sensor " << sensorType
                                                << " compensator " << compensatorType);
                const std::unique_ptr<CDocDat> record = MakeRecord(plantType, sensorType, compensatorType);
                CPlant& plant = *record->GetPlant();
                if (plant.IsEmpty()) continue;
                if (sensorType == 18 && compensatorType == 4) ++plantsSeen;
                for (int id : {39, 40, 41, 42, 43, 47}) {
                    plant.EvaluateKindOnAxis(id, w.data(), n, out.data(), record.get(), nullptr);
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[i], plant.EvaluateKind(id, Complex(0.0, w[i]), record.get(), nullptr)))
                            << "function " << id << " at w = " << w[i];
                }
                plant.EvaluateOnAxis(w.data(), n, out.data());
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE(SameBits(out[i], plant.Evaluate(0.0, w[i]))) << "G at w = " << w[i];
                // Every curve the plant offers, and one it does not.
                std::vector<int> curves = plant.GetCurveIds();
                curves.push_back(999);
                for (int id : curves) {
                    plant.EvaluateCurveOnAxis(id, w.data(), n, out.data());
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[i], plant.EvaluateCurve(id, Complex(0.0, w[i]))))
                            << "curve " << id << " at w = " << w[i];
                }
                if (auto* voltage = dynamic_cast<CPlantVoltage*>(&plant)) {
                    voltage->GetControlToOutputOnAxis(w.data(), n, out.data());
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[i], voltage->GetControlToOutput(Complex(0.0, w[i]))))
                            << "control to output at w = " << w[i];
                }
                plant.EvalLoopGainOnAxis(w.data(), n, out.data(), record.get(), nullptr);
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE(SameBits(out[i], plant.EvalLoopGain(Complex(0.0, w[i]), record.get(), nullptr)))
                        << "loop gain at w = " << w[i];
                for (int step : {0, 1, 2}) {
                    plant.BeginStepSampling(record.get(), nullptr);
                    plant.EvaluateStepOnAxis(step, w.data(), n, out.data(), record.get(), nullptr);
                    for (int i = 0; i < n; ++i) out2[i] = plant.EvaluateKind(Complex(0.0, w[i]), step, record.get(), nullptr);
                    plant.EndStepSampling();
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[i], out2[i])) << "step " << step << " at w = " << w[i];
                }
                std::vector<Complex> t(w.size()), cl(w.size());
                record->EvalLoopAndClosedLoopOnAxis(w.data(), n, t.data(), cl.data());
                record->EvalLoopWithoutCompensatorOnAxis(w.data(), n, out.data());
                for (int i = 0; i < n; ++i) {
                    Complex t1, cl1;
                    record->EvalLoopAndClosedLoop(Complex(0.0, w[i]), t1, cl1);
                    ASSERT_TRUE(SameBits(t[i], t1) && SameBits(cl[i], cl1)) << "record loop at w = " << w[i];
                    ASSERT_TRUE(SameBits(out[i], record->EvalLoopWithoutCompensator(Complex(0.0, w[i]))))
                        << "record loop without compensator at w = " << w[i];
                }
            }
        }
    }
    // Every kind the factory knows took part (34 at the time of writing).
    EXPECT_GE(plantsSeen, 34);
}

// A plant read from a table: G, the loop functions with an op-amp and a direct compensator and
// the reference step over rising sweeps (the table walked), over a sweep that falls back and over
// a few points (searched point by point), for a table with rising frequencies and one with a
// frequency given twice; every kind of tabulated plant.
TEST(SweepOnAxis, TabulatedPlantsGiveThePointByPointBits)
{
    std::vector<double> rising;
    for (int i = 0; i <= 2048; ++i) rising.push_back(6.283185307179586 * 500.0 * i);
    rising.push_back(1e300);
    std::vector<double> falling(rising.rbegin(), rising.rend());
    std::vector<double> few = {6.283185307179586 * 1e3, 6.283185307179586 * 3e4};
    const std::vector<double> freqs = {10, 100, 1e3, 1e4, 1e5, 1e6}, twice = {10, 100, 1e3, 1e3, 1e5, 1e6};
    const std::vector<double> mags = {40, 38, 20, 0, -20, -40}, phases = {-5, -30, -90, -120, -160, -175};
    for (int plantType : {2, 16, 26, 27, 38}) {
        for (const std::vector<double>* table : {&freqs, &twice}) {
            for (int compensatorType : {4, 39}) {
                SCOPED_TRACE(testing::Message() << "plant " << plantType << " compensator " << compensatorType
                                                << (table == &twice ? ", a frequency twice" : ""));
                const std::unique_ptr<CDocDat> record = MakeRecord(plantType, 18, compensatorType);
                CPlant& plant = *record->GetPlant();
                ASSERT_FALSE(plant.IsEmpty());
                ASSERT_EQ(static_cast<CMetaFunci&>(plant).LoadTable(*table, mags, phases, plantType, false), 1);
                for (const std::vector<double>* w : {&rising, &falling, &few}) {
                    const int n = static_cast<int>(w->size());
                    std::vector<Complex> out(w->size());
                    plant.EvaluateOnAxis(w->data(), n, out.data());
                    for (int i = 0; i < n; ++i) ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)], plant.Evaluate(0.0, (*w)[static_cast<size_t>(i)])));
                    for (int id : {39, 40, 41}) {
                        plant.EvaluateKindOnAxis(id, w->data(), n, out.data(), record.get(), nullptr);
                        for (int i = 0; i < n; ++i)
                            ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)],
                                                 plant.EvaluateKind(id, Complex(0.0, (*w)[static_cast<size_t>(i)]), record.get(), nullptr)))
                                << "function " << id << " at w = " << (*w)[static_cast<size_t>(i)];
                    }
                    plant.EvalLoopGainOnAxis(w->data(), n, out.data(), record.get(), nullptr);
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)],
                                             plant.EvalLoopGain(Complex(0.0, (*w)[static_cast<size_t>(i)]), record.get(), nullptr)))
                            << "loop gain at w = " << (*w)[static_cast<size_t>(i)];
                    plant.BeginStepSampling(record.get(), nullptr);
                    plant.EvaluateStepOnAxis(0, w->data(), n, out.data(), record.get(), nullptr);
                    plant.EndStepSampling();
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(SameBits(out[static_cast<size_t>(i)],
                                             plant.EvaluateKind(Complex(0.0, (*w)[static_cast<size_t>(i)]), 0, record.get(), nullptr)))
                            << "step at w = " << (*w)[static_cast<size_t>(i)];
                }
            }
        }
    }
}

// Where a plant writes a step as a ratio of polynomials, the ratio is that step's function:
// num(s)/den(s) against EvaluateKind at points on and off the axis, for every plant kind, sensor
// and compensator kind of the sweep test and each step kind.
TEST(SweepOnAxis, StepRatiosAreTheStepFunctions)
{
    int ratios = 0;
    for (int plantType = 0; plantType <= 310; ++plantType) {
        if (plantType == 100) plantType = 300;
        for (int sensorType : {18, 19, 20, 50}) {
            for (int compensatorType : {4, 39, 56}) {
                const std::unique_ptr<CDocDat> record = MakeRecord(plantType, sensorType, compensatorType);
                CPlant& plant = *record->GetPlant();
                if (plant.IsEmpty()) continue;
                for (int step : {0, 1, 2}) {
                    SCOPED_TRACE(testing::Message() << "plant " << plantType << " sensor " << sensorType
                                                    << " compensator " << compensatorType << " step " << step);
                    dv::Polynomial num, den;
                    if (!plant.GetStepRatio(step, record.get(), nullptr, num, den)) continue;
                    ++ratios;
                    for (Complex s : {Complex(0, 10), Complex(0, 3e3), Complex(0, 1e5), Complex(-2e3, 4e4), Complex(0, 2e6)}) {
                        Complex n = 0, d = 0, power = 1;
                        for (int k = 0; k <= std::max(num.degree, den.degree); ++k) {
                            if (k <= num.degree) n += num.c[static_cast<size_t>(k)] * power;
                            if (k <= den.degree) d += den.c[static_cast<size_t>(k)] * power;
                            power *= s;
                        }
                        const Complex expected = plant.EvaluateKind(s, step, record.get(), nullptr);
                        EXPECT_LT(std::abs(n / d - expected), 1e-9 * std::abs(expected)) << "at s = " << s;
                    }
                }
            }
        }
    }
    // The voltage-mode plants' three steps with the analog compensator (kind 4) and the PI (39)
    // through the dividers (18, 50) at least.
    EXPECT_GE(ratios, 20);
}

} // namespace
