#include "platform/ui/HelpWindow.h"

#include "platform/base/HelpPages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr const char* kTitle = "Dravoline Help";

QToolButton* NavigationButton(QWidget* parent, const char* name, const char* text, QStyle::StandardPixmap icon,
                              const char* shortcutText)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setToolTip(QString::fromUtf8(text) + " (" + shortcutText + ")");
    return b;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("HelpWindow");
    setWindowTitle(kTitle);
    m_back = NavigationButton(this, "HelpBack", "Back", QStyle::SP_ArrowBack, "Alt+Left");
    m_forward = NavigationButton(this, "HelpForward", "Forward", QStyle::SP_ArrowForward, "Alt+Right");
    m_contents = NavigationButton(this, "HelpContents", "Contents", QStyle::SP_DirHomeIcon, "Alt+Home");
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpPage");
    // Links are looked at before they are followed: only pages of the help folder open here.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // The pages are laid out for a light page whatever the desktop's colours are.
    QPalette page = m_browser->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, QColor(0x1a, 0x1a, 0x1a));
    m_browser->setPalette(page);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_contents);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_browser, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, [this] { Follow(QUrl::fromLocalFile(m_folder + "/" + kHelpDefaultPage)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::PageChanged);

    // A reading width of the pages, within the screen.
    QSize size(820, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

void HelpWindow::Open(const QString& folder, const QString& page)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    m_folder = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    const int hash = page.indexOf('#');
    QUrl url = QUrl::fromLocalFile(m_folder + "/" + (hash < 0 ? page : page.left(hash)));
    if (hash >= 0) url.setFragment(page.mid(hash + 1));
    Follow(url);
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
}

QString HelpWindow::CurrentPage() const
{
    const QUrl source = m_browser->source();
    if (source.isEmpty()) return {};
    QString page = QFileInfo(source.toLocalFile()).fileName();
    if (source.hasFragment()) page += "#" + source.fragment();
    return page;
}

bool HelpWindow::InHelpFolder(const QUrl& url) const
{
    if (!url.isLocalFile() || m_folder.isEmpty()) return false;
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.canonicalPath() == m_folder;
}

void HelpWindow::Follow(const QUrl& link)
{
    // A link of a page is relative to that page; a place on the same page is a bare "#anchor".
    const QUrl target = m_browser->source().isEmpty() ? link : m_browser->source().resolved(link);
    if (!InHelpFolder(target)) return;
    m_browser->setSource(target);
}

void HelpWindow::PageChanged()
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QString(kTitle) : QString(kTitle) + " - " + title);
}

} // namespace dv
