#pragma once
// A small component database for the power-stage design tests: four conductors, three
// capacitors, four diodes and five MOSFETs (one of each kind with a figure not given), three core
// geometries and three materials, in this order. Values as a data sheet gives them (mm, mm², µF,
// nC), converted to SI here.
#include "libs/zurorezor/SeleAlgor.h"

namespace dv::testing {

inline void FillDesignDatabase(CSeleAlgor& s)
{
    constexpr double mm = 1e-3, mm2 = 1e-6, uF = 1e-6, nC = 1e-9, ns = 1e-9;
    s.m_ConductorLst.AddConductor("AWG22", 1.0, .644 * mm, .7 * mm);
    s.m_ConductorLst.AddConductor("Litz60x0.1", 60.0, .1 * mm, 1.1 * mm);
    s.m_ConductorLst.AddConductor("Litz100x0.1", 100.0, .1 * mm, 1.4 * mm);
    s.m_ConductorLst.AddConductor("Litz200x0.1", 200.0, .1 * mm, 1.9 * mm);

    s.m_CapacitorLst.AddCapacitor("C47u35V", 35.0, 47 * uF, .15, .4);
    s.m_CapacitorLst.AddCapacitor("C22u63V", 63.0, 22 * uF, .6, .25);
    s.m_CapacitorLst.AddCapacitor("C100u100V", 100.0, 100 * uF, 1.1, .12);

    // VFo, Rd, VFp, tfr, Qrr, trr, Ifav, Vrrm
    s.m_DiodeLst.AddDiode("D60V3A", .4, .05, 0.0, 0.0, 2 * nC, 5 * ns, 3.0, 60.0);
    s.m_DiodeLst.AddDiode("D100V3A", .45, .05, 0.0, 0.0, 3 * nC, 5 * ns, 3.0, 100.0);
    s.m_DiodeLst.AddDiode("D100V10A", .42, .015, 0.0, 0.0, 8 * nC, 8 * ns, 10.0, 100.0);
    s.m_DiodeLst.AddDiode("D100V5A-nodata", .5, .04, 0.0, 0.0, -1.0, -1.0, 5.0, 100.0);

    // Rds_on, Qg, Qgs, Qgd, Vplateau, Rdriver, RG_int, RG_ext, Vdd, Vdss, Id
    s.m_MosfetLst.AddMosfet("M60V", .01, 30 * nC, 8 * nC, 6 * nC, 4.5, 2.0, 1.0, 3.3, 10.0, 60.0, 40.0);
    s.m_MosfetLst.AddMosfet("M100Va", .06, 25 * nC, 8 * nC, 8 * nC, 4.5, 2.0, 1.5, 3.3, 10.0, 100.0, 20.0);
    s.m_MosfetLst.AddMosfet("M100Vb", .012, 20 * nC, 6 * nC, 5 * nC, 4.6, 2.0, 1.0, 3.3, 10.0, 100.0, 40.0);
    s.m_MosfetLst.AddMosfet("M100V-nodata", .02, 40 * nC, 10 * nC, 8 * nC, 4.6, -1.0, 1.0, 3.3, 10.0, 100.0, 30.0);
    s.m_MosfetLst.AddMosfet("M650V", .19, 45 * nC, 10 * nC, 15 * nC, 5.5, 2.0, .9, 4.7, 12.0, 650.0, 20.0);

    // Ae, Wa (mm²), le, lm, lw (mm); the core factor is le/Ae and the volume Ae·le.
    const auto core = [&](const char* name, double Ae, double Wa, double le, double lm, double lw) {
        s.m_CoreLst.AddCore(name, Ae * mm2, Wa * mm2, le * mm, (le * mm) / (Ae * mm2), Ae * mm2 * le * mm, lm * mm,
                            lw * mm);
    };
    core("E32/16/9", 83, 105, 74, 60, 20);
    core("E20/10/6", 32, 45, 46, 38, 12);
    core("E25/13/7", 52, 61, 57.5, 48, 10);

    // Bsat, muini, Kc, alfa, beta
    s.m_FerromagLst.AddFerromag("3f3", .37, 2000.0, 18000.0, 1.6, 2.5);
    s.m_FerromagLst.AddFerromag("3C94", .38, 2300.0, 50000.0, 1.4, 2.8);
    s.m_FerromagLst.AddFerromag("3C90", .38, 2300.0, 80000.0, 1.4, 2.8);
    s.m_ZurorezorLoaded = 1;
}

} // namespace dv::testing
