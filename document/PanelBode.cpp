// The Bode magnitude and phase panels of the active loop (graphs 0 and 1 of its record).
#include "document/CtrolDoc.h"
#include "document/PanelStyle.h"

#include "core/CompensatorKinds.h"
#include "core/GraphicInterface.h"
#include "core/NumericHelpers.h"
#include "loopdesign/ClassicElements.h"
#include "loopdesign/method/MethodRules.h"
#include "plants/Plant.h"
#include "libs/orvand/LoadFunciVectors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using V = DocDatValues;

// The curves the panels can show.
enum Curve {
    cG, cK, cR, cRz, cKR, cA, cT, cTz, cCL, cCLz, cGvvOl, cZoOl, cGiLviOl, cGiLioOl, cGiDviOl, cGvv, cZo,
    cGiLvi, cGiLio, cZiOl, cZi, cGi2viOl, cGi2vi, kCurveCount
};

enum class Source { Set, Sensor, Compensator, KR, Rz, Tz, CLz };

struct CurveRow {
    Curve curve;
    const char* symbol;
    Source source;
    int id;          // function id in the filled set, or of the computed element
    int fallbackId;  // tried when the set has no curve of `id`; 0 none
    int translation; // index of the document's phase translation; -1 none
    const char* magnitudeName; // computed curves only
    const char* phaseName;
    COLORREF color;
    int mergedKind;  // merged curves drawn after this one; -1 none
};

// In series order. The title lists the same symbols in kTitleOrder.
constexpr CurveRow kRows[] = {
    {cG, "G", Source::Set, 1, 0, 0, "", "", 0, 0},
    {cK, "K", Source::Sensor, 21, 0, 1, "K(s)(dB)", "K(s)phase", 0xFF, 1},
    {cA, "A", Source::Set, 39, 48, 5, "", "", 0, 2},
    {cR, "R", Source::Compensator, 22, 0, 2, "R(s)(dB)", "R(s)phase", 0xFF0000, 3},
    {cKR, "KR", Source::KR, 0, 0, 4, "KR(s)(dB)", "KR(s)phase", 0x800000, 4},
    {cT, "T", Source::Set, 40, 49, 6, "", "", 0, 5},
    {cCL, "CL", Source::Set, 41, 50, 8, "", "", 0, 6},
    {cRz, "Rz", Source::Rz, 0, 0, 3, "R(s)(dB)", "R(z)(deg)", 0xFF9696, 7},
    {cTz, "Tz", Source::Tz, 0, 0, 7, "T(z)(dB)", "T(z)(deg)", 0xFF96FF, 8},
    {cCLz, "CLz", Source::CLz, 0, 0, 9, "CL(z)(dB)", "CL(z)(deg)", 0x9E9ED4, 9},
    {cGvvOl, "Gvv_ol", Source::Set, 2, 19, 10, "", "", 0, -1},
    {cZoOl, "Zo_ol", Source::Set, 3, 20, 11, "", "", 0, -1},
    {cGiLviOl, "GiLvi_ol", Source::Set, 4, 0, 12, "", "", 0, -1},
    {cGiLioOl, "GiLio_ol", Source::Set, 5, 0, 13, "", "", 0, -1},
    {cGiDviOl, "GiDvi_ol", Source::Set, 6, 0, 14, "", "", 0, -1},
    {cGvv, "Gvv", Source::Set, 42, 51, 15, "", "", 0, -1},
    {cZo, "Zo", Source::Set, 43, 52, 16, "", "", 0, -1},
    {cGiLvi, "GiLvi", Source::Set, 44, 0, 17, "", "", 0, -1},
    {cGiLio, "GiLio", Source::Set, 45, 0, 18, "", "", 0, -1},
    {cZi, "Zi", Source::Set, 47, 53, -1, "", "", 0, -1},
    {cZiOl, "Zi_ol", Source::Set, 8, 0, -1, "", "", 0, -1},
    {cGi2viOl, "Gi2vi_ol", Source::Set, 7, 0, -1, "", "", 0, -1},
    {cGi2vi, "Gi2vi", Source::Set, 46, 0, -1, "", "", 0, -1},
};

constexpr Curve kTitleOrder[] = {cG, cK, cR, cRz, cKR, cA, cT, cTz, cCL, cCLz, cGvvOl, cZoOl, cGiLviOl,
                                 cGiLioOl, cGiDviOl, cGvv, cZo, cGiLvi, cGiLio, cZiOl, cZi, cGi2viOl, cGi2vi};

constexpr int kMergedGeneric = 10;
// The analog loop's curves beside those of the loop that runs digitally.
constexpr const char* kAnalogSuffix = " analog";
// Markers of the compensator frequencies fz1, fz2, fp1, fp2, fi: point style and colour.
constexpr int kMarkerStyle[5] = {0, 1, 0, 1, 0};
constexpr COLORREF kMarkerColor[5] = {0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF6464};
// The loop gain T in the plant's function catalogue.
constexpr int kLoopGainId = 40;
// The boost PFC with resistive load, whose double-line-frequency ripple is marked.
constexpr int kBoostPfcResistive = 52;

const char* SymbolOf(Curve c)
{
    for (const CurveRow& r : kRows)
        if (r.curve == c) return r.symbol;
    return "";
}

bool HasNumerator(const CDocDat& d, int index) { return !d.m_trafunci.m_fun[index].IsNumZero(); }

// Which curves are shown: their flag set and their data at hand.
std::array<bool, kCurveCount> ShownCurves(const CDocDat& d)
{
    const V& v = d.m_values;
    const bool plant = d.GetPlant() && !d.GetPlant()->IsEmpty();
    const bool sensor = !d.m_sensor.IsEmpty();
    const bool comp = !d.m_compensator.IsEmpty();
    auto loop = [&](int k) { return v.showLoop[static_cast<size_t>(k)] != 0; };
    auto more = [&](int k) { return v.additionalShow[static_cast<size_t>(k)] != 0; };
    std::array<bool, kCurveCount> s{};
    s[cG] = v.showG && plant;
    s[cK] = v.showK && sensor;
    s[cR] = loop(V::kShowR) && comp;
    // The digital curves of a compensator that runs digitally, as its digital version or by design;
    // a digital flag left on a compensator that became an equation draws nothing.
    const bool digital = comp && (RunsAsDigitalVersion(d.m_compensator) || IsDigitalCompensator(d.m_compensator.m_type));
    s[cRz] = loop(V::kShowDigitalR) && digital;
    s[cKR] = loop(V::kShowKR) && sensor && comp;
    s[cA] = loop(V::kShowA) && comp;
    s[cT] = loop(V::kShowT) && comp;
    s[cTz] = loop(V::kShowDigitalT) && digital;
    s[cCL] = loop(V::kShowCL) && comp;
    s[cCLz] = loop(V::kShowDigitalCL) && digital;
    // A design run digitally shows the loop that runs wherever its analog loop is shown: Tz beside
    // T and CLz beside CL.
    if (d.RunsDigitalVersion()) {
        s[cTz] = s[cTz] || s[cT];
        s[cCLz] = s[cCLz] || s[cCL];
    }
    s[cGvvOl] = more(V::kShowGvv);
    s[cZoOl] = more(V::kShowGvi);
    s[cGiLviOl] = more(V::kShowGiLvi) && HasNumerator(d, 4);
    s[cGiLioOl] = more(V::kShowGiLio) && HasNumerator(d, 3);
    s[cGiDviOl] = more(V::kShowGiDvi) && HasNumerator(d, 4);
    s[cGvv] = more(V::kShowGtvvi);
    s[cZo] = more(V::kShowGtvio);
    s[cGiLvi] = more(V::kShowGtivi) && HasNumerator(d, 2);
    s[cGiLio] = more(V::kShowGtiio) && HasNumerator(d, 2);
    s[cZiOl] = more(V::kShowZiOl);
    s[cZi] = more(V::kShowZi);
    s[cGi2viOl] = more(V::kShowGi2viOl);
    s[cGi2vi] = more(V::kShowGi2viCl);
    return s;
}

// Loads one series pair with the same name for both.
void LoadPair(CGrafi& mag, CGrafi& phase, int k, int n, const double* x, const double* m, const double* p,
              const CString& magName, const CString& phaseName, COLORREF magColor, COLORREF phaseColor,
              int tipo)
{
    CFunci* a = mag.getPtrFunci(k);
    CFunci* b = phase.getPtrFunci(k);
    a->LoadFunci(n, x, m);
    b->LoadFunci(n, x, p);
    a->setName(magName);
    b->setName(phaseName);
    a->setColor(magColor);
    b->setColor(phaseColor);
    a->setTipoGraf(tipo);
    b->setTipoGraf(tipo);
}

} // namespace

int CCtrolDoc::BuildBodeGraphs(int n)
{
    if (!GetActiveDocDat() || n < 2 || n > kMaxPanelPoints) return 0;
    CGraphicsSetData set;
    return FillBodePanels(n, &set);
}

int CCtrolDoc::FillBodePanels(int n, CGraphicsSetData* set)
{
    CDocDat& d = *GetActiveDocDat();
    UpdateStatusBar(TRUE);

    const int mergedGeneric = CountImportedKind10(d);
    CGrafi& mag = d.m_graphs[CDocDat::kGraphBodeMagnitude];
    CGrafi& phase = d.m_graphs[CDocDat::kGraphBodePhase];
    mag.ResetContent();
    phase.ResetContent();

    const std::array<bool, kCurveCount> shown = ShownCurves(d);
    bool any = false;
    for (bool s : shown) any = any || s;
    const bool showGeneric = d.m_values.additionalShow[V::kShowImported] != 0 && mergedGeneric > 0;
    if (!any && !showGeneric) return 0;

    CString list;
    for (Curve c : kTitleOrder)
        if (shown[c]) list += CString(SymbolOf(c)) + ", ";
    if (list.GetLength() >= 2) list = list.Left(list.GetLength() - 2);

    // The plant's curves and the loop functions that the shown rows take from the set, on n
    // log-spaced frequencies.
    std::vector<int> wanted;
    for (const CurveRow& r : kRows) {
        if (!shown[r.curve] || r.source != Source::Set) continue;
        wanted.push_back(r.id);
        if (r.fallbackId != 0) wanted.push_back(r.fallbackId);
    }
    CPlant* plant = d.GetPlant();
    const double fmin = d.m_dat.fmin;
    const double fmax = d.m_dat.fmax;
    // The loop of a digital compensator is sampled: its curves end at half the sampling frequency.
    const double loopTop = d.LoopTopFrequency();
    if (plant) {
        FillBodeGraphics(*set, *plant, n, fmin, fmax, &wanted);
        FillBodeGraphicsWithDesign(*set, *plant, &d, &m_innerRecord, n, fmin, loopTop, &wanted);
    }
    const bool haveSet = set->getNumGraphics() >= 2 && set->getNumFunctions(0) > 0;

    const CString xTitle = set->getNumGraphics() > 0 ? set->getXLabel(0) : CString();
    const int xLog = set->getNumGraphics() > 0 && set->isLogX(0) ? 1 : 0;
    // A loop that runs digitally and is unstable says so where its curves are.
    const bool running = d.RunsDigitalVersion();
    const loop_analysis::LoopAnalysis runningLoop = running ? d.AnalyseDigitalVersion() : loop_analysis::LoopAnalysis{};
    const CString unstable = running && !runningLoop.Stable()
                                 ? ": " + method::DigitalUnstableShort(runningLoop.unstablePoles, runningLoop.finite)
                                 : CString();
    ApplyPanelStyle(mag, panel_style::kBode, list + " (dB)" + " vs frequency" + unstable, xTitle, xLog, list + " (dB)");
    ApplyPanelStyle(phase, panel_style::kBode, list + " (deg)" + " vs frequency", xTitle, xLog, list + " (deg)");

    // Series count: each shown curve, the merged curves of the first ten rows' kinds, and the
    // imported generic ones.
    std::array<int, 11> mergedOfKind{};
    for (int i = 0; i < d.m_mergedCurves.GetCount(); ++i) {
        const int kind = d.m_mergedCurves.getFunMerPtr(i)->GetType();
        if (kind >= 0 && kind <= kMergedGeneric) ++mergedOfKind[static_cast<size_t>(kind)];
    }
    int count = 0;
    for (const CurveRow& r : kRows)
        if (shown[r.curve]) count += 1 + (r.mergedKind >= 0 ? mergedOfKind[static_cast<size_t>(r.mergedKind)] : 0);
    if (showGeneric) count += mergedGeneric;
    mag.AllocNumFuncis(count);
    phase.AllocNumFuncis(count);

    // The grid of the computed curves; its last point is fmax itself, not a rounded power of ten.
    const double lmin = std::log10(fmin);
    const double lmax = std::log10(fmax);
    const double step = (lmax - lmin) / (n - 1);
    std::vector<double> grid(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) grid[static_cast<size_t>(i)] = std::pow(10.0, lmin + i * step);
    grid.back() = fmax;
    // The digital curves repeat themselves above half the sampling frequency, mirrored: they end
    // there, on a grid of their own when that is below fmax.
    double fs = d.m_compensator.m_digitalParams[7];
    if (!(fs > 0)) fs = d.m_compensator.m_fs;
    std::vector<double> digitalGrid = grid;
    if (fs > 0 && fmax > fs / 2) {
        const double top = fs / 2;
        digitalGrid.clear();
        if (top > fmin) {
            const double ltop = std::log10(top);
            for (int i = 0; i < n; ++i) digitalGrid.push_back(std::pow(10.0, lmin + i * (ltop - lmin) / (n - 1)));
            digitalGrid.back() = top;
        }
    }

    int k = 0;
    auto translate = [&](int index, double* p, int m) {
        if (index < 0) return;
        const double t = m_phaseTranslation[static_cast<size_t>(index)];
        if (t != 0)
            for (int i = 0; i < m; ++i) p[i] += t;
    };
    auto addMerged = [&](int kind) {
        for (int i = 0; i < d.m_mergedCurves.GetCount(); ++i) {
            const CFunMer* m = d.m_mergedCurves.getFunMerPtr(i);
            if (m->GetType() != kind) continue;
            // The stored curve stays as it was read; only the drawn copy is unwrapped.
            std::vector<double> p = m->Phases();
            UnwrapPhase(p);
            const int c = m->GetCount();
            LoadPair(mag, phase, k, c, m->Frequencies().data(), m->Magnitudes().data(), p.data(), CString(),
                     CString(), m->GetColor(), m->GetColor(), CFunci::kLine);
            ++k;
        }
    };

    for (const CurveRow& r : kRows) {
        if (!shown[r.curve]) continue;
        switch (r.source) {
        case Source::Set: {
            int c = haveSet ? set->FindFunction(0, r.id) : -1;
            if (c < 0 && r.fallbackId != 0 && haveSet) c = set->FindFunction(0, r.fallbackId);
            if (c >= 0) {
                // The plant's curves span fmin to fmax; a sampled loop's end at half its sampling
                // frequency.
                const std::vector<double>& x = *set->getXptr(0, c);
                std::vector<double> p = *set->getYptr(1, c);
                translate(r.translation, p.data(), static_cast<int>(p.size()));
                const int m = static_cast<int>(std::min({x.size(), p.size(), set->getYptr(0, c)->size()}));
                // Beside the loop that runs, the analog loop is named as such.
                const CString name = running && (r.curve == cT || r.curve == cCL) ? set->getName(0, c) + kAnalogSuffix
                                                                                  : set->getName(0, c);
                LoadPair(mag, phase, k, m, x.data(), set->getYptr(0, c)->data(), p.data(), name, name,
                         set->getColor(0, c), set->getColor(0, c), set->getTipoGraf(0, c));
            }
            // A curve the set lacks stays an empty series.
            break;
        }
        case Source::Sensor:
        case Source::Compensator:
        case Source::KR: {
            std::vector<double> m(static_cast<size_t>(n)), p(static_cast<size_t>(n));
            if (r.source == Source::Sensor) {
                CloneSensor(d.m_sensor)->getBode(r.id, grid, m, p);
            } else if (r.source == Source::Compensator) {
                CloneCompensatorOld(d.m_compensator)->getBode(r.id, grid, m, p);
            } else {
                for (int i = 0; i < n; ++i) {
                    m[static_cast<size_t>(i)] = d.GetKRModdB(grid[static_cast<size_t>(i)]);
                    p[static_cast<size_t>(i)] = d.GetKRArg(grid[static_cast<size_t>(i)]);
                }
            }
            UnwrapPhase(p);
            translate(r.translation, p.data(), n);
            LoadPair(mag, phase, k, n, grid.data(), m.data(), p.data(), r.magnitudeName, r.phaseName, r.color,
                     r.color, CFunci::kLine2);
            break;
        }
        case Source::Rz:
        case Source::Tz:
        case Source::CLz: {
            auto magAt = [&](double f) {
                return r.source == Source::Rz ? d.m_compensator.getQuantizedMagnitude(f)
                       : r.source == Source::Tz ? d.GetTzModdB(f) : d.GetCLzModdB(f);
            };
            auto argAt = [&](double f) {
                return r.source == Source::Rz ? d.m_compensator.getQuantizedPhase(f)
                       : r.source == Source::Tz ? d.GetTzArg(f) : d.GetCLzArg(f);
            };
            const int m = static_cast<int>(digitalGrid.size());
            std::vector<double> ym(digitalGrid.size()), yp(digitalGrid.size());
            for (int i = 0; i < m; ++i) {
                ym[static_cast<size_t>(i)] = magAt(digitalGrid[static_cast<size_t>(i)]);
                yp[static_cast<size_t>(i)] = argAt(digitalGrid[static_cast<size_t>(i)]);
            }
            UnwrapPhase(yp);
            translate(r.translation, yp.data(), m);
            LoadPair(mag, phase, k, m, digitalGrid.data(), ym.data(), yp.data(), r.magnitudeName, r.phaseName, r.color,
                     r.color, CFunci::kLine2);
            break;
        }
        }
        ++k;
        if (r.mergedKind >= 0) addMerged(r.mergedKind);
    }
    if (showGeneric) addMerged(kMergedGeneric);

    // The ripple at twice the line frequency of a boost PFC fed from the 50 or 60 Hz mains.
    if (m_designType == kDesignPfc) {
        const CPlant* inner = m_innerRecord.GetPlant();
        if (inner && inner->m_type == kBoostPfcResistive && (inner->m_fline == 50.0 || inner->m_fline == 60.0)) {
            mag.AddVertLineG(2 * inner->m_fline, 1, 2, 0x9BFF, CString());
            phase.AddVertLineG(2 * inner->m_fline, 1, 2, 0x9BFF, CString());
        }
    }

    // The crossover and where the compensator's zeros, poles and integrator sit on T.
    if (shown[cT]) {
        // The crossing of the loop that runs, when it runs digitally and crosses.
        const double fc = running && !runningLoop.crossings.empty() ? runningLoop.Least().Fc : d.m_dat.getFc();
        mag.AllocateVertLines(1);
        mag.setVertLine(0, fc, CString());
        phase.AllocateVertLines(1);
        phase.setVertLine(0, fc, CString());
        const std::array<double, 5>& f = d.m_values.savedManualFreqs;
        int inRange = 0;
        for (double x : f)
            if (x >= fmin && x <= loopTop) ++inRange;
        if (inRange == 0) {
            mag.DeallocatePuntos();
        } else {
            mag.AllocatePuntos(inRange);
            int p = 0;
            for (size_t i = 0; i < f.size(); ++i) {
                if (!(f[i] >= fmin && f[i] <= loopTop)) continue;
                const double y = plant ? plant->GetModdB(kLoopGainId, f[i], &m_outerRecord, &m_innerRecord) : 0.0;
                mag.setPunto(p++, f[i], y, kMarkerStyle[i], kMarkerColor[i]);
            }
        }
    } else {
        mag.DeallocateVertLines();
        mag.DeallocatePuntos();
    }

    mag.AllocateHorzLines(1);
    mag.setHorzLine(0, 0.0, CString("0 dB"));
    phase.AllocateHorzLines(1);
    phase.setHorzLine(0, -180.0, CString("-180\xBA"));

    mag.CalMinMaxDivMayMen();
    if (m_phaseReadoutSet)
        phase.CalMinMaxDivMayMenImponeLasCotasY(m_phaseReadout, m_phaseReadout2);
    else
        phase.CalMinMaxDivMayMen();
    mag.setEnablePaint(1);
    phase.setEnablePaint(1);
    return 1;
}
