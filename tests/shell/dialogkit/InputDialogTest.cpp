// The generated parameter dialog on the block template, with test elements. Pixel positions are
// worked out by hand from the template's dialog units at 6 x 13 pixels per 4 x 8 units (rounded
// to the nearest pixel):
//   label guide 10, 23, 95 x 8   ->  15, 37 to 158, 50   (row pitch 37, label 143 x 13)
//   edit guide 110, 20, 52 x 14  -> 165, 33 to 243, 55   (edit 78 x 22, 150 right and 4 up of its label)
//   column pitch = 243 + 15 = 258
//   Help 384, 267, 50 x 14       -> 576, 434 to 651, 457
//   OK 492, 267, 50 x 14         -> 738, 434 to 813, 457
//   picture 10, 10               ->  15, 16;  control 2033 top 16
#include "shell/dialogkit/InputDialog.h"
#include "libs/nimbrel/Nimbrel.h"
#include "shell/dialogkit/ConfigureInputDlg.h"
#include "shell/dialogkit/PictureControls.h"
#include "tests/TestOutput.h"
#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/UiServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <filesystem>

namespace {

constexpr int kRowPitch = 37, kColumnPitch = 258, kHelpTop = 434;

CRect Shifted(CRect r, CPoint by)
{
    r.OffsetRect(by.x, by.y);
    return r;
}

// An element whose inputs, options and check boxes a test sets freely.
class TestElement : public CInputInterface {
public:
    std::vector<double> stored;
    std::vector<CString> names;   // labels of the visible values
    std::vector<int> visible;     // their indexes into stored
    std::map<int, ComboOption> options;
    std::vector<int> comboIds;
    std::map<int, int> selections;
    std::map<int, CString> checks;
    std::vector<int> checkIds;
    std::map<int, bool> states;
    bool fixed = false;
    CheckResult check{0, 0};

    // n values, all visible, labelled "V0 (V)" ...
    static TestElement WithValues(int n)
    {
        TestElement e;
        for (int i = 0; i < n; ++i) {
            e.stored.push_back(i + 1);
            CString name;
            name.Format("V%d (V)", i);
            e.names.push_back(name);
            e.visible.push_back(i);
        }
        return e;
    }

    std::vector<CString> GetInputNames() override { return names; }
    std::vector<double*> GetInputPtrs() override
    {
        std::vector<double*> p;
        for (int i : visible) p.push_back(&stored[i]);
        return p;
    }
    std::vector<double*> GetAllValuePtrs() override
    {
        std::vector<double*> p;
        for (double& v : stored) p.push_back(&v);
        return p;
    }
    std::vector<double> GetDefaultValues() override { return std::vector<double>(stored.size(), 0.0); }
    CheckResult CheckInputs() override { return check; }
    bool IsFixedLayout() override { return fixed; }
    std::map<int, ComboOption> GetComboOptions() override { return options; }
    std::vector<int> GetComboIds() override { return comboIds; }
    std::map<int, int> GetComboSelections() override { return selections; }
    std::map<int, CString> GetCheckOptions() override { return checks; }
    std::vector<int> GetCheckIds() override { return checkIds; }
    std::map<int, bool> GetCheckStates() override { return states; }
};

class Bare : public CInputInterface {};

// The value rows shown, with a chosen answer to GetPictureCount.
class Counted : public TestElement {
public:
    int pictureCount = 0;
    int GetPictureCount() override { return pictureCount; }
};

CString PicturePath(const std::string& name)
{
    return CString(dv::testing::TestOutputFolder("dialogkit") + "/" + name);
}

// A bitmap of the program's own resources, as the plant dialogs show.
void RegisterProgramBitmap(UINT id, const QImage& image)
{
    const CString path = PicturePath("bitmap" + std::to_string(id) + ".bmp");
    ASSERT_TRUE(image.save(QString::fromUtf8(path.ToUtf8().c_str()), "BMP"));
    dv::RegisterModuleResource(nullptr, RT_BITMAP, id, path);
}

// A vector picture of the picture library (an SVG registered as a metafile), w x h.
void RegisterLibraryPicture(UINT id, int w, int h)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                            std::to_string(h) + "'><rect width='" + std::to_string(w) + "' height='" +
                            std::to_string(h) + "' fill='#3060c0'/></svg>";
    const CString path = PicturePath("picture" + std::to_string(id) + ".emf");
    QFile f(QString::fromUtf8(path.ToUtf8().c_str()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg.data(), static_cast<qint64>(svg.size()));
    f.close();
    dv::RegisterModuleResource(kPixoranModule, "emf", id, path);
}

// A small schematic for the picture of the dialog: a source, a switch and a load.
QImage Schematic()
{
    QImage image(240, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(20, 35, 30, 30);
    p.drawLine(50, 50, 100, 50);
    p.drawLine(100, 50, 125, 35);
    p.drawLine(130, 50, 190, 50);
    p.drawRect(190, 30, 30, 40);
    p.drawText(20, 90, "Test element");
    return image;
}

// Records the hooks the dialog calls. Unless told otherwise it sizes as a block dialog does: the
// rows keep their x and follow the bottom edge, the buttons follow the bottom-right corner.
class CTestInputDialog : public CInputDialog {
public:
    explicit CTestInputDialog(CInputInterface* e, bool metafiles = false) : CInputDialog(IDD_ENTITY, e)
    {
        m_metafileMode = metafiles;
    }
    HBITMAP Bitmap() const { return m_bitmapPicture->GetBitmapHandle(); }
    HENHMETAFILE Metafile() const { return m_metafilePicture->GetMetafile(); }
    int fallback = -2; // answer of GetFallbackSelection; -2 asks the base
    int GetFallbackSelection(CComboBox* list, int selection) override
    {
        return fallback == -2 ? CInputDialog::GetFallbackSelection(list, selection) : fallback;
    }
    std::vector<int> combosChanged, checksChanged;
    int refreshes = 0;
    bool blockLike = true;
    bool MoveControls(int dx, int dy) override
    {
        if (!blockLike) return CInputDialog::MoveControls(dx, dy);
        const bool moved = CInputDialog::MoveControls(0, dy);
        if (moved) OnSpecialItem(dx, dy);
        return moved;
    }
    void OnComboChanged(int key) override { combosChanged.push_back(key); }
    void OnCheckChanged(int key) override { checksChanged.push_back(key); }
    void Refresh() override
    {
        ++refreshes;
        CInputDialog::Refresh();
    }
    CRect Rect(int id) const
    {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
};

class InputDialog : public ::testing::Test {
protected:
    void SetUp() override { dv::dialogkittest::EnsureGui(); }
    dv::HeadlessScreen screen;
    dv::ScreenScope screenScope{&screen};
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

TEST_F(InputDialog, AnElementThatOffersNothingGivesTheButtonRowAndAFullPicture)
{
    Bare e;
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    EXPECT_EQ(dlg.GetDlgItem(CInputDialog::kFirstGeneratedId), nullptr) << "no generated controls";
    EXPECT_TRUE(dlg.CheckInput(&e));
    EXPECT_TRUE(boxes.log.empty());
    // OK right - Help left + 40 = 813 - 576 + 40; Help height + 20 = 23 + 20, plus the frame.
    CRect client, window;
    dlg.GetClientRect(&client);
    dlg.GetWindowRect(&window);
    const int frame = window.Height() - client.Height();
    EXPECT_EQ(dlg.GetMinWidth(), 277);
    EXPECT_EQ(dlg.GetMinHeight(), 43 + frame);
    CRect area;
    dlg.GetAreaRect(&area);
    EXPECT_EQ(area, CRect(15, 16, client.right - 10, kHelpTop - 10));
    // The bitmap picture fills the area.
    EXPECT_EQ(dlg.Rect(CInputDialog::IDC_PICTURE), area);
}

TEST_F(InputDialog, ANewDialogOpensAtTheRightEdge)
{
    // The block template sits at the screen origin, so the window has no position of its own:
    // it goes to the right edge of the 1920-pixel work area at its top offset, 824 pixels wide.
    Bare e;
    CTestInputDialog dlg(&e);
    dlg.m_topOffset = 120;
    ASSERT_TRUE(dlg.Create(FALSE));
    CRect window;
    dlg.GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(1920 - 824, 120));
}

TEST_F(InputDialog, GeneratedControlsTakeIdsWithoutGapsAndTheGuidesFont)
{
    TestElement e = TestElement::WithValues(3);
    e.options[7] = {"Second option", {"a", "b"}};
    e.options[3] = {"First option", {"x", "y", "z"}};
    e.checks[5] = "Second check";
    e.checks[1] = "First check";
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(FALSE));

    struct Expected {
        int id;
        const char* className;
        const char* text; // null: not checked
    };
    // Values, then the options in key order (label, list), then the check boxes in key order.
    const Expected expected[] = {
        {5000, "CStatic", nullptr},         {5001, "CEdit", nullptr},   {5002, "CStatic", nullptr},
        {5003, "CEdit", nullptr},           {5004, "CStatic", nullptr}, {5005, "CEdit", nullptr},
        {5006, "CStatic", "First option"},  {5007, "CComboBox", nullptr}, {5008, "CStatic", "Second option"},
        {5009, "CComboBox", nullptr},       {5010, "CButton", "First check"}, {5011, "CButton", "Second check"},
    };
    LOGFONT guide{};
    dlg.GetDlgItem(CInputDialog::IDC_LABEL_GUIDE)->GetFont()->GetLogFont(&guide);
    for (const Expected& x : expected) {
        SCOPED_TRACE(x.id);
        CWnd* c = dlg.GetDlgItem(x.id);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->GetRuntimeClass()->m_lpszClassName, x.className);
        if (x.text) {
            CString text;
            c->GetWindowText(text);
            EXPECT_EQ(text, CString(x.text));
        }
        LOGFONT f{};
        ASSERT_NE(c->GetFont(), nullptr);
        c->GetFont()->GetLogFont(&f);
        EXPECT_EQ(f.lfHeight, guide.lfHeight);
        EXPECT_STREQ(f.lfFaceName, guide.lfFaceName);
    }
    EXPECT_EQ(dlg.GetDlgItem(5012), nullptr);
    auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(5007));
    ASSERT_EQ(list->GetCount(), 3);
    CString item;
    list->GetLBText(2, item);
    EXPECT_EQ(item, CString("z"));
}

struct GridCase {
    const char* what;
    bool byRows;
    int rowCount, columnCount;
    bool fixedLayout;
    CPoint labels[5]; // top-left of the five labels, client pixels
};

// Five value rows. By rows with 4 rows a column: the last row starts one pitch above Help, so
// the first at 434 - 4 x 37 = 286, and the fifth opens a second column 258 to the right. By
// columns with 2 columns: 3 rows a column from 434 - 3 x 37 = 323. A fixed layout: one column
// from 16 + 37 = 53 down. The template is wider than any of these grids, so the window keeps its
// template size when it first shows and the rows stand exactly where the guides put them.
const GridCase kGrids[] = {
    {"by rows, 4 rows", true, 4, 1, false, {{15, 286}, {15, 323}, {15, 360}, {15, 397}, {273, 286}}},
    {"by columns, 2 columns", false, 4, 2, false, {{15, 323}, {15, 360}, {15, 397}, {273, 323}, {273, 360}}},
    {"fixed layout", true, 4, 1, true, {{15, 53}, {15, 90}, {15, 127}, {15, 164}, {15, 201}}},
};

TEST_F(InputDialog, LaysTheRowsOutInTheGrid)
{
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.what);
        TestElement e = TestElement::WithValues(5);
        e.fixed = c.fixedLayout;
        CTestInputDialog dlg(&e);
        dlg.m_byRows = c.byRows;
        dlg.m_rowCount = c.rowCount;
        dlg.m_columnCount = c.columnCount;
        ASSERT_TRUE(dlg.Create(TRUE));
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const CPoint at = c.labels[i];
            EXPECT_EQ(dlg.Rect(5000 + 2 * i), CRect(at.x, at.y, at.x + 143, at.y + 13));
            EXPECT_EQ(dlg.Rect(5001 + 2 * i), CRect(at.x + 150, at.y - 4, at.x + 228, at.y + 18));
            EXPECT_TRUE(dv::test::IsVisible(dlg, 5000 + 2 * i));
        }
    }
}

// A value as the program writes it at its widest (sign, three digits, point, three decimals, a
// blank and the prefix) shows whole in its box with room beside it: the block windows' Kp and Ti
// filled their boxes to the edge.
TEST_F(InputDialog, TheWidestValueShowsInItsBoxWithRoomToSpare)
{
    TestElement e = TestElement::WithValues(1);
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    CWnd* edit = dlg.GetDlgItem(5001);
    ASSERT_NE(edit, nullptr);
    const CString value = NumbToElect(-192.134e-6, true);
    ASSERT_EQ(value, "-192.134 u");
    CClientDC dc(edit);
    CFont* old = dc.SelectObject(edit->GetFont());
    const int text = static_cast<int>(dc.GetTextExtent(value).cx);
    const int average = static_cast<int>(dc.GetTextExtent("0").cx);
    dc.SelectObject(old);
    CRect client;
    edit->GetClientRect(&client);
    // The box's own margins take a few pixels a side; two more digits' room is left over.
    EXPECT_GE(client.Width() - text, 8 + 2 * average) << "text " << text << " in a box of " << client.Width();
}

TEST_F(InputDialog, AFixedSizeDialogMayCountItsCellsFromThePictures)
{
    struct Case {
        bool fixedSize;
        int pictureCount;
        CPoint third; // top-left of the third label
    };
    // Three rows, 4 rows a column. Counted as 2 cells in a fixed-size dialog: 2 rows a column from
    // 434 - 2 x 37 = 360, the third row in the second column. Otherwise 3 rows from 323.
    const Case cases[] = {{true, 2, {273, 360}}, {true, 0, {15, 397}}, {false, 2, {15, 397}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fixedSize) + " " + std::to_string(c.pictureCount));
        Counted e;
        static_cast<TestElement&>(e) = TestElement::WithValues(3);
        e.pictureCount = c.pictureCount;
        CTestInputDialog dlg(&e);
        dlg.m_fixedSize = c.fixedSize;
        dlg.SetWindowRect(100, 100, 924, 568); // the template's own size, 824 x 468
        ASSERT_TRUE(dlg.Create(FALSE));
        EXPECT_EQ(dlg.Rect(5004).TopLeft(), c.third);
    }
}

TEST_F(InputDialog, TheMinimumWidthCoversASecondColumn)
{
    TestElement e = TestElement::WithValues(5);
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    // Fifth edit box right 273 + 150 + 78 = 501, first label left 15: 501 - 15 + 40.
    EXPECT_EQ(dlg.GetMinWidth(), 526);
    // Help bottom 457, first row top 286: 457 - 286 + 30, plus the frame.
    CRect window, client;
    dlg.GetWindowRect(&window);
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.GetMinHeight(), 201 + window.Height() - client.Height());
    EXPECT_GE(window.Width(), 526);
    // The picture reaches 10 pixels above the first row.
    CRect area;
    dlg.GetAreaRect(&area);
    EXPECT_EQ(area.bottom, 286 - 10);
}

TEST_F(InputDialog, OptionsAndCheckBoxesFollowTheValuesInTheGrid)
{
    TestElement e = TestElement::WithValues(1);
    e.options[2] = {"Mode", {"Fast", "Slow"}};
    e.options[4] = {"Hidden", {"h"}};
    e.comboIds = {2};
    e.checks[9] = "Digital";
    e.checkIds = {9};
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    // Three cells from 434 - 3 x 37 = 323: the value, the option, the check box.
    EXPECT_EQ(dlg.Rect(5000).TopLeft(), CPoint(15, 323));
    const CRect optionGuide = dlg.Rect(CInputDialog::IDC_OPTION_GUIDE);
    const int yc = 360 - optionGuide.Height() / 2;
    EXPECT_EQ(dlg.Rect(5002), CRect(15, yc, 15 + 210, yc + 13)) << "option label: guide width, label height";
    EXPECT_EQ(dlg.Rect(5003).TopLeft(), CPoint(15, yc + 13));
    EXPECT_EQ(dlg.Rect(5003).Width(), 210);
    EXPECT_EQ(dlg.Rect(5006), CRect(15, 397, 15 + 228, 397 + 13)) << "check box: cell width, label height";
    EXPECT_TRUE(dv::test::IsVisible(dlg, 5003));
    EXPECT_FALSE(dv::test::IsVisible(dlg, 5005)) << "an option not listed is hidden";
    EXPECT_FALSE(dv::test::IsVisible(dlg, 5004));
    EXPECT_TRUE(dv::test::IsVisible(dlg, 5006));
}

TEST_F(InputDialog, SelectionsAndStatesComeFromTheElement)
{
    TestElement e = TestElement::WithValues(1);
    e.options[1] = {"Two", {"a", "b"}};
    e.options[2] = {"Missing", {"p", "q"}};
    e.options[3] = {"Chosen", {"p", "q", "r"}};
    e.comboIds = {1, 2, 3};
    e.selections = {{1, 3}, {3, 2}}; // 3 is past the end of a two-choice list; 2 has no entry
    e.checks = {{1, "On"}, {2, "No entry"}};
    e.checkIds = {1, 2};
    e.states = {{1, true}};
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    auto sel = [&](int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id))->GetCurSel(); };
    EXPECT_EQ(sel(5003), CB_ERR) << "no choice shown";
    EXPECT_EQ(sel(5005), 0) << "a missing key reads as 0";
    EXPECT_EQ(sel(5007), 2);
    EXPECT_TRUE(dv::test::IsChecked(dlg, 5008));
    EXPECT_FALSE(dv::test::IsChecked(dlg, 5009)) << "a missing key reads as false";

    // A derived dialog may answer another item for a selection past the end.
    CTestInputDialog derived(&e);
    derived.fallback = 1;
    ASSERT_TRUE(derived.Create(TRUE));
    EXPECT_EQ(static_cast<CComboBox*>(derived.GetDlgItem(5003))->GetCurSel(), 1);
}

TEST_F(InputDialog, ShowsABitmapOfTheProgramOrAMetafileOfThePictureLibrary)
{
    RegisterProgramBitmap(61100, Schematic());
    RegisterLibraryPicture(61101, 200, 100);
    TestElement e = TestElement::WithValues(1);
    {
        CTestInputDialog dlg(&e);
        ASSERT_TRUE(dlg.Create(TRUE));
        ASSERT_EQ(dlg.Bitmap(), nullptr);
        dlg.SetPicture(61100);
        EXPECT_NE(dlg.Bitmap(), nullptr);
        EXPECT_EQ(dlg.Metafile(), nullptr);
    }
    {
        // In metafile mode the picture keeps its 2 : 1 ratio inside the drawing area, at its
        // top-left corner.
        CTestInputDialog dlg(&e, true);
        ASSERT_TRUE(dlg.Create(TRUE));
        dlg.SetPicture(61101);
        EXPECT_NE(dlg.Metafile(), nullptr);
        EXPECT_EQ(dlg.Bitmap(), nullptr);
        dlg.LayoutArea(0, 0);
        CRect area;
        dlg.GetAreaRect(&area);
        const CRect picture = dlg.Rect(CInputDialog::IDC_PICTURE);
        EXPECT_EQ(picture.TopLeft(), area.TopLeft());
        const int w = std::min<int>(area.Width(), 2 * area.Height());
        EXPECT_EQ(picture.Width(), w);
        EXPECT_EQ(picture.Height(), w / 2);
    }
}

TEST_F(InputDialog, ChangesOfOptionsAndChecksCallTheHooksThenRefresh)
{
    TestElement e = TestElement::WithValues(1);
    e.options[6] = {"Mode", {"a", "b"}};
    e.comboIds = {6};
    e.checks[8] = "Flag";
    e.checkIds = {8};
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    const int before = dlg.refreshes;
    ASSERT_TRUE(dv::test::Choose(dlg, 5003, 1));
    EXPECT_EQ(dlg.combosChanged, std::vector<int>{6});
    EXPECT_EQ(dlg.refreshes, before + 1);
    // The element still says 0 and is the source of truth: the refresh shows it again.
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(5003))->GetCurSel(), 0);
    ASSERT_TRUE(dv::test::Click(dlg, 5004));
    EXPECT_EQ(dlg.checksChanged, std::vector<int>{8});
    EXPECT_EQ(dlg.refreshes, before + 2);
    EXPECT_FALSE(dv::test::IsChecked(dlg, 5004));
}

TEST_F(InputDialog, ValuesShowInEngineeringNotationAndARefreshReplacesTypedText)
{
    TestElement e = TestElement::WithValues(2);
    e.stored = {4700, 0.0015};
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    EXPECT_EQ(dv::test::Text(dlg, 5001), CString("4.7 k"));
    EXPECT_EQ(dv::test::Text(dlg, 5003), CString("1.5 m"));
    EXPECT_EQ(dv::test::Text(dlg, 5000), CString("V0 (V)"));
    dv::test::SetText(dlg, 5001, "123");
    dlg.Refresh();
    EXPECT_EQ(dv::test::Text(dlg, 5001), CString("4.7 k"));
}

struct ReadCase {
    const char* text;   // typed into the second of three rows
    bool disabled;      // that edit box disabled by a derived dialog
    const char* message; // null: accepted
    double value;       // the second value afterwards
};

const ReadCase kReads[] = {
    {"4.7k", false, nullptr, 4700},
    {"4.7 k", false, nullptr, 4700},
    // A refusal names the row's label.
    {"abc", false, "Format is not correct.\n\nField: V1 (V)", 2},
    {"-1", false, "Value cannot be negative.\n\nField: V1 (V)", -1},
    // A disabled box shows a result of the element: its text is not read, whatever it holds, and
    // the value loaded stays.
    {"-1", true, nullptr, 2},
    {"inf", true, nullptr, 2},
    {"abc", true, nullptr, 2},
};

TEST_F(InputDialog, ReadsTheTypedValues)
{
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.text);
        boxes.log.clear();
        TestElement e = TestElement::WithValues(3);
        CTestInputDialog dlg(&e);
        dv::ModalScripts scripts;
        bool read = false;
        int focusId = 0; // read while the dialog is up
        scripts.Expect(CInputDialog::IDD_ENTITY, [&](CDialog&) {
            dv::test::SetText(dlg, 5003, c.text);
            if (c.disabled) dlg.GetDlgItem(5003)->EnableWindow(FALSE);
            dlg.GetDlgItem(5001)->SetFocus();
            dlg.UpdateData(TRUE);
            read = dlg.ReadValues();
            focusId = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(read, c.message == nullptr);
        ASSERT_EQ(dlg.GetValues().size(), 3u);
        EXPECT_EQ(dlg.GetValues()[0], 1);
        EXPECT_DOUBLE_EQ(dlg.GetValues()[1], c.value);
        if (c.message) {
            ASSERT_EQ(boxes.log.size(), 1u);
            EXPECT_EQ(boxes.log[0].text, CString(c.message));
            EXPECT_EQ(focusId, 5003) << "the focus goes to the row at fault";
        } else {
            EXPECT_TRUE(boxes.log.empty());
        }
        EXPECT_EQ(e.stored[1], 2) << "the dialog never writes into its element";
    }
}

TEST_F(InputDialog, ARefusedElementCheckShowsItsMessageAndFocusesItsRow)
{
    TestElement e = TestElement::WithValues(3);
    e.check = {9, 2};
    CTestInputDialog dlg(&e);
    dv::ModalScripts scripts;
    bool accepted = true;
    int focusId = 0; // read while the dialog is up
    scripts.Expect(CInputDialog::IDD_ENTITY, [&](CDialog&) {
        dlg.GetDlgItem(5001)->SetFocus();
        accepted = dlg.CheckInput(&e);
        focusId = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(accepted);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Frequency cannot be equal to zero.\n\nField: V2 (V)"));
    EXPECT_EQ(focusId, 5005);
}

TEST_F(InputDialog, TheArrangementMenuFlipsAndConfigures)
{
    TestElement e = TestElement::WithValues(5);
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    dv::MenuScripts menus;
    auto rightClick = [&] { dlg.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20)); };

    menus.Choose(CInputDialog::ID_FIX_ROWS); // the checked item
    rightClick();
    ASSERT_EQ(menus.ShownMenus().size(), 1u);
    const auto& items = menus.ShownMenus()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, CString("Showing 4 &rows"));
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[1].text, CString("Show 1 &columns"));
    EXPECT_FALSE(items[1].checked);
    EXPECT_EQ(items[2].text, CString("C&onfigure ..."));
    EXPECT_FALSE(dlg.m_byRows);
    // By one column: all five rows in it, from 434 - 5 x 37 = 249.
    EXPECT_EQ(dlg.Rect(5008).TopLeft(), CPoint(15, 249 + 4 * kRowPitch));

    menus.Choose(CInputDialog::ID_FIX_ROWS); // now the unchecked one
    rightClick();
    ASSERT_EQ(menus.ShownMenus().size(), 2u);
    EXPECT_EQ(menus.ShownMenus()[1].items[0].text, CString("Show 4 &rows"));
    EXPECT_EQ(menus.ShownMenus()[1].items[1].text, CString("Showing 1 &columns"));
    EXPECT_TRUE(menus.ShownMenus()[1].items[1].checked);
    EXPECT_TRUE(dlg.m_byRows);
    EXPECT_EQ(dlg.Rect(5008).TopLeft(), CPoint(15 + kColumnPitch, 286));

    // Configure: 2 rows a column; five rows take three columns from 434 - 2 x 37 = 360.
    dv::ModalScripts scripts;
    scripts.Expect(CConfigureInputDlg::IDD, [&](CDialog& d) {
        EXPECT_EQ(dv::test::Text(d, CConfigureInputDlg::IDC_ROWS_TEXT), CString("4"));
        dv::test::SetText(d, CConfigureInputDlg::IDC_ROWS_TEXT, "2");
        dv::test::Click(d, IDOK);
    });
    menus.Choose(CInputDialog::ID_CONFIGURE_INPUT);
    rightClick();
    EXPECT_EQ(dlg.m_rowCount, 2);
    EXPECT_EQ(dlg.Rect(5008).TopLeft(), CPoint(15 + 2 * kColumnPitch, 360));
    EXPECT_TRUE(scripts.Problems().empty());
}

TEST_F(InputDialog, NoArrangementMenuInAFixedLayout)
{
    TestElement e = TestElement::WithValues(2);
    e.fixed = true;
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    dv::MenuScripts menus;
    dlg.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(menus.ShownMenus().empty());
}

TEST_F(InputDialog, ResizingMovesTheRowsAndRefitsThePicture)
{
    struct Case {
        bool blockLike;
        CPoint rowMove, helpMove;
    };
    // Growing by 30 x 50: the base dialog moves its rows by the whole change and leaves the
    // buttons; a block dialog moves the rows down only and the buttons with the corner.
    const Case cases[] = {{false, {30, 50}, {0, 0}}, {true, {0, 50}, {30, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockLike);
        TestElement e = TestElement::WithValues(2);
        CTestInputDialog dlg(&e);
        dlg.blockLike = c.blockLike;
        ASSERT_TRUE(dlg.Create(TRUE));
        dv::test::ProcessEvents();
        const CRect row = dlg.Rect(5000), edit = dlg.Rect(5001), help = dlg.Rect(IDHELP);
        CRect window;
        dlg.GetWindowRect(&window);
        dlg.MoveWindow(window.left, window.top, window.Width() + 30, window.Height() + 50);
        dv::test::ProcessEvents();
        EXPECT_EQ(dlg.Rect(5000), Shifted(row, c.rowMove));
        EXPECT_EQ(dlg.Rect(5001), Shifted(edit, c.rowMove));
        EXPECT_EQ(dlg.Rect(IDHELP), Shifted(help, c.helpMove));
        CRect client, area;
        dlg.GetClientRect(&client);
        dlg.GetAreaRect(&area);
        EXPECT_EQ(area, CRect(15, 16, client.right - 10, row.top + 50 - 10));
        EXPECT_EQ(dlg.Rect(CInputDialog::IDC_PICTURE), area);
    }
}

// A picture for a person to look at: the block template with three values, an option and a check box.
TEST_F(InputDialog, PictureOfTheGeneratedDialog)
{
    TestElement e = TestElement::WithValues(3);
    e.stored = {4700, 0.0022, 100e3};
    e.names = {"R1 (Ohm)", "C1 (F)", "fsw (Hz)"};
    e.options[1] = {"Topology", {"Buck", "Boost", "Buck-boost"}};
    e.comboIds = {1};
    e.selections[1] = 1;
    e.checks[1] = "Digital controller";
    e.checkIds = {1};
    e.states[1] = true;
    RegisterProgramBitmap(61102, Schematic());
    CTestInputDialog dlg(&e);
    ASSERT_TRUE(dlg.Create(TRUE));
    dlg.SetPicture(61102);
    dv::test::ProcessEvents();
    const std::string path = dv::testing::TestOutputFolder("dialogkit") + "/generated-input-dialog.png";
    ASSERT_TRUE(dv::SavePng(&dlg, CString(path)));
    EXPECT_TRUE(std::filesystem::exists(path));
    std::printf("generated dialog picture: %s\n", path.c_str());
}

} // namespace
