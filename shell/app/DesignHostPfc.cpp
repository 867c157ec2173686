// The PFC dialogs the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "document/DesignInputs.h"
#include "inputdlg/Pfc.h"
#include "inputdlg/PhaseTranslations.h"
#include "plants/Plant.h"

#include <algorithm>

int CDesignHost::RunPhaseTranslations(std::vector<double>& values)
{
    CPhaseTranslations dialog;
    // Limits the copy to the shorter of the vector and the dialog's array. With two values and
    // room for more, n is 2 and the remaining entries keep what the dialog's constructor gave
    // them; an empty vector gives n = 0 and copies nothing. The cast is there because std::min
    // needs both arguments of one type.
    const size_t n = std::min(values.size(), static_cast<size_t>(CPhaseTranslations::kCount));
    std::copy_n(values.begin(), n, dialog.m_translation);
    const int answer = static_cast<int>(dialog.DoModal());
    // The same n is used on the way back, so the vector keeps its size, and values beyond the
    // dialog's array stay as they were.
    if (answer == IDOK) std::copy_n(dialog.m_translation, n, values.begin());
    return answer;
}

int CDesignHost::RunPfcInput(PfcInput& input)
{
    CPfc dialog;
    dialog.m_pDoc = &m_doc;
    // The frequency limits, crossover frequencies and phase margins go through the dialog's text
    // members in both directions; no conversion or range check happens here.
    dialog.m_fminText = input.fmin;
    dialog.m_fmaxText = input.fmax;
    dialog.m_innerFcText = input.innerFc;
    dialog.m_innerPhMText = input.innerPhM;
    dialog.m_outerFcText = input.outerFc;
    dialog.m_outerPhMText = input.outerPhM;
    dialog.m_PhMmin = input.phMmin;
    // Either plant may be absent; its setter is then skipped and the dialog starts without one
    // from the input.
    if (input.plant) dialog.SetPlant(*input.plant);
    if (input.secondPlant) dialog.SetSecondPlant(*input.secondPlant);
    dialog.m_innerSensor = input.innerSensor;
    dialog.m_innerCompensator = input.innerCompensator;
    dialog.m_innerModulator = input.innerModulator;
    dialog.m_outerSensor = input.outerSensor;
    dialog.m_outerCompensator = input.outerCompensator;
    dialog.m_outerModulator = input.outerModulator;
    dialog.m_multiplier = input.multiplier;
    const int answer = static_cast<int>(dialog.DoModal());
    // Without OK the input keeps its old plant, blocks and texts, and change is not updated.
    if (answer != IDOK) return answer;
    // Only the first plant is taken back. secondPlant and phMmin serve to fill the dialog and are
    // not assigned after it.
    input.plant = dialog.TakePlant();
    input.innerSensor = dialog.m_innerSensor;
    input.innerCompensator = dialog.m_innerCompensator;
    input.innerModulator = dialog.m_innerModulator;
    input.outerSensor = dialog.m_outerSensor;
    input.outerCompensator = dialog.m_outerCompensator;
    input.outerModulator = dialog.m_outerModulator;
    input.multiplier = dialog.m_multiplier;
    input.fmin = dialog.m_fminText;
    input.fmax = dialog.m_fmaxText;
    input.innerFc = dialog.m_innerFcText;
    input.innerPhM = dialog.m_innerPhMText;
    input.outerFc = dialog.m_outerFcText;
    input.outerPhM = dialog.m_outerPhMText;
    input.change = dialog.Change();
    return answer;
}
