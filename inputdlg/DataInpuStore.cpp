// The checks of the single-loop dialog, OK, and "Start calculations", which stores the data in
// the document and designs the loop while the dialog stays open.
#include "inputdlg/DataInpu.h"

#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "document/ReportValues.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

CString RiseTimeMessage(double fsw, double tr)
{
    CString line;
    CString text = "The period of the switching signal (Tsw = 1/fsw) should be greater or equal than the rising time "
                   "(tr)\r\n\r\n";
    line.Format("Switching frequency is equal to %s\r\n", NumbToElectUnit(fsw, "Hz").c_str());
    text += line;
    line.Format("The period of the switching signal is %s\r\n", NumbToElectUnit(1.0 / fsw, "s").c_str());
    text += line;
    line.Format("Rising time is equal to %s\r\n\r\n", NumbToElectUnit(tr, "s").c_str());
    text += line;
    text += "Click on regulator button to change tr value, or click on plant button to change fsw value.";
    return text;
}

bool CDataInpu::CheckFrequencies(bool showMessage)
{
    const char* problem = nullptr;
    if (m_fmin <= 0) problem = "Minimum frequency should be greater than zero.";
    else if (m_fmax <= 0) problem = "Maximum frequency should be greater than zero.";
    else if (m_fmin >= m_fmax) problem = "Maximum frequency should be greater than minimun one.";
    // The cross frequency and the phase margin are chosen on the solution map only: the message
    // says where.
    else if (m_fc <= 0)
        problem = "Cross frequency should be greater than zero.\nClick on Set... to choose cross frequency and phase "
                  "margin on the solution map.";
    else if (m_fmin >= m_fc) problem = "Cross frequency should be greater than minimun one.";
    else if (m_fmax <= m_fc) problem = "Maximun frequency should be greater than cross frequency.";
    if (!problem) return true;
    if (showMessage) AfxMessageBox(problem);
    return false;
}

bool CDataInpu::ValidateInput()
{
    const int type = m_compensator.m_type;
    if (!IsEquationCompensator(type) && !CheckFrequencies()) return false;
    switch (type) {
    case 4: case 17: case 30: case 34: case 35: case 36: case 39: case 56: case 57: case 86: case 87: break;
    default: AfxMessageBox("Compensator loaded hasn't been programmed as yet.", MB_OK | MB_ICONINFORMATION); return false;
    }
    if (m_pPlant->IsSingleLoop() || IsUserPlantKind(PlantType())) return true;
    // A plant that is itself a closed loop carries its own modulator; the outer one must be 1.
    if (m_modulator.Evaluate(0.0, 0.0).real() == 1.0) return true;
    if (!Ask("Converter's plant is another coverter.\nIf you continue, outer modulator will be eliminated.\n"
             "Do you wish to continue?"))
        return false;
    const double unity[6] = {0, 0, 1, 0, 0, 1};
    m_modulator.SetParameters(23, 0, 6, unity);
    SetCompensatorPicture();
    return true;
}

void CDataInpu::OnOKButton()
{
    // An empty dialog is asked for its plant, not for the switching frequency the plant brings.
    if (!PlantDefined()) {
        AfxMessageBox("Plant should be loaded", MB_ICONINFORMATION);
        return;
    }
    const double fsw = m_pPlant->GetFsw();
    if (fsw == 0) {
        AfxMessageBox("Switching frequency should be greater than zero");
        return;
    }
    const double tr = report_values::CarrierRiseTime(m_compensator);
    if (loop_editors::RiseTimeExceedsPeriod(fsw, tr)) {
        AfxMessageBox(RiseTimeMessage(fsw, tr));
        return;
    }
    OnOK();
}

InputImage CDataInpu::Image() const
{
    InputImage image;
    image.Add(*m_pPlant).Add(m_sensor).Add(m_compensator).Add(m_modulator);
    image.Add(m_fc).Add(m_fmax).Add(m_fmin).Add(m_PhM).Add(m_PhMmin).Add(m_digital);
    return image;
}

void CDataInpu::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (!ValidateInput()) return;
    m_change = m_changes.On(Image());
    EndDialog(IDOK);
}

void CDataInpu::OnStartCalculations()
{
    if (!m_dataChanged && !m_calculationPending) {
        AfxMessageBox("Nothing to do", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_dataChanged) {
        UpdateData(TRUE);
        if (!m_dataChanged) {
            AfxMessageBox("Nothing to update.\nNo modified data found.", MB_OK | MB_ICONINFORMATION);
            return;
        }
        if (!ValidateInput()) return;
        UpdateData(TRUE);
        if (m_pDoc && CheckFrequencies(false)) {
            // The design becomes a single loop only when the data are taken: a refused first
            // attempt leaves a new document as it was, open to every design command.
            const int previousType = m_pDoc->m_designType;
            m_pDoc->m_designType = CCtrolDoc::kDesignSingleLoop;
            if (m_pDoc->SetInputDataSL(*m_pPlant, m_sensor, m_compensator, m_modulator, m_fc, m_fmax, m_fmin, m_PhM,
                                       m_PhMmin, m_digital)) {
                m_pDoc->RefreshGraphs();
                m_pDoc->MakeInputReport();
                m_pDoc->MakeOutputReport();
                m_pDoc->UpdateAllWindows(nullptr, 0, nullptr);
                m_pDoc->SetModifiedFlag(TRUE);
                m_dataChanged = 0;
                m_calculationPending = 1;
                m_changes.Stored(Image());
            } else {
                m_pDoc->m_designType = previousType;
                m_changes.StoreRefused();
            }
        }
    }
    if (m_calculationPending && m_pDoc) {
        m_pDoc->SetDesignMethod(0);
        m_pDoc->CalcSingleLoop(0, 1);
        m_calculationPending = 0;
        m_pDoc->ReopenMethodBox();
    } else {
        AfxMessageBox("Calculations were already carried out", MB_OK | MB_ICONINFORMATION);
    }
}
