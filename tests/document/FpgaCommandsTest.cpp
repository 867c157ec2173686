// The FPGA link's commands: what the document gives each dialog (through a recording host) and
// what it keeps after the dialog ends.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "export/FpgaLink.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers each dialog with `answer`, after writing `port` and `amplitude` into what it was
// given; keeps what it was given.
class FpgaHost : public CtrolDocHost {
public:
    int RunToFpga(fpga::ExportInput& input) override
    {
        exportGiven = input;
        ++exports;
        input.port = port;
        return answer;
    }
    int RunToFpgaStep(fpga::StepInput& input) override
    {
        stepGiven = input;
        ++steps;
        input.port = port;
        input.amplitude = amplitude;
        return answer;
    }
    int answer = IDOK;
    CString port = "ttyUSB0";
    int amplitude = 10;
    fpga::ExportInput exportGiven;
    fpga::StepInput stepGiven;
    int exports = 0, steps = 0;
};

// The digital PI of the report tests (250 kHz) with its coefficients set after the design.
std::unique_ptr<CCtrolDoc> DigitalPiDoc()
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    dv::testing::VoltageModeBuckLoop(d, 56, 10000, 50);
    // Nsteps, tsync, Gmod, tdelay, Vmin, Vmax, Nbits, Fsamp, Vref_Digital, X, Y, DPWM, format.
    const double digital[13] = {4096, 4e-6, 2.442e-4, 6.667e-7, 0, 5, 12, 250000, 2457, 0, 15, 1, 0};
    EXPECT_EQ(d.m_compensator.SetParameters(56, 0, 13, digital), 1);
    d.m_compensator.m_type = 56;
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    CDigitalCompAlgor& c = d.m_compensator.m_digitalComp;
    c.b0 = 0, c.b1 = 0.0123456789, c.b2 = -0.0120987654;
    c.a0 = 0, c.a1 = 1, c.a2 = -1;
    return doc;
}

void RunCommand(CCtrolDoc& doc, UINT command) { ASSERT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr)); }

TEST(FpgaCommands, TheExportDialogGetsThePortAndTheCoefficientsAndThePortStaysUnlessCancelled)
{
    auto doc = DigitalPiDoc();
    auto host = std::make_unique<FpgaHost>();
    FpgaHost& h = *host;
    doc->SetHost(std::move(host));
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    ASSERT_EQ(h.exports, 1);
    EXPECT_EQ(h.exportGiven.port, CString("com1"));
    const fpga::Compensator expected{56, {0, 0, 0.0123456789, -0.0120987654, 0, 0, 1, -1}, 250000, 3.3};
    EXPECT_EQ(h.exportGiven.compensator, expected);
    EXPECT_EQ(doc->m_fpgaPort, CString("ttyUSB0"));

    h.answer = IDCANCEL;
    h.port = "ttyS9";
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    EXPECT_EQ(h.exportGiven.port, CString("ttyUSB0"));
    EXPECT_EQ(doc->m_fpgaPort, CString("ttyUSB0"));
}

TEST(FpgaCommands, AType3GivesItsQuantisedCoefficientsAndOtherTypesGiveNone)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    dv::testing::VoltageModeBuckLoop(d, 4, 20000, 60);
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    CMetaFunci& c = d.m_compensator;
    c.m_digital = 1;
    c.m_fs = 250000;
    const double qb[4] = {0.5, -0.25, 0.125, -0.0625}, qa[4] = {1, -1.5, 0.75, -0.125};
    for (int i = 0; i < 4; ++i) c.m_qb[i] = qb[i], c.m_qa[i] = qa[i];
    auto host = std::make_unique<FpgaHost>();
    FpgaHost& h = *host;
    doc->SetHost(std::move(host));
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    const fpga::Compensator type3{4, {0.5, -0.25, 0.125, -0.0625, 1, -1.5, 0.75, -0.125}, 250000, 3.3};
    EXPECT_EQ(h.exportGiven.compensator, type3);

    c.m_type = 17;
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    const fpga::Compensator none{17, {}, 0, 3.3};
    EXPECT_EQ(h.exportGiven.compensator, none);
}

TEST(FpgaCommands, TheStepDialogsPortAndAmplitudeAreKeptWhateverItsEnd)
{
    for (int answer : {IDOK, IDCANCEL}) {
        auto doc = DigitalPiDoc();
        auto host = std::make_unique<FpgaHost>();
        FpgaHost& h = *host;
        h.answer = answer;
        doc->SetHost(std::move(host));
        RunCommand(*doc, doc_cmd::kCmdFpgaStep);
        ASSERT_EQ(h.steps, 1);
        EXPECT_EQ(h.stepGiven.port, CString("com1"));
        EXPECT_EQ(h.stepGiven.amplitude, 1);
        EXPECT_EQ(doc->m_fpgaPort, CString("ttyUSB0"));
        EXPECT_EQ(doc->m_fpgaStep, 10);
    }
}

TEST(FpgaCommands, WithoutWindowsNothingChanges)
{
    auto doc = DigitalPiDoc();
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    RunCommand(*doc, doc_cmd::kCmdFpgaStep);
    EXPECT_EQ(doc->m_fpgaPort, CString("com1"));
    EXPECT_EQ(doc->m_fpgaStep, 1);
}

} // namespace
