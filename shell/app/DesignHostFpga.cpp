// The FPGA link's dialogs that the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "export/FpgaLink.h"
#include "export/ui/ToFpga.h"
#include "export/ui/ToFpgaStep.h"

int CDesignHost::RunToFpga(fpga::ExportInput& input)
{
    CToFpga dialog;
    dialog.m_port = input.port;
    dialog.m_compensator = input.compensator;
    const int answer = static_cast<int>(dialog.DoModal());
    // The port is kept for every answer except Cancel, not just for OK, so a dialog closed with
    // some other code still updates it. The compensator only goes in.
    if (answer != IDCANCEL) input.port = dialog.m_port;
    return answer;
}

int CDesignHost::RunToFpgaStep(fpga::StepInput& input)
{
    CToFpgaStep dialog;
    dialog.m_port = input.port;
    dialog.m_amplitude = input.amplitude;
    const int answer = static_cast<int>(dialog.DoModal());
    // Port and amplitude are copied back whatever the answer, Cancel included, unlike in
    // RunToFpga.
    input.port = dialog.m_port;
    input.amplitude = dialog.m_amplitude;
    return answer;
}
