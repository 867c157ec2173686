// Designs of every classic type, built through the input and calculation chain, survive saving:
// save, load and save again give the same bytes; and a save that cannot be written keeps the old
// file.
#include "document/CtrolDoc.h"

#include "plants/Plant.h"
#include "plants/PlantFactory.h"
#include "platform/base/Screen.h"
#include "platform/base/Services.h"

#include "tests/ArchiveBytes.h"
#include "tests/TestOutput.h"
#include "tests/document/DesignFixtures.h"
#include "tests/document/GraphFixture.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dv::testing;

TEST(DesignRoundTrip, SaveLoadSaveIsByteIdenticalForEveryDesignType)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CCtrolDoc>()> make;
    };
    const Case cases[] = {
        {"single loop, Type 3", Type3Design},   {"single loop, digital PI", DigitalPiDesign},
        {"DC-DC double loop", DoubleLoopDesign}, {"AC-DC PFC double loop", PfcDesign},
        {"peak current mode", PeakCurrentDesign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        auto doc = c.make();
        EXPECT_TRUE(boxes.log.empty()) << (boxes.log.empty() ? "" : boxes.log[0].text.c_str());
        EXPECT_EQ(doc->m_outerRecord.m_values.calculated, 1);
        const Bytes first = store(*doc);
        auto back = std::make_unique<CCtrolDoc>();
        EXPECT_EQ(load(*back, first), 0u);
        EXPECT_EQ(back->m_designType, doc->m_designType);
        EXPECT_EQ(back->m_outerRecord.m_values, doc->m_outerRecord.m_values);
        EXPECT_EQ(back->m_innerRecord.m_values, doc->m_innerRecord.m_values);
        EXPECT_EQ(store(*back), first);
    }
}

// The graphs of both loops as their records store them.
std::vector<Bytes> GraphBytes(CCtrolDoc& doc)
{
    std::vector<Bytes> out;
    for (CDocDat* record : {&doc.m_outerRecord, &doc.m_innerRecord})
        for (CGrafi& graph : record->m_graphs) out.push_back(store(graph));
    return out;
}

// Loading a double-loop design rebuilds the active loop's graphs from the loaded records: they come
// out as the designed document had them before it was saved, for either loop active, and the
// Waveforms set is rebuilt to the same graphs.
TEST(DesignRoundTrip, LoadingADoubleLoopRebuildsItsGraphsAsTheyWereBeforeSaving)
{
    for (int activeLoop : {0, 1}) {
        SCOPED_TRACE(activeLoop);
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        auto doc = DoubleLoopDesign();
        doc->m_activeLoop = activeLoop;
        doc->RefreshGraphs();
        const std::vector<Bytes> before = GraphBytes(*doc);
        ASSERT_GT(doc->GetActiveDocDat()->m_graphs[0].getnNumFuncis(), 0);
        const int waveformGraphs = doc->m_waveformGraphs.getNumGraphics();
        ASSERT_GT(waveformGraphs, 0);
        const Bytes file = store(*doc);

        auto back = std::make_unique<CCtrolDoc>();
        EXPECT_EQ(load(*back, file), 0u);
        const std::vector<Bytes> after = GraphBytes(*back);
        ASSERT_EQ(after.size(), before.size());
        for (size_t g = 0; g < before.size(); ++g) EXPECT_TRUE(after[g] == before[g]) << "graph " << g;
        ASSERT_EQ(back->m_waveformGraphs.getNumGraphics(), waveformGraphs);
        for (int g = 0; g < waveformGraphs; ++g) {
            EXPECT_EQ(back->m_waveformGraphs.getTitle(g), doc->m_waveformGraphs.getTitle(g)) << g;
            ASSERT_EQ(back->m_waveformGraphs.getNumFunctions(g), doc->m_waveformGraphs.getNumFunctions(g)) << g;
            for (int c = 0; c < doc->m_waveformGraphs.getNumFunctions(g); ++c) {
                EXPECT_EQ(*back->m_waveformGraphs.getXptr(g, c), *doc->m_waveformGraphs.getXptr(g, c)) << g << c;
                EXPECT_EQ(*back->m_waveformGraphs.getYptr(g, c), *doc->m_waveformGraphs.getYptr(g, c)) << g << c;
            }
        }
    }
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary file is made beside the target under a longer name; a target whose name already
// uses nearly all of the 255 bytes a name may have leaves no room for it, whoever runs the test.
TEST(DesignRoundTrip, FailedSaveKeepsTheOldFile)
{
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    const std::string dir = TestOutputFolder("design-save");
    const std::string path = dir + "/" + std::string(248, 'd') + ".tro";
    auto doc = Type3Design();
    ASSERT_TRUE(std::ofstream(path, std::ios::binary) << "old design");
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadAll(path), "old design");
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(std::string(boxes.log[0].text).rfind("Cannot save " + path + ".\n", 0), 0u);
    EXPECT_TRUE(doc->IsModified());

    // A path that fits saves, and the file opens as the same design.
    const std::string good = dir + "/design.tro";
    ASSERT_TRUE(doc->OnSaveDocument(good.c_str()));
    EXPECT_FALSE(doc->IsModified());
    auto back = std::make_unique<CCtrolDoc>();
    ASSERT_TRUE(back->OnOpenDocument(good.c_str()));
    const std::string bytes = ReadAll(good);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), store(*back));
}

// A desktop whose palette differs from the headless one in every colour.
class PaletteScreen : public dv::HeadlessScreen {
public:
    explicit PaletteScreen(COLORREF tint) : m_tint(tint) {}
    COLORREF SysColor(int index) override { return dv::DefaultSysColor(index) ^ m_tint; }

private:
    COLORREF m_tint;
};

TEST(DesignRoundTrip, DesktopPaletteLeavesTheSavedBytesAlone)
{
    auto designUnder = [](COLORREF tint) {
        PaletteScreen screen(tint);
        dv::ScreenScope scope(&screen);
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), dv::DefaultSysColor(COLOR_BTNFACE) ^ tint);
        auto doc = MakeBuckDocument();
        doc->m_outerRecord.m_values.showG = 1;
        doc->RefreshGraphs();
        return store(*doc);
    };
    const Bytes plain = designUnder(0), dark = designUnder(0xA0A0A0), tinted = designUnder(0x203040);
    ASSERT_GT(plain.size(), 1000u);
    EXPECT_EQ(plain, dark);
    EXPECT_EQ(plain, tinted);
}

} // namespace
