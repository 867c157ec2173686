// The curve format dialog: thickness and style as one line-attribute code, stepping through the
// curves, deleting, and what it hands to the equation editor (only on Apply and OK).
#include "tools/ui/FormatOfGraphs.h"

#include "tests/tools/ui/EquationEditorFixture.h"

#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Render.h"

#include <fstream>

namespace {

using F = CFormatOfGraphs;
using E = CEquationEditorDlg;
using dv::editortest::EquationEditor;
using dv::editortest::S;

// Joins the equation editor with a scripted run of the format dialog. The dialog's names, codes
// and colours come from the arrays here, not from the editor's curves, so a test can tell what the
// dialog handed over from what the editor already had.
class FormatDialog : public EquationEditor {
protected:
    // Three compiled curves in the editor (codes 61, 50, 70 given to the dialog).
    void OpenThree()
    {
        Open(E::kStandalone, "return 1\r\nreturn 2\r\nreturn 3");
        dv::test::Click(editor, E::IDC_COMPILE);
        ASSERT_EQ(editor.GetFunctionCount(), 3);
    }
    // The script must be queued before DoModal, which runs it and returns only when the dialog
    // ends. The queue is local, so each run starts with an empty one and its problems are checked
    // run by run.
    void Run(F& dialog, std::function<void(CDialog&)> script)
    {
        dv::ModalScripts scripts;
        scripts.Expect(F::IDD, std::move(script));
        result = dialog.DoModal();
        EXPECT_TRUE(scripts.Problems().empty());
    }
    const CString names[3] = {"a", "b", "c"};
    const int codes[3] = {61, 50, 70};
    const COLORREF colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    INT_PTR result = 0;
};

TEST_F(FormatDialog, ThicknessAndStyleMakeOneCode)
{
    OpenThree();
    F dialog(&editor);
    dialog.SetFunctions(3, names, codes, colours);
    Run(dialog, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(S(caption), "Edit compiled functions");
        EXPECT_FALSE(dv::test::IsVisible(d, F::IDC_DELETE));
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_FUNCTION_LABEL)), "Function (1/3)");
        // 61: one pixel, dashed.
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_THICKNESS)), "1");
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_STYLE)), "DASH");
        // Index 2 stands for 3 pixels. Going from one dashed pixel to 3 drops the dash, and code
        // 61 becomes 53; choosing DOT next brings the width back to one pixel and gives 60.
        dv::test::Choose(d, F::IDC_THICKNESS, 2); // 3 pixels: solid
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_STYLE)), "SOLID");
        EXPECT_EQ(dialog.GetCodes()[0], 53);
        dv::test::Choose(d, F::IDC_STYLE, "DOT"); // a style: one pixel
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_THICKNESS)), "1");
        EXPECT_EQ(dialog.GetCodes()[0], 60);
        // 50 and 70 are no codes: they show as one pixel, solid.
        for (int i : {1, 2}) {
            dv::test::Choose(d, F::IDC_FUNCTION, i);
            // Only the display falls back: the code itself stays, as the editor receives 50 for
            // the second curve after OK.
            EXPECT_EQ(S(dv::test::Text(d, F::IDC_THICKNESS)), "1");
            EXPECT_EQ(S(dv::test::Text(d, F::IDC_STYLE)), "SOLID");
        }
        dv::test::Choose(d, F::IDC_FUNCTION, 1);
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_FUNCTION_LABEL)), "Function (2/3)");
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // OK handed every working format to the editor's compiled curves.
    CGraphicsSetData& set = editor.GetGraphSet();
    // The first index is the graph and the second the curve, so the new code must reach both
    // graphs.
    EXPECT_EQ(set.getTipoGraf(0, 0), 60);
    EXPECT_EQ(set.getTipoGraf(1, 0), 60);
    EXPECT_EQ(set.getTipoGraf(0, 1), 50);
}

TEST_F(FormatDialog, CancelHandsNothingApplyHandsAll)
{
    OpenThree();
    dv::ScriptedColorPicker picker;
    dv::ColorPickerScope pickerScope(&picker);
    picker.Choose(0x123456);
    F dialog(&editor);
    dialog.SetFunctions(3, names, codes, colours);
    CGraphicsSetData& set = editor.GetGraphSet();
    const COLORREF before = set.getColor(0, 0);
    Run(dialog, [&](CDialog& d) {
        dv::test::Click(d, F::IDC_COLOR);
        dv::test::Choose(d, F::IDC_THICKNESS, 4);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The picker was opened once and started from 0, not from the curve's own colour 0x0000FF.
    EXPECT_EQ(picker.started, (std::vector<COLORREF>{0}));
    // Cancel does not restore the dialog's working copy; it only keeps the change from the editor.
    // The second half uses a fresh dialog.
    EXPECT_EQ(dialog.GetColors()[0], 0x123456u);
    EXPECT_EQ(set.getColor(0, 0), before);
    // 52 is what the editor gave the curve itself; neither the 61 passed in nor the new thickness
    // arrived.
    EXPECT_EQ(set.getTipoGraf(0, 0), 52);

    picker.Choose(0x654321);
    F again(&editor);
    again.SetFunctions(3, names, codes, colours);
    Run(again, [&](CDialog& d) {
        dv::test::Click(d, F::IDC_COLOR);
        dv::test::Click(d, F::IDC_APPLY);
        EXPECT_EQ(set.getColor(0, 0), 0x654321u);
        EXPECT_EQ(set.getColor(1, 0), 0x654321u);
        dv::test::Click(d, IDCANCEL);
    });
}

TEST_F(FormatDialog, DeleteInTheEditorsExternalVariant)
{
    Open(E::kStandalone, "return 1");
    const std::string table = folder + "/t.txt";
    // The stream is a temporary and closes at the end of the statement, so the table is complete
    // on disk before the editor reads it.
    std::ofstream(table) << "10 1 2\n100 3 4\n";
    // The same table is added three times: only the colour tells the curves apart, which is how
    // the survivors are recognised later.
    for (COLORREF c : colours) ASSERT_TRUE(editor.AddExternalFile(table.c_str(), c));
    F dialog(&editor);
    dialog.m_external = true;
    dialog.SetFunctions(3, names, codes, colours);
    Run(dialog, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(S(caption), "Edit external functions");
        ASSERT_TRUE(dv::test::IsVisible(d, F::IDC_DELETE));
        EXPECT_TRUE(dv::SavePng(&d, CString((folder + "/external-formats.png").c_str())));
        dv::test::Choose(d, F::IDC_FUNCTION, 1);
        dv::test::Click(d, F::IDC_DELETE);
        EXPECT_EQ(S(dv::test::Text(d, F::IDC_FUNCTION_LABEL)), "Function (1/2)");
        EXPECT_EQ(dialog.GetNames(), (std::vector<CString>{"a", "c"}));
        EXPECT_EQ(dialog.GetCodes(), (std::vector<int>{61, 70}));
        dv::test::Click(d, IDCANCEL);
    });
    // A deletion takes effect in the editor at once, so Cancel does not bring the curve back.
    ASSERT_EQ(editor.GetExternalCount(), 2);
    CGraphicsSetData& set = editor.GetGraphSet();
    // Curve 0 in each graph is the compiled one, so the external curves that were first and third
    // now sit at 1 and 2.
    for (int g : {0, 1}) {
        ASSERT_EQ(set.getNumFunctions(g), 3);
        EXPECT_EQ(set.getColor(g, 1), colours[0]);
        EXPECT_EQ(set.getColor(g, 2), colours[2]);
    }
    // Deleting the last curve closes the dialog as Cancel does.
    F one(&editor);
    one.m_external = true;
    one.SetFunctions(1, names, codes, colours);
    Run(one, [&](CDialog& d) { dv::test::Click(d, F::IDC_DELETE); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(editor.GetExternalCount(), 1);
}

TEST_F(FormatDialog, PickReturnsTheChosenCurveOrMinusOne)
{
    OpenThree();
    F dialog(&editor);
    dialog.m_selectionOnly = true;
    dialog.SetFunctions(3, names, codes, colours);
    Run(dialog, [&](CDialog& d) {
        dv::test::Choose(d, F::IDC_FUNCTION, 2);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.m_selected, -1);
    F again(&editor);
    again.m_selectionOnly = true;
    again.SetFunctions(3, names, codes, colours);
    Run(again, [&](CDialog& d) {
        dv::test::Choose(d, F::IDC_FUNCTION, 2);
        dv::test::Click(d, IDOK);
    });
    EXPECT_EQ(again.m_selected, 2);
}

TEST(LineAttributeSetAtrib, PairsWithoutACodeChangeNothing)
{
    F dialog;
    const CString names[1] = {"a"};
    const int codes[1] = {55};
    const COLORREF colours[1] = {0};
    dialog.SetFunctions(1, names, codes, colours);
    // SetAtrib takes the curve, the width in pixels and the style. Refused in turn are style 4, a
    // width of 10, and curve 1 in a list of one; 55 survives all three.
    dialog.SetAtrib(0, 1, 4);
    dialog.SetAtrib(0, 10, 0);
    dialog.SetAtrib(1, 2, 0);
    EXPECT_EQ(dialog.GetCodes()[0], 55);
    dialog.SetAtrib(0, 1, 3);
    EXPECT_EQ(dialog.GetCodes()[0], 62);
}

} // namespace
