// The parts of the "Modify Data" dialog: picking a part from the zurorezor, the part with the
// smallest losses among the selector's candidates, and the recalculation that stores what was
// typed and hands the design back to the document.
#include "powerstage/ui/ModifyData.h"

#include "document/CtrolDoc.h"
#include "libs/zurorezor/ui/WhMainDlg.h"
#include "plants/Plant.h"
#include "powerstage/GenDatWiz.h"
#include "powerstage/OperatingPoint.h"

#include "platform/base/Services.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace modify_data;

namespace {

// Known to this file alone, which is why Browse is declared with a plain int.
enum Kind { kMosfetKind, kDiodeKind, kCapacitorKind };

} // namespace

// False means only that the zurorezor did not load; leaving its dialog without a choice still
// returns true, with `text` as it was typed.
bool CModifyData::Browse(int kind, CString& text)
{
    CWhMainDlg zurorezor(this);
    if (!zurorezor.LoadZurorezor()) {
        AfxMessageBox("The zurorezor cannot be loaded.\nZurorezor file (Dravoline.wrh) should be available in the "
                      "Dravoline folder");
        return false;
    }
    // Reads all edits before the one text changes, because the UpdateData(FALSE) below rewrites
    // every edit. `text` refers to one of the members read here, so `name` starts from what is
    // typed now.
    UpdateData(TRUE);
    CString name = text;
    const int chosen = kind == kMosfetKind  ? zurorezor.SelectMosfet(&name)
                       : kind == kDiodeKind ? zurorezor.SelectDiode(&name)
                                            : zurorezor.SelectCapacitor(&name);
    if (chosen && !name.IsEmpty()) {
        text = name;
        UpdateData(FALSE);
    }
    return true;
}

void CModifyData::OnBrowseMosfet()
{
    Browse(kMosfetKind, m_strMosfet);
    OnRecalculate();
}

void CModifyData::OnBrowseDiode()
{
    if (Browse(kDiodeKind, m_strDiode)) OnRecalculate();
}

// Only the edit changes: the name reaches the record with the next OnRecalculate.
void CModifyData::OnBrowseCapacitor() { Browse(kCapacitorKind, m_strCapacitor); }

// The refusal said; the edit it names takes the focus with its text selected, as typed.
void CModifyData::Refuse(const modify_data::Refusal& refusal)
{
    AfxMessageBox(refusal.message, MB_OK);
    // A focus of 0 means that the refusal belongs to no single edit.
    if (!refusal.focus) return;
    if (CWnd* edit = GetDlgItem(refusal.focus)) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

bool CModifyData::CheckValues()
{
    const auto refusal = modify_data::CheckValues(m_values);
    if (!refusal) return true;
    Refuse(*refusal);
    return false;
}

void CModifyData::OnRecalculate()
{
    m_bNewDesign = 1;
    UpdateData(TRUE);
    // A text that does not read stops here, before the design or the record has been touched.
    if (const auto refusal = ParseValues(m_texts, m_values)) {
        Refuse(*refusal);
        return;
    }
    m_bUsing = 1;
    m_pDoc->m_completeDesignRepeat = 1;
    // OnCancel, which ends this method, takes the repeat flag from the box, so the box has to be
    // ticked for the flag to stay 1.
    m_UsingCheck.SetCheck(BST_CHECKED);
    if (!CheckValues()) return;
    const CPlant* plant = m_pDoc->m_outerRecord.GetPlant();
    // Without a plant the topology is judged as type 0.
    if (const auto refusal = CheckTopology(plant ? plant->m_type : 0, m_values)) {
        AfxMessageBox(refusal->message, MB_OK);
        return;
    }

    // The parts typed by name: a name the zurorezor does not hold leaves the design's part.
    UpdateData(TRUE);
    CGenDatWiz& design = m_pDoc->m_completeDesign;
    CSeleAlgor& selector = design.m_Selector;
    CString message;
    // Called with 1 and a name, the selector looks up that part; FindBestPart passes 0 and an
    // empty name to search by ratings instead. On success its data are copied field by field, so a
    // new MOSFET quantity in the design needs a line here too.
    if (selector.SelectMosfets(1, m_strMosfet, &message)) {
        design.m_strMosfetSel = selector.m_MosfetName;
        design.m_Rds_on = selector.m_Rds_on;
        design.m_Qg = selector.m_Qg;
        design.m_Qgs = selector.m_Qgs;
        design.m_Qgd = selector.m_Qgd;
        design.m_Vplateau = selector.m_Vplateau;
        design.m_Rdriver = selector.m_Rdriver;
        design.m_RG_int = selector.m_RG_int;
        design.m_RG_ext = selector.m_RG_ext;
        design.m_Vdd = selector.m_Vdd;
    }
    if (selector.SelectDiodes(1, m_strDiode, 1, &message)) {
        const SeleDiode& d = selector.m_Diode[0];
        design.m_strDiodeSel = d.Name;
        design.m_VFo = d.VFo;
        design.m_Rd = d.Rd;
        design.m_VFp = d.VFp;
        design.m_tfr = d.tfr;
        design.m_Qrr = d.Qrr;
        design.m_trr = d.trr;
    }

    CompleteDesignResults& record = m_pDoc->m_completeDesignResults;
    // The same split as in OnInitDialog: m_values[9] goes to values[9], m_values[12] to
    // moreValues[2].
    for (int i = 0; i < 10; ++i) record.values[i] = m_values[i];
    for (int i = 0; i < 3; ++i) record.moreValues[i] = m_values[10 + i];
    record.mosfetName = m_strMosfet;
    record.diodeName = m_strDiode;
    record.thirdPartName = m_strCapacitor;
    record.options[1] = std::atoi(m_strCapCount);
    // Last, since it closes the dialog: the record must be complete by then for the document to
    // design from it.
    OnCancel();
}

void CModifyData::OnBestMosfet() { BestPart(true); }

void CModifyData::OnBestDiode() { BestPart(false); }

CString CModifyData::FindBestPart(CCtrolDoc& doc, bool mosfet, CString* message,
                                  const std::function<int(CCtrolDoc&)>& calculate)
{
    CGenDatWiz& design = doc.m_completeDesign;
    CSeleAlgor& selector = design.m_Selector;
    const OperatingPoint point = design.Point();
    const CPlant* plant = doc.m_outerRecord.GetPlant();
    if (mosfet) {
        // The flyback's switch sees the coupled inductor's magnetising inductance.
        const double L = plant && plant->m_type == kFlyback ? selector.m_TrLm : design.m_L;
        // The selector searches by the ratings left in its own fields, so voltage and current are
        // set before SelectMosfets is called; the diode branch does the same through m_Diode[0].
        selector.m_MosfetV = point.SwitchVoltageRating(design.m_VinMin, design.m_VinMax, design.m_PoMax, L);
        selector.m_MosfetI = point.SwitchAvg(design.m_VinMin, design.m_PoMax);
        if (!selector.SelectMosfets(0, CString(), message)) return CString();
    } else {
        // The rating is a magnitude, whatever sign the reverse voltage comes out with.
        selector.m_Diode[0].V = std::fabs(point.DiodeReverseVoltage(design.m_VinMax));
        selector.m_Diode[0].I = point.DiodeAvg(design.m_VinMin, design.m_PoMax);
        if (!selector.SelectDiodes(0, CString(), 1, message)) return CString();
    }
    // Each candidate in turn becomes the design's part and the losses are worked out with it; then
    // the design and its losses are as they were until the recalculation takes the best one.
    CLosses& losses = doc.m_outerRecord.m_losses;
    // Only the GenDatWizValues and LossesValues parts are saved and put back. A field that a trial
    // changes must belong to one of them, or it would keep the last candidate's value.
    const GenDatWizValues savedDesign = design;
    const LossesValues savedLosses = losses;
    const CMosfetLst& mosfets = selector.m_MosfetCandidates;
    const CDiodeLst& diodes = selector.m_DiodeCandidates[0];
    const int best = LowestLoss(mosfet ? mosfets.GetCount() : diodes.GetCount(), [&](int i) {
        if (mosfet) design.TakeMosfet(*mosfets.Get(i));
        else design.TakeDiode(*diodes.Get(i));
        const int done = calculate ? calculate(doc) : doc.CalculateCompleteDesignLosses();
        // Not a number stands for "no result": with losses of 3.2, none and 2.7 the third
        // candidate wins, whereas a 0 in the middle would have looked like the best.
        if (!done) return std::numeric_limits<double>::quiet_NaN();
        // A MOSFET is judged by the switch's losses alone and a diode by the diode's, not by the
        // losses of the whole stage.
        return mosfet ? losses.m_PswTotal : losses.m_PdTotal;
    });
    // Restored before the result is looked at, so the design is as before even when no candidate
    // could be judged.
    static_cast<GenDatWizValues&>(design) = savedDesign;
    static_cast<LossesValues&>(losses) = savedLosses;
    if (best < 0) return CString();
    return mosfet ? mosfets.Get(best)->Name : diodes.Get(best)->Name;
}

void CModifyData::BestPart(bool mosfet)
{
    CString message;
    const CString name = FindBestPart(*m_pDoc, mosfet, &message);
    // Without a message nothing is shown, and the edits and the dialog stay as they are.
    if (name.IsEmpty()) {
        if (!message.IsEmpty()) AfxMessageBox(message);
        return;
    }
    // Takes in what was typed in the other edits, which the write below would otherwise replace
    // with older texts.
    UpdateData(TRUE);
    (mosfet ? m_strMosfet : m_strDiode) = name;
    UpdateData(FALSE);
    // The trial left the design unchanged, so the name now in the edit is what carries the best
    // part into it: the recalculation looks it up again, fills the record and closes the dialog.
    OnRecalculate();
}
