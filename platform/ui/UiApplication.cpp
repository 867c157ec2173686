/*
 * Brings up Qt in a fixed order and installs the desktop services around it. The UiApplication
 * constructor saves the arguments, creates the QApplication, restores the numeric locale, then
 * registers the services before it reads the screen for the palette and font. DesktopServices
 * swaps nine global service pointers and keeps the old ones, which its destructor puts back. Run
 * then hands control to Qt's event loop.
 */
#include "platform/ui/UiApplication.h"
#include "platform/base/CLocale.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtFileOpener.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/QtSimulatorLink.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>

namespace dv {

namespace {

// The handler that was in force before the filter; while it is null, failures go to standard
// error.
QtMessageHandler g_qtHandler = nullptr;

void PassQtFailuresOnly(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (g_qtHandler) g_qtHandler(type, context, text);
    else std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

// Being set is enough: an empty QT_LOGGING_RULES also keeps the notices.
bool KeepsQtNotices() { return std::getenv("QT_LOGGING_RULES") != nullptr; }

void QuietQtNotices()
{
    if (KeepsQtNotices()) return;
    QtMessageHandler previous = qInstallMessageHandler(PassQtFailuresOnly);
    // On a second call the previous handler is the filter itself. Storing it would make the filter
    // call itself without end at the next error.
    if (previous != PassQtFailuresOnly) g_qtHandler = previous;
}

UiApplication::UiApplication(int& argc, char** argv, Services services)
{
    // Kept before Qt takes the arguments it knows out of argv.
    SetProgramArguments(argc, argv);
    // A person running the program sees no notices meant for Qt's own developers (a platform
    // that cannot raise windows, say); errors still come through.
    if (services == Services::Desktop) QuietQtNotices();
    m_app = detail::NewApplication(argc, argv);
    // Numbers are always formatted and parsed with a decimal point.
    RestoreNumericLocale();
    // The factory answers null for a style it does not have; Qt's default style then stays.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    detail::WatchDialogsShowing();
    if (!FontsAvailable())
        std::fprintf(stderr, "warning: the Liberation fonts are not installed; text will not match the design\n");

    // Must come before the Screen() calls below, so that colour and resolution come from the
    // desktop screen. Being declared after m_app, m_desktop is also destroyed before it.
    if (services == Services::Desktop) m_desktop = std::make_unique<DesktopServices>();
    // Dialogs wear the button-face colour; widgets outside dialogs use the dialog font.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, detail::ToQColor(Screen().SysColor(COLOR_BTNFACE)));
    QApplication::setPalette(pal);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Shell Dlg");
    // The factor is 1.0 at 96 dpi and 1.5 at 144 dpi.
    QApplication::setFont(detail::RealizeFont(lf, Screen().LogicalDpiY() / 96.0));
}

UiApplication::~UiApplication() = default;

DesktopServices::DesktopServices()
    : m_boxes(std::make_unique<QtMessageBoxes>()), m_screen(std::make_unique<QtScreenMetrics>()),
      m_clipboard(std::make_unique<QtClipboard>()), m_help(std::make_unique<QtHelpViewer>()),
      m_fileDialogs(std::make_unique<QtFileDialogs>()), m_printDialogs(std::make_unique<QtPrintDialogs>()),
      m_colorPicker(std::make_unique<QtColorPicker>()),
      m_simulatorLink(std::make_unique<QtSimulatorLink>()), m_fileOpener(std::make_unique<QtFileOpener>())
{
    // The previous services are held as plain pointers, not owned, so they must outlive this
    // object.
    m_previousBoxes = SetMessageBoxes(m_boxes.get());
    m_previousScreen = SetScreen(m_screen.get());
    m_previousClipboard = SetClipboard(m_clipboard.get());
    m_previousHelp = SetHelp(m_help.get());
    m_previousFileDialogs = SetFileDialogs(m_fileDialogs.get());
    m_previousPrintDialogs = SetPrintDialogs(m_printDialogs.get());
    m_previousColorPicker = SetColorPicker(m_colorPicker.get());
    m_previousSimulatorLink = SetSimulatorLinks(m_simulatorLink.get());
    m_previousFileOpener = SetFileOpener(m_fileOpener.get());
}

DesktopServices::~DesktopServices()
{
    // Runs before the members are destroyed, so no global is left pointing at a deleted service.
    // Nested objects must go in reverse order of creation, or an older one's service would be put
    // back after its deletion.
    SetMessageBoxes(m_previousBoxes);
    SetScreen(m_previousScreen);
    SetClipboard(m_previousClipboard);
    SetHelp(m_previousHelp);
    SetFileDialogs(m_previousFileDialogs);
    SetPrintDialogs(m_previousPrintDialogs);
    SetColorPicker(m_previousColorPicker);
    SetSimulatorLinks(m_previousSimulatorLink);
    SetFileOpener(m_previousFileOpener);
}

int UiApplication::Run() { return QApplication::exec(); }

bool UiApplication::FontsAvailable()
{
    return QFontDatabase::hasFamily("Liberation Sans") && QFontDatabase::hasFamily("Liberation Mono");
}

} // namespace dv
