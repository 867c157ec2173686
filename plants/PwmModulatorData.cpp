#include "plants/PwmModulatorData.h"

#include "core/MetaFunci.h"
#include "plants/Plant.h"

void PwmModulatorData::SetDefaults(const CPlant* plant)
{
    if (!(m_Fsw > 0)) m_Fsw = 250000;
    if (plant) {
        m_Vp = plant->GetDefaultRampPeak();
        m_Vv = plant->GetDefaultRampValley();
        m_tr = plant->GetDeadTime(m_Fsw);
    } else {
        m_Vp = 3;
        m_Vv = 1;
        m_tr = 0.8 / m_Fsw;
    }
    m_setting1 = 10000;
    m_setting2 = 2.5;
    m_digital = 0;
    m_fs = CMetaFunci::kNotSet;
    m_bits = static_cast<int>(CMetaFunci::kNotSet);
    m_td = CMetaFunci::kNotSet;
    m_Gmod = 1.0;
    m_flag = false;
}
