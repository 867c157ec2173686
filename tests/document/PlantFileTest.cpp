// A saved design used as the plant: which files are refused with which message, what the nested
// records become, and what the single-loop input does when the design cannot be loaded.
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "platform/base/Services.h"

#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace dv::testing;

std::string Folder(const std::string& name)
{
    const std::string dir = TestOutputFolder("plant-file/" + name);
    return dir;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A single-loop voltage-mode buck design with a Type 3, calculated unless told otherwise, and
// `nested` records of its own.
std::unique_ptr<CCtrolDoc> SavedDesign(bool calculate, int nested = 0)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    EXPECT_EQ(doc->SetInputDataSL(*DefaultPlant(3), sensor, compensator, modulator, 20000, 1e6, 10, 60, 0, 0), 1);
    if (calculate) {
        EXPECT_EQ(doc->CalcSingleLoop(0, 0), 1);
    }
    for (int i = 0; i < nested; ++i) {
        CDocDat record;
        record.SetPlant(*DefaultPlant(i == 0 ? 5 : 6));
        record.m_values.kPlus = 10 + i;
        doc->m_nestedRecords.AddDocDat(record);
    }
    return doc;
}

// A plant that stands for the design saved at `path`.
std::unique_ptr<CPlant> ClosedLoopPlant(const std::string& path)
{
    auto plant = DefaultPlant(3);
    plant->m_outerLoop = true;
    plant->m_I1 = 5;
    plant->m_additionalText = path.c_str();
    return plant;
}

int StoreClosedLoop(CCtrolDoc& doc, const std::string& path)
{
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    return doc.SetInputDataSL(*ClosedLoopPlant(path), sensor, compensator, modulator, 20000, 1e6, 10, 60, 0, 0);
}

TEST(PlantFile, LoadedDesignBringsItsOwnChain)
{
    const std::string dir = Folder("chain");
    const std::string path = dir + "/with-two.tro";
    WriteBytes(path, store(*SavedDesign(true, 2)));

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = CCtrolDoc::kDesignSingleLoop;
    ASSERT_EQ(StoreClosedLoop(*doc, path), 1);
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_I1, 0);
    // The loaded record first, then the two records the design had nested.
    ASSERT_EQ(doc->m_nestedRecords.GetCount(), 3);
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(0)->GetPlant()->m_type, 3);
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(0)->m_values.calculated, 1);
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(1)->m_values.kPlus, 10);
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(2)->m_values.kPlus, 11);
    // Every plant but the last knows its place in the chain and the document.
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_chainIndex, 0);
    EXPECT_EQ(doc->m_outerRecord.GetPlant()->m_pDoc, doc.get());
    for (int i = 0; i < 2; ++i) {
        const CPlant* p = doc->m_nestedRecords.getDocDatPtr(i)->GetPlant();
        EXPECT_EQ(p->m_chainIndex, i + 1);
        EXPECT_EQ(p->m_pDoc, doc.get());
    }
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(2)->GetPlant()->m_pDoc, nullptr);

    // A double-loop design brings its inner record after its outer one.
    auto dl = SavedDesign(true);
    dl->m_designType = CCtrolDoc::kDesignDoubleLoop;
    dl->m_innerRecord.m_values.kPlus = 7;
    const std::string dlPath = dir + "/double.tro";
    WriteBytes(dlPath, store(*dl));
    EXPECT_EQ(doc->LoadDesignAsPlant(dlPath.c_str()), 1);
    ASSERT_EQ(doc->m_nestedRecords.GetCount(), 2);
    EXPECT_EQ(doc->m_nestedRecords.getDocDatPtr(1)->m_values.kPlus, 7);

    // A plain plant empties the list again.
    CMetaFunci sensor, modulator, compensator;
    SetDivider(sensor, 2.5 / 3.3, 3.3);
    SetGain(modulator, 1 / 1.8);
    SetCompensatorType(compensator, 4, 10000, 2.5);
    doc->m_outerRecord.m_values.savedManualFreqs = {};
    ASSERT_EQ(doc->SetInputDataSL(*DefaultPlant(3), sensor, compensator, modulator, 20000, 1e6, 10, 60, 0, 0), 1);
    EXPECT_EQ(doc->m_nestedRecords.GetCount(), 0);
}

TEST(PlantFile, RefusalsKeepTheListAndFailTheInput)
{
    const std::string dir = Folder("refusals");
    const std::string good = dir + "/good.tro";
    WriteBytes(good, store(*SavedDesign(true, 2)));
    const Bytes goodBytes = store(*SavedDesign(true, 2));

    const std::string uncalculated = dir + "/uncalculated.tro";
    WriteBytes(uncalculated, store(*SavedDesign(false)));
    // The design reader compares only characters 8 to 26 of the identifier; this one all 26.
    Bytes renamed = goodBytes;
    renamed[1] = 'X';
    const std::string foreign = dir + "/foreign.tro";
    WriteBytes(foreign, renamed);
    // A loop record whose tag is not the record's: its reader says so, and that is the only message.
    Bytes retagged = goodBytes;
    const std::string tag = "CONTROL_PROG_ID";
    const auto at = std::search(retagged.begin(), retagged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, retagged.end());
    *at = 'X';
    const std::string badTag = dir + "/bad-tag.tro";
    WriteBytes(badTag, retagged);
    const std::string truncated = dir + "/truncated.tro";
    WriteBytes(truncated, Bytes(goodBytes.begin(), goodBytes.begin() + 900));

    struct Case {
        std::string what, path, message;
    };
    const Case cases[] = {
        {"marked as modified", good + " (was subsequently modified)", ""},
        {"missing", dir + "/missing.tro", "It wasn't possible to open \n" + dir + "/missing.tro \nfile"},
        {"a folder", dir, "It wasn't possible to open \n" + dir + " \nfile"},
        {"foreign identifier", foreign, "Format file isn't correct"},
        {"never calculated", uncalculated,
         "The file you are trying to load cannot be accepted because closed loop transference function isn't "
         "available"},
        {"truncated", truncated, "Unable to read file " + truncated + "."},
        {"record tag", badTag, "File doesn't have format required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        auto doc = std::make_unique<CCtrolDoc>();
        doc->m_designType = CCtrolDoc::kDesignSingleLoop;
        ASSERT_EQ(doc->LoadDesignAsPlant(good.c_str()), 1);
        ASSERT_EQ(doc->m_nestedRecords.GetCount(), 3);
        doc->m_outerRecord.m_values.savedManualFreqs = {};
        EXPECT_EQ(StoreClosedLoop(*doc, c.path), 0);
        EXPECT_EQ(doc->m_nestedRecords.GetCount(), 3);
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.log.empty());
        } else {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(std::string(boxes.log[0].text), c.message);
        }
    }
}

TEST(PlantFile, HasInnerLoop)
{
    auto doc = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(doc->HasInnerLoop(), 0); // nothing loaded
    doc->m_outerRecord.SetPlant(*DefaultPlant(3));
    doc->m_innerRecord.SetPlant(*DefaultPlant(3));
    EXPECT_EQ(doc->HasInnerLoop(), 0); // a converter plant
    doc->m_outerRecord.GetPlant()->m_outerLoop = true;
    EXPECT_EQ(doc->HasInnerLoop(), 1);
    doc->m_innerRecord.GetPlant()->Clear();
    EXPECT_EQ(doc->HasInnerLoop(), 0);
}

} // namespace
