/*
 * Copies, archives and evaluates the loss record of a power stage. Calculate first copies the
 * plant, operating values and ratios into members, then has IsDCM choose the conduction mode from
 * them, then runs ComputeTerms and finally ComputeTotals. Each step reads members written by the
 * one before, so the order matters. Serialize sends reading and writing through one list of
 * fields, which keeps both directions in the same order.
 */
#include "powerstage/Losses.h"

#include "core/AppState.h"

#include <algorithm>

IMPLEMENT_SERIAL(CLosses, CObject, 1)

CLosses::CLosses() = default;

CLosses::~CLosses() = default;

// Only the document's address is copied, so both records refer to the same document and neither
// owns it.
CLosses::CLosses(const CLosses& other) : CObject(), LossesValues(other), m_pDoc(other.m_pDoc) {}

CLosses& CLosses::operator=(const CLosses& other)
{
    if (this == &other) return *this;
    static_cast<LossesValues&>(*this) = other;
    m_pDoc = other.m_pDoc;
    return *this;
}

namespace {

// Each block of the record, in its stored order, with the file version it needs to be read.
template <class Values, class F>
void forEachStored(Values& v, int version, bool storing, F&& io)
{
    // The position in these arrays is the file format: no tag identifies a value, so reordering or
    // inserting one would shift everything read after it.
    double* always[] = {&v.m_PswCond, &v.m_PswSwitch, &v.m_PswGate, &v.m_PdCond, &v.m_PdSwitch,
                        &v.m_PLcore, &v.m_PLcopper, &v.m_PTrCore, &v.m_PTrCopper, &v.m_PCap,
                        &v.m_PDivider, &v.m_Pin, &v.m_PswTotal, &v.m_PdTotal, &v.m_PLTotal,
                        &v.m_PTrTotal, &v.m_PTotal, &v.m_Pout, &v.m_PMax, &v.m_Efficiency,
                        &v.m_VinMin, &v.m_VinCtrl, &v.m_VinMax, &v.m_PoMin, &v.m_PoCtrl, &v.m_PoMax};
    for (double* p : always) io(*p);
    // Versions gate reading only. A version 36 record stops after 26 + 3 = 29 values, a version 38
    // record yields all 43.
    if (!storing && version <= 31) return;
    double* lossPoint[] = {&v.m_VinLoss, &v.m_PoLoss, &v.m_Stored};
    for (double* p : lossPoint) io(*p);
    if (!storing && version <= 36) return;
    double* forward[] = {&v.m_PD3Cond, &v.m_PD3Switch, &v.m_PD2Cond, &v.m_PD2Switch,
                         &v.m_Reserved1, &v.m_Reserved2, &v.m_PD4Cond, &v.m_PD4Switch,
                         &v.m_PD3Total, &v.m_PD2Total, &v.m_Reserved3, &v.m_PD4Total};
    for (double* p : forward) io(*p);
    if (!storing && version <= 37) return;
    io(v.m_PSnubR);
    io(v.m_PSnubC);
}

} // namespace

void CLosses::Serialize(CArchive& ar)
{
    LossesValues& v = *this;
    if (ar.IsStoring()) {
        forEachStored(v, 0, true, [&](double& x) { ar << x; });
        return;
    }
    // Read into a copy so that a truncated record leaves this one as it was.
    LossesValues read = v;
    // The copy starts from the present values, not from defaults, so fields beyond the record's
    // version come back unchanged.
    forEachStored(read, ar.GetFormatVersion(), false, [&](double& x) { ar >> x; });
    v = read;
}

int CLosses::Calculate(const LossInputs& in)
{
    const LossDocumentInputs& doc = in.document;
    const LossDesignInputs& des = in.design;
    m_Topology = doc.plantType;
    m_PlantTs = doc.plantFsw == 0 ? 1 : 1 / doc.plantFsw;
    m_PlantVo = doc.plantVo;
    m_PlantVin = doc.plantVin;
    m_PlantL = doc.plantL;
    m_PlantRL = doc.plantRL;
    m_PlantC = doc.plantC;
    m_PlantRc = doc.plantRc;
    m_VinMin = doc.VinMin;
    m_VinCtrl = doc.VinCtrl;
    m_VinLoss = doc.VinLoss;
    m_VinMax = doc.VinMax;
    m_PoMin = doc.PoMin;
    m_PoCtrl = doc.PoCtrl;
    m_PoLoss = doc.PoLoss;
    m_PoMax = doc.PoMax;
    m_Fsw = des.fsw;
    m_Rho = des.rho;
    m_Mu0 = des.mu0;
    m_Ratio = m_Ratio31 = 0;
    if (m_Topology == OperatingPoint::kFlyback) {
        m_Ratio = des.nFlyback;
        // Turn counts are truncated, so 12.7 turns become 12. SwitchingLoss takes the forward's
        // current reflection from these whole numbers, not from m_Ratio.
        m_N1fly = static_cast<int>(des.primary.N);
        m_N2fly = static_cast<int>(des.secondary.N);
    } else if (m_Topology == OperatingPoint::kForward) {
        m_Ratio = des.n21;
        m_Ratio31 = des.n31;
        m_N1fw = static_cast<int>(des.fwPrimary.N);
        m_N2fw = static_cast<int>(des.fwSecondary.N);
    }
    // Must follow the plant and ratio assignments, which IsDCM reads, and precede ComputeTerms,
    // which picks its formulas by this flag.
    m_DCM = IsDCM(in, m_VinLoss, m_PoLoss);
    if (doc.designType != 1) return 0;
    if (!ComputeTerms(in)) return 0;
    return ComputeTotals();
}

int CLosses::IsDCM(const LossInputs& in, double V, double P) const
{
    // Vo²/P is the load resistance, so k = 2L/(R·Ts). A buck from 10 V to 5 V at 25 W has R = 1
    // ohm; with L = 1 µH and Ts = 10 µs, k = 0.2 lies below the critical 1 - 5/10 = 0.5, so it
    // runs discontinuous. With 4 µH, k = 0.8 and it is continuous.
    const double k = 2 * in.design.L / ((m_PlantVo * m_PlantVo / P) * m_PlantTs);
    const double vo = m_PlantVo;
    double critical = 0;
    switch (m_Topology) {
    case OperatingPoint::kBuck: critical = 1 - vo / V; break;
    case OperatingPoint::kBoost: {
        const double d = 1 - V / vo;
        critical = d * (1 - d) * (1 - d);
        break;
    }
    case OperatingPoint::kBuckBoost: critical = (V / (vo + V)) * (V / (vo + V)); break;
    case OperatingPoint::kFlyback: critical = (V / (m_Ratio * V + vo)) * (V / (m_Ratio * V + vo)); break;
    case OperatingPoint::kForward: critical = 1 - vo / (m_Ratio * V); break;
    default: break;
    }
    // Equality counts as continuous, and so does an unknown topology with positive k, since its
    // critical value stays 0.
    return critical > k ? 1 : 0;
}

int CLosses::ComputeTotals()
{
    const bool flyback = m_Topology == OperatingPoint::kFlyback;
    const bool forward = m_Topology == OperatingPoint::kForward;
    m_PMax = std::max({m_PswCond, m_PswSwitch, m_PswGate, m_PdCond, m_PdSwitch, m_PLcore, m_PLcopper, m_PCap,
                       m_PDivider});
    // The snubber's four terms count as one here because the efficiency chart draws them as one
    // bar, and it skips a bar larger than m_PMax. The forward's diode sums below are there for the
    // same reason.
    if (flyback) m_PMax = std::max(m_PMax, m_PD4Cond + m_PD4Switch + m_PSnubR + m_PSnubC);
    if (forward)
        m_PMax = std::max({m_PMax, m_PD3Cond, m_PD3Switch, m_PD2Cond, m_PD2Switch, m_PTrCore, m_PTrCopper,
                           m_PdCond + m_PD2Cond + m_PD3Cond, m_PdSwitch + m_PD2Switch + m_PD3Switch});
    // Terms that do not apply to the topology are 0, so their subtotals are too.
    m_PdTotal = m_PdSwitch + m_PdCond;
    m_PLTotal = m_PLcopper + m_PLcore;
    m_PswTotal = m_PswSwitch + m_PswCond + m_PswGate;
    m_PD4Total = m_PD4Switch + m_PD4Cond;
    m_PD3Total = m_PD3Switch + m_PD3Cond;
    m_PD2Total = m_PD2Switch + m_PD2Cond;
    m_PTrTotal = m_PTrCopper + m_PTrCore;
    m_PTotal = m_PdTotal + m_PswTotal + m_PLTotal + m_PCap + m_PDivider;
    if (flyback) m_PTotal += m_PD4Total + m_PSnubR + m_PSnubC;
    if (forward) m_PTotal += m_PTrTotal + m_PD3Total + m_PD2Total;
    // ComputeTerms built m_Pin as m_PoLoss plus these same losses, so this returns the losses
    // point's power, apart from rounding.
    m_Pout = m_Pin - m_PTotal;
    // Zero input power gives -1, which the clamp turns into 0 %. An input of 50 W with 5 W lost
    // gives 90 %.
    const double efficiency = m_Pin == 0 ? -1 : (m_Pin - m_PTotal) * 100 / m_Pin;
    m_Efficiency = std::clamp(efficiency, 0.0, 100.0);
    return 1;
}
