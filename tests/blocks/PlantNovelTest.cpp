// The power stage of the three-phase design: its inputs by filter, derived quantities, pictures,
// help, texts, record and events, in a converter of the program's blocks.
#include "TestEntities.h"
#include "ThreePhaseFixture.h"

#include "../ArchiveBytes.h"
#include "blocks/ConverterEntity.h"
#include "blocks/ConverterEntityWithoutRi.h"
#include "blocks/ConverterEntityWithoutRv.h"
#include "blocks/PlantNovel.h"
#include "platform/base/Exceptions.h"
#include "threephase/EntityFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace blocks_test;
using three_phase_test::At;

namespace {

// Builds a new converter for each test, so edits to the diagram or the stage cannot leak into
// another one. The tests change the stage's surroundings through the diagram and then read the
// result from the stage or the converter.
class PowerStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast gives null if entity 1 is of another type; the fatal assertion then keeps the
        // test body from running with a null stage. The pointer refers to the converter's own
        // block and is valid only as long as the converter.
        stage = dynamic_cast<CPlantNovel*>(converter.GetEntity(1));
        ASSERT_NE(stage, nullptr);
    }
    CUnifilar& Diagram() { return three_phase_test::Diagram(converter); }
    std::string Text(const CString& s) { return std::string(s.str()); }

    // Members are destroyed in reverse order of declaration, so the converter goes first. Declared
    // after it, the recorder would die while the stage still held a pointer to it.
    EventRecorder heard; // outlives the blocks it listens to
    CConverter converter{CreateEntity};
    CPlantNovel* stage = nullptr;
};

TEST_F(PowerStage, DefaultsAndTheInputsEachFilterShows)
{
    EXPECT_EQ(stage->GetName(), CString("Power Stage"));
    // All eighteen values whatever the filter, in the same order as the stored record: L and RL
    // are eighth and ninth, the LCL values follow from the tenth, and Kd, Rd and Cd close the
    // list.
    EXPECT_EQ(stage->GetDefaultValues(),
              (std::vector<double>{400.0, 50.0, 800.0, 30000.0, 0.00047, 0.05, 40000.0, 0.00047, 0.01, 0.00009, 0.01,
                                   9e-6, 0.01, 0.00001, 0.05, 1.0, 10.0, 1e-6}));
    EXPECT_EQ(stage->GetValues(), CPlantNovel::Values{}) << "the converter applied the defaults";
    EXPECT_FALSE(stage->IsFixedLayout());
    EXPECT_TRUE(stage->GetComboIds().empty());
    EXPECT_TRUE(stage->GetCheckIds().empty());

    // The seven inputs shown with every filter always come first, and the filter's own follow.
    // That makes 9 inputs for L, 13 for LCL, 14 with active damping and 15 with passive damping.
    const std::vector<CString> common{"E (line-line RMS)", "fline (Hz)", "Vo (V)", "Po (W)", "C (F)", "Rc (Ohms)",
                                      "Fsw (Hz)"};
    const std::vector<CString> lcl{"L1 (H)", "RL1 (Ohms)", "L2 (H)", "RL2 (Ohms)", "Cf (F)", "Rcf (Ohms)"};
    struct Row {
        int filter;
        std::vector<CString> tail;
    };
    std::vector<CString> active = lcl, passive = lcl;
    active.push_back("Kd");
    passive.insert(passive.end(), {"Rd (Ohms)", "Cd (F)"});
    const Row rows[] = {{CUnifilar::kFilterL, {"L (H)", "RL (Ohms)"}},
                        {CUnifilar::kFilterLCL, lcl},
                        {CUnifilar::kFilterLCLActive, active},
                        {CUnifilar::kFilterLCLPassive, passive}};
    for (const Row& row : rows) {
        Diagram().SetMainFilter(row.filter);
        std::vector<CString> expected = common;
        expected.insert(expected.end(), row.tail.begin(), row.tail.end());
        EXPECT_EQ(stage->GetInputNames(), expected) << "filter " << row.filter;
        // Each shown label edits its own field: the pointers are the stored values of those names.
        const std::vector<double*> ptrs = stage->GetInputPtrs();
        ASSERT_EQ(ptrs.size(), expected.size());
        EXPECT_EQ(ptrs.back(), row.filter == CUnifilar::kFilterL          ? &stage->GetValues().RL
                               : row.filter == CUnifilar::kFilterLCLActive ? &stage->GetValues().Kd
                               : row.filter == CUnifilar::kFilterLCLPassive ? &stage->GetValues().Cd
                                                                            : &stage->GetValues().Rcf);
        EXPECT_EQ(stage->CheckInputs(), (CInputInterface::CheckResult{0, 0}));
    }
}

// The inputs on show are a view of one set of stored values, so writing through one filter's view
// must leave the values hidden by it alone.
TEST_F(PowerStage, HiddenValuesSurviveFilterSwitches)
{
    Diagram().SetMainFilter(CUnifilar::kFilterLCLPassive);
    std::vector<double> edited = stage->GetInputValues();
    // Doubling moves every shown value away from its default, so a value reset by the filter
    // switch could not pass for one that survived.
    for (double& v : edited) v *= 2.0;
    stage->SetInputValues(edited);
    Diagram().SetMainFilter(CUnifilar::kFilterL);
    EXPECT_EQ(stage->GetInputValues().size(), 9u);
    stage->SetInputValues(std::vector<double>(9, 7.0));
    Diagram().SetMainFilter(CUnifilar::kFilterLCLPassive);
    const std::vector<double> back = stage->GetInputValues();
    ASSERT_EQ(back.size(), edited.size());
    // Starts at 7 because the first seven inputs are common to both views and were overwritten
    // with 7.0 under the L filter. The remaining eight, from L1 to Cd, must still hold the doubled
    // values.
    for (size_t i = 7; i < back.size(); ++i) EXPECT_EQ(back[i], edited[i]) << "LCL value " << i;
    EXPECT_EQ(stage->GetValues().L, 7.0);
    EXPECT_EQ(stage->GetValues().Kd, 1.0) << "never shown, never changed";
}

TEST_F(PowerStage, DerivedQuantities)
{
    // Peak phase voltage from the line-to-line RMS input: 400·√2/√3 = 326.6 V.
    EXPECT_DOUBLE_EQ(stage->GetEpeak(), 326.5986323710904);
    EXPECT_DOUBLE_EQ(converter.GetEpeak(), 326.5986323710904);
    // The resistance is Vo²/Po = 800²/30000 = 21.33 Ω. A constant-power load draws less current as
    // the voltage rises, so its sign is negative. The constant-current load reports 0.0, which a
    // caller must not use as a divisor.
    const struct {
        int load;
        double rload;
    } loads[] = {{CUnifilar::kLoadR, 21.333333333333332},
                 {CUnifilar::kLoadCPL, -21.333333333333332},
                 {CUnifilar::kLoadConstantCurrent, 0.0}};
    for (const auto& l : loads) {
        Diagram().SetLoad(l.load);
        EXPECT_DOUBLE_EQ(converter.GetRload(), l.rload) << "load " << l.load;
    }
    for (int filter : {CUnifilar::kFilterL, CUnifilar::kFilterLCL, CUnifilar::kFilterLCLActive,
                       CUnifilar::kFilterLCLPassive}) {
        Diagram().SetMainFilter(filter);
        // The stored Kd is 1.0 throughout; the converter passes it on only with active damping and
        // reports 0 for the other filters.
        EXPECT_EQ(converter.GetKd(), filter == CUnifilar::kFilterLCLActive ? 1.0 : 0.0) << "filter " << filter;
    }
}

TEST_F(PowerStage, ImpedancesAtOneKilohertz)
{
    using Complex = std::complex<double>;
    const Complex s = At(1000.0);
    const auto expectNear = [](Complex got, Complex want, const char* what) {
        EXPECT_NEAR(got.real(), want.real(), 1e-13) << what;
        EXPECT_NEAR(got.imag(), want.imag(), 1e-13) << what;
    };
    // The whole LCL filter is L2 in series with L1 in parallel with the capacitor branch. At 1 kHz
    // the 10 µF branch raises L1's 0.565 Ω to about 0.586 Ω, and L2 adds 0.057 Ω, giving 0.643 Ω.
    const Complex lcl(0.020818181074224992, 0.6428578817510237);
    // The same network with the Rd and Cd branch also in parallel. The rows below expect it for
    // the L filter as well as for passive damping.
    const Complex withDamping(0.021034138170740277, 0.6450113943706656);
    const struct {
        int filter;
        Complex grid, whole;
    } rows[] = {{CUnifilar::kFilterL, {0.01, 2.9530970943744053}, withDamping},
                {CUnifilar::kFilterLCL, {0.01, 0.05654866776461628}, lcl},
                {CUnifilar::kFilterLCLActive, {0.01, 0.05654866776461628}, lcl},
                {CUnifilar::kFilterLCLPassive, {0.01, 0.05654866776461628}, withDamping}};
    for (const auto& row : rows) {
        Diagram().SetMainFilter(row.filter);
        SCOPED_TRACE(row.filter);
        // The grid inductor is L for the L filter, 2π·1000·0.00047 = 2.953 Ω, and L2 for the LCL
        // filters, 2π·1000·9e-6 = 0.0565 Ω. The sum of L1 and L2 checked next does not depend on
        // the filter.
        expectNear(converter.GetZLgrid(s), row.grid, "grid inductor");
        expectNear(converter.GetZL1L2(s), {0.02, 0.6220353454107791}, "both inductors");
        expectNear(converter.GetZLCL(s), row.whole, "whole filter");
    }
}

// The picture depends on both choices: an EMI filter moves each number up by three, from 201 to
// 204 for the L filter. Plain and actively damped LCL share a picture but have separate help
// pages, and help ignores the EMI filter.
TEST_F(PowerStage, PicturesAndHelpByFilterAndEMIFilter)
{
    const struct {
        int filter, emi, picture, help;
    } rows[] = {{CUnifilar::kFilterL, CUnifilar::kEMINone, 201, 39},
                {CUnifilar::kFilterLCL, CUnifilar::kEMINone, 202, 40},
                {CUnifilar::kFilterLCLActive, CUnifilar::kEMINone, 202, 41},
                {CUnifilar::kFilterLCLPassive, CUnifilar::kEMINone, 203, 42},
                {CUnifilar::kFilterL, 0, 204, 39},
                {CUnifilar::kFilterLCL, 1, 205, 40},
                {CUnifilar::kFilterLCLActive, 2, 205, 41},
                {CUnifilar::kFilterLCLPassive, 3, 206, 42}};
    for (const auto& row : rows) {
        Diagram().SetMainFilter(row.filter);
        Diagram().SetEMIStructure(row.emi);
        EXPECT_EQ(stage->GetPictureId(), row.picture) << row.filter << "/" << row.emi;
        EXPECT_EQ(stage->GetHelpId(), row.help) << row.filter;
    }
}

// The three texts format the same values differently. The C block and the report use engineering
// prefixes, so 0.00047 becomes 470 u, while Python gets exponents with six decimals. Python also
// receives the peak phase voltage 326.6 as Ean where the others print the 400 V input.
TEST_F(PowerStage, TextsOfTheDefaults)
{
    EXPECT_EQ(Text(stage->GetCCodeBlock()),
              "// Power Stage\r\nE = 400\r\nFline = 50\r\nrL = 10 m\r\nL = 470 u\r\nrCfo = 50 m\r\nCfo = 470 u\r\n"
              "R = 21.333\r\nVo = 800\r\n");
    EXPECT_EQ(Text(stage->GetReport()),
              "\r\nPlant\r\n--------------------------------------------\r\n\tPower Stage\r\n\r\n"
              "\tE (V, L-L RMS)\t= 400\r\n\tfline (Hz)\t= 50\r\n\tRL (Ohms)\t= 10 m\r\n\tL (H)\t\t= 470 u\r\n\tRc (Ohms)\t= 50 m\r\n"
              "\tC (F)\t\t= 470 u\r\n\tPo (W)\t\t= 30 k\r\n\tFsw (Hz)\t= 40 k\r\n\tVo (V)\t\t= 800\r\n");
    EXPECT_EQ(Text(stage->GetPythonBlock("")),
              "from three_phase_boost_pfc_L_filter import three_phase_boost_pfc_L_filter\r\n\r\n"
              "#Power stage parameters\r\nEan = 3.265986e+02\r\nFline = 5.000000e+01\r\nrCfo = 5.000000e-02\r\n"
              "Cfo = 4.700000e-04\r\nR = 2.133333e+01\r\nVo = 8.000000e+02\r\nrL = 1.000000e-02\r\n"
              "L = 4.700000e-04\r\n\r\nthree_phase_boost_pfc_L_filter(circuit, Ean, Fline, rL, L, rCfo, Cfo, R, Vo, "
              "EMI_sub, cr_gnd, Cmos)\r\n\r\n");
}

TEST_F(PowerStage, TextsOfTheLCLFilters)
{
    Diagram().SetMainFilter(CUnifilar::kFilterLCLActive);
    const std::string active = Text(stage->GetPythonBlock(""));
    EXPECT_NE(active.find("Kdamp_LCL = 1.000000e+00\r\n"), std::string::npos);
    EXPECT_NE(active.find("\r\nthree_phase_boost_pfc_LCL_filter(circuit, Ean, Fline, rL1, L1, rCf, Cf, rL2, L2, "
                          "rCfo, Cfo, R, Vo, EMI_sub, cr_gnd, Cmos)\r\n\r\n"),
              std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the import line opens the block.
    EXPECT_EQ(active.rfind("from three_phase_boost_pfc_LCL_filter import three_phase_boost_pfc_LCL_filter\r\n\r\n", 0),
              0u);
    EXPECT_NE(Text(stage->GetReport()).find("\tCf (F)\t\t= 10 u\r\n\tKd\t\t= 1\r\n\tRc (Ohms)"), std::string::npos);
    EXPECT_NE(Text(stage->GetCCodeBlock()).find("rL1 = 10 m\r\nL1 = 90 u\r\nrL2 = 10 m\r\nL2 = 9 u\r\nrCf = 50 m\r\n"
                                                 "Cf = 10 u\r\nKd = 1\r\nrCfo = "),
              std::string::npos);

    // The passive filter must stay last in this list: the checks after the loop read the texts of
    // the filter it leaves selected.
    for (int filter : {CUnifilar::kFilterLCL, CUnifilar::kFilterLCLPassive}) {
        Diagram().SetMainFilter(filter);
        EXPECT_NE(Text(stage->GetPythonBlock("")).find("Kdamp_LCL = 0.000000e+00\r\n"), std::string::npos)
            << "Kd holds 1 but is unused, filter " << filter;
    }
    const std::string passive = Text(stage->GetPythonBlock(""));
    EXPECT_NE(passive.find("Kdamp_LCL = 0.000000e+00\r\nRd = 1.000000e+01\r\nCd = 1.000000e-06\r\n\r\n"
                           "three_phase_boost_pfc_LCL_filter_passive_1(circuit, Ean, Fline, rL1, L1, rCf, Cf, rL2, L2, "
                           "rCfo, Cfo, R, Vo, Cd, Rd, EMI_sub, cr_gnd, Cmos)\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(Text(stage->GetReport()).find("\tCf (F)\t\t= 10 u\r\n\tRd (Ohms)\t= 10\r\n\tCd (F)\t\t= 1 u\r\n"),
              std::string::npos);
    EXPECT_NE(Text(stage->GetCCodeBlock()).find("Cf = 10 u\r\nRd = 10\r\nCd = 1 u\r\nrCfo = "), std::string::npos);
}

TEST_F(PowerStage, RecordOfEighteenDoublesHiddenOnesIncluded)
{
    stage->GetValues().L1 = 1.5e-4; // hidden with the "L" filter
    stage->GetValues().Po = 12345.0;
    // E, fline, Vo, Po, C, Rc, Fsw, L, RL, L1, RL1, L2, RL2, Cf, Rcf, Kd, Rd, Cd: 8 bytes each, in
    // this order, little-endian IEEE 754, nothing else.
    const double record[] = {400.0, 50.0, 800.0, 12345.0, 0.00047, 0.05, 40000.0, 0.00047, 0.01,
                             1.5e-4, 0.01, 9e-6, 0.01, 0.00001, 0.05, 1.0, 10.0, 1e-6};
    dv::testing::Bytes expected(sizeof record);
    // Copies the doubles as the host stores them, so the comparison matches the little-endian
    // record on a little-endian machine.
    std::memcpy(expected.data(), record, sizeof record);
    const dv::testing::Bytes bytes = dv::testing::store(*stage);
    ASSERT_EQ(bytes.size(), 144u);
    EXPECT_EQ(bytes, expected);
    // Po is the fourth value and takes bytes 24 to 31, that is 0x18 to 0x1F. 12345.0 is
    // 0x40C81C8000000000, so its lowest byte is 0x00 and its highest 0x40.
    EXPECT_EQ(bytes[0x18], 0x00);
    EXPECT_EQ(bytes[0x1F], 0x40) << "the high byte of 12345.0 closes the fourth value";

    CPlantNovel loaded(nullptr);
    EXPECT_EQ(dv::testing::load(loaded, bytes), 0u);
    EXPECT_EQ(loaded.GetValues(), stage->GetValues());

    // A short record raises the archive's exception and leaves the block as it was.
    CPlantNovel untouched(nullptr);
    // With one byte missing, the first seventeen values can still be read and only Cd fails.
    // Loading therefore must not change the block until the whole record has been read.
    EXPECT_THROW(dv::testing::load(untouched, dv::testing::Bytes(bytes.begin(), bytes.end() - 1)), CArchiveException);
    EXPECT_EQ(untouched.GetValues(), CPlantNovel::Values{});
}

// The table lets the stage translate diagram events: 3 is sent on as 7, while 0 and 4 become 67.
TEST_F(PowerStage, EventsItHearsAndTells)
{
    EXPECT_EQ(stage->GetObservedSubjects(), std::vector<int>{0});
    EXPECT_EQ(stage->GetReemittedEvents(0, 0), std::vector<int>{67});
    EXPECT_EQ(stage->GetReemittedEvents(0, 3), std::vector<int>{7});
    EXPECT_EQ(stage->GetReemittedEvents(0, 4), std::vector<int>{67});
    EXPECT_EQ(stage->GetObservedEvents(0), (std::vector<int>{0, 3, 4}));

    stage->Attach(&heard);
    Diagram().SetLoad(CUnifilar::kLoadCPL);
    Diagram().SetMainFilter(CUnifilar::kFilterLCL);
    Diagram().SetControl(CUnifilar::kControlAlphaBetaPI); // not the stage's business
    stage->NotifyInputsChanged();
    // Four calls but three events: the load change gives 7, the filter change 67, the control
    // change nothing, and the stage's own input notification 7.
    EXPECT_EQ(heard.Events(), (std::vector<int>{7, 67, 7}));
}

TEST_F(PowerStage, CopiesCarryAllValues)
{
    // Cd is hidden with the default L filter, so a copy made only from the inputs on show would
    // lose this value.
    stage->GetValues().Cd = 3e-6;
    // MakeEntity(1) gives a separate block of the stage's kind. The assignment that follows is
    // written on CEntity references, yet it has to carry the values that belong to CPlantNovel.
    std::unique_ptr<CEntity> copy = converter.MakeEntity(1);
    *copy = *stage;
    EXPECT_EQ(dynamic_cast<CPlantNovel&>(*copy).GetValues(), stage->GetValues());
    // The copy still belongs to the converter that made it, so it can go on asking that converter
    // for its diagram.
    EXPECT_EQ(copy->GetOwner(), &converter);
}

} // namespace
