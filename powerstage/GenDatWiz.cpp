#include "powerstage/GenDatWiz.h"

#include "libs/zurorezor/Devices.h"
#include "plants/Plant.h"

CGenDatWiz::CGenDatWiz() = default;

CGenDatWiz::~CGenDatWiz() = default;

void CGenDatWiz::TakeMosfet(const CMosfet& m)
{
    m_strMosfetSel = m.Name;
    m_Rds_on = m.Rds_on;
    m_Qg = m.Qg;
    m_Qgs = m.Qgs;
    m_Qgd = m.Qgd;
    m_Vplateau = m.Vplateau;
    m_Rdriver = m.Rdriver;
    m_RG_int = m.RG_int;
    m_RG_ext = m.RG_ext;
    m_Vdd = m.Vdd;
}

void CGenDatWiz::TakeDiode(const CDiode& d)
{
    m_strDiodeSel = d.Name;
    m_VFo = d.VFo;
    m_Rd = d.Rd;
    m_VFp = d.VFp;
    m_tfr = d.tfr;
    m_Qrr = d.Qrr;
    m_trr = d.trr;
}
