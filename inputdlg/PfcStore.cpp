// The PFC data input's checks, the designs of its loops on the dialog's own records (the inner loop
// alone, or the whole design), the push of ">" into the document, and OK.
#include "inputdlg/Pfc.h"

#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "inputdlg/PfcFormulas.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

namespace {

// A text that does not parse counts as 0 in the frequency checks.
double ValueOf(const CString& text)
{
    double value = 0;
    if (!ElectToNumb(text, value)) value = 0;
    return value;
}

} // namespace

bool CPfc::Inform(const char* text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CPfc::CheckFrequencies(bool verbose)
{
    // An equation compensator is given whole, with no design point to keep inside the range.
    if (IsEquationCompensator(m_innerCompensator.m_type)) return true;
    const double fmin = ValueOf(m_fminText), fmax = ValueOf(m_fmaxText), fc = ValueOf(m_innerFcText);
    struct Rule {
        bool holds;
        const char* message;
    };
    const Rule rules[] = {
        {fmin > 0, "Minimum frequency should be greater than zero."},
        {fmax > 0, "Maximum frequency should be greater than zero."},
        {fmin < fmax, "Maximum frequency should be greater than minimun one."},
        {fc > 0, "Cross frequency should be greater than zero."},
        {fmin < fc, "Cross frequency should be greater than minimun one."},
        {fc < fmax, "Maximun frequency should be greater than cross frequency."},
    };
    for (const Rule& r : rules) {
        if (r.holds) continue;
        if (verbose) AfxMessageBox(r.message, MB_OK);
        return false;
    }
    return true;
}

bool CPfc::ValidateInput(bool verbose)
{
    // The multiplier is not asked for: the chain cannot reach the others without it.
    struct Rule {
        bool loaded;
        const char* message;
    };
    const Rule rules[] = {
        {!m_pPlant->IsEmpty(), "Plant should be loaded"},
        {!m_innerSensor.IsEmpty(), "Internal sensor should be loaded"},
        {!m_innerCompensator.IsEmpty(), "Internal regulator should be loaded"},
        {!m_outerSensor.IsEmpty(), "External sensor should be loaded"},
        {!m_outerCompensator.IsEmpty(), "External regulator should be loaded"},
    };
    for (const Rule& r : rules) {
        if (r.loaded) continue;
        if (verbose) Inform(r.message);
        return false;
    }
    return CheckFrequencies(verbose);
}

void CPfc::RefreshDocument()
{
    m_pDoc->RefreshGraphs();
    m_pDoc->MakeInputReport();
    m_pDoc->MakeOutputReport();
    m_pDoc->UpdateAllWindows();
    m_pDoc->SetModifiedFlag(TRUE);
}

bool CPfc::StoreInnerLoop()
{
    UpdateData(TRUE);
    if (!CheckFrequencies(true)) return false;
    double fc = 0, phM = 0, fmin = 0, fmax = 0;
    if (!ElectToNumb(m_innerFcText, fc)) return Inform("Cross frequency format isn't correct");
    if (!ElectToNumb(m_innerPhMText, phM)) return Inform("Phase margin format isn't correct");
    if (!ElectToNumb(m_fminText, fmin)) return Inform("Minimum frequency format isn't correct");
    if (!ElectToNumb(m_fmaxText, fmax)) return Inform("Maximum frequency format isn't correct");
    m_pDoc->m_designType = CCtrolDoc::kDesignPfc;
    const int result = m_pDoc->SetInputDataInner(*m_pPlant, m_innerSensor, m_innerModulator, m_innerCompensator, fc,
                                                  fmax, fmin, phM, m_PhMmin, FALSE);
    m_pDoc->SetShowAInner(1);
    m_pDoc->SetShowCLInner(1);
    m_pDoc->SetShowGInner(1);
    m_pDoc->SetShowTInner(1);
    return result != 0;
}

int CPfc::OnWorkingRecords(const std::function<int()>& calculation)
{
    if (!m_pDoc) return 0;
    return m_working.Run(*m_pDoc, calculation);
}

bool CPfc::ApplyInnerLoop()
{
    UpdateData(TRUE);
    bool checked = false;
    if (m_pPlant->IsEmpty()) Inform("Plant should be loaded");
    else if (m_innerSensor.IsEmpty()) Inform("Internal sensor should be loaded");
    else if (m_innerCompensator.IsEmpty()) Inform("Internal regulator should be loaded");
    else checked = CheckFrequencies(true);
    const bool stored = OnWorkingRecords([this, checked] {
        if (checked && StoreInnerLoop()) {
            m_pDoc->m_activeLoop = 1;
            return 1;
        }
        m_pDoc->m_innerRecord.ResetContent();
        return 0;
    }) != 0;
    if (stored) m_modified = 0;
    return stored;
}

bool CPfc::StoreDesign(int full)
{
    UpdateData(TRUE);
    if (!CheckFrequencies(true)) return false;
    double innerFc = 0, innerPhM = 0, outerFc = 0, outerPhM = 0, fmin = 0, fmax = 0;
    if (!ElectToNumb(m_innerFcText, innerFc)) return Inform("Inner loop cross frequency format isn't correct");
    if (!ElectToNumb(m_innerPhMText, innerPhM)) return Inform("Inner loop phase margin format isn't correct");
    // The outer design point is only needed when the outer loop is designed too.
    if (!ElectToNumb(m_outerFcText, outerFc)) {
        Inform("Outer loop cross frequency format isn't correct");
        if (full == 1) return false;
    }
    if (!ElectToNumb(m_outerPhMText, outerPhM)) {
        Inform("Outer loop phase margin format isn't correct");
        if (full == 1) return false;
    }
    if (!ElectToNumb(m_fminText, fmin)) return Inform("Minimum frequency format isn't correct");
    if (!ElectToNumb(m_fmaxText, fmax)) return Inform("Maximum frequency format isn't correct");
    m_pDoc->m_designType = CCtrolDoc::kDesignPfc;
    const int result = m_pDoc->SetInputDataPFC(*m_pPlant, m_innerSensor, m_innerModulator, m_innerCompensator,
                                               m_outerSensor, m_outerModulator, m_outerCompensator, m_multiplier,
                                               innerFc, innerPhM, outerFc, outerPhM, fmax, fmin, m_PhMmin, FALSE, full);
    m_pDoc->SetShowGOuter(1);
    m_pDoc->SetShowAOuter(1);
    m_pDoc->SetShowTOuter(0);
    return result != 0;
}

bool CPfc::ApplyOuterLoop(int full)
{
    const bool stored = OnWorkingRecords([this, full] {
        if (ValidateInput(true) && StoreDesign(full)) {
            m_pDoc->m_activeLoop = 0;
            return 1;
        }
        // A refused design leaves no half-stored outer loop.
        m_pDoc->m_outerRecord.ResetContent();
        return 0;
    }) != 0;
    if (stored) m_modified = 0;
    return stored;
}

void CPfc::OnApply()
{
    if (m_modified == 0) {
        AfxMessageBox("Nothing to update.\nNo modified data found.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Data that are not whole are not stored: the design window keeps the design it shows.
    if (!ValidateInput(true)) return;
    if (StoreDesign(1)) {
        m_modified = 0;
        m_pDoc->m_activeLoop = 1;
        m_changes.Stored(Image());
    } else {
        m_pDoc->m_outerRecord.ResetContent();
        m_changes.StoreRefused();
    }
    // The document holds the dialog's design now: the designs go on from it.
    m_working.Forget();
    RefreshDocument();
}

InputImage CPfc::Image() const
{
    InputImage image;
    image.Add(*m_pPlant).Add(m_multiplier).Add(m_innerSensor).Add(m_innerCompensator).Add(m_innerModulator);
    image.Add(m_outerSensor).Add(m_outerCompensator).Add(m_outerModulator);
    image.Add(m_fminText).Add(m_fmaxText).Add(m_innerFcText).Add(m_innerPhMText).Add(m_outerFcText).Add(m_outerPhMText);
    image.Add(m_PhMmin);
    return image;
}

void CPfc::OnOK()
{
    UpdateData(TRUE);
    // The data compared with those the document holds: the oscillator parts follow from them.
    const InputImage image = Image();
    // The oscillator parts follow the inner compensator's ramp at the plant's frequency.
    const double fsw = m_pPlant->m_Fsw;
    CMetaFunci& c = m_innerCompensator;
    c.m_K5 = dv::pfc::OscillatorCt(fsw, c.m_K3, c.m_K1, c.m_K2);
    c.m_K6 = dv::pfc::OscillatorRset(fsw, c.m_K3);
    if (!ValidateInput(true)) return;
    // The document designs both loops from data it does not hold yet; what the designs chose to
    // show, and the loop they left on view, go with them.
    m_change = m_changes.On(image);
    if (m_change == InputChange::kNew && m_pDoc) m_working.HandOver(*m_pDoc);
    EndDialog(IDOK);
}
