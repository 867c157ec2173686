// What the six panes share: the paper layout of a printed graph, the unit rule of the read-outs,
// the capture for the clipboard, the double click, the context menus and their help items.
#include "tests/HelpFolderFixture.h"
#include "tests/shell/panes/PaneFixture.h"

#include "platform/base/FrameworkIds.h"
#include "platform/base/Services.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PdfPrinterDC.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UiServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPageSize>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace panes_test;

// ---- Paper layout ----
// Millimetres worked by hand at 10 pixels a millimetre: the plot is 120 mm where the paper
// leaves 30 mm left and 20 mm on top; a narrower (lower) paper keeps 20 mm beside (below) it.
struct LayoutCase {
    int widthMm, heightMm;
    bool fits;
    int left, plotW, right, top, plotH, lower; // millimetres
};
const LayoutCase kLayouts[] = {
    {210, 297, true, 30, 120, 60, 20, 120, 157},  // A4 portrait
    {140, 297, true, 30, 90, 20, 20, 120, 157},   // 140 mm wide: 140 - 50
    {150, 140, true, 30, 120, 0, 20, 120, 0},     // exactly room for the plot
    {130, 297, true, 30, 80, 20, 20, 120, 157},   // the narrowest paper that prints
    {129, 297, false, 0, 0, 0, 0, 0, 0},          // narrower than 130 mm: nothing
    {210, 139, true, 30, 120, 60, 20, 99, 20},    // lower than 140 mm: 139 - 40
    {210, 119, false, 0, 0, 0, 0, 0, 0},          // lower than 120 mm: nothing
};

TEST(PanePrintLayout, PaperSizesGiveTheLayoutInPrinterPixels)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(std::to_string(c.widthMm) + " x " + std::to_string(c.heightMm));
        const PanePrintLayout l = ComputePanePrintLayout(c.widthMm, c.heightMm, c.widthMm * 10, c.heightMm * 10);
        EXPECT_EQ(l.fits, c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(l.leftMargin, c.left * 10);
        EXPECT_EQ(l.plotWidth, c.plotW * 10);
        EXPECT_EQ(l.rightPart, c.right * 10);
        EXPECT_EQ(l.topMargin, c.top * 10);
        EXPECT_EQ(l.plotHeight, c.plotH * 10);
        EXPECT_EQ(l.lowerPart, c.lower * 10);
    }
}

TEST(PanePrintLayout, PixelsAreTruncatedTowardZero)
{
    // 4961 pixels over 210 mm: 23.6238 a millimetre; 30 mm is 708.71, 120 mm 2834.86, 60 mm 1417.43.
    const PanePrintLayout l = ComputePanePrintLayout(210, 297, 4961, 7016);
    ASSERT_TRUE(l.fits);
    EXPECT_EQ(l.leftMargin, 708);
    EXPECT_EQ(l.plotWidth, 2834);
    EXPECT_EQ(l.rightPart, 1417);
    // 7016 / 297 = 23.6229: 20 mm 472.46, 120 mm 2834.75, 157 mm 3708.8.
    EXPECT_EQ(l.topMargin, 472);
    EXPECT_EQ(l.plotHeight, 2834);
    EXPECT_EQ(l.lowerPart, 3708);
}

// ---- Read-out units ----
TEST(ReadoutUnits, BlankAfterADigitNoneAfterAPrefix)
{
    const struct {
        const char* number;
        const char* unit;
        const char* text;
    } cases[] = {
        {"10", "Hz", "10 Hz"},    {"10k", "Hz", "10kHz"},       {"-3.25", "dB", "-3.25 dB"},
        {"45", "\xBA", "45 \xBA"}, {"1.5m", "sec", "1.5msec"},  {"12", "V", "12 V"},
        {"250u", "A", "250uA"},    {"1.000e+12", "Hz", "1.000e+12 Hz"},
    };
    for (const auto& c : cases) EXPECT_EQ(AppendReadoutUnit(CString(c.number), c.unit), CString(c.text)) << c.number;
}

// ---- Capture ----
TEST(DibRowStride, ThreeBytesAPixelRoundedUpToFour)
{
    const int widths[][2] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {100, 300}, {101, 304}, {102, 308}, {103, 312}};
    for (const auto& w : widths) EXPECT_EQ(DibRowStride(w[0]), w[1]) << w[0];
}

std::uint32_t LE32(const std::vector<BYTE>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Every captured pixel equals what the window shows at that place.
void ExpectCaptureIsWhatTheWindowShows(CViewPane* pane, const std::vector<BYTE>& dib)
{
    CRect client;
    pane->GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    ASSERT_EQ(dib.size(), static_cast<size_t>(DibRowStride(w) * h + 40));
    const QImage shown = dv::RenderWindow(pane).convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), w);
    ASSERT_GE(shown.height(), h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = dib.data() + 40 + static_cast<size_t>(h - 1 - y) * DibRowStride(w);
        for (int x = 0; x < w; ++x) {
            const QRgb p = shown.pixel(x, y);
            if (row[3 * x] != qBlue(p) || row[3 * x + 1] != qGreen(p) || row[3 * x + 2] != qRed(p)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

struct CaptureTest : PaneFixture {};

TEST_F(CaptureTest, HeaderAndStrideFollowThePaneWidth)
{
    Open();
    for (int width : {101, 100}) {
        SCOPED_TRACE(width);
        host->splitter.SetColumnInfo(0, width, 0);
        host->splitter.RecalcLayout();
        CCtrolView* pane = Magnitude();
        CRect client;
        pane->GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
        const std::vector<BYTE> dib = pane->CaptureDIB();
        ASSERT_FALSE(dib.empty());
        const int stride = width == 101 ? 304 : 300;
        EXPECT_EQ(dib.size(), static_cast<size_t>(stride * client.Height() + 40));
        EXPECT_EQ(LE32(dib, 0), 40u);
        EXPECT_EQ(LE32(dib, 4), static_cast<std::uint32_t>(width));
        EXPECT_EQ(LE32(dib, 8), static_cast<std::uint32_t>(client.Height()));
        EXPECT_EQ(dib[12] | (dib[13] << 8), 1);  // planes
        EXPECT_EQ(dib[14] | (dib[15] << 8), 24); // bits per pixel
        for (size_t at = 16; at < 40; at += 4) EXPECT_EQ(LE32(dib, at), 0u) << at;
        EXPECT_EQ(pane->m_captureRequest, 0);
    }
}

TEST_F(CaptureTest, TheCaptureHoldsThePixelsOfTheDrawnGraph)
{
    MakeBuck();
    Open();
    CCtrolView* pane = Magnitude();
    const std::vector<BYTE> dib = pane->CaptureDIB();
    ASSERT_FALSE(dib.empty());
    ExpectCaptureIsWhatTheWindowShows(pane, dib);
    // The graph is there: more than a white page.
    size_t notWhite = 0;
    for (size_t i = 40; i < dib.size(); ++i) notWhite += dib[i] != 0xFF;
    EXPECT_GT(notWhite, 1000u);
}

TEST_F(CaptureTest, APaneWithoutSolutionCapturesTheNoSolutionMessage)
{
    MakeBuck();
    doc->m_outerRecord.m_values.noSolution = 1;
    Open();
    CBCView* pane = Transients();
    const std::vector<BYTE> dib = pane->CaptureDIB();
    ASSERT_FALSE(dib.empty());
    ExpectCaptureIsWhatTheWindowShows(pane, dib);
    dv::SavePng(dv::RenderWindow(pane), CString(PicturePath("no-solution")));
    // The message box fills the client area with the button face.
    CRect client;
    pane->GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const BYTE* corner = dib.data() + 40 + static_cast<size_t>(DibRowStride(client.Width())) * 2 + 3 * 2;
    EXPECT_EQ(RGB(corner[2], corner[1], corner[0]), face);
}

// ---- Print path ----
struct PrintTest : PaneFixture {
    std::string folder;
    void SetUp() override { folder = dv::testing::TestOutputFolder("panes-print"); }
    // Prints the magnitude pane on a page of width x height mm; answers the graph's layout.
    std::array<int, 6> PrintOn(double widthMm, double heightMm, const std::string& name, bool* pageWritten)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(folder + "/" + name + ".pdf"));
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
        printer.setFullPage(true);
        CGrafi& g = doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude];
        g.SetPrntInfo(-1, -1, -1, -1, -1, -1);
        {
            dv::PdfPrinterDC dc(&printer);
            CPrintInfo info;
            dc.StartDoc("pane");
            dc.StartPage();
            Magnitude()->OnPrint(&dc, &info);
            dc.EndPage();
            dc.EndDoc();
            horzRes = dc.GetDeviceCaps(HORZRES);
            horzSize = dc.GetDeviceCaps(HORZSIZE);
            vertRes = dc.GetDeviceCaps(VERTRES);
            vertSize = dc.GetDeviceCaps(VERTSIZE);
        }
        pageBytes = QFile(QString::fromStdString(folder + "/" + name + ".pdf")).size();
        *pageWritten = pageBytes > 0;
        std::array<int, 6> out{};
        for (int i = 0; i < 6; ++i) out[static_cast<size_t>(i)] = g.m_prntInfo[i];
        return out;
    }
    int horzRes = 0, horzSize = 0, vertRes = 0, vertSize = 0;
    qint64 pageBytes = 0;
};

TEST_F(PrintTest, A4AndNarrowPaperLayOutTheGraph)
{
    MakeBuck();
    Open();
    bool written = false;
    const std::array<int, 6> a4 = PrintOn(210, 297, "a4", &written);
    EXPECT_TRUE(written);
    const qint64 drawnPage = pageBytes;
    ASSERT_EQ(horzSize, 210);
    ASSERT_EQ(vertSize, 297);
    const double px = static_cast<double>(horzRes) / horzSize, py = static_cast<double>(vertRes) / vertSize;
    EXPECT_EQ(a4, (std::array<int, 6>{int(30 * px), int(120 * px), int(60 * px), int(20 * py), int(120 * py),
                                      int(157 * py)}));

    const std::array<int, 6> narrow = PrintOn(140, 297, "narrow", &written);
    const double nx = static_cast<double>(horzRes) / horzSize;
    ASSERT_EQ(horzSize, 140);
    EXPECT_EQ(narrow[1], int(90 * nx));
    EXPECT_EQ(narrow[2], int(20 * nx));

    const std::array<int, 6> tooNarrow = PrintOn(125, 297, "too-narrow", &written);
    EXPECT_EQ(tooNarrow, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    // An empty page: far smaller than the one with the graph's curves, grid and texts.
    EXPECT_TRUE(written);
    EXPECT_LT(pageBytes * 4, drawnPage);
}

// ---- Painting ----
TEST_F(PaneFixture, TheSixPanesOfAComputedDesignDrawTheirGraphs)
{
    MakeBuck();
    Open(1600, 900);
    dv::SavePng(dv::RenderWindow(host), CString(PicturePath("design-window")));
    const char* names[2][3] = {{"magnitude", "nyquist", "waveforms-top"}, {"phase", "transients", "waveforms-bottom"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            CWnd* pane = host->splitter.GetPane(r, c);
            const QImage image = dv::RenderWindow(pane).convertToFormat(QImage::Format_RGB32);
            dv::SavePng(image, CString(PicturePath(names[r][c])));
            // Something of the graph's series colours: neither white, nor grey, nor black.
            int coloured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    coloured += !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
                }
            EXPECT_GT(coloured, 100) << names[r][c];
        }
}

TEST_F(PaneFixture, APaneSmallerThanItsGraphGetsScrollBars)
{
    MakeBuck();
    Open();
    CGrafi& g = doc->m_outerRecord.m_graphs[CDocDat::kGraphBodeMagnitude];
    ASSERT_EQ(g.PaintInClientArea(), 1);
    int top = 0, bottom = 0, left = 0, right = 0;
    g.getMargenes(&top, &bottom, &left, &right);
    const CSize minimum = g.GetClientAreaMinSize();
    const CSize needed(minimum.cx + left + right, minimum.cy + top + bottom);
    // Large enough: the whole pane is client area.
    CRect client;
    Magnitude()->GetClientRect(&client);
    ASSERT_GT(client.Width(), needed.cx);
    ASSERT_GT(client.Height(), needed.cy);
    host->splitter.SetColumnInfo(0, needed.cx / 2, 0);
    host->splitter.SetRowInfo(0, needed.cy / 2, 0);
    host->splitter.RecalcLayout();
    Paint();
    EXPECT_EQ(Magnitude()->m_scrollSize, needed);
    EXPECT_EQ(Magnitude()->GetTotalSize(), needed);
    CRect window;
    Magnitude()->GetWindowRect(&window);
    Magnitude()->GetClientRect(&client);
    EXPECT_LT(client.Width(), window.Width());
    EXPECT_LT(client.Height(), window.Height());
}

// ---- Double click ----
TEST_F(PaneFixture, DoubleClickSendsThePanesEnhanceCommandToTheFrame)
{
    Open();
    const struct {
        int row, column;
        UINT command;
    } cases[] = {{0, 0, 32942}, {1, 0, 32943}, {0, 1, 32944}, {1, 1, 32945}, {0, 2, 32946}, {1, 2, 32947}};
    for (const auto& c : cases) {
        host->enhanceCommands.clear();
        host->splitter.GetPane(c.row, c.column)->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
        EXPECT_EQ(host->enhanceCommands, std::vector<UINT>{c.command}) << c.row << "," << c.column;
    }
}

// ---- Context menus ----
// The ids of the menu's items, separators as 0.
std::vector<UINT> Ids(const dv::MenuScripts::Shown& shown)
{
    std::vector<UINT> ids;
    for (const auto& item : shown.items) ids.push_back(item.separator ? 0 : item.id);
    return ids;
}

struct MenuCase {
    const char* what;
    int row, column;
    int designType;
    UINT keys;
    bool magnitudeSeries; // the outer magnitude graph holds a series
    bool transientSwitch; // one of the outer record's transient switches is on
    bool extraGraphPainted;
    std::vector<UINT> items; // empty: no menu
};

const std::vector<MenuCase>& MenuCases()
{
    static const std::vector<MenuCase> cases = {
        {"magnitude", 0, 0, 1, 0, true, true, true, {32898, 33304, 33180, 0, 32949, 33035}},
        {"magnitude, empty graph", 0, 0, 1, 0, false, true, true, {}},
        {"magnitude, with keys", 0, 0, 1, MK_SHIFT, true, true, true, {32898, 33304, 33180, 0, 32949, 33035}},
        {"phase", 1, 0, 1, 0, true, true, true, {32899, 33304, 33181, 33160, 0, 32950, 33034}},
        {"phase, Shift held", 1, 0, 1, MK_SHIFT, true, true, true, {}},
        {"phase, empty graph", 1, 0, 1, 0, false, true, true, {}},
        {"nyquist", 0, 1, 2, 0, true, true, true, {32900, 0, 32951, 33036}},
        {"nyquist, empty graph", 0, 1, 2, 0, false, true, true, {}},
        {"transients", 1, 1, 1, 0, true, true, true, {33016, 32901, 0, 32902, 0, 32952, 33033}},
        {"transients, no switch", 1, 1, 1, 0, true, false, true, {}},
        {"transients, Ctrl held", 1, 1, 1, MK_CONTROL, true, true, true, {}},
        {"transients PFC", 1, 1, 3, 0, true, false, true, {33023, 33029, 0, 33024}},
        {"top right", 0, 2, 5218, MK_CONTROL, false, false, false, {33127, 33119, 0, 33129}},
        {"top right PFC", 0, 2, 3, 0, false, false, false, {33025, 0, 33026}},
        {"top right three-phase", 0, 2, 105, 0, true, true, true, {}},
        {"bottom right", 1, 2, 1, 0, false, false, true, {33130, 33119, 0, 33132}},
        {"bottom right, nothing painted", 1, 2, 1, 0, false, false, false, {}},
        {"bottom right double loop", 1, 2, 2, MK_SHIFT, false, false, false, {33130, 33119, 0, 33132}},
        {"bottom right PFC", 1, 2, 3, 0, false, false, false, {33020, 33028, 33027, 0, 33022}},
    };
    return cases;
}

TEST_F(PaneFixture, TheContextMenuOfEachPaneFollowsTypeAndConditions)
{
    Open();
    for (const MenuCase& c : MenuCases()) {
        SCOPED_TRACE(c.what);
        doc->m_designType = c.designType;
        CDocDat& outer = doc->m_outerRecord;
        CGrafi& magnitude = outer.m_graphs[CDocDat::kGraphBodeMagnitude];
        magnitude.m_funcis.resize(c.magnitudeSeries ? 1 : 0);
        outer.m_values.refStepEnable = c.transientSwitch ? 1 : 0;
        outer.m_values.vinStepEnable = outer.m_values.ioStepEnable = outer.m_values.rampEnable = 0;
        outer.m_graphs[CDocDat::kGraphDesignWaveform1].setEnablePaint(0);
        outer.m_graphs[CDocDat::kGraphDesignWaveform2].setEnablePaint(c.extraGraphPainted ? 1 : 0);
        dv::MenuScripts scripts;
        host->splitter.GetPane(c.row, c.column)->SendMessage(WM_RBUTTONUP, c.keys, MAKELPARAM(30, 40));
        if (c.items.empty()) {
            EXPECT_TRUE(scripts.ShownMenus().empty());
            continue;
        }
        ASSERT_EQ(scripts.ShownMenus().size(), 1u);
        EXPECT_EQ(Ids(scripts.ShownMenus()[0]), c.items);
        // Tracked at the pointer: the pane's screen origin plus the message's point.
        CPoint expected(30, 40);
        host->splitter.GetPane(c.row, c.column)->ClientToScreen(&expected);
        EXPECT_EQ(CPoint(scripts.ShownMenus()[0].at), expected);
    }
}

// The installed data folder pointed at a scratch folder with a help folder, for one test.
class HelpFolder {
public:
    HelpFolder()
    {
        m_root = std::filesystem::path(dv::testing::TestOutputFolder("panes-data"));
        dv::testing::FillHelpFolder(m_root / "help");
        if (const char* old = std::getenv("DRAVOLINE_DATA_DIR")) m_old = old, m_hadOld = true;
        setenv("DRAVOLINE_DATA_DIR", m_root.c_str(), 1);
    }
    ~HelpFolder()
    {
        if (m_hadOld) setenv("DRAVOLINE_DATA_DIR", m_old.c_str(), 1);
        else unsetenv("DRAVOLINE_DATA_DIR");
    }

private:
    std::filesystem::path m_root;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(PaneFixture, HelpItemsOpenTheirTopics)
{
    MakeBuck();
    Open();
    HelpFolder data;
    dv::RecordingHelpViewer viewer;
    dv::HelpScope scope(&viewer);
    const struct {
        int row, column;
        UINT help;
        const char* page;
    } cases[] = {{0, 0, 32949, "bode-plots.htm"},
                 {1, 0, 32950, "bode-plots.htm"},
                 {0, 1, 32951, "nyquist_panel.htm"},
                 {1, 1, 32952, "transient_panel.htm"}};
    for (const auto& c : cases) {
        viewer.requests.clear();
        // The item is on the pane's menu, and the pane answers it itself.
        {
            dv::MenuScripts scripts;
            host->splitter.GetPane(c.row, c.column)->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 40));
            ASSERT_EQ(scripts.ShownMenus().size(), 1u);
            const auto& items = scripts.ShownMenus()[0].items;
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const dv::ShownMenuItem& i) {
                return i.id == c.help && i.enabled;
            })) << c.help;
        }
        host->splitter.GetPane(c.row, c.column)->SendMessage(WM_COMMAND, c.help, 0);
        ASSERT_EQ(viewer.requests.size(), 1u) << c.help;
        EXPECT_EQ(viewer.requests[0].page, CString(c.page));
        // The help key in the pane opens the same page.
        QWidget* typedInto = dv::QtClientWidget(host->splitter.GetPane(c.row, c.column));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(typedInto, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(typedInto, &release);
        ASSERT_EQ(viewer.requests.size(), 2u) << "F1 in the pane of " << c.help;
        EXPECT_EQ(viewer.requests[1].page, CString(c.page));
    }
}

TEST_F(PaneFixture, TheMagnitudePaneHandlesPrintCommandsBeforeTheDocument)
{
    MakeBuck();
    Open();
    // The pane's own route answers the three print commands; the document has no say in them.
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
        AFX_CMDHANDLERINFO info{};
        EXPECT_TRUE(Magnitude()->OnCmdMsg(id, CN_COMMAND, nullptr, &info)) << id;
        EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(Magnitude())) << id;
    }
    // The preview is the magnitude pane's alone: the other panes leave it to the document,
    // which swallows it.
    AFX_CMDHANDLERINFO info{};
    EXPECT_TRUE(Phase()->OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, static_cast<CCmdTarget*>(doc.get()));
}

} // namespace
