#pragma once
// The program's own help window: the HTML pages of the help folder in a text browser, with
// their links, anchors and pictures, Back and Forward through the pages seen, and Contents for
// the folder's index. Help works so on any desktop, whether or not it has a browser set up.
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace dv {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `page` (a file name of `folder`, with an optional "#anchor") and brings the window up.
    void Open(const QString& folder, const QString& page);

    // The page shown, relative to the help folder ("buck.htm", "k-method.htm#results"); empty
    // before the first page.
    QString CurrentPage() const;
    QTextBrowser* Browser() const { return m_browser; }
    QToolButton* BackButton() const { return m_back; }
    QToolButton* ForwardButton() const { return m_forward; }
    QToolButton* ContentsButton() const { return m_contents; }

    // A link of the page shown: followed when it names a page of the help folder (or a place in
    // one); any other target is not opened.
    void Follow(const QUrl& link);

private:
    bool InHelpFolder(const QUrl& url) const;
    void PageChanged();

    QString m_folder; // canonical path of the help folder
    QTextBrowser* m_browser;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_contents;
};

} // namespace dv
