#pragma once
// The single-loop Type 3 design and the DC-DC double loop of the report and export tests.
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace dv::testing {

// The compensator keeps the carrier of the analog modulator: 1.8 V peak, 0 V valley, rise over a
// whole switching period of the buck (250 kHz).
inline void SetCarrier(CMetaFunci& compensator)
{
    compensator.m_K1 = 1.8;
    compensator.m_K2 = 0.0;
    compensator.m_K3 = 1 / 250000.0;
}

// A single-loop document on the voltage-mode buck with its default inputs, a 2.5 V / 3.3 V
// divider, a 1/1.8 gain modulator, R11 = 10 kΩ and the study range 10 Hz to 1 MHz.
inline std::unique_ptr<CCtrolDoc> SingleLoopDoc(int compensatorType, double fc, double PhM)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    VoltageModeBuckLoop(d, compensatorType, fc, PhM);
    SetCarrier(d.m_compensator);
    return doc;
}

// The digital PI (56) of the golden texts on the buck with its 2.5 V / 3.3 V divider: sampled at
// 250 kHz, floating-point coefficients, leading-edge DPWM loading the duty cycle a modulation
// period after its sample. With that delay a PI meets no margin above the output filter's
// resonance; at 200 Hz, below it, 100°.
inline void MakeDigitalPi(CDocDat& d)
{
    VoltageModeBuckLoop(d, 56, 200, 100);
    const double k = 2.5 / 3.3;
    const double divider[3] = {k, k * 3.3, 10000};
    d.m_sensor.SetParameters(18, 0, 3, divider);
    // Nsteps, tsync, Gmod, tdelay, Vmin, Vmax, Nbits, Fsamp, Vref_Digital, X, Y, DPWM, format.
    const double digital[13] = {4096, 4e-6, 2.442e-4, 6.667e-7, 0, 5, 12, 250000, 2457, 0, 15, 1, 0};
    ASSERT_EQ(d.m_compensator.SetParameters(56, 0, 13, digital), 1);
    d.m_compensator.m_type = 56;
    ASSERT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
}

// The same with round coefficients set after the design: b0..b2 = 0, 0.0123456789, -0.0120987654
// and a0..a2 = 0, 1, -1.
inline void MakeDigitalPiWithSetCoefficients(CDocDat& d)
{
    MakeDigitalPi(d);
    CDigitalCompAlgor& c = d.m_compensator.m_digitalComp;
    c.b0 = 0, c.b1 = 0.0123456789, c.b2 = -0.0120987654;
    c.a0 = 0, c.a1 = 1, c.a2 = -1;
}

// The Type 3 of the golden texts: K factor at 20 kHz with 60 degrees.
inline std::unique_ptr<CCtrolDoc> Type3Doc()
{
    auto doc = SingleLoopDoc(4, 20000, 60);
    EXPECT_EQ(doc->m_outerRecord.CalculateRegulator(0, 0, nullptr), 1);
    doc->MakeInputReport();
    doc->MakeOutputReport();
    return doc;
}

// A DC-DC double loop: the inner loop a current-mode buck with a Type 2, the outer loop on a
// plain plant that stands for the closed inner loop.
inline std::unique_ptr<CCtrolDoc> DoubleLoopDoc()
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignDoubleLoop;
    CDocDat& inner = doc->m_innerRecord;
    CurrentBuckLoop(inner, 17, 10000, 60);
    inner.m_values.loopKind = 1;
    SetCarrier(inner.m_compensator);
    CDocDat& outer = doc->m_outerRecord;
    std::unique_ptr<CPlant> plant(CreatePlant(3));
    plant->m_outerLoop = true;
    outer.SetPlant(*plant);
    outer.m_values.loopKind = 2;
    SetDivider(outer.m_sensor, 2.5 / 3.3, 3.3);
    SetCompensatorType(outer.m_compensator, 30, 10000, 2.5);
    return doc;
}

} // namespace dv::testing
