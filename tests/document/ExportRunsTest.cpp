// The export commands run through their dialogs: what the document hands the host, and the
// file written after OK.
#include "document/CommandIds.h"
#include "document/CtrolDoc.h"

#include "document/ExportChecks.h"
#include "core/GraphicInterface.h"
#include "platform/base/FileDialogs.h"

#include "tests/TestOutput.h"
#include "tests/document/DesignFixtures.h"
#include "tests/document/RecordingHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>

namespace {

// Binary mode keeps the CR LF pairs as written, which the header comparison relies on. A file that
// cannot be opened reads as an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Stands in for the user at the export dialogs: edit changes the band as typing would, the result
// is kept in band, and answer is the button pressed. With no edit set, band holds just what the
// document offered.
struct ExportHost : dv::testing::RecordingHost {
    export_checks::FrequencyBand band;
    std::vector<CGraphicInterface*> sources;
    int answer = IDOK;
    std::function<void(export_checks::FrequencyBand&, int&)> edit;
    int RunTransferFunctionExport(export_checks::FrequencyBand& b, const std::vector<CGraphicInterface*>& s,
                                  int& functionId) override
    {
        sources = s;
        if (edit) edit(b, functionId);
        band = b;
        return answer;
    }
    int RunFunctionBandExport(export_checks::FrequencyBand& b) override
    {
        if (edit) {
            // This dialog has no choice of function, so the shared edit callback gets a throwaway
            // id.
            int unused = 0;
            edit(b, unused);
        }
        band = b;
        return answer;
    }
};

TEST(ExportRuns, TransferFunctionOfThePlantWithCommas)
{
    for (UINT id : {doc_cmd::kCmdExportTransferFunctions, doc_cmd::kCmdExportWaveforms, doc_cmd::kCmdExportDigitalR,
                    doc_cmd::kCmdExportDigitalT, doc_cmd::kCmdExportDigitalCL})
        EXPECT_EQ(CCtrolDoc::GetWaitingReason(id), nullptr) << id;
    auto doc = dv::testing::Type3Design();
    ExportHost& host = dv::testing::RecordHost<ExportHost>(*doc);
    host.edit = [](export_checks::FrequencyBand& b, int& functionId) {
        // Spacing 0 is the logarithmic grid, so three points from 10 to 1000 fall at 10, 100 and
        // 1000 Hz; separator 2 is the comma.
        b.fmin = 10, b.fmax = 1000, b.points = 3, b.spacing = 0, b.separator = 2;
        functionId = 1; // G(f) of the plant
    };
    const std::string path = dv::testing::TestOutputFolder() + "/plant-g.txt";
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope scope(&files);
    // The answer of the file dialog must be queued before the command runs, since the command asks
    // for the path as soon as the export dialog returns OK.
    files.Choose(path.c_str());
    doc->OnCmdMsg(doc_cmd::kCmdExportTransferFunctions, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(host.sources.size(), 4u) << "plant, sensor, compensator, modulator";
    EXPECT_EQ(host.band.caption, CString());
    EXPECT_EQ(host.band.lower, doc->m_outerRecord.m_dat.fmin);
    const std::string text = Read(path);
    // The substring runs through the first line feed, so the CR LF ending is checked along with
    // the header.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "Freq(Hz),Abs(dB),Phase(\xBA)\r\n");
    // The leading line break ties the match to the start of a row; a bare "10," could also match
    // inside another number.
    EXPECT_NE(text.find("\r\n10,"), std::string::npos);
    EXPECT_NE(text.find("\r\n1000,"), std::string::npos);
    EXPECT_EQ(doc->m_exportSeparator, 2);
    EXPECT_EQ(doc->m_exportPoints, 3);

    // Cancel writes nothing and keeps the settings.
    host.answer = IDCANCEL;
    // The edit reaches the band handed to the dialog, but after Cancel the document still holds 3
    // points, not 77. The file dialog log stays at one entry, so no path was asked for.
    host.edit = [](export_checks::FrequencyBand& b, int&) { b.points = 77; };
    doc->OnCmdMsg(doc_cmd::kCmdExportTransferFunctions, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc->m_exportPoints, 3);
    EXPECT_EQ(files.log.size(), 1u);
}

// Half of the 200 kHz sampling frequency replaces the requested end of 999 kHz. The logarithmic
// grid includes that end: 10 times 100 twice gives 100000. The linear one divides by the number of
// points, (100000 - 10) / 3 = 33330, and so stops one step short at 66670.
TEST(ExportRuns, DigitalLogarithmicGridReachesTheSamplingFrequency)
{
    CCtrolDoc doc;
    CDocDat& record = doc.m_outerRecord;
    record.m_compensator.m_fs = 200e3; // the grid ends at 100 kHz
    // Skips the header and keeps what stands before the first tab of each row, the frequency; it
    // therefore needs a table written with separator 0.
    auto firstColumn = [](const CString& text) {
        std::vector<std::string> f;
        std::istringstream lines(text.c_str());
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) f.push_back(line.substr(0, line.find('\t')));
        return f;
    };
    CString text;
    ASSERT_EQ(doc.GetDigitalFunctionTable("Digital compensator", 10, 999e3, 3, 0, 0, record, text), 1);
    EXPECT_EQ(firstColumn(text), (std::vector<std::string>{"10", "1000", "100000"}));
    ASSERT_EQ(doc.GetDigitalFunctionTable("Digital compensator", 10, 999e3, 3, 1, 0, record, text), 1);
    EXPECT_EQ(firstColumn(text), (std::vector<std::string>{"10", "33340", "66670"}));
}

TEST(ExportRuns, DigitalExportGivesTheFunctionNameAsCaption)
{
    auto doc = dv::testing::DigitalPiDesign();
    ExportHost& host = dv::testing::RecordHost<ExportHost>(*doc);
    // The host stores the band before it answers, so Cancel is enough to inspect what was offered,
    // and no file dialog has to be scripted.
    host.answer = IDCANCEL;
    doc->OnCmdMsg(doc_cmd::kCmdExportDigitalT, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(host.band.caption, CString("Digital control to output"));
    EXPECT_EQ(host.band.upper, doc->m_outerRecord.m_dat.fmax);
}

TEST(ExportRuns, GlobalExportRunsTheHostsDialogOnTheDocument)
{
    // Records the address of each document it is given, so the test can tell that the dialog ran
    // once and on this very document.
    struct GlobalHost : dv::testing::RecordingHost {
        std::vector<CCtrolDoc*> runs;
        int RunGlobalExport(CCtrolDoc& doc) override
        {
            runs.push_back(&doc);
            return IDCANCEL;
        }
    };
    EXPECT_EQ(CCtrolDoc::GetWaitingReason(doc_cmd::kCmdExportGlobal), nullptr);
    auto doc = dv::testing::Type3Design();
    CCtrolDoc::CommandState state;
    ASSERT_TRUE(doc->GetCommandState(doc_cmd::kCmdExportGlobal, state));
    EXPECT_TRUE(state.enabled);
    GlobalHost& host = dv::testing::RecordHost<GlobalHost>(*doc);
    // The command counts as handled even though the dialog answers Cancel.
    EXPECT_TRUE(doc->OnCmdMsg(doc_cmd::kCmdExportGlobal, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.runs, (std::vector<CCtrolDoc*>{doc.get()}));

    // Without a plant there is nothing to export; headless the command answers Cancel silently.
    CCtrolDoc empty;
    // GetCommandState still returns true for a document without a plant: the command is known, and
    // state.enabled alone says that it cannot be used.
    ASSERT_TRUE(empty.GetCommandState(doc_cmd::kCmdExportGlobal, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(empty.Host().RunGlobalExport(empty), IDCANCEL);
}

} // namespace
