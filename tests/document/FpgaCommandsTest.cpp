// The FPGA link's commands: what the document gives each dialog (through a recording host) and
// what it keeps after the dialog ends.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "export/FpgaLink.h"
#include "tests/export/FpgaDesigns.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers each dialog with `answer`, after writing `port` and `amplitude` into what it was
// given; keeps what it was given.
class FpgaHost : public CtrolDocHost {
public:
    // The input is copied before anything is written to it, so exportGiven shows what the document
    // supplied and not the reply. The port is overwritten even when answer is IDCANCEL, which
    // leaves it to the document to drop a cancelled value.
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
    // These replies differ from the document's starting port "com1" and step 1, so a test can tell
    // a kept reply from an untouched field.
    int answer = IDOK;
    CString port = "ttyUSB0";
    int amplitude = 10;
    fpga::ExportInput exportGiven;
    fpga::StepInput stepGiven;
    int exports = 0, steps = 0;
};

std::unique_ptr<CCtrolDoc> DigitalPiDoc()
{
    auto doc = std::make_unique<CCtrolDoc>();
    dv::testing::MakeFpgaDigitalPi(*doc);
    return doc;
}

// A true result means the command was handled, not that a dialog opened: the refused exports below
// pass here too. A failed ASSERT leaves only this helper, so the calling test carries on.
void RunCommand(CCtrolDoc& doc, UINT command) { ASSERT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr)); }

TEST(FpgaCommands, TheExportDialogGetsThePortAndTheCoefficientsAndThePortStaysUnlessCancelled)
{
    auto doc = DigitalPiDoc();
    auto host = std::make_unique<FpgaHost>();
    // Bound before the move, because host is null afterwards; h then refers to the object handed
    // to the document.
    FpgaHost& h = *host;
    doc->SetHost(std::move(host));
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    ASSERT_EQ(h.exports, 1);
    EXPECT_EQ(h.exportGiven.port, CString("com1"));
    EXPECT_EQ(h.exportGiven.compensator, dv::testing::FpgaDigitalPi());
    EXPECT_EQ(doc->m_fpgaPort, CString("ttyUSB0"));

    // The second run is offered "ttyUSB0", the port kept from the first, and the cancelled "ttyS9"
    // must not replace it.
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
    // Multiples of 1/16 are exact in a double, so storing them adds no rounding to the comparison.
    const double qb[4] = {0.5, -0.25, 0.125, -0.0625}, qa[4] = {1, -1.5, 0.75, -0.125};
    for (int i = 0; i < 4; ++i) c.m_qb[i] = qb[i], c.m_qa[i] = qa[i];
    auto host = std::make_unique<FpgaHost>();
    FpgaHost& h = *host;
    doc->SetHost(std::move(host));
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    EXPECT_EQ(h.exportGiven.compensator, dv::testing::FpgaType3());

    // Only the type changes. The eight coefficients, the sampling rate and m_digital stay set, so
    // the empty list expected below comes from the type alone.
    c.m_type = 17;
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    const fpga::Compensator none{17, {}, 0, 3.3};
    EXPECT_EQ(h.exportGiven.compensator, none);
}

TEST(FpgaCommands, TheStepDialogsPortAndAmplitudeAreKeptWhateverItsEnd)
{
    // Each answer gets a fresh document, since a port kept from the IDOK pass would make the
    // IDCANCEL pass start from "ttyUSB0" instead of "com1".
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
        // Unlike the export port, the amplitude goes from 1 to 10 on IDCANCEL as well.
        EXPECT_EQ(doc->m_fpgaStep, 10);
    }
}

TEST(FpgaCommands, TheExportDialogOpensOnlyForADigitalSingleLoop)
{
    auto doc = DigitalPiDoc();
    auto host = std::make_unique<FpgaHost>();
    FpgaHost& h = *host;
    doc->SetHost(std::move(host));
    doc->m_outerRecord.m_compensator.m_type = 4; // analog Type 3
    doc->m_outerRecord.m_compensator.m_digital = 0;
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    // With the compensator digital again, the design type is the only reason left to refuse.
    doc->m_outerRecord.m_compensator.m_digital = 1;
    doc->m_designType = CCtrolDoc::kDesignNone;
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    // One check covers both refused runs, as the counter would keep a call from either.
    EXPECT_EQ(h.exports, 0);
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    EXPECT_EQ(h.exports, 1);
    // The step dialog is always there.
    doc->m_designType = CCtrolDoc::kDesignNone;
    RunCommand(*doc, doc_cmd::kCmdFpgaStep);
    EXPECT_EQ(h.steps, 1);
}

TEST(FpgaCommands, WithoutWindowsNothingChanges)
{
    // SetHost is not called here, yet both commands must still report themselves handled.
    auto doc = DigitalPiDoc();
    RunCommand(*doc, doc_cmd::kCmdExportFpga);
    RunCommand(*doc, doc_cmd::kCmdFpgaStep);
    EXPECT_EQ(doc->m_fpgaPort, CString("com1"));
    EXPECT_EQ(doc->m_fpgaStep, 1);
}

} // namespace
