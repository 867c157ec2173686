/*
 * Gives the shared sensor base what is particular to the output voltage: a constant profile, the
 * events it follows, its combo lists and the layout of its record. Which lists appear depends on
 * the design's domain and the digital filter flag, while the selections are handed back for both
 * lists regardless. Storing and loading walk the same sequence of fields, so a change on one side
 * has to be made on the other.
 */
#include "threephase/SensorVoltageVo.h"

#include "blocks/Converter.h"
#include "blocks/EntityEvents.h"
#include "platform/base/Archive.h"

#include <cstdint>

namespace {

const CSensorBlock::Profile kProfile = {
    30,
    25, 30, 26, 27, 28, 29, 31, 32,
    715, 763, 755, 0, 0,
    "Output Voltage Sensor", "\tIsolated Voltage Sensor", "\tKvs: Gain\t\t= ", "\tFvs: Bandwidth (Hz)\t= ", "v",
    "Kvs:Gain", "Fvs:Bandwidth (Hz)", 50000.0,
};

} // namespace

CSensorVoltageVo::CSensorVoltageVo(CConverter* owner) : CSensorBlock(5, owner, kProfile)
{
    Observe(0, entity_event::kDigitalChanged, {31, 32, 72});
    Observe(1, 7, {32});
    Observe(3, 14, {32});
}

// Without a converter the answer is false.
bool CSensorVoltageVo::IsSingleUpdateForChain() { return GetOwner() && GetOwner()->IsSingleUpdate(); }

CString CSensorVoltageVo::GetName() { return "Output Voltage Sensor"; }

int CSensorVoltageVo::GetHelpId() { return 51; }

int CSensorVoltageVo::GetPictureCount() { return 3; }

std::map<int, CInputInterface::ComboOption> CSensorVoltageVo::GetComboOptions()
{
    return {{kOptionSampling, {"Sampling Technique", {"Synchronized sampling", "Oversampling"}}},
            {kOptionVoFilter, {"Digital Filter", {"IIR First order", "IIR Second order", "FIR Moving average"}}}};
}

std::vector<int> CSensorVoltageVo::GetComboIds()
{
    // The filter list needs both a digital design and the digital filter flag.
    if (!IsDigitalDesign())
        return {};
    if (m_fields.digitalFilter)
        return {kOptionSampling, kOptionVoFilter};
    return {kOptionSampling};
}

std::map<int, int> CSensorVoltageVo::GetComboSelections()
{
    return {{kOptionSampling, m_fields.sampling}, {kOptionVoFilter, m_fields.filterType}};
}

void CSensorVoltageVo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(m_fields.sampling) << std::int32_t(m_fields.filterType);
        SerializeFlags(ar);
        ar << m_fields.Kt << m_fields.Ft;
        SerializeValuesAfterFt(ar);
        return;
    }
    // A short record leaves the block as it was.
    const Fields kept = m_fields;
    // The helpers are handed only the archive, so reading goes straight into the block; on an
    // exception the copy comes back whole and the exception goes on to the caller.
    try {
        std::int32_t sampling, filterType;
        ar >> sampling >> filterType;
        m_fields.sampling = sampling;
        m_fields.filterType = filterType;
        SerializeFlags(ar);
        ar >> m_fields.Kt >> m_fields.Ft;
        SerializeValuesAfterFt(ar);
    } catch (...) {
        m_fields = kept;
        throw;
    }
}
