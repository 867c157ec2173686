#include "tests/TestData.h"
// The design reports: golden texts of whole designs, byte for byte, the helpers, the sections'
// edge cases and the report file.
#include "document/CtrolDoc.h"

#include "libs/common/PathHelpers.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Services.h"
#include "tests/document/UserFolders.h"
#include "tests/document/Type3Design.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace dv::testing;

std::string Golden(const char* name)
{
    const std::string path = dv::testing::TestDataPath("document/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Str(const CString& s) { return s.str(); }

bool Contains(const CString& text, const std::string& part) { return Str(text).find(part) != std::string::npos; }

// Golden: single-loop voltage-mode buck (defaults), divider, Type 3 by the K factor.
TEST(Reports, SingleLoopType3MatchesTheGoldenTexts)
{
    auto doc = Type3Doc();
    EXPECT_EQ(Str(doc->GetInputReport()), Golden("report_single_type3_input.txt"));
    EXPECT_EQ(Str(doc->GetOutputReport()), Golden("report_single_type3_results.txt"));
    CString full;
    doc->GetFullReportText(full);
    EXPECT_EQ(Str(full), Golden("report_single_type3_full.txt"));
}

// Golden: digital PI (56) sampled at 250 kHz, floating-point coefficients, leading-edge DPWM. The
// coefficients and the margins are given to the record, so that the text checks only how they are
// written.
TEST(Reports, DigitalPiMatchesTheGoldenTexts)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    MakeDigitalPiWithSetCoefficients(d);
    d.m_values.phaseCrossover = 61234.5;
    d.m_values.gainMargin = 8.25;
    d.m_dat.setAttenuationFsw(-21.5);
    doc->MakeInputReport();
    doc->MakeOutputReport();
    EXPECT_EQ(Str(doc->GetInputReport()), Golden("report_digital_pi_input.txt"));
    EXPECT_EQ(Str(doc->GetOutputReport()), Golden("report_digital_pi_results.txt"));
}

TEST(Reports, KgainOfAKFactorType3IsTheInverseOfKTimesTheLoopAtFc)
{
    auto doc = Type3Doc();
    const CDocDat& d = doc->m_outerRecord;
    const Ccc& c = d.m_ccc;
    const double kgain = c.R2 * c.C2 / ((c.C2 + c.C3) * c.R11);
    const double absA = std::abs(d.EvalLoopWithoutCompensator({0.0, kTwoPi * 20000}));
    EXPECT_NEAR(kgain * d.m_values.kFactor * absA, 1.0, 1e-12);
    // The normalised Type 3 has a unit constant numerator term and an integrator.
    EXPECT_EQ(d.m_compensator.m_poly[2][4], 1.0);
    EXPECT_EQ(d.m_compensator.m_poly[3][4], 0.0);
    // Suffix, value without blanks; other compensators and a zero divisor give nothing.
    EXPECT_EQ(Str(doc->GetKgainLine(d, "_x")), "        Kgain_x = " + Str(NumbToElect(kgain, false)));
    CDocDat other;
    other.m_compensator.m_type = 30;
    other.m_ccc = d.m_ccc;
    EXPECT_TRUE(doc->GetKgainLine(other, "").IsEmpty());
    other.m_compensator.m_type = 17;
    other.m_ccc.R11 = 0;
    EXPECT_TRUE(doc->GetKgainLine(other, "").IsEmpty());
}

TEST(Reports, DividerFollowsTheOutputPower)
{
    // Rt = Vo²·1000/Po: for 3.3 V and 2.5 W, 4356 Ω split as (1 − k)·Rt and k·Rt with k = 2.5/3.3.
    auto doc = Type3Doc();
    const CString& text = doc->m_outerRecord.m_values.resultsReport;
    EXPECT_TRUE(Contains(text, "        Ra  (Ohms) = 1.056k\r\n        Rb  (Ohms) = 3.3k\r\n"));
}

TEST(Reports, PrefixLinesSplitsAtCrAndLfAndSkipsEmptyPieces)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "> a\r\n"},
        {"a\r\nb", "> a\r\n> b\r\n"},
        {"\r\n\r\nx\n\ny\r", "> x\r\n> y\r\n"},
        {"one\rtwo\nthree", "> one\r\n> two\r\n> three\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(CCtrolDoc::PrefixLines(CString(c.text), "> ")), c.expected) << c.text;
}

TEST(Reports, SteadyStateLinesByCompensator)
{
    // x = Vv + (Vp − Vv)·D/(fsw·tr) = 1.8·0.275 = 0.495 V; each level is Vref − x = 2.005 V.
    struct Case {
        int type;
        const char* lines;
    };
    const Case cases[] = {
        {4, "        IC_C3(V)  = 2.005\r\n        IC_C2(V)  = 2.005\r\n        IC_C1(V)  = 0\r\n"},
        {17, "        IC_C3(V)  = 2.005\r\n        IC_C2(V)  = 2.005\r\n"},
        {30, "        IC_C2(V)  = 2.005\r\n"},
        {31, ""},
    };
    const std::string head = "\r\n        Steady-state dc operating point\r\n        -----------------------------------\r\n";
    for (const Case& c : cases) {
        auto doc = SingleLoopDoc(c.type, 20000, 60);
        EXPECT_EQ(Str(doc->GetSteadyStateText(0)), head + c.lines) << c.type;
    }
    auto doc = SingleLoopDoc(4, 20000, 60);
    for (int type : {0, 3, 5218}) {
        doc->m_designType = type;
        EXPECT_TRUE(doc->GetSteadyStateText(0).IsEmpty()) << type;
    }
}

TEST(Reports, DoubleLoopInputReports)
{
    auto doc = DoubleLoopDoc();
    CPlant& innerPlant = *doc->m_innerRecord.GetPlant();
    // y = sensor gain · sensed current; the inner level is y − x, the outer Vref − y.
    const double y = 0.1 * innerPlant.GetSensedCurrent();
    ASSERT_GT(y, 0);

    doc->m_activeLoop = 1;
    doc->MakeInputReport();
    const CString inner = doc->m_innerRecord.m_values.inputReport;
    EXPECT_EQ(Str(inner).rfind("INPUT DATA \r\nDC-DC double loop (inner loop)\r\n", 0), 0u);
    EXPECT_TRUE(Contains(inner, "        Type 2\r\n        Gmod      = 555.556m\r\n        R11i(Ohms)= 10k\r\n"
                                "        Vp(V)     = 1.8\r\n        Vv(V)     = 0\r\n        tr(sec)   = 4u\r\n"));
    EXPECT_FALSE(Contains(inner, "Vref(V)"));
    EXPECT_TRUE(Contains(inner, "        IC_C3_i(V) = "));
    EXPECT_FALSE(Contains(inner, "IC_C1_i"));

    doc->m_activeLoop = 0;
    doc->MakeInputReport();
    const std::string outer = Str(doc->m_outerRecord.m_values.inputReport);
    const std::string join = "\r\n__________________________________________________\r\n\r\n";
    const size_t at = outer.find(join);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(outer.substr(at + join.size()), Str(doc->BuildInputReport(1)));
    // The outer plant is only named; the outer compensator lists Vref and the minimum saturation.
    EXPECT_NE(outer.find("        (inner loop)Buck (voltage mode controlled)\r\n\r\n        \r\n"), std::string::npos);
    EXPECT_NE(outer.find("        Vref(V)   = 2.5\r\n"), std::string::npos);
    const CString vsat = "        Vsat_minimum(V) = " + NumbToElect(1.3 * y) + "\r\n";
    EXPECT_NE(outer.find(Str(vsat)), std::string::npos);

    // The inner record's text is rebuilt only while the inner loop is active.
    doc->m_innerRecord.m_values.inputReport = "kept";
    doc->MakeInputReport();
    EXPECT_EQ(Str(doc->m_innerRecord.m_values.inputReport), "kept");
}

// Golden: DC-DC double loop on the buck with inductor-current sensing (40), inner Type 2 by the
// K factor; the outer loop's input data hold both loops after the line of underscores. The inner
// loop's margins are given to the record (no phase crossover).
TEST(Reports, DcDcDoubleLoopMatchesTheGoldenTexts)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    CDocDat& inner = doc->m_innerRecord;
    inner.SetPlant(*DefaultPlant(40));
    inner.m_values.loopKind = 1;
    SetCurrentSensor(inner.m_sensor, 0.1);
    SetGain(inner.m_modulator, 1 / 1.8);
    SetCompensatorType(inner.m_compensator, 17, 10000, 1.0);
    SetCarrier(inner.m_compensator);
    inner.m_dat.fmin = 10;
    inner.m_dat.fmax = 1e6;
    inner.m_dat.setFc(25000);
    inner.m_dat.setPhM(60);
    inner.GetPlant()->m_pDoc = doc.get();
    ASSERT_EQ(inner.TabulateLoopWithoutCompensator(), 1);
    ASSERT_EQ(inner.CalculateRegulator(0, 0, nullptr), 1);
    inner.m_values.phaseCrossover = 0;
    inner.m_dat.setAttenuationFsw(-3.75);

    CDocDat& outer = doc->m_outerRecord;
    std::unique_ptr<CPlant> plant = DefaultPlant(40);
    plant->m_outerLoop = true;
    outer.SetPlant(*plant);
    outer.GetPlant()->m_pDoc = doc.get();
    outer.m_values.loopKind = 2;
    SetDivider(outer.m_sensor, 2.5 / 3.3, 3.3);
    SetGain(outer.m_modulator, 1 / 1.8);
    SetCompensatorType(outer.m_compensator, 30, 10000, 2.5);
    outer.m_dat.fmin = 10;
    outer.m_dat.fmax = 1e6;
    outer.m_dat.setFc(1000);
    outer.m_dat.setPhM(60);

    doc->m_activeLoop = 1;
    doc->MakeInputReport();
    doc->MakeOutputReport();
    EXPECT_EQ(Str(doc->GetInputReport()), Golden("report_double_inner_input.txt"));
    EXPECT_EQ(Str(doc->GetOutputReport()), Golden("report_double_inner_results.txt"));
    doc->m_activeLoop = 0;
    doc->MakeInputReport();
    EXPECT_EQ(Str(doc->GetInputReport()), Golden("report_double_outer_input.txt"));
}

TEST(Reports, FullReportLeavesTheActiveLoopAsFound)
{
    for (int active : {0, 1}) {
        auto doc = DoubleLoopDoc();
        doc->m_activeLoop = active;
        CString text;
        doc->GetFullReportText(text);
        EXPECT_EQ(doc->m_activeLoop, active);
        const std::string t = Str(text);
        const size_t innerIn = t.find("<<<<<<<<<<<<<<<<  INNER LOOP INPUT DATA >>>>>>>>>>>>>>>>\r\n");
        const size_t innerOut = t.find("<<<<<<<<<<<<<<<<  INNER LOOP RESULTS >>>>>>>>>>>>>>>>>>>\r\n");
        const size_t outerIn = t.find("<<<<<<<<<<<<<<<<  OUTER LOOP INPUT DATA >>>>>>>>>>>>>>>>\r\n");
        const size_t outerOut = t.find("<<<<<<<<<<<<<<<<  OUTER LOOP RESULTS >>>>>>>>>>>>>>>>>>>\r\n");
        EXPECT_EQ(innerIn, 0u);
        EXPECT_LT(innerIn, innerOut);
        EXPECT_LT(innerOut, outerIn);
        EXPECT_LT(outerIn, outerOut);
    }
}

TEST(Reports, EmptyTextsWhereThereIsNothingToReport)
{
    auto doc = SingleLoopDoc(4, 20000, 60);
    // Loop 1 of a single loop, any other loop value, design type 0.
    EXPECT_TRUE(doc->BuildInputReport(1).IsEmpty());
    EXPECT_TRUE(doc->BuildInputReport(2).IsEmpty());
    doc->m_designType = CCtrolDoc::kDesignNone;
    EXPECT_TRUE(doc->BuildInputReport(0).IsEmpty());
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    // A record without compensator has no results; without plant no input data.
    doc->m_outerRecord.m_values.resultsReport = "old";
    doc->m_outerRecord.m_compensator.m_type = 0;
    doc->MakeOutputReport();
    EXPECT_TRUE(doc->m_outerRecord.m_values.resultsReport.IsEmpty());
    doc->m_outerRecord.m_values.inputReport = "old";
    doc->m_outerRecord.SetPlant(CPlant());
    doc->MakeInputReport();
    EXPECT_TRUE(doc->m_outerRecord.m_values.inputReport.IsEmpty());
    // A double loop whose active loop is neither 0 nor 1 stores nothing and builds no results.
    auto twoLoops = DoubleLoopDoc();
    twoLoops->m_activeLoop = 7;
    twoLoops->MakeInputReport();
    twoLoops->MakeOutputReport();
    EXPECT_TRUE(twoLoops->m_outerRecord.m_values.inputReport.IsEmpty());
    EXPECT_TRUE(twoLoops->m_outerRecord.m_values.resultsReport.IsEmpty());
    doc->BuildResultsReport(nullptr);
}

TEST(Reports, SectionEdgeCases)
{
    auto doc = Type3Doc();
    CDocDat& d = doc->m_outerRecord;

    // A resistive sensor (70) has an empty label line and no value line.
    d.m_sensor.m_type = 70;
    EXPECT_TRUE(Contains(doc->BuildInputReport(0), "    Sensor\r\n    ---------------------------------------\r\n"
                                                   "\r\n\r\n    Compensator\r\n"));

    // Without phase crossover the fixed texts stand in for PhF and GM.
    d.m_values.phaseCrossover = 0;
    doc->MakeOutputReport();
    EXPECT_TRUE(Contains(d.m_values.resultsReport,
                         "        PhF ( Hz ) = out of frequency range under study\r\n        GM  ( dB ) = ...\r\n"));

    // An equation compensator moves fc and PhM from the input data to the loop part, and lists the
    // parameters of its equation.
    d.m_compensator.m_type = 86;
    d.m_compensator.m_equation = "k = 2.5\r\nreturn k/s";
    const CString input = doc->BuildInputReport(0);
    EXPECT_FALSE(Contains(input, "Cross frequency"));
    EXPECT_FALSE(Contains(input, "Phase margin"));
    EXPECT_TRUE(Contains(input, "        Equation\r\n\r\n        k = 2.5\r\n        return k/s\r\n\r\n"));
    doc->MakeOutputReport();
    const CString results = d.m_values.resultsReport;
    EXPECT_TRUE(Contains(results, "    Compensator (Analog):\r\n    ---------------------------------------\r\n\r\n"
                                  "        k = 2.5\r\n\r\n    Loop performance parameters:\r\n"));
    EXPECT_TRUE(Contains(results, "    Crossover frequency (Hz) = 20k\r\n    Phase margin (\xBA) = 60\r\n\r\n"));
}

TEST(Reports, SensorLinesByType)
{
    struct Case {
        int type;
        int count;
        double p[3];
        const char* lines;
    };
    // The embedded divider's ratio is the compensator's reference (2.5 V) over the plant's Vo
    // (3.3 V); a Hall sensor's pole frequency comes back from its time constant.
    const Case cases[] = {
        {19, 2, {1, 1, 0}, "        Embedded V.div.\r\n        Vref/Vo   = 757.576m\r\n"},
        {20, 1, {0.25, 0, 0}, "        Current sensor\r\n        Gain      = 250m\r\n"},
        {21, 2, {0.2, 1000, 0}, "        Hall effect sensor\r\n        Gain      = 200m\r\n        fphall(Hz)= 1k\r\n"},
        {50, 3, {0.5, 2.5, 20000}, "        Isolated voltage sensor\r\n        Vref/Vo   = 500m\r\n        HFPole(Hz)= 20k\r\n"},
    };
    const std::string head = "    Sensor\r\n    ---------------------------------------\r\n";
    for (const Case& c : cases) {
        auto doc = SingleLoopDoc(4, 20000, 60);
        CMetaFunci& sensor = doc->m_outerRecord.m_sensor;
        sensor.Clear();
        ASSERT_EQ(sensor.SetParameters(c.type, 0, c.count, c.p), 1) << c.type;
        sensor.m_type = c.type;
        EXPECT_TRUE(Contains(doc->BuildInputReport(0), head + c.lines + "\r\n    Compensator\r\n")) << c.type;
    }
    // An embedded divider on a plant without output voltage has no ratio line; an equation
    // sensor lists its text between empty lines.
    auto doc = SingleLoopDoc(4, 20000, 60);
    CMetaFunci& sensor = doc->m_outerRecord.m_sensor;
    sensor.m_type = 19;
    doc->m_outerRecord.GetPlant()->m_Vo = 0;
    EXPECT_TRUE(Contains(doc->BuildInputReport(0), head + "        Embedded V.div.\r\n\r\n    Compensator\r\n"));
    sensor.m_type = 85;
    sensor.m_equation = "return 0.5";
    EXPECT_TRUE(Contains(doc->BuildInputReport(0),
                         head + "        Equation\r\n\r\n        return 0.5\r\n\r\n\r\n    Compensator\r\n"));
}

TEST(Reports, PeakCurrentModePlantListsItsEmbeddedSensorAndModulator)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignPeakCurrentMode;
    CDocDat& d = doc->m_outerRecord;
    d.SetPlant(*DefaultPlant(80));
    ASSERT_TRUE(d.GetPlant()->IsPCMC());
    // Rs, Atten, Se: the first three operating values, the record's values 18 to 20.
    d.m_values.pcmcValues[17] = 0.05;
    d.m_values.pcmcValues[18] = 0.5;
    d.m_values.pcmcValues[19] = 1e5;
    doc->MakeInputReport();
    const CString text = d.m_values.inputReport;
    EXPECT_EQ(Str(text).rfind("INPUT DATA \r\nPeak current mode controlled\r\n", 0), 0u);
    EXPECT_TRUE(Contains(text, "\r\n\r\n        Embedded sensor\r\n        Rs(Ohms)  = 50m\r\n\r\n"
                               "        Modulator\r\n        Se (V/s) = 100k\r\n        Atten    = 500m\r\n"));
}

TEST(Reports, DigitallyImplementedAnalogCompensator)
{
    auto doc = Type3Doc();
    CMetaFunci& compensator = doc->m_outerRecord.m_compensator;
    compensator.m_digital = 1;
    compensator.m_fs = 200000;
    compensator.m_bits = 12;
    compensator.m_td = 1e-6;
    EXPECT_TRUE(Contains(doc->BuildInputReport(0), "\r\n\r\n    Digital control parameters\r\n"
                                                   "    ---------------------------------------\r\n"
                                                   "        Sampling frequency (Hz) = 200k\r\n"
                                                   "        Bits number             = 12\r\n"
                                                   "        Accumulated delay  (s)  = 1u\r\n"));
    doc->MakeOutputReport();
    const std::string results = Str(doc->m_outerRecord.m_values.resultsReport);
    EXPECT_EQ(results.rfind("RESULTS\r\n\r\n    Compensator (Digital):\r\n    ---------------------------------------\r\n\r\n"
                            "        b0         = ",
                            0),
              0u);
    EXPECT_EQ(results.find("Kgain"), std::string::npos);
}

TEST(Reports, LongInputNamesAndValuesThatAreNotNumbers)
{
    auto doc = SingleLoopDoc(4, 20000, 60);
    // "Conduction mode" is longer than ten characters: "= " follows it directly.
    EXPECT_TRUE(Contains(doc->BuildInputReport(0), "        Conduction mode= Continuous\r\n"));
    // A carrier whose peak is not a number (a damaged file) has no steady control voltage: the
    // plant's block says nan, whatever the sign bit; the compensator's capacitor levels that
    // follow from it do not apply and are left empty.
    doc->m_outerRecord.m_compensator.m_K1 = -std::numeric_limits<double>::quiet_NaN();
    const CString text = doc->BuildInputReport(0);
    EXPECT_TRUE(Contains(text, "        Vcomp(V)  = nan\r\n"));
    EXPECT_TRUE(Contains(text, "        IC_C3(V)  = \r\n"));
}

// The report as a person's editor reads it: the golden text (Windows-1252, CR LF) with every CR LF
// made LF and the degree sign, its only byte above 0x7F, made the two UTF-8 bytes C2 BA.
std::string ReadableGolden(const char* name)
{
    std::string out;
    const std::string in = Golden(name);
    for (size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        EXPECT_TRUE(c < 0x80 || c == 0xBA) << "byte " << i;
        if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        if (c == 0xBA) out += "\xC2\xBA";
        else out += in[i];
    }
    return out;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// File > Generate report > To txt file: the save dialog names the report, and the file is UTF-8
// with LF line ends, its numbers as the screen writes them.
TEST(Reports, ReportToTextFileIsUtf8WithLfLineEnds)
{
    TempUserFolders folders;
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);
    auto doc = Type3Doc();
    const std::string path = folders.root + "/report.txt";
    dialogs.Choose(path.c_str());
    ASSERT_TRUE(doc->OnReportToTextFile());
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_EQ(Str(dialogs.log[0].title), "Saving report...");
    const std::string bytes = FileBytes(path);
    EXPECT_EQ(bytes, ReadableGolden("report_single_type3_full.txt"));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_NE(bytes.find("    Phase margin     (\xC2\xBA) = 60\n"), std::string::npos);
    EXPECT_NE(bytes.find("        R11(Ohms) = 10k\n"), std::string::npos);
    EXPECT_NE(bytes.find("        tr(sec)   = 4u\n"), std::string::npos);
    EXPECT_NE(bytes.find("        GM  ( dB ) = -17.099\n"), std::string::npos);
}

TEST(Reports, ReportFileInTheUserDataFolder)
{
    TempUserFolders folders;
    auto doc = Type3Doc();
    CString path;
    ASSERT_TRUE(doc->WriteReportFile(path));
    EXPECT_EQ(Str(path), folders.root + "/data/dravoline/Report.txt");
    EXPECT_EQ(FileBytes(Str(path)), ReadableGolden("report_single_type3_full.txt"));
    // The "To Notepad" command then hands the path to the file opener as it is.
    dv::RecordingFileOpener opener;
    dv::FileOpenerScope scope(&opener);
    ASSERT_TRUE(OpenInNotepad(path));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], path);

    // A data folder that cannot be created: FALSE and the path untouched.
    std::ofstream(folders.root + "/blocker") << "x";
    setenv("XDG_DATA_HOME", (folders.root + "/blocker/sub").c_str(), 1);
    CString untouched("before");
    EXPECT_FALSE(doc->WriteReportFile(untouched));
    EXPECT_EQ(Str(untouched), "before");
}

} // namespace
