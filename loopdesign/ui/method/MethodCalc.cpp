// The calculation behind every action of the panel: its input checks, the design through the
// document, the result fields, and the warnings for the status line.
#include "loopdesign/ui/method/Method.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/common/PathHelpers.h"
#include "document/ReportValues.h"
#include "loopdesign/CrossingLimit.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"
#include "platform/ui/EventPath.h"

#include <cmath>

namespace {

const char* const kCrLf = "\r\n";

// The gain of a sensor element: its value at s = 0.
double SensorGain(const CMetaFunci& sensor) { return std::abs(sensor.Evaluate(0.0, 0.0)); }

} // namespace

int CMethod::Calculate(int showMessages)
{
    if (!m_record) return 0;
    CString accumulated;
    UpdateData(TRUE);
    DocDatValues& v = m_record->m_values;
    CDat& dat = m_record->m_dat;
    const int type = CompensatorType();
    // The record designs by the panel's method: a design refused after a change of tab put back
    // the record's method with its design.
    v.designMethod = m_method;
    switch (m_method) {
    case 0:
        if (!m_record->m_own.fixedCompensator) dat.setFc(FieldValue(m_fc, dat.getFc()));
        if (method::ReadsPhaseMarginOnK(type)) dat.setPhM(FieldValue(m_phM, dat.getPhM()));
        break;
    case 1:
        dat.setPhM(FieldValue(m_phM, dat.getPhM()));
        dat.setFc(FieldValue(m_fc, dat.getFc()));
        break;
    case 2: {
        if (method::IsPairedType2(type)) {
            UpdateData(TRUE);
            m_fz2 = m_fz1;
            m_fp2 = m_fp1;
            UpdateData(FALSE);
        }
        const auto& m = v.manualFreqs;
        const std::array<double, 5> f{FieldValue(m_fz1, m[0]), FieldValue(m_fz2, m[1]), FieldValue(m_fp1, m[2]),
                                      FieldValue(m_fp2, m[3]), FieldValue(m_fi, m[4])};
        if (!method::ManualFrequenciesInRange(f)) {
            if (showMessages) AfxMessageBox(method::kTextFrequenciesOutOfRange, MB_OK);
            // The design is unchanged, and so is its no-solution flag: clearing it here would
            // show the panes of a failed design as valid.
            return 0;
        }
        v.manualFreqs = f;
        v.savedManualFreqs = f;
        break;
    }
    default: break;
    }
    v.noSolution = 0;

    int result = 0;
    m_calculating = true;
    if (m_designType == CCtrolDoc::kDesignDoubleLoop || m_designType == CCtrolDoc::kDesignPfc)
        result = m_doc.CalcDoubleLoop(0, 0, showMessages, m_panelLoop);
    else
        result = m_doc.CalcSingleLoop(0, showMessages);
    m_calculating = false;
    ShowResults(result);
    // A change of method or of K plus changes the map's bands.
    FollowDesignOnMap(false);

    if (result) {
        CString status;
        if (!m_record->m_own.fixedCompensator) {
            CString message;
            if (!CheckCrossFrequency(message)) {
                accumulated = message + kCrLf;
                status = message;
            } else if (const loop_analysis::LoopAnalysis& loop = m_record->AnalyseLoop(); !loop.Stable()) {
                // Whether the closed loop is stable, not the sign of the margin shown: a loop may
                // show a positive margin at its crossing and still encircle -1 elsewhere.
                status = method::UnstableSystemText(dat.getPhM(), loop.unstablePoles);
                accumulated = status + kCrLf;
            } else if (m_record->RunsDigitalVersion()) {
                // The analog loop designed is stable; the loop the converter runs may not be, and
                // its figures are not the analog loop's.
                status = RunningLoopNote(*m_record);
                if (!m_record->AnalyseDigitalVersion().Stable()) accumulated = status + kCrLf;
            }
        }
        // A loop kept as it was placed may cross where its averaged model no longer holds.
        if (const CString note = CrossingLimitNote(*m_record); !note.IsEmpty()) {
            status += (status.IsEmpty() ? "" : kCrLf) + note;
            accumulated += note + kCrLf;
        }
        SetSolutionMapStatus(status);
    }

    const CMetaFunci& sensor = m_record->m_sensor;
    if (sensor.m_type == 18) {
        const CString divider = method::DividerMessage(sensor.m_Jn[2] + sensor.m_Jn[3]);
        if (!divider.IsEmpty()) {
            if (!m_pendingMessage.IsEmpty()) m_pendingMessage += kCrLf;
            m_pendingMessage += divider;
            accumulated = m_pendingMessage + kCrLf;
            SetSolutionMapStatus(m_pendingMessage);
        }
    }

    if (m_designType == CCtrolDoc::kDesignPfc) {
        const CDocDat& outer = m_doc.m_outerRecord;
        // The voltage compensator's output swings by the ripple B around its mean C; outside
        // 0..Vsat it clips, and the line current is no longer the one the model draws.
        const double level = outer.m_values.pfcLine[DocDatValues::kPfcLevel];
        const double ripple = outer.m_values.pfcLine[DocDatValues::kPfcRipple];
        if (level + ripple > report_values::Saturation(outer.m_compensator) || level - ripple < 0) {
            accumulated += CString(method::kTextSaturated) + kCrLf;
            SetSolutionMapStatus(accumulated);
        }
        const int multiplier = outer.m_multiplier.m_type;
        if (multiplier == 61 || multiplier == 62) {
            const double phi = EstimateZeroCrossPhase();
            if (phi != method::kNoEstimate && phi > 12) {
                accumulated += CString(method::kTextZeroCross) + kCrLf;
                SetSolutionMapStatus(accumulated);
            }
        }
    }

    EstimateOutputVoltage(accumulated);
    UpdateData(FALSE);
    // The status bar shows the design's figures at the next idle pass; a calculation started by a
    // slider's notice runs inside a repaint, after which none would come until the next input,
    // and the bar would go on telling the design before while the panel tells this one.
    dv::RestartIdle();
    return result;
}

void CMethod::RecalculateAndRefresh(int showMessages, int& result)
{
    const int r = Calculate(0);
    result = r;
    if (showMessages && m_record) {
        int& noSolution = m_record->m_values.noSolution;
        if (r == 0) {
            const CString& why = m_record->DesignRefusal();
            SetSolutionMapStatus(why.IsEmpty() ? CString(method::kTextSolutionNotFound)
                                               : CString(method::kTextSolutionNotFound) + "\r\n" + why + ".");
            if (!noSolution) {
                noSolution = 1;
                RefreshDocument();
            }
        } else if (noSolution) {
            noSolution = 0;
            RefreshDocument();
        }
        UpdateData(FALSE);
        m_doc.UpdateAllWindows();
    }
    SyncKpTi();
}

void CMethod::RefreshDocument()
{
    m_doc.MakeOutputReport();
    m_doc.MakeInputReport();
    m_doc.RefreshGraphs();
    m_doc.UpdateAllWindows();
}

bool CMethod::ValidateInputs()
{
    const method::MethodTexts texts{m_fc, m_phM, m_fz1, m_fz2, m_fp1, m_fp2, m_fi};
    const CString message = method::ValidateMethodTexts(SelectedTab(), texts, m_record ? m_record->SwitchingFrequency() : 0);
    if (message.IsEmpty()) return true;
    AfxMessageBox(message, MB_OK);
    return false;
}

bool CMethod::CheckCrossFrequency(CString& message)
{
    double f = 0, phaseMargin = 0;
    int count = 0;
    if (!m_record->FindCrossFrequency(f, phaseMargin, count) || count == 0) {
        message = method::kTextNoCrossing;
        return false;
    }
    const double fc = m_record->m_dat.getFc();
    if (IsRelDiffBelow(f, fc, 0.01)) {
        message = "";
        return true;
    }
    message = method::CrossFrequencyMessage(CompensatorType(), fc, f);
    return false;
}

void CMethod::ShowResults(int result)
{
    if (!m_record) return;
    CDat& dat = m_record->m_dat;
    if (!result) {
        m_attenuation = "";
        m_loopGain = "";
        dat.setAttenuationFsw(method::kNoValue);
        dat.setGainMargin(method::kNoValue);
        dat.setLoopGain2fl(method::kNoValue);
        ShowCrossingNote();
        return;
    }
    UpdateData(TRUE);
    m_attenuation = method::FigureText(dat.getAttenuationFsw());
    m_loopGain = method::FigureText(dat.getLoopGain2fl());
    UpdateData(FALSE);
    ShowCrossingNote();
}

void CMethod::ShowCrossingNote()
{
    // Only a loop on screen is told about; the kinds without a Manual tab keep those rows for Kp
    // and Ti, and the status bar tells it for them.
    const bool shown = m_record && m_record->m_values.noSolution == 0 && method::HasKMethods(CompensatorType());
    m_crossingNote = shown ? CrossingLimitNote(*m_record) : CString();
    // A design run digitally: the panel's fc and PhM are the analog loop's it was designed as, and
    // the loop that runs is told beside them.
    if (shown) {
        const CString running = RunningLoopNote(*m_record);
        if (!running.IsEmpty()) m_crossingNote += (m_crossingNote.IsEmpty() ? "" : kCrLf) + running;
    }
    if (!GetSafeHwnd()) return;
    SetDlgItemText(IDC_CROSSING_NOTE, m_crossingNote);
    ShowItem(IDC_CROSSING_NOTE, !m_crossingNote.IsEmpty());
}

int CMethod::EstimateOutputVoltage(CString& message)
{
    const CDocDat& outer = m_doc.m_outerRecord;
    const CDocDat& inner = m_doc.m_innerRecord;
    if (!m_doc.IsPfcSinglePole() || outer.m_sensor.m_type == 50) {
        ShowItem(IDC_VO, false);
        ShowItem(IDC_VO_LABEL, false);
        return 0;
    }
    ShowItem(IDC_VO, true);
    ShowItem(IDC_VO_LABEL, true);
    const CPlant* plant = inner.GetPlant();
    if (!plant) return 0;
    const CMetaFunci& compensator = outer.m_compensator;
    const CMetaFunci& multiplier = outer.m_multiplier;
    const double Vset = plant->GetParamA();
    method::VoEstimateInputs in;
    in.R1 = compensator.m_R11;
    if (in.R1 == 0) return 0;
    if (compensator.m_type == 31) {
        // The divider's reference, gain and lower resistance.
        in.Vref = outer.m_sensor.m_aux;
        in.ks = SensorGain(outer.m_sensor);
        in.Rb = outer.m_sensor.m_Jn[1];
    } else {
        in.Vref = compensator.m_aux;
        in.ks = 1;
        if (!method::ReferenceDividerResistance(in.Vref, in.R1, Vset, in.Rb)) return 0;
    }
    in.R2 = outer.m_ccc.R2;
    in.Km = multiplier.m_Km;
    in.Rmo = multiplier.m_Rmo;
    in.Rac = multiplier.m_Rac;
    in.kff = multiplier.m_KFF;
    in.ki = SensorGain(inner.m_sensor);
    in.RL = plant->m_R;
    double vest = 0;
    if (!method::EstimateOutputVoltage(in, vest)) return 0;
    m_estimatedVo = vest;
    UpdateData(TRUE);
    m_voText = NumbToElect(vest);
    UpdateData(FALSE);
    if (message != "not" && method::VoEstimateIsOff(Vset, vest)) {
        message += CString(method::kTextVoEstimate) + kCrLf;
        SetSolutionMapStatus(message);
    }
    return 1;
}

double CMethod::EstimateZeroCrossPhase()
{
    const CDocDat& outer = m_doc.m_outerRecord;
    const CDocDat& inner = m_doc.m_innerRecord;
    const CPlant* plant = inner.GetPlant();
    if (!plant) return method::kNoEstimate;
    method::ZeroCrossInputs in;
    in.fl = plant->m_fline;
    if (in.fl == 0) return method::kNoEstimate;
    in.Fm0 = inner.m_modulator.Evaluate(0.0, 0.0).real();
    in.Vo = plant->GetParamA();
    in.Vin = plant->GetParamB();
    in.L = plant->m_L;
    in.Ri = inner.m_compensator.Evaluate(0.0, 2 * M_PI * in.fl);
    in.ki = SensorGain(inner.m_sensor);
    in.KB = outer.m_multiplier.m_KB;
    in.Km = outer.m_multiplier.m_Km;
    in.kff = outer.m_multiplier.m_KFF;
    in.C = outer.m_values.pfcLine[DocDatValues::kPfcLevel];
    return method::EstimateZeroCrossPhase(in);
}

void CMethod::ApplyCompensator(const CMetaFunci& compensator)
{
    if (!m_record) return;
    const int fixed = m_record->m_own.fixedCompensator;
    const int organize = GetOrganizeOnChange();
    m_record->m_own.fixedCompensator = 1;
    m_record->m_compensator = compensator;
    int result = 0;
    RecalculateAndRefresh(1, result);
    SetOrganizeOnChange(organize);
    m_fc = NumbToElect(m_record->m_dat.getFc());
    m_phM = NumbToElect(m_record->m_dat.getPhM());
    UpdateData(FALSE);
    m_record->m_own.fixedCompensator = fixed;
}
