#pragma once
// Design documents for the graph-panel tests: the voltage-mode buck of the loop-design tests with
// a divider and a designed Type 3, as a single-loop design.
#include "document/CtrolDoc.h"
#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace dv::testing {

// The buck loop designed by the K factor at 20 kHz (unless said otherwise) and 60 degrees; the
// compensator (Type 3 unless said otherwise) is then built from its components R1, R2, C1, C2, C3
// and R11 = 10 kOhm.
inline std::unique_ptr<CCtrolDoc> MakeBuckDocument(int compensatorType = 4, double fc = 20000)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CDocDat& d = doc->m_outerRecord;
    VoltageModeBuckLoop(d, compensatorType, fc, 60);
    doc->RelinkNestedRecords();
    EXPECT_EQ(d.CalculateRegulator(0, 0, nullptr), 1);
    d.m_values.refStepEnable = 1;
    d.CalculateTransients(nullptr);
    EXPECT_GT(d.m_refStep.GetRowCount(), 1);
    return doc;
}

// Writes the buck document above to path as a design file, with the plant, the compensator and the
// loop gain shown in the Bode panes; returns the path.
inline std::string WriteBuckDesignFile(const std::string& path, double fc = 20000)
{
    auto doc = MakeBuckDocument(4, fc);
    DocDatValues& v = doc->m_outerRecord.m_values;
    v.showG = 1;
    v.showLoop[DocDatValues::kShowR] = 1;
    v.showLoop[DocDatValues::kShowT] = 1;
    doc->RefreshGraphs();
    std::remove(path.c_str());
    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    return path;
}

inline void PfcGain(CMetaFunci& e, double g)
{
    e.m_type = 18;
    e.m_poly[2][4] = g;
    e.m_poly[3][4] = 1.0;
}

// The default boost PFC (type 52) in the inner loop, a 0.25 current sensor, multiplier 61 with
// KB 1e-3, and an outer loop of sensor 0.01 and compensator 2000/(s + 100).
inline std::unique_ptr<CCtrolDoc> PfcDocument()
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignPfc;
    std::unique_ptr<CPlant> plant(CreatePlant(52));
    plant->SetDefaults();
    EXPECT_EQ(plant->ValidateInputs(), CPlant::CheckResult({0, 0}));
    doc->m_innerRecord.SetPlant(*plant);
    PfcGain(doc->m_innerRecord.m_sensor, 0.25);
    PfcGain(doc->m_outerRecord.m_sensor, 0.01);
    CMetaFunci& r = doc->m_outerRecord.m_compensator;
    r.m_type = 4, r.m_poly[2][4] = 2000, r.m_poly[3][3] = 1, r.m_poly[3][4] = 100, r.m_K4 = 100;
    CMetaFunci& m = doc->m_outerRecord.m_multiplier;
    m.m_type = 61, m.m_KB = 1e-3, m.m_feedForward = 0;
    doc->RelinkNestedRecords();
    return doc;
}

} // namespace dv::testing
