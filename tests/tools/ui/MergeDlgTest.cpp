// The merge dialog on a record's comparison curves, the add-function dialog that makes each curve
// (pasted, read from a table, computed from another design file) and the loop question of a
// double-loop file.
#include "tools/ui/AddFun.h"
#include "tools/ui/MergeDlg.h"
#include "tools/ui/SeleLoop.h"

#include "document/CtrolDoc.h"
#include "loopdesign/DocDat.h"
#include "plants/Plant.h"
#include "shell/dialogkit/SelecColor.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileDialogs.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fstream>
#include <functional>
#include <string>

namespace {

using A = CAddFun;
using M = CMergeDlg;

std::string S(const CString& s) { return std::string(s); }

CString Example(const char* name) { return dv::InstalledDataFolder() + "/examples/" + name; }

// Builds a three-point curve whose path follows from the comment: "plant" gives /data/plant.txt.
// The expectation inside makes a refused Set fail the test instead of passing unnoticed.
CFunMer Curve(int type, const std::string& comment, COLORREF colour = 0xFF)
{
    const double f[] = {10, 100, 1000}, m[] = {1, 2, 3}, p[] = {-10, -20, -30};
    CFunMer c;
    EXPECT_TRUE(c.Set(CString(("/data/" + comment + ".txt").c_str()), CString(comment.c_str()), type, colour, 3, f, m,
                      p));
    return c;
}

std::vector<std::string> Texts(const dv::ScriptedMessageBoxes& boxes)
{
    std::vector<std::string> t;
    for (const auto& e : boxes.log) t.push_back(S(e.text));
    return t;
}

// The cast is unchecked, so id must name a list control of this dialog.
CListCtrl& List(CDialog& d, int id) { return *static_cast<CListCtrl*>(d.GetDlgItem(id)); }

// Serialises a record into memory so that two states can be compared byte for byte.
std::vector<std::uint8_t> Bytes(CDocDat& record)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    record.Serialize(ar);
    // Closing flushes what the archive still buffers; the file's data could be incomplete before
    // it.
    ar.Close();
    return f.Data();
}

// Runs the merge dialogs with message boxes, file dialogs and modal dialogs answered by script,
// and with a data folder of its own for the paste file.
class MergeDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        dv::dialogkittest::EnsureGui();
        folder = dv::testing::TestOutputFolder("merge");
        // The paste file lives in the user's data folder: one of this process's own, so that
        // tests running side by side do not read each other's.
        const char* shared = std::getenv("XDG_DATA_HOME");
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows.
        savedDataHome = shared ? shared : "";
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        // Made only after the variable is set, since the folder's place follows from it.
        dv::MakeFolders(dv::UserDataFolder());
    }
    void TearDown() override
    {
        // The file must go before the variable is restored: afterwards the same path function
        // would name the file in the shared data folder.
        std::remove(addfun::ClipboardTablePath().c_str());
        // An empty saved value means the variable was unset or empty, which the XDG rules treat
        // alike, so it is unset again.
        if (savedDataHome.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    }
    std::string savedDataHome;
    // The clipboard table file another program leaves.
    void LeaveClip(const std::string& text) { std::ofstream(addfun::ClipboardTablePath().c_str()) << text; }
    std::string Png(const char* name) const { return folder + "/" + name; }

    // Each scope points at the object declared just before it; members are destroyed in reverse,
    // so the scope ends first.
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    dv::ScriptedFileDialogs files;
    dv::FileDialogScope fileScope{&files};
    dv::ModalScripts scripts;
    std::string folder;
};

TEST_F(MergeDialogs, ListShowsTypeCommentPathAndKeepsTheCopyUntilApply)
{
    CCtrolDoc doc;
    CDocDat& record = doc.m_outerRecord;
    record.m_mergedCurves.AddFunMer(Curve(0, "plant"));
    // At 120 characters this comment is longer than the list shows: the row has the first 95 and
    // three dots.
    record.m_mergedCurves.AddFunMer(Curve(6, std::string(120, 'c'), 0x00FF00));
    record.m_mergedCurves.AddFunMer(Curve(8, "digital"));
    record.m_mergedCurves.AddFunMer(Curve(4, "kr", 0xFF0000));
    M dialog;
    dialog.m_doc = &doc;
    dialog.m_record = &record;
    scripts.Expect(M::IDD, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(S(caption), "Functions to be merged");
        CListCtrl& list = List(d, M::IDC_FUNCTIONS);
        const char* headings[] = {"Type", "Comment", "Path"};
        const int widths[] = {50, 200, 300};
        ASSERT_EQ(list.GetColumnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            char text[32] = {};
            LVCOLUMN col;
            // The mask names the fields GetColumn fills in; the text goes to the buffer given by
            // pszText, whose size is cchTextMax.
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = text;
            col.cchTextMax = sizeof text;
            ASSERT_TRUE(list.GetColumn(c, &col));
            EXPECT_EQ(std::string(text), headings[c]);
            EXPECT_EQ(col.cx, widths[c]);
        }
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(S(list.GetItemText(0, 0)), "G");
        EXPECT_EQ(S(list.GetItemText(1, 0)), "CL");
        // Type 8 shows no type text, so its cell is empty while the row itself is still listed.
        EXPECT_EQ(S(list.GetItemText(2, 0)), "");
        EXPECT_EQ(S(list.GetItemText(3, 0)), "KR");
        EXPECT_EQ(S(list.GetItemText(1, 1)), std::string(95, 'c') + "...");
        EXPECT_EQ(S(list.GetItemText(3, 2)), "/data/kr.txt");
        // One image for each row, not for each colour: the four curves share three colours, as
        // rows 0 and 2 both use 0xFF.
        EXPECT_EQ(dialog.GetImages().GetImageCount(), 4);
        // The dialog sits in the bottom-right corner of the work area.
        CRect window;
        d.GetWindowRect(&window);
        const CRect area = dv::Screen().WorkArea();
        EXPECT_EQ(window.right, area.right);
        EXPECT_EQ(window.bottom, area.bottom);
        EXPECT_TRUE(dv::SavePng(&d, CString(Png("merge-180.png").c_str())));
        // Rows 1 and 3 go; 0 and 2 stay, in order, in the dialog's copy only.
        EXPECT_TRUE(dv::test::Click(d, M::IDC_DELETE)); // nothing selected
        EXPECT_TRUE(dv::test::Choose(d, M::IDC_FUNCTIONS, 1));
        EXPECT_TRUE(dv::test::ChooseAlso(d, M::IDC_FUNCTIONS, 3));
        dv::test::Click(d, M::IDC_DELETE);
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(S(list.GetItemText(0, 1)), "plant");
        EXPECT_EQ(S(list.GetItemText(1, 1)), "digital");
        EXPECT_EQ(record.m_mergedCurves.GetCount(), 4);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Please, select items to be deleted and try again"});
    EXPECT_EQ(record.m_mergedCurves.GetCount(), 4);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(MergeDialogs, ApplyWritesTheListAndOffersHiddenFunctions)
{
    CCtrolDoc doc;
    CDocDat& record = doc.m_outerRecord;
    // R and T start hidden and G shown, so applying has two questions to ask and none about the
    // curve of type 0.
    record.m_values.showLoop[DocDatValues::kShowR] = 0;
    record.m_values.showLoop[DocDatValues::kShowT] = 0;
    record.m_values.showG = 1;
    // The rows follow this order, so row 3 is type 9. It is deleted before Apply and neither
    // reaches the record nor raises a question.
    for (int type : {0, 3, 5, 9}) record.m_mergedCurves.AddFunMer(Curve(type, "c" + std::to_string(type)));
    M dialog;
    dialog.m_doc = &doc;
    dialog.m_record = &record;
    // Answers are used in the order of the questions, and the curve of type 3 comes before type 5.
    boxes.Answer(IDYES); // R
    boxes.Answer(IDNO);  // T
    scripts.Expect(M::IDD, [&](CDialog& d) {
        dv::test::Choose(d, M::IDC_FUNCTIONS, 3);
        dv::test::Click(d, M::IDC_DELETE);
        dv::test::Click(d, M::IDC_APPLY);
        // Applied, then deleted from the copy only and cancelled: the applied list stays.
        dv::test::Click(d, M::IDC_DELETE_ALL);
        EXPECT_EQ(List(d, M::IDC_FUNCTIONS).GetItemCount(), 0);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(Texts(boxes).size(), 2u);
    EXPECT_EQ(Texts(boxes)[0], S(merge_rows::DisplayQuestion(3)));
    EXPECT_EQ(boxes.log[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Texts(boxes)[1], S(merge_rows::DisplayQuestion(5)));
    EXPECT_EQ(record.m_values.showLoop[DocDatValues::kShowR], 1);
    // Answering No only leaves T hidden; its curve is still written to the record, as the last
    // check shows.
    EXPECT_EQ(record.m_values.showLoop[DocDatValues::kShowT], 0);
    ASSERT_EQ(record.m_mergedCurves.GetCount(), 3);
    EXPECT_EQ(record.m_mergedCurves.getFunMerPtr(2)->GetType(), 5);
}

// The import command on a designed loop: OK turns the merged-curve display on.
TEST_F(MergeDialogs, ImportCommandOkShowsTheMergedCurves)
{
    CCtrolDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Example("Buck (voltage mode).tro").c_str()));
    // The document reaches the merge dialog through its host, and the returned code is how it
    // learns of OK or Cancel. The host refers back to the document that owns it.
    struct Host : CtrolDocHost {
        CCtrolDoc& doc;
        explicit Host(CCtrolDoc& d) : doc(d) {}
        int RunMergeDialog(CDocDat& record) override
        {
            M dialog;
            dialog.m_doc = &doc;
            dialog.m_record = &record;
            return static_cast<int>(dialog.DoModal());
        }
    };
    doc.SetHost(std::make_unique<Host>(doc));
    // A reference, so later reads see what the command wrote into the document.
    int& shown = doc.m_outerRecord.m_values.additionalShow[DocDatValues::kShowImported];
    shown = 0;
    scripts.Expect(M::IDD, [&](CDialog& d) { dv::test::Click(d, IDOK); });
    doc.OnImportMerge(); // an empty list: the display stays off
    EXPECT_EQ(shown, 0);
    LeaveClip("10 1 2\n100 3 4\n1000 5 6\n");
    // Scripts are taken in the order the dialogs open. The click on Add opens the second dialog
    // from inside this script, so both must be queued before the command runs.
    scripts.Expect(M::IDD, [&](CDialog& d) {
        dv::test::Click(d, M::IDC_ADD);
        dv::test::Click(d, IDOK);
    });
    scripts.Expect(A::IDD, [&](CDialog& a) {
        dv::test::Click(a, A::IDC_PASTE);
        dv::test::Click(a, IDOK);
    });
    doc.OnImportMerge();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(doc.m_outerRecord.m_mergedCurves.GetCount(), 1);
    // Index 2 is the table's third row, 1000 5 6, whose middle column is the magnitude.
    EXPECT_EQ(doc.m_outerRecord.m_mergedCurves.getFunMerPtr(0)->GetMagnitude(2), 5.0);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(MergeDialogs, PasteRefusalsThenOneCurveAdded)
{
    CCtrolDoc doc;
    M dialog;
    dialog.m_doc = &doc;
    dialog.m_record = &doc.m_outerRecord;
    dialog.m_addAtStart = true; // as the panes' "Merge (pasting...)" opens it
    scripts.Expect(M::IDD, [&](CDialog& d) {
        // The add-function script queued below runs inside this call; without it the rows would be
        // counted before the curve is added.
        dv::test::ProcessEvents(); // the add-function dialog comes up by itself
        EXPECT_EQ(List(d, M::IDC_FUNCTIONS).GetItemCount(), 1);
        dv::test::Click(d, IDOK);
    });
    scripts.Expect(A::IDD, [&](CDialog& a) {
        CString caption;
        a.GetWindowText(caption);
        EXPECT_EQ(S(caption), "Add function");
        EXPECT_TRUE(dv::test::IsChecked(a, A::kTypeRadios[5])); // T(f)
        dv::test::Click(a, A::IDC_PASTE); // no file
        // The third frequency falls back from 100 to 50, so the table is refused as not growing.
        LeaveClip("10 0 0\n100 0 0\n50 0 0\n");
        dv::test::Click(a, A::IDC_PASTE);
        // This table does grow, so only the sign of -1 can be the cause.
        LeaveClip("-1 0 0\n100 0 0\n500 0 0\n");
        dv::test::Click(a, A::IDC_PASTE);
        dv::test::Click(a, IDOK);
        EXPECT_TRUE(a.GetSafeHwnd()); // nothing loaded: stays
        LeaveClip("10 -3 45\n100 -6 30\n1000 -20 -90\n");
        dv::test::Click(a, A::IDC_PASTE);
        EXPECT_EQ(S(dv::test::Text(a, A::IDC_FILE)), S(addfun::ClipboardTablePath()));
        CListCtrl& values = List(a, A::IDC_VALUES);
        ASSERT_EQ(values.GetItemCount(), 3);
        EXPECT_EQ(S(values.GetItemText(2, 0)), "2");
        // Numbers are right-aligned in ten characters: the frequency with an exponent and two
        // decimals, the other two columns as fixed numbers.
        EXPECT_EQ(S(values.GetItemText(2, 1)), "  1.00e+03");
        EXPECT_EQ(S(values.GetItemText(2, 2)), "    -20.00");
        EXPECT_EQ(S(values.GetItemText(2, 3)), "    -90.00");
        dv::test::SetText(a, A::IDC_COMMENT, "measured");
        dv::test::Click(a, A::kTypeRadios[4]); // K*R keeps the points
        EXPECT_EQ(values.GetItemCount(), 3);
        EXPECT_TRUE(dv::test::IsChecked(a, A::kTypeRadios[4]));
        EXPECT_FALSE(dv::test::IsChecked(a, A::kTypeRadios[5]));
        EXPECT_TRUE(dv::SavePng(&a, CString(Png("add-function-181.png").c_str())));
        dv::test::Click(a, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Each refused table brings two boxes, the reason and then "Nothing to paste": one for the
    // missing file, two for each of the two bad tables, one for OK without points and one display
    // question make seven.
    const std::vector<std::string> expected = {
        "Nothing to paste",
        "Frequency isn't a monotonously growing sequence",
        "Nothing to paste",
        "Negative frequencies aren't accepted",
        "Nothing to paste",
        "Please, load a function and try again.",
        // OK: the record does not show K*R yet.
        S(merge_rows::DisplayQuestion(CFunMer::kKR)),
    };
    EXPECT_EQ(Texts(boxes), expected);
    ASSERT_EQ(doc.m_outerRecord.m_mergedCurves.GetCount(), 1);
    const CFunMer& c = *doc.m_outerRecord.m_mergedCurves.getFunMerPtr(0);
    EXPECT_EQ(c.GetType(), CFunMer::kKR);
    EXPECT_EQ(c.GetColor(), CFunMer::kDefaultColor);
    EXPECT_EQ(S(c.GetComment()), "measured");
    EXPECT_EQ(c.Frequencies(), (std::vector<double>{10, 100, 1000}));
    EXPECT_TRUE(scripts.Problems().empty());
}

// Choosing another function drops what was loaded for the one before; OK without a type is refused.
TEST_F(MergeDialogs, AnotherFunctionDropsThePointsAndNoTypeIsRefused)
{
    CFunMer reset;
    reset.ResetContent(); // type -1: no function chosen
    A dialog;
    dialog.m_mode = A::kModify;
    dialog.SetCurve(reset);
    // Two rows are enough to paste: the only box recorded at the end belongs to OK.
    LeaveClip("10 -3 45\n100 -6 30\n");
    scripts.Expect(A::IDD, [&](CDialog& a) {
        CString caption;
        a.GetWindowText(caption);
        EXPECT_EQ(S(caption), "Modify function");
        for (int radio : A::kTypeRadios) EXPECT_FALSE(dv::test::IsChecked(a, radio));
        dv::test::Click(a, A::IDC_PASTE);
        dv::test::Click(a, IDOK);
        EXPECT_TRUE(a.GetSafeHwnd());
        dv::test::Click(a, A::kTypeRadios[3]); // R(f): another curve
        EXPECT_EQ(List(a, A::IDC_VALUES).GetItemCount(), 0);
        EXPECT_TRUE(dv::test::Text(a, A::IDC_FILE).IsEmpty());
        dv::test::Click(a, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Function cannot be loaded"});
}

TEST_F(MergeDialogs, DesignFileAsksTheLoopOnlyOfADoubleLoop)
{
    struct Case {
        const char* file;
        int type;
        int loop; // -1: no question
        int points;
    };
    // The double-loop file appears twice, once for each answer to the loop question; the other two
    // files must raise none, and the digital one gives 599 points instead of 300.
    const Case cases[] = {
        {"Double loop buck (average current).tro", CFunMer::kT, 0, 300},
        {"Double loop buck (average current).tro", CFunMer::kG, 1, 300},
        {"Buck (voltage mode).tro", CFunMer::kT, -1, 300},
        {"Buck (PI digital).tro", CFunMer::kTz, -1, 599},
    };
    // The open document's records keep their bytes whatever is read beside them.
    CCtrolDoc open;
    ASSERT_TRUE(open.OnOpenDocument(Example("Double loop buck (average current).tro").c_str()));
    // Serialised before the cases run, so that a write to the open records shows at the end.
    const auto outerBefore = Bytes(open.m_outerRecord), innerBefore = Bytes(open.m_innerRecord);
    const auto spareBefore = Bytes(open.m_savedInnerRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        A dialog;
        files.Choose(Example(c.file));
        scripts.Expect(A::IDD, [&](CDialog& a) {
            // The type doubles as the index into the radio buttons, so it must not be negative
            // here.
            dv::test::Click(a, A::kTypeRadios[static_cast<size_t>(c.type)]);
            dv::test::Click(a, A::IDC_TRO_FILE);
            EXPECT_EQ(List(a, A::IDC_VALUES).GetItemCount(), c.points);
            dv::test::Click(a, IDOK);
        });
        // Queued only where the question is due. One that fails to come up leaves a script
        // remaining, and one that comes unannounced has no script to answer it.
        if (c.loop >= 0)
            scripts.Expect(CSeleLoop::IDD, [&](CDialog& q) {
                EXPECT_TRUE(dv::test::IsChecked(q, CSeleLoop::IDC_OUTER));
                EXPECT_TRUE(dv::SavePng(&q, CString(Png("select-loop-227.png").c_str())));
                if (c.loop == 1) dv::test::Click(q, CSeleLoop::IDC_INNER);
                dv::test::Click(q, IDOK);
            });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(scripts.Remaining(), 0u);
        ASSERT_EQ(dialog.GetCurve().GetCount(), c.points);
        EXPECT_EQ(S(dialog.GetCurve().GetPath()), S(Example(c.file)));
        // Read from the file's own records: the same values as that design opened.
        CCtrolDoc other;
        ASSERT_TRUE(other.OnOpenDocument(Example(c.file).c_str()));
        // Where no question is asked, loop is -1 and the design is read from the outer record, as
        // for the answer 0.
        CDocDat& r = c.loop == 1 ? other.m_innerRecord : other.m_outerRecord;
        const double f = dialog.GetCurve().GetFrequency(100);
        if (c.type == CFunMer::kTz) {
            EXPECT_DOUBLE_EQ(dialog.GetCurve().GetMagnitude(100), r.GetTzModdB(f));
        } else {
            std::vector<double> m, p;
            // The plant numbers its responses differently from the curve types: kT becomes 40 here
            // and kG becomes 1.
            const int id = c.type == CFunMer::kT ? 40 : 1;
            // G is asked of the plant alone, while T is also given the record and the inner
            // loop's.
            if (id == 1) r.GetPlant()->getBode(id, {f}, m, p);
            else r.GetPlant()->GetBode(id, {f}, m, p, &r, &other.m_innerRecord);
            // The tolerance grows with the value but never falls below 1e-9: a magnitude of 40 may
            // differ by 4e-8, one of 0.2 by 1e-9.
            EXPECT_NEAR(dialog.GetCurve().GetMagnitude(100), m[0], 1e-9 * std::max(1.0, std::fabs(m[0])));
        }
    }
    EXPECT_TRUE(boxes.log.empty());
    EXPECT_EQ(Bytes(open.m_outerRecord), outerBefore);
    EXPECT_EQ(Bytes(open.m_innerRecord), innerBefore);
    EXPECT_EQ(Bytes(open.m_savedInnerRecord), spareBefore);
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(MergeDialogs, ModifyNeedsExactlyOneRowAndReplacesIt)
{
    CCtrolDoc doc;
    CDocDat& record = doc.m_outerRecord;
    // Both curves have type 10, for which OK raises no display question here, so the two refusals
    // are all the boxes expected.
    record.m_mergedCurves.AddFunMer(Curve(10, "first"));
    record.m_mergedCurves.AddFunMer(Curve(10, "second"));
    M dialog;
    dialog.m_record = &record;
    scripts.Expect(M::IDD, [&](CDialog& d) {
        // Nothing is selected, then two rows, then one: the first two clicks are refused without
        // opening the other dialog, so a single script for it is enough.
        dv::test::Click(d, M::IDC_MODIFY);
        dv::test::Choose(d, M::IDC_FUNCTIONS, 0);
        dv::test::ChooseAlso(d, M::IDC_FUNCTIONS, 1);
        dv::test::Click(d, M::IDC_MODIFY);
        dv::test::ChooseAlso(d, M::IDC_FUNCTIONS, 0); // only the second stays selected
        dv::test::Click(d, M::IDC_MODIFY);
        EXPECT_EQ(S(List(d, M::IDC_FUNCTIONS).GetItemText(1, 1)), "changed");
        dv::test::Click(d, IDOK);
    });
    scripts.Expect(A::IDD, [&](CDialog& a) {
        EXPECT_EQ(List(a, A::IDC_VALUES).GetItemCount(), 3);
        EXPECT_EQ(S(dv::test::Text(a, A::IDC_COMMENT)), "second");
        EXPECT_TRUE(dv::test::IsChecked(a, A::kTypeRadios[10]));
        dv::test::SetText(a, A::IDC_COMMENT, "changed");
        dv::test::Click(a, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::vector<std::string> expected = {"Please, select the function to modify and try again",
                                               "Please, select only the function you wish to modify and try again"};
    EXPECT_EQ(Texts(boxes), expected);
    ASSERT_EQ(record.m_mergedCurves.GetCount(), 2);
    EXPECT_EQ(S(record.m_mergedCurves.getFunMerPtr(1)->GetComment()), "changed");
    EXPECT_EQ(S(record.m_mergedCurves.getFunMerPtr(0)->GetComment()), "first");
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(MergeDialogs, ColourChoiceUnlessCancelled)
{
    A dialog;
    scripts.Expect(A::IDD, [&](CDialog& a) {
        dv::test::Click(a, A::IDC_SELECT_COLOR);
        EXPECT_EQ(dialog.GetColor(), CFunMer::kDefaultColor);
        dv::test::Click(a, A::IDC_SELECT_COLOR);
        dv::test::Click(a, IDCANCEL);
    });
    COLORREF picked = 0;
    // Two pickers open in turn, the first cancelled and the second accepted, so that the dialog's
    // colour can be checked after each.
    scripts.Expect(CSelecColor::IDD, [&](CDialog& c) { dv::test::Click(c, IDCANCEL); });
    scripts.Expect(CSelecColor::IDD, [&](CDialog& c) {
        auto& picker = static_cast<CSelecColor&>(c);
        // Read before OK: the colour the picker holds at that moment is the one the dialog must
        // take over.
        picked = picker.GetColor();
        dv::test::Click(c, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The colour is kept in the dialog object and can still be read after Cancel.
    EXPECT_EQ(dialog.GetColor(), picked);
}

} // namespace
