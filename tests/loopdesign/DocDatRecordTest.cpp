#include "tests/TestData.h"
#include "loopdesign/DocDat.h"

#include "core/AppState.h"
#include "plants/PlantFactory.h"
#include "platform/base/Services.h"
#include "tests/ArchiveBytes.h"
#include "tests/loopdesign/DocDatTestPlant.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using Bytes = std::vector<std::uint8_t>;
using dv::testing::ProbePlant;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("loopdesign/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads bytes as a document of format version v would; answers the bytes left over.
using dv::testing::load;

class DocDatRecord : public ::testing::Test {
protected:
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope{&boxes};
};

// A new record written at version 50: the tag and version text first, then every item with the
// new record's values (made by make_docdat_fixtures.py from the layout alone).
TEST_F(DocDatRecord, NewRecordBytes)
{
    CDocDat d;
    const Bytes bytes = store(d);
    const Bytes expected = fixture("default_v50.bin");
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes, expected);
    const char head[] = "\x18"
                        "CONTROL_PROG_ID_QVL....."
                        "\x08"
                        "01.01.01";
    ASSERT_GE(bytes.size(), sizeof head - 1);
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head - 1), 0);

    // The writer produces the version-50 layout whatever version its archive was told.
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    ar.SetFormatVersion(4);
    d.Serialize(ar);
    ar.Close();
    EXPECT_EQ(f.Data(), expected);
}

// Records of the versions on both sides of every gate, with a distinct value in each item, read
// into new records: what the version lacks keeps the new record's value, discarded items are
// skipped, and the display flags, step enables and peak-current-mode values land in their own order
// (expect_vNN.bin, written at version 50).
TEST_F(DocDatRecord, EveryGateEdgeVersionReads)
{
    for (int v : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 34, 35, 40, 41, 42,
                  43, 49, 50}) {
        char name[32], expectName[32];
        std::snprintf(name, sizeof name, "filled_v%02d.bin", v);
        std::snprintf(expectName, sizeof expectName, "expect_v%02d.bin", v);
        CDocDat d;
        EXPECT_EQ(load(d, fixture(name), v), 0u) << v;
        EXPECT_EQ(store(d), fixture(expectName)) << "version " << v;
    }
    EXPECT_TRUE(boxes.log.empty());
}

// A record read back holds the same value in every stored member, embedded records included; the
// members the layout leaves out keep the reader's values.
TEST_F(DocDatRecord, RoundTripMemberForMember)
{
    CDocDat a;
    ASSERT_EQ(load(a, fixture("filled_v50.bin"), 50), 0u);
    CDocDat b;
    b.m_own.fixedCompensator = 1;
    b.m_own.givenKp = 0.5;
    b.m_own.givenK = 0.25;
    ASSERT_EQ(load(b, store(a), 50), 0u);
    EXPECT_EQ(b.m_values, a.m_values);
    EXPECT_EQ(b.m_own.storedPairs, a.m_own.storedPairs);
    EXPECT_EQ(b.m_own.fixedCompensator, 1);
    EXPECT_EQ(b.m_own.givenKp, 0.5);
    EXPECT_EQ(b.m_own.givenK, 0.25);
    const auto same = [](auto& x, auto& y, const char* what) { EXPECT_EQ(store(x), store(y)) << what; };
    same(*a.GetPlant(), *b.GetPlant(), "plant");
    same(*a.GetSecondPlant(), *b.GetSecondPlant(), "second plant");
    same(a.m_A, b.m_A, "A");
    same(a.m_sensor, b.m_sensor, "sensor");
    same(a.m_modulator, b.m_modulator, "modulator");
    same(a.m_compensator, b.m_compensator, "compensator");
    same(a.m_multiplier, b.m_multiplier, "multiplier");
    same(a.m_currentSensor, b.m_currentSensor, "current sensor");
    same(a.m_pcmcModulator, b.m_pcmcModulator, "pcmc modulator");
    same(a.m_pcmcSet, b.m_pcmcSet, "pcmc set");
    same(a.m_dat, b.m_dat, "design point");
    same(a.m_ccc, b.m_ccc, "components");
    same(a.m_mergedCurves, b.m_mergedCurves, "merged curves");
    same(a.m_trafunci, b.m_trafunci, "function set");
    same(a.m_losses, b.m_losses, "losses");
    for (CMatrix CDocDat::*m : {&CDocDat::m_refStep, &CDocDat::m_refStepShape, &CDocDat::m_vinStep,
                                &CDocDat::m_vinStepShape, &CDocDat::m_ioStep, &CDocDat::m_ioStepShape,
                                &CDocDat::m_refRamp})
        same(a.*m, b.*m, "matrix");
    for (int k = 0; k < CDocDat::kGraphCount; ++k) same(a.m_graphs[k], b.m_graphs[k], "graph");
    EXPECT_EQ(a.GetPlant()->m_type, 999);
    EXPECT_EQ(a.m_values.pcmcValues[17], 191.5 + 17);
}

// Only the first 16 characters of the tag count. A wrong tag is reported and ends the load with the
// archive's format error instead of reading the rest of the file as other data.
TEST_F(DocDatRecord, TagCheck)
{
    Bytes bytes = fixture("default_v50.bin");
    bytes[1 + 20] = 'X'; // "CONTROL_PROG_ID_QVLX...."
    CDocDat d;
    EXPECT_EQ(load(d, bytes, 50), 0u);
    EXPECT_EQ(store(d), fixture("default_v50.bin"));
    EXPECT_TRUE(boxes.log.empty());

    bytes[1 + 15] = 'X'; // "CONTROL_PROG_IDX..."
    CDocDat e;
    e.m_values.kFactor = 9.0;
    try {
        load(e, bytes, 50);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& x) {
        EXPECT_EQ(x.m_cause, CArchiveException::genericException);
    }
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("File doesn't have format required."));
    EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(e.m_values.kFactor, 9.0);
}

// A file may announce more source-code variables than the record holds: all are read, the first 22
// kept. A negative count is a format error.
TEST_F(DocDatRecord, SourceVariableCount)
{
    CDocDat d;
    EXPECT_EQ(load(d, fixture("vars25_v50.bin"), 50), 0u);
    EXPECT_EQ(d.m_values.sourceVariables.count, 22);
    EXPECT_EQ(store(d), fixture("vars25_expect.bin"));
    CDocDat e;
    EXPECT_THROW(load(e, fixture("vars_negative_v50.bin"), 50), CArchiveException);
}

// Reading rebuilds the plant as the factory's class for the id read, except type 24 in a document
// older than version 50, which the document reader rebuilds itself. Writing never replaces it.
TEST_F(DocDatRecord, PlantObjectOnReadingAndWriting)
{
    struct Case {
        const char* file;
        int version;
        int type;
        bool replaced;
    };
    const Case cases[] = {{"plant24_v49.bin", 49, 24, false},
                          {"plant24_v50.bin", 50, 24, true},
                          {"filled_v49.bin", 49, 999, true}};
    for (const Case& c : cases) {
        CDocDat d;
        d.AdoptPlant(std::make_unique<ProbePlant>());
        const CPlant* before = d.GetPlant();
        EXPECT_EQ(load(d, fixture(c.file), c.version), 0u) << c.file;
        EXPECT_EQ(d.GetPlant()->m_type, c.type) << c.file;
        EXPECT_EQ(d.GetPlant() != before, c.replaced) << c.file;
        if (c.replaced) {
            std::unique_ptr<CPlant> made(CreatePlant(c.type));
            EXPECT_EQ(typeid(*d.GetPlant()), typeid(*made)) << c.file;
        }
    }

    CDocDat d;
    d.AdoptPlant(std::make_unique<ProbePlant>());
    d.GetPlant()->m_type = 3;
    const CPlant* plant = d.GetPlant();
    const Bytes once = store(d);
    EXPECT_EQ(d.GetPlant(), plant);
    EXPECT_EQ(store(d), once);
}

// A list of three records with different plants reads back with each record's plant of the class
// its id belongs to, and writes the same bytes again.
TEST_F(DocDatRecord, ListRoundTrip)
{
    CDdLst list;
    for (int type : {3, 52, 301}) {
        CDocDat d;
        ASSERT_EQ(load(d, fixture("filled_v50.bin"), 50), 0u);
        d.GetPlant()->m_type = type;
        d.m_values.kFactor = type;
        list.AddDocDat(d);
    }
    const Bytes bytes = store(list);
    CDdLst back;
    EXPECT_EQ(load(back, bytes, 50), 0u);
    ASSERT_EQ(back.GetCount(), 3);
    int k = 0;
    for (int type : {3, 52, 301}) {
        const CDocDat* r = back.getDocDatPtr(k++);
        std::unique_ptr<CPlant> made(CreatePlant(type));
        EXPECT_EQ(r->GetPlant()->m_type, type);
        EXPECT_EQ(typeid(*r->GetPlant()), typeid(*made)) << type;
        EXPECT_EQ(r->m_values.kFactor, type);
    }
    // Reading rebuilds a known plant's models from its inputs, so the arbitrary coefficients of the
    // fixture's plant change once; from then on the list writes what it read.
    const Bytes normalised = store(back);
    CDdLst again;
    EXPECT_EQ(load(again, normalised, 50), 0u);
    EXPECT_EQ(store(again), normalised);
    EXPECT_EQ(normalised.size(), bytes.size());
    // An empty list is its count alone.
    CDdLst empty;
    EXPECT_EQ(store(empty), (Bytes{0, 0, 0, 0}));
}

// Truncated records and lists, and counts the file cannot hold, raise the archive's end-of-file
// error; whatever was read stays destructible (the sanitizer run checks for leaks).
TEST_F(DocDatRecord, TruncatedInput)
{
    const Bytes full = fixture("filled_v50.bin");
    for (size_t cut = 0; cut < full.size(); cut += 97) {
        CDocDat d;
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        EXPECT_THROW(load(d, part, 50), CArchiveException) << cut;
    }
    Bytes list = {3, 0, 0, 0};
    list.insert(list.end(), full.begin(), full.end());
    list.insert(list.end(), full.begin(), full.begin() + 5000);
    CDdLst l;
    EXPECT_THROW(load(l, list, 50), CArchiveException);
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    try {
        load(l, huge, 50);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& x) {
        EXPECT_EQ(x.m_cause, CArchiveException::endOfFile);
    }
}

} // namespace
