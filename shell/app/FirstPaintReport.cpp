/*
 * Reports the first paint of a top-level widget and then ends the program, by means of an event
 * filter on the application object. The filter notes the first matching paint event and queues a
 * call that prints the line and posts the quit message. It must be installed once the application
 * object exists and before the first window paints.
 */
#include "shell/app/FirstPaintReport.h"

#include "platform/ui/WinApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace dv::shell {

namespace {

class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!m_done && e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Set before the call is queued, so further paints that arrive before the program
            // quits do not queue a second report.
            m_done = true;
            // Told after the paint has been done, from the event loop.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    std::fputs("painted\n", stdout);
                    // Standard output to a pipe is usually buffered, so the flush lets a waiting
                    // reader see the line at once.
                    std::fflush(stdout);
                    AfxPostQuitMessage(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_done = false;
};

} // namespace

void ReportFirstPaintIfAsked()
{
    if (!std::getenv("DRAVOLINE_REPORT_FIRST_PAINT") || !QCoreApplication::instance()) return;
    // Static because installEventFilter does not take ownership: the filter has to outlive this
    // function.
    static FirstPaintWatch watch;
    QCoreApplication::instance()->installEventFilter(&watch);
}

} // namespace dv::shell
