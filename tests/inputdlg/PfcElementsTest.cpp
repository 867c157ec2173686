// The PFC element rules on plain records: what a confirmed parameter dialog makes of the
// multiplier, the sensors and the compensators with their loop modulators, the plant's effect on
// the multiplier's filter, and the rows shown for an element already set.
#include "inputdlg/PfcElements.h"

#include "plants/Plant.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace dv::pfc;
constexpr double pi = std::numbers::pi;

double ConstantGain(const CMetaFunci& e) { return e.m_poly[2][CMetaFunci::kPolyLength - 1]; }

TEST(PfcElements, MultipliersFromTheirRows)
{
    CMetaFunci m;
    m.m_n = 7;
    StoreMultiplier(m, 61, {{kRow1, "0.1"}, {kRow2, "2m"}, {kRow3, "1.5"}, {kRow4, "1"}}, 1);
    EXPECT_EQ(m.m_type, 61);
    EXPECT_DOUBLE_EQ(m.m_KFF, 0.1);
    EXPECT_DOUBLE_EQ(m.m_KB, 2e-3);
    EXPECT_DOUBLE_EQ(m.m_Km, 1.5);
    EXPECT_EQ(m.m_feedForward, 1);
    EXPECT_NEAR(m.m_V, 0.11107207345395915, 1e-15); // 0.1 pi / (2 sqrt 2)
    EXPECT_EQ(m.m_Mn[1], 1.0);
    EXPECT_EQ(m.m_Mn[2], 0.7);
    EXPECT_EQ(m.m_Mn[3], 0.0);
    EXPECT_EQ(m.m_n, 0);

    // 62: KFF and Km are the part's whatever is typed; KB = Rmo/Rac, kept without Rac.
    struct Case {
        const char *rac, *rmo;
        double kb;
    };
    for (const Case& c : {Case{"4M", "20k", 0.005}, Case{"0", "20k", 9.0}}) {
        CMetaFunci r;
        r.m_KB = 9;
        StoreMultiplier(r, 62, {{kRow1, "5"}, {kRow3, "3"}, {kRow4, c.rac}, {kRow5, c.rmo}}, 0);
        EXPECT_EQ(r.m_KFF, 0.0176) << c.rac;
        EXPECT_EQ(r.m_Km, 1.0) << c.rac;
        EXPECT_DOUBLE_EQ(r.m_KB, c.kb) << c.rac;
        EXPECT_EQ(r.m_V, 0.0176) << c.rac;
    }
    EXPECT_EQ(MultiplierTexts(m), (RowTexts{{kRow1, "100m"}, {kRow2, "2m"}, {kRow3, "1.5"}, {kRow4, "1"}}));
}

TEST(PfcElements, PlantSetsTheFilterAndRefusesDiscontinuousConduction)
{
    const std::unique_ptr<CPlant> plant = dv::inputdlgtest::DefaultPlant(52);
    plant->m_fline = 50;
    struct Case {
        double mode, ripple;
        bool accepted;
        double frequency; // a 0.7-damped filter holding 50 Hz's twice-line ripple to the allowance
    };
    for (const Case& c : {Case{0, 1.0, true, 12.246300440263186}, Case{0, 0, true, 0}, Case{1, 1.0, false, 12.246300440263186}}) {
        plant->m_mode = c.mode;
        CMetaFunci m;
        m.m_type = 61, m.m_Mn[1] = c.ripple, m.m_Mn[2] = 0.7;
        EXPECT_EQ(StorePlantConsequences(*plant, m), c.accepted) << c.mode;
        EXPECT_NEAR(m.m_Mn[3], c.frequency, 1e-9);
    }
}

TEST(PfcElements, SensorsFromTheirRows)
{
    CMetaFunci divider;
    StoreSensor(divider, 18, {{kRow1, "10m"}, {kRow2, "400"}, {kRow3, "ignored"}});
    EXPECT_EQ(divider.m_type, 18);
    EXPECT_DOUBLE_EQ(ConstantGain(divider), 0.01);
    EXPECT_DOUBLE_EQ(divider.m_aux, 4.0); // gain x Vo

    CMetaFunci isolated;
    StoreSensor(isolated, 50, {{kRow1, "10m"}, {kRow2, "400"}, {kRow4, "1k"}});
    EXPECT_DOUBLE_EQ(isolated.m_aux, 4.0);
    EXPECT_DOUBLE_EQ(isolated.m_sensorBandwidth, 1000);
    EXPECT_DOUBLE_EQ(isolated.m_poly[3][3], 1 / (2 * pi * 1000)); // tau s + 1

    CMetaFunci hall;
    StoreSensor(hall, 21, {{kRow1, "250m"}, {kRow2, "100k"}});
    EXPECT_DOUBLE_EQ(ConstantGain(hall), 0.25);
    EXPECT_DOUBLE_EQ(hall.m_sensorTau, 1 / (2 * pi * 100e3));
    EXPECT_EQ(SensorTexts(hall, 400), (RowTexts{{kRow1, "250m"}, {kRow2, "100k"}}));

    CMetaFunci resistive;
    StoreSensor(resistive, 70, {{kRow1, "50m"}});
    EXPECT_DOUBLE_EQ(ConstantGain(resistive), 0.05);

    // The embedded divider has nothing to set: only the type changes.
    CMetaFunci embedded;
    embedded.m_poly[2][4] = 3;
    StoreSensor(embedded, 19, {{kRow1, "7"}});
    EXPECT_EQ(embedded.m_type, 19);
    EXPECT_EQ(ConstantGain(embedded), 3.0);

    // A Hall sensor without a pole shows the far-away default instead of dividing by zero, and a
    // divider without Vo shows no reference row.
    CMetaFunci noPole;
    noPole.m_type = 21, noPole.m_sensorGain = 0.25, noPole.m_sensorTau = 0;
    EXPECT_EQ(SensorTexts(noPole, 400).at(kRow2), CString("500 G"));
    EXPECT_EQ(SensorTexts(divider, 0).count(kRow3), 0u);
}

TEST(PfcElements, CompensatorsSetTheirLoopModulators)
{
    const RowTexts ramp = {{kRow2, "10k"}, {kRow3, "2.5"}, {kRow4, "3"}, {kRow5, "1"}, {kRow6, "8u"}, {kRow7, "6"}};
    CMetaFunci inner, innerModulator;
    // What was an equation compensator with the user's modulator gain before.
    inner.m_X3 = true;
    inner.m_Mn[0] = 2.5;
    ASSERT_TRUE(StoreCompensator(inner, innerModulator, inner, 17, 1, 100e3, ramp));
    EXPECT_FALSE(inner.m_X3); // the user's modulator is gone with the equation
    EXPECT_EQ(inner.m_type, 17);
    EXPECT_EQ(innerModulator.m_type, 23);
    EXPECT_DOUBLE_EQ(ConstantGain(innerModulator), 0.4); // 100k x 8u / (3 - 1)
    EXPECT_EQ(inner.m_R11, 10e3);
    EXPECT_EQ(inner.m_aux, 2.5);
    EXPECT_EQ(inner.m_K4, 6.0);
    EXPECT_NEAR(inner.m_K5, 5e-9, 1e-20); // 0.005 x (10u - 8u) / 2
    EXPECT_NEAR(inner.m_K6, 6000, 1e-9);  // 1500 x 0.8 / 0.2
    EXPECT_EQ(CompensatorTexts(inner, innerModulator).at(kRow1), CString("400m"));
    EXPECT_EQ(CompensatorTexts(inner, CMetaFunci()).at(kRow1), CString("1"));

    // Peak equal to valley: refused in the inner loop, nothing stored; the outer loop's modulator
    // is 1 whatever its ramp, and its oscillator parts follow the inner ramp.
    RowTexts flat = ramp;
    flat[kRow4] = flat[kRow5] = "2";
    CMetaFunci refused, refusedModulator;
    EXPECT_FALSE(StoreCompensator(refused, refusedModulator, inner, 17, 1, 100e3, flat));
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_TRUE(refusedModulator.IsEmpty());
    CMetaFunci outer, outerModulator;
    ASSERT_TRUE(StoreCompensator(outer, outerModulator, inner, 4, 2, 100e3, flat));
    EXPECT_EQ(outer.m_type, 4);
    EXPECT_DOUBLE_EQ(ConstantGain(outerModulator), 1.0);
    EXPECT_NEAR(outer.m_K5, 5e-9, 1e-20);
    EXPECT_NEAR(outer.m_K6, 6000, 1e-9);
}

} // namespace
