#include "tests/powerstage/GenDatWizFixture.h"

#include "plants/Plant.h"
#include "powerstage/LossInputs.h"
#include "powerstage/Losses.h"

using namespace dv::testing;


// The reference buck: Vin 40-60 V, Vo 24 V, Po 40-60 W, 5 % ripple. Every expected figure was
// worked by hand from the requirements and the database (30 % current ripple at 60 W, Ts 5 µs).
TEST(GenDatWizBuck, ReferenceDesignFromTheRequirements)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1) << (b.texts().empty() ? "" : b.texts()[0]);
    EXPECT_TRUE(b.texts().empty());
    const CSeleAlgor& s = w->m_Selector;

    EXPECT_EQ(w->m_SwitchFreq, 200000);
    EXPECT_DOUBLE_EQ(w->m_Ts, 5e-6);
    EXPECT_DOUBLE_EQ(w->m_VinCtrl, 50);
    EXPECT_DOUBLE_EQ(w->m_PoCtrl, 50);
    EXPECT_DOUBLE_EQ(w->m_VoCtrl, 24);
    // L = Ts·Vo²·(1 − Vo/Vin_max)/(0.3·Po_max) = 5e-6·576·0.6/18
    EXPECT_REL(w->m_L, 96e-6, 1e-12);
    // Average 2.5 A; ripple 0.75 A at 60 V, 0.5 A at 40 V.
    EXPECT_REL(s.m_LIpeak, 2.875, 1e-12);
    EXPECT_REL(s.m_LIrms, 2.509357, 1e-6);
    EXPECT_REL(s.m_LIripple, 0.75, 1e-12);
    EXPECT_REL(s.m_LIavg, 2.5, 1e-12);

    // The thinnest wire under 5 A/mm²: 100 strands of 0.1 mm carry 3.19501 A/mm² (60 strands
    // would carry 5.3).
    EXPECT_EQ(w->m_strCond, "Litz100x0.1");
    EXPECT_REL(s.m_LIrms / (100 * kPi * 0.1 * 0.1 / 4), 3.19501, 1e-6);
    EXPECT_EQ(w->m_CondStrands, 100);
    EXPECT_DOUBLE_EQ(w->m_CondD, 0.1e-3);
    EXPECT_DOUBLE_EQ(w->m_CondDext, 1.4e-3);
    EXPECT_EQ(s.m_MaterialName, "3C90");

    // E20/10/6 needs 23 turns: 23·1.5394 mm²/45 mm² = 78.68 % of its window. E25/13/7 takes 14.
    EXPECT_REL(23 * 100 * kPi * 1.4 * 1.4 / 4 / 45, 78.68, 1e-4);
    EXPECT_EQ(s.m_CoreName, "E25/13/7");
    EXPECT_EQ(s.m_CoreN, 14);
    EXPECT_NEAR(s.m_CoreFill, 35.3300, 1e-4);
    EXPECT_NEAR(s.m_CoreGap, 108.4130, 1e-4);
    EXPECT_REL(w->m_Lreal, 96e-6, 1e-9);
    EXPECT_EQ(w->m_LUser, w->m_Lreal);
    // 14 turns of 48 mm of 100 strands at 25 °C.
    EXPECT_NEAR(w->m_RL, 15.0002e-3, 1e-7);

    // ΔQ = 0.75 A·5 µs/8 over 5 % of 24 V; the ripple current 0.75/sqrt(12).
    EXPECT_REL(s.m_CapC, 0.390625e-6, 1e-12);
    EXPECT_REL(s.m_CapI, 0.75 / 3.464102, 1e-12); // 0.216506 A
    EXPECT_EQ(w->m_strCapacitorSel, "C22u63V");
    EXPECT_EQ(w->m_nCapacitors, 1);
    EXPECT_DOUBLE_EQ(w->m_C, 22e-6);
    EXPECT_DOUBLE_EQ(w->m_CUser, 22e-6);
    EXPECT_DOUBLE_EQ(w->m_ESR, 0.25);

    // Switch: 60 V, 60 W/40 V; diode: 60 V, 60/24 − 60/40 A.
    EXPECT_DOUBLE_EQ(s.m_MosfetV, 60);
    EXPECT_DOUBLE_EQ(s.m_MosfetI, 1.5);
    EXPECT_EQ(Names(s.m_MosfetCandidates), (std::vector<std::string>{"M100Va", "M100Vb", "M650V"}));
    EXPECT_DOUBLE_EQ(s.m_Diode[0].V, 60);
    EXPECT_DOUBLE_EQ(s.m_Diode[0].I, 1);
    EXPECT_EQ(Names(s.m_DiodeCandidates[0]), (std::vector<std::string>{"D100V3A", "D100V10A"}));
    // The first candidates are the design's parts until the losses pick others.
    EXPECT_EQ(w->m_strMosfetSel, "M100Va");
    EXPECT_DOUBLE_EQ(w->m_Rds_on, .06);
    EXPECT_DOUBLE_EQ(w->m_RG_int, 1.5);
    EXPECT_EQ(w->m_strDiodeSel, "D100V3A");
    EXPECT_DOUBLE_EQ(w->m_VFo, .45);
    EXPECT_DOUBLE_EQ(w->m_Qrr, 3e-9);

    // Divider of 14.4 kΩ (12.9 kΩ over 1.5 kΩ): R11 = 1343.75 Ω·10·1.001.
    EXPECT_DOUBLE_EQ(w->m_Vref, 2.5);
    EXPECT_EQ(w->m_Sensor.m_type, 18);
    EXPECT_DOUBLE_EQ(std::abs(w->m_Sensor.Evaluate(0, 1000)), 2.5 / 24);
    EXPECT_EQ(w->m_Compensator.m_type, 4);
    EXPECT_NEAR(w->m_Compensator.m_R11, 13450.9375, 1e-9);
    EXPECT_DOUBLE_EQ(w->m_Compensator.m_aux, 2.5);
    EXPECT_EQ(w->m_Compensator.m_digital, 0);
    EXPECT_DOUBLE_EQ(w->m_Compensator.m_K1, 3.0);
    EXPECT_DOUBLE_EQ(w->m_Compensator.m_K2, 1.0);
    EXPECT_DOUBLE_EQ(w->m_Compensator.m_K3, 4e-6);
    EXPECT_EQ(w->m_Modulator.m_type, 23);
    EXPECT_DOUBLE_EQ(std::abs(w->m_Modulator.Evaluate(0, 1000)), 0.4);

    // fc = 4/(2π·sqrt(96 µH·22 µF)), below 20 kHz.
    EXPECT_REL(w->m_Fc, 13852.66, 1e-6);
    EXPECT_DOUBLE_EQ(w->m_PhM, 45);
    EXPECT_EQ(w->m_Fmin, 1);
    EXPECT_EQ(w->m_Fmax, 999000);

    // The plant carries the design.
    ASSERT_TRUE(w->m_pPlant);
    const CPlant& p = *w->m_pPlant;
    EXPECT_EQ(p.m_type, 3);
    EXPECT_DOUBLE_EQ(p.GetParamB(), 50);
    EXPECT_DOUBLE_EQ(p.GetParamA(), 24);
    EXPECT_DOUBLE_EQ(p.m_Po, 50);
    EXPECT_DOUBLE_EQ(p.m_L, w->m_Lreal);
    EXPECT_DOUBLE_EQ(p.m_Fsw, 200000);
    EXPECT_DOUBLE_EQ(p.m_RL, w->m_RL);
    EXPECT_DOUBLE_EQ(p.m_Rc, 0.25);
    EXPECT_DOUBLE_EQ(p.m_C, 22e-6);
    EXPECT_EQ(w->m_CondMode, 0);
}

// What the loss model is given is the design's: the chosen parts' figures, the core, material
// and winding of the database, the design's frequency and inductance. A part the losses pick
// afterwards (TakeMosfet, TakeDiode) replaces the figures.
TEST(GenDatWizBuck, LossInputsCarryTheDesignAndItsParts)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1);
    LossInputs in;
    w->FillLossInputs(in);
    const LossDesignInputs& d = in.design;
    EXPECT_EQ(d.point.topology, 3);
    EXPECT_DOUBLE_EQ(d.point.Vo, 24);
    EXPECT_DOUBLE_EQ(d.point.Ts, 5e-6);
    EXPECT_DOUBLE_EQ(d.fsw, 200000);
    EXPECT_REL(d.L, 96e-6, 1e-12);
    EXPECT_NEAR(d.RL, 15.0002e-3, 1e-7);
    EXPECT_REL(d.rho, (1 + 5 / (1 / 0.00393 + 5)) * 1.72e-8, 1e-12);
    EXPECT_DOUBLE_EQ(d.mu0, 4e-7 * kPi);
    EXPECT_DOUBLE_EQ(d.mosfet.Rds_on, .06); // M100Va
    EXPECT_DOUBLE_EQ(d.mosfet.Qgd, 8e-9);
    EXPECT_DOUBLE_EQ(d.mosfet.Vdd, 10);
    EXPECT_DOUBLE_EQ(d.diode.VFo, .45); // D100V3A
    EXPECT_DOUBLE_EQ(d.diode.Qrr, 3e-9);
    EXPECT_DOUBLE_EQ(d.capacitorESR, .25);
    // E25/13/7 of 3C90, 14 turns of Litz100x0.1.
    EXPECT_DOUBLE_EQ(d.core.Ae, 52e-6);
    EXPECT_REL(d.core.Ve, 52e-6 * 57.5e-3, 1e-12);
    EXPECT_DOUBLE_EQ(d.core.lm, 48e-3);
    EXPECT_DOUBLE_EQ(d.core.lw, 10e-3);
    EXPECT_DOUBLE_EQ(d.material.Kc, 80000);
    EXPECT_DOUBLE_EQ(d.material.alfa, 1.4);
    EXPECT_DOUBLE_EQ(d.material.beta, 2.8);
    EXPECT_EQ(d.inductor.N, 14);
    EXPECT_DOUBLE_EQ(d.inductor.d, 0.1e-3);
    EXPECT_EQ(d.inductor.strands, 100);
    EXPECT_DOUBLE_EQ(d.inductor.D_ext, 1.4e-3);

    const CSeleAlgor& s = w->m_Selector;
    w->TakeMosfet(*s.m_MosfetCandidates.getMosfetPtr(1));
    w->TakeDiode(*s.m_DiodeCandidates[0].getDiodePtr(1));
    w->FillLossInputs(in);
    EXPECT_EQ(w->m_strMosfetSel, "M100Vb");
    EXPECT_DOUBLE_EQ(in.design.mosfet.Rds_on, .012);
    EXPECT_DOUBLE_EQ(in.design.mosfet.Vplateau, 4.6);
    EXPECT_EQ(w->m_strDiodeSel, "D100V10A");
    EXPECT_DOUBLE_EQ(in.design.diode.Rd, .015);
    EXPECT_DOUBLE_EQ(in.design.diode.trr, 8e-9);
}

// Switching frequency by the largest power, and the inductance for a 30 % current ripple, per
// topology (hand-worked; Ts 5 µs at 200 kHz). The boost's design voltage is 2Vo/3 held inside the
// input range. The figures are set before the parts are chosen, so they stand even where this
// small database has no part for the design.
TEST(GenDatWizDesign, FrequencyAndInductanceFromTheRequirements)
{
    struct Case {
        Requirements spec;
        double fsw, Ts, L;
    };
    const double x = 24.0 * 60 / 84; // buck-boost: Vo·Vin_max/(Vo + Vin_max)
    const double nf = ((12.0 / 36) / 3 + (12.0 / 72) * 3) / 2;
    const double xf = 12 * 72 / (nf * 72 + 12); // flyback: Vo·Vin_max/(n·Vin_max + Vo)
    const Case cases[] = {
        {{3, 40, 60, 24, 40, 49}, 250000, 4e-6, 4e-6 * 576 * 0.6 / (0.3 * 49)},
        {{3, 40, 60, 24, 40, 50}, 200000, 5e-6, 5e-6 * 576 * 0.6 / 15},
        {{3, 40, 60, 24, 40, 499}, 200000, 5e-6, 5e-6 * 576 * 0.6 / (0.3 * 499)},
        {{3, 40, 60, 24, 40, 500}, 100000, 10e-6, 10e-6 * 576 * 0.6 / 150},
        {{3, 40, 60, 24, 40, 60}, 200000, 5e-6, 96e-6},
        // Boost, Vo 60 V: Vx 40 V inside 30..50, 45 V (Vin_min) for 45..50, 35 V (Vin_max) for 20..35.
        {{5, 30, 50, 60, 50, 100}, 200000, 5e-6, 5e-6 * 1600 * (1 - 40.0 / 60) / 30},
        {{5, 45, 50, 60, 50, 100}, 200000, 5e-6, 5e-6 * 2025 * (1 - 45.0 / 60) / 30},
        {{5, 20, 35, 60, 50, 100}, 200000, 5e-6, 5e-6 * 1225 * (1 - 35.0 / 60) / 30},
        {{9, 40, 60, 24, 40, 60}, 200000, 5e-6, 5e-6 * x * x / 18},
        {{12, 36, 72, 12, 40, 50}, 200000, 5e-6, 5e-6 * xf * xf / 15}, // 215.253 µH
        // Forward, n 2/3: Ts·(n·Vin_max − Vo)·Vo²/(P·n·Vin_max) = 5 µs·36·144/(30·48).
        {{32, 36, 72, 12, 90, 100}, 200000, 5e-6, 18e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.spec.topology << ", Po_max " << c.spec.PoMax);
        Boxes b;
        auto w = Design(c.spec);
        w->DesignPowerStage();
        EXPECT_EQ(w->m_SwitchFreq, c.fsw);
        EXPECT_DOUBLE_EQ(w->m_Ts, c.Ts);
        EXPECT_REL(w->m_L, c.L, 1e-6);
        EXPECT_DOUBLE_EQ(w->m_VinCtrl, (c.spec.VinMin + c.spec.VinMax) / 2);
    }
}

TEST(GenDatWizDesign, TurnsRatiosOfTheIsolatedTopologies)
{
    Boxes b;
    // Flyback: the mean of the ratios that put the duty at 0.75 at Vin_min and 0.25 at Vin_max.
    auto fly = Design({12, 50, 55, 12, 40, 50});
    fly->DesignPowerStage();
    EXPECT_DOUBLE_EQ(fly->m_n, ((12.0 / 50) / 3 + (12.0 / 55) * 3) / 2);
    EXPECT_DOUBLE_EQ(fly->m_nFlyback, fly->m_n);
    EXPECT_DOUBLE_EQ(fly->m_Selector.m_TrRatio, fly->m_n);
    EXPECT_EQ(fly->m_n31, 1);
    // Forward, 36..72 V to 12 V: only the 650 V MOSFET leaves room for the reset; its duty limit
    // of 0.75 asks 0.444, raised to 2/3, the ratio of Dmin at 72 V. n31 = (1 − y)/(1.1·y), y 0.5.
    auto fw = Design({32, 36, 72, 12, 90, 100});
    fw->DesignPowerStage();
    EXPECT_DOUBLE_EQ(fw->m_n, 2.0 / 3);
    EXPECT_DOUBLE_EQ(fw->m_n21, 2.0 / 3);
    EXPECT_REL(fw->m_n31, 10.0 / 11, 1e-12);
    EXPECT_EQ(fw->m_n31Fw, fw->m_n31);
    EXPECT_DOUBLE_EQ(fw->m_ResetMargin, 1.1);
    auto buck = Design(kReferenceBuck);
    buck->m_n = buck->m_n31 = 7;
    buck->DesignPowerStage();
    EXPECT_EQ(buck->m_n, 1);
    EXPECT_EQ(buck->m_n31, 1);
}

// The Type 3's input resistor is ten times the divider's source resistance k(1 − k)·1000·Vo²/Po_min
// (k = 2.5/Vo), but never below 10 kΩ: at Vo 5 V that is 6250/Po_min ohm.
TEST(GenDatWizDesign, CompensatorInputResistorHasAFloorOf10k)
{
    struct Case {
        double PoMin, R11;
    };
    const Case cases[] = {{10, 10000}, {6.25, 10000}, {6.2, 6250 / 6.2 * 10 * 1.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PoMin);
        Boxes b;
        auto w = Design({3, 8, 12, 5, c.PoMin, 20});
        ASSERT_EQ(w->Calculate(), 1);
        EXPECT_NEAR(w->m_Compensator.m_R11, c.R11, 1e-9);
    }
}

// Whatever the topology, the crossover stays below a tenth of the switching frequency and the
// phase margin proposed is at most 45 degrees.
TEST(GenDatWizDesign, DesignPointOfEachTopology)
{
    for (Requirements sp : {Requirements{3, 40, 60, 24, 40, 60}, Requirements{5, 30, 50, 60, 50, 100}, Requirements{9, 40, 60, 24, 40, 60},
                    Requirements{12, 36, 72, 12, 40, 50}, Requirements{5, 12, 24, 48, 20, 40}}) {
        SCOPED_TRACE(sp.topology);
        Boxes b;
        auto w = Design(sp);
        ASSERT_EQ(w->Calculate(), 1);
        EXPECT_GT(w->m_Fc, 0);
        EXPECT_LE(w->m_Fc, 0.1 * w->m_SwitchFreq);
        EXPECT_LE(w->m_PhM, 45);
        EXPECT_GT(w->m_PhM, 0);
        EXPECT_EQ(w->m_DesignPointExtra, 0);
    }
}

// Mode 1 ("using these values"): the control point, frequency, inductance and capacitance are the
// user's, the ripple no longer enters the capacitor requirement, and the parts are those named,
// not candidate lists.
TEST(GenDatWizUserValues, TheUserValuesAndThePartsNamedAreTaken)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1);
    UseTheseValues(*w);
    w->m_VinCtrlUser = 45;
    w->m_PoCtrlUser = 55;
    w->m_FswUser = 150000;
    w->m_LUser = 120e-6;
    w->m_CUser = 44e-6;
    w->m_Ripple = 0.5;
    w->m_strMosfet = "M100Vb";
    w->m_strDiode = "D100V10A";
    w->m_nCapacitors = 2;
    ASSERT_EQ(w->Calculate(), 1);
    const CSeleAlgor& s = w->m_Selector;
    EXPECT_EQ(w->m_SwitchFreq, 150000);
    EXPECT_DOUBLE_EQ(w->m_Ts, 1 / 150000.0);
    EXPECT_EQ(w->m_L, 120e-6);
    EXPECT_EQ(w->m_VinCtrl, 45);
    EXPECT_EQ(w->m_PoCtrl, 55);
    EXPECT_EQ(s.m_CapC, 44e-6);
    EXPECT_EQ(w->m_strCapacitorSel, "C22u63V");
    EXPECT_EQ(w->m_nCapacitors, 2);
    EXPECT_DOUBLE_EQ(w->m_C, 44e-6);
    EXPECT_DOUBLE_EQ(w->m_ESR, 0.125);
    EXPECT_EQ(s.m_MosfetCandidates.GetCount(), 0);
    EXPECT_EQ(s.m_DiodeCandidates[0].GetCount(), 0);
    EXPECT_EQ(w->m_strMosfetSel, "M100Vb");
    EXPECT_DOUBLE_EQ(w->m_Rds_on, .012);
    EXPECT_DOUBLE_EQ(w->m_Vdd, 10);
    EXPECT_EQ(w->m_strDiodeSel, "D100V10A");
    EXPECT_DOUBLE_EQ(w->m_Rd, .015);
    EXPECT_DOUBLE_EQ(w->m_pPlant->m_Fsw, 150000);
    EXPECT_DOUBLE_EQ(w->m_pPlant->GetParamB(), 45);
    EXPECT_DOUBLE_EQ(w->m_pPlant->m_Po, 55);
}

// 120 µH at 200 kHz: E20/10/6 would need 28 turns (95 % of its window); E25/13/7 with 17 turns
// reaches 0.380090 T at 2.8 A, not below 0.38 T; E32/16/9 takes 11.
TEST(GenDatWizUserValues, LargerInductanceMovesToTheNextCore)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1);
    UseTheseValues(*w);
    w->m_LUser = 120e-6;
    ASSERT_EQ(w->Calculate(), 1);
    EXPECT_NEAR(120e-6 * 2.8 / (17 * 52e-6), 0.380090, 1e-6);
    EXPECT_EQ(w->m_Selector.m_CoreName, "E32/16/9");
    EXPECT_EQ(w->m_Selector.m_CoreN, 11);
    EXPECT_REL(w->m_Lreal, 120e-6, 1e-9);
    EXPECT_REL(w->m_pPlant->m_L, 120e-6, 1e-9);
}

TEST(GenDatWizFailures, ASelectorFailureIsShownAndStopsTheDesign)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    w->m_Selector.m_ConductorLst.ResetContent();
    EXPECT_EQ(w->Calculate(), 0);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{"The data base of the conductors is empty"}));
    EXPECT_EQ(b.boxes.log[0].type, static_cast<UINT>(MB_OK));
    // What was worked out before the failing step stays; nothing after it is made.
    EXPECT_EQ(w->m_SwitchFreq, 200000);
    EXPECT_REL(w->m_Selector.m_LIpeak, 2.875, 1e-12);
    EXPECT_FALSE(w->m_pPlant);
    EXPECT_EQ(w->m_Compensator.m_type, 0);
}

// A buck asked to run from 20 V to 24 V has no operating point.
TEST(GenDatWizFailures, APlantWithoutOperatingPointStopsTheDesign)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1);
    UseTheseValues(*w);
    w->m_VinCtrlUser = 20;
    EXPECT_EQ(w->Calculate(), 0);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{"Dependent values of the plant could not be calculated"}));
}

TEST(GenDatWizWinding, ResistanceAtTheWindingTemperature)
{
    CGenDatWiz w;
    // 25 °C: k = 1/0.00393 + 5 = 259.4529; ρ = (1 + 5/k)·1.72e-8 ohm·m.
    EXPECT_NEAR(1 / 0.00393 + 5, 259.4529, 1e-4);
    const double rho = (1 + 5 / (1 / 0.00393 + 5)) * 1.72e-8;
    EXPECT_REL(w.WindingResistance(14, 48e-3, 0.1e-3, 100), 14 * 48e-3 * rho / (kPi * 0.1e-3 * 0.1e-3 / 4 * 100), 1e-12);
    EXPECT_REL(w.m_RhoT, rho, 1e-12);
    w.m_WindingTemp = 100;
    EXPECT_REL(w.WindingResistance(1, 1, 1e-3, 1), (1 + 80 / (1 / 0.00393 + 80)) * 1.72e-8 / (kPi * 1e-6 / 4), 1e-12);
    // The temperature at which the linear law has no value.
    w.m_WindingTemp = 20 - 1 / w.m_AlphaCu;
    EXPECT_EQ(w.WindingResistance(14, 48e-3, 0.1e-3, 100), -1);
}

namespace {

// The document's part of the loss inputs for the reference buck, as the complete design leaves
// it: the plant at Vin 50 V and 50 W, the losses at Vin_max and Po_min, the 12.9 kΩ / 1.5 kΩ
// divider.
void ReferenceBuckDocument(const CGenDatWiz& w, LossDocumentInputs& doc)
{
    doc.designType = 1;
    doc.plantType = 3;
    doc.plantFsw = w.m_SwitchFreq;
    doc.plantVo = 24;
    doc.plantVin = 50;
    doc.plantL = w.m_Lreal;
    doc.plantRL = w.m_RL;
    doc.plantC = w.m_C;
    doc.plantRc = w.m_ESR;
    doc.VinMin = 40, doc.VinCtrl = 50, doc.VinLoss = 60, doc.VinMax = 60;
    doc.PoMin = 40, doc.PoCtrl = 50, doc.PoLoss = 40, doc.PoMax = 60;
    doc.nCapacitors = w.m_nCapacitors;
    doc.Ra = 12900, doc.Rb = 1500;
}

} // namespace

// Choosing the parts by their losses at 60 V and 40 W: the MOSFET candidates lose 0.454907,
// 0.260109 and 0.842450 W, the diode candidates 0.570740 and 0.541422 W, so M100Vb and D100V10A
// are kept; with them the stage loses 0.984513 W (97.5978 %).
TEST(GenDatWizBuck, PartsChosenByTheirLosses)
{
    Boxes b;
    auto w = Design(kReferenceBuck);
    ASSERT_EQ(w->Calculate(), 1);
    const CSeleAlgor& s = w->m_Selector;
    LossInputs in;
    ReferenceBuckDocument(*w, in.document);

    const double mosfetLosses[] = {0.454907, 0.260109, 0.842450};
    ASSERT_EQ(s.m_MosfetCandidates.GetCount(), 3);
    int best = -1;
    double smallest = 0;
    for (int i = 0; i < 3; ++i) {
        w->TakeMosfet(*s.m_MosfetCandidates.getMosfetPtr(i));
        w->FillLossInputs(in);
        CLosses l;
        ASSERT_EQ(l.Calculate(in), 1);
        EXPECT_NEAR(l.m_PswTotal, mosfetLosses[i], 0.5e-6) << i;
        if (best < 0 || l.m_PswTotal < smallest) best = i, smallest = l.m_PswTotal;
    }
    w->TakeMosfet(*s.m_MosfetCandidates.getMosfetPtr(best));
    EXPECT_EQ(w->m_strMosfetSel, "M100Vb");

    const double diodeLosses[] = {0.570740, 0.541422};
    ASSERT_EQ(s.m_DiodeCandidates[0].GetCount(), 2);
    best = -1;
    for (int i = 0; i < 2; ++i) {
        w->TakeDiode(*s.m_DiodeCandidates[0].getDiodePtr(i));
        w->FillLossInputs(in);
        CLosses l;
        ASSERT_EQ(l.Calculate(in), 1);
        EXPECT_NEAR(l.m_PdTotal, diodeLosses[i], 0.5e-6) << i;
        if (best < 0 || l.m_PdTotal < smallest) best = i, smallest = l.m_PdTotal;
    }
    w->TakeDiode(*s.m_DiodeCandidates[0].getDiodePtr(best));
    EXPECT_EQ(w->m_strDiodeSel, "D100V10A");

    w->FillLossInputs(in);
    CLosses l;
    ASSERT_EQ(l.Calculate(in), 1);
    EXPECT_NEAR(l.m_PTotal, 0.984513, 0.5e-6);
    EXPECT_NEAR(l.m_Efficiency, 97.5978, 0.5e-4);
}
