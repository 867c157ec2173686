/*
 * Prints a view through its real File Print command while scripted print dialogs and message boxes
 * answer in place of a user. Each test queues one answer, sends ID_FILE_PRINT to the view, and
 * then checks what the view recorded, what the folder holds and, except after a cancel, what the
 * message box said. The answer has to be queued before the command is sent, because SendMessage
 * returns only when the command has been handled.
 */
#include "platform/base/FrameworkIds.h"
#include "platform/base/Services.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A view that prints one framed page and notes what its printer context answered.
class CPageView : public CView {
public:
    void OnDraw(CDC* dc) override
    {
        CRect r(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        // The frame stands 100 device units inside each edge, so it scales with the page size the
        // context reports.
        r.DeflateRect(100, 100);
        dc->Rectangle(&r);
        dc->TextOut(200, 200, "Loop gain");
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        // The page count is set before DoPreparePrinting, which takes the same info on to the
        // print dialog.
        info->SetMaxPage(1);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // Read here because the printer context is at hand only while a page prints; both sizes
        // are in millimetres.
        horzSize = dc->GetDeviceCaps(HORZSIZE);
        vertSize = dc->GetDeviceCaps(VERTSIZE);
        pages.push_back(info->m_nCurPage);
        CView::OnPrint(dc, info);
    }
    int horzSize = 0, vertSize = 0;
    std::vector<UINT> pages;
};

struct ViewPrint : ::testing::Test {
    dv::ScriptedPrintDialogs dialogs;
    // Must stay below dialogs, whose address it hands over; the service it replaces is kept for
    // TearDown to put back.
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    dv::ScriptedMessageBoxes boxes;
    dv::MessageBoxScope boxScope{&boxes};
    CPageView* view = new CPageView; // deletes itself with its window
    QString folder;

    void SetUp() override
    {
        ASSERT_TRUE(view->Create(nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr, 1));
        folder = QString::fromUtf8(dv::uitest::OutputPath("view_print").ToUtf8().c_str());
        // Emptied first, so a PDF left by an earlier run can't satisfy or spoil a test.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        view->DestroyWindow();
        dv::SetPrintDialogs(previous);
    }
};

TEST_F(ViewPrint, FilePrintToAPdfPrinterGivesOneA4PageAndSaysWhere)
{
    CString pdf = CString((folder + "/view.pdf").toUtf8().constData());
    dialogs.answers.push_back(pdf);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(view->horzSize, 210);
    EXPECT_EQ(view->vertSize, 297);
    EXPECT_EQ(view->pages, std::vector<UINT>{1});
    QFile f(folder + "/view.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern, since "/Type /Pages", the page tree
    // node, would otherwise count as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page\r"), 1);
    // Where the file went is said once it is there.
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("Printed to ") + pdf);
    EXPECT_EQ(boxes.log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(ViewPrint, CancelPrintsNothing)
{
    // An empty optional stands for a dialog the user cancelled.
    dialogs.answers.push_back(std::nullopt);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(view->pages.empty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(ViewPrint, AnUnwritablePdfPathIsReportedWithThePath)
{
    CString pdf = CString((folder + "/missing folder/view.pdf").toUtf8().constData());
    dialogs.answers.push_back(pdf);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_TRUE(view->pages.empty());
    ASSERT_EQ(boxes.log.size(), 1u);
    EXPECT_EQ(boxes.log[0].text, CString("The file \"") + pdf + "\" cannot be written.");
    // Directories are listed too, so creating the missing folder would fail the test as well.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
