#pragma once
// Design documents for the graph-panel tests: the voltage-mode buck of the loop-design tests with
// a divider and a designed Type 3, as a single-loop design.
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace dv::testing {

// The buck loop designed by the K factor at 20 kHz and 60 degrees; the compensator (Type 3 unless
// said otherwise) is then built from its components R1, R2, C1, C2, C3 and R11 = 10 kOhm.
inline std::unique_ptr<CCtrolDoc> MakeBuckDocument(int compensatorType = 4)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    VoltageModeBuckLoop(d, compensatorType, 20000, 60);
    doc->RelinkNestedRecords();
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    d.m_values.refStepEnable = 1;
    d.CalculateTransients(nullptr);
    EXPECT_GT(d.m_refStep.GetRowCount(), 1);
    return doc;
}

} // namespace dv::testing
