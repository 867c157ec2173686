// The program's help window: pages of the help folder open at the asked page with their pictures,
// links and anchors are followed, Back, Forward and Contents move through them, and nothing
// outside the folder opens.
#include "platform/base/Services.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/TestDriver.h"
#include "tests/TestOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr QRgb kPictureColour = qRgb(200, 30, 160);

// A help folder of three pages: the index links to the two others; buck.htm shows a picture
// from the picture folder beside the help folder and has a place far down its page.
struct HelpFolder {
    std::string root = dv::testing::TestOutputFolder("help window");
    std::string help = root + "/help folder";

    HelpFolder()
    {
        std::filesystem::create_directories(help);
        std::filesystem::create_directories(root + "/pixoran/bmp");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        picture.save(QString::fromStdString(root + "/pixoran/bmp/6004.png"));
        Write("index.htm", "<html><head><title>Contents</title></head><body><h1>Contents</h1>"
                           "<p><a href=\"buck.htm\">Buck plant</a></p><p><a href=\"boost.htm\">Boost plant</a></p>"
                           "</body></html>");
        std::string filler;
        for (int i = 0; i < 120; ++i) filler += "<p>line " + std::to_string(i) + "</p>";
        Write("buck.htm", "<html><head><title>Buck plant</title></head><body><h1>Buck plant</h1>"
                          "<p><a href=\"boost.htm\">Boost plant</a> <a href=\"#fields\">Fields</a>"
                          " <a href=\"../secret.htm\">outside</a> <a href=\"https://example.com/\">web</a></p>"
                          "<p>Before the figure.</p><figure><img src=\"../pixoran/bmp/6004.png\" alt=\"Buck\" "
                          "width=\"40\" height=\"30\"><figcaption>The buck</figcaption></figure><p>After it.</p>" +
                              filler + "<h2 id=\"fields\">Fields</h2><p>Vin(V)</p>" + filler + "</body></html>");
        Write("boost.htm", "<html><head><title>Boost plant</title></head><body><h1>Boost plant</h1>"
                           "<p><a href=\"index.htm\">Contents</a></p></body></html>");
        std::ofstream(root + "/secret.htm") << "<html><body>outside the help</body></html>";
        std::ofstream(help + "/help.css") << "h1 { color: #00a000; }";
    }
    void Write(const char* name, const std::string& html) const { std::ofstream(help + "/" + name) << html; }
};

int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

void Press(QWidget* w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

TEST(HelpWindow, OpensAtThePageWithItsPictureAndMovesThroughLinksBackAndForward)
{
    HelpFolder folder;
    dv::QtHelpViewer viewer;
    EXPECT_EQ(viewer.Window(), nullptr);
    ASSERT_TRUE(viewer.ShowPage(CString(folder.help.c_str()), "buck.htm"));
    dv::HelpWindow* window = viewer.Window();
    ASSERT_NE(window, nullptr);
    dv::test::ProcessEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentPage(), "buck.htm");
    EXPECT_EQ(window->windowTitle(), "Dravoline Help - Buck plant");
    EXPECT_FALSE(window->BackButton()->isEnabled());
    // The picture from the picture folder is on the page as drawn, the heading in the colour of the
    // folder's stylesheet.
    const QImage shown = window->Browser()->viewport()->grab().toImage();
    EXPECT_GE(CountColour(shown, kPictureColour), 40 * 30);
    EXPECT_GT(CountColour(shown, qRgb(0, 0xa0, 0)), 20);
    // A figure's picture is a block of its own, its caption under it, not inline in the text around.
    QStringList blocks;
    for (QTextBlock b = window->Browser()->document()->begin(); b.isValid(); b = b.next()) blocks << b.text();
    const qsizetype picture = blocks.indexOf(QString(QChar::ObjectReplacementCharacter));
    ASSERT_GE(picture, 1) << blocks.join(" | ").toStdString();
    EXPECT_EQ(blocks[picture - 1], "Before the figure.");
    EXPECT_EQ(blocks[picture + 1], "The buck");
    EXPECT_EQ(blocks[picture + 2], "After it.");

    // A link followed from the keyboard as a reader does: Tab to the first link, Enter.
    window->Browser()->setFocus();
    Press(window->Browser(), Qt::Key_Tab);
    Press(window->Browser(), Qt::Key_Return);
    EXPECT_EQ(window->CurrentPage(), "boost.htm");
    EXPECT_EQ(window->windowTitle(), "Dravoline Help - Boost plant");
    EXPECT_TRUE(window->BackButton()->isEnabled());

    window->BackButton()->click();
    EXPECT_EQ(window->CurrentPage(), "buck.htm");
    EXPECT_TRUE(window->ForwardButton()->isEnabled());
    window->ForwardButton()->click();
    EXPECT_EQ(window->CurrentPage(), "boost.htm");

    window->ContentsButton()->click();
    EXPECT_EQ(window->CurrentPage(), "index.htm");
    EXPECT_EQ(window->windowTitle(), "Dravoline Help - Contents");
    // A page titled with the help's own name does not repeat it.
    folder.Write("same.htm", "<html><head><title>Dravoline help</title></head><body><p>Text</p></body></html>");
    window->Follow(QUrl("same.htm"));
    EXPECT_EQ(window->windowTitle(), "Dravoline Help");
    window->Follow(QUrl("index.htm"));

    // An anchor on the page scrolls to its place; the default page is the contents.
    window->Follow(QUrl("buck.htm"));
    window->Browser()->resize(500, 300);
    dv::test::ProcessEvents();
    ASSERT_EQ(window->Browser()->verticalScrollBar()->value(), 0);
    window->Follow(QUrl("#fields"));
    dv::test::ProcessEvents();
    EXPECT_EQ(window->CurrentPage(), "buck.htm#fields");
    EXPECT_GT(window->Browser()->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(viewer.ShowPage(CString(folder.help.c_str()), ""));
    EXPECT_EQ(viewer.Window(), window) << "one help window, its history kept";
    EXPECT_EQ(window->CurrentPage(), "index.htm");
}

TEST(HelpWindow, OpensNothingOutsideTheHelpFolder)
{
    HelpFolder folder;
    dv::QtHelpViewer viewer;
    const CString help(folder.help.c_str());
    EXPECT_FALSE(viewer.ShowPage(help, "pfc.htm")) << "no such page";
    EXPECT_FALSE(viewer.ShowPage(help, "../secret.htm"));
    EXPECT_EQ(viewer.Window(), nullptr);
    ASSERT_TRUE(viewer.ShowPage(help, "buck.htm"));
    dv::HelpWindow* window = viewer.Window();
    for (const char* link : {"../secret.htm", "https://example.com/", "pfc.htm"}) {
        window->Follow(QUrl(link));
        EXPECT_EQ(window->CurrentPage(), "buck.htm") << link;
    }
    EXPECT_FALSE(window->BackButton()->isEnabled());
}

// Help asked from a modal dialog: the window belongs to that dialog's transient windows, which the
// dialog's modality lets through.
TEST(HelpWindow, AskedFromAModalDialogIsNotBlockedByIt)
{
    HelpFolder folder;
    dv::QtHelpViewer viewer;
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    QWindow* transientParent = nullptr;
    QWindow* dialogWindow = nullptr;
    QTimer::singleShot(0, [&] {
        viewer.ShowPage(CString(folder.help.c_str()), "boost.htm");
        dialogWindow = dialog.windowHandle();
        if (viewer.Window() && viewer.Window()->windowHandle())
            transientParent = viewer.Window()->windowHandle()->transientParent();
        dialog.accept();
    });
    dialog.exec();
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(transientParent, dialogWindow);
}

} // namespace
