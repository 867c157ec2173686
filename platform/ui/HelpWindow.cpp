#include "platform/ui/HelpWindow.h"

#include "platform/base/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

constexpr const char* kTitle = "Dravoline Help";
constexpr const char* kStyleSheet = "help.css";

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

// The text browser reads the pages as they are, but knows neither <figure> nor <figcaption>: it
// would set a figure's picture inline in the text around it. A figure is read as a block of its
// own and its caption as a small paragraph under the picture.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource) return resource;
        QString html = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray())
                                                                   : resource.toString();
        html.replace("<figure>", "<div class=\"figure\">");
        html.replace("</figure>", "</div>");
        html.replace("<figcaption>", "<p class=\"figcaption\">");
        html.replace("</figcaption>", "</p>");
        return html;
    }
};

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

    m_browser = new PageBrowser(this);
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
    const QString previous = m_folder;
    m_folder = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    // The pages' one stylesheet applies to every page shown (the browser does not follow <link>).
    if (m_folder != previous) {
        QFile css(m_folder + "/" + kStyleSheet);
        QString sheet = css.open(QIODevice::ReadOnly) ? QString::fromUtf8(css.readAll()) : QString();
        // The stylesheet's figure rules, for the figures as the browser reads them.
        sheet.replace("figcaption", "p.figcaption").replace(QRegularExpression("(^|\\n)figure\\b"), "\\1div.figure");
        m_browser->document()->setDefaultStyleSheet(sheet);
    }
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
    // A page titled with the help's own name (the contents page) adds nothing to it.
    const QString title = m_browser->documentTitle().trimmed();
    const bool same = title.compare(QString(kTitle), Qt::CaseInsensitive) == 0;
    setWindowTitle(title.isEmpty() || same ? QString(kTitle) : QString(kTitle) + " - " + title);
}

} // namespace dv
