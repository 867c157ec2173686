// The complete power-stage design: from requirements (the wizard) or from the values the user
// typed in Modify Data ("using these values"), the power stage is designed with parts of the
// component database, installed as the single-loop design, and its losses computed; Modify Data
// then shows it and may ask for the whole run again.
//
// The document's complete-design record keeps, in this order: Vin_min, Vin_ctrl, Vin_loss,
// Vin_max, Po_min, Po_ctrl, Po_loss, Po_max, Vo_rip, Vo_ctrl; the MOSFET, diode and capacitor
// names; L, C, fsw; the remembered Modify Data tab, the number of capacitors and the narrow-layout
// flag.
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"

#include "plants/Plant.h"
#include "powerstage/DesignWizardRules.h"
#include "powerstage/LossInputs.h"

#include <functional>

namespace {

enum { kVinMin, kVinCtrl, kVinLoss, kVinMax, kPoMin, kPoCtrl, kPoLoss, kPoMax, kVoRip, kVoCtrl };
enum { kL, kC, kFsw };
constexpr int kCapacitorCount = 1; // in the record's options

// The voltage-mode power stages the complete design builds; the losses exist for these only.
bool IsPowerStage(int type)
{
    using namespace design_wizard;
    return type == kBuck || type == kBoost || type == kBuckBoost || type == kFlyback || type == kForward;
}

// Each of `count` candidates made the design's part in turn and its losses computed; the one whose
// subtotal is least (the first counts as the best until a later one loses strictly less), or -1
// when no candidate's losses could be computed.
int LeastLossCandidate(CCtrolDoc& doc, int count, const std::function<void(int)>& take,
                       double LossesValues::*subtotal)
{
    int best = -1;
    double least = 0;
    for (int i = 0; i < count; ++i) {
        take(i);
        if (!doc.CalculateCompleteDesignLosses()) continue;
        const double loss = doc.m_outerRecord.m_losses.*subtotal;
        if (best < 0 || loss < least) {
            best = i;
            least = loss;
        }
    }
    return best;
}

CString FormatG(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

} // namespace

void CCtrolDoc::CompleteDesign()
{
    // Modify Data asks for a new run by its answer; a loop rather than a nested call, so that any
    // number of recalculations leaves one frame.
    while (RunCompleteDesignOnce()) {
    }
}

bool CCtrolDoc::RunCompleteDesignOnce()
{
    CGenDatWiz& design = m_completeDesign;
    CompleteDesignResults& record = m_completeDesignResults;
    const bool usingValues = m_completeDesignRepeat != 0;
    const int previousType = m_designType;
    const int previousDone = m_completeDesignDone;
    const CompleteDesignResults previousRecord = record;
    m_designType = kDesignSingleLoop;

    DesignWizardRun run;
    run.snubberText = FormatG(m_wizardStartValue);
    for (;;) {
        m_designType = kDesignSingleLoop;
        if (!usingValues && Host().RunDesignWizard(run) != IDOK) {
            // Nothing was designed: the document stays what it was, and a new document keeps every
            // new-design command.
            m_designType = previousType;
            m_completeDesignDone = previousDone;
            record = previousRecord;
            return false;
        }
        // The wizard reads the coefficient in engineering notation and refuses it outside its
        // range; a text it did not judge (no flyback) that does not read keeps the coefficient.
        double coefficient = 0;
        if (design_wizard::CheckSnubber(run.snubberText, coefficient).IsEmpty()) m_wizardStartValue = coefficient;
        design.m_SnubCoef = m_wizardStartValue;
        m_completeDesignDone = 1;

        if (usingValues) {
            TakeCompleteDesignRecord();
        } else {
            const design_wizard::Values& v = run.values;
            record.values[kVinMin] = v.vinMin;
            record.values[kVinMax] = v.vinMax;
            record.values[kVoCtrl] = v.vo;
            record.values[kPoMin] = v.poMin;
            record.values[kPoMax] = v.poMax;
            record.values[kVoRip] = v.ripple;
            design.m_VinMin = v.vinMin;
            design.m_VinMax = v.vinMax;
            design.m_Vo = v.vo;
            design.m_PoMin = v.poMin;
            design.m_PoMax = v.poMax;
            design.m_Ripple = v.ripple;
            design.m_Topology = run.topology;
            design.m_Mode = 0;
        }
        design.m_Selector.SetParallelCapsQuestion(Host().GetParallelCapsQuestion());
        if (design.Calculate()) break;
        // The calculation said why; a document that held no design gets its commands back.
        if (previousType == kDesignNone) {
            m_designType = previousType;
            m_completeDesignDone = previousDone;
        }
        if (usingValues) return false;
        // The requirements typed stay: the wizard opens again on them, to be mended.
        record = previousRecord;
        run.reopen = true;
    }

    // The design holds its MOSFET and main diode now: the first candidates of a design from the
    // requirements, the parts named by the user otherwise.
    const CPlant& plant = *design.m_pPlant;
    record.values[kVinCtrl] = plant.GetParamB();
    record.values[kPoCtrl] = plant.m_Po;
    if (!usingValues) {
        // The losses point starts at the highest input voltage and the lowest power; the user
        // moves it in Modify Data.
        record.values[kVinLoss] = record.values[kVinMax];
        record.values[kPoLoss] = record.values[kPoMin];
    }
    record.moreValues = {plant.m_L, plant.m_C, plant.m_Fsw};
    record.mosfetName = design.m_strMosfetSel;
    record.diodeName = design.m_strDiodeSel;
    record.thirdPartName = design.m_strCapacitorSel;
    record.options[kCapacitorCount] = design.m_nCapacitors;

    if (!SetInputDataSL(plant, design.m_Sensor, design.m_Compensator, design.m_Modulator, design.m_Fc, design.m_Fmax,
                        design.m_Fmin, design.m_PhM, design.m_DesignPointExtra, 0)) {
        // The user kept the design the document holds: its record goes back with it, and the
        // power-stage design is made again from that record when Modify Data next needs it.
        record = previousRecord;
        design.m_pPlant.reset();
        return false;
    }
    SetDesignMethod(0);
    CalcSingleLoop(0, 1);
    SetModifiedFlag(TRUE);
    ReopenMethodBox();
    NameCompleteDesignElements();
    UpdateAllWindows(nullptr, 0, nullptr);

    if (run.optimize && !usingValues) ChooseLeastLossParts();
    CalculateCompleteDesignLosses();
    Host().PostMainFrameCommand(kCommandMaximizeActiveWindow);
    Host().PostMainFrameCommand(kCommandOrganizePanels);
    return RunCompleteDesignModifyData();
}

void CCtrolDoc::OnModifyCompleteDesign()
{
    // A design read from a file has only its record: the power stage is designed again from it
    // (by the parts' names), so that the dialog's figures and best-part searches have a design to
    // work on. The installed loop and the record stay as they were read.
    if (!m_completeDesign.m_pPlant) {
        TakeCompleteDesignRecord();
        m_completeDesign.m_Selector.SetParallelCapsQuestion(Host().GetParallelCapsQuestion());
        m_completeDesign.Calculate();
    }
    if (RunCompleteDesignModifyData()) CompleteDesign();
}

bool CCtrolDoc::RunCompleteDesignModifyData()
{
    ModifyDataRun run;
    run.usingValues = m_completeDesignRepeat;
    Host().RunModifyData(run);
    m_completeDesignRepeat = run.usingValues;
    return run.newDesign == 1;
}

void CCtrolDoc::TakeCompleteDesignRecord()
{
    CGenDatWiz& design = m_completeDesign;
    const CompleteDesignResults& record = m_completeDesignResults;
    design.m_VinMin = record.values[kVinMin];
    design.m_VinMax = record.values[kVinMax];
    design.m_PoMin = record.values[kPoMin];
    design.m_PoMax = record.values[kPoMax];
    design.m_Vo = record.values[kVoCtrl];
    design.m_Ripple = record.values[kVoRip];
    design.m_VinCtrlUser = record.values[kVinCtrl];
    design.m_PoCtrlUser = record.values[kPoCtrl];
    design.m_LUser = record.moreValues[kL];
    design.m_CUser = record.moreValues[kC];
    design.m_FswUser = record.moreValues[kFsw];
    design.m_strMosfet = record.mosfetName;
    design.m_strDiode = record.diodeName;
    design.m_strCapacitor = record.thirdPartName;
    design.m_nCapacitors = record.options[kCapacitorCount];
    design.m_SnubCoef = m_wizardStartValue;
    // The topology is the installed stage's (the design of a document just read has none yet).
    if (const CPlant* plant = m_outerRecord.GetPlant(); plant && IsPowerStage(plant->m_type))
        design.m_Topology = plant->m_type;
    design.m_Mode = 1;
}

void CCtrolDoc::NameCompleteDesignElements()
{
    // The title names the elements once, however often the design is recalculated.
    CString title = GetTitle();
    const int at = title.Find(" - Plant: ");
    if (at >= 0) title = title.Left(at);
    const CPlant* plant = m_outerRecord.GetPlant();
    title += " - Plant: " + (plant ? plant->GetTypeName() : CString()) +
             ", Sensor: " + GetSensorComboName(m_outerRecord.m_sensor.m_type) +
             ", Compensator: " + GetRegulatorComboName(m_outerRecord.m_compensator.m_type);
    SetTitle(title);
}

void CCtrolDoc::ChooseLeastLossParts()
{
    CGenDatWiz& design = m_completeDesign;
    const CMosfetLst& mosfets = design.m_Selector.m_MosfetCandidates;
    const int mosfet = LeastLossCandidate(
        *this, mosfets.GetCount(), [&](int i) { design.TakeMosfet(*mosfets.getMosfetPtr(i)); }, &LossesValues::m_PswTotal);
    if (mosfet >= 0) {
        design.TakeMosfet(*mosfets.getMosfetPtr(mosfet));
        m_completeDesignResults.mosfetName = design.m_strMosfetSel;
    }
    const CDiodeLst& diodes = design.m_Selector.m_DiodeCandidates[0];
    const int diode = LeastLossCandidate(
        *this, diodes.GetCount(), [&](int i) { design.TakeDiode(*diodes.getDiodePtr(i)); }, &LossesValues::m_PdTotal);
    if (diode >= 0) {
        design.TakeDiode(*diodes.getDiodePtr(diode));
        m_completeDesignResults.diodeName = design.m_strDiodeSel;
    }
}

int CCtrolDoc::CalculateCompleteDesignLosses()
{
    const CPlant* plant = m_outerRecord.GetPlant();
    if (!plant || !IsPowerStage(plant->m_type)) return 0;
    LossInputs in;
    m_completeDesign.FillLossInputs(in);
    LossDocumentInputs& d = in.document;
    d.designType = m_designType;
    d.plantType = plant->m_type;
    d.plantFsw = plant->m_Fsw;
    d.plantVo = plant->GetParamA();
    d.plantVin = plant->GetParamB();
    d.plantL = plant->m_L;
    d.plantRL = plant->m_RL;
    d.plantC = plant->m_C;
    d.plantRc = plant->m_Rc;
    const auto& v = m_completeDesignResults.values;
    d.VinMin = v[kVinMin];
    d.VinCtrl = v[kVinCtrl];
    d.VinLoss = v[kVinLoss];
    d.VinMax = v[kVinMax];
    d.PoMin = v[kPoMin];
    d.PoCtrl = v[kPoCtrl];
    d.PoLoss = v[kPoLoss];
    d.PoMax = v[kPoMax];
    d.nCapacitors = m_completeDesignResults.options[kCapacitorCount];
    // The divider the loop design sized: upper and lower resistor.
    d.Ra = m_outerRecord.m_sensor.m_Jn[0];
    d.Rb = m_outerRecord.m_sensor.m_Jn[1];
    CLosses& losses = m_outerRecord.m_losses;
    losses.m_pDoc = this;
    return losses.Calculate(in);
}
