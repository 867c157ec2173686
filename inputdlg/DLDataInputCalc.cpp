// The double-loop data input's calculations (the inner loop as soon as its design point is known,
// the outer loop on its equivalent plant), its checks, OK and Cancel, the two small solution maps
// with their full maps, and the painting.
#include "inputdlg/DLDataInput.h"

#include "core/AppState.h"
#include "core/CompensatorKinds.h"
#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "inputdlg/FrecPhas.h"
#include "inputdlg/LoopEditors.h"
#include "libs/nimbrel/Nimbrel.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"

#include "platform/base/Services.h"
#include "platform/ui/DC.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// BuildSmallMap sweeps 50 points and RunFullMap 100. RunFullMap also gives the map dialog
// kFullMapPoints as the length of the sweep's arrays, so the sweep and that length must keep using
// the same constant.
constexpr int kSmallMapPoints = 50;
constexpr int kFullMapPoints = 100;
constexpr int kSensorFunction = 21;

constexpr const char* kInnerLoopFailed =
    "Internal loop cannot be calculated with data introduced, please fix the problem and try again.";

// Whether the text could be read is not passed on. A caller that must tell unreadable text from a
// number calls ElectToNumb itself, as UpdateMapShown does.
double Converted(const CString& text)
{
    double value = 0;
    ElectToNumb(text, value);
    return value;
}

// Evaluates on the imaginary axis, s = jω with ω = 2πf, so f is in hertz: 1000 Hz is evaluated at
// about 6283 rad/s.
std::complex<double> At(const CMetaFunci& element, double f)
{
    return element.Evaluate(0.0, 2.0 * std::numbers::pi * f);
}

} // namespace

// Divides by fsw, so the caller must have ruled out zero first; OnOKButton does.
CString SwitchingPeriodMessage(double fsw, double tr)
{
    CString line;
    CString text = "The period of the switching signal (Tsw = 1/fsw) should be greater than the rising time (tr)";
    text += "\r\n\r\n";
    line.Format("Switching frequency is equal to %s\r\n", NumbToElectUnit(fsw, "Hz").c_str());
    text += line;
    line.Format("The period of the switching signal is %s\r\n", NumbToElectUnit(1 / fsw, "s").c_str());
    text += line;
    line.Format("Rising time is equal to %s\r\n\r\n", NumbToElectUnit(tr, "s").c_str());
    text += line;
    text += "Click on inner regulator button to change tr value, or click on plant button to change fsw value.";
    return text;
}

// ---- The document ----

void CDLDataInput::RefreshDocument()
{
    // The graphs and both reports are rebuilt before the windows are updated, so the views redraw
    // from the new content.
    m_pDoc->RefreshGraphs();
    m_pDoc->MakeInputReport();
    m_pDoc->MakeOutputReport();
    m_pDoc->UpdateAllWindows();
    m_pDoc->SetModifiedFlag();
}

// ---- Checks ----

bool CDLDataInput::CheckFrequencies()
{
    // An equation compensator has no design point to check.
    if (IsEquationCompensator(m_innerCompensator.m_type)) return true;
    const double fc = Converted(m_innerFc);
    const char* message = nullptr;
    // The first failing test gives the message, and passing them all means 0 < fmin < fc < fmax.
    // With fmin = 10, fmax = 1e6 and fc = 5 the first four tests pass and the fifth refuses fc.
    // The negated comparisons also refuse a NaN, which would slip through a test such as fmin <=
    // 0.
    if (!(m_fmin > 0)) message = "Minimum frequency should be greater than zero.";
    else if (!(m_fmax > 0)) message = "Maximum frequency should be greater than zero.";
    else if (!(m_fmin < m_fmax)) message = "Maximum frequency should be greater than minimun one.";
    else if (!(fc > 0)) message = "Cross frequency should be greater than zero.";
    else if (!(m_fmin < fc)) message = "Cross frequency should be greater than minimun one.";
    else if (!(fc < m_fmax)) message = "Maximun frequency should be greater than cross frequency.";
    if (!message) return true;
    AfxMessageBox(message);
    return false;
}

bool CDLDataInput::ElementsLoaded(size_t count)
{
    // The rows follow the order in which the chain is built, so a count selects a prefix of it.
    // All five states are read when the table is made, even for a smaller count, so a row added
    // here must have a test that works on an empty chain.
    const struct {
        bool loaded;
        const char* message;
    } chain[] = {
        {PlantLoaded(), "Plant should be loaded"},
        {!m_innerSensor.IsEmpty(), "Internal sensor should be loaded"},
        {!m_innerCompensator.IsEmpty(), "Internal regulator should be loaded"},
        {!m_outerSensor.IsEmpty(), "External sensor should be loaded"},
        {!m_outerCompensator.IsEmpty(), "External regulator should be loaded"},
    };
    for (size_t i = 0; i < count && i < std::size(chain); ++i) {
        if (!chain[i].loaded) {
            AfxMessageBox(chain[i].message, MB_ICONINFORMATION);
            return false;
        }
    }
    return true;
}

// The elements come first: the frequency check looks at the inner compensator's type, which means
// something only once one is loaded. The short circuit also keeps the user to one message at a
// time.
bool CDLDataInput::ValidateInput() { return ElementsLoaded(kAllElements) && CheckFrequencies(); }

// ---- Calculations ----

int CDLDataInput::CalculateInnerLoop()
{
    // Overwrites the members with what the edits show. A caller that has just changed a member
    // must push it out with UpdateData(FALSE) first, or the change is lost here.
    UpdateData(TRUE);
    if (!ElementsLoaded(kInnerElements) || !CheckFrequencies()) return 0;
    UpdateData(TRUE);
    // The calculation goes through m_pDoc as usual, but finds the dialog's working records there
    // while Run is active. Its 0 or 1 comes back as the result.
    const int result = OnWorkingRecords([this] {
        m_pDoc->m_designType = kDesignType;
        if (!CheckFrequencies()) {
            m_pDoc->m_innerRecord.ResetContent();
            return 0;
        }
        const int designed = m_pDoc->SetInputDataInner(*m_plant, m_innerSensor, m_innerModulator, m_innerCompensator,
                                                       Converted(m_innerFc), m_fmax, m_fmin, m_innerPhM, m_PhMmin, FALSE);
        m_pDoc->SetShowAInner(1);
        m_pDoc->SetShowCLInner(1);
        m_pDoc->SetShowGInner(1);
        m_pDoc->SetShowTInner(1);
        if (!designed) {
            // A refused design leaves an empty inner record, so nothing later works from a partly
            // filled one.
            m_pDoc->m_innerRecord.ResetContent();
            return 0;
        }
        m_pDoc->m_activeLoop = 1;
        return 1;
    });
    // Only a success clears the flag; after a failure it stays as it was.
    if (result) m_modified = 0;
    return result;
}

// Gives the document the whole chain and both design points in one call. It writes to whatever
// records the document holds at that moment: the dialog's working ones under CalculateOuterLoop,
// the document's own under OnStartCalculations.
int CDLDataInput::StoreDesign(int calculateOuter)
{
    UpdateData(TRUE);
    if (!CheckFrequencies()) return 0;
    const int result = m_pDoc->SetInputDataDL(
        *m_plant, m_innerSensor, m_innerModulator, m_innerCompensator, m_outerSensor, m_outerModulator,
        m_outerCompensator, Converted(m_innerFc), m_innerPhM, Converted(m_outerFc), m_outerPhM, m_fmax, m_fmin,
        m_PhMmin, FALSE, calculateOuter ? TRUE : FALSE);
    m_pDoc->SetShowGOuter(1);
    m_pDoc->SetShowAOuter(1);
    m_pDoc->SetShowTOuter(0);
    return result;
}

int CDLDataInput::CalculateOuterLoop(int calculateOuter)
{
    UpdateData(TRUE);
    // Checked before the working records are entered, so a refused input leaves the last designed
    // loops untouched.
    if (!ValidateInput()) return 0;
    const int result = OnWorkingRecords([this, calculateOuter] {
        m_pDoc->m_designType = kDesignType;
        if (StoreDesign(calculateOuter)) {
            m_pDoc->m_activeLoop = 0;
            return 1;
        }
        // Only the outer record is emptied here; this path does not reset the inner one.
        m_pDoc->m_outerRecord.ResetContent();
        return 0;
    });
    if (result) m_modified = 0;
    return result;
}

InputImage CDLDataInput::Image() const
{
    // Start calculations stores this image and OK compares a fresh one with it, so a new input
    // that should count as a change must be added here. The crossovers go in as their text, not as
    // converted numbers.
    InputImage image;
    image.Add(*m_plant).Add(m_innerSensor).Add(m_innerCompensator).Add(m_innerModulator);
    image.Add(m_outerSensor).Add(m_outerCompensator).Add(m_outerModulator);
    image.Add(m_fmin).Add(m_fmax).Add(m_innerFc).Add(m_innerPhM).Add(m_outerFc).Add(m_outerPhM).Add(m_PhMmin);
    return image;
}

void CDLDataInput::OpenOuterStage()
{
    // Continues the outer chain from where it stands after the inner loop was designed anew.
    // Without a sensor, the sensor combo opens and the compensator is unloaded; with only a
    // sensor, the compensator combo opens; with both, the elements stay. Each case zeroes the
    // outer design point, since it belonged to the plant the previous inner loop presented.
    if (m_outerSensor.IsEmpty()) {
        EnablePair(IDC_OUTER_SENSOR_COMBO, IDC_OUTER_SENSOR_BUTTON, true);
        m_outerSensor.Clear();
        FillOuterSensorCombo();
        Unload(m_outerCompensator, IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, m_outerCompIds);
    } else if (!m_outerCompensator.IsEmpty()) {
        // Both elements are in place, so a new point can be picked at once. The early return keeps
        // the common ending from disabling the map again.
        SetOuterMapEnabled(true);
        ZeroOuterDesignPoint();
        return;
    } else {
        EnablePair(IDC_OUTER_COMP_COMBO, IDC_OUTER_COMP_BUTTON, true);
        m_outerCompensator.Clear();
        FillOuterCompensatorCombo();
    }
    ZeroOuterDesignPoint();
    SetOuterMapEnabled(false);
}

void CDLDataInput::AfterInnerEquationCompensator()
{
    m_modified = 1;
    // Shows the members in the edits before CalculateInnerLoop reads the edits back. No map step
    // is needed in between, because an equation compensator has no design point to pick.
    UpdateData(FALSE);
    if (!CalculateInnerLoop()) {
        AfxMessageBox(kInnerLoopFailed);
        return;
    }
    OpenOuterStage();
}

void CDLDataInput::OnStartCalculations()
{
    UpdateData(TRUE);
    if (!m_modified) {
        AfxMessageBox("Nothing to update.\nNo modified data found.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!ValidateInput()) return;
    // From here the work is done on the document's own records, not through OnWorkingRecords, so
    // the design window can show the result while the dialog stays open.
    m_pDoc->m_designType = kDesignType;
    if (StoreDesign(1)) {
        m_modified = 0;
        m_pDoc->m_activeLoop = 1;
        // Remembers the input the document now holds, so that OK with unchanged data need not hand
        // over a design again.
        m_changes.Stored(Image());
    } else {
        m_pDoc->m_outerRecord.ResetContent();
        // The refusal is recorded as well, because the attempt has already touched the document's
        // records.
        m_changes.StoreRefused();
    }
    // The document holds the dialog's design now: the calculations go on from it.
    m_working.Forget();
    RefreshDocument();
}

// ---- OK and Cancel ----

void CDLDataInput::OnOKButton()
{
    // An empty dialog is asked for its plant first, not for the switching frequency it would bring.
    if (!ElementsLoaded(kPlantOnly)) return;
    const double fsw = m_plant->GetFsw();
    // The inner compensator keeps the rise time in m_K3, which is why the refusal text sends the
    // user to the inner regulator button for tr.
    const double tr = m_innerCompensator.m_K3;
    // Has to come before the rise time check, whose message divides by fsw.
    if (fsw == 0) {
        AfxMessageBox("Switching frequency should be greater than zero");
        return;
    }
    // At fsw = 100 kHz the period is 10 µs, so a rise time of 12 µs does not fit and the dialog
    // stays open.
    if (loop_editors::RiseTimeExceedsPeriod(fsw, tr)) {
        AfxMessageBox(SwitchingPeriodMessage(fsw, tr));
        return;
    }
    OnOK();
}

void CDLDataInput::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (!ValidateInput()) return;
    // The document designs both loops from data it does not hold yet; what the calculations chose
    // to show, and the loop they left on view, go with them.
    m_change = m_changes.On(Image());
    // For any other answer the document already has this input, and the working records are not
    // handed over.
    if (m_change == InputChange::kNew) m_working.HandOver(*m_pDoc);
    // Closes directly instead of through CDialog::OnOK, since the edits have already been read and
    // checked above.
    EndDialog(IDOK);
}

void CDLDataInput::OnCancel()
{
    // The calculations ran on the dialog's own records; what "Start calculations" gave the
    // document, the document puts back itself.
    CDialog::OnCancel();
}

// ---- Maps ----

bool CDLDataInput::ComputeInnerMapData(int n, LoopSweep& sweep)
{
    UpdateData(TRUE);
    if (!CheckMapRange(m_fmin, m_fmax)) return false;
    const DocDatValues& method = m_pDoc->m_innerRecord.m_values;
    // The function passed last is the loop without its compensator: modulator times sensor times
    // plant at frequency f. The compensator travels separately with the other elements.
    sweep.Compute(n, m_fmin, m_fmax,
                  {*m_plant, m_innerSensor, m_innerModulator, m_innerCompensator, method.designMethod, method.kPlus},
                  [this](double f) {
                      return At(m_innerModulator, f) * At(m_innerSensor, f) *
                             m_plant->Evaluate(0.0, 2.0 * std::numbers::pi * f);
                  });
    return true;
}

bool CDLDataInput::ComputeOuterMapData(int n, LoopSweep& sweep)
{
    UpdateData(TRUE);
    if (!CheckMapRange(m_fmin, m_fmax)) return false;
    // The plant the closed inner loop presents is evaluated with the inner loop the dialog designed.
    return OnWorkingRecords([&] {
        const CPlant* equivalent = m_pDoc->m_outerRecord.GetPlant();
        // Without an equivalent plant there is nothing to sweep. The 0 turns into false, and the
        // caller builds no map.
        if (!equivalent) return 0;
        const DocDatValues& method = m_pDoc->m_outerRecord.m_values;
        sweep.Compute(n, m_fmin, m_fmax,
                      {*equivalent, m_outerSensor, m_outerModulator, m_outerCompensator, method.designMethod,
                       method.kPlus},
                      [this, equivalent](double f) {
                          // The same product as for the inner map, with the closed inner loop's
                          // plant in place of the converter's own.
                          return At(m_outerModulator, f) * At(m_outerSensor, f) *
                                 equivalent->Evaluate(0.0, 2.0 * std::numbers::pi * f);
                      });
        return 1;
    }) != 0;
}

bool CDLDataInput::BuildSmallMap(int map)
{
    SmallSolutionMap& small = map == 1 ? m_innerMap : m_outerMap;
    // Cleared before the sweep, so a range or plant that is refused leaves an empty map and not
    // the previous one.
    small.Clear();
    LoopSweep sweep;
    if (!(map == 1 ? ComputeInnerMapData(kSmallMapPoints, sweep) : ComputeOuterMapData(kSmallMapPoints, sweep)))
        return false;
    // The minimum phase margin of the loops the dialog designed, else of the design shown.
    const CDocDat* record = m_working.ActiveRecord(*m_pDoc);
    const double phMmin = record ? record->m_dat.PhMmin : m_PhMmin;
    const bool inner = map == 1;
    // The outer map is also given the inner crossover; the inner map has no loop inside it and
    // passes 0.
    small.Build(sweep, inner ? m_innerCompensator.m_type : m_outerCompensator.m_type, phMmin,
                inner ? 0.0 : Converted(m_innerFc), m_plant->GetFsw(), Converted(inner ? m_innerFc : m_outerFc),
                inner ? m_innerPhM : m_outerPhM);
    return true;
}

namespace {

// Whether the small map is painted for the loop's design point; an equation compensator shows
// none and its edits read 0. False when the crossover text does not read (the button stays).
bool UpdateMapShown(CWnd& dialog, SmallSolutionMap& map, const CMetaFunci& compensator, const CString& fcText,
                    double phM, int fcId, int phMId)
{
    if (IsEquationCompensator(compensator.m_type)) {
        map.m_shown = 0;
        dialog.SetDlgItemText(fcId, "0");
        dialog.SetDlgItemText(phMId, "0");
        return true;
    }
    double fc = 0;
    // An unreadable text hides the map, and the false answer makes the caller skip the button
    // update.
    if (!ElectToNumb(fcText, fc)) {
        map.m_shown = 0;
        return false;
    }
    // A design point needs both values, so a zeroed crossover or margin hides the map.
    map.m_shown = fc > 0 && phM > 0;
    return true;
}

} // namespace

void CDLDataInput::UpdateInnerMapValidity()
{
    if (UpdateMapShown(*this, m_innerMap, m_innerCompensator, m_innerFc, m_innerPhM, IDC_INNER_FC, IDC_INNER_PHM))
        UpdateInnerMapButton();
}

void CDLDataInput::UpdateOuterMapValidity()
{
    if (UpdateMapShown(*this, m_outerMap, m_outerCompensator, m_outerFc, m_outerPhM, IDC_OUTER_FC, IDC_OUTER_PHM))
        UpdateOuterMapButton();
}

void CDLDataInput::UpdateInnerMapButton()
{
    // The map is where a design point is picked, so it needs the chain up to the compensator and a
    // compensator that takes a point.
    SetInnerMapEnabled(PlantLoaded() && !m_innerSensor.IsEmpty() && !m_innerCompensator.IsEmpty() &&
                       !IsEquationCompensator(m_innerCompensator.m_type));
}

void CDLDataInput::UpdateOuterMapButton()
{
    // Needs the inner elements too, since the outer loop is swept on the plant they form. Only the
    // outer compensator's kind matters here: an equation compensator in the inner loop does not
    // disable this map.
    SetOuterMapEnabled(PlantLoaded() && !m_innerSensor.IsEmpty() && !m_innerCompensator.IsEmpty() &&
                       !m_outerSensor.IsEmpty() && !m_outerCompensator.IsEmpty() &&
                       !IsEquationCompensator(m_outerCompensator.m_type));
}

bool CDLDataInput::RunFullMap(int map)
{
    const bool inner = map == 1;
    LoopSweep sweep;
    if (!(inner ? ComputeInnerMapData(kFullMapPoints, sweep) : ComputeOuterMapData(kFullMapPoints, sweep)))
        return false;
    UpdateData(TRUE);
    // Read before the starting values are filled in below, so the map dialog gets the inner
    // crossover as entered, not the 20 K default.
    const double innerFc = Converted(m_innerFc);
    CString& fcText = inner ? m_innerFc : m_outerFc;
    double& phM = inner ? m_innerPhM : m_outerPhM;
    // fcText and phM are references to the dialog's members, so the defaults below overwrite the
    // real design point. These copies bring it back if no point is accepted.
    const CString keptFc = fcText;
    const double keptPhM = phM;
    // If either value is missing both are replaced, so the map opens on a matching pair: 20 K and
    // 60 for the inner loop, 10000 and 65 for the outer.
    if (fcText.IsEmpty() || phM == 0) {
        fcText = inner ? "20 K" : "10000";
        phM = inner ? 60.0 : 65.0;
    }
    const CMetaFunci& compensator = inner ? m_innerCompensator : m_outerCompensator;
    const CMetaFunci& sensor = inner ? m_innerSensor : m_outerSensor;
    CFrecPhas dialog(this);
    dialog.m_pDoc = m_pDoc;
    dialog.m_fmin = m_fmin;
    dialog.m_fmax = m_fmax;
    dialog.m_fc = Converted(fcText);
    dialog.m_PhM = phM;
    dialog.m_n = kFullMapPoints;
    // The dialog gets bare pointers into the sweep's arrays, so sweep must outlive DoModal and
    // must not be recomputed meanwhile.
    dialog.m_frequencies = sweep.frequency.data();
    dialog.m_lower = sweep.lower.data();
    dialog.m_upper = sweep.upper.data();
    dialog.m_phase = sweep.phase.data();
    dialog.m_magnitude = sweep.magnitude.data();
    dialog.m_compensatorType = compensator.m_type;
    dialog.m_R11 = compensator.m_R11;
    dialog.m_PhMmin = m_PhMmin;
    dialog.m_Fsw = m_plant->GetFsw();
    {
        // The copy is needed for one query only, the sensor's magnitude at the switching
        // frequency, and is released with this block. If no copy is made, 0 is used.
        std::unique_ptr<CSensor> clone = CloneSensor(sensor);
        dialog.m_sensorDbAtFsw = clone ? clone->getMagnitude(kSensorFunction, dialog.m_Fsw) : 0.0;
    }
    dialog.m_scaleX = m_scaleX;
    dialog.m_scaleY = m_scaleY;
    dialog.m_fci = innerFc;
    dialog.m_loopKind = map;
    dialog.BuildMap();
    const bool picked = dialog.DoModal() == IDOK;
    // A loop switched at fsw crosses over below fsw / 2, as on the method panel: a point above
    // keeps the design point and the design the dialog had.
    const CString limit = picked ? method::CrossFrequencyAboveHalfFsw(dialog.m_fc, m_plant->GetFsw()) : CString();
    // Cancel and a refused point share this way back, and only the refusal shows a message. At fsw
    // = 100 kHz a pick at 60 kHz lies above the 50 kHz half, so the old point returns. The edits
    // never showed the defaults, so restoring the members is enough.
    if (!picked || !limit.IsEmpty()) {
        fcText = keptFc;
        phM = keptPhM;
        if (!limit.IsEmpty()) AfxMessageBox(limit, MB_ICONEXCLAMATION);
        return false;
    }
    m_modified = 1;
    fcText = NumbToElect(dialog.m_fc, false);
    phM = dialog.m_PhM;
    // The edits must show the picked point before returning, because the calculations and map
    // sweeps that follow read them back into the members.
    UpdateData(FALSE);
    return true;
}

void CDLDataInput::OnInnerSolutionMap()
{
    if (!RunFullMap(1)) return;
    if (!CalculateInnerLoop()) {
        AfxMessageBox(kInnerLoopFailed);
        return;
    }
    // Reached only with a designed inner loop, which the outer stage needs for its plant. The
    // small map is built afterwards, so it takes its minimum phase margin from the new design.
    OpenOuterStage();
    UpdateInnerMapValidity();
    BuildSmallMap(1);
    Invalidate(FALSE);
}

void CDLDataInput::OnOuterSolutionMap()
{
    // Unlike the inner map, picking a point here designs nothing. m_modified stays set, so Start
    // calculations will accept the new point.
    if (!RunFullMap(2)) return;
    UpdateOuterMapValidity();
    BuildSmallMap(2);
    Invalidate(FALSE);
}

void CDLDataInput::OnLButtonUp(UINT flags, CPoint point)
{
    // The small maps are painted on the dialog itself, so a click is matched against their areas
    // here. The else lets one click open one map at most.
    if (m_innerMap.Contains(point) && m_innerMap.m_enabled) OnInnerSolutionMap();
    else if (m_outerMap.Contains(point) && m_outerMap.m_enabled) OnOuterSolutionMap();
    CDialog::OnLButtonUp(flags, point);
}

// ---- Painting ----

void CDLDataInput::DrawLoopLines(CDC& dc, int dpiX, int dpiY)
{
    // One row each for 96, 120 and 144 dots per inch. The rows are not scaled copies: 118 times
    // 1.25 is 147.5, yet the second row has 156. Another resolution therefore needs its own row,
    // and the column choice below must know it.
    static const int kX[3][11] = {
        {22, 44, 118, 198, 198, 198, 236, 259, 349, 413, 413},
        {29, 58, 156, 237, 253, 213, 251, 345, 388, 539, 499},
        {35, 74, 197, 277, 308, 228, 266, 432, 428, 666, 586},
    };
    static const int kY[3][8] = {
        {52, 152, 169, 186, 265, 323, 327, 412},
        {61, 161, 190, 229, 308, 398, 403, 488},
        {74, 174, 223, 287, 366, 498, 503, 589},
    };
    // X(1)..X(11) and Y(1)..Y(8): the column of the resolution, the first for any other.
    const int* xs = kX[dpiX == 120 ? 1 : dpiX == 144 ? 2 : 0];
    const int* ys = kY[dpiY == 120 ? 1 : dpiY == 144 ? 2 : 0];
    // The tables are addressed from 1, so X(3) at 96 dots per inch is xs[2], which is 118.
    const auto X = [xs](int i) { return xs[i - 1]; };
    const auto Y = [ys](int i) { return ys[i - 1]; };
    struct P {
        int x, y;
    };
    // Six separate polylines, with gaps where the picture buttons sit. At 96 dots per inch the
    // first runs (118,52), (22,52), (22,412), (44,412).
    const std::initializer_list<P> lines[] = {
        {{X(3), Y(1)}, {X(1), Y(1)}, {X(1), Y(8)}, {X(2), Y(8)}},
        {{X(4), Y(2)}, {X(4), Y(3)}, {X(5), Y(3)}, {X(5), Y(4)}},
        {{X(5), Y(5)}, {X(5), Y(6)}, {X(6), Y(6)}, {X(6), Y(7)}},
        {{X(7), Y(8)}, {X(8), Y(8)}},
        {{X(9), Y(1)}, {X(10), Y(1)}, {X(10), Y(4)}},
        {{X(10), Y(5)}, {X(10), Y(6)}, {X(11), Y(6)}, {X(11), Y(7)}},
    };
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    for (const auto& line : lines) {
        const P* p = line.begin();
        dc.MoveTo(p->x, p->y);
        for (++p; p != line.end(); ++p) dc.LineTo(p->x, p->y);
    }
    // The pen is local, so it must leave the device context before it is destroyed at the end of
    // this function.
    dc.SelectObject(old);
}

void CDLDataInput::OnPaint()
{
    CPaintDC dc(this);
    // With no brush, closed shapes drawn on this context keep their inside unfilled. The loop
    // lines come first and the maps after them, so a map covers any line it overlaps.
    dc.SelectStockObject(NULL_BRUSH);
    DrawLoopLines(dc, m_dpiX, m_dpiY);
    m_innerMap.Paint(dc);
    m_outerMap.Paint(dc);
}
