#include "plants/ui/PlantDlg.h"

#include "document/CtrolDoc.h"
#include "document/CtrolDocWindows.h"
#include "core/FunctionData.h"
#include "core/GraphicsSetData.h"
#include "plants/Plant.h"
#include "tests/TestOutput.h"
#include "tests/inputdlg/InputDlgFixture.h"
#include "tests/inputdlg/PfcFixture.h"

#include "platform/base/Screen.h"
#include "platform/base/Services.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using dv::inputdlgtest::DefaultPlant;
using dv::test::Click;
using dv::test::IsVisible;
using dv::test::SetText;
using dv::test::Text;

CString Caption(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

// The plant's stored values, to compare a plant with itself before and after.
std::vector<double> Values(CPlant& plant)
{
    std::vector<double> values;
    for (double* p : plant.GetAllValuePtrs()) values.push_back(*p);
    return values;
}

int FocusedId()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toInt() : 0;
}

class PlantDlgTest : public ::testing::Test {
protected:
    void SetUp() override { dv::inputdlgtest::EnsureGui(); }
    std::vector<std::string> Messages() const { return dv::inputdlgtest::MessageTexts(boxes); }
    CCtrolDoc doc;
    dv::ModalScripts scripts;
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
};

// A window for the plant dialog to open over.
const dv::DialogTemplate kParentTemplate = {
    7390, "Opener", 0, 0, 300, 200, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, "MS Sans Serif", 8, {}};
DV_REGISTER_DIALOG_TEMPLATE(kParentTemplate)

// The plant dialog stands centred over the dialog that opened it, wherever that stands, not at
// the edge of the work area where a remembered window of its kind would go.
TEST_F(PlantDlgTest, OpensCentredOverItsParent)
{
    dv::HeadlessScreen screen;
    screen.screen = CRect(0, 0, 1920, 1200);
    screen.workArea = CRect(0, 0, 1920, 1160);
    dv::ScreenScope screenScope(&screen);
    CDialog parent(7390);
    ASSERT_TRUE(parent.Create(7390));
    // Two places from which the larger plant dialog stays inside the work area when centred.
    for (const CPoint at : {CPoint(500, 200), CPoint(700, 300)}) {
        SCOPED_TRACE(at.x);
        parent.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CRect opener;
        parent.GetWindowRect(&opener);
        auto plant = DefaultPlant(3);
        CPlantDlg dlg(plant.get(), &doc, &parent);
        CRect placed;
        scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
            d.GetWindowRect(&placed);
            Click(d, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_NEAR(placed.CenterPoint().x, opener.CenterPoint().x, 1) << placed.left << "," << placed.top;
        EXPECT_NEAR(placed.CenterPoint().y, opener.CenterPoint().y, 1) << placed.left << "," << placed.top;
    }
    parent.DestroyWindow();
}

TEST_F(PlantDlgTest, BuckShowsItsInputsAndOperatingPoint)
{
    auto plant = DefaultPlant(3);
    CPlantDlg dlg(plant.get(), &doc);
    scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
        EXPECT_EQ(Caption(d), "Buck (voltage mode controlled) plant");
        const char* inputs[] = {"12", "1 n", "30 u", "50 m", "160 u", "2.5", "250 k", "3.3"};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Text(d, CInputDialog::kFirstGeneratedId + 1 + 2 * i), inputs[i]) << i;
        const char* outputs[] = {"Continuous", "275 m", "757.576 m", "917.076 m", "598.076 m", "757.576 m", "4.356"};
        for (int k = 0; k < 7; ++k) {
            EXPECT_TRUE(IsVisible(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 2 * k)) << k;
            EXPECT_EQ(Text(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 2 * k), outputs[k]) << k;
        }
        for (int k = 7; k < 12; ++k) EXPECT_FALSE(IsVisible(d, CPlantDlg::IDC_FIRST_OUTPUT_LABEL + 2 * k)) << k;
        EXPECT_FALSE(IsVisible(d, CInputDialog::IDC_PICTURE));
        EXPECT_TRUE(dv::SavePng(&d, CString((dv::testing::TestOutputFolder("inputdlg") + "/buck-plant.png").c_str())));
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantDlgTest, CurrentModeBuckShowsSixRows)
{
    auto plant = DefaultPlant(6);
    CPlantDlg dlg(plant.get(), &doc);
    scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
        for (int k = 0; k < 12; ++k) EXPECT_EQ(IsVisible(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 2 * k), k < 6) << k;
        // 60 V in, 26 V out: D = 26/60.
        EXPECT_EQ(Text(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE), "Continuous");
        EXPECT_EQ(Text(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 2), "433.333 m");
        EXPECT_EQ(Text(d, CPlantDlg::IDC_FIRST_OUTPUT_VALUE + 10), "26");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(PlantDlgTest, RefusalsStayOpenWithTheFocusOnTheCause)
{
    const struct {
        int plantType;
        int input; // index of the input row
        const char* typed;
        const char* message;
        int focus;
    } cases[] = {
        // The refusals of an input name it below the message.
        {3, 0, "abc", "Format is not correct.\n\nField: Vin(V)", 5001},
        {3, 2, "-1m", "Value cannot be negative.\n\nField: L(H)", 5005},
        {3, 6, "0", "Frequency cannot be equal to zero.\n\nField: Fsw(Hz)", 5013},
        {3, 0, "0", "Input Voltage cannot be equal to zero.\n\nField: Vin(V)", 5001},
        {3, 2, "0", "Inductance cannot be equal to zero.\n\nField: L(H)", 5005},
        {3, 5, "0", "Po cannot be equal to zero.\n\nField: Po(W)", 5011},
        {3, 7, "0", "Output voltage cannot be equal to zero.\n\nField: Vo(V)", 5015},
        {3, 7, "12", "Input voltage cannot be equal to output voltage.\n\nField: Vin(V)", 5001},
        // The operating point's own refusals name the value they are about and focus it.
        {3, 7, "15", "Duty cycle should be less than 1.", 2007},
        // 2 V in for 3.3 V out: D = 3.3 / 2 = 1.65.
        {3, 0, "2", "Duty cycle should be less than 1.", 2007},
        // An operating point of numbers (D = 3.3e-308) whose response overflows: |G| = Vin at low
        // frequencies, times the resonance's Q near 2.3 kHz. Vin back at its 12 V computes: the
        // refusal names it with what was typed, and the focus goes there.
        {3, 0, "1e308",
         "Calculation error.\n\nField: Vin(V) = 1e308\nWith this value the plant has no operating point or "
         "response that can be computed.",
         5001},
        {6, 5, "0", "Resistance cannot be equal to zero.\n\nField: R(Ohms)", 5011},
        {6, 8, "0", "IL cannot be equal to zero.\n\nField: IL avg(A)", 5017},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto plant = DefaultPlant(c.plantType);
        const std::vector<double> before = Values(*plant);
        boxes.log.clear();
        CPlantDlg dlg(plant.get(), &doc);
        scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
            SetText(d, CInputDialog::kFirstGeneratedId + 1 + 2 * c.input, c.typed);
            Click(d, IDOK);
            EXPECT_TRUE(d.m_hWnd && d.IsWindowVisible());
            EXPECT_EQ(FocusedId(), c.focus);
            if (c.focus == 2007) {
                // The duty cycle the typed data ask for: Vo / Vin.
                EXPECT_EQ(Text(d, 2007), c.input == 7 ? "1.25" : "1.65");
            }
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        // Cancel puts back every value, whatever the refused apply wrote.
        EXPECT_EQ(Values(*plant), before);
    }
}

TEST_F(PlantDlgTest, CapacitanceZeroIsAccepted)
{
    auto plant = DefaultPlant(3);
    CPlantDlg dlg(plant.get(), &doc);
    scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
        SetText(d, CInputDialog::kFirstGeneratedId + 3, "0");
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantDlgTest, CalculateFillsTheDocumentAndCancelRestoresThePlant)
{
    auto plant = DefaultPlant(3);
    const std::vector<double> before = Values(*plant);
    {
        CPlantDlg dlg(plant.get(), &doc);
        scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
            SetText(d, CInputDialog::kFirstGeneratedId + 1, "14");
            Click(d, CPlantDlg::IDC_CALCULATE);
            Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(Values(*plant), before);
    // Calculate applied 14 V before Cancel: the graphs are those of the applied plant.
    ASSERT_GE(doc.m_transferFunctionGraphs.getNumGraphics(), 1);
    ASSERT_GE(doc.m_transferFunctionGraphs.getNumFunctions(0), 1);
    const CFunctionData curve = doc.m_transferFunctionGraphs.getFunctionData(0, 0);
    ASSERT_EQ(curve.m_x.size(), size_t(CPlantDlg::kBodePoints));
    EXPECT_DOUBLE_EQ(curve.m_x.front(), 1.0);
    EXPECT_NEAR(curve.m_x.back(), 999000.0, 1e-6);
    EXPECT_FALSE(doc.m_waveformGraphs.IsEmpty());
    EXPECT_TRUE(boxes.log.empty());
}

// A document's windows as its host keeps them: which are open, with how many graphs.
class WindowHost : public CtrolDocHost {
public:
    std::vector<std::string> calls;
    bool waveforms = false, transfer = false;
    bool OpenWaveformsWindow(CGraphicsSetData& graphs, const RECT&) override
    {
        calls.push_back("open waveforms " + std::to_string(graphs.getNumGraphics()));
        return waveforms = true;
    }
    bool OpenTransferFunctionsWindow(CGraphicsSetData& graphs, const RECT&) override
    {
        calls.push_back("open transfer " + std::to_string(graphs.getNumGraphics()));
        return transfer = true;
    }
    bool HasFloatingWindow(DocFloatingWindow w) override
    {
        return w == DocFloatingWindow::Waveforms ? waveforms : w == DocFloatingWindow::TransferFunctions && transfer;
    }
    void DestroyFloatingWindow(DocFloatingWindow w) override
    {
        if (w == DocFloatingWindow::Waveforms && waveforms) calls.push_back("close waveforms"), waveforms = false;
        if (w == DocFloatingWindow::TransferFunctions && transfer) calls.push_back("close transfer"), transfer = false;
    }
};

// "Waveforms" and "Transfer func." open the document's windows on the plant's graphs, as the
// design window's commands do; a second click closes them, and they go with the dialog.
TEST_F(PlantDlgTest, WaveformsAndTransferFunctionsOpenTheDocumentsWindows)
{
    auto host = std::make_unique<WindowHost>();
    WindowHost& windows = *host;
    doc.SetHost(std::move(host));
    auto plant = DefaultPlant(3);
    {
        CPlantDlg dlg(plant.get(), &doc);
        scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
            Click(d, CPlantDlg::IDC_WAVEFORMS);
            EXPECT_TRUE(windows.waveforms);
            EXPECT_TRUE(doc.m_waveformsShown);
            Click(d, CPlantDlg::IDC_TRANSFER);
            EXPECT_TRUE(windows.transfer);
            Click(d, CPlantDlg::IDC_WAVEFORMS);
            EXPECT_FALSE(windows.waveforms);
            Click(d, CPlantDlg::IDC_WAVEFORMS);
            Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ASSERT_EQ(windows.calls.size(), 6u);
    EXPECT_EQ(windows.calls[0].rfind("open waveforms ", 0), 0u);
    EXPECT_NE(windows.calls[0], "open waveforms 0") << "the plant's waveforms are in the window";
    EXPECT_EQ(windows.calls[1], "open transfer " + std::to_string(doc.m_transferFunctionGraphs.getNumGraphics()));
    EXPECT_GE(doc.m_transferFunctionGraphs.getNumGraphics(), 1);
    EXPECT_EQ(windows.calls[2], "close waveforms");
    EXPECT_EQ(windows.calls[3], windows.calls[0]);
    // The dialog's end closes both.
    EXPECT_EQ(windows.calls[4], "close transfer");
    EXPECT_EQ(windows.calls[5], "close waveforms");
    EXPECT_FALSE(windows.waveforms || windows.transfer);
    EXPECT_TRUE(boxes.log.empty());
}

TEST_F(PlantDlgTest, WithoutADocumentTheButtonsOnlyApply)
{
    auto plant = DefaultPlant(3);
    CPlantDlg dlg(plant.get(), nullptr);
    scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
        SetText(d, CInputDialog::kFirstGeneratedId + 1, "14");
        Click(d, CPlantDlg::IDC_CALCULATE);
        Click(d, CPlantDlg::IDC_TRANSFER);
        Click(d, CPlantDlg::IDC_WAVEFORMS);
        Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(plant->GetParamB(), 14);
}

// The PFC dialog's plant dialog opens on the chosen multiplier's picture of the plant (the Hall
// sensor of the multiplier 61, the shunt of the chip multiplier 62), as the library draws it,
// where it showed the no-picture mark.
class PfcWithPlantDialog : public CPfc {
public:
    using CPfc::RunPlantDialog;
};

// Where the picture stands whole in the window's pixels, by its exact pixels.
bool Shows(const QImage& window, const QImage& picture)
{
    const QImage w = window.convertToFormat(QImage::Format_RGB32), p = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + p.height() <= w.height(); ++y)
        for (int x = 0; x + p.width() <= w.width(); ++x) {
            bool same = true;
            // The outer rows and columns are left out: the dialog draws its frame over them.
            for (int j = 1; j + 1 < p.height() && same; ++j)
                for (int i = 1; i + 1 < p.width() && same; ++i) same = w.pixel(x + i, y + j) == p.pixel(i, j);
            if (same) return true;
        }
    return false;
}

TEST(PlantDlg, ThePfcPlantShowsThePictureOfItsMultiplier)
{
    dv::inputdlgtest::EnsureGui();
    const char* data = std::getenv("DRAVOLINE_DATA_DIR");
    ASSERT_TRUE(data && *data);
    const struct {
        int multiplier;
        const char* picture;
    } cases[] = {{61, "6136"}, {62, "6144"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        const QImage picture(QString::fromStdString(std::string(data) + "/pixoran/bmp/" + c.picture + ".png"));
        ASSERT_FALSE(picture.isNull());
        CCtrolDoc doc;
        PfcWithPlantDialog pfc;
        pfc.m_pDoc = &doc;
        pfc.SetPlant(*dv::inputdlgtest::ReferencePlant());
        dv::ModalScripts scripts;
        bool shown = false;
        scripts.Expect(CPlantDlg::IDD, [&](CDialog& d) {
            const QImage window = dv::RenderWindow(&d);
            shown = Shows(window, picture);
            dv::SavePng(window, CString((dv::testing::TestOutputFolder("inputdlg") + "/pfc-plant-" +
                                         std::to_string(c.multiplier) + ".png").c_str()));
            Click(d, IDCANCEL);
        });
        pfc.RunPlantDialog(c.multiplier, false);
        EXPECT_TRUE(scripts.Problems().empty());
        EXPECT_TRUE(shown) << "the plant dialog does not show picture " << c.picture;
    }
}

} // namespace
