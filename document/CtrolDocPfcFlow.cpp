// The AC-DC PFC design flow: the PFC dialog filled from both loop records, the records put back
// on Cancel (the dialog may have stored data while it ran), both loops stored and designed on OK.
#include "document/CtrolDoc.h"
#include "document/DesignInputs.h"

#include "libs/nimbrel/Nimbrel.h"
#include "platform/base/Services.h"

void CCtrolDoc::FillPfcInput(PfcInput& input)
{
    const CDocDat& outer = m_outerRecord;
    const CDocDat& inner = m_innerRecord;
    input.fmin = NumbToElect(outer.m_dat.fmin, false);
    input.fmax = NumbToElect(outer.m_dat.fmax, false);
    input.innerFc = NumbToElect(inner.m_dat.getFc(), false);
    input.innerPhM = NumbToElect(inner.m_dat.getPhM(), false);
    input.phMmin = inner.m_dat.PhMmin;
    CopyPlantInto(input.plant, *inner.GetPlant());
    input.outerFc = NumbToElect(outer.m_dat.getFc(), false);
    input.outerPhM = NumbToElect(outer.m_dat.getPhM(), false);
    CopyPlantInto(input.secondPlant, *outer.GetPlant());
    CopyElementsToInput(input, inner, outer);
    input.multiplier = outer.m_multiplier;
}

void CCtrolDoc::ApplyPfcInput(int result, const PfcInput& input)
{
    if (result == IDCANCEL) {
        RestoreRecordsAfterCancel();
        return;
    }
    double fmin = 0, fmax = 0, innerFc = 0, innerPhM = 0, outerFc = 0, outerPhM = 0;
    ElectToNumb(input.fmin, fmin);
    ElectToNumb(input.fmax, fmax);
    ElectToNumb(input.innerFc, innerFc);
    ElectToNumb(input.innerPhM, innerPhM);
    ElectToNumb(input.outerFc, outerFc);
    ElectToNumb(input.outerPhM, outerPhM);
    if (result != IDOK || KeepsDesign(input.change)) return;
    m_designType = kDesignPfc;
    // A declined question or a failed design leaves the records as the input operation left
    // them; the design is shown either way.
    if (input.change == InputChange::kNew)
        SetInputDataPFC(*input.plant, input.innerSensor, input.innerModulator, input.innerCompensator,
                        input.outerSensor, input.outerModulator, input.outerCompensator, input.multiplier, innerFc,
                        innerPhM, outerFc, outerPhM, fmax, fmin, input.phMmin, TRUE, TRUE);
    RefreshAndFinishDesignFlow();
}

void CCtrolDoc::DesignPfc()
{
    PfcInput input;
    FillPfcInput(input);
    SaveRecordsForCancel();
    const int result = Host().RunPfcInput(input);
    ApplyPfcInput(result, input);
}
