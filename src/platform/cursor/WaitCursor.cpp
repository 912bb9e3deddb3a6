/*
 * Pushes a cursor on Qt's override stack for the life of an object. m_set records whether the
 * constructor pushed, so that the destructor pops only its own entry.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

WaitCursor::WaitCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

ArrowCursorWhileAsking::ArrowCursorWhileAsking()
{
    // Without an override cursor there is nothing to cover.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::overrideCursor()) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_set = true;
    }
}

ArrowCursorWhileAsking::~ArrowCursorWhileAsking()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}
