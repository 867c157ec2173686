#include "loopdesign/DocDat.h"

#include "document/CtrolDoc.h"
#include "plants/PlantFactory.h"
#include "tests/ArchiveBytes.h"
#include "tests/loopdesign/DocDatTestPlant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

namespace {

using dv::testing::ProbePlant;
using dv::testing::store;

// A curve for the merged-curve list.
CFunMer mergedCurve()
{
    CFunMer f;
    const double freq[] = {10.0, 100.0};
    const double mag[] = {-1.0, -2.0};
    const double ph[] = {5.0, 6.0};
    EXPECT_TRUE(f.Set("meas.txt", "bench", 3, 0x00FF00, 2, freq, mag, ph));
    return f;
}

TEST(DocDat, NewRecord)
{
    const CDocDat d;
    const DocDatValues& v = d.m_values;
    EXPECT_EQ(v.refStepEnable, 1);
    EXPECT_EQ(v.vinStepEnable, 0);
    EXPECT_EQ(v.ioStepEnable, 0);
    EXPECT_EQ(v.rampEnable, 0);
    EXPECT_EQ(v.transientPoints, 257);
    EXPECT_EQ(v.transientTimeStep, 10.101);
    EXPECT_EQ(v.transientBandwidth, 0.0);
    EXPECT_EQ(v.kPlus, 4.0);
    EXPECT_EQ(v.manualFreqs, (std::array<double, 5>{1500, 2500, 70000, 70000, 2000}));
    // Stored before any design: they start at 0 rather than whatever memory held.
    EXPECT_EQ(v.kFactor, 0.0);
    EXPECT_EQ(v.piGain, 0.0);
    EXPECT_EQ(v.phaseCrossover, 0.0);
    EXPECT_EQ(v.gainMargin, 0.0);
    EXPECT_EQ(d.m_own.givenKp, 0.0);
    EXPECT_EQ(d.m_own.givenK, 0.0);
    EXPECT_EQ(v.sourceVariables.count, 22);
    EXPECT_EQ(v.sourceVariables.equations[21], CString("return 0.0"));
    ASSERT_NE(d.GetPlant(), nullptr);
    ASSERT_NE(d.GetSecondPlant(), nullptr);
    EXPECT_TRUE(d.GetPlant()->IsEmpty());
    EXPECT_TRUE(d.GetSecondPlant()->IsEmpty());
}

// The reset keeps the loop kind, design method, K plus, manual frequencies, view state, merged
// curves, losses and the function set; the bandwidth becomes 1 MHz where a new record has 0.
TEST(DocDat, ResetKeepsWhatTheDesignerChose)
{
    CDocDat d;
    d.AdoptPlant(std::make_unique<ProbePlant>());
    d.GetPlant()->m_type = 3;
    d.GetPlant()->m_Vo = 12.0;
    DocDatValues& v = d.m_values;
    v.loopKind = 2;
    v.designMethod = 1;
    v.kPlus = 5.5;
    v.manualFreqs = {1, 2, 3, 4, 5};
    v.paneValues = {1, 2, 3, 4, 5};
    v.nyquistScale = 3.0;
    v.kFactor = 7.0;
    v.savedManualFreqs = {9, 9, 9, 9, 9};
    v.refStepEnable = 0;
    v.transientBandwidth = 5.0;
    v.additionalShow[4] = 1;
    d.m_own.givenKp = 2.5;
    d.m_sensor.m_type = 18;
    d.m_mergedCurves.AddFunMer(mergedCurve());
    d.m_losses.m_Efficiency = 91.0;
    d.m_trafunci.m_fun[0].b0 = 4.0;
    d.m_refStep.Allocate(2, 2);

    d.ResetContent();

    EXPECT_EQ(v.loopKind, 2);
    EXPECT_EQ(v.designMethod, 1);
    EXPECT_EQ(v.kPlus, 5.5);
    EXPECT_EQ(v.manualFreqs, (std::array<double, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(v.paneValues, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(v.nyquistScale, 3.0);
    EXPECT_EQ(v.additionalShow[4], 1);
    EXPECT_EQ(v.kFactor, 0.0);
    EXPECT_EQ(v.savedManualFreqs, (std::array<double, 5>{}));
    EXPECT_EQ(v.refStepEnable, 1);
    EXPECT_EQ(v.transientBandwidth, 1000000.0);
    EXPECT_EQ(v.plantGroup, (std::array<double, 6>{}));
    EXPECT_EQ(v.sensorGroup, (std::array<double, 8>{}));
    EXPECT_EQ(d.m_own.givenKp, 2.5);
    EXPECT_TRUE(d.m_sensor.IsEmpty());
    EXPECT_TRUE(d.m_refStep.IsEmpty());
    EXPECT_EQ(d.m_mergedCurves.GetCount(), 1);
    EXPECT_EQ(d.m_losses.m_Efficiency, 91.0);
    EXPECT_EQ(d.m_trafunci.m_fun[0].b0, 4.0);
    // The plant object stays, emptied.
    EXPECT_NE(dynamic_cast<ProbePlant*>(d.GetPlant()), nullptr);
    EXPECT_TRUE(d.GetPlant()->IsEmpty());
    EXPECT_EQ(d.GetPlant()->m_Vo, 0.0);
}

// Assignment leaves the target's merged curves, losses, stored pairs and given compensator alone,
// copies everything else, and keeps the target's plant object.
TEST(DocDat, AssignmentKeepsTheTargetsOwnState)
{
    CDocDat src;
    src.m_values.loopKind = 1;
    src.m_values.kFactor = 3.5;
    src.m_values.resultsReport = "RESULTS";
    src.m_values.sourceVariables.values[3] = 1.25;
    src.m_own.storedPairs[0] = 9.0;
    src.m_own.fixedCompensator = 1;
    src.m_own.givenKp = 2.0;
    src.m_own.givenK = 3.0;
    src.m_mergedCurves.AddFunMer(mergedCurve());
    src.m_losses.m_Efficiency = 80.0;
    src.m_compensator.m_type = 4;
    src.m_dat.setFc(2500.0);
    src.m_graphs[CDocDat::kGraphNyquist].setTitle("Nyquist");
    src.m_refStep.Allocate(3, 2);
    src.GetPlant()->m_type = 7;
    src.GetPlant()->m_Vin = 48.0;

    CDocDat dst;
    dst.m_own.storedPairs[0] = 1.0;
    dst.m_own.fixedCompensator = 0;
    dst.m_own.givenKp = 0.5;
    dst.m_own.givenK = 0.75;
    dst.m_losses.m_Efficiency = 95.0;
    const DocDatOwnValues own = dst.m_own;
    const CPlant* plant = dst.GetPlant();
    const auto losses = store(dst.m_losses);

    dst = src;
    EXPECT_EQ(dst.m_values, src.m_values);
    EXPECT_EQ(dst.m_own, own);
    EXPECT_EQ(dst.m_mergedCurves.GetCount(), 0);
    EXPECT_EQ(store(dst.m_losses), losses);
    EXPECT_EQ(dst.m_compensator.m_type, 4);
    EXPECT_EQ(dst.m_dat.getFc(), 2500.0);
    EXPECT_EQ(dst.m_graphs[CDocDat::kGraphNyquist].getTitle(), CString("Nyquist"));
    EXPECT_EQ(dst.m_refStep.GetRowCount(), 3);
    EXPECT_EQ(dst.GetPlant(), plant);
    EXPECT_EQ(dst.GetPlant()->m_type, 7);
    EXPECT_EQ(dst.GetPlant()->m_Vin, 48.0);
}

// SetPlant copies into the record's object when class and id agree, and otherwise replaces it
// first with the factory's object for the source's id.
TEST(DocDat, SetPlantReplacesOnClassOrId)
{
    struct Case {
        const char* what;
        bool probeSource;
        int sourceType;
        bool replaced;
    };
    const Case cases[] = {
        {"same class, same id", false, 0, false},
        {"same class, another id", false, 5, true},
        {"another class, same id", true, 0, true},
    };
    for (const Case& c : cases) {
        CDocDat d;
        std::unique_ptr<CPlant> source(c.probeSource ? new ProbePlant : CreatePlant(c.sourceType));
        source->m_type = c.sourceType;
        source->m_Vo = 24.0;
        const CPlant* before = d.GetPlant();
        for (int second = 0; second < 2; ++second) {
            if (second) {
                before = d.GetSecondPlant();
                d.SetSecondPlant(*source);
            } else {
                d.SetPlant(*source);
            }
            const CPlant* after = second ? d.GetSecondPlant() : d.GetPlant();
            EXPECT_EQ(after != before, c.replaced) << c.what;
            std::unique_ptr<CPlant> made(CreatePlant(c.sourceType));
            EXPECT_EQ(typeid(*after), typeid(*made)) << c.what;
            EXPECT_EQ(after->m_type, c.sourceType) << c.what;
            EXPECT_EQ(after->m_Vo, 24.0) << c.what;
        }
    }
}

TEST(DocDat, CompensatorAndPlantKinds)
{
    const struct {
        int type;
        int digital;
    } compensators[] = {{0, -1}, {56, 1}, {57, 1}, {4, 0},  {17, 0}, {30, 0}, {31, 0}, {34, 0},
                        {35, 0}, {36, 0}, {37, 0}, {39, 0}, {86, 0}, {87, 0}, {18, -1}, {58, -1}};
    for (const auto& c : compensators) {
        CDocDat d;
        d.m_compensator.m_type = c.type;
        EXPECT_EQ(d.IsDigitalRegulator(), c.digital) << c.type;
    }
    const struct {
        int type;
        bool builtIn;
    } plants[] = {{2, false}, {16, false}, {26, false}, {27, false}, {38, false},
                  {0, true},  {3, true},   {24, true},  {52, true}};
    for (const auto& p : plants) {
        CDocDat d;
        d.GetPlant()->m_type = p.type;
        EXPECT_EQ(d.IsPlantBuiltIn(), p.builtIn) << p.type;
    }
}

// Output voltage by loop kind: the record's own plant for a single loop, the document's inner
// plant for the outer loop of a double loop (0 without a document), 0 for the inner loop.
TEST(DocDat, OutputVoltageByLoopKind)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_innerRecord.AdoptPlant(std::make_unique<ProbePlant>());
    doc->m_innerRecord.GetPlant()->m_Vo = 5.0;
    struct Case {
        int loopKind;
        bool withDocument;
        double vo;
    };
    const Case cases[] = {{0, false, 12.0}, {0, true, 12.0}, {1, true, 0.0}, {2, true, 5.0}, {2, false, 0.0}};
    for (const Case& c : cases) {
        CDocDat d;
        d.AdoptPlant(std::make_unique<ProbePlant>());
        d.GetPlant()->m_Vo = 12.0;
        if (c.withDocument) d.GetPlant()->m_pDoc = doc.get();
        d.m_values.loopKind = c.loopKind;
        EXPECT_EQ(d.GetOutputVoltage(), c.vo) << c.loopKind << " " << c.withDocument;
    }
}

// The line values are stored as ωl, φ, Q, ΔVea, Vea0, Vpk; the current is
// sin(ωl·t)·Vpk·Q·clamp(ΔVea·sin(2·ωl·t + φ) + Vea0, 0, Vsat).
TEST(DocDat, PfcLineWaveforms)
{
    CDocDat d;
    auto& p = d.m_values.pfcLine;
    const double w = 2 * 3.141592653589793 * 50;
    p[0] = w;
    p[1] = 0.5;  // φ
    p[2] = 0.01; // Q
    p[3] = 0.4;  // ΔVea
    p[4] = 2.0;  // Vea0
    p[5] = 325.0;
    d.m_compensator.m_K4 = 2.3; // Vsat
    struct Case {
        double t;
        double c; // the compensator output after the limits, worked by hand
    };
    const double t1 = 0.003, t2 = 0.0017;
    const double c1 = 0.4 * std::sin(2 * w * t1 + 0.5) + 2.0; // inside the limits
    const Case cases[] = {{t1, c1}, {t2, 2.3}};
    ASSERT_GT(0.4 * std::sin(2 * w * t2 + 0.5) + 2.0, 2.3);
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(d.GetRectifiedVin(c.t), std::fabs(325.0 * std::sin(w * c.t)));
        EXPECT_DOUBLE_EQ(d.GetLineCurrent(c.t), std::sin(w * c.t) * 325.0 * c.c * 0.01);
    }
    p[4] = -1.0; // the level below 0: no current
    EXPECT_EQ(d.GetLineCurrent(t1), 0.0);
    EXPECT_DOUBLE_EQ(d.GetRectifiedVin(0.015), std::fabs(325.0 * std::sin(w * 0.015)));
}

TEST(DdLst, IndexingAndAdding)
{
    CDdLst list;
    EXPECT_EQ(list.getDocDatPtr(0), nullptr);
    CDocDat d;
    d.m_values.kFactor = 2.0;
    list.AddDocDat(d);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.getDocDatPtr(0)->m_values.kFactor, 2.0);
    EXPECT_EQ(list.getDocDatPtr(1), nullptr);
    EXPECT_EQ(list.getDocDatPtr(-1), nullptr);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

// A record added to a list gets plant objects of the classes its plants' ids belong to, carrying
// copies of its plants; the records already there keep their own state.
TEST(DdLst, AddedRecordsTakeTheFactoryClassOfTheirPlants)
{
    CDdLst list;
    CDocDat first;
    first.m_mergedCurves.AddFunMer(mergedCurve());
    list.AddDocDat(first);
    list.getDocDatPtr(0)->m_mergedCurves.AddFunMer(mergedCurve());

    for (int type : {3, 52, 301}) {
        CDocDat d;
        d.AdoptPlant(std::make_unique<ProbePlant>());
        d.GetPlant()->m_type = type;
        d.GetPlant()->m_Vo = type;
        d.GetSecondPlant()->m_type = type + 1;
        list.AddDocDat(d);
        const CDocDat* added = list.getDocDatPtr(list.GetCount() - 1);
        std::unique_ptr<CPlant> made(CreatePlant(type)), made2(CreatePlant(type + 1));
        EXPECT_EQ(typeid(*added->GetPlant()), typeid(*made)) << type;
        EXPECT_EQ(typeid(*added->GetSecondPlant()), typeid(*made2)) << type;
        EXPECT_EQ(added->GetPlant()->m_Vo, type);
        EXPECT_EQ(added->GetSecondPlant()->m_type, type + 1);
    }
    EXPECT_EQ(list.getDocDatPtr(0)->m_mergedCurves.GetCount(), 1);
}

} // namespace
