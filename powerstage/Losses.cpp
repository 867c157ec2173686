#include "powerstage/Losses.h"

#include "core/AppState.h"

IMPLEMENT_SERIAL(CLosses, CObject, 1)

CLosses::CLosses() = default;

CLosses::~CLosses() = default;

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
    double* always[] = {&v.m_PswCond, &v.m_PswSwitch, &v.m_PswGate, &v.m_PdCond, &v.m_PdSwitch,
                        &v.m_PLcore, &v.m_PLcopper, &v.m_PTrCore, &v.m_PTrCopper, &v.m_PCap,
                        &v.m_PDivider, &v.m_Pin, &v.m_PswTotal, &v.m_PdTotal, &v.m_PLTotal,
                        &v.m_PTrTotal, &v.m_PTotal, &v.m_Pout, &v.m_PMax, &v.m_Efficiency,
                        &v.m_VinMin, &v.m_VinCtrl, &v.m_VinMax, &v.m_PoMin, &v.m_PoCtrl, &v.m_PoMax};
    for (double* p : always) io(*p);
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
    forEachStored(read, ar.GetFormatVersion(), false, [&](double& x) { ar >> x; });
    v = read;
}
