// The transient export dialog, run through its template with scripted clicks: the point count,
// the "x 2" and "/ 2" steps, the refusals with their focus, the preview table and graph.
#include "document/ui/OffsetTransi.h"

#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"
#include "tests/document/ui/Gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dv::testing::EnsureGui;

// 257 rows: t = i ms, value = i.
CMatrix Table(int rows)
{
    CMatrix m;
    // Column 0 is the time in seconds and column 1 the row number, so a value in the preview tells
    // which source row it came from: row 254 holds 0.254 and 254.
    m.Allocate(rows, 2);
    for (int i = 0; i < rows; ++i) m[i][0] = i * 1e-3, m[i][1] = i;
    return m;
}

using Script = std::function<void(COffsetTransi&)>;

// Runs the dialog on the table with the texts; the script works it and ends it.
int RunDialog(const CMatrix& table, int kind, const char* offset, const char* scale, const Script& script)
{
    EnsureGui();
    COffsetTransi dialog;
    // The dialog gets the table's address, so the caller's table has to live until DoModal
    // returns.
    dialog.m_source = &table;
    dialog.m_kind = kind;
    dialog.m_offsetText = offset;
    // The scale text goes with the print-step edit: it starts the decimation factor, and after OK
    // it holds the factor that was typed.
    dialog.m_scaleText = scale;
    dv::ModalScripts scripts;
    // Registered before DoModal, which blocks until the dialog ends. The cast by reference throws
    // if a dialog of another class comes up.
    scripts.Expect(COffsetTransi::IDD, [&](CDialog& d) { script(dynamic_cast<COffsetTransi&>(d)); });
    const int answer = static_cast<int>(dialog.DoModal());
    EXPECT_TRUE(scripts.Problems().empty());
    return answer;
}

TEST(OffsetTransi, TemplateCaptionAndCount)
{
    const dv::DialogTemplate* t = dv::FindDialogTemplate(COffsetTransi::IDD);
    ASSERT_NE(t, nullptr);
    // Template sizes are in dialog units, not pixels.
    EXPECT_EQ(t->cx, 316);
    EXPECT_EQ(t->cy, 347);
    struct Control {
        int id;
        const char* className;
    };
    const Control controls[] = {{1487, "Button"}, {1483, "Edit"},   {1484, "Edit"},   {1486, "Edit"},
                                {1489, "Button"}, {1488, "Button"}, {1067, "Button"}, {1490, "Button"},
                                {2, "Button"},    {1, "Button"}};
    for (const Control& c : controls) {
        // Controls are looked up by id, so their order in the template doesn't matter; the
        // assertion after it keeps the end iterator from being dereferenced.
        const auto it = std::find_if(t->controls.begin(), t->controls.end(),
                                     [&](const dv::DialogControl& d) { return d.id == c.id; });
        ASSERT_NE(it, t->controls.end()) << c.id;
        EXPECT_EQ(std::string(it->className), c.className) << c.id;
    }
    const CMatrix table = Table(257);
    struct Caption {
        int kind;
        const char* caption;
    };
    // Kinds 0 and 5 are the first and last of the step transients and share one caption; 6 and 7
    // have their own, and 9 lies outside the known kinds and gets an empty one.
    const Caption captions[] = {{0, "Transient to be exported"},
                                {5, "Transient to be exported"},
                                {6, "Line current to be exported"},
                                {7, "Internal compensator output to be exported"},
                                {9, ""}};
    for (const Caption& c : captions) {
        CString caption, count;
        // Caption and count are copied out inside the script, because the dialog is a local of
        // RunDialog and is gone when it returns.
        RunDialog(table, c.kind, "0", "1", [&](COffsetTransi& d) {
            d.GetWindowText(caption);
            count = dv::test::Text(d, COffsetTransi::IDC_POINT_COUNT);
            if (c.kind == 0) {
                EXPECT_TRUE(dv::SavePng(&d, CString(dv::testing::TestOutputFolder("document-ui") + "/transient-export.png")));
            }
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(caption, CString(c.caption)) << c.kind;
        EXPECT_EQ(count, CString("257"));
    }
}

TEST(OffsetTransi, TimesTwoAndHalfSteps)
{
    const CMatrix table = Table(257);
    std::vector<std::string> seen;
    RunDialog(table, 0, "0", "1", [&](COffsetTransi& d) {
        // Six clicks take the step from 1 to 64, and the count is the whole part of 257 / step:
        // 257 / 2 gives 128 and 257 / 64 gives 4. The seventh click must change neither.
        for (int i = 0; i < 7; ++i) {
            dv::test::Click(d, COffsetTransi::IDC_TIMES_TWO);
            seen.push_back(std::string(dv::test::Text(d, COffsetTransi::IDC_PRINT_STEP)) + "/" +
                           std::string(dv::test::Text(d, COffsetTransi::IDC_POINT_COUNT)));
        }
        dv::test::Click(d, IDCANCEL);
    });
    // 64 leaves four rows: one more doubling would leave two, and is refused without a word.
    EXPECT_EQ(seen, (std::vector<std::string>{"2/128", "4/64", "8/32", "16/16", "32/8", "64/4", "64/4"}));
    CString step;
    RunDialog(table, 0, "0", "1", [&](COffsetTransi& d) {
        // At step 1 halving has nowhere to go, since a factor below one is refused; the step stays
        // 1.
        dv::test::Click(d, COffsetTransi::IDC_HALF);
        step = dv::test::Text(d, COffsetTransi::IDC_PRINT_STEP);
        dv::test::Click(d, IDCANCEL);
    });
    EXPECT_EQ(step, CString("1"));
}

TEST(OffsetTransi, RefusalsSayWhyAndFocusTheirEdit)
{
    const CMatrix table = Table(257);
    struct Case {
        const char* shift;
        const char* step;
        const char* message;
        int focus;
    };
    // A factor of 65 would leave 257 / 65 = 3 rows, one fewer than the four that 64 leaves. With G
    // as 1e9, "5G" is 5e9 and beyond a 32-bit int, so it must be refused before it is narrowed.
    // The last case has a valid factor, so the refusal and the focus belong to the offset edit.
    const Case cases[] = {
        {"0", "0", "Decimation factor cannot be less than one.", 1486},
        {"0", "65", "Decimation factor is too large.", 1486},
        {"0", "5G", "Decimation factor is too large.", 1486}, // far above the rows, no overflow
        {"0", "abc", "Decimation factor format isn't correct.", 1486},
        {"x", "1", "Offset format isn't correct.", 1483},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Made anew for each case, so the log holds this case's messages alone and its size shows
        // that a refusal speaks exactly once.
        dv::ScriptedMessageBoxes boxes;
        dv::MessageBoxScope scope(&boxes);
        int focus = 0;
        const int answer = RunDialog(table, 0, "0", "1", [&](COffsetTransi& d) {
            dv::test::SetText(d, COffsetTransi::IDC_TIME_SHIFT, c.shift);
            dv::test::SetText(d, COffsetTransi::IDC_PRINT_STEP, c.step);
            dv::test::Click(d, IDOK);
            // The focus has to be read while the dialog is still open; 0 stands for no focused
            // window.
            CWnd* focused = CWnd::GetFocus();
            focus = focused ? focused->GetDlgCtrlID() : 0;
            EXPECT_FALSE(d.IsEnded()); // the dialog stays open
            dv::test::Click(d, IDCANCEL);
        });
        EXPECT_EQ(answer, IDCANCEL);
        ASSERT_EQ(boxes.log.size(), 1u);
        EXPECT_EQ(boxes.log[0].text, CString(c.message) + "\nPlease, fix the problem and try again.");
        EXPECT_EQ(focus, c.focus);
    }
}

TEST(OffsetTransi, PreviewShiftsAndDecimates)
{
    const CMatrix table = Table(257);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    std::vector<double> times, values;
    int width = 0, windowWidth = 0;
    CString title;
    COLORREF colour = 0;
    CString offset, scale;
    const int answer = RunDialog(table, 1, "0", "1", [&](COffsetTransi& d) {
        // "2m" is 2 milli, so 0.002 s is added to each time, and factor 2 keeps every second row.
        // Apply then builds the preview read below.
        dv::test::SetText(d, COffsetTransi::IDC_TIME_SHIFT, "2m");
        dv::test::SetText(d, COffsetTransi::IDC_PRINT_STEP, "2");
        dv::test::Click(d, COffsetTransi::IDC_APPLY);
        for (int i = 0; i < d.m_preview.GetRowCount(); ++i)
            times.push_back(d.m_preview[i][0]), values.push_back(d.m_preview[i][1]);
        CRect w;
        d.GetWindowRect(&w);
        windowWidth = w.Width();
        width = d.m_graph.getPtrEjeX()->getSize();
        title = d.m_graph.getTitle();
        colour = d.m_graph.getPtrFunci(0) ? d.m_graph.getPtrFunci(0)->getColor() : 0;
        // The texts are read after OK but still inside the script, while the dialog exists; they
        // must come back as typed, "2m" and not 0.002.
        dv::test::Click(d, IDOK);
        offset = d.m_offsetText;
        scale = d.m_scaleText;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(boxes.log.empty());
    // 257 / 2 is 128 in whole numbers, so the last source row, 256, is left out.
    ASSERT_EQ(times.size(), 128u); // rows 0, 2 ... 254
    for (size_t i = 0; i < times.size(); ++i) {
        // For i = 3 the source row is 6: value 6 and time 0.006 + 0.002 = 0.008. The times get a
        // tolerance because the sums are rounded.
        EXPECT_DOUBLE_EQ(values[i], 2.0 * i);
        EXPECT_NEAR(times[i], 2.0 * i * 1e-3 + 0.002, 1e-12);
    }
    // The graph's X axis follows the dialog's width, less 60 pixels, so the test takes the width
    // from the live window and not from a fixed number.
    EXPECT_EQ(width, windowWidth - 60);
    EXPECT_EQ(title, CString("Output current step"));
    // A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue.
    EXPECT_EQ(colour, static_cast<COLORREF>(0xFF0000));
    EXPECT_EQ(offset, CString("2m"));
    EXPECT_EQ(scale, CString("2"));
}

TEST(OffsetTransi, TitlesAndColoursByKind)
{
    // The index is the kind, so the order of the rows matters. Kinds 3 to 5 repeat the colours of
    // 0 to 2 for the inner loop, and 8, past the last named kind, gets an empty title and green.
    const std::pair<const char*, COLORREF> expected[] = {
        {"Reference step", 0x0000FF},
        {"Output current step", 0xFF0000},
        {"Input voltage step", 0xFF00FF},
        {"Reference step (inner loop)", 0x0000FF},
        {"Output current (inner loop) step", 0xFF0000},
        {"Input voltage (inner loop) step", 0xFF00FF},
        {"Line current (A)", 0x0096C8},
        {"Internal compensator output (V)", 0xC80000},
        {"", 0x00FF00},
    };
    for (int kind = 0; kind < 9; ++kind) {
        // As CString both sides are compared by their text and not by address.
        EXPECT_EQ(CString(COffsetTransi::TitleOfKind(kind)), CString(expected[kind].first)) << kind;
        EXPECT_EQ(COffsetTransi::ColourOfKind(kind), expected[kind].second) << kind;
    }
}

} // namespace
