#include "threephase/Modulator.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "platform/base/Archive.h"

namespace {

constexpr int kInputsChanged = 45;
constexpr int kDialogRefresh = 69;

} // namespace

CModulator::CModulator(CConverter* owner) : CEntity(8, owner)
{
    Observe(0, entity_event::kModulatorChanged, {kDialogRefresh});
    Observe(0, entity_event::kDigitalChanged, {kDialogRefresh});
}

void CModulator::AssignFrom(const CEntity& other)
{
    CEntity::AssignFrom(other);
    if (const auto* same = dynamic_cast<const CModulator*>(&other)) {
        m_Vp = same->m_Vp;
        m_Nr = same->m_Nr;
    }
}

bool CModulator::IsDigitalDesign() { return GetOwner() && GetOwner()->IsDigital(); }

double CModulator::GetCarrierPeak() { return IsDigitalDesign() ? m_Nr : m_Vp; }

CString CModulator::GetName() { return "Modulator"; }

int CModulator::GetHelpId() { return IsDigitalDesign() ? 53 : 52; }

int CModulator::GetPictureId()
{
    CConverter* c = GetOwner();
    if (!c)
        return kDefaultPictureId;
    const bool d = c->IsDigital();
    if (c->IsModulatorPWM()) return d ? 403 : 401;
    if (c->IsModulatorSVPWM()) return d ? 404 : 402;
    if (c->IsModulatorDPWM1()) return d ? 409 : 410;
    if (c->IsModulatorDPWMMax()) return d ? 407 : 408;
    if (c->IsModulatorDPWMMin()) return d ? 405 : 406;
    return kDefaultPictureId;
}

void CModulator::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_Vp << m_Nr;
    } else {
        double vp, nr;
        ar >> vp >> nr;
        m_Vp = vp;
        m_Nr = nr;
    }
}

void CModulator::NotifyInputsChanged() { Notify(kInputsChanged); }

std::vector<CString> CModulator::GetInputNames()
{
    return {IsDigitalDesign() ? CString("Nr") : CString("Vp")};
}

std::vector<double*> CModulator::GetInputPtrs() { return {IsDigitalDesign() ? &m_Nr : &m_Vp}; }

std::vector<double> CModulator::GetDefaultValues() { return {10.0, 1024.0}; }

std::vector<double*> CModulator::GetAllValuePtrs() { return {&m_Vp, &m_Nr}; }
