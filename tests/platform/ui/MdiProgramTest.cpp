// The application framework worked as a program does it: New, menus that follow the active
// document window, the window list, command routes, keys, saving and opening.
#include "platform/base/FileDialogs.h"
#include "platform/base/PrintDialogs.h"
#include "platform/base/Services.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MDIWindowList.h"
#include "platform/ui/PdfPrinterDC.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/Render.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/MdiTestProgram.h"
#include "tests/platform/ui/UiTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace mdi;

struct ShownItem {
    std::string text;
    bool enabled;
    bool checked;
    std::string tip; // empty: none
    bool tipsShown;  // the menu shows its items' tips
};

QMenuBar* BarOf(CWnd* frame) { return qobject_cast<QMenuBar*>(dv::QtMenuBar(frame)); }

std::vector<std::string> BarTitles(CWnd* frame)
{
    std::vector<std::string> out;
    if (QMenuBar* bar = BarOf(frame))
        for (QAction* a : bar->actions()) out.push_back(a->text().toStdString());
    return out;
}

// Opens the popup of the menu bar with that title as a click would (its items are updated
// first) and answers what it shows.
std::vector<ShownItem> OpenPopup(CWnd* frame, const char* title)
{
    std::vector<ShownItem> out;
    QMenuBar* bar = BarOf(frame);
    if (!bar) return out;
    for (QAction* a : bar->actions()) {
        if (a->text() != QString::fromUtf8(title) || !a->menu()) continue;
        QMenu* menu = a->menu();
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                out.push_back({item->text().toStdString(), item->isEnabled(), item->isChecked(),
                               item->toolTip() == item->iconText() ? std::string() : item->toolTip().toStdString(),
                               menu->toolTipsVisible()});
    }
    return out;
}

std::string Title(CWnd* wnd)
{
    CString t;
    wnd->GetWindowText(t);
    return t.c_str();
}

// The Qt sub-window that holds a document window.
QMdiSubWindow* SubWindowOf(CWnd* child)
{
    QWidget* w = dv::QtWidget(child);
    while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
    return qobject_cast<QMdiSubWindow*>(w);
}

void Command(CWnd* frame, UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Folder(const char* name)
{
    std::string dir = dv::uitest::OutputPath(name).c_str();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The first page of view as printer puts it on paper: the view's print path (the page loop a
// print runs) on a printer context that draws on a raster sheet with printer's capabilities.
QImage PrintedSheet(CView* view, QPrinter& printer)
{
    std::vector<QImage> sheets;
    {
        dv::PdfPrinterDC dc(&printer, &sheets);
        CPrintInfo info;
        info.m_bDirect = TRUE;
        info.m_printerName = "proof.pdf"; // answers DoPreparePrinting; nothing is written there
        if (!view->OnPreparePrinting(&info)) return {};
        dc.StartDoc("proof");
        dv::DrawViewPages(view, &dc, info);
        dc.EndDoc();
    }
    return sheets.empty() ? QImage() : sheets.front();
}

struct PixelDifference {
    qint64 count = 0;     // pixels that differ
    qint64 offEdge = 0;   // of those, pixels not on an edge of what the printed sheet shows
    qint64 ink = 0;       // pixels of the printed sheet that are not white
    QPoint first{-1, -1}; // the first differing pixel not on an edge
};

// Pixel by pixel. A pixel is on an edge when one of its eight neighbours on the printed sheet
// has another colour. Sheets of different sizes differ everywhere.
PixelDifference ComparePixels(const QImage& shown, const QImage& printed)
{
    PixelDifference d;
    if (shown.size() != printed.size() || shown.isNull()) {
        d.count = d.offEdge = std::max<qint64>(1, qint64(shown.width()) * shown.height());
        return d;
    }
    const QImage x = shown.convertToFormat(QImage::Format_RGB32), y = printed.convertToFormat(QImage::Format_RGB32);
    auto at = [&](const QImage& i, int col, int row) {
        return reinterpret_cast<const QRgb*>(i.constScanLine(row))[col] & 0xFFFFFF;
    };
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = at(y, col, row);
            if (p != 0xFFFFFF) ++d.ink;
            if (at(x, col, row) == p) continue;
            ++d.count;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int c = col + dx, r = row + dy;
                    edge = c >= 0 && r >= 0 && c < y.width() && r < y.height() && at(y, c, r) != p;
                }
            if (!edge && d.offEdge++ == 0) d.first = QPoint(col, row);
        }
    return d;
}

// The preview shows the page the printer gets. Both draw without antialiasing (every drawing
// operation turns it off), and lines, fills and positions come out exact. Text alone may
// differ: the preview replays it from the recorded picture, which lays the glyphs out again, and
// a glyph's outline can then fill a pixel of its edge that the direct drawing left (or the other
// way round). So only pixels on an edge of the printed ink may differ, at most one in twenty
// of the ink; a page moved by a single dot changes every horizontal or vertical line of the frame.
void ExpectSamePage(const QImage& shown, const QImage& printed)
{
    EXPECT_EQ(shown.size(), printed.size());
    const PixelDifference diff = ComparePixels(shown, printed);
    EXPECT_EQ(diff.offEdge, 0) << "first at " << diff.first.x() << "," << diff.first.y();
    EXPECT_LE(diff.count, diff.ink / 20) << diff.count << " of " << diff.ink << " ink pixels differ";
    if (diff.offEdge || diff.count > diff.ink / 20) {
        shown.save(dv::uitest::OutputPath("preview-shown.png").c_str());
        printed.save(dv::uitest::OutputPath("preview-printed.png").c_str());
    }
}

bool IsBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; }

class MdiProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        ASSERT_TRUE(app.InitInstance());
        main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        dv::test::ProcessEvents();
    }
    CTestDoc* ActiveDoc() { return dynamic_cast<CTestDoc*>(main->GetActiveDocument()); }

    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CTestApp app;
    CMainFrame* main = nullptr;
};

TEST_F(MdiProgram, NewNamesDocumentsInTurnAndTheMenuBarAndTitleFollowTheActiveWindow)
{
    const std::vector<std::string> mainBar = {"&File", "&Help"};
    const std::vector<std::string> docBar = {"&File", "&Test", "&Window"};
    EXPECT_EQ(BarTitles(main), mainBar);
    EXPECT_EQ(Title(main), "MDI Test");

    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control1");
    EXPECT_EQ(BarTitles(main), docBar);
    // Six panes show the document; the first is the window's active view.
    auto* child = dynamic_cast<CChildFrame*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ActiveDoc()->GetViews().size(), 6u);
    EXPECT_EQ(child->GetActiveView(), child->m_splitter.GetPane(0, 0));
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control2");
    EXPECT_EQ(Title(main), "Control2 - MDI Test");
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    // The window popup lists the windows, the active one ticked; choosing one activates it.
    std::vector<ShownItem> window = OpenPopup(main, "&Window");
    ASSERT_EQ(window.size(), 5u);
    EXPECT_EQ(window[3].text, "&1 Control1");
    EXPECT_FALSE(window[3].checked);
    EXPECT_EQ(window[4].text, "&2 Control2");
    EXPECT_TRUE(window[4].checked);
    Command(main, AFX_IDM_FIRST_MDICHILD);
    dv::test::ProcessEvents();
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control1");
    EXPECT_EQ(Title(main), "Control1 - MDI Test");

    // A second window of one document: both windows carry their number.
    Command(main, ID_WINDOW_NEW);
    dv::test::ProcessEvents();
    EXPECT_EQ(main->MDIChildren().size(), 3u);
    EXPECT_EQ(Title(main->MDIGetActive()), "Control1:2");
    EXPECT_EQ(Title(main->MDIChildren()[0]), "Control1:1");

    main->MoveWindow(0, 0, 640, 420);
    main->MDICascade();
    dv::test::ProcessEvents();
    EXPECT_TRUE(dv::SavePng(main, dv::uitest::OutputPath("mdi-program.png"))) << "look at it";

    main->MDIMaximize(main->MDIGetActive());
    EXPECT_EQ(Title(main), "MDI Test - [Control1:2]");

    // Closing every window brings the frame's own menu back.
    for (int i = 0; i < 3; ++i) {
        Command(main, ID_FILE_CLOSE);
        dv::test::ProcessEvents();
    }
    EXPECT_TRUE(main->MDIChildren().empty());
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(BarTitles(main), mainBar);
    EXPECT_EQ(Title(main), "MDI Test");
    EXPECT_TRUE(boxes.log.empty()) << "unmodified documents close without a question";
}

TEST_F(MdiProgram, NextWindowTilesAndTheIdleTitle)
{
    Command(main, ID_FILE_NEW);
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    ASSERT_EQ(main->MDIChildren().size(), 2u);
    CMDIChildWnd* first = main->MDIChildren()[0];
    CMDIChildWnd* second = main->MDIChildren()[1];
    ASSERT_EQ(main->MDIGetActive(), second);

    // Next window goes round the open windows.
    main->MDINext();
    dv::test::ProcessEvents();
    EXPECT_EQ(main->MDIGetActive(), first);
    main->MDINext();
    dv::test::ProcessEvents();
    EXPECT_EQ(main->MDIGetActive(), second);

    // Tiled, the two windows share the area without overlapping.
    main->MoveWindow(0, 0, 640, 420);
    main->MDITile(MDITILE_VERTICAL);
    dv::test::ProcessEvents();
    const QRect area = main->MdiArea()->viewport()->rect();
    std::vector<QRect> tiles;
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) tiles.push_back(sub->geometry());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_FALSE(tiles[0].intersects(tiles[1]));
    for (const QRect& t : tiles) {
        EXPECT_TRUE(area.contains(t)) << t.x() << "," << t.y() << " " << t.width() << "x" << t.height();
        EXPECT_GE(t.width() * t.height() * 4, area.width() * area.height()) << "each tile a fair share";
    }

    // A title changed behind the frame's back shows after the next idle pass.
    ActiveDoc()->SetTitle("Renamed");
    EXPECT_EQ(Title(main), "Control2 - MDI Test");
    app.OnIdle(0);
    EXPECT_EQ(Title(main), "Renamed - MDI Test");
}

TEST_F(MdiProgram, ItsViewPrintsOneA4PageThroughThePrintDialog)
{
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    auto* view = dynamic_cast<CTestView*>(main->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    const std::string dir = Folder("mdi_print"), pdf = dir + "/control1.pdf";
    dialogs.answers.push_back(CString(pdf.c_str()));
    dialogs.answers.push_back(std::nullopt); // then Cancel

    Command(main, ID_FILE_PRINT);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], CString("Control1"));
    EXPECT_EQ(view->printedSize, CSize(210, 297)) << "HORZSIZE and VERTSIZE of an A4 sheet";
    const std::string bytes = dv::uitest::ReadFileBytes(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(dv::uitest::PdfPageCount(bytes), 1);
    // The only word: where the file went.
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Printed to ") + pdf.c_str());
    boxes.log.clear();

    // A design with no file starts a file printed to in the dialog's own folder.
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0], "");

    // Cancel prints nothing.
    std::filesystem::remove(pdf);
    view->printedSize = CSize(0, 0);
    Command(main, ID_FILE_PRINT);
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(view->printedSize, CSize(0, 0));
    EXPECT_TRUE(std::filesystem::is_empty(dir));

    // A design read from a file it keeps no name of (a sample) prints to a file in that file's
    // folder, and the file dialogs told no folder start there too.
    ActiveDoc()->SetSourceFolder(CString(dir.c_str()));
    Command(main, ID_FILE_PRINT);
    ASSERT_EQ(dialogs.folders.size(), 3u);
    EXPECT_EQ(dialogs.folders[2], CString(dir.c_str()));
    EXPECT_EQ(dv::ActiveDocumentFolder(), CString(dir.c_str()));
    dv::SetPrintDialogs(previous);
}

TEST_F(MdiProgram, PrintPreviewShowsThePrintersSheetOpensAndCloses)
{
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    dv::CurrentPrinter() = CString(); // no printer chosen: the sheet of a PDF target
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    auto* view = dynamic_cast<CTestView*>(main->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);

    struct Seen {
        int pages = 0;
        QSize sheet;
        QRect drawn;
        CString indicator;
        bool next = true, prev = true;
    } seen;
    dv::ModalScripts scripts;
    auto look = [&](CDialog& d) {
        auto& preview = dynamic_cast<CPrintPreviewDlg&>(d);
        seen.pages = preview.GetPageCount();
        seen.sheet = preview.SheetSize();
        if (seen.pages > 0) seen.drawn = preview.Page(0).boundingRect();
        seen.indicator = dv::test::Text(d, AFX_ID_PREVIEW_NUMPAGE);
        seen.next = d.GetDlgItem(AFX_ID_PREVIEW_NEXT)->IsWindowEnabled();
        seen.prev = d.GetDlgItem(AFX_ID_PREVIEW_PREV)->IsWindowEnabled();
    };
    scripts.Expect(AFX_IDD_PREVIEW_TOOLBAR, [&](CDialog& d) {
        look(d);
        EXPECT_TRUE(dv::SavePng(&d, dv::uitest::OutputPath("mdi-print-preview.png")));
        dv::test::Click(d, AFX_ID_PREVIEW_CLOSE);
    });
    Command(main, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(dialogs.asked.empty()) << "the preview asks for no printer";
    EXPECT_EQ(seen.pages, 1);
    // An A4 sheet at 600 dots per inch: 210 mm and 297 mm make 4961 and 7016 dots, to within
    // the whole point (8.3 dots) page sizes are kept in.
    EXPECT_NEAR(seen.sheet.width(), 4961, 8);
    EXPECT_NEAR(seen.sheet.height(), 7016, 8);
    EXPECT_EQ(view->printedSize, CSize(210, 297)) << "the view drew on the printer's page";
    // The view fills its printable area, which on that sheet is the whole sheet.
    EXPECT_EQ(seen.drawn.topLeft(), QPoint(0, 0));
    EXPECT_NEAR(seen.drawn.width(), seen.sheet.width(), 1);
    EXPECT_NEAR(seen.drawn.height(), seen.sheet.height(), 1);
    EXPECT_EQ(seen.indicator, CString("Page 1"));
    EXPECT_FALSE(seen.next);
    EXPECT_FALSE(seen.prev);

    // Print in the preview goes on to the print dialog, and the printed sheet is the one shown:
    // 4961 x 7016 dots at 600 per inch are 595.3 x 841.9 points.
    const std::string dir = Folder("mdi_preview"), pdf = dir + "/previewed.pdf";
    dialogs.answers.push_back(CString(pdf.c_str()));
    scripts.Expect(AFX_IDD_PREVIEW_TOOLBAR, [&](CDialog& d) { dv::test::Click(d, AFX_ID_PREVIEW_PRINT); });
    Command(main, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
    const std::string bytes = dv::uitest::ReadFileBytes(pdf);
    EXPECT_EQ(dv::uitest::PdfPageCount(bytes), 1);
    auto [w, h] = dv::uitest::PdfMediaBox(bytes);
    EXPECT_NEAR(w, seen.sheet.width() * 72.0 / 600, 0.5);
    EXPECT_NEAR(h, seen.sheet.height() * 72.0 / 600, 0.5);
    dv::SetPrintDialogs(previous);
}

// The preview's picture of the page, played at the sheet's full resolution, is what the view's
// print path puts on a raster sheet of the same printer (ExpectSamePage says how exactly).
TEST_F(MdiProgram, PrintPreviewPaintsThePixelsThePrinterGets)
{
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    dv::CurrentPrinter() = CString();
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    auto* view = dynamic_cast<CTestView*>(main->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);

    QImage shown;
    dv::ModalScripts scripts;
    scripts.Expect(AFX_IDD_PREVIEW_TOOLBAR, [&](CDialog& d) {
        auto& preview = dynamic_cast<CPrintPreviewDlg&>(d);
        shown = preview.RenderPage(0, preview.SheetSize().width());
        dv::test::Click(d, AFX_ID_PREVIEW_CLOSE);
    });
    Command(main, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(scripts.Problems().empty());
    EXPECT_TRUE(dialogs.asked.empty());

    // The sheet the preview takes when no printer is chosen.
    std::unique_ptr<QPrinter> printer = dv::PagePrinter(CString());
    const QImage printed = PrintedSheet(view, *printer);
    ASSERT_FALSE(printed.isNull());
    // A4 at 600 dots per inch, to within the whole point page sizes are kept in.
    EXPECT_NEAR(printed.width(), 4961, 8);
    EXPECT_NEAR(printed.height(), 7016, 8);
    // The view's frame, 10 dots inside the edges of a sheet printed edge to edge: the proof is a
    // drawn page, not an empty one.
    EXPECT_TRUE(IsBlack(printed, 10, printed.height() / 2));
    EXPECT_FALSE(IsBlack(printed, 9, printed.height() / 2));
    EXPECT_FALSE(IsBlack(printed, 11, printed.height() / 2));

    ExpectSamePage(shown, printed);
    dv::SetPrintDialogs(previous);
}

// On a printer with margins the printable area starts at the physical offset: the preview
// shows the page there, as the printer prints it.
TEST_F(MdiProgram, PrintPreviewPutsThePageAtThePrintersPhysicalOffset)
{
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    auto* view = dynamic_cast<CTestView*>(main->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    // A4 at 150 dots per inch with margins of 20 mm left and 12 mm top.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(150);
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 12, 10, 10),
                                      QPageLayout::Millimeter));

    CPrintInfo info;
    info.m_bPreview = TRUE;
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    std::unique_ptr<CPrintPreviewDlg> preview = dv::MakePrintPreview(view, printer, info);
    ASSERT_EQ(preview->GetPageCount(), 1);
    const QImage shown = preview->RenderPage(0, preview->SheetSize().width());
    const QImage printed = PrintedSheet(view, printer);
    ASSERT_FALSE(printed.isNull());

    // The frame's corner: 10 dots into the printable area. The page layout keeps its margins in
    // whole points: 20 mm are 56.7 and 12 mm 34.0 points, so 57 and 34 points, 118.75 and 70.8 dots.
    EXPECT_EQ(preview->PageOrigin(), QPoint(119, 71));
    EXPECT_TRUE(IsBlack(printed, 119 + 10, 200));
    EXPECT_TRUE(IsBlack(printed, 300, 71 + 10));
    EXPECT_FALSE(IsBlack(printed, 10, 200));
    ExpectSamePage(shown, printed);
}

TEST_F(MdiProgram, PrinterSetupChoosesWhereTheNextDirectPrintGoes)
{
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    const std::string dir = Folder("mdi_setup"), first = dir + "/first.pdf";
    dialogs.answers.push_back(CString(first.c_str()));
    dialogs.answers.push_back(std::nullopt); // Cancel keeps the printer chosen before
    struct Step {
        UINT command;
        bool printed; // the step leaves the PDF behind
    };
    const Step steps[] = {
        {ID_FILE_PRINT_SETUP, false}, {ID_FILE_PRINT_DIRECT, true},
        {ID_FILE_PRINT_SETUP, false}, {ID_FILE_PRINT_DIRECT, true},
    };
    for (const Step& s : steps) {
        std::filesystem::remove(first);
        Command(main, s.command);
        EXPECT_EQ(std::filesystem::exists(first), s.printed) << s.command;
    }
    EXPECT_EQ(dialogs.asked.size(), 2u) << "only the two setups asked";
    EXPECT_EQ(dv::CurrentPrinter(), CString(first.c_str()));
    dv::SetPrintDialogs(previous);
}

TEST_F(MdiProgram, TilesSideBySideOrStacked)
{
    main->MoveWindow(0, 0, 640, 420);
    dv::test::ProcessEvents();
    const int W = main->MdiArea()->viewport()->width(), H = main->MdiArea()->viewport()->height();
    ASSERT_GT(W, 300);
    ASSERT_GT(H, 200);
    // The tiles, the active (newest) window first; the last column or row takes what is left.
    struct Case {
        size_t windows;
        int how;
        std::vector<QRect> tiles;
    };
    const Case cases[] = {
        {1, MDITILE_VERTICAL, {QRect(0, 0, W, H)}},
        {1, MDITILE_HORIZONTAL, {QRect(0, 0, W, H)}},
        {2, MDITILE_VERTICAL, {QRect(0, 0, W / 2, H), QRect(W / 2, 0, W - W / 2, H)}},
        {2, MDITILE_HORIZONTAL, {QRect(0, 0, W, H / 2), QRect(0, H / 2, W, H - H / 2)}},
        {3, MDITILE_VERTICAL,
         {QRect(0, 0, W / 3, H), QRect(W / 3, 0, W / 3, H), QRect(2 * (W / 3), 0, W - 2 * (W / 3), H)}},
        {3, MDITILE_HORIZONTAL,
         {QRect(0, 0, W, H / 3), QRect(0, H / 3, W, H / 3), QRect(0, 2 * (H / 3), W, H - 2 * (H / 3))}},
        // Four make a grid: filled column by column, or row by row.
        {4, MDITILE_VERTICAL,
         {QRect(0, 0, W / 2, H / 2), QRect(0, H / 2, W / 2, H - H / 2), QRect(W / 2, 0, W - W / 2, H / 2),
          QRect(W / 2, H / 2, W - W / 2, H - H / 2)}},
        {4, MDITILE_HORIZONTAL,
         {QRect(0, 0, W / 2, H / 2), QRect(W / 2, 0, W - W / 2, H / 2), QRect(0, H / 2, W / 2, H - H / 2),
          QRect(W / 2, H / 2, W - W / 2, H - H / 2)}},
    };
    for (const Case& c : cases) {
        while (main->MDIChildren().size() < c.windows) Command(main, ID_FILE_NEW);
        dv::test::ProcessEvents();
        main->MDITile(c.how);
        dv::test::ProcessEvents();
        const std::vector<CMDIChildWnd*> children = main->MDIChildren();
        ASSERT_EQ(children.size(), c.windows);
        for (size_t i = 0; i < c.windows; ++i) {
            // The newest window was made last and is the active one.
            QMdiSubWindow* sub = SubWindowOf(children[c.windows - 1 - i]);
            ASSERT_NE(sub, nullptr);
            const QRect got = sub->geometry(), want = c.tiles[i];
            EXPECT_EQ(got, want) << c.windows << (c.how == MDITILE_VERTICAL ? " side by side" : " stacked") << ", tile "
                                 << i << ": " << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
        }
    }
    // The menu's tile commands choose the direction: the second newest of four goes right of the
    // newest when stacked (row by row), below it when side by side (column by column).
    const QPoint right(W / 2, 0), below(0, H / 2);
    const struct {
        UINT command;
        QPoint secondAt;
    } commands[] = {{ID_WINDOW_TILE_HORZ, right}, {ID_WINDOW_TILE_VERT, below}, {ID_WINDOW_TILE_HORZ, right}};
    for (const auto& c : commands) {
        Command(main, c.command);
        dv::test::ProcessEvents();
        EXPECT_EQ(SubWindowOf(main->MDIChildren()[2])->geometry().topLeft(), c.secondAt) << c.command;
    }
}

// A child made to cover the client area up to a tool window's screen column goes on covering it
// when the client area moves on the screen and shrinks, as it does when the window manager's
// frame arrives after the child was placed.
TEST_F(MdiProgram, AChildMadeToCoverTheClientAreaFollowsItWhenTheClientMovesAndShrinks)
{
    main->MoveWindow(0, 0, 640, 420);
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    ASSERT_FALSE(main->MDIChildren().empty());
    CMDIChildWnd* child = main->MDIChildren().back();
    QWidget* viewport = main->MdiArea()->viewport();
    const int limit = viewport->mapToGlobal(QPoint(0, 0)).x() + 500;
    main->SetCoverLimit(limit);
    main->CoverWithChild(*child);
    dv::test::ProcessEvents();
    EXPECT_EQ(SubWindowOf(child)->geometry(), QRect(0, 0, 500, viewport->height()));

    main->MoveWindow(7, 0, 600, 380);
    dv::test::ProcessEvents();
    const int left = viewport->mapToGlobal(QPoint(0, 0)).x();
    EXPECT_EQ(SubWindowOf(child)->geometry(), QRect(0, 0, limit - left, viewport->height()));
}

TEST_F(MdiProgram, CommandsTakeTheRouteFromTheViewAndMenusShowTheirState)
{
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    Command(main, ID_TEST_BOTH);
    Command(main, ID_TEST_DOC);
    const std::vector<std::string> routed = {"view 32771", "doc 32772"};
    EXPECT_EQ(Log(), routed) << "the view wins over its document; the document gets the rest";

    std::vector<ShownItem> test = OpenPopup(main, "&Test");
    ASSERT_EQ(test.size(), 4u);
    EXPECT_TRUE(test[0].enabled);
    EXPECT_TRUE(test[1].enabled);
    EXPECT_TRUE(test[2].enabled);
    EXPECT_FALSE(test[2].checked);
    EXPECT_FALSE(test[3].enabled) << "no map handles it";
    // The tip an update handler gives shows as the item's tool tip; the other items have none.
    EXPECT_EQ(test[2].tip, "Ticks the document");
    EXPECT_TRUE(test[2].tipsShown);
    EXPECT_EQ(test[0].tip, "");
    Command(main, ID_TEST_TICK);
    test = OpenPopup(main, "&Test");
    EXPECT_EQ(test[2].tip, "") << "taken away again";
    EXPECT_TRUE(test[2].checked) << "SetCheck shows in the menu";
    // ... and, after the idle pass, on the button; the button no map handles is greyed.
    app.OnIdle(0);
    CToolBarCtrl& buttons = main->m_toolBar.GetToolBarCtrl();
    EXPECT_TRUE(buttons.IsButtonChecked(ID_TEST_TICK)) << "SetCheck shows on the button";
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_FILE_NEW));
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_TEST_NONE));
    Command(main, ID_TEST_TICK);
    app.OnIdle(0);
    EXPECT_FALSE(buttons.IsButtonChecked(ID_TEST_TICK));

    // Chosen from the bar, a command goes through the frame after the menu closed.
    Log().clear();
    for (QAction* a : BarOf(main)->actions()) {
        if (a->text() != "&Test") continue;
        for (QAction* item : a->menu()->actions())
            if (item->text() == "&Document") item->trigger();
    }
    EXPECT_TRUE(Log().empty());
    dv::test::ProcessEvents();
    EXPECT_EQ(Log(), std::vector<std::string>{"doc 32772"});

    // A popup owned by the view: a command only the document maps reaches it.
    Log().clear();
    CView* view = main->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTROLTYPE));
    {
        dv::MenuScripts scripts;
        scripts.Choose(ID_TEST_DOC);
        EXPECT_TRUE(menu.GetSubMenu(1)->TrackPopupMenu(TPM_LEFTALIGN, 5, 5, view));
        ASSERT_EQ(scripts.ShownMenus().size(), 1u);
        EXPECT_FALSE(scripts.ShownMenus()[0].items[3].enabled);
    }
    dv::test::ProcessEvents();
    EXPECT_EQ(Log(), std::vector<std::string>{"doc 32772"});
}

constexpr UINT IDD_MODELESS = 4200;
constexpr int IDC_TYPED = 1001;
const dv::DialogTemplate kModeless = {
    IDD_MODELESS, "Modeless", 0, 0, 160, 60, WS_POPUP | WS_CAPTION, "MS Shell Dlg", 8,
    {dv::rc::EDITTEXT(IDC_TYPED, 7, 7, 140, 14)}};
DV_REGISTER_DIALOG_TEMPLATE(kModeless)

void CtrlN(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(QChar(14)));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier, QString(QChar(14)));
    QCoreApplication::sendEvent(w, &release);
}

TEST_F(MdiProgram, CtrlNMakesADocumentInTheMainWindowButNotInAModelessDialog)
{
    CtrlN(dv::QtWidget(main));
    dv::test::ProcessEvents();
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    // Also while a view inside a document window has the focus.
    CtrlN(dv::QtWidget(main->MDIGetActive()->GetActiveView()));
    dv::test::ProcessEvents();
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_MODELESS, main));
    dialog.ShowWindow(SW_SHOW);
    CtrlN(dv::test::Control(dialog, IDC_TYPED));
    dv::test::ProcessEvents();
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    dialog.DestroyWindow();
}

TEST_F(MdiProgram, SavingOpeningAndClosingKeepFilesAndWindowsRight)
{
    const std::string dir = Folder("mdi-files");
    const std::string path = dir + "/a.tro";
    dv::ScriptedFileDialogs dialogs;
    dv::FileDialogScope dialogScope(&dialogs);

    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    CTestDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    doc->value = 0x01020304;
    doc->SetModifiedFlag();
    dialogs.Choose(CString(path.c_str()));
    Command(main, ID_FILE_SAVE); // untitled: Save As
    ASSERT_EQ(dialogs.log.size(), 1u);
    EXPECT_FALSE(dialogs.log[0].open);
    EXPECT_EQ(dialogs.log[0].filter, "Control files (*.tro)|*.tro||");
    EXPECT_EQ(dialogs.log[0].defaultExtension, "tro");
    const std::string saved("\x04\x03\x02\x01\x04\x03\x02\x01", 8);
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_EQ(doc->GetTitle(), "a.tro");
    EXPECT_FALSE(doc->IsModified());

    // A save that fails halfway keeps the old file byte for byte, says so, and the document
    // stays modified.
    doc->value = 9;
    doc->failWriting = true;
    doc->SetModifiedFlag();
    Command(main, ID_FILE_SAVE);
    EXPECT_EQ(ReadAll(path), saved);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString(("Cannot save " + path +
                                          ".\nThe file is not in the expected format.\nThe file on disk was left "
                                          "as it was.").c_str()));
    EXPECT_TRUE(doc->IsModified());

    // Closing asks; Cancel keeps the window, No closes it without saving.
    doc->failWriting = false;
    boxes.Answer(IDCANCEL);
    Command(main, ID_FILE_CLOSE);
    dv::test::ProcessEvents();
    ASSERT_EQ(boxes.log.size(), 2u);
    EXPECT_EQ(boxes.log[1].text, "Save changes to a.tro?");
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    boxes.Answer(IDNO);
    Command(main, ID_FILE_CLOSE);
    dv::test::ProcessEvents();
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(ReadAll(path), saved);

    // Open: the file's document; opened again, the same window comes forward.
    dialogs.Choose(CString(path.c_str()));
    Command(main, ID_FILE_OPEN);
    dv::test::ProcessEvents();
    ASSERT_EQ(dialogs.log.size(), 2u);
    EXPECT_TRUE(dialogs.log[1].open);
    EXPECT_EQ(dialogs.log[1].filter, "Control files (*.tro)|*.tro|All Files (*.*)|*.*||");
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->value, 0x01020304);
    CDocument* opened = ActiveDoc();
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), opened);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    EXPECT_EQ(main->MDIChildren().size(), 1u);

    // Files that cannot be read: a message naming the file and the reason, no window left.
    struct Bad {
        const char* name;
        std::string bytes; // empty: no file at all
        const char* reason;
    };
    const Bad bad[] = {
        {"missing.tro", "", "The file was not found."},
        {"short.tro", std::string("\x01\x00", 2), "The file ends before its contents do."},
        {"mismatch.tro", std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8),
         "The file was written by a version of this program that cannot be read."},
    };
    for (const Bad& b : bad) {
        const std::string file = dir + "/" + b.name;
        if (!b.bytes.empty()) std::ofstream(file, std::ios::binary) << b.bytes;
        size_t before = boxes.log.size();
        EXPECT_EQ(app.OpenDocumentFile(file.c_str()), nullptr) << b.name;
        dv::test::ProcessEvents();
        ASSERT_EQ(boxes.log.size(), before + 1) << b.name;
        EXPECT_EQ(boxes.log.back().text, CString(("Cannot open " + file + ".\n" + b.reason).c_str()));
        EXPECT_EQ(app.GetOpenDocumentCount(), 1) << b.name;
        EXPECT_EQ(main->MDIChildren().size(), 1u) << b.name;
    }
}

// More windows than the window list shows: nine by number, the active one always among them, and
// "More Windows..." with the list of them all, from which the one chosen becomes active.
TEST_F(MdiProgram, MoreWindowsThanTheListShowsAreAllReachable)
{
    for (int i = 0; i < 11; ++i) Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    ASSERT_EQ(ActiveDoc()->GetTitle(), "Control11");
    std::vector<ShownItem> window = OpenPopup(main, "&Window");
    ASSERT_EQ(window.size(), 13u);
    EXPECT_EQ(window[3].text, "&1 Control1");
    EXPECT_EQ(window[10].text, "&8 Control8");
    EXPECT_EQ(window[11].text, "&9 Control11") << "the active window takes the last place";
    EXPECT_TRUE(window[11].checked);
    EXPECT_EQ(window[12].text, "&More Windows...");
    EXPECT_TRUE(window[12].enabled);
    Command(main, AFX_IDM_FIRST_MDICHILD + 10);
    dv::test::ProcessEvents();
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control11") << "the ninth place chooses the window it names";

    // The list holds every window, the active one selected; the one chosen becomes active, and
    // Cancel changes nothing.
    dv::ModalScripts scripts;
    std::vector<std::string> listed;
    int selected = -1;
    scripts.Expect(CMDIWindowListDlg::IDD, [&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(CMDIWindowListDlg::IDC_WINDOWS));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            listed.push_back(text.str());
        }
        selected = list->GetCurSel();
        EXPECT_TRUE(dv::test::Choose(d, CMDIWindowListDlg::IDC_WINDOWS, 9));
        dv::test::Click(d, IDOK);
    });
    Command(main, AFX_IDM_MORE_WINDOWS);
    dv::test::ProcessEvents();
    ASSERT_EQ(listed.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(listed[static_cast<size_t>(i)], "Control" + std::to_string(i + 1));
    EXPECT_EQ(selected, 10);
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control10");
    scripts.Expect(CMDIWindowListDlg::IDD, [&](CDialog& d) {
        dv::test::Choose(d, CMDIWindowListDlg::IDC_WINDOWS, 0);
        dv::test::Click(d, IDCANCEL);
    });
    Command(main, AFX_IDM_MORE_WINDOWS);
    dv::test::ProcessEvents();
    EXPECT_EQ(ActiveDoc()->GetTitle(), "Control10");
    EXPECT_TRUE(scripts.Problems().empty());
}

// A design's title is its file name, often longer than the list is wide: the list grows until the
// longest title shows whole, its buttons still beside it at its right.
TEST_F(MdiProgram, TheWindowListIsAsWideAsItsLongestTitle)
{
    for (int i = 0; i < 11; ++i) Command(main, ID_FILE_NEW);
    const std::string longest = "Double loop buck (average current), outer loop redesigned at 2 kHz.tro";
    ActiveDoc()->SetTitle(longest.c_str());
    app.OnIdle(0);
    dv::test::ProcessEvents();
    dv::ModalScripts scripts;
    int need = 0, room = 0, listRight = 0, okLeft = 0;
    scripts.Expect(CMDIWindowListDlg::IDD, [&](CDialog& d) {
        QWidget* list = dv::test::Control(d, CMDIWindowListDlg::IDC_WINDOWS);
        need = list->fontMetrics().horizontalAdvance(QString::fromStdString(longest));
        room = list->contentsRect().width();
        listRight = list->geometry().right();
        okLeft = dv::test::Control(d, IDOK)->geometry().left();
        dv::test::Click(d, IDCANCEL);
    });
    Command(main, AFX_IDM_MORE_WINDOWS);
    dv::test::ProcessEvents();
    ASSERT_TRUE(scripts.Problems().empty()) << scripts.Problems().front();
    EXPECT_GE(room, need) << "the longest title cut";
    EXPECT_LT(listRight, okLeft) << "the list runs under its buttons";
}

// A file that cannot be opened leaves the window that was active the active one, whichever of
// the open windows that was.
TEST_F(MdiProgram, AFailedOpenLeavesTheActiveWindowAsItWas)
{
    const std::string file = Folder("mdi-failed-open") + "/short.tro";
    std::ofstream(file, std::ios::binary) << std::string("\x01\x00", 2);
    for (int i = 0; i < 3; ++i) Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    for (int active = 0; active < 3; ++active) {
        SCOPED_TRACE(active);
        Command(main, AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(active));
        dv::test::ProcessEvents();
        const std::string title = "Control" + std::to_string(active + 1);
        ASSERT_EQ(ActiveDoc()->GetTitle(), CString(title.c_str()));
        const size_t boxesBefore = boxes.log.size();
        EXPECT_EQ(app.OpenDocumentFile(file.c_str()), nullptr);
        dv::test::ProcessEvents();
        EXPECT_EQ(boxes.log.size(), boxesBefore + 1) << "the failure is told";
        EXPECT_EQ(main->MDIChildren().size(), 3u);
        ASSERT_NE(ActiveDoc(), nullptr);
        EXPECT_EQ(ActiveDoc()->GetTitle(), CString(title.c_str()));
        EXPECT_EQ(Title(main), title + " - MDI Test");
    }
}

TEST_F(MdiProgram, DroppedLocalFilesOpenAndOtherAddressesAndUnstorableNamesDoNot)
{
    const std::string dir = Folder("mdi-drops");
    const std::string good = dir + "/b.tro";
    std::ofstream(good, std::ios::binary) << std::string("\x05\x00\x00\x00\x05\x00\x00\x00", 8);
    const std::string eacute = dir + "/\xC3\xA9.tro"; // "é": Windows-1252 holds it
    std::ofstream(eacute, std::ios::binary) << std::string("\x06\x00\x00\x00\x06\x00\x00\x00", 8);
    const std::string omega = dir + "/\xCE\xA9.tro"; // a Greek capital omega: no Windows-1252 byte
    std::ofstream(omega, std::ios::binary) << std::string("\x05\x00\x00\x00\x05\x00\x00\x00", 8);
    main->DragAcceptFiles();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(good)), QUrl("https://example.org/c.tro"),
                  QUrl::fromLocalFile(QString::fromUtf8(eacute.c_str())),
                  QUrl::fromLocalFile(QString::fromUtf8(omega.c_str()))});
    // As a drag does it: the frame is entered, then the files are let go over it.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dv::QtWidget(main), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dv::QtWidget(main), &drop);
    dv::test::ProcessEvents();

    EXPECT_EQ(app.GetOpenDocumentCount(), 2) << "only the local files that can be named open";
    ASSERT_NE(ActiveDoc(), nullptr);
    // The last one opened is active; it keeps the path bytes the file system gave.
    EXPECT_EQ(ActiveDoc()->value, 6);
    EXPECT_EQ(ActiveDoc()->GetPathName().str(), eacute);
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString((dir + "/?.tro\nThe name holds characters that this program cannot store, "
                                                "so nothing was done with it.").c_str()));
}

TEST_F(MdiProgram, ExitAsksAboutModifiedDocumentsAndCancelKeepsEverythingOpen)
{
    Command(main, ID_FILE_NEW);
    Command(main, ID_FILE_NEW);
    dv::test::ProcessEvents();
    ActiveDoc()->SetModifiedFlag();
    boxes.Answer(IDCANCEL);
    Command(main, ID_APP_EXIT);
    dv::test::ProcessEvents();
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, "Save changes to Control2?");
    EXPECT_EQ(app.m_pMainWnd, main);
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);

    boxes.Answer(IDNO);
    Command(main, ID_APP_EXIT);
    dv::test::ProcessEvents();
    EXPECT_EQ(boxes.log.size(), 2u) << "only the modified document asks";
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main window is gone";
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
}

} // namespace
