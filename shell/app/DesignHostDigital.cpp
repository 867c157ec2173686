// The digital dialogs the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "document/DesignInputs.h"
#include "loopdesign/digital/ui/DigiSett.h"
#include "loopdesign/digital/ui/DigiSweep.h"

int CDesignHost::RunDigitalControlInput(DigitalControlInput& input)
{
    CDigiSett dialog;
    // The design type and the switching frequency are given to the dialog but not read back; on OK
    // only the digital flag and the two loops' settings change.
    dialog.m_designType = input.designType;
    dialog.m_calculate = input.digital;
    dialog.m_fsw = input.switchingFrequency;
    dialog.m_fs = input.outer.samplingFrequency;
    dialog.m_bits = input.outer.bits;
    dialog.m_delay = input.outer.delay;
    dialog.m_innerFs = input.inner.samplingFrequency;
    dialog.m_innerBits = input.inner.bits;
    dialog.m_innerDelay = input.inner.delay;
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer != IDOK) return answer;
    input.digital = dialog.m_calculate;
    // The braces fill by position, so sampling frequency, bits and delay must stay in the order
    // the loop type expects.
    input.outer = {dialog.m_fs, dialog.m_bits, dialog.m_delay};
    input.inner = {dialog.m_innerFs, dialog.m_innerBits, dialog.m_innerDelay};
    return answer;
}

int CDesignHost::RunDigitalSweep(DigitalSweepInput& input)
{
    CDigiSweep dialog;
    dialog.m_pDoc = &m_doc;
    dialog.m_record = input.record;
    for (size_t i = 0; i < input.values.size(); ++i) dialog.m_texts[i] = input.values[i];
    // Only the return code is handed back here; the record and the texts in the input are not
    // rewritten, whatever the answer.
    return static_cast<int>(dialog.DoModal());
}
