/*
 * Adds to the shared sensor block what only the current sensor has: its table of events, pictures
 * and labels, its update technique with the delay and update period that follow from it, and its
 * offset. The constructor hands the table to the base and turns outside changes into the sensor's
 * own events. Delay and period are worked out on each call from the owner's switching frequency,
 * so nothing stored here goes stale when that frequency changes.
 */
#include "threephase/SensorCurrent.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "platform/base/Archive.h"

#include <cstdint>

namespace {

// Filled by position, so the order must stay that of Profile: curve id, eight events, five
// pictures, the texts, then the default Fsc.
const CSensorBlock::Profile kProfile = {
    28,
    13, 19, 15, 16, 17, 18, 20, 21,
    615, 662, 654, 601, 602,
    "Current Sensor", "\tCurrent Transducer", "\tKct: Sensitivity (V/A)\t= ", "\tFct: Bandwidth (Hz)\t= ", "i",
    "Kct:Sensitivity (V/A)", "Fct:Bandwidth (Hz)", 200000.0,
};

} // namespace

CSensorCurrent::CSensorCurrent(CConverter* owner) : CSensorBlock(3, owner, kProfile)
{
    // Here 20 and 21 are the profile's inputs and response events, since the analog/digital switch
    // alters both the visible rows and the chain's response.
    Observe(0, entity_event::kDigitalChanged, {20, 21, 70});
    Observe(1, 7, {21});
}

void CSensorCurrent::AssignFrom(const CEntity& other)
{
    CSensorBlock::AssignFrom(other);
    if (const auto* same = dynamic_cast<const CSensorCurrent*>(&other)) {
        m_modulating = same->m_modulating;
        m_voffset = same->m_voffset;
    }
}

void CSensorCurrent::SetModulatingTechnique(int value)
{
    m_modulating = value;
    Notify(std::vector<int>{14, 21});
}

// Multisampling needs oversampling; dropping it goes back to single update before the filter type
// is looked at.
void CSensorCurrent::ChooseSamplingTechnique(int value)
{
    SetSamplingTechnique(value);
    // Tests the value just stored, so the setter above has to run first.
    if (m_fields.sampling != kSynchronized) return;
    if (m_modulating == kMultisamplingUpdate) SetModulatingTechnique(kSingleUpdate);
    if (m_fields.filterType == SensorChain::kFIRMovingAverage) SetDigitalFilterType(SensorChain::kIIRFirstOrder);
}

std::vector<CString> CSensorCurrent::GetModulatingChoices() const
{
    std::vector<CString> choices{"Single update", "Double update"};
    if (m_fields.sampling == kOversampling) choices.push_back("Multisampling update");
    return choices;
}

double CSensorCurrent::GetDelayAt(double Ts) const
{
    // With Ts = 100 us this gives 150 us for single update, 75 us for double update and, with Ns =
    // 4, 12.5 + 25 = 37.5 us for multisampling.
    switch (m_modulating) {
    case kSingleUpdate: return Ts * 0.5 + Ts;
    case kDoubleUpdate: return Ts * 0.25 + Ts * 0.5;
    default: return Ts / (2.0 * m_fields.Ns) + Ts / m_fields.Ns;
    }
}

double CSensorCurrent::GetDelay()
{
    if (!IsDigitalDesign())
        return 0.0;
    return GetDelayAt(1.0 / GetOwner()->GetFsw());
}

double CSensorCurrent::GetUpdatePeriodAt(double Ts) const
{
    // The technique decides here, not the sampling choice: oversampling with single update still
    // gives Ts, although the chain's digital filter then runs at Ts/Ns.
    switch (m_modulating) {
    case kSingleUpdate: return Ts;
    case kDoubleUpdate: return Ts * 0.5;
    default: return Ts / m_fields.Ns;
    }
}

double CSensorCurrent::GetUpdatePeriod()
{
    if (!IsDigitalDesign())
        return 0.0;
    return GetUpdatePeriodAt(1.0 / GetOwner()->GetFsw());
}

CString CSensorCurrent::GetName() { return "Current Sensor"; }

int CSensorCurrent::GetHelpId() { return 49; }

void CSensorCurrent::AddOwnRows(std::vector<Row>& rows) { rows.push_back({"Voffset (V)", &m_voffset, 0.0}); }

std::map<int, CInputInterface::ComboOption> CSensorCurrent::GetComboOptions()
{
    return {{kOptionSampling, {"Sampling Technique", {"Synchronized sampling", "Oversampling"}}},
            {kOptionModulating, {"Modulating Technique", {"Single update", "Double update", "Multisampling update"}}},
            {kOptionFilter, {"Digital Filter", {"IIR First order", "IIR Second order", "FIR Moving average"}}}};
}

std::vector<int> CSensorCurrent::GetComboIds()
{
    if (!IsDigitalDesign())
        return {};
    // The filter list appears only while the digital filter is switched on; the chosen type stays
    // stored meanwhile.
    if (m_fields.digitalFilter)
        return {kOptionSampling, kOptionModulating, kOptionFilter};
    return {kOptionSampling, kOptionModulating};
}

std::map<int, int> CSensorCurrent::GetComboSelections()
{
    return {{kOptionSampling, m_fields.sampling}, {kOptionModulating, m_modulating}, {kOptionFilter, m_fields.filterType}};
}

void CSensorCurrent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(m_fields.sampling) << std::int32_t(m_modulating) << std::int32_t(m_fields.filterType);
        SerializeFlags(ar);
        // The offset sits between Ft and the remaining shared values, and loading reads it at the
        // same place.
        ar << m_fields.Kt << m_fields.Ft << m_voffset;
        SerializeValuesAfterFt(ar);
        return;
    }
    // A short record leaves the block as it was.
    const Fields kept = m_fields;
    const int keptModulating = m_modulating;
    const double keptOffset = m_voffset;
    try {
        std::int32_t sampling, modulating, filterType;
        ar >> sampling >> modulating >> filterType;
        m_fields.sampling = sampling;
        m_modulating = modulating;
        m_fields.filterType = filterType;
        SerializeFlags(ar);
        ar >> m_fields.Kt >> m_fields.Ft >> m_voffset;
        SerializeValuesAfterFt(ar);
    } catch (...) {
        // The shared fields, the technique and the offset go back together, then the exception
        // travels on so that the caller learns the load failed.
        m_fields = kept;
        m_modulating = keptModulating;
        m_voffset = keptOffset;
        throw;
    }
}
