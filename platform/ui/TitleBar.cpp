#include "platform/ui/TitleBar.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace dv {

namespace {

// Openbox's default theme draws titles in bold "sans" of 8 points, which the font configuration
// resolves as it does for this font; its icon, three buttons and the paddings between them take
// 113 pixels of the window's width. A few more are kept spare, for a theme a little wider.
constexpr int kTitlePoints = 8;
constexpr int kTitleBarRest = 120;

} // namespace

int CaptionWindowWidth(const CString& caption)
{
    const QFont font(QStringLiteral("Sans"), kTitlePoints, QFont::Bold);
    const QString text = QString::fromStdString(caption.ToUtf8());
    return QFontMetrics(font).horizontalAdvance(text.trimmed()) + kTitleBarRest;
}

} // namespace dv
