// The simulator's parameter and transfer texts, on the Type 3 single loop of the reports and on
// records changed case by case.
#include "document/CtrolDoc.h"

#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Clock.h"
#include "platform/base/Services.h"
#include "tests/document/Type3Design.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace dv::testing;

std::string Str(const CString& s) { return s.str(); }
// The match includes the closing CRLF but is not tied to the start of a line, so the value must be
// complete while anything may stand before the name. Has(text, "Get = ") therefore holds only when
// nothing follows the equals sign and its blank.
bool Has(const CString& text, const std::string& line) { return Str(text).find(line + "\r\n") != std::string::npos; }
// Finds a name only at the start of a line, whatever its value. "R1" is thus not found inside
// another name, and "Fsw" does not match an "Fsw_i" line. Names padded with several blanks before
// the equals sign match neither spelling; tests of such lines compare the whole line with Has.
bool HasName(const CString& text, const std::string& name)
{
    // The CRLF put in front lets the first line of the text match like the others.
    const std::string t = "\r\n" + Str(text);
    return t.find("\r\n" + name + " = ") != std::string::npos || t.find("\r\n" + name + "=") != std::string::npos;
}

// Friday 5 December 2025, 09:05:07.
class ZeltTexts : public ::testing::Test {
protected:
    // The clock's constructor takes only the date, so the time of day is set here. Its one-digit
    // hour, minute and second make the zero padding of "09:05:07" visible in the header.
    ZeltTexts() : scope(&clock), boxScope(&boxes)
    {
        clock.now.tm_hour = 9;
        clock.now.tm_min = 5;
        clock.now.tm_sec = 7;
    }
    // The text after the comment header.
    static std::string Body(const CString& text)
    {
        // The header has a dashed line at its top too, but that one is followed by a single CRLF
        // and more comment. Only the closing one has a blank line after it, so searching for both
        // CRLFs finds the end of the header. A text without a header comes back whole.
        const std::string t = Str(text);
        const std::string end = "//-----------------------------------------------------\r\n\r\n";
        const size_t at = t.find(end);
        return at == std::string::npos ? t : t.substr(at + end.size());
    }
    // The clock and the boxes are declared ahead of the scopes that take their addresses. Members
    // are destroyed in reverse order, so each scope ends while the object it points to still
    // exists.
    dv::FixedClock clock{2025, 12, 5};
    dv::ClockScope scope;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope;
};

TEST_F(ZeltTexts, HeaderNamesTheDayInEnglishWithItsTime)
{
    CCtrolDoc doc;
    // The string starts with other text and is compared as a whole afterwards, which shows that
    // AddFileHeader overwrites its argument instead of appending to it.
    CString text = "replaced";
    doc.AddFileHeader(text);
    EXPECT_EQ(Str(text), "//-----------------------------------------------------\r\n"
                         "//   This file was created by Dravoline\r\n"
                         "//   \r\n"
                         "//   Made by the Dravoline developers\r\n"
                         "//   \r\n"
                         "//   Date   : Friday, December 05, 2025 \r\n"
                         "//   Time   : 09:05:07\r\n"
                         "//-----------------------------------------------------\r\n"
                         "\r\n");
}

TEST_F(ZeltTexts, Type3ComponentsBlock)
{
    auto doc = Type3Doc();
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    // The numbers depend on each other, so a changed design record moves several lines. Vref is
    // 3.3 V · 3.3k / (1.056k + 3.3k) = 2.5 V, IC_L is 3.3 V / 4.356 Ohm = 757.576 mA, and
    // 1/(2π·R2·C2) = 1/(2π · 41.712k · 549.637p) gives the 6.942 kHz of the zeros. Comparing the
    // whole body also fixes the order of the lines.
    EXPECT_EQ(Body(text), "Fsw = 250k Hz\r\nfdc = 20k Hz\r\nRa = 1.056k Ohm\r\nRb = 3.3k Ohm\r\nVref = 2.5 V\r\n"
                          "R1 = 1.37k Ohm\r\nR2 = 41.712k Ohm\r\nR11 = 10k Ohm\r\nC1 = 2.016n F\r\nC2 = 549.637p F\r\n"
                          "C3 = 75.291p F\r\nVp = 1.8 V\r\nVpp = 1.8 V\r\nVv = 0 V\r\nDramp = 1\r\n"
                          "fz1 = 6.942k Hz\r\nfz2 = 6.942k Hz\r\nfp1 = 57.62k Hz\r\nfp2 = 57.62k Hz\r\n"
                          "Vin = 12 V\r\nRL = 1n Ohm\r\nL = 30u H\r\nRC = 50m Ohm\r\nC = 160u F\r\nR = 4.356 Ohm\r\n"
                          "IC_C = 3.3 V\r\nIC_L = 757.576m A\r\n");
    // Without the get flags there are no plant and initial-condition lines.
    doc->SetSimGetPowerStage(0);
    doc->SetSimGetInitialConditions(0);
    // The string still holds the first export when it is passed again, so the missing Vin and IC_C
    // lines also show that a successful build replaces the old contents.
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_FALSE(HasName(text, "Vin"));
    EXPECT_FALSE(HasName(text, "IC_C"));
    EXPECT_TRUE(Str(text).ends_with("fp2 = 57.62k Hz\r\n"));
}

TEST_F(ZeltTexts, SDomainWritesCoefficientsAndKeepsTinyOnesExact)
{
    auto doc = Type3Doc();
    doc->SetExportKeyword("sdomain");
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    for (const char* name : {"R1", "R2", "R11", "C1", "C2", "C3"}) EXPECT_FALSE(HasName(text, name)) << name;
    // The coefficients can be checked against the parts of the components block: KGain equals
    // R2/R11 = 41.712k/10k, and b2 is the square of 1/(2π · 6.942 kHz) = 22.926 us, about
    // 525.6e-12.
    EXPECT_TRUE(Has(text, "KGain = 4.171"));
    EXPECT_TRUE(Has(text, "b2 = 525.613p"));
    // The engineering notation has three decimals of its smallest prefix: 4.768e-17 would read
    // "0", which is another compensator.
    EXPECT_TRUE(Has(text, "a3 = 4.768e-17"));
    // The zero constant term of the denominator is the compensator's integrator. It has to be
    // written as a plain 0, distinct from a tiny coefficient such as a3 that must keep its digits.
    EXPECT_TRUE(Has(text, "a0 = 0"));
    // Coefficients belong to the compensator's part of the text, which comes before the plant
    // lines.
    EXPECT_LT(Str(text).find("a0 = 0"), Str(text).find("Vin = 12 V"));
    // An embedded divider has no coefficient lines.
    doc->m_outerRecord.m_sensor.m_type = 19;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_FALSE(HasName(text, "b2"));
}

TEST_F(ZeltTexts, DigitalLinesAndTheModulatorDelay)
{
    auto doc = Type3Doc();
    CMetaFunci& c = doc->m_outerRecord.m_compensator;
    c.m_digital = 1;
    // Each value differs from the others in its array, so a swapped index or a swapped array shows
    // up in the expected text.
    const double bz[4] = {0.5, -0.25, 0.125, -0.0625}, az[4] = {1, -1.5, 0.75, -0.125};
    for (int i = 0; i < 4; ++i) c.m_zb[i] = bz[i], c.m_za[i] = az[i];
    c.m_fs = 250000;
    c.m_td = 2e-6;
    doc->SetExportKeyword("zdomain");
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    // The expected tdelay is the accumulated delay less the modulator delay: 2 us − 0.275/250 kHz
    // = 2 us − 1.1 us = 900 ns. DutyCycle is 3.3 V / 12 V = 0.275. The search string runs on into
    // "Vin", so no other line may come between the digital lines and the plant's.
    EXPECT_NE(Str(text).find("bz0 =   5.000000000000000e-01\r\nbz1 =  -2.500000000000000e-01\r\n"
                             "bz2 =   1.250000000000000e-01\r\nbz3 =  -6.250000000000000e-02\r\n"
                             "az0 =   1.000000000000000e+00\r\naz1 =  -1.500000000000000e+00\r\n"
                             "az2 =   7.500000000000000e-01\r\naz3 =  -1.250000000000000e-01\r\n"
                             "fsamp = 250k Hz\r\ntdelay = 900n s\r\nDutyCycle = 0.275\r\nVin = 12 V\r\n"),
              std::string::npos);
    // 2 us exceeds the 1.1 us of the modulator, so this first export must not raise the warning
    // that the next one does.
    EXPECT_TRUE(boxes.log.empty());

    // The modulator delay of D = 0.275 at 250 kHz is 1.1 us: a smaller accumulated delay is
    // warned about once and written as it is.
    c.m_td = 1e-6;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_TRUE(Has(text, "tdelay = -100n s"));
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_NE(Str(boxes.log[0].text).find("which for the proposed implementation is 1.1 us."), std::string::npos);
    // The literal is split after \x94 because a hex escape takes in every hex digit that follows,
    // and the D of "Digital" is one. The second \x94 is followed by a blank and needs no split.
    EXPECT_NE(Str(boxes.log[0].text).find("clicking on \x94" "Digital settings\x94 button."), std::string::npos);

    // fs above fsw: n = trunc(0.275·4) = 1, md = 1.1 us − 1 us; below: 1.1 us + 0.5·(2 − 1)·4 us.
    const struct {
        // The last row has no sampling frequency at all; the result must then be 0 rather than the
        // outcome of a division by zero.
        double fs, md;
    } cases[] = {{1e6, 0.1e-6}, {125000, 3.1e-6}, {0, 0}};
    for (const auto& k : cases) {
        c.m_fs = k.fs;
        EXPECT_NEAR(doc->ModulatorDelay(doc->m_outerRecord), k.md, 1e-15) << k.fs;
    }
    // Without the z-domain way only the coefficients are written.
    doc->SetExportKeyword("components");
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_TRUE(HasName(text, "bz0"));
    EXPECT_FALSE(HasName(text, "fsamp"));
    EXPECT_FALSE(HasName(text, "tdelay"));
}

TEST_F(ZeltTexts, DigitalPiBlock)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    // The expected lines below rest on the coefficients and converter settings this helper puts
    // into the record.
    MakeDigitalPiWithSetCoefficients(d);
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    // These lines pad the name to a column, unlike the analog block, and a value without a unit
    // can keep a trailing blank, as in "Dramp     = 0 ". Has compares up to the CRLF, so the
    // blanks count. A 12-bit converter ends at 2^12 − 1 = 4095, and large counts take engineering
    // prefixes as well: 2457 reads 2.457k.
    for (const char* line : {"IC_C      = 3.3 V", "VoutADCmin= 0", "VoutADCmax= 4095", "NbitsADC  = 12",
                             "fsamp     = 250k Hz", "Gadc     = 819", "Vref_digital      = 2.457k V",
                             "bz0       =   1.234567890000000e-02", "bz1       =  -1.209876540000000e-02",
                             "az0       =   1.000000000000000e+00", "az1       =  -1.000000000000000e+00",
                             "tdelay    = 633.365n s", "Fsw       = 250k Hz", "Vp        = 4.095k V",
                             "Vv        = 0 V", "Dramp     = 0 ", "PhaseDelay= -261 "})
        EXPECT_TRUE(Has(text, line)) << line << "\n" << body;
    // The divider's lines, not the analog block's.
    EXPECT_TRUE(HasName(text, "Ra"));
    EXPECT_TRUE(HasName(text, "Rb"));
    EXPECT_FALSE(HasName(text, "fdc"));
    EXPECT_FALSE(HasName(text, "bz2"));
}

TEST_F(ZeltTexts, PendingComponents)
{
    auto doc = Type3Doc();
    CString text = "as it was";
    // Pending components in the outer record stop the export: the call returns false and the
    // caller's string keeps its contents. A pending inner loop is treated differently, as the
    // double-loop test shows.
    doc->m_outerRecord.m_ccc.m_noSolution = 1;
    EXPECT_FALSE(doc->BuildParamFileText(text));
    EXPECT_EQ(Str(text), "as it was");
}

TEST_F(ZeltTexts, DoubleLoopBlocks)
{
    auto doc = DoubleLoopDoc();
    // Both records must count as solved here: the outer flag would make the whole build fail, the
    // inner one would silently drop the "_i" block.
    doc->m_innerRecord.m_ccc.m_noSolution = 0;
    doc->m_outerRecord.m_ccc.m_noSolution = 0;
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    // The outer block has no switching frequency, the inner block's names carry "_i".
    EXPECT_EQ(body.find("Fsw = "), std::string::npos) << body;
    EXPECT_TRUE(Has(text, "Fsw_i = 160k Hz")) << body;
    EXPECT_TRUE(HasName(text, "Vsat"));
    EXPECT_TRUE(HasName(text, "R2_i"));
    // The outer loop's block is written first, so its reference stands before the first inner
    // line.
    EXPECT_LT(body.find("Vref = 2.5 V"), body.find("Fsw_i"));
    // A pending inner loop leaves its block out; the export goes on.
    doc->m_innerRecord.m_ccc.m_noSolution = 1;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_FALSE(HasName(text, "Fsw_i"));
    EXPECT_TRUE(HasName(text, "Vref"));
}

TEST_F(ZeltTexts, ReferenceOfACurrentModeTextPlantIsTheLoopCurrentTimesTheGain)
{
    auto doc = Type3Doc();
    std::unique_ptr<CPlant> plant(CreatePlant(38));
    plant->m_Fsw = 250000;
    // With a loop current of 2 A and a sensor gain of 0.25, the reference must come out as 2 ·
    // 0.25 = 0.5 V, written as 500m V.
    plant->m_IL = 2.0;
    doc->m_outerRecord.SetPlant(*plant);
    doc->m_outerRecord.m_sensor.m_sensorGain = 0.25;
    CString block;
    // The block is built directly first, with an empty suffix and the single-loop role, to check
    // the reference apart from the rest of the text.
    ASSERT_TRUE(doc->AddLoopParameters(block, doc->m_outerRecord, "", CCtrolDoc::kRoleSingle));
    EXPECT_TRUE(Has(block, "Vref = 500m V")) << Str(block);
    // The whole text has that one reference line, and no crossover line for a user plant.
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    EXPECT_NE(body.find("Rb = 3.3k Ohm\r\nVref = 500m V\r\nR1 = "), std::string::npos) << body;
    // The second search starts one character after the first hit, so it can find only a further
    // "Vref", which would be a duplicate reference line.
    EXPECT_EQ(body.find("Vref", body.find("Vref = 500m V") + 1), std::string::npos) << body;
    EXPECT_FALSE(HasName(text, "fdc"));
}

// The user-plant kind decides the lines that need a converter behind the plant: the crossover
// line only for a built-in plant; switching frequency, reference and ramp for every plant but the
// generic control system, which has neither a converter nor a modulator.
TEST_F(ZeltTexts, LinesOfTheUserPlantKinds)
{
    const struct {
        int plantType;
        int kind;
        bool fdc, converterLines;
    } cases[] = {{3, -1, true, true}, {2, 2005, false, true}, {16, 2007, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plantType);
        auto doc = Type3Doc();
        std::unique_ptr<CPlant> plant(CreatePlant(c.plantType));
        plant->m_Fsw = 250000;
        doc->m_outerRecord.SetPlant(*plant);
        // A built-in plant reports kind −1. Asserting the kind first ensures that each row really
        // exercises the case it stands for before the lines are judged.
        ASSERT_EQ(doc->GetUserPlantKind(), c.kind);
        CString text;
        ASSERT_TRUE(doc->BuildParamFileText(text));
        EXPECT_EQ(HasName(text, "fdc"), c.fdc);
        for (const char* name : {"Fsw", "Vref", "Vp", "Vpp", "Vv", "Dramp"}) EXPECT_EQ(HasName(text, name), c.converterLines) << name;
        // The sensor and the compensator's parts are there whatever the plant.
        for (const char* name : {"Ra", "Rb", "R1", "R11", "C3", "fp2"}) EXPECT_TRUE(HasName(text, name)) << name;
    }
}

// A DC-DC double loop with both compensators digital, the inner one a Type 2: each block has
// its z-domain lines (the inner's with the suffix), and both delays are taken from the inner
// loop's modulator.
TEST_F(ZeltTexts, DigitalDoubleLoopWithAType2InnerLoop)
{
    auto doc = DoubleLoopDoc();
    doc->m_innerRecord.m_ccc.m_noSolution = 0;
    doc->m_outerRecord.m_ccc.m_noSolution = 0;
    doc->SetExportKeyword("zdomain");
    const CPlant& innerPlant = *doc->m_innerRecord.GetPlant();
    // The duty cycle and frequency are read from the plant instead of being written as constants,
    // so the expected delays and messages below follow the helper's design.
    const double fsw = innerPlant.m_Fsw, D = innerPlant.GetParamC();
    ASSERT_GT(D, 0.0);
    ASSERT_LT(D, 1.0);
    // Sampling at the switching frequency: no whole sample fits in D·Tsw, the modulator delay is D/Fsw.
    const double md = D / fsw;
    const double bz[4] = {0.5, -0.25, 0.125, -0.0625}, az[4] = {1, -1.5, 0.75, -0.125};
    for (CDocDat* record : {&doc->m_innerRecord, &doc->m_outerRecord}) {
        CMetaFunci& c = record->m_compensator;
        c.m_digital = 1;
        c.m_fs = fsw;
        for (int i = 0; i < 4; ++i) c.m_zb[i] = bz[i], c.m_za[i] = az[i];
    }
    // The compensator types decide how many coefficients are expected: three of each array for
    // this inner one, two for the outer one. The assertions stop the test early if the helper's
    // design changes.
    ASSERT_EQ(doc->m_innerRecord.m_compensator.m_type, 17);
    ASSERT_EQ(doc->m_outerRecord.m_compensator.m_type, 30);
    // The inner delay is 0.5 us above the modulator's, which yields "tdelay_i = 500n s" and no
    // warning. The outer delay of 0 lies below it and triggers the single message box.
    doc->m_innerRecord.m_compensator.m_td = md + 5e-7;
    doc->m_outerRecord.m_compensator.m_td = 0;
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    char duty[64];
    std::snprintf(duty, sizeof duty, "DutyCycle_i = %g\r\n", D);
    // A second-order compensator uses the last three of the four array places but numbers them
    // from 0: m_zb[1] = −0.25 appears as bz0_i, and m_zb[0] = 0.5 is not written.
    EXPECT_NE(body.find("bz0_i =  -2.500000000000000e-01\r\nbz1_i =   1.250000000000000e-01\r\n"
                        "bz2_i =  -6.250000000000000e-02\r\naz0_i =  -1.500000000000000e+00\r\n"
                        "az1_i =   7.500000000000000e-01\r\naz2_i =  -1.250000000000000e-01\r\n"
                        "fsamp_i = 160k Hz\r\ntdelay_i = 500n s\r\n" + std::string(duty)),
              std::string::npos)
        << body;
    EXPECT_FALSE(HasName(text, "bz3_i"));
    // The outer PI is first order: the last two of each array, without the suffix, before the
    // inner block; its zero delay is below the modulator's, written as it is.
    const size_t outer = body.find("bz0 =   1.250000000000000e-01\r\nbz1 =  -6.250000000000000e-02\r\n"
                                   "az0 =   7.500000000000000e-01\r\naz1 =  -1.250000000000000e-01\r\n"
                                   "fsamp = 160k Hz\r\ntdelay = -");
    EXPECT_NE(outer, std::string::npos) << body;
    EXPECT_LT(outer, body.find("Fsw_i"));
    ASSERT_EQ(boxes.log.size(), 1u);
    // The delay as every message writes a time: engineering notation with its unit.
    const std::string delay = Str(NumbToElectUnit(md, "s"));
    const std::string expected = "The accumulated delay in the outer loop is lower than the modulator delay, which for "
                                 "the proposed implementation is " + delay + ".";
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the message to the next check.
    EXPECT_EQ(Str(boxes.log[0].text).rfind(expected, 0), 0u) << Str(boxes.log[0].text);
    EXPECT_NE(Str(boxes.log[0].text).find("(to be greater than " + delay + ")"), std::string::npos);
}

TEST_F(ZeltTexts, TransferTextOfTheType3)
{
    auto doc = Type3Doc();
    CString text;
    ASSERT_TRUE(doc->BuildTransferFileText("/w/buck.zeltsch", "/w/buck_param.txt", text, 0));
    EXPECT_EQ(Body(text), "DRAVOLINE TO ZELT TRANSFER FILE, VERSION 5\r\n"
                          "Schematic file path = /w/buck.zeltsch\r\n"
                          "Parameters file path = /w/buck_param.txt\r\n"
                          "Converter type = DC_DC\r\n"
                          "Get = Regulator and parameters\r\n"
                          "Get power stage and sensors = Yes\r\n"
                          "Get initial conditions  = Yes\r\n"
                          "Export option = components\r\n"
                          "Power stage = Buck (voltage mode controlled)\r\n"
                          "Outer loop sensor = Voltage divider\r\n"
                          "Outer loop regulator = Type 3\r\n"
                          "Loop type = Single\r\n");
    // The transfer file's header ends this sentence with a full stop; the one from AddFileHeader
    // does not. The two texts therefore differ even in their opening comment.
    EXPECT_TRUE(Has(text, "//   This file was created by Dravoline."));
    ASSERT_TRUE(doc->BuildTransferFileText("s", "p", text, 1));
    EXPECT_TRUE(Has(text, "Get = Only parameters"));
    doc->SetExportKeyword("c_code");
    doc->SetSimGetInitialConditions(0);
    // The last argument selects the "Get" value: 0 is regulator and parameters, 1 only parameters.
    // For 7 the line stays but its value is empty. The keyword "c_code" is not passed on as such;
    // the simulator is told "sdomain".
    ASSERT_TRUE(doc->BuildTransferFileText("s", "p", text, 7));
    EXPECT_TRUE(Has(text, "Get = "));
    EXPECT_TRUE(Has(text, "Export option = sdomain"));
    EXPECT_TRUE(Has(text, "Get initial conditions  = No"));
}

TEST_F(ZeltTexts, TransferLinesFollowTheDesign)
{
    // Type 3 record with a digital PI: the digital modulator template.
    auto doc = Type3Doc();
    CString text;
    doc->m_outerRecord.m_compensator.m_type = 56;
    doc->BuildTransferFileText("s", "p", text, 0);
    EXPECT_TRUE(Has(text, "Modulator = PWMModulatordigital"));
    // The PFC names its multiplier and has inner-loop lines but no loop type.
    doc = Type3Doc();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    doc->m_outerRecord.m_multiplier.m_type = 61;
    doc->BuildTransferFileText("s", "p", text, 0);
    EXPECT_TRUE(HasName(text, "Multiplier type"));
    EXPECT_TRUE(HasName(text, "Inner loop sensor"));
    EXPECT_TRUE(Has(text, "Converter type = PFC"));
    EXPECT_FALSE(HasName(text, "Loop type"));
    // The same document goes on with its multiplier type still 61, so the missing multiplier line
    // below is due to the design type alone.
    doc->m_designType = CCtrolDoc::kDesignPeakCurrentMode;
    doc->BuildTransferFileText("s", "p", text, 0);
    EXPECT_TRUE(Has(text, "Converter type = PCMC"));
    EXPECT_FALSE(HasName(text, "Loop type"));
    EXPECT_FALSE(HasName(text, "Multiplier type"));
}

TEST_F(ZeltTexts, RarToVccNeedsAllFourConditions)
{
    // Embedded divider, voltage-mode plant, unattenuated PI (36) with a reference above Vo.
    const auto make = [] {
        auto doc = Type3Doc();
        CDocDat& d = doc->m_outerRecord;
        d.m_sensor.m_type = 19;
        d.m_compensator.m_type = 36;
        d.m_compensator.m_aux = 5.0;
        return doc;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The "reference" row
    // sets exactly 3.3 V: equal to the output is not enough, the reference must be higher.
    const struct {
        const char* change;
        void (*apply)(CCtrolDoc&);
        bool suffix;
    } cases[] = {
        {"all hold", [](CCtrolDoc&) {}, true},
        {"divider", [](CCtrolDoc& d) { d.m_outerRecord.m_sensor.m_type = 18; }, false},
        {"current-loop plant", [](CCtrolDoc& d) { d.m_outerRecord.SetPlant(*DefaultPlant(6)); }, false},
        {"compensator 37", [](CCtrolDoc& d) { d.m_outerRecord.m_compensator.m_type = 37; }, false},
        {"reference", [](CCtrolDoc& d) { d.m_outerRecord.m_compensator.m_aux = 3.3; }, false},
    };
    for (const auto& c : cases) {
        auto doc = make();
        c.apply(*doc);
        CString text;
        doc->BuildTransferFileText("s", "p", text, 0);
        // The name is asked for after the change, because one case replaces the compensator type
        // and with it the expected name.
        const std::string name = Str(doc->GetRegulatorComboName(doc->m_outerRecord.m_compensator.m_type));
        EXPECT_EQ(Has(text, "Outer loop regulator = " + name + "_RARVCC"), c.suffix) << c.change;
        // Guards the negative cases: the suffix must be missing from a line that exists, not
        // because the regulator line itself has disappeared.
        EXPECT_TRUE(HasName(text, "Outer loop regulator")) << c.change;
    }
}

TEST_F(ZeltTexts, ConverterTypeByUserPlantKind)
{
    const struct {
        int plantType;
        const char* name;
        bool getLines;
    } cases[] = {{3, "DC_DC", true}, {38, "Txt file (Current Mode)", false}};
    // For the current-mode text plant the power stage lines disappear, yet the sensor line stays.
    for (const auto& c : cases) {
        auto doc = Type3Doc();
        std::unique_ptr<CPlant> plant(CreatePlant(c.plantType));
        plant->m_Fsw = 250000;
        doc->m_outerRecord.SetPlant(*plant);
        CString text;
        doc->BuildTransferFileText("s", "p", text, 0);
        EXPECT_TRUE(Has(text, std::string("Converter type = ") + c.name)) << c.plantType;
        EXPECT_EQ(HasName(text, "Get power stage and sensors"), c.getLines) << c.plantType;
        EXPECT_EQ(HasName(text, "Power stage"), c.getLines) << c.plantType;
        EXPECT_TRUE(HasName(text, "Outer loop sensor")) << c.plantType;
    }
}

} // namespace

namespace {

using namespace dv::testing;

// A PFC double loop on the resistive boost: the multiplier, the outer divider and Type 3, the
// inner Type 2, with components computed.
std::unique_ptr<CCtrolDoc> PfcDoc(int multiplier)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    CDocDat& outer = doc->m_outerRecord;
    CDocDat& inner = doc->m_innerRecord;
    inner.SetPlant(*DefaultPlant(52));
    std::unique_ptr<CPlant> outerPlant(CreatePlant(52));
    outerPlant->m_outerLoop = true;
    outer.SetPlant(*outerPlant);
    SetDivider(outer.m_sensor, 2.5 / 400, 400);
    // The first two places of m_Jn come out as Ra and Rb in the parameter text.
    outer.m_sensor.m_Jn[0] = 910000;
    outer.m_sensor.m_Jn[1] = 5700;
    outer.m_compensator.m_type = 4;
    outer.m_multiplier.m_type = multiplier;
    outer.m_multiplier.m_Rac = 620000;
    outer.m_multiplier.m_Rmo = 3900;
    outer.m_multiplier.m_feedForward = 1;
    outer.m_multiplier.m_KFF = 0.02;
    // This place of m_Mn is written as fpk_ff, here 15 Hz, when the multiplier type is 61.
    outer.m_multiplier.m_Mn[3] = 15;
    inner.m_compensator.m_type = 17;
    // With multiplier type 62 these two values are written as Ct and Rset in the inner block; with
    // type 61 they are not written.
    inner.m_compensator.m_K5 = 1.5e-9;
    inner.m_compensator.m_K6 = 15000;
    inner.m_sensor.m_type = 20;
    // Without these two flags cleared, the build would either fail on the outer record or leave
    // out the inner block the tests look at.
    outer.m_ccc.m_noSolution = 0;
    inner.m_ccc.m_noSolution = 0;
    return doc;
}

// Requires a text with the closing line of the header. Unlike the fixture's function of the same
// name, it has no fallback for a text without one.
std::string Body(const CString& text)
{
    const std::string t = text.str();
    const std::string end = "//-----------------------------------------------------\r\n\r\n";
    return t.substr(t.find(end) + end.size());
}

// Ties the match to both ends of a line, which Has does not, so "Ct = 1.5n F" cannot be satisfied
// by the tail of a longer name.
bool HasLine(const std::string& body, const std::string& line) { return ("\r\n" + body).find("\r\n" + line + "\r\n") != std::string::npos; }

TEST(ZeltPfcTexts, UC3854AWritesItsFeedForwardNetworkAndOscillator)
{
    auto doc = PfcDoc(62);
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    const size_t inner = body.find("Fsw_i = ");
    ASSERT_NE(inner, std::string::npos) << body;
    // The first inner line divides the body, so each expected line is also checked for standing in
    // the right loop's block.
    const std::string outerBlock = body.substr(0, inner), innerBlock = body.substr(inner);
    // Ra, Rb, Rac and Rmo come from the values set in PfcDoc. The Rff and Cff values are not set
    // there, so they check what the program supplies by itself.
    for (const char* line : {"Ra = 910k Ohm", "Rb = 5.7k Ohm", "Rac = 620k Ohm", "Rmo = 3.9k Ohm", "Rff1 = 910k Ohm",
                             "Rff2 = 91k Ohm", "Rff3 = 20k Ohm", "Cff1 = 100n F", "Cff2 = 470n F"})
        EXPECT_TRUE(HasLine(outerBlock, line)) << line << "\n" << body;
    EXPECT_NE(outerBlock.find("Vo = "), std::string::npos);
    // This multiplier's outer block gives the output voltage as Vo in place of a reference line.
    EXPECT_EQ(outerBlock.find("Vref = "), std::string::npos);
    EXPECT_TRUE(HasLine(innerBlock, "Ct = 1.5n F")) << body;
    EXPECT_TRUE(HasLine(innerBlock, "Rset = 15k Ohm")) << body;
    EXPECT_EQ(body.find("flag_ffN"), std::string::npos);
}

TEST(ZeltPfcTexts, MultiplierWritesItsFeedForwardValues)
{
    auto doc = PfcDoc(61);
    CString text;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    const std::string body = Body(text);
    // The simulator's flag counts the other way round.
    for (const char* line : {"flag_ffN = 0", "KFF = 20m", "damp_ff = 700m", "fpk_ff = 15 Hz", "Vref = 2.5 V"})
        EXPECT_TRUE(HasLine(body, line)) << line << "\n" << body;
    EXPECT_EQ(body.find("Rac = "), std::string::npos);
    EXPECT_EQ(body.find("Ct = "), std::string::npos);
    // Turning the feed-forward off changes the flag from 0 to 1, the opposite sense to
    // m_feedForward.
    doc->m_outerRecord.m_multiplier.m_feedForward = 0;
    ASSERT_TRUE(doc->BuildParamFileText(text));
    EXPECT_TRUE(HasLine(Body(text), "flag_ffN = 1"));
}

} // namespace
