// The Bode magnitude pane: its drawing, its read-outs, the curve pick and the manual frequencies.
#include "shell/panes/CtrolView.h"


#include "core/GraphicInterface.h"
#include "libs/common/HelpTopics.h"
#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "libs/nimbrel/Nimbrel.h"
#include "libs/orvand/Grafi.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"

#include "platform/base/FrameworkIds.h"

#include <cmath>

namespace {

using V = DocDatValues;

// Tells EvaluateCurve which object computes a curve. Plant needs only the function id and the
// frequency, while PlantWithDesign also passes the record and the document's inner record. Sensor
// and Compensator go through the record's own elements, and KR asks the record directly.
enum class Source { Plant, Sensor, Compensator, KR, PlantWithDesign };

// One row of the curve table. The row's position is the cursor-curve index that the document
// stores and that IsCurveShown switches on, so moving or inserting a row means changing that
// switch and kCursorCurveCount with it.
struct CursorCurve {
    Source source;
    // Read together with source, since it is handed to whichever object source selects. The KR row
    // holds 0 because EvaluateCurve uses no id for it.
    int functionId;
    const char* phaseSeries; // name of its series in the phase graph
};

// The followed curves by cursor-curve index: G, K, R, KR, A, T, CL, Gvv, Gvi, GiLvi, GiLio, GiDvi,
// Gtvvi, Gtvio, Gtivi, Gtiio, Zi, Zi_ol, Gi2vi_ol, Gi2vi.
constexpr CursorCurve kCurves[CCtrolView::kCursorCurveCount] = {
    {Source::Plant, 1, "G"},
    {Source::Sensor, 21, "K(s)phase"},
    {Source::Compensator, 22, "R(s)phase"},
    {Source::KR, 0, "KR(s)phase"},
    {Source::PlantWithDesign, 39, "A"},
    {Source::PlantWithDesign, 40, "T"},
    {Source::PlantWithDesign, 41, "CL"},
    {Source::Plant, 2, "Gvv"},
    {Source::Plant, 3, "Gvi"},
    {Source::Plant, 4, "GiLvi"},
    {Source::Plant, 5, "GiLio"},
    {Source::Plant, 6, "GiDvi"},
    {Source::PlantWithDesign, 42, "Gtvvi"},
    {Source::PlantWithDesign, 43, "Gtvio"},
    {Source::PlantWithDesign, 44, "Gtivi"},
    {Source::PlantWithDesign, 45, "Gtiio"},
    {Source::PlantWithDesign, 47, "Zi"},
    {Source::Plant, 8, "Zi_ol"},
    {Source::Plant, 7, "Gi2vi_ol"},
    {Source::PlantWithDesign, 46, "Gi2vi"},
};

// The loop gain T in the plant's function catalogue.
constexpr int kLoopGainId = 40;
// The manual design method.
constexpr int kManualMethod = 2;

} // namespace

// Pairs with DECLARE_DYNCREATE so that the pane can be made from its run-time class, the form in
// which CChildFrame keeps its pane classes. It requires a constructor without arguments.
IMPLEMENT_DYNCREATE(CCtrolView, CViewPane)

BEGIN_MESSAGE_MAP(CCtrolView, CViewPane)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_COMMAND(pane_ids::kHelpMagnitude, &CCtrolView::OnHelpBode)
    ON_COMMAND(ID_FILE_PRINT, &CCtrolView::OnPrintCommand)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CCtrolView::OnPrintDirectCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CCtrolView::OnPrintPreviewCommand)
END_MESSAGE_MAP()

CCtrolView::CCtrolView() { m_paneName = "ctrolview"; }
CCtrolView::~CCtrolView() = default;

UINT CCtrolView::GetEnhanceCommand() const { return pane_ids::kEnhanceMagnitude; }

// Answers 0 without a document, or while the outer record's magnitude graph holds no function. The
// test looks at the outer record whichever loop is active.
UINT CCtrolView::GetContextMenuId(UINT)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return 0;
    const CGrafi& magnitude = doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude];
    return magnitude.getnNumFuncis() >= 1 ? pane_ids::kMenuMagnitude : 0;
}

// The record goes back through the pointer even when it is null, so a caller gets either both
// record and graph or neither. The screen takes its record from ScreenRecord, whereas
// GetPrintGraph takes the document's active one.
CGrafi* CCtrolView::GetPaneGraph(CDocDat** record)
{
    *record = ScreenRecord(GetCtrolDoc());
    return *record ? &(*record)->m_graphs[CDocDat::kGraphBodeMagnitude] : nullptr;
}

CGrafi* CCtrolView::GetPrintGraph(CDocDat** record)
{
    CCtrolDoc* doc = GetCtrolDoc();
    *record = doc ? doc->GetActiveDocDat() : nullptr;
    return *record ? &(*record)->m_graphs[CDocDat::kGraphBodeMagnitude] : nullptr;
}

BOOL CCtrolView::OnPreparePrinting(CPrintInfo* info) { return PrepareWithPrintDialog(info); }

const std::vector<CString>& CCtrolView::EmptyDesignHint()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static const std::vector<CString> lines = {
        "No design in this window yet.",
        "File > Initial dialog or the Design menu begins one;",
        "File > Open... or File > Open sample designs... opens one.",
    };
    return lines;
}

void CCtrolView::DrawPane(CDC* memory, const CRect& client)
{
    const CCtrolDoc* doc = GetCtrolDoc();
    // A view without a document also takes the normal drawing path, and the null test must come
    // first because the second half reads the document. Only a document whose design type is
    // kDesignNone gets the hint.
    if (!doc || doc->m_designType != CCtrolDoc::kDesignNone) {
        CViewPane::DrawPane(memory, client);
        return;
    }
    // The window's only pane until a design is made: white, with the way to begin in the
    // middle, in the dialogs' font.
    CBrush white(RGB(255, 255, 255));
    memory->FillRect(&client, &white);
    // The previous font is kept so that it can be selected back at the end, because the device
    // context belongs to the caller. A stock font needs no deletion.
    CGdiObject* oldFont = memory->SelectStockObject(DEFAULT_GUI_FONT);
    memory->SetBkMode(TRANSPARENT);
    memory->SetTextColor(RGB(0, 0, 0));
    memory->SetTextAlign(TA_TOP | TA_CENTER);
    TEXTMETRIC tm;
    memory->GetTextMetrics(&tm);
    const std::vector<CString>& lines = EmptyDesignHint();
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading + 2;
    // Centres the whole block of lines vertically. With three lines of 18 pixels in a client area
    // from 0 to 400, y starts at 200 - 27 = 173 and the next lines fall at 191 and 209. The count
    // is cast to int to keep the sum signed, since a very low window gives a negative start.
    int y = (client.top + client.bottom) / 2 - static_cast<int>(lines.size()) * lineHeight / 2;
    for (const CString& line : lines) {
        memory->TextOut((client.left + client.right) / 2, y, line);
        y += lineHeight;
    }
    if (oldFont) memory->SelectObject(oldFont);
}

// These three handlers name CView explicitly, so the framework's standard print and preview run
// for this pane.
void CCtrolView::OnPrintCommand() { CView::OnFilePrint(); }
void CCtrolView::OnPrintDirectCommand() { CView::OnFilePrintDirect(); }
void CCtrolView::OnPrintPreviewCommand() { CView::OnFilePrintPreview(); }

void CCtrolView::OnHelpBode() { OpenHelpTopic(pane_ids::kHelpTopicBode); }

const char* CCtrolView::PhaseSeriesName(int index)
{
    return index >= 0 && index < kCursorCurveCount ? kCurves[index].phaseSeries : "";
}

// The case numbers follow the row order of kCurves. SelectNearestCurve skips a curve for which
// this answers false, so a hidden curve cannot be picked by a click.
bool CCtrolView::IsCurveShown(const CDocDat& record, int index)
{
    const V& v = record.m_values;
    auto loop = [&](int k) { return v.showLoop[static_cast<size_t>(k)] != 0; };
    auto more = [&](int k) { return v.additionalShow[static_cast<size_t>(k)] != 0; };
    switch (index) {
    case 0: return v.showG != 0;
    case 1: return v.showK != 0;
    case 2: return loop(V::kShowR);
    case 3: return loop(V::kShowKR);
    case 4: return loop(V::kShowA);
    case 5: return loop(V::kShowT);
    case 6: return loop(V::kShowCL);
    case 7: return more(V::kShowGvv);
    case 8: return more(V::kShowGvi);
    case 9: return more(V::kShowGiLvi);
    case 10: return more(V::kShowGiLio);
    case 11: return more(V::kShowGiDvi);
    case 12: return more(V::kShowGtvvi);
    case 13: return more(V::kShowGtvio);
    case 14: return more(V::kShowGtivi);
    case 15: return more(V::kShowGtiio);
    case 16: return more(V::kShowZi);
    case 17: return more(V::kShowZiOl);
    case 18: return more(V::kShowGi2viOl);
    case 19: return more(V::kShowGi2viCl);
    default: return false;
    }
}

bool CCtrolView::EvaluateCurve(CCtrolDoc& doc, CDocDat& record, int index, double f, double* magnitude,
                               double* phase)
{
    *magnitude = 0;
    *phase = 0;
    // Must stay ahead of the table access below, which has no bounds check of its own. Both
    // outputs are already 0 here.
    if (index < 0 || index >= kCursorCurveCount) return false;
    const CursorCurve& c = kCurves[index];
    CPlant* plant = record.GetPlant();
    switch (c.source) {
    case Source::Plant:
        if (!plant) return false;
        *magnitude = plant->getMagnitude(c.functionId, f);
        *phase = plant->getPhase(c.functionId, f);
        return true;
    case Source::PlantWithDesign:
        // The loop functions, evaluated with the records as the Bode panels compute them.
        if (!plant) return false;
        *magnitude = plant->GetModdB(c.functionId, f, &record, &doc.m_innerRecord);
        *phase = plant->GetArgDeg(c.functionId, f, &record, &doc.m_innerRecord);
        return true;
    case Source::Sensor: {
        if (record.m_sensor.IsEmpty()) return false;
        auto sensor = CloneSensor(record.m_sensor);
        *magnitude = sensor->getMagnitude(c.functionId, f);
        *phase = sensor->getPhase(c.functionId, f);
        return true;
    }
    case Source::Compensator: {
        if (record.m_compensator.IsEmpty()) return false;
        auto compensator = CloneCompensatorOld(record.m_compensator);
        *magnitude = compensator->getMagnitude(c.functionId, f);
        *phase = compensator->getPhase(c.functionId, f);
        return true;
    }
    // Needs no plant and no element check in this function, so KR answers true whenever its index
    // is asked for.
    case Source::KR:
        *magnitude = record.GetKRModdB(f);
        *phase = record.GetKRArg(f);
        return true;
    }
    return false;
}

double CCtrolView::GetCursorMagnitude(double f)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CDocDat* record = doc ? doc->GetActiveDocDat() : nullptr;
    if (!record) return 0;
    double m = 0, p = 0;
    // The answer can be ignored because a failed evaluation leaves m at 0, which is what this
    // method promises in that case.
    EvaluateCurve(*doc, *record, doc->GetCursorCurve(), f, &m, &p);
    return m;
}

double CCtrolView::GetCursorPhase(double f)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CDocDat* record = doc ? doc->GetActiveDocDat() : nullptr;
    if (!record) return 0;
    const int index = doc->GetCursorCurve();
    double m = 0, phase = 0;
    if (!EvaluateCurve(*doc, *record, index, f, &m, &phase)) return phase;
    // The drawn series may have been moved by whole turns (unwrapping, the user's translations):
    // bring the value onto it so that the cross lands on the curve.
    const CGrafi* graph = doc->GetGrafi(1);
    if (!graph) return phase;
    const CString name(PhaseSeriesName(index));
    for (int i = 0; i < graph->getnNumFuncis(); ++i) {
        const CFunci* series = graph->getPtrFunci(i);
        // The series is found by its exact name, so the names in kCurves must match those given to
        // the phase graph's series. Without a match the phase is returned unshifted.
        if (series->getName() != name) continue;
        double xMax = 0, xMin = 0, yMax = 0, yMin = 0;
        int flat = 0;
        series->getCotas(&xMax, &xMin, &yMax, &yMin, &flat);
        // Example: a computed phase of 170 against a series drawn from -270 to -90 lies above the
        // maximum and becomes -190, which is on the curve. The next test works on the value
        // already shifted here.
        if (phase > yMax) phase -= 360;
        if (phase < yMin) phase += 360;
        break;
    }
    return phase;
}

// The graph's x bounds are exponents of ten while its y bounds are plain values. Bounds of 1 and 5
// therefore accept 10 Hz to 100 kHz.
bool CCtrolView::IsInsideGraph(double f, double value, const CGrafi& graph)
{
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    graph.getCotasInPhysicalCoord(&xMin, &xMax, &yMin, &yMax);
    return f >= std::pow(10.0, xMin) && f <= std::pow(10.0, xMax) && value >= yMin && value <= yMax;
}

int CCtrolView::SelectNearestCurve(double f, double m)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CDocDat* record = doc ? doc->GetActiveDocDat() : nullptr;
    if (!record) return -1;
    int best = -1;
    // Has no meaning until best is set, which is why the comparison in the loop tests best < 0
    // first. With m = -3 and curves at -1 and -5, both distances are 2 and the lower index stays.
    double bestDistance = 0;
    for (int i = 0; i < kCursorCurveCount; ++i) {
        if (!IsCurveShown(*record, i)) continue;
        double magnitude = 0, phase = 0;
        EvaluateCurve(*doc, *record, i, f, &magnitude, &phase);
        const double distance = std::fabs(magnitude - m);
        // Strictly nearer only: a tie keeps the lower index.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best >= 0) doc->m_cursorCurve = best;
    return best;
}

int CCtrolView::FindNearestManualFrequency(double f)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return 0;
    const auto& F = doc->m_outerRecord.m_values.manualFreqs;
    // Distance is measured in decades, as the frequency axis is drawn. A press at 400 Hz between
    // 100 and 1000 Hz is 0.60 decades from the first and 0.40 from the second, so it takes 1000,
    // although 100 is nearer in hertz.
    auto d = [&](int k) { return std::fabs(std::log10(f) - std::log10(F[static_cast<size_t>(k)])); };
    int index = 0;
    double best = d(0);
    for (int k = 1; k <= 3; ++k) {
        if (d(k) < best) {
            best = d(k);
            index = k;
        }
    }
    // Index 4 wins only when strictly nearer than the other four, and then it skips the rules for
    // coincident pairs below.
    if (d(4) < best) return 4;
    // Two coincident frequencies: a press right of them moves the upper one of the pair.
    if ((index == 0 || index == 1) && F[0] == F[1]) return F[0] < f ? 1 : 0;
    // The search keeps the lower index on a tie, so without this rule index 3 could not be picked
    // while it coincides with index 2. With both at 1000 Hz, a press at 1200 gives 3 and one at
    // 900 gives 2.
    if ((index == 2 || index == 3) && F[2] == F[3]) return F[2] < f ? 3 : 2;
    return index;
}

CDocDat* CCtrolView::ManualRecord(CCtrolDoc& doc) const
{
    // Nothing moves while a parametric sweep drives the design.
    if (doc.m_paramSweepActive || doc.m_regulatorSweepActive) return nullptr;
    switch (doc.m_designType) {
    case CCtrolDoc::kDesignSingleLoop:
    case CCtrolDoc::kDesignPeakCurrentMode: return &doc.m_outerRecord;
    case CCtrolDoc::kDesignDoubleLoop:
    case CCtrolDoc::kDesignPfc:
        // Only the loop whose method box is open can be edited.
        return doc.m_activeLoop == doc.m_methodBoxLoop ? doc.GetActiveDocDat() : nullptr;
    // For other design types the null answer makes MoveManualFrequency return before it changes
    // anything.
    default: return nullptr;
    }
}

// The graph's x unit is the base-ten logarithm of the frequency, so a position reading 3 means
// 1000 Hz. The pointer is not checked against the graph's bounds here.
bool CCtrolView::FrequencyAt(CPoint point, double* f)
{
    CCtrolDoc* doc = GetCtrolDoc();
    const CGrafi* magnitude = doc ? doc->GetGrafi(0) : nullptr;
    if (!magnitude) return false;
    *f = std::pow(10.0, magnitude->getXRealUnits(point.x));
    return true;
}

void CCtrolView::MoveManualFrequency(CPoint point, bool press)
{
    CCtrolDoc* doc = GetCtrolDoc();
    if (!doc) return;
    CDocDat* record = ManualRecord(*doc);
    if (!record || record->m_values.designMethod != kManualMethod) return;
    double f = 0;
    if (!FrequencyAt(point, &f)) return;
    // The choice is made on the press alone and kept during the drag, so dragging past another
    // frequency does not switch to it.
    if (press) m_selectedManualFrequency = FindNearestManualFrequency(f);
    // A press asks for the method box every time, a drag only while methodBoxFlag is 0, which
    // avoids repeating the call on each mouse move.
    if (press || !record->m_values.methodBoxFlag) doc->ShowMethodBox(TRUE);
    doc->SetManualFrequency(m_selectedManualFrequency, f);
}

// Only this pane is invalidated here. The phase graph just has its crosses hidden, and the phase
// pane is redrawn by the RedrawPhaseView call that ends UpdateReadout.
void CCtrolView::ClearReadout(CCtrolDoc& doc, CGrafi& magnitude, CGrafi* phase, CPoint point)
{
    HideCrosses(magnitude, point);
    Invalidate(FALSE);
    if (phase) HideCrosses(*phase, point);
    doc.SetNyquistViewMode(0);
}

void CCtrolView::UpdateReadout(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CDocDat* record = doc ? doc->GetActiveDocDat() : nullptr;
    if (!record) return;
    CGrafi* M = doc->GetGrafi(0);
    CGrafi* P = doc->GetGrafi(1);
    // The whole key state is compared, not one bit of it. Ctrl held together with Shift or a mouse
    // button therefore matches neither read-out and falls through to the branch that clears the
    // crosses.
    const bool ctrl = flags == pane_keys::kControl;
    const bool shift = flags == pane_keys::kShift;
    CString fText;
    double f = 0, y = 0;
    bool inside = false;
    if ((ctrl || shift) && M) {
        f = std::pow(10.0, M->getXRealUnits(point.x));
        y = M->getYRealUnits(point.y);
        fText = NumbToElect(f);
        inside = IsInsideGraph(f, y, *M);
        if (inside) fText = AppendReadoutUnit(fText, "Hz");
    }
    if (ctrl && inside) {
        ShowCross(*M, 1, point, fText, AppendReadoutUnit(NumbToElect(y), "dB"));
        Invalidate(FALSE);
    } else if (shift && inside) {
        // The cross takes its height from the curve and not from the pointer, whose y only decides
        // whether the pointer is inside the graph.
        const double mag = GetCursorMagnitude(f);
        const double ph = GetCursorPhase(f);
        // The pointer can be inside while the curve is not: on a graph from -60 to 60 dB, a curve
        // at 75 dB for this frequency has no place for a cross, so the read-out is cleared.
        if (!IsInsideGraph(f, mag, *M)) {
            ClearReadout(*doc, *M, P, point);
        } else {
            ShowCross(*M, 1, CPoint(point.x, M->getYLunits(mag)), fText, AppendReadoutUnit(NumbToElect(mag), "dB"));
            Invalidate(FALSE);
            if (P)
                ShowCross(*P, 1, CPoint(P->getXLunits(std::log10(f)), P->getYLunits(ph)), fText,
                          AppendReadoutUnit(NumbToElect(ph), "\xBA"));
            // The loop gain's point at the same frequency, whichever curve is followed.
            CPlant* plant = record->GetPlant();
            CGrafi* N = doc->GetGrafi(2);
            if (plant && N) {
                const double tPhase = plant->GetArgDeg(kLoopGainId, f, record, &doc->m_innerRecord);
                const double tMagnitude = record->GetTMod(f);
                const CPoint p = N->getPointInLogCoorFromCoordPolar(tPhase, tMagnitude, record->m_values.nyquistScale);
                // Stored before the view mode is set and the Nyquist pane redrawn below, so that
                // the redraw finds the point for the current frequency.
                record->m_values.nyquistCursor = {p.x, p.y};
            }
            doc->SetNyquistViewMode(1);
            doc->RedrawNyquistView();
        }
    } else if (flags == pane_keys::kLeft) {
        // The frequency is moved first and the crosses cleared afterwards, since they were placed
        // on the curves as they stood before the move.
        MoveManualFrequency(point, false);
        if (M) ClearReadout(*doc, *M, P, point);
    } else if (M) {
        ClearReadout(*doc, *M, P, point);
    }
    // Paints the invalidated area at once instead of waiting for the queued paint message, so that
    // the cross keeps up with the pointer.
    UpdateWindow();
    doc->RedrawPhaseView();
}

void CCtrolView::OnMouseMove(UINT flags, CPoint point)
{
    UpdateReadout(flags, point);
    CViewPane::OnMouseMove(flags, point);
}

void CCtrolView::OnLButtonDown(UINT flags, CPoint point)
{
    // The exact comparison leaves a press with Shift or Ctrl held out of the manual editing, so a
    // Shift click can choose a curve without moving a frequency.
    if (flags == pane_keys::kLeft) MoveManualFrequency(point, true);
    CWnd::OnLButtonDown(flags, point);
}

void CCtrolView::OnLButtonUp(UINT flags, CPoint point)
{
    CCtrolDoc* doc = GetCtrolDoc();
    CGrafi* M = doc ? doc->GetGrafi(0) : nullptr;
    // When the left button is released its own flag is no longer in the key state, so Shift alone
    // is what a Shift click delivers here.
    if (flags == pane_keys::kShift && M) {
        const double f = std::pow(10.0, M->getXRealUnits(point.x));
        const double m = M->getYRealUnits(point.y);
        SelectNearestCurve(f, m);
        // Runs after the choice so that the crosses jump to the new curve at once, without waiting
        // for the next mouse move.
        UpdateReadout(pane_keys::kShift, point);
    }
    CViewPane::OnLButtonUp(flags, point);
}
