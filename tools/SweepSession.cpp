#include "tools/SweepSession.h"

#include "tools/SweepMaps.h"

#include "core/AppState.h"
#include "document/CtrolDoc.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace sweep {

void FollowCrossFrequencyByHand(CDocDat& record)
{
    // A compensator placed by hand (the Manual method) is built from its zero, pole and
    // integrator frequencies, and the design point is where that loop crosses 0 dB. Its gain is
    // proportional to the integrator frequency: scaled by 1/|T(fc)|, the loop crosses at the
    // cross frequency asked for, with its zeros and poles where the user put them.
    DocDatValues& v = record.m_values;
    if (v.designMethod != 2 || record.IsDigitalRegulator() != 0) return;
    const double fc = record.m_dat.getFc();
    std::complex<double> loopGain, closedLoop;
    record.EvalLoopAndClosedLoop({0.0, 2 * std::numbers::pi * fc}, loopGain, closedLoop);
    const double magnitude = std::abs(loopGain);
    if (!(fc > 0) || !std::isfinite(magnitude) || !(magnitude > 0)) return;
    v.manualFreqs[4] /= magnitude;
}

ParamSweepSession::ParamSweepSession(CCtrolDoc& doc, int structure, int loop)
    : m_doc(doc), m_structure(structure), m_loop(loop)
{
}

bool ParamSweepSession::PeakCurrent() const { return m_doc.m_designType == CCtrolDoc::kDesignPeakCurrentMode; }

CDocDat* ParamSweepSession::Record() const
{
    if (m_structure == 1 && m_loop == 0) return &m_doc.m_outerRecord;
    if (m_structure == 2 && m_loop == 0) return &m_doc.m_outerRecord;
    if (m_structure == 2 && m_loop == 1) return &m_doc.m_innerRecord;
    // A single loop is modified on its only record whatever the combo says.
    if (m_structure == 1) return &m_doc.m_outerRecord;
    return nullptr;
}

bool ParamSweepSession::Context(SweepContext& context) const
{
    const CDocDat* record = Record();
    if (!record) return false;
    context = MakeContext(*record, m_tab, m_loop, PeakCurrent());
    return true;
}

bool ParamSweepSession::RowShown(int row) const
{
    SweepContext c;
    return Context(c) && sweep::RowShown(c, row);
}

void ParamSweepSession::RebuildRows()
{
    selectedRow = 0;
    SweepContext c;
    if (!Context(c)) return;
    m_labels = RowLabels(c);
    CDocDat& record = *Record();
    switch (m_tab) {
    case kTabPlant:
        m_description = c.plantIsInnerLoop ? CString(kInnerLoopPlant)
                                           : (record.GetPlant() ? record.GetPlant()->GetTypeName() : CString());
        break;
    case kTabSensor: m_description = SensorDescription(c.sensorType); break;
    case kTabCompensator:
        m_description = c.peakCurrent ? CString("Modulator") : m_doc.GetRegulatorComboName(c.compensatorType);
        break;
    default: m_description.Empty(); break;
    }
    FillRows(c, record, variation, rows);
    SyncSlider();
}

bool ParamSweepSession::ParseRow(int row, double& value, double& minimum, double& maximum) const
{
    if (row < 0 || row >= kRowCount) return false;
    const RowTexts& t = rows[static_cast<size_t>(row)];
    return ElectToNumb(t.value, value) && ElectToNumb(t.minimum, minimum) && ElectToNumb(t.maximum, maximum);
}

void ParamSweepSession::SyncSlider()
{
    SweepContext c;
    double value = 50, minimum = 0, maximum = 100;
    const bool present = Context(c) && !RowLabels(c)[static_cast<size_t>(selectedRow)].IsEmpty();
    if (present && !ParseRow(selectedRow, value, minimum, maximum)) return;
    if (const auto p = ParamPositionFromValue(minimum, maximum, value)) sliderPosition = *p;
}

void ParamSweepSession::SelectRow(int row)
{
    double value = 0, minimum = 0, maximum = 0;
    if (ParseRow(row, value, minimum, maximum) && minimum <= value && value <= maximum) {
        if (const auto p = ParamPositionFromValue(minimum, maximum, value)) sliderPosition = *p;
    }
    selectedRow = row;
}

bool ParamSweepSession::SliderAt(int position)
{
    sliderPosition = position;
    if (position == lastPosition) return false;
    lastPosition = position;
    SliderMoved(position);
    return true;
}

void ParamSweepSession::SliderMoved(int position)
{
    CDocDat* active = m_doc.GetActiveDocDat();
    if (!active) return;
    RowTexts& texts = rows[static_cast<size_t>(selectedRow)];
    double old = 0, value = 0, minimum = 0, maximum = 0;
    if (!ElectToNumb(texts.value, old) || !ParseRow(selectedRow, value, minimum, maximum)) return;
    // Written as the status bar and the other rows write a value: no blank before the prefix.
    texts.value = NumbToElect(ParamValueFromPosition(minimum, maximum, position), false);
    if (Apply(false, false)) {
        message.Empty();
        if (active->m_values.noSolution != 0) {
            active->m_values.noSolution = 0;
            RefreshDocument();
        }
    } else {
        message = kSolutionNotFound;
        texts.value = NumbToElect(old, false);
        if (active->m_values.noSolution == 0) {
            active->m_values.noSolution = 1;
            RefreshDocument();
        }
    }
}

void ParamSweepSession::RefreshDocument()
{
    m_doc.MakeOutputReport();
    m_doc.MakeInputReport();
    m_doc.RefreshGraphs();
    m_doc.UpdateAllWindows(nullptr, 0, nullptr);
}

bool ParamSweepSession::CheckRowOrSay(const SweepContext& c)
{
    const RowProblem problem = CheckRow(c, rows, selectedRow);
    if (problem.check == kRowOk) return true;
    if (problem.check == kRowZeroCrossFrequency) AfxMessageBox(kZeroCrossFrequency, MB_OK);
    // The data refused, then which text of the row and the range it must lie in.
    AfxMessageBox(CString(kIncorrectData) + "\n\n" + problem.detail, MB_OK);
    refusedColumn = problem.column;
    return false;
}

void ParamSweepSession::ClearStatusValues()
{
    m_doc.m_outerRecord.m_dat.setAttenuationFsw(kStatusNoValue);
    m_doc.m_outerRecord.m_dat.setGainMargin(kStatusNoValue);
}

int ParamSweepSession::Apply(bool showMessages, bool resyncSlider)
{
    SweepContext c;
    const bool hasContext = Context(c);
    refusedColumn = -1;
    if (hasContext && !CheckRowOrSay(c)) {
        sliderEnabled = true;
        ClearStatusValues();
        return 0;
    }
    if (!hasContext) return 0;
    CDocDat& record = *Record();
    if (!WriteSelectedRow(c, record, rows, selectedRow)) {
        sliderEnabled = true;
        return 0;
    }
    if (m_structure == 1) {
        CPlant* p = c.peakCurrent && record.GetSecondPlant() ? record.GetSecondPlant() : record.GetPlant();
        if (p) p->ComputeOperatingPoint();
    } else if (m_structure == 2 && m_loop == 1 && m_doc.m_innerRecord.GetPlant()) {
        m_doc.m_innerRecord.GetPlant()->ComputeOperatingPoint();
    }
    if (resyncSlider) SyncSlider();
    sliderEnabled = true;
    int result = 0;
    // A compensator that is not recalculated is kept, and the design point moves to where the
    // changed loop crosses 0 dB. The general data are the design point itself, which a kept
    // compensator cannot follow (the panes would show the old crossing beside the value swept):
    // the loop they belong to is designed for them.
    const bool designPoint = m_tab == kTabGeneral;
    const bool outer = calculateOuter || (designPoint && (m_structure == 1 || m_loop == 0));
    const bool inner = calculateInner || (designPoint && m_loop == 1);
    if (designPoint && selectedRow == 0) FollowCrossFrequencyByHand(record);
    if (m_structure == 1)
        result = m_doc.CalcSingleLoop(outer ? 0 : 1, showMessages ? 1 : 0);
    else if (m_structure == 2)
        result = m_doc.CalcDoubleLoop(outer ? 0 : 1, inner ? 0 : 1, showMessages ? 1 : 0, m_loop);
    if (!result) ClearStatusValues();
    return result;
}

bool ParamSweepSession::Ok()
{
    if (!message.IsEmpty()) {
        if (AfxMessageBox(kRecommendCancel, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        m_doc.EndParamSweep(2);
        return true;
    }
    m_doc.m_activeLoop = 0;
    SweepContext c;
    refusedColumn = -1;
    if (Context(c) && !CheckRowOrSay(c)) return false;
    int answer = IDYES;
    if (const auto text = ConfirmCloseText(m_structure, calculateOuter, calculateInner))
        answer = AfxMessageBox(*text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        // The end of the sweep designs the regulators anew for the swept data.
        Apply(true, true);
        m_doc.EndParamSweep(1);
    } else {
        m_doc.EndParamSweep(2);
    }
    return true;
}

void ParamSweepSession::Cancel() { m_doc.EndParamSweep(2); }

void ParamSweepSession::ShowLoop(int loop)
{
    if (loop == 0) m_doc.SelectOuterLoop();
    else if (loop == 1) m_doc.SelectInnerLoop();
    m_doc.OrganizeAll();
}

} // namespace sweep
