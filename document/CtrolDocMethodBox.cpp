// The method box as the document drives it: shown for the outer or the inner loop, rebuilt when
// the design method changes or a new design is made, handed the clicks on the Bode magnitude pane
// and the solution map, and given the phase-margin limits of its solution map.
//
// The window side is the method panel the host made. Headless there is none, and every operation
// still keeps the document's own state (the method-box flag, the loop it shows, the method).
#include "document/CtrolDoc.h"
#include "document/MethodPanel.h"
#include "document/LoopOnView.h"

#include "core/AppState.h"
#include "core/NumericHelpers.h"
#include "loopdesign/CrossingLimit.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"
#include "platform/base/Services.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

void CCtrolDoc::SetHost(std::unique_ptr<CtrolDocHost> host)
{
    // The old panel may belong to the old host's windows: it goes first.
    m_methodPanel.reset();
    m_host = std::move(host);
    m_methodPanel = Host().CreateMethodPanel();
}

namespace {

void OrganizeWhenWanted(CCtrolDoc& doc)
{
    if (GetOrganizeOnChange() == 1) doc.OrganizeAll();
}

} // namespace

void CCtrolDoc::ShowMethodBox(BOOL show, bool withMap)
{
    DocDatValues& v = m_outerRecord.m_values;
    bool made = false;
    if (show) {
        bool shown = true;
        if (m_methodPanel) {
            // A copy: the panel stores the text back into the record it came from.
            const CString status = v.solutionMapStatus;
            m_methodPanel->SetSolutionMapStatus(status);
            if (!m_methodPanel->HasWindow()) made = shown = m_methodPanel->Create() != FALSE;
            if (shown) m_methodPanel->ShowWindow(CMethodPanel::kShow);
        }
        // A window that could not be made is not shown: the flag would keep a box nobody sees
        // in the window arrangement and in the file.
        v.methodBoxFlag = shown ? 1 : 0;
    } else {
        if (m_methodPanel) m_methodPanel->DestroyWindow();
        v.methodBoxFlag = 0;
    }
    OrganizeWhenWanted(*this);
    // A new box comes with its map, opened now beside the box where it was just put, before
    // anything is painted: the design window makes room for both at once rather than for the
    // box first and for the map a moment later, its panes drawn twice.
    if (made && withMap) m_methodPanel->OpenSolutionMap();
}

void CCtrolDoc::TellDigitalLoopStability(CDocDat& record)
{
    // The map's status line tells the loop that runs: unstable, or its crossing and margins.
    CString status = RunningLoopNote(record);
    const CString old = record.m_values.solutionMapStatus;
    int at = 0;
    for (CString line = old.Tokenize("\r\n", at); at >= 0; line = old.Tokenize("\r\n", at)) {
        if (method::IsRunningLoopLine(line)) continue;
        if (!status.IsEmpty()) status += "\r\n";
        status += line;
    }
    if (status == old) return;
    record.m_values.solutionMapStatus = status;
    const CDocDat& shown = m_methodBoxLoop == 1 ? m_innerRecord : m_outerRecord;
    // A copy: the panel stores the text back into the record it came from.
    if (m_methodPanel && m_outerRecord.m_values.methodBoxFlag != 0 && &shown == &record)
        m_methodPanel->SetSolutionMapStatus(CString(status));
}

void CCtrolDoc::SetDesignMethod(int method)
{
    DocDatValues& v = m_outerRecord.m_values;
    if (v.methodBoxFlag == 0 || v.designMethod == method) {
        v.designMethod = method;
        return;
    }
    // The box's pages depend on the method: it is made again around the change.
    ShowMethodBox(FALSE);
    v.designMethod = method;
    ShowMethodBox(TRUE);
}

bool CCtrolDoc::SetDesignPoint(double fc, double phM)
{
    if (!m_methodPanel) return false;
    int result = 0;
    return m_methodPanel->SetSolutionPoint(fc, phM, 1, result);
}

namespace {

// "Launch method box" for loop 0, "Launch inner method box" for loop 1: a box that shows the
// other loop switches to this one instead of closing.
void ToggleMethodBox(CCtrolDoc& doc, int loop)
{
    if (doc.m_outerRecord.m_values.methodBoxFlag != 0) {
        const bool sameLoop = doc.m_methodBoxLoop == loop;
        doc.ShowMethodBox(FALSE);
        if (!sameLoop) {
            doc.m_methodBoxLoop = loop;
            doc.ShowMethodBox(TRUE);
        }
    } else {
        doc.m_methodBoxLoop = loop;
        doc.ShowMethodBox(TRUE);
    }
    OrganizeWhenWanted(doc);
}

} // namespace

void CCtrolDoc::ToggleOuterMethodBox() { ToggleMethodBox(*this, 0); }

namespace loop_view {

bool SolutionMapShown(const CCtrolDoc& doc)
{
    RECT rect{};
    const CMethodPanel* panel = doc.GetMethodPanel();
    return panel && doc.m_outerRecord.m_values.methodBoxFlag != 0 && panel->GetSolutionMapRect(rect);
}

void ShowMethodBoxAgain(CCtrolDoc& doc, bool withMap)
{
    // A new box opens its map with it: a map the user had closed stays closed.
    doc.ShowMethodBox(TRUE, withMap);
}

void ViewLoop(CCtrolDoc& doc, int loop)
{
    if (loop == 1) doc.SelectInnerLoop();
    else doc.SelectOuterLoop();
    // The method box and its map show the loop the panes and the status bar show.
    if (doc.m_outerRecord.m_values.methodBoxFlag == 0 || doc.m_methodBoxLoop == loop) return;
    const bool withMap = SolutionMapShown(doc);
    doc.ShowMethodBox(FALSE);
    doc.m_methodBoxLoop = loop;
    ShowMethodBoxAgain(doc, withMap);
}

} // namespace loop_view

void CCtrolDoc::ToggleInnerMethodBox() { ToggleMethodBox(*this, 1); }

void CCtrolDoc::ReopenMethodBox()
{
    ShowMethodBox(FALSE);
    ShowMethodBox(TRUE);
}

void CCtrolDoc::SetManualFrequency(int index, double frequency)
{
    if (m_methodPanel) m_methodPanel->SetManualFrequency(index, frequency);
}

int CCtrolDoc::ApplyMethodBox()
{
    if (m_outerRecord.m_values.methodBoxFlag == 0) return 0;
    if (m_methodPanel) m_methodPanel->Recalculate();
    return 1;
}

int CCtrolDoc::OnSolutionMapClosed()
{
    if (!m_methodPanel) return 0;
    m_methodPanel->CloseSolutionMap();
    // The room the map had goes back to the design window.
    if (GetOrganizeOnChange() == 1) OrganizeAll();
    return 1;
}

void CCtrolDoc::OnSolutionMapMinimised(bool minimised)
{
    if (m_methodPanel) m_methodPanel->SolutionMapMinimised(minimised);
}

namespace {

bool IsDigitalMapType(int type) { return type == 56 || type == 57 || type == 87; }

} // namespace

int CCtrolDoc::CalcRegulatorResponse(int count, double* frequencies, double* lower, double* upper, double* extra,
                                     int compensatorType)
{
    // The grid step divides by count − 1: fewer than two points make no grid.
    if (count < 2 || !frequencies || !lower || !upper) return 0;
    if (IsDigitalMapType(compensatorType) && !extra) return 0;
    CDocDat* record = &m_outerRecord;
    if (m_designType == kDesignDoubleLoop || m_designType == kDesignPfc)
        record = m_methodBoxLoop == 0 ? &m_outerRecord : m_methodBoxLoop == 1 ? &m_innerRecord : nullptr;
    if (!record || !record->GetPlant()) return 0;

    const double fmin = record->m_dat.fmin;
    const double fmax = record->m_dat.fmax;
    if (fmin <= 0) {
        AfxMessageBox(kFminNotPositive, MB_OK);
        return 0;
    }
    if (fmax <= 0) {
        AfxMessageBox(kFmaxNotPositive, MB_OK);
        return 0;
    }
    if (fmin >= fmax) {
        AfxMessageBox(kFmaxNotAboveFmin, MB_OK);
        return 0;
    }

    // A sampled loop's map ends at half its sampling frequency.
    const double top = record->LoopTopFrequency() > fmin ? record->LoopTopFrequency() : fmax;
    const size_t n = static_cast<size_t>(count);
    std::vector<double> f(n);
    const double e1 = std::log10(fmin);
    const double step = (std::log10(top) - e1) / (count - 1);
    for (size_t i = 0; i < n; ++i) f[i] = std::pow(10.0, e1 + static_cast<double>(i) * step);

    // Each column's band: the margins the record's design accepts there, so that the map shades
    // exactly the points a design refuses.
    std::vector<double> low, high;
    record->SolutionMapBands(f, low, high);
    for (size_t i = 0; i < n; ++i) {
        frequencies[i] = f[i];
        lower[i] = low[i];
        upper[i] = high[i];
        // A digital compensator's third curve, the highest margin of a conditionally stable
        // design, lies within the band.
        if (IsDigitalMapType(compensatorType)) extra[i] = high[i];
    }
    return 1;
}
