#pragma once
// A document holding the reference buck's complete design, as the "Modify Data" dialog finds it
// after a design: 40-60 V to 24 V, 40-60 W, 200 kHz, 96 uH with a 15 mOhm winding, one C22u63V,
// M100Vb and D100V10A, a Type 3 compensator, a 12.9 k / 1.5 k divider, and its losses at 60 V and
// 40 W term by term.
#include "document/CtrolDoc.h"
#include "tests/loopdesign/LoopDesignFixture.h"
#include "tests/powerstage/ReferenceLosses.h"

#include <memory>

namespace dv::testing {

inline std::unique_ptr<CCtrolDoc> ReferenceDoc()
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    VoltageModeBuckLoop(d, 4, 13852.66, 45,
                        {{kVin, 50}, {kRL, 0.0150002}, {kL, 96e-6}, {kRc, 0.25}, {kC, 22e-6}, {kPo, 50},
                         {kFsw, 200e3}, {kVo, 24}});
    d.CalculateRegulator(0, 0, nullptr);
    d.m_sensor.m_Jn[0] = 12900;
    d.m_sensor.m_Jn[1] = 1500;

    static_cast<LossesValues&>(d.m_losses) = ReferenceBuckLosses();

    CompleteDesignResults& r = doc->m_completeDesignResults;
    r.values = {40, 50, 60, 60, 40, 50, 40, 60, 0.05, 24}; // the ripple of 5 % as the fraction it is kept as
    r.moreValues = {96e-6, 22e-6, 200e3};
    r.mosfetName = "M100Vb";
    r.diodeName = "D100V10A";
    r.thirdPartName = "C22u63V";
    r.options = {0, 1, 0};
    doc->m_completeDesignDone = 1;

    CGenDatWiz& g = doc->m_completeDesign;
    g.m_strMosfetSel = "M100Vb";
    g.m_strDiodeSel = "D100V10A";
    CSeleAlgor& s = g.m_Selector;
    s.m_CapC = 0.390625e-6;
    s.m_CapV = 24;
    s.m_CapI = 0.216506;
    s.m_CapName = "C22u63V";
    s.m_CapParallel = 1;
    s.m_CapCr = 22e-6;
    s.m_CapVr = 63;
    s.m_CapIr = 0.6;
    s.m_CapESR = 0.25;
    s.m_MaterialName = "3C90";
    s.m_CoreName = "E25/13/7";
    s.m_CoreGap = 108.413; // µm, as the selector keeps it
    s.m_CondName = "Litz100x0.1";
    return doc;
}

} // namespace dv::testing
