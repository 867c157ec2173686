#pragma once
// The reference buck's losses at 60 V and 40 W (40-60 V to 24 V, 40-60 W at 200 kHz, M100Vb,
// D100V10A, 96 uH on E25/13/7, one C22u63V, a 12.9 k / 1.5 k divider), term by term as computed
// by hand, with the subtotals, total, powers, largest term and efficiency they give.
#include "powerstage/Losses.h"

namespace dv::testing {

inline LossesValues ReferenceBuckLosses()
{
    LossesValues l;
    l.m_Topology = 3;
    l.m_PswCond = 13.5583e-3;
    l.m_PswSwitch = 206.551e-3;
    l.m_PswGate = 40e-3;
    l.m_PdCond = 445.422e-3;
    l.m_PdSwitch = 96e-3;
    l.m_PCap = 11.7187e-3;
    l.m_PLcopper = 42.4421e-3;
    l.m_PLcore = 88.8216e-3;
    l.m_PDivider = 40e-3;
    l.m_PswTotal = 260.1093e-3;
    l.m_PdTotal = 541.422e-3;
    l.m_PLTotal = 131.2637e-3;
    l.m_PTotal = 0.984513;
    l.m_Pin = 40.9845;
    l.m_Pout = 40;
    l.m_PMax = 445.422e-3;
    l.m_Efficiency = 97.5978;
    return l;
}

} // namespace dv::testing
