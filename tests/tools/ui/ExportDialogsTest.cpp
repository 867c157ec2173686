// The export dialogs: refusals with their focus, the labels, and that OK waits for a function.
#include "tools/ui/EXtfs.h"
#include "tools/ui/ExportTempoFuncs.h"
#include "tools/ui/ExportTransferFunctions.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "core/FunctionCatalog.h"
#include "core/GraphicInterface.h"
#include "platform/base/Services.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

using F = CFrequencyExportDlg;

// The dialog works on the caller's band: a refused value keeps it open, and what OK accepts is
// read back from band after DoModal. The script is queued first because DoModal does not return
// until the dialog ends.
TEST(ExportDialogs, BandDialogRefusesWithFocusThenTakesTheBand)
{
    dv::dialogkittest::EnsureGui();
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    // The two numbers after the caption are the limits the dialog prints and checks against: 10
    // shows as (>= 10Hz) and 1e6 as (<= 1MHz).
    export_checks::FrequencyBand band =
        export_checks::FrequencyBand::Make("Digital compensator", 10, 1e6, 1, 999000, 100, 0, 0);
    scripts.Expect(CEXtfs::IDD, [&](CDialog& d) {
        using namespace dv::test;
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Digital compensator"));
        EXPECT_EQ(Text(d, F::IDC_LOWER_LABEL), CString("(>= 10Hz)"));
        EXPECT_EQ(Text(d, F::IDC_UPPER_LABEL), CString("(<= 1MHz)"));
        // The mark in brackets is one byte, 0xBA, written as an escape so that the expected text
        // does not depend on the encoding of the source.
        EXPECT_EQ(Text(d, F::IDC_TITLE3), CString("Phase(\xBA)"));
        // Four points are refused and five pass, so the boundary lies between them; the focus goes
        // back to the field at fault.
        SetText(d, F::IDC_POINTS, "4");
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(QApplication::focusWidget(), Control(d, F::IDC_POINTS));
        SetText(d, F::IDC_POINTS, "5");
        // The M suffix makes this 2e6, above the limit of 1e6. The points are now valid, so the
        // focus shows that the maximum was what got refused.
        SetText(d, F::IDC_MAXIMUM, "2M");
        Click(d, IDOK);
        EXPECT_EQ(QApplication::focusWidget(), Control(d, F::IDC_MAXIMUM));
        SetText(d, F::IDC_MAXIMUM, "1k");
        Click(d, F::IDC_NORMAL);
        Choose(d, F::IDC_SEPARATOR, 2);
        Click(d, IDOK);
    });
    EXPECT_EQ(CEXtfs(band).DoModal(), IDOK);
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text, CString("Maximum frequency is out of range."));
    EXPECT_EQ(band.points, 5);
    EXPECT_EQ(band.fmax, 1000.0);
    EXPECT_EQ(band.spacing, 1);
    EXPECT_EQ(band.separator, 2);
}

// An element offering two curves.
struct TwoCurves : CGraphicInterface {
    std::vector<int> GetCurveIds() override { return {1, 2}; }
    bool HasCurves(int) override { return true; }
};

TEST(ExportDialogs, TransferFunctionExportWaitsForAFunctionAndChecksOnlyTheLast)
{
    dv::dialogkittest::EnsureGui();
    dv::ModalScripts scripts;
    dv::MenuScripts menus;
    TwoCurves element;
    export_checks::FrequencyBand band = export_checks::FrequencyBand::Make("", 10, 1e6, 1, 999000, 100, 0, 0);
    CExportTransferFunctions dlg(band, {&element});
    // Each click on the select button takes the next queued menu answer, so function 1 is chosen
    // first and 2 replaces it. Both must be queued before the clicks.
    menus.Choose(1);
    menus.Choose(2);
    scripts.Expect(CExportTransferFunctions::IDD, [&](CDialog& d) {
        using namespace dv::test;
        // Given no caption, the dialog keeps its own title rather than none.
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, CString("Exporting transfer function..."));
        EXPECT_FALSE(IsEnabled(d, IDOK)) << "no function chosen yet";
        Click(d, CExportTransferFunctions::IDC_SELECT);
        EXPECT_EQ(Text(d, CExportTransferFunctions::IDC_FUNCTION), GetFunctionSymbol(1) + " - " + GetFunctionCaption(1));
        EXPECT_TRUE(IsEnabled(d, IDOK));
        Click(d, CExportTransferFunctions::IDC_SELECT);
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFunctionId(), 2);
    ASSERT_EQ(menus.ShownMenus().size(), 2u);
    const auto& items = menus.ShownMenus()[1].items;
    ASSERT_EQ(items.size(), 2u);
    // The menu puts two spaces on each side of the dash, while the dialog's label above has one.
    EXPECT_EQ(items[0].text, GetFunctionSymbol(1) + "  -  " + GetFunctionCaption(1));
    EXPECT_TRUE(items[0].checked) << "the menu is recorded as shown, before the second choice";
    EXPECT_FALSE(items[1].checked);
}

TEST(ExportDialogs, WaveformExportRefusesCountsAndFixedCountsDisableTheEdits)
{
    dv::dialogkittest::EnsureGui();
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ModalScripts scripts;
    CExportTempoFuncs dlg(nullptr);
    // OK waits for a function, so the id is set directly here to reach the check of the count.
    dlg.m_functionId = 5; // as if chosen
    scripts.Expect(CExportTempoFuncs::IDD, [&](CDialog& d) {
        using namespace dv::test;
        EXPECT_EQ(Text(d, CExportTempoFuncs::IDC_TITLE1), CString("time"));
        SetText(d, CExportTempoFuncs::IDC_POINTS, "4.5");
        Click(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // The fraction is cut, not rounded: 5.7 is taken as 5 and brings no message, while 4.5 was
        // refused, so the log holds one box.
        SetText(d, CExportTempoFuncs::IDC_POINTS, "5.7");
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_values.points, 5);
    ASSERT_EQ(boxes.log.size(), 1u);

    CExportTempoFuncs fixed(nullptr);
    fixed.m_fixedPoints = true;
    scripts.Expect(CExportTempoFuncs::IDD, [&](CDialog& d) {
        EXPECT_FALSE(dv::test::IsEnabled(d, CExportTempoFuncs::IDC_POINTS));
        EXPECT_FALSE(dv::test::IsEnabled(d, CExportTempoFuncs::IDC_SHIFT));
        // No function id was set on this one, so OK stays disabled and the script ends the dialog
        // with Cancel.
        EXPECT_FALSE(dv::test::IsEnabled(d, IDOK));
        QWidget* w = dv::QtWidget(&d);
        w->grab().save(QString::fromStdString(dv::testing::TestOutputFolder() + "/export-tempo.png"));
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(fixed.DoModal(), IDCANCEL);
}

} // namespace
