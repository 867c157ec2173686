// The fill of a peak-current-mode set by the plant classes: the formulas of a family, the
// current-loop parameters and the loop data.
#include "plants/Trafunci0Plant.h"

#include "plants/Plant.h"
#include "plants/Trafunci.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using cplx = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Vin 12, Vo 20, Fsw 100 kHz, R 4, C 100 µF, Rc 0.05, L 30 µH, RL 0.1, I 3, D 0.4, Nt 0.5.
void setCircuit(CTrafunci0& t)
{
    double* circuit[] = {&t.Vin, &t.Vo, &t.Fsw, &t.R, &t.C, &t.Rc, &t.L, &t.RL,
                         &t.I,   &t.D,  &t.Vref, &t.Po, &t.Ks, &t.Nt, &t.Rar, &t.fc};
    const double values[16] = {12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.1, 0.5, 10e3, 1e3};
    for (int i = 0; i < 16; ++i) *circuit[i] = values[i];
}

// Members 0..5 at j·2π·1 kHz, from tests/data/plants/trafunci_formulas_reference.py.
TEST(PcmcSetFill, FormulaFillRunsTheFamilyInTheSetsMode)
{
    struct Case {
        PowerStageFamily family;
        int mode;
        cplx at1kHz[6];
    };
    const Case cases[] = {
        {PowerStageFamily::Boost, 0, {{36.188567212739919, -17.408675285932805}, {1.8945469873213965, -0.80118496496194536}, {39.480299202237724, 30.033440954430635}, {1.8945469873213965, -0.80118496496194536}, {1.6898329120136766, 1.6218497924658233}, {-0.56745751122933707, -0.46165866223129987}}},
        {PowerStageFamily::Buck, 1, {{-0.37871811745509587, 0.85107119400987552}, {0.0031559843121257997, -0.0070922599500822976}, {-0.63636430607243111, -0.0081702834624947825}, {0.0056807717618264399, -0.012766067910148136}, {0.0053030358839369265, 6.8085695520790033e-05}, {-0.59174705852358733, 1.3297987406404306}}},
        {PowerStageFamily::Flyback, 0, {{45.430445825840252, -4.6656655077388498}, {0.35340265189070952, -0.029770719429394927}, {15.182121968658004, 27.258224052932071}, {1.0602079556721287, -0.08931215828818477}, {0.11400672488173255, 0.21380074617431674}, {-0.085316486658664911, -0.13257866365291823}}},
    };
    for (const Case& c : cases) {
        CTrafunci0 t;
        setCircuit(t);
        t.m_mode = c.mode;
        t.m_fun[6].SetCoefs(-7, 0, 0, 0, 1, 0, 0, 0);
        ASSERT_EQ(pcmc_set::FillFormulas(t, c.family), 1);
        for (int k = 0; k < 6; ++k) {
            const cplx got = t.m_fun[k].getValue(0, kTwoPi * 1e3);
            EXPECT_NEAR(got.real(), c.at1kHz[k].real(), 1e-12 * std::abs(c.at1kHz[k])) << k;
            EXPECT_NEAR(got.imag(), c.at1kHz[k].imag(), 1e-12 * std::abs(c.at1kHz[k])) << k;
        }
        EXPECT_EQ(t.m_fun[6].b0, -7);
    }

    CTrafunci0 t;
    setCircuit(t);
    t.m_mode = 2;
    EXPECT_EQ(pcmc_set::FillFormulas(t, PowerStageFamily::Boost), 0);
    EXPECT_EQ(t.m_fun[0].getValue(0, 1), cplx(0, 0));
}

// With the plant base (any type id without a class of its own): Fm = Fsw/p4 in continuous
// conduction and Fsw/(S·Vin/L + p4) otherwise; the ramp P94·S + (p2/2 + p4)·D/Fsw, or
// (p4 + p2)·D/Fsw; V31 and kf 0; u = (p3 − p4)/(p4 + p2). Vin 12, Fsw 100 kHz, L 30 µH, D 0.4,
// S 0.2, P94 3.
TEST(PcmcSetFill, CurrentLoopParametersAndTheSamplingPole)
{
    struct Case {
        int mode;
        double p2, p3, p4, Lm;
        double u, wp, slopeRatio, Fm, ramp;
    };
    const double pi = 3.141592653589793;
    const Case cases[] = {
        // u = 0: ωp = Fsw·π²/2.
        {0, 1, 2, 2, 0, 0.0, 100e3 * pi * pi / 2, 1, 5e4, 0.6 + 2.5 * 0.4 / 1e5},
        // u = 1: ωp = 0.
        {0, 1, 3, 1, 1e-3, 1.0, 0.0, 12 * 0.2 / 1e-3, 1e5, 0.6 + 1.5 * 0.4 / 1e5},
        // u = 1/3: ωp = Fsw·π²/4.
        {1, 2, 2, 1, 0, 1.0 / 3, 100e3 * pi * pi / 4, 1, 1e5 / 80001.0, 3 * 0.4 / 1e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        CTrafunci0 t;
        setCircuit(t);
        t.m_plantType = 44;
        t.m_mode = c.mode;
        t.Lm = c.Lm;
        t.P94 = 3;
        t.kf = t.V31 = -7;
        ASSERT_EQ(pcmc_set::CalcPcmcParameters(t, 0.2, c.p2, c.p3, c.p4), 1);
        EXPECT_EQ(t.S, 0.2);
        EXPECT_NEAR(t.u, c.u, 1e-15);
        EXPECT_NEAR(t.wp, c.wp, 1e-9 * c.wp + 1e-9);
        EXPECT_NEAR(t.slopeRatio, c.slopeRatio, 1e-12 * c.slopeRatio);
        EXPECT_NEAR(t.Fm, c.Fm, 1e-12 * c.Fm);
        EXPECT_NEAR(t.ramp, c.ramp, 1e-12 * c.ramp);
        EXPECT_EQ(t.kf, 0.0);
        EXPECT_EQ(t.V31, 0.0);
        EXPECT_EQ(t.m_parametersValid, 1);
        EXPECT_EQ(t.m_functionsValid, 0);
        if (c.u == 1.0 && c.mode == 0) {
            // ωp = 0: the sampling gain's double pole undamped, on the axis at Fsw/2.
            const cplx h = t.GetSamplingGain({0, kTwoPi * 50e3});
            EXPECT_TRUE(std::isnan(h.real()) && std::isnan(h.imag()));
        }
    }

    // A zero p4, switching frequency or inductance is refused and changes nothing.
    for (int which = 0; which < 3; ++which) {
        CTrafunci0 t;
        setCircuit(t);
        if (which == 1) t.Fsw = 0;
        if (which == 2) t.L = 0;
        t.S = t.u = t.wp = -7;
        EXPECT_EQ(pcmc_set::CalcPcmcParameters(t, 0.2, 1, 2, which == 0 ? 0 : 2), 0) << which;
        EXPECT_EQ(t.S, -7);
        EXPECT_EQ(t.u, -7);
        EXPECT_EQ(t.wp, -7);
        EXPECT_EQ(t.m_parametersValid, 0);
    }
}

// A peak-current-mode buck: fills the set with the buck formulas, or refuses.
class PcmcTestPlant : public CPlant {
public:
    int GetPcmcCode(CTrafunci0& set) override
    {
        ++calls;
        return refuse ? 0 : pcmc_set::FillFormulas(set, PowerStageFamily::Buck);
    }
    bool refuse = false;
    int calls = 0;
};

TEST(PcmcSetFill, SetLoopDataStoresFillsAndComputes)
{
    PcmcTestPlant plant;
    CTrafunci0 t;
    t.Ks = 0.125;
    pcmc_set::SetLoopData(t, 44, 0, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.5, 10e3, 1e3,
                  99, 0.2, 1, 2, 2, 1e-3, 5, 7, &plant);
    EXPECT_EQ(plant.calls, 1);
    const double want[16] = {12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60, 0.125, 0.5, 10e3, 1e3};
    const double got[16] = {t.Vin, t.Vo, t.Fsw, t.R, t.C, t.Rc, t.L, t.RL, t.I, t.D, t.Vref, t.Po, t.Ks, t.Nt, t.Rar, t.fc};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(t.m_plantType, 44);
    EXPECT_EQ(t.m_mode, 0);
    EXPECT_EQ(t.Lm, 1e-3);
    EXPECT_EQ(t.Io, 5);
    EXPECT_EQ(t.P94, 7);
    // The buck's Gvd at 1 kHz (reference script), then u = 0 and ωp = Fsw·π²/2.
    const cplx gvd = t.m_fun[0].getValue(0, kTwoPi * 1e3);
    EXPECT_NEAR(gvd.real(), 13.003076761259759, 1e-11);
    EXPECT_NEAR(gvd.imag(), -1.6258022957535641, 1e-11);
    EXPECT_EQ(t.u, 0.0);
    EXPECT_NEAR(t.wp, 4.934802200544679e5, 1e-6);
    EXPECT_NEAR(t.slopeRatio, 12 * 0.2 / 1e-3, 1e-9);
    EXPECT_EQ(t.m_parametersValid, 1);
    EXPECT_EQ(t.m_functionsValid, 0);

    // A plant whose fill fails, or no plant: 0, and the parameters stay.
    plant.refuse = true;
    for (CPlant* p : {static_cast<CPlant*>(&plant), static_cast<CPlant*>(nullptr)}) {
        CTrafunci0 r;
        r.S = r.wp = -7;
        EXPECT_EQ(pcmc_set::SetLoopData(r, 44, 0, 12, 20, 100e3, 4, 100e-6, 0.05, 30e-6, 0.1, 3, 0.4, 2.5, 60,
                                0.5, 10e3, 1e3, 99, 0.2, 1, 2, 2, 1e-3, 5, 7, p), 0);
        EXPECT_EQ(r.S, -7);
        EXPECT_EQ(r.wp, -7);
        EXPECT_EQ(r.m_parametersValid, 0);
    }
}

} // namespace
