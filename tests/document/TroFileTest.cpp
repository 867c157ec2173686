#include "tests/TestData.h"
// The design file's own fields: header and tail bytes built from the layout, round trips,
// version gates and the identifier check.
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"

#include "tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using dv::testing::Bytes;

struct Writer {
    Bytes b;
    void i32(std::int32_t v) { for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF)); }
    void f64(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k) b.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
    }
    void str(const char* s)
    {
        b.push_back(static_cast<std::uint8_t>(std::strlen(s)));
        b.insert(b.end(), s, s + std::strlen(s));
    }
    void rect(int l, int t, int r, int bo) { i32(l); i32(t); i32(r); i32(bo); }
    void u8(std::uint8_t v) { b.push_back(v); }
};

// Header of a new document: identifier, active loop, method-box loop, design type, keyword,
// comments, solution-map rectangle, the two report windows (shown flag and rectangle).
Bytes NewDocumentHeader()
{
    Writer w;
    w.str("QVL...._IDENTIF_0839292484_50");
    w.i32(0); w.i32(0); w.i32(0);
    w.str("components");
    w.str("");
    w.rect(0, 0, 400, 400);
    // The report windows end 2 pixels above the bottom of the work area (1040 on the headless screen).
    w.i32(0); w.rect(10, 105, 360, 1038);
    w.i32(0); w.rect(360, 105, 710, 1038);
    return w.b;
}

// Tail of a new document: the two Get options, the spare rectangle, 19 phase translations, the
// complete-design state and results, the wizard value, the Waveforms rectangle and shown flag.
Bytes NewDocumentTail()
{
    Writer w;
    w.i32(1); w.i32(1);
    w.rect(100, 100, 500, 400);
    for (int i = 0; i < 19; ++i) w.f64(0.0);
    w.i32(0); w.i32(1); w.i32(0);
    for (int i = 0; i < 10; ++i) w.f64(0.0);
    w.str(""); w.str("");
    for (int i = 0; i < 3; ++i) w.f64(0.0);
    w.str("");
    w.i32(1); w.i32(0);
    w.f64(1.5);
    w.rect(0, 0, 0, 0);
    w.u8(0);
    return w.b;
}

TEST(TroFile, NewDocumentHeaderAndTailArePinned)
{
    auto doc = std::make_unique<CCtrolDoc>();
    const Bytes file = dv::testing::store(*doc);
    const Bytes head = NewDocumentHeader(), tail = NewDocumentTail();
    ASSERT_EQ(head.size(), 110u);
    ASSERT_EQ(tail.size(), 328u);
    ASSERT_GT(file.size(), head.size() + tail.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 110), head);
    EXPECT_EQ(Bytes(file.end() - 328, file.end()), tail);
}

TEST(TroFile, ReportWindowsReachTheBottomOfTheScreensWorkArea)
{
    for (int workBottom : {1040, 700, 2160}) {
        dv::HeadlessScreen screen;
        screen.workArea = CRect(0, 0, 1920, workBottom);
        dv::ScreenScope scope(&screen);
        auto doc = std::make_unique<CCtrolDoc>();
        EXPECT_EQ(doc->m_inputReportRect.bottom, workBottom - 2);
        EXPECT_EQ(doc->m_outputReportRect.bottom, workBottom - 2);
    }
}

TEST(TroFile, SaveLoadSaveIsByteIdenticalWithEveryFieldSet)
{
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_designType = 2;
    doc->m_activeLoop = 1;
    doc->m_methodBoxLoop = 1;
    doc->m_comments = "two loops";
    doc->m_simKeyword = "parts";
    doc->m_solutionMapRect = {1, 2, 3, 4};
    doc->m_inputReportShown = 1;
    doc->m_outputReportRect = {5, 6, 7, 8};
    doc->m_simGetPowerStage = 0;
    doc->m_spareRect = {9, 10, 11, 12};
    doc->m_phaseTranslation[18] = -360.0;
    doc->m_completeDesignDone = 1;
    doc->m_completeDesignRepeat = 1;
    doc->m_completeDesignResults.values[9] = 2.5;
    doc->m_completeDesignResults.mosfetName = "M1";
    doc->m_completeDesignResults.thirdPartName = "C3";
    doc->m_completeDesignResults.options = {0, 7, 8};
    doc->m_wizardStartValue = 2.25;
    doc->m_waveformsRect = {13, 14, 15, 16};
    doc->m_waveformsShown = true;
    doc->m_outerRecord.m_values.kPlus = 3.0;
    doc->m_innerRecord.m_values.inputReport = "inner input";

    const Bytes first = dv::testing::store(*doc);
    auto back = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(dv::testing::load(*back, first), 0u);
    EXPECT_EQ(back->m_designType, 2);
    EXPECT_EQ(back->m_activeLoop, 1);
    EXPECT_EQ(back->m_comments, CString("two loops"));
    EXPECT_EQ(back->m_spareRect.bottom, 12);
    EXPECT_EQ(back->m_completeDesignResults, doc->m_completeDesignResults);
    EXPECT_EQ(back->m_phaseTranslation, doc->m_phaseTranslation);
    EXPECT_TRUE(back->m_waveformsShown);
    EXPECT_EQ(back->m_innerRecord.m_values, doc->m_innerRecord.m_values);
    EXPECT_EQ(back->m_outerRecord.GetPlant()->m_pDoc, back.get());
    EXPECT_EQ(back->m_innerRecord.GetPlant()->m_pDoc, back.get());
    EXPECT_EQ(dv::testing::store(*back), first);
}

Bytes Fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("document/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new document's whole file, written by the fixture script from the layout.
TEST(TroFile, NewDocumentFileIsPinned)
{
    auto doc = std::make_unique<CCtrolDoc>();
    EXPECT_EQ(dv::testing::store(*doc), Fixture("tro_new.bin"));
}

// Files of every format version on both sides of each gate (and the identifiers of 26 characters
// and of unexpected length): each loads whole, and saving gives the version-50 file in which the
// fields the old file lacks keep a new document's values.
TEST(TroFile, OldVersionsLoadAndSaveAsVersion50)
{
    for (const char* v : {"01", "m1", "03", "04", "05", "15", "16", "17", "18", "28", "29", "30", "31", "32",
                          "33", "34", "38", "39", "41", "42", "49", "50"}) {
        SCOPED_TRACE(v);
        const Bytes file = Fixture(std::string("tro_v") + v + ".bin");
        auto doc = std::make_unique<CCtrolDoc>();
        EXPECT_EQ(dv::testing::load(*doc, file), 0u);
        EXPECT_EQ(dv::testing::store(*doc), Fixture(std::string("tro_v") + v + "_expect.bin"));
    }
}

TEST(TroFile, ForeignIdentifierFailsTheLoadAndLeavesTheDocument)
{
    auto blank = std::make_unique<CCtrolDoc>();
    Bytes file = dv::testing::store(*blank);
    file[10] = 'X'; // inside "_IDENTIF_"
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CCtrolDoc>();
    doc->m_comments = "kept";
    EXPECT_THROW(dv::testing::load(*doc, file), CReportedLoadError);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Format file isn't correct"));
    EXPECT_EQ(doc->m_comments, CString("kept"));
}

TEST(TroFile, DoubleLoopWithAnUnknownActiveLoopComesBackOnTheOuterLoop)
{
    for (int type : {1, 2, 3}) {
        auto doc = std::make_unique<CCtrolDoc>();
        doc->m_designType = type;
        doc->m_activeLoop = 4;
        const Bytes file = dv::testing::store(*doc);
        auto back = std::make_unique<CCtrolDoc>();
        dv::testing::load(*back, file);
        EXPECT_EQ(back->m_activeLoop, type == 1 ? 4 : 0) << type;
        EXPECT_NE(type == 1 ? &back->m_outerRecord : back->GetActiveDocDat(), nullptr);
    }
}

TEST(TroFile, TruncatedFileRaisesAnArchiveError)
{
    auto doc = std::make_unique<CCtrolDoc>();
    const Bytes file = dv::testing::store(*doc);
    for (size_t cut : {size_t{5}, size_t{60}, size_t{120}, file.size() - 1}) {
        auto back = std::make_unique<CCtrolDoc>();
        EXPECT_THROW(dv::testing::load(*back, Bytes(file.begin(), file.begin() + static_cast<long>(cut))),
                     CArchiveException)
            << cut;
    }
}

} // namespace

// A design file whose plant record holds values that give the loop no finite value (found by
// fuzzing the readers; its first byte is the fuzz target's reader selector): the load is refused
// with one message naming the element, before anything analyses the loop.
TEST(TroFile, ADesignWhoseLoopIsNotFiniteIsRefusedNamingWhat)
{
    const std::string path = dv::testing::TestDataPath("fuzz/fuzz_document_readers/tro_nan_loop");
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    Bytes file(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(file.empty());
    file.erase(file.begin());
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    auto doc = std::make_unique<CCtrolDoc>();
    EXPECT_THROW(dv::testing::load(*doc, file), CReportedLoadError);
    ASSERT_EQ(boxes.log.size(), 1u);
    const std::string text = boxes.log[0].text.c_str();
    EXPECT_EQ(text.rfind("The design in this file cannot be analysed: the ", 0), 0u) << text;
    EXPECT_NE(text.find(" has no finite value at "), std::string::npos) << text;
}
