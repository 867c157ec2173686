/*
 * Takes pictures of windows and bitmaps, writes them as PNG files, and gives access to the Qt
 * widgets behind CWnd objects. The window and bitmap overloads of SavePng build an image and pass
 * it to the QImage overload, where a null image, the sign of a missing widget or bitmap data, ends
 * in false.
 */
#include "platform/ui/Render.h"
#include "platform/ui/GdiInternal.h"
#include "platform/ui/WndInternal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace dv {

QImage RenderWindow(CWnd* wnd)
{
    QWidget* w = detail::WidgetOf(wnd);
    if (!w) return QImage();
    // Delivers changes still waiting in the event queue, so that the picture includes them.
    QCoreApplication::sendPostedEvents();
    // The first rendering lets controls take the colours their parent gives them.
    (void)w->grab();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage BitmapImage(const CBitmap& bitmap)
{
    detail::GdiData* d = bitmap.Data();
    // A deep copy: later drawing on the bitmap does not alter the picture.
    return d ? d->image.copy() : QImage();
}

bool SavePng(const QImage& image, const CString& path)
{
    if (image.isNull()) return false;
    QString file = detail::Q(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return image.save(file, "PNG");
}

bool SavePng(CWnd* wnd, const CString& path) { return SavePng(RenderWindow(wnd), path); }

bool SavePng(const CBitmap& bitmap, const CString& path) { return SavePng(BitmapImage(bitmap), path); }

} // namespace dv

#include "platform/ui/QtBridge.h"

namespace dv {

QWidget* QtWidget(const CWnd* wnd) { return detail::WidgetOf(wnd); }
CWnd* WndFromWidget(const QWidget* widget) { return detail::WndOf(widget); }

void SetClientWidget(CWnd* wnd, QWidget* client)
{
    // A window without a link is silently left alone.
    if (detail::WndLink* link = detail::LinkOf(wnd)) detail::SetClientWidget(*link, client);
}

QWidget* QtClientWidget(const CWnd* wnd) { return detail::ClientWidgetOf(wnd); }

} // namespace dv
