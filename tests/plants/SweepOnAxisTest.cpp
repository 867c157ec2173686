// The sweep forms of the loop and step functions give, for every plant kind, the bits of the
// point-by-point functions they stand for.
#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "loopdesign/DocDat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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

} // namespace
