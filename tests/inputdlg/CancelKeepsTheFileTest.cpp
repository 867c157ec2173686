// Cancel in a design's data input leaves the design as it was: the document's file bytes are those
// before the dialog, even after a plant was edited and the range typed over. The double loop's
// Cancel empties both records before the document puts them back.
#include "document/CtrolDoc.h"
#include "inputdlg/DLDataInput.h"
#include "inputdlg/DataInpu.h"
#include "inputdlg/PeakCMCDataIn.h"
#include "plants/ui/PlantDlg.h"
#include "shell/app/DesignHost.h"
#include "tests/ArchiveBytes.h"
#include "tests/document/DesignFixtures.h"
#include "tests/inputdlg/InputDlgFixture.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using dv::test::Click;
using dv::test::SetText;

TEST(DataInputCancel, KeepsTheFileBytesOfEveryDesign)
{
    dv::inputdlgtest::EnsureGui();
    const struct {
        const char* name;
        std::function<std::unique_ptr<CCtrolDoc>()> make;
        int dialog, plantButton, fmin;
        std::function<void(CCtrolDoc&)> open;
    } cases[] = {
        {"single loop", dv::testing::Type3Design, CDataInpu::IDD, CDataInpu::IDC_PLANT_BUTTON, CDataInpu::IDC_FMIN,
         [](CCtrolDoc& d) { d.OnSingleLoop(); }},
        {"double loop", dv::testing::DoubleLoopDesign, CDLDataInput::IDD, CDLDataInput::IDC_PLANT_BUTTON,
         CDLDataInput::IDC_FMIN, [](CCtrolDoc& d) { d.OnAverageCurrentControl(); }},
        {"peak current", dv::testing::PeakCurrentDesign, CPeakCMCDataIn::IDD, CPeakCMCDataIn::IDC_PLANT_BUTTON,
         CPeakCMCDataIn::IDC_FMIN, [](CCtrolDoc& d) { d.OnPeakCurrentModeControl(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CCtrolDoc> doc = c.make();
        doc->SetHost(std::make_unique<CDesignHost>(*doc));
        const dv::testing::Bytes before = dv::testing::store(*doc);
        dv::ModalScripts scripts;
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        bool planted = false;
        scripts.Expect(c.dialog, [&](CDialog& dlg) {
            scripts.Expect(CPlantDlg::IDD, [&](CDialog& plant) {
                SetText(plant, 5001, "15");
                Click(plant, IDOK);
                planted = true;
            });
            Click(dlg, c.plantButton);
            SetText(dlg, c.fmin, "5");
            Click(dlg, IDCANCEL);
        });
        c.open(*doc);
        EXPECT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
        EXPECT_EQ(scripts.Remaining(), 0u);
        EXPECT_TRUE(planted);
        EXPECT_TRUE(boxes.log.empty()) << boxes.log.front().text;
        EXPECT_TRUE(dv::testing::store(*doc) == before);
        // The design's floating windows go with the document, before the application ends.
        doc.reset();
        dv::test::ProcessEvents();
    }
}

} // namespace
