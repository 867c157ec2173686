// The FPGA link's two commands: the dialogs are the host's, the port and the step amplitude the
// document's.
#include "document/CtrolDoc.h"

#include "document/CommandIds.h"

#include "document/CtrolDocWindows.h"
#include "document/FpgaInput.h"

void CCtrolDoc::OnExportFpga()
{
    // Its accelerator reaches the document whatever the design; only a digital single loop has
    // anything to send.
    CommandState state;
    if (GetCommandRule(doc_cmd::kCmdExportFpga, state) && !state.enabled) return;
    FpgaCoefficients c;
    // Types without coefficients keep zeros; the dialog refuses to send those.
    GetFpgaCoefficients(c);
    fpga::ExportInput input;
    input.port = m_fpgaPort;
    input.compensator = {c.type, c.coefficients, c.samplingFrequency, c.outputVoltage};
    if (Host().RunToFpga(input) != IDCANCEL) m_fpgaPort = input.port;
}

void CCtrolDoc::OnFpgaStep()
{
    fpga::StepInput input{m_fpgaPort, m_fpgaStep};
    Host().RunToFpgaStep(input);
    m_fpgaPort = input.port;
    m_fpgaStep = input.amplitude;
}
