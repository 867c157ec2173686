#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiServices.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Files in a folder of their own, to see that nothing but the document is left there.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

TEST(PrintTarget, APdfPathChosenInThePrintDialogGivesAnA4Page)
{
    dv::ScriptedPrintDialogs dialogs;
    dv::PrintDialogService* previous = dv::SetPrintDialogs(&dialogs);
    QString folder = QString::fromUtf8(dv::uitest::OutputPath("print_a4").ToUtf8().c_str());
    QDir().mkpath(folder);
    CString pdfPath = CString((folder + "/page.pdf").toUtf8().constData());
    dialogs.answers.push_back(pdfPath);
    dialogs.answers.push_back(std::nullopt); // Cancel

    CString printer;
    ASSERT_TRUE(dv::PrintDialogs().ChoosePrinter("Buck", &printer));
    EXPECT_EQ(printer, pdfPath);
    CString error;
    auto target = dv::PrintTarget::Open(printer, "Buck", &error);
    ASSERT_TRUE(target) << static_cast<const char*>(error);
    CDC* dc = target->DC();
    EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc->GetDeviceCaps(VERTSIZE), 297);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
    // A PDF page of A4 is 595 x 842 points: 595 / 72 x 600 = 4958.3 and 842 / 72 x 600 = 7016.7 pixels.
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 4958);
    EXPECT_NEAR(dc->GetDeviceCaps(VERTRES), 7017, 1);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 0);
    CPrintInfo info;
    info.m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    EXPECT_GT(dc->StartDoc("Buck"), 0);
    EXPECT_GT(dc->StartPage(), 0);
    dc->Rectangle(&info.m_rectDraw);
    dc->EndPage();
    EXPECT_FALSE(QFile::exists(folder + "/page.pdf")); // put in place only when complete
    ASSERT_TRUE(target->Finish(&error)) << static_cast<const char*>(error);
    QFile f(folder + "/page.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page\r"), 1);
    EXPECT_EQ(FilesIn(folder), QStringList{"page.pdf"});

    // Cancel prints nothing.
    CString again;
    EXPECT_FALSE(dv::PrintDialogs().ChoosePrinter("Buck", &again));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    dv::SetPrintDialogs(previous);
}

TEST(PrintTarget, APathThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    QString folder = QString::fromUtf8(dv::uitest::OutputPath("print_bad").ToUtf8().c_str());
    QDir().mkpath(folder);
    CString error;
    // A folder that does not exist.
    CString missing = CString((folder + "/no such folder/page.pdf").toUtf8().constData());
    EXPECT_FALSE(dv::PrintTarget::Open(missing, "Buck", &error));
    EXPECT_EQ(error, CString("The file \"") + missing + "\" cannot be written.");

    // A folder standing where the file should go: the document is drawn, then cannot be put in place.
    QDir().mkpath(folder + "/taken.pdf");
    CString taken = CString((folder + "/taken.pdf").toUtf8().constData());
    auto target = dv::PrintTarget::Open(taken, "Buck", &error);
    ASSERT_TRUE(target);
    target->DC()->StartDoc("Buck");
    target->DC()->StartPage();
    target->DC()->MoveTo(0, 0);
    target->DC()->LineTo(100, 100);
    target->DC()->EndPage();
    EXPECT_FALSE(target->Finish(&error));
    EXPECT_EQ(error, CString("The file \"") + taken + "\" cannot be written.");
    EXPECT_EQ(FilesIn(folder), QStringList{"taken.pdf"}); // the folder alone, no partial file

    // A document abandoned half way leaves nothing either.
    CString dropped = CString((folder + "/dropped.pdf").toUtf8().constData());
    {
        auto t = dv::PrintTarget::Open(dropped, "Buck", &error);
        ASSERT_TRUE(t);
        t->DC()->StartDoc("Buck");
        t->DC()->StartPage();
    }
    EXPECT_EQ(FilesIn(folder), QStringList{"taken.pdf"});
}

TEST(PrintTarget, PdfPrinterNamesAndAnUnknownPrinter)
{
    struct {
        const char* name;
        bool pdf;
    } cases[] = {{"/tmp/a.pdf", true}, {"/tmp/a.PDF", true}, {"Office laser", false}, {"pdf", false}, {".pdf", true}};
    for (const auto& c : cases) EXPECT_EQ(dv::IsPdfPrinterName(c.name), c.pdf) << c.name;
    CString error;
    EXPECT_FALSE(dv::PrintTarget::Open("No Such Printer 4711", "Buck", &error));
    EXPECT_EQ(error, "The printer \"No Such Printer 4711\" is not available.");
}

} // namespace

namespace {

// The program's desktop services put each dialog and service a person answers on screen, the
// print dialog among them, and give the previous ones back when they go.
TEST(DesktopServices, InstallTheOnScreenDialogsAndPutTheOldOnesBack)
{
    dv::PrintDialogService* printBefore = &dv::PrintDialogs();
    dv::FileDialogService* filesBefore = &dv::FileDialogs();
    dv::MessageBoxService* boxesBefore = &dv::MessageBoxes();
    dv::HelpViewer* helpBefore = &dv::Help();
    {
        dv::DesktopServices desktop;
        EXPECT_NE(dynamic_cast<dv::QtPrintDialogs*>(&dv::PrintDialogs()), nullptr);
        EXPECT_NE(dynamic_cast<dv::QtFileDialogs*>(&dv::FileDialogs()), nullptr);
        EXPECT_NE(dynamic_cast<dv::QtMessageBoxes*>(&dv::MessageBoxes()), nullptr);
        EXPECT_NE(dynamic_cast<dv::QtHelpViewer*>(&dv::Help()), nullptr);
        EXPECT_NE(dynamic_cast<dv::QtScreenMetrics*>(&dv::Screen()), nullptr);
    }
    EXPECT_EQ(&dv::PrintDialogs(), printBefore);
    EXPECT_EQ(&dv::FileDialogs(), filesBefore);
    EXPECT_EQ(&dv::MessageBoxes(), boxesBefore);
    EXPECT_EQ(&dv::Help(), helpBefore);
}

} // namespace
