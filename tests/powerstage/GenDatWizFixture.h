#pragma once
// The power-stage design tests' helpers: a design of the small database, scripted message boxes.
#include "powerstage/GenDatWiz.h"

#include "libs/zurorezor/Devices.h"
#include "tests/powerstage/DesignDatabase.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dv::testing {

inline constexpr double kPi = 3.14159265358979323846;

// Message boxes answered with their default button, their texts kept.
struct Boxes {
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : boxes.log) t.push_back(e.text.str());
        return t;
    }
};

struct Requirements {
    int topology;
    double VinMin, VinMax, Vo, PoMin, PoMax;
    double ripple = 0.05;
};

// A design of the small database in mode 0, not yet calculated.
inline std::unique_ptr<CGenDatWiz> Design(const Requirements& spec)
{
    auto w = std::make_unique<CGenDatWiz>();
    dv::testing::FillDesignDatabase(w->m_Selector);
    w->m_Topology = spec.topology;
    w->m_VinMin = spec.VinMin;
    w->m_VinMax = spec.VinMax;
    w->m_Vo = spec.Vo;
    w->m_PoMin = spec.PoMin;
    w->m_PoMax = spec.PoMax;
    w->m_Ripple = spec.ripple;
    w->m_Mode = 0;
    return w;
}

// Mode 1 with the design's own operating point and parts.
inline void UseTheseValues(CGenDatWiz& w)
{
    w.m_Mode = 1;
    w.m_VinCtrlUser = w.m_VinCtrl;
    w.m_PoCtrlUser = w.m_PoCtrl;
    w.m_FswUser = w.m_SwitchFreq;
    w.m_strMosfet = w.m_strMosfetSel;
    w.m_strDiode = w.m_strDiodeSel;
    w.m_strCapacitor = w.m_strCapacitorSel;
}

inline std::vector<std::string> Names(const CMosfetLst& l)
{
    std::vector<std::string> n;
    for (int i = 0; i < l.GetCount(); ++i) n.push_back(l.getMosfetPtr(i)->Name.str());
    return n;
}

inline std::vector<std::string> Names(const CDiodeLst& l)
{
    std::vector<std::string> n;
    for (int i = 0; i < l.GetCount(); ++i) n.push_back(l.getDiodePtr(i)->Name.str());
    return n;
}

// Vin 40-60 V, Vo 24 V, Po 40-60 W, 5 % ripple.
inline const Requirements kReferenceBuck{3, 40, 60, 24, 40, 60};

} // namespace dv::testing

#define EXPECT_REL(actual, expected, rel) EXPECT_NEAR(actual, expected, std::abs(expected) * (rel))
