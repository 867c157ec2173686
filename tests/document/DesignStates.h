#pragma once
// Designs the command tests put the document in: a designed single loop, a designed double loop
// and a PFC design, each built through the document's own input operations.
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"

#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace dv::testing {

// S1: the voltage-mode buck (3) with a divider (18) and Type 3 (4), designed; the reference step
// on (with its points), the other steps off.
inline void MakeSingleLoop(CCtrolDoc& doc)
{
    std::unique_ptr<CPlant> plant = DefaultPlant(3);
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    ASSERT_EQ(doc.SetInputDataSL(*plant, sensor, compensator, modulator, 20000, 1e6, 10, 60, 5, 0), 1);
    ASSERT_EQ(doc.CalcSingleLoop(0, 0), 1);
    doc.SetModifiedFlag(FALSE);
}

// S2: the inductor-current buck (40), inner current sensor (20) with Type 2, outer divider (18)
// with Type 2, designed, the inner loop active.
inline void MakeDoubleLoop(CCtrolDoc& doc)
{
    std::unique_ptr<CPlant> plant = DefaultPlant(40);
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    SetCurrentSensor(innerSensor, 0.1);
    SetGain(innerModulator, 1 / 1.8);
    SetCompensatorType(innerCompensator, 17, 10000, 1.0);
    SetDivider(outerSensor, 2.5 / 3.3, 3.3);
    SetGain(outerModulator, 1.0);
    SetCompensatorType(outerCompensator, 17, 10000, 2.5);
    doc.m_designType = CCtrolDoc::kDesignDoubleLoop;
    ASSERT_EQ(doc.SetInputDataDL(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                                 outerCompensator, 20000, 60, 2000, 60, 1e6, 10, 0, FALSE, TRUE),
              1);
    ASSERT_EQ(doc.CalcDoubleLoop(0, 0, 0, 1), 1);
    doc.m_activeLoop = 1;
    doc.SetModifiedFlag(FALSE);
}

// S3: the PFC boost (52) with multiplier 61, inner Hall sensor (21) with Type 2, outer isolated
// sensor (50) with "PI analog" (30), the outer loop active.
inline void MakePfc(CCtrolDoc& doc)
{
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    ASSERT_EQ(plant->ValidateInputs(), CPlant::CheckResult(0, 0));
    CMetaFunci innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator, outerCompensator;
    const double hall[2] = {0.25, 200e3}; // gain, bandwidth (Hz)
    innerSensor.SetParameters(21, 0, 2, hall);
    SetGain(innerModulator, 1 / 5.0);
    SetCompensatorType(innerCompensator, 17, 10000, 1.0);
    const double isolated[3] = {2.5 / 400, 2.5, 10e3}; // gain, reference, bandwidth (Hz)
    outerSensor.SetParameters(50, 0, 3, isolated);
    SetGain(outerModulator, 1.0);
    SetCompensatorType(outerCompensator, 30, 100000, 2.5);
    CMetaFunci multiplier;
    multiplier.m_type = 61, multiplier.m_KB = 1.0, multiplier.m_Km = 1.0, multiplier.m_V = 0.1;
    multiplier.m_feedForward = 0;
    doc.m_designType = CCtrolDoc::kDesignPfc;
    // Stored; whether the outer PI finds a design at this point does not matter to the rules.
    doc.SetInputDataPFC(*plant, innerSensor, innerModulator, innerCompensator, outerSensor, outerModulator,
                        outerCompensator, multiplier, 5000, 60, 5, 60, 1e6, 1, 0, FALSE, TRUE);
    ASSERT_EQ(doc.m_outerRecord.m_compensator.m_type, 30);
    ASSERT_EQ(doc.m_outerRecord.m_sensor.m_type, 50);
    ASSERT_EQ(doc.m_innerRecord.m_sensor.m_type, 21);
    ASSERT_EQ(doc.m_outerRecord.m_multiplier.m_type, 61);
    doc.m_activeLoop = 0;
}

} // namespace dv::testing
