// The shipped sample designs are what their design flows make: each is made again apart and the
// two designs compared (types, plants, elements, design points, components).
#include "tests/document/SampleDesigns.h"

#include "tests/TestData.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

std::string DataFolder()
{
    const char* env = std::getenv("DRAVOLINE_DATA_DIR");
    return env && *env ? std::string(env) : TestDataPath() + "/../../data";
}

void ExpectClose(double a, double b, const char* what)
{
    EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << what;
}

void ExpectSameElement(const CMetaFunci& a, const CMetaFunci& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.m_type, b.m_type);
    for (int k : {2, 3})
        for (int j = 0; j < CMetaFunci::kPolyLength; ++j) ExpectClose(a.m_poly[k][j], b.m_poly[k][j], "coefficient");
}

void ExpectSameRecord(CDocDat& a, CDocDat& b)
{
    ASSERT_EQ(a.GetPlant()->m_type, b.GetPlant()->m_type);
    const std::vector<double*> pa = a.GetPlant()->GetAllValuePtrs(), pb = b.GetPlant()->GetAllValuePtrs();
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) ExpectClose(*pa[i], *pb[i], "plant value");
    ExpectSameElement(a.m_sensor, b.m_sensor, "sensor");
    ExpectSameElement(a.m_modulator, b.m_modulator, "modulator");
    ExpectSameElement(a.m_compensator, b.m_compensator, "compensator");
    ExpectSameElement(a.m_multiplier, b.m_multiplier, "multiplier");
    // The carrier of the timing diagrams.
    ExpectClose(a.m_compensator.m_K1, b.m_compensator.m_K1, "carrier peak");
    ExpectClose(a.m_compensator.m_K2, b.m_compensator.m_K2, "carrier valley");
    ExpectClose(a.m_compensator.m_K3, b.m_compensator.m_K3, "carrier rise time");
    ExpectClose(a.m_compensator.m_K4, b.m_compensator.m_K4, "output saturation");
    ExpectClose(a.m_dat.fmin, b.m_dat.fmin, "fmin");
    ExpectClose(a.m_dat.fmax, b.m_dat.fmax, "fmax");
    ExpectClose(a.m_dat.getFc(), b.m_dat.getFc(), "fc");
    ExpectClose(a.m_dat.getPhM(), b.m_dat.getPhM(), "PhM");
    const Ccc& ca = a.m_ccc;
    const Ccc& cb = b.m_ccc;
    for (auto [x, y, name] : {std::tuple{ca.R1, cb.R1, "R1"}, {ca.R2, cb.R2, "R2"}, {ca.C1, cb.C1, "C1"},
                              {ca.C2, cb.C2, "C2"}, {ca.C3, cb.C3, "C3"}, {ca.R11, cb.R11, "R11"}})
        ExpectClose(x, y, name);
}

TEST(SampleDesigns, ShippedDesignsAreWhatTheirFlowsMake)
{
    const std::string out = TestOutputFolder("samples");
    for (const SampleDesign& sample : SampleDesigns()) {
        SCOPED_TRACE(sample.file);
        const std::string made = out + "/" + std::filesystem::path(sample.file).filename().string();
        ASSERT_EQ(WriteSampleDesign(sample, made), "");
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        CCtrolDoc fresh, shipped;
        ASSERT_TRUE(fresh.OnOpenDocument(made.c_str()));
        ASSERT_TRUE(shipped.OnOpenDocument((DataFolder() + "/" + sample.file).c_str()));
        // Opening says nothing.
        EXPECT_TRUE(boxes.log.empty());
        EXPECT_EQ(shipped.m_designType, fresh.m_designType);
        // Every sample keeps the frequency range a new design starts with.
        EXPECT_EQ(shipped.m_outerRecord.m_dat.fmin, 1.0);
        EXPECT_EQ(shipped.m_outerRecord.m_dat.fmax, 999000.0);
        ExpectSameRecord(shipped.m_outerRecord, fresh.m_outerRecord);
        ExpectSameRecord(shipped.m_innerRecord, fresh.m_innerRecord);
        // A complete design also carries its record and its losses.
        const CompleteDesignResults& a = shipped.m_completeDesignResults;
        const CompleteDesignResults& b = fresh.m_completeDesignResults;
        EXPECT_EQ(shipped.m_completeDesignDone, fresh.m_completeDesignDone);
        EXPECT_EQ(a.mosfetName, b.mosfetName);
        EXPECT_EQ(a.diodeName, b.diodeName);
        EXPECT_EQ(a.thirdPartName, b.thirdPartName);
        for (size_t i = 0; i < a.values.size(); ++i) ExpectClose(a.values[i], b.values[i], "record value");
        for (size_t i = 0; i < a.moreValues.size(); ++i) ExpectClose(a.moreValues[i], b.moreValues[i], "L, C, fsw");
        ExpectClose(shipped.m_outerRecord.m_losses.m_PTotal, fresh.m_outerRecord.m_losses.m_PTotal, "losses");
        ExpectClose(shipped.m_outerRecord.m_losses.m_Efficiency, fresh.m_outerRecord.m_losses.m_Efficiency, "efficiency");
    }
}

} // namespace
