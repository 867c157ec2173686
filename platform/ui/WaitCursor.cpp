/*
 * Counts the live wait cursors and pushes one Qt override cursor for each that finds a GUI
 * application.
 */
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {
int g_depth = 0;
}

CWaitCursor::CWaitCursor()
{
    ++g_depth;
    // The cast gives null without an application or with a plain QCoreApplication.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_shown = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    --g_depth;
    // Pops nothing unless this object pushed.
    if (m_shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (m_shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

int CWaitCursor::Depth() { return g_depth; }
