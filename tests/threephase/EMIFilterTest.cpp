/*
 * Tests the EMI filter at two levels. The free functions that compute attenuation and output
 * impedance are held against tabulated figures and against a separate nodal solution of the same
 * circuit. The filter block is then driven through a converter and its diagram: the chosen
 * structure decides its rows, pictures, texts and curves, and its changes are followed through
 * events and a stored record. The last test joins both levels by comparing the curves the
 * converter draws with the nodal model. Helpers at the top rebuild the power stage impedances from
 * plain component values, so the expected results do not lean on the converter's own stage.
 */
#include "../ArchiveBytes.h"
#include "blocks/Converter.h"
#include "blocks/Unifilar.h"
#include "threephase/EMIFilter.h"

#include "tests/blocks/TestEntities.h"
#include "tests/threephase/EmiNodalModel.h"
#include "threephase/EntityFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

using Complex = std::complex<double>;

// Magnitude in decibels; a zero response gives minus infinity, so the cases without a filter are
// compared as complex numbers.
double Db(Complex v) { return 20 * std::log10(std::abs(v)); }
double Degrees(Complex v) { return std::arg(v) * 180 / std::numbers::pi; }
// The point s = j 2 pi f on the imaginary axis, where a transfer function becomes its frequency
// response.
Complex At(double f) { return {0.0, 2 * std::numbers::pi * f}; }
Complex Par(Complex a, Complex b) { return a * b / (a + b); }

// The power stage at its defaults, written out from its component values: L 470 µH; L1 90 µH,
// L2 9 µH (all 10 mΩ); Cf 10 µF + 50 mΩ; the passive damping branch 10 Ω + 1 µF.
emi::Stage StageAt(Complex s, int mainFilter)
{
    // Each inductor is taken with its series resistance. At 150 kHz the 470 µH one is about 443
    // ohms, so the 10 milliohms matter only at low frequency.
    const Complex ZL1 = s * 90e-6 + 0.01, ZL2 = s * 9e-6 + 0.01;
    const Complex Zcf = 0.05 + 1.0 / (s * 10e-6);
    // Only passive damping adds a second branch across the capacitor. For any other filter the
    // shunt is the capacitor branch alone.
    const Complex Zsh = mainFilter == CUnifilar::kFilterLCLPassive ? Par(Zcf, 10.0 + 1.0 / (s * 1e-6)) : Zcf;
    const bool filterL = mainFilter == CUnifilar::kFilterL;
    // The second value is the plain series sum of both inductors, with the capacitor left out. The
    // third is what is seen from the grid side: L2 in series with L1 parallel to the shunt. The
    // flag tells the formulas to use the first value in place of these two.
    return {filterL ? s * 470e-6 + 0.01 : ZL2, ZL1 + ZL2, ZL2 + Par(ZL1, Zsh), filterL};
}

// The figures come from the nodal model of the drawn filters (EmiNodalModel.h). Structure 1 at
// 80 kHz stands near the resonance of the choke's leakage with the Y capacitors (73.9 kHz).
TEST(EMIFilterCircuit, AttenuationsAtThePowerStageDefaults)
{
    // Negative decibels mean that the filter attenuates. The tolerance of 1e-6 dB matches the six
    // decimals given, so a change to any default component these cases use has to be followed by
    // new figures.
    const struct {
        int mainFilter;
        int structure;
        double f;
        double dm, cm; // dB
    } cases[] = {
        {CUnifilar::kFilterL, emi::kStructure1, 150e3, -44.254833, -59.114932},
        {CUnifilar::kFilterL, emi::kStructure1, 80e3, -11.537464, -48.189017},
        {CUnifilar::kFilterL, emi::kStructure1, 500e3, -85.963686, -80.256927},
        {CUnifilar::kFilterL, emi::kStructure3, 1e6, -222.750191, -183.786679},
        {CUnifilar::kFilterLCL, emi::kStructure4, 150e3, -66.497016, -56.470459},
        {CUnifilar::kFilterLCLPassive, emi::kStructure2, 10e3, -9.967710, -9.629392},
    };
    const emi::Components c;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.structure);
        SCOPED_TRACE(k.f);
        const Complex s = At(k.f);
        EXPECT_NEAR(Db(emi::AttenuationDM(c, k.structure, StageAt(s, k.mainFilter), s)), k.dm, 1e-6);
        EXPECT_NEAR(Db(emi::AttenuationCM(c, k.structure, StageAt(s, k.mainFilter), s)), k.cm, 1e-6);
    }
    EXPECT_NEAR(emi::CommonModeDivider(c), 0.7, 1e-15);
    const Complex s = At(1e3);
    // Without a filter the functions return zero and not a gain of one: there is no curve to give.
    EXPECT_EQ(emi::AttenuationDM(c, emi::kNone, StageAt(s, 0), s), Complex());
    EXPECT_EQ(emi::AttenuationCM(c, emi::kNone, StageAt(s, 0), s), Complex());
}

// Every structure, on every main filter, from 1 kHz to 1 MHz: the attenuations and the output
// impedance are those of the circuit the pictures draw (the X capacitors, then the common-mode
// choke, then the Y capacitors), solved node by node.
TEST(EMIFilterCircuit, TheDrawnCircuitAtEveryFrequency)
{
    emi::Components c;
    c.Cdamp = 2.2e-6; // apart from Cdm1, so a mix-up of the two shows
    // The structures are stepped through as integers, so their constants have to stay consecutive.
    // They count from zero, hence the + 1 in the trace.
    for (int structure = emi::kStructure1; structure <= emi::kStructure4; ++structure) {
        // Active damping is not listed because StageAt gives it the same impedances as the plain
        // LCL filter.
        for (int mainFilter : {CUnifilar::kFilterL, CUnifilar::kFilterLCL, CUnifilar::kFilterLCLPassive}) {
            SCOPED_TRACE(testing::Message() << "structure " << structure + 1 << ", main filter " << mainFilter);
            // Only the largest deviation of a sweep is kept, so a mismatch is reported once per
            // combination and not at each of the 241 frequencies.
            double worst = 0, worstZo = 0; // dB; relative
            for (int i = 0; i <= 240; ++i) {
                // Eighty points a decade: i = 0 gives 1 kHz, i = 80 gives 10 kHz and i = 240 gives
                // 1 MHz.
                const double f = 1e3 * std::pow(10.0, i / 80.0);
                const Complex s = At(f);
                const emi::Stage stage = StageAt(s, mainFilter);
                // The nodal model takes one impedance for the power stage, so the choice that
                // emi::Stage leaves to the formulas is made here: ZLCL for differential mode and
                // ZL1L2 for common mode, or ZLgrid for both with an L filter.
                const Complex zdm = stage.filterL ? stage.ZLgrid : stage.ZLCL;
                const Complex zcm = stage.filterL ? stage.ZLgrid : stage.ZL1L2;
                worst = std::max(worst, std::fabs(Db(emi::AttenuationDM(c, structure, stage, s)) -
                                                  Db(emi_nodal::AttenuationDM(c, structure, zdm, s))));
                worst = std::max(worst, std::fabs(Db(emi::AttenuationCM(c, structure, stage, s)) -
                                                  Db(emi_nodal::AttenuationCM(c, structure, zcm, s))));
                const Complex zo = emi::OutputImpedance(c, structure, s), zn = emi_nodal::OutputImpedance(c, structure, s);
                // The impedance changes by orders of magnitude over the sweep, so its error is
                // taken relative to the nodal value.
                worstZo = std::max(worstZo, std::abs(zo - zn) / std::abs(zn));
            }
            EXPECT_LT(worst, 1e-6);
            EXPECT_LT(worstZo, 1e-9);
        }
    }
}

TEST(EMIFilterCircuit, OutputImpedanceInTheDqFrame)
{
    const emi::Components c;
    const struct {
        int structure;
        double f, db, deg;
    } cases[] = {{emi::kStructure1, 10e3, 12.466857, 89.7392}, {emi::kStructure4, 100e3, 22.943599, 89.7734}};
    for (const auto& k : cases) {
        // The third argument is the line frequency. The first row, 12.466857 dB, is about 4.2
        // ohms, and its phase near 90 degrees shows an almost purely inductive output at 10 kHz.
        const Complex z = emi::OutputImpedanceDq(c, k.structure, 50.0, At(k.f));
        EXPECT_NEAR(Db(z), k.db, 1e-6);
        EXPECT_NEAR(Degrees(z), k.deg, 1e-4);
    }
    EXPECT_EQ(emi::OutputImpedanceDq(c, emi::kNone, 50.0, At(1e3)), Complex());
    // A zero capacitance makes a quotient fail: not a number, never an exception.
    emi::Components broken;
    broken.Cdm1 = 0;
    EXPECT_TRUE(std::isnan(emi::OutputImpedance(broken, emi::kStructure1, At(1e3)).real()));
}

// Which component reaches which curve: each row changes one value and says which of Att_dm,
// Att_cm and ZoEMI must move, for one structure and main filter.
TEST(EMIFilterCircuit, EachComponentReachesOnlyItsCurves)
{
    const struct {
        int structure;
        int mainFilter;
        // A pointer to member lets each row name the field to change, so one loop serves them all.
        double emi::Components::*field;
        const char* name;
        bool dm, cm, zo;
    } cases[] = {
        {emi::kStructure4, CUnifilar::kFilterL, &emi::Components::Ccm1, "Ccm1 in S4", false, true, false},
        {emi::kStructure4, CUnifilar::kFilterL, &emi::Components::Ccm2, "Ccm2 in S4", false, true, false},
        {emi::kStructure4, CUnifilar::kFilterL, &emi::Components::Cdm1, "Cdm1 in S4", true, true, true},
        {emi::kStructure4, CUnifilar::kFilterL, &emi::Components::Cdm2, "Cdm2 in S4", true, true, true},
        {emi::kStructure2, CUnifilar::kFilterL, &emi::Components::Cdamp, "Cdamp in S2", true, false, true},
        {emi::kStructure2, CUnifilar::kFilterL, &emi::Components::rCdamp, "rCdamp in S2", true, false, true},
        {emi::kStructure1, CUnifilar::kFilterL, &emi::Components::Cdamp, "Cdamp in S1", false, false, false},
        {emi::kStructure3, CUnifilar::kFilterLCL, &emi::Components::Lcm1, "Lcm1", false, true, false},
        {emi::kStructure3, CUnifilar::kFilterLCL, &emi::Components::Lcm2, "Lcm2", false, true, false},
        {emi::kStructure3, CUnifilar::kFilterLCL, &emi::Components::Llk_cm1, "Llk_cm1", true, false, true},
        {emi::kStructure3, CUnifilar::kFilterLCL, &emi::Components::Llk_cm2, "Llk_cm2", true, false, true},
        {emi::kStructure1, CUnifilar::kFilterL, &emi::Components::Ldm2, "Ldm2 in S1", false, false, false},
        {emi::kStructure1, CUnifilar::kFilterL, &emi::Components::Llisn, "Llisn", true, true, false},
    };
    const Complex s = At(150e3);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const emi::Components base;
        emi::Components changed;
        // Scaling changes a field only if its default is not zero, which a new row has to respect.
        changed.*k.field *= 2.5;
        const emi::Stage stage = StageAt(s, k.mainFilter);
        // The comparison is exact on purpose. Where a row says false, both results must be equal
        // to the last bit, which holds only if the component does not enter the calculation at
        // all.
        EXPECT_EQ(emi::AttenuationDM(base, k.structure, stage, s) != emi::AttenuationDM(changed, k.structure, stage, s), k.dm);
        EXPECT_EQ(emi::AttenuationCM(base, k.structure, stage, s) != emi::AttenuationCM(changed, k.structure, stage, s), k.cm);
        EXPECT_EQ(emi::OutputImpedanceDq(base, k.structure, 50, s) != emi::OutputImpedanceDq(changed, k.structure, 50, s), k.zo);
    }
    // The main filter reaches Att_dm through ZLCL and Att_cm through ZL1L2, never ZoEMI.
    const emi::Components c;
    emi::Stage lcl = StageAt(s, CUnifilar::kFilterLCL);
    const Complex dm = emi::AttenuationDM(c, emi::kStructure1, lcl, s), cm = emi::AttenuationCM(c, emi::kStructure1, lcl, s);
    // The two changes add up. When ZLCL is doubled below, ZL1L2 is still doubled, but the check in
    // between has shown that it leaves the differential mode alone, so the difference there is due
    // to ZLCL.
    lcl.ZL1L2 *= 2.0;
    EXPECT_EQ(emi::AttenuationDM(c, emi::kStructure1, lcl, s), dm);
    EXPECT_NE(emi::AttenuationCM(c, emi::kStructure1, lcl, s), cm);
    lcl.ZLCL *= 2.0;
    EXPECT_NE(emi::AttenuationDM(c, emi::kStructure1, lcl, s), dm);
}

// Gives each test a fresh converter, so structures and values set in one test do not reach
// another. The converter comes first because the two references are looked up in it.
struct EMIBlock : ::testing::Test {
    CConverter converter{CreateEntity};
    CUnifilar& diagram = *dynamic_cast<CUnifilar*>(converter.GetEntity(0));
    CEMIFilter& filter = *dynamic_cast<CEMIFilter*>(converter.GetEntity(2));
};

TEST_F(EMIBlock, WithoutAFilterItOffersNothing)
{
    EXPECT_EQ(filter.GetStructure(), emi::kNone);
    EXPECT_EQ(filter.GetReport(), CString());
    EXPECT_EQ(filter.GetCCodeBlock(), CString("\r\n"));
    // The script still assigns zero to these three names, so lines that use them later find them
    // defined.
    EXPECT_EQ(filter.GetPythonBlock(""), CString("EMI_sub = 0\r\ncr_gnd = 0\r\nCmos = 0\r\n\r\n"));
    EXPECT_FALSE(filter.HasCurves(38));
    // Having curves and having values are separate matters: 54 is reported as available, yet it
    // evaluates to zero as long as no structure is chosen.
    EXPECT_TRUE(filter.HasCurves(54));
    EXPECT_EQ(filter.EvaluateMagnitudeCurve(54, At(1e5)), Complex());
    EXPECT_EQ(filter.EvaluateMagnitudeCurve(55, At(1e5)), Complex());
    EXPECT_EQ(filter.EvaluateCurve(38, At(1e5)), Complex());
    EXPECT_EQ(filter.GetPictureId(), 10);
    EXPECT_EQ(filter.GetHelpId(), 46);
    EXPECT_EQ(filter.GetInputNames().size(), 10u);
}

// Ten rows are common to all structures. Structure 2 adds the two of the damping branch, and
// structures 3 and 4 add the eight of a second stage. Names and pointers must keep the same length
// because a row is found in both by one index.
TEST_F(EMIBlock, RowsPicturesAndHelpByStructure)
{
    const struct {
        int structure;
        size_t rows;
        int picture, help;
    } cases[] = {{0, 10, 901, 43}, {1, 12, 902, 44}, {2, 18, 903, 45}, {3, 18, 904, 46}};
    for (const auto& k : cases) {
        diagram.SetEMIStructure(k.structure);
        EXPECT_EQ(filter.GetInputNames().size(), k.rows);
        EXPECT_EQ(filter.GetInputPtrs().size(), k.rows);
        EXPECT_EQ(filter.GetPictureId(), k.picture);
        EXPECT_EQ(filter.GetHelpId(), k.help);
    }
    diagram.SetEMIStructure(1);
    // What a row index means depends on the structure: row 10 is rCdamp here but Ldm2 in
    // structures 3 and 4.
    EXPECT_EQ(filter.GetInputNames()[10], CString("rCdamp (Ohms)"));
    EXPECT_EQ(*filter.GetInputPtrs()[11], 1e-6);
    diagram.SetEMIStructure(3);
    EXPECT_EQ(filter.GetInputNames()[15], CString("Llk,cm2 (H)"));
    EXPECT_EQ(*filter.GetInputPtrs()[15], 25e-6);
    // These lists cover the full set whatever is shown: 10 common values, 2 for damping and 8 for
    // the second stage make 20, although structure 4 has only 18 rows.
    EXPECT_EQ(filter.GetDefaultValues().size(), 20u);
    EXPECT_EQ(filter.GetAllValuePtrs().size(), 20u);
}

TEST_F(EMIBlock, EventsOfTheDiagramAndOfItsInputs)
{
    blocks_test::EventRecorder r;
    filter.Attach(&r);
    diagram.SetEMIStructure(2);
    // Order counts as well as content. A new structure sends two events more than a new main
    // filter does, and a change to digital control sends none.
    EXPECT_EQ(r.Events(), (std::vector<int>{11, 66, 12, 9}));
    // The recorder keeps adding to its list, so it is emptied before each step to leave only the
    // events of that step.
    r.heard.clear();
    diagram.SetMainFilter(CUnifilar::kFilterLCL);
    EXPECT_EQ(r.Events(), (std::vector<int>{11, 12}));
    r.heard.clear();
    filter.NotifyInputsChanged();
    EXPECT_EQ(r.Events(), (std::vector<int>{10, 11, 12}));
    r.heard.clear();
    diagram.SetDigital(true);
    EXPECT_TRUE(r.Events().empty());
}

TEST_F(EMIBlock, TextsOfStructure3)
{
    diagram.SetEMIStructure(2);
    const CString report = filter.GetReport();
    EXPECT_EQ(report.Find("\r\nEMI Filter\r\n--------------------------------------------\r\n\tStructure 3\r\n\r\n"
                          "\tLdm1 (H)\t= 40 u\r\n\trLdm1 (Ohms)\t= 10 m\r\n"),
              0);
    EXPECT_NE(report.Find("\tLlk,cm2 (H)\t= 25 u\r\n\trCcm2 (Ohms)\t= 50 m\r\n\tCcm2 (F)\t= 330 n\r\n"), -1);
    EXPECT_EQ(report.Find("Cdamp"), -1);
    const CString code = filter.GetCCodeBlock();
    EXPECT_EQ(code.Find("\r\n// EMI Filter\r\nLdm1 = 40 u\r\nrLdm1 = 10 m\r\n"), 0);
    // The tab after Llk_cm2 is part of the expected text; the neighbouring lines have a space
    // there.
    EXPECT_NE(code.Find("Llk_cm2\t= 25 u\r\nrCcm2 = 50 m\r\nCcm2 = 330 n\r\n\r\n"), -1);
    EXPECT_EQ(code.Right(16), CString("Ccm2 = 330 n\r\n\r\n"));
    // The script uses names of its own, such as Llk1 and RCcm1 for Llk_cm1 and rCcm1. The
    // assignments must agree with the argument list of the call at the end, and cr_gnd and Cmos
    // are assigned without being passed to it.
    EXPECT_EQ(filter.GetPythonBlock(""),
              CString("from EMI_filter_structure_3 import EMI_filter_structure_3\r\n\r\n#EMI filter parameters\r\n"
                      "rLdm1 = 1.000000e-02\r\nLdm1 = 4.000000e-05\r\nrCdm1 = 5.000000e-02\r\nCdm1 = 1.000000e-06\r\n"
                      "Lcm1 = 1.000000e-03\r\nLlk1 = 1.400000e-05\r\nRCcm1 = 5.000000e-02\r\nCcm1 = 3.300000e-07\r\n"
                      "cr_gnd = 1.200000e-10\r\nCmos = 6.000000e-11\r\n"
                      "Ldm2 = 4.000000e-05\r\nrLdm2 = 1.000000e-02\r\nrCdm2 = 5.000000e-02\r\nCdm2 = 1.000000e-06\r\n"
                      "Lcm2 = 1.000000e-03\r\nLlk2 = 2.500000e-05\r\nRCcm2 = 5.000000e-02\r\nCcm2 = 3.300000e-07\r\n"
                      "\r\nEMI_sub = EMI_filter_structure_3(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, Llk1, RCcm1, Ccm1, "
                      "rLdm2, Ldm2, rCdm2, Cdm2, Lcm2, Llk2, RCcm2, Ccm2)\r\n\r\n"));
    diagram.SetEMIStructure(1);
    // The damping resistor is assigned before the capacitor but passed after it. The call is
    // positional, so its order is the one that must not change.
    EXPECT_NE(filter.GetPythonBlock("").Find("Cmos = 6.000000e-11\r\nrCdamp = 1.000000e+01\r\nCdamp = 1.000000e-06\r\n\r\n"
                                             "EMI_sub = EMI_filter_structure_2(circuit, rLdm1, Ldm1, rCdm1, Cdm1, Lcm1, "
                                             "Llk1, RCcm1, Ccm1, Cdamp, rCdamp)\r\n\r\n"),
              -1);
}

TEST_F(EMIBlock, RecordOf184BytesCarriesTheMeasuringNetwork)
{
    const dv::testing::Bytes bytes = dv::testing::store(filter);
    // Stops the test if the size is wrong, since the copies below read up to byte 184. That is
    // room for 23 doubles, three more than GetAllValuePtrs lists.
    ASSERT_EQ(bytes.size(), 184u);
    double first = 0, last = 0;
    std::memcpy(&first, bytes.data(), 8);
    // The last eight bytes, from offset 176, hold the measuring resistance. It has no input row,
    // so the record is the way to change it here.
    std::memcpy(&last, bytes.data() + 176, 8);
    EXPECT_EQ(first, 40e-6);
    EXPECT_EQ(last, 50.0);

    // A document written with another measuring resistance: loaded and used.
    dv::testing::Bytes other = bytes;
    const double rlisn = 25.0;
    std::memcpy(other.data() + 176, &rlisn, 8);
    EXPECT_EQ(dv::testing::load(filter, other), 0u);
    EXPECT_EQ(filter.GetComponents().Rlisn, 25.0);
    // Storing again must give back the same bytes, which shows that the loaded resistance is kept
    // and not replaced by the default of 50.
    EXPECT_EQ(dv::testing::store(filter), other);
    const Complex s = At(150e3);
    EXPECT_NE(emi::AttenuationDM(filter.GetComponents(), 0, StageAt(s, 0), s),
              emi::AttenuationDM(emi::Components(), 0, StageAt(s, 0), s));
    // A short record changes nothing.
    EXPECT_ANY_THROW(dv::testing::load(filter, dv::testing::Bytes(bytes.begin(), bytes.begin() + 100)));
    // The value is still the 25 loaded before, so the failed load neither applied a new value nor
    // went back to the default.
    EXPECT_EQ(filter.GetComponents().Rlisn, 25.0);
}

TEST_F(EMIBlock, StructureChangesKeepHiddenValues)
{
    diagram.SetEMIStructure(2);
    *filter.GetInputPtrs()[10] = 7e-6; // Ldm2
    diagram.SetEMIStructure(0);
    EXPECT_EQ(filter.GetInputPtrs().size(), 10u);
    diagram.SetEMIStructure(3);
    // Structure 1 shows only rows 0 to 9, so row 10 was out of reach in between. Structures 3 and
    // 4 both have Ldm2 there, which makes the old value readable again.
    EXPECT_EQ(*filter.GetInputPtrs()[10], 7e-6);
}

} // namespace

namespace {

struct Peak {
    double f, db;
};

// The peaks of a response found by brute force: 4000 points a decade from 1 Hz to 999 kHz, then
// 4000 more across the two steps around each local maximum that rises 1 dB above its surroundings.
std::vector<Peak> FinePeaks(const std::function<double(double)>& db)
{
    std::vector<Peak> grid;
    // The steps are even in the exponent, which gives about 24000 points over nearly six decades.
    for (double e = 0; e <= std::log10(999e3); e += 1.0 / 4000) grid.push_back({std::pow(10.0, e), 0});
    for (Peak& p : grid) p.db = db(p.f);
    std::vector<Peak> peaks;
    for (size_t i = 1; i + 1 < grid.size(); ++i) {
        // Strict on the left and loose on the right, so a top made of two equal samples counts
        // once. The first and last points are left out because they lack a neighbour.
        if (!(grid[i].db > grid[i - 1].db && grid[i].db >= grid[i + 1].db)) continue;
        // Its prominence: the drop to the lowest point within a factor of two either side.
        double low = grid[i].db;
        for (size_t j = i; j > 0 && grid[j].f > grid[i].f / 2; --j) low = std::min(low, grid[j].db);
        double lowRight = grid[i].db;
        for (size_t j = i; j < grid.size() && grid[j].f < grid[i].f * 2; ++j) lowRight = std::min(lowRight, grid[j].db);
        // The higher of the two lows counts, so a peak has to stand out on both sides. With a top
        // at 10 dB and lows at 2 and 9.5 dB the rise is only 0.5 dB, and the point is passed over.
        if (grid[i].db - std::max(low, lowRight) < 1.0) continue;
        Peak best = grid[i];
        for (int k = 0; k <= 4000; ++k) {
            // Moves from the left neighbour at k = 0 to the right one at k = 4000 in equal ratios;
            // k = 2000 falls on the grid point itself.
            const double f = grid[i - 1].f * std::pow(grid[i + 1].f / grid[i - 1].f, k / 4000.0);
            const double v = db(f);
            if (v > best.db) best = {f, v};
        }
        peaks.push_back(best);
    }
    return peaks;
}

} // namespace

// The attenuation window draws each resonance at its height: every peak that a brute-force sweep
// of the drawn circuit finds is drawn within 0.5 dB of its top, near its frequency, and the drawn
// points lie on the response. Structure 1 through a full fill, the others through the refresh
// that a change of structure runs.
TEST_F(EMIBlock, TheDrawnPeaksAreTheTrueOnes)
{
    const emi::Components c;
    // The structure has to be chosen before the fill, because without one the attenuation is zero
    // and has no curve to compare.
    diagram.SetEMIStructure(emi::kStructure1);
    converter.FillEMISet(300, 1.0, 999000.0);
    for (int structure = emi::kStructure1; structure <= emi::kStructure4; ++structure) {
        diagram.SetEMIStructure(structure);
        CGraphicsSetData& set = converter.GetAttenuationSet();
        for (int id : {CEMIFilter::kCurveAttDM, CEMIFilter::kCurveAttCM}) {
            SCOPED_TRACE(testing::Message() << "structure " << structure + 1 << ", curve " << id);
            // The reference uses the L filter and default components. It matches the drawn curve
            // only while the diagram and the block are left at those same defaults.
            const auto truth = [&](double f) {
                const Complex s = At(f);
                const emi::Stage stage = StageAt(s, CUnifilar::kFilterL);
                return Db(id == CEMIFilter::kCurveAttDM ? emi_nodal::AttenuationDM(c, structure, stage.ZLgrid, s)
                                                        : emi_nodal::AttenuationCM(c, structure, stage.ZLgrid, s));
            };
            const int curve = set.FindFunction(0, id);
            ASSERT_GE(curve, 0);
            const std::vector<double>& x = *set.getXptr(0, curve);
            const std::vector<double>& y = *set.getYptr(0, curve);
            ASSERT_EQ(x.size(), y.size());
            // The two lists are read by one index below. There may be more than the 300 points
            // asked for, but they must stay sorted by frequency.
            ASSERT_GE(x.size(), 300u);
            EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
            EXPECT_EQ(x.front(), 1.0);
            EXPECT_NEAR(x.back(), 999000.0, 1e-6);
            const std::vector<Peak> peaks = FinePeaks(truth);
            // Without this check a search that finds nothing would let the loop below pass without
            // testing a single peak.
            EXPECT_FALSE(peaks.empty());
            for (const Peak& p : peaks) {
                // If no drawn point lies near the peak, this floor remains and the comparison
                // fails.
                double drawn = -1e9;
                // The window is one percent to each side, for a peak at 73.9 kHz from about 73.2
                // to 74.6 kHz. Three hundred points spread evenly on a logarithmic axis would lie
                // some 4.7 percent apart and could miss it, so the curve needs extra points around
                // its resonances.
                for (size_t i = 0; i < x.size(); ++i)
                    if (x[i] > p.f / 1.01 && x[i] < p.f * 1.01) drawn = std::max(drawn, y[i]);
                EXPECT_NEAR(drawn, p.db, 0.5) << "peak at " << p.f << " Hz";
            }
            // A sample of one point in seven is enough to show that the drawn points lie on the
            // response itself and are not interpolated.
            for (size_t i = 0; i < x.size(); i += 7) EXPECT_NEAR(y[i], truth(x[i]), 1e-6) << x[i] << " Hz";
        }
    }
}
