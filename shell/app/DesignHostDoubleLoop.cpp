// The double-loop and peak-current-mode data-input dialogs run on the document's input.
#include "shell/app/DesignHost.h"

#include "document/DesignInputs.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/PeakCMCDataIn.h"
#include "plants/Plant.h"

// Loads the dialog from the input, runs it, and copies the fields back on OK only. A field added
// to the input needs a line in both halves, or the user's edit is lost on closing.
int CDesignHost::RunDoubleLoopInput(DoubleLoopInput& input)
{
    CDLDataInput dialog;
    dialog.m_fmin = input.fmin;
    dialog.m_fmax = input.fmax;
    dialog.m_innerFc = input.innerFc;
    dialog.m_innerPhM = input.innerPhM;
    dialog.m_PhMmin = input.phMmin;
    // Both plants are dereferenced without a test, so the caller must have set plant and
    // outerPlant before the call. RunPfcInput, in contrast, accepts missing plants.
    dialog.SetInnerPlant(*input.plant);
    dialog.m_innerSensor = input.innerSensor;
    dialog.m_innerCompensator = input.innerCompensator;
    dialog.m_innerModulator = input.innerModulator;
    dialog.m_outerFc = input.outerFc;
    dialog.m_outerPhM = input.outerPhM;
    dialog.SetOuterPlant(*input.outerPlant);
    dialog.m_outerSensor = input.outerSensor;
    dialog.m_outerCompensator = input.outerCompensator;
    dialog.m_outerModulator = input.outerModulator;
    dialog.m_pDoc = &m_doc;
    const int answer = static_cast<int>(dialog.DoModal());
    // Every answer but OK leaves here with the input unchanged, its plant and its change value
    // included.
    if (answer != IDOK) return answer;
    // This is the only plant replaced; outerPlant is read to fill the dialog and is not assigned
    // afterwards.
    input.plant = dialog.TakePlant();
    input.innerSensor = dialog.m_innerSensor;
    input.innerCompensator = dialog.m_innerCompensator;
    input.innerModulator = dialog.m_innerModulator;
    input.outerSensor = dialog.m_outerSensor;
    input.outerCompensator = dialog.m_outerCompensator;
    input.outerModulator = dialog.m_outerModulator;
    input.innerFc = dialog.m_innerFc;
    input.innerPhM = dialog.m_innerPhM;
    input.outerFc = dialog.m_outerFc;
    input.outerPhM = dialog.m_outerPhM;
    input.fmin = dialog.m_fmin;
    input.fmax = dialog.m_fmax;
    input.phMmin = dialog.m_PhMmin;
    // Set on OK only, so after a cancelled run it still holds what the caller put there. Test the
    // answer first.
    input.change = dialog.Change();
    return answer;
}

// Follows the same pattern as RunDoubleLoopInput, but replaces both plants on OK. Here too both
// must be set before the call, since they are dereferenced unconditionally.
int CDesignHost::RunPeakInput(PeakInput& input)
{
    CPeakCMCDataIn dialog;
    dialog.m_fmin = input.fmin;
    dialog.m_fmax = input.fmax;
    dialog.m_fc = input.fc;
    dialog.m_PhM = input.phM;
    dialog.SetOuterPlant(*input.outerPlant);
    dialog.m_sensor = input.sensor;
    dialog.m_compensator = input.compensator;
    dialog.m_modulator = input.modulator;
    dialog.SetInnerPlant(*input.innerPlant);
    dialog.m_currentSensor = input.currentSensor;
    dialog.m_pcmcModulator = input.pcmcModulator;
    dialog.m_pcmcSet = input.pcmcSet;
    dialog.m_values = input.operatingValues;
    dialog.m_pDoc = &m_doc;
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer != IDOK) return answer;
    // The dialog's second plant carries the peak-current-mode set: the record's plant.
    input.outerPlant = dialog.TakeSecondPlant();
    // TakePlant yields the inner plant here and TakeSecondPlant the outer one, so the two calls
    // must not be exchanged.
    input.innerPlant = dialog.TakePlant();
    input.currentSensor = dialog.m_currentSensor;
    input.pcmcModulator = dialog.m_pcmcModulator;
    input.pcmcSet = dialog.m_pcmcSet;
    input.operatingValues = dialog.m_values;
    input.sensor = dialog.m_sensor;
    input.compensator = dialog.m_compensator;
    input.modulator = dialog.m_modulator;
    input.fc = dialog.m_fc;
    input.fmax = dialog.m_fmax;
    input.fmin = dialog.m_fmin;
    input.phM = dialog.m_PhM;
    input.change = dialog.Change();
    return answer;
}
