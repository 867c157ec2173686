/*
 * Answers Windows-style service calls with Qt: message boxes, screen measures and colours, the
 * clipboard and the help window. Flags and indexes are switched to Qt's equivalents and the
 * answers converted back; the screen calls fall back on fixed numbers or the headless defaults
 * where Qt has nothing to offer. Message boxes, metrics and clipboard keep no state here, while
 * the help viewer holds one window and reuses it. The calls need a living application object,
 * which the help viewer's destructor checks for.
 */
#include "platform/ui/QtServices.h"
#include "platform/base/HelpPages.h"
#include "platform/base/Paths.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/TitleBar.h"
#include "platform/ui/WndInternal.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace dv {

// Splits the type into button set, icon and default button, runs the box modally and translates
// the clicked button back to its ID. With MB_YESNOCANCEL, for example, row 3 of the table gives
// three buttons with Cancel as the escape button, so pressing Esc returns IDCANCEL.
int QtMessageBoxes::Show(const CString& text, UINT type, const CString& caption)
{
    struct Buttons {
        QMessageBox::StandardButtons buttons;
        // The button that Esc and the close button stand for; NoButton when the set names none.
        QMessageBox::StandardButton escape;
    };
    // Indexed by the button bits of the type, so the rows must stay in the order of the MB_
    // values, from MB_OK (0) to MB_RETRYCANCEL (5).
    static const Buttons kinds[] = {
        {QMessageBox::Ok, QMessageBox::Ok},
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::NoButton},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton},
        {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    UINT kind = type & MB_TYPEMASK;
    // Larger values have no row in the table and would index past its end; they become a plain OK
    // box.
    if (kind > MB_RETRYCANCEL) kind = MB_OK;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONASTERISK: icon = QMessageBox::Information; break;
    default:
        // The two Retry sets end here too and get the warning icon.
        icon = (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? QMessageBox::Question : QMessageBox::Warning;
        break;
    }
    // An open modal dialog comes first, so that the box belongs to the window that is blocking the
    // others. With neither window the box has no parent.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(icon, detail::Q(caption), detail::Q(text), kinds[kind].buttons, parent);
    // A message box is not minimised or maximised: its frame offers a title and a close button.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    // DefaultButtonOf answers with a Windows ID, which this turns into the Qt button that
    // setDefaultButton expects.
    auto toQt = [](int id) {
        switch (id) {
        case IDOK: return QMessageBox::Ok;
        case IDCANCEL: return QMessageBox::Cancel;
        case IDABORT: return QMessageBox::Abort;
        case IDRETRY: return QMessageBox::Retry;
        case IDIGNORE: return QMessageBox::Ignore;
        case IDYES: return QMessageBox::Yes;
        case IDNO: return QMessageBox::No;
        default: return QMessageBox::NoButton;
        }
    };
    // A window manager cuts a caption its title bar has no room for (a box that only says "OK"
    // showed "Dr… ne" above it, or no title at all): the box is as wide as its caption needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWindowWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.setDefaultButton(toQt(DefaultButtonOf(type)));
    // For Abort/Retry/Ignore and Yes/No nothing is set, and Qt looks for an escape button by the
    // buttons' roles.
    if (kinds[kind].escape != QMessageBox::NoButton) box.setEscapeButton(kinds[kind].escape);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    // Reached when the box ended without one of its standard buttons being clicked. A set without
    // an escape button then answers its default button, the others IDCANCEL.
    default: return kinds[kind].escape == QMessageBox::NoButton ? DefaultButtonOf(type) : IDCANCEL;
    }
}

namespace {
// Null while no screen is connected, so callers check it and have a fallback.
QScreen* Primary() { return QGuiApplication::primaryScreen(); }
// QRect::right() is the last pixel inside, whereas CRect's right edge lies one past it. A screen
// 1920 wide at 0 has right() 1919 but needs 1920 here, hence left plus width.
CRect ToRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
} // namespace

int QtScreenMetrics::LogicalDpiX()
{
    QScreen* s = Primary();
    // Adding 0.5 before the cast rounds to the nearest whole number: 143.6 becomes 144 instead of
    // 143. Without a screen the answer is the usual 96.
    return s ? static_cast<int>(s->logicalDotsPerInchX() + 0.5) : 96;
}

int QtScreenMetrics::LogicalDpiY()
{
    QScreen* s = Primary();
    return s ? static_cast<int>(s->logicalDotsPerInchY() + 0.5) : 96;
}

CRect QtScreenMetrics::ScreenRect()
{
    QScreen* s = Primary();
    return s ? ToRect(s->geometry()) : CRect(0, 0, 1920, 1080);
}

CRect QtScreenMetrics::WorkArea()
{
    QScreen* s = Primary();
    return s ? ToRect(s->availableGeometry()) : CRect(0, 0, 1920, 1040);
}

CRect QtScreenMetrics::WorkAreaAt(POINT p)
{
    QScreen* s = QGuiApplication::screenAt(QPoint(p.x, p.y));
    // A point on no screen, such as one in a gap between two monitors, gets the primary screen's
    // work area.
    return s ? ToRect(s->availableGeometry()) : WorkArea();
}

COLORREF QtScreenMetrics::SysColor(int index)
{
    // Fetched anew at each call, so a changed desktop theme shows in the next answer.
    QPalette pal = QApplication::palette();
    auto c = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        QColor q = pal.color(group, role);
        return RGB(q.red(), q.green(), q.blue());
    };
    switch (index) {
    case COLOR_BTNFACE: return c(QPalette::Window);
    case COLOR_WINDOW: return c(QPalette::Base);
    case COLOR_WINDOWTEXT: return c(QPalette::WindowText);
    case COLOR_BTNTEXT: return c(QPalette::ButtonText);
    case COLOR_HIGHLIGHT: return c(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return c(QPalette::HighlightedText);
    // Grey text has no role of its own in Qt; it is the normal text colour of the disabled group.
    case COLOR_GRAYTEXT: return c(QPalette::Text, QPalette::Disabled);
    case COLOR_BTNSHADOW: return c(QPalette::Mid);
    case COLOR_BTNHIGHLIGHT: return c(QPalette::Light);
    case COLOR_3DDKSHADOW: return c(QPalette::Shadow);
    case COLOR_3DLIGHT: return c(QPalette::Midlight);
    case COLOR_INFOBK: return c(QPalette::ToolTipBase);
    case COLOR_INFOTEXT: return c(QPalette::ToolTipText);
    default: return DefaultSysColor(index);
    }
}

int QtScreenMetrics::SystemMetric(int index)
{
    CRect screen = ScreenRect(), work = WorkArea();
    QStyle* style = QApplication::style();
    switch (index) {
    case SM_CXSCREEN: return screen.Width();
    case SM_CYSCREEN: return screen.Height();
    case SM_CXFULLSCREEN: return work.Width();
    case SM_CYFULLSCREEN: return work.Height();
    // The virtual geometry spans the screens that form one desktop together, so it can be larger
    // than the primary screen.
    case SM_CXVIRTUALSCREEN: return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->virtualGeometry().width() : screen.Width();
    case SM_CYVIRTUALSCREEN: return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->virtualGeometry().height() : screen.Height();
    case SM_CMONITORS: return static_cast<int>(QGuiApplication::screens().size());
    // Qt has one thickness for both scroll bar directions, so the two indexes share an answer.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 17;
    case SM_CYCAPTION: return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 23;
    default: {
        // Indexes without a counterpart above get the same numbers as a run without a display.
        HeadlessScreen fallback;
        return fallback.SystemMetric(index);
    }
    }
}

bool QtClipboard::SetText(const CString& text)
{
    // Qt reports no outcome for setting the clipboard, so the result is true in every case.
    QGuiApplication::clipboard()->setText(detail::Q(text));
    return true;
}

bool QtClipboard::GetText(CString& text)
{
    // The clipboard owns this object and may return null; it is used at once and not kept.
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (!m || !m->hasText()) return false;
    text = detail::C(m->text());
    return true;
}

bool QtClipboard::SetDib(const std::vector<BYTE>& packedDib)
{
    CBitmap b;
    // The conversion comes first, so bytes that do not form a bitmap leave the clipboard's
    // contents as they were.
    if (!b.CreateFromPackedDib(packedDib)) return false;
    QGuiApplication::clipboard()->setImage(b.Data()->image);
    return true;
}

bool QtClipboard::GetDib(std::vector<BYTE>& packedDib)
{
    QImage img = QGuiApplication::clipboard()->image();
    if (img.isNull()) return false;
    // Whatever format the image had on the clipboard, it is packed anew as a DIB; an empty result
    // counts as failure.
    packedDib = detail::PackImage24(img);
    return !packedDib.empty();
}

bool QtClipboard::HasText()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}

bool QtClipboard::HasDib()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    // Asks whether an image is on offer without decoding it, so GetDib can still fail after a true
    // answer.
    return m && m->hasImage();
}

void QtClipboard::Empty() { QGuiApplication::clipboard()->clear(); }

} // namespace dv

namespace dv {

struct QtHelpViewer::Impl {
    // Turns null by itself if the window is destroyed elsewhere; ShowPage then makes a new one and
    // the destructor has nothing to delete.
    QPointer<HelpWindow> window;
};

QtHelpViewer::QtHelpViewer() : m(std::make_unique<Impl>()) {}

QtHelpViewer::~QtHelpViewer()
{
    // A widget must not be destroyed once the application object is gone, so at a late exit the
    // window is left alone.
    if (m->window && QCoreApplication::instance()) delete m->window.data();
}

HelpWindow* QtHelpViewer::Window() const { return m->window.data(); }

bool QtHelpViewer::ShowPage(const CString& helpPath, const CString& page)
{
    const CString name = page.IsEmpty() ? CString(kHelpDefaultPage) : page;
    // Page names come from the program's own topic table; one that would leave the folder is refused.
    if (name.Find('/') >= 0 || name.Find('\\') >= 0) return false;
    // Checked before the window is made or changed, so a refused page leaves the page on show as
    // it was.
    if (!FileExists(JoinPath(helpPath, name))) return false;
    if (!m->window) m->window = new HelpWindow;
    HelpWindow* window = m->window.data();
    window->Open(detail::Q(helpPath), detail::Q(name));
    // A modal dialog blocks every window that is not its own: the help window asked from one
    // becomes its transient window, so that it takes input and stays above it until it closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        QWindow* handle = window->windowHandle();
        QWindow* modalHandle = modal->window()->windowHandle();
        // windowHandle() is null until a native window exists, hence the checks, which come after
        // Open. A parent that is already right is not set again.
        if (handle && modalHandle && handle->transientParent() != modalHandle) handle->setTransientParent(modalHandle);
        window->raise();
        window->activateWindow();
    }
    return true;
}

} // namespace dv
