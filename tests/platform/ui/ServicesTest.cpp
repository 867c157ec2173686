/*
 * Checks the replaceable services under the UI layer: message boxes, clipboard, screen metrics,
 * the C numeric locale and the filter on Qt's messages. The clipboard and headless-screen tests
 * put a service in place through a scope object and then use the ordinary calls, so they see what
 * a caller would get. Message boxes block, so BoxAnswer queues its click before Show and keeps
 * what the box showed for comparison afterwards. The notices test changes process-wide state,
 * namely an environment variable and Qt's message handler, and puts both back.
 */
#include "platform/base/CLocale.h"
#include "platform/base/Services.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/UiApplication.h"
#include "platform/ui/UiServices.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Answers the next Qt message box by clicking the button with that text, and records what it showed.
struct BoxAnswer {
    // Set before Arm. It is compared with button texts whose '&' mnemonic marks are removed, and
    // must match one of them because only that click closes the box.
    QString buttonText;
    QString shownText;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    Qt::WindowFlags flags;
    // Must be called before Show, which blocks in the box's own event loop: the zero timer fires
    // once that loop runs, when the box is the active modal widget. The lambda captures this, so
    // the BoxAnswer has to outlive the box.
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            title = box->windowTitle();
            icon = box->icon();
            flags = box->windowFlags();
            for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
            if (box->defaultButton()) defaultButton = box->defaultButton()->text().remove('&');
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove('&') == buttonText) {
                    b->click();
                    return;
                }
            }
        });
    }
};

TEST(QtMessageBoxes, ButtonsIconsAndAnswers)
{
    dv::QtMessageBoxes service;
    struct Case {
        UINT type;
        const char* click;
        int answer;
        QMessageBox::Icon icon;
        const char* defaultButton;
    };
    // With no icon flag, MB_OK expects the warning icon and MB_YESNO the question icon.
    // MB_DEFBUTTON2 moves the default from Yes to No.
    const Case cases[] = {
        {MB_OK, "OK", IDOK, QMessageBox::Warning, "OK"},
        {MB_OK | MB_ICONINFORMATION, "OK", IDOK, QMessageBox::Information, "OK"},
        {MB_OKCANCEL | MB_ICONERROR, "Cancel", IDCANCEL, QMessageBox::Critical, "OK"},
        {MB_YESNO, "No", IDNO, QMessageBox::Question, "Yes"},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Yes", IDYES, QMessageBox::Question, "No"},
        {MB_YESNOCANCEL | MB_ICONWARNING, "Cancel", IDCANCEL, QMessageBox::Warning, "Yes"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, since the button list is appended to and would otherwise
        // grow.
        BoxAnswer answer;
        answer.buttonText = c.click;
        answer.Arm();
        EXPECT_EQ(service.Show("Switching frequency should be greater than zero", c.type, "Dravoline"), c.answer);
        EXPECT_EQ(answer.shownText, "Switching frequency should be greater than zero");
        EXPECT_EQ(answer.title, "Dravoline");
        EXPECT_EQ(answer.icon, c.icon) << c.type;
        EXPECT_EQ(answer.defaultButton, c.defaultButton) << c.type;
        // The frame offers a title and a close button, never minimise or maximise.
        EXPECT_TRUE(answer.flags.testFlag(Qt::CustomizeWindowHint)) << c.type;
        EXPECT_TRUE(answer.flags.testFlag(Qt::WindowCloseButtonHint)) << c.type;
        // The hint combines the minimise and maximise bits, so the masked value is non-zero if
        // either one is set.
        EXPECT_FALSE(answer.flags & Qt::WindowMinMaxButtonsHint) << c.type;
    }
    BoxAnswer yesNoCancel;
    yesNoCancel.buttonText = "Yes";
    yesNoCancel.Arm();
    // The literal is split after \xBA because a hex escape swallows every hex digit that follows,
    // and C is one.
    service.Show("Temperature: 25 \xBA" "C", MB_YESNOCANCEL, "Dravoline");
    EXPECT_EQ(yesNoCancel.buttons.size(), 3);
    EXPECT_EQ(yesNoCancel.shownText, QString::fromUtf8("Temperature: 25 ºC")) << "Windows-1252 text reaches Qt intact";
}

TEST(Clipboard, TextAndPicturesGoThroughTheService)
{
    // The first pass uses the in-memory clipboard and the second Qt's; both must meet the same
    // expectations.
    for (int desktop = 0; desktop < 2; ++desktop) {
        dv::QtClipboard qt;
        dv::MemoryClipboard memory;
        // Declared after both clipboards, so the scope ends before the object it points to is
        // destroyed.
        dv::ClipboardScope scope(desktop ? static_cast<dv::Clipboard*>(&qt) : &memory);
        dv::Clipboard& clip = dv::ClipboardService();
        ASSERT_TRUE(clip.SetText("Fc = 10 kHz, PhM = 60\xBA"));
        CString back;
        ASSERT_TRUE(clip.GetText(back));
        EXPECT_EQ(back, "Fc = 10 kHz, PhM = 60\xBA");
        CBitmap bitmap;
        // Two 32-bit pixels in blue, green, red, unused order: red, then blue.
        const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0};
        bitmap.CreateBitmap(2, 1, 1, 32, bits);
        std::vector<BYTE> dib = dv::PackedDib24(bitmap);
        ASSERT_TRUE(clip.SetDib(dib));
        EXPECT_TRUE(clip.HasDib());
        std::vector<BYTE> got;
        ASSERT_TRUE(clip.GetDib(got));
        EXPECT_EQ(got, dib);
    }
}

TEST(Screen, HeadlessMetricsAndSystemColours)
{
    dv::HeadlessScreen screen;
    dv::ScreenScope scope(&screen);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1040));
    LOGBRUSH lb;
    CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE))->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(240, 240, 240));
    // The scope holds a pointer to this object, so the change applies to the font created next: 80
    // tenths of a point is 8 points, and 8 * 120 / 72 = 13.3, rounded to 13. The negative sign
    // means character height rather than cell height.
    screen.dpiY = 120;
    CFont font;
    font.CreatePointFont(80, "MS Sans Serif");
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -13) << "8 points at 120 dots per inch";
}

TEST(Screen, QtMetricsOfTheOffscreenScreen)
{
    dv::QtScreenMetrics qt;
    EXPECT_EQ(qt.LogicalDpiY(), 96);
    EXPECT_GT(qt.ScreenRect().Width(), 0);
    EXPECT_FALSE(qt.WorkArea().IsRectEmpty());
}

TEST(Locale, NumbersKeepTheirDecimalPointAfterQtStarted)
{
    // Qt set the process locale from the environment; the layer put LC_NUMERIC back to "C".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char text[32];
    // snprintf and strtod both follow LC_NUMERIC. Under a decimal comma this would print "2,5",
    // and strtod would stop at the point in "0.125" and return 0.
    std::snprintf(text, sizeof text, "%g", 2.5);
    EXPECT_STREQ(text, "2.5");
    EXPECT_EQ(std::strtod("0.125", nullptr), 0.125);
    CString s;
    s.Format("%.3f", 1.5);
    EXPECT_EQ(s, "1.500");
    if (dv::uitest::g_commaLocale.empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed; the check ran under the plain locale";
    // The rest of the process locale is the comma locale the tests started under.
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), dv::uitest::g_commaLocale);
}

} // namespace

namespace {

// Qt's notices to its developers stay out of a person's terminal; its errors, and every notice
// when QT_LOGGING_RULES asks for them, still come through.
TEST(QtNotices, OnlyErrorsReachTheTerminalUnlessAskedFor)
{
    const char* kept = std::getenv("QT_LOGGING_RULES");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; after this, kept
    // only tells whether the variable was set.
    const std::string keptRules = kept ? kept : "";
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "QT_LOGGING_RULES set" : "a normal run");
        // This rule only turns off debug output, so the warning's appearance depends on the
        // variable being set, not on what it filters.
        if (asked) setenv("QT_LOGGING_RULES", "*.debug=false", 1);
        else unsetenv("QT_LOGGING_RULES");
        ::testing::internal::CaptureStderr();
        dv::QuietQtNotices();
        qWarning("This plugin does not support raise()");
        qCritical("a critical failure");
        // Brings back Qt's default handler, so the next pass and later tests do not inherit the
        // filter.
        qInstallMessageHandler(nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("does not support raise()") != std::string::npos, asked) << said;
        EXPECT_NE(said.find("a critical failure"), std::string::npos) << said;
    }
    if (kept) setenv("QT_LOGGING_RULES", keptRules.c_str(), 1);
    else unsetenv("QT_LOGGING_RULES");
}

} // namespace
