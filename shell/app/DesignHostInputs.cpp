// The data-input dialogs the design document runs through its host: each is filled from the
// document's input, run modally and, on OK, read back into the input.
#include "shell/app/DesignHost.h"

#include "document/DesignInputs.h"
#include "inputdlg/DataInpu.h"
#include "plants/Plant.h"

int CDesignHost::RunSingleLoopInput(SingleLoopInput& input)
{
    CDataInpu dialog;
    dialog.m_pDoc = &m_doc;
    dialog.m_fmin = input.fmin;
    dialog.m_fmax = input.fmax;
    dialog.m_fc = input.fc;
    dialog.m_PhM = input.phM;
    dialog.m_PhMmin = input.phMmin;
    if (input.plant) dialog.SetPlant(*input.plant);
    dialog.m_sensor = input.sensor;
    dialog.m_compensator = input.compensator;
    dialog.m_modulator = input.modulator;
    dialog.m_title = input.title;
    dialog.m_presetKind = input.presetKind;
    dialog.m_openMode = input.openMode;
    dialog.m_digital = input.digital;
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer != IDOK) return answer;
    input.plant = dialog.TakePlant();
    input.sensor = dialog.m_sensor;
    input.compensator = dialog.m_compensator;
    input.modulator = dialog.m_modulator;
    input.fc = dialog.m_fc;
    input.fmax = dialog.m_fmax;
    input.fmin = dialog.m_fmin;
    input.phM = dialog.m_PhM;
    input.phMmin = dialog.m_PhMmin;
    input.digital = dialog.m_digital;
    input.change = dialog.Change();
    return answer;
}
