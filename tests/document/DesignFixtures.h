#pragma once
// Designs of every classic type built through the input and calculation chain: a voltage-mode
// buck single loop (Type 3, digital PI), the DC-DC double loop, the PFC double loop and peak
// current mode.
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace dv::testing {

struct Loop {
    CMetaFunci sensor, modulator, compensator;
};

inline Loop VoltageLoop(int compensatorType)
{
    Loop l;
    SetDivider(l.sensor, 2.5 / 3.3, 3.3);
    SetGain(l.modulator, 1 / 1.8);
    SetCompensatorType(l.compensator, compensatorType, 10000, 2.5);
    return l;
}

inline std::unique_ptr<CCtrolDoc> NewDoc(int type)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = type;
    return doc;
}

// Single loop, voltage-mode buck with a Type 3 at 20 kHz and 60°.
inline std::unique_ptr<CCtrolDoc> Type3Design()
{
    auto doc = NewDoc(CCtrolDoc::kDesignSingleLoop);
    const Loop l = VoltageLoop(4);
    EXPECT_EQ(doc->SetInputDataSL(*DefaultPlant(3), l.sensor, l.compensator, l.modulator, 20000, 1e6, 10, 60, 0, 0), 1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
    return doc;
}

// Single loop with a digital PI sampled at the switching frequency (250 kHz), floating-point
// coefficients, at 20 kHz with 30° (the buck lags by 136° there, the 1.1 µs from sample to switch
// another 8°: the PI adds −6°).
inline std::unique_ptr<CCtrolDoc> DigitalPiDesign()
{
    auto doc = NewDoc(CCtrolDoc::kDesignSingleLoop);
    Loop l = VoltageLoop(56);
    const double p[13] = {1024, 0, 1, 0, 0, 3.3, 12, 250000, 1, 8, 16, 0, 0};
    l.compensator.Clear();
    EXPECT_EQ(l.compensator.SetParameters(56, 0, 13, p), 1);
    l.compensator.m_type = 56;
    EXPECT_EQ(doc->SetInputDataSL(*DefaultPlant(3), l.sensor, l.compensator, l.modulator, 20000, 1e6, 10, 30, 0, 1), 1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
    return doc;
}

// DC-DC double loop on the inductor-current buck: inner Type 2 on a 0.1 V/A sensor at 20 kHz,
// outer Type 3 at 2 kHz.
inline std::unique_ptr<CCtrolDoc> DoubleLoopDesign()
{
    auto doc = NewDoc(CCtrolDoc::kDesignDoubleLoop);
    Loop inner;
    SetCurrentSensor(inner.sensor, 0.1);
    SetGain(inner.modulator, 1 / 1.8);
    SetCompensatorType(inner.compensator, 17, 10000, 1.0);
    Loop outer = VoltageLoop(4);
    SetGain(outer.modulator, 1.0);
    EXPECT_EQ(doc->SetInputDataDL(*DefaultPlant(40), inner.sensor, inner.modulator, inner.compensator, outer.sensor,
                                  outer.modulator, outer.compensator, 20000, 60, 2000, 60, 1e6, 10, 0, FALSE, TRUE),
              1);
    EXPECT_EQ(doc->CalcDoubleLoop(0, 0, 1, 1), 1);
    return doc;
}

// AC-DC PFC double loop on the resistive-load boost: inner Type 2 on a 0.25 V/A sensor at
// 5 kHz, outer single pole at 5 Hz with multiplier 61 (gain 1, no feed-forward) or the one given.
inline std::unique_ptr<CCtrolDoc> PfcDesignWithMultiplier(const CMetaFunci* givenMultiplier)
{
    auto doc = NewDoc(CCtrolDoc::kDesignPfc);
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    Loop inner;
    SetCurrentSensor(inner.sensor, 0.25);
    SetGain(inner.modulator, 1 / 5.0);
    SetCompensatorType(inner.compensator, 17, 10000, 1.0);
    Loop outer;
    SetDivider(outer.sensor, 2.5 / 400, 400);
    SetGain(outer.modulator, 1.0);
    SetCompensatorType(outer.compensator, 31, 100000, 2.5);
    CMetaFunci multiplier;
    multiplier.m_type = 61, multiplier.m_KB = 1.0, multiplier.m_Km = 1.0, multiplier.m_V = 0.1;
    multiplier.m_feedForward = 0;
    if (givenMultiplier) multiplier = *givenMultiplier;
    EXPECT_EQ(doc->SetInputDataPFC(*plant, inner.sensor, inner.modulator, inner.compensator, outer.sensor,
                                   outer.modulator, outer.compensator, multiplier, 5000, 60, 5, 60, 1e6, 1, 0,
                                   FALSE, TRUE),
              1);
    EXPECT_EQ(doc->CalcDoubleLoop(0, 0, 1, 1), 1);
    return doc;
}

inline std::unique_ptr<CCtrolDoc> PfcDesign() { return PfcDesignWithMultiplier(nullptr); }

// Peak current mode on the buck: Rs = 0.25 Ω, ramp 40 kV/s, Type 2 at 10 kHz.
inline std::unique_ptr<CCtrolDoc> PeakCurrentDesign()
{
    auto doc = NewDoc(CCtrolDoc::kDesignPeakCurrentMode);
    std::unique_ptr<CPlant> plant(CreatePlant(80));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    EXPECT_EQ(plant->GetPcmcFlag(0.25, 40000.0), 1);
    CMetaFunci currentSensor, pcmcModulator;
    const double rs[] = {0.25};
    EXPECT_EQ(currentSensor.SetParameters(73, 0.0, 1, rs), 1);
    const double ramp[] = {40000.0, 1.0};
    EXPECT_EQ(pcmcModulator.SetParameters(72, 0.0, 2, ramp), 1);
    Loop l = VoltageLoop(17);
    SetGain(l.modulator, 1.0);
    const std::array<double, 9> values{0.25, 1.0, 40000.0, 0, 0, 0, 0, 0, 0}; // Rs, Att, Se, ...
    EXPECT_EQ(doc->SetInputDataPeak(*plant, *plant, currentSensor, pcmcModulator, plant->m_pcmc, values, l.sensor,
                                    l.compensator, l.modulator, 10000, 1e6, 10, 60, 0),
              1);
    EXPECT_EQ(doc->CalcSingleLoop(0, 1), 1);
    return doc;
}

} // namespace dv::testing
