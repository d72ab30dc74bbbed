#pragma once
// Mouse presses, moves and releases sent straight to a widget (no window
// system involved): what the controls' mouse handling sees.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace KitMouseTest {

inline void Send(QWidget *W, QEvent::Type Type, const QPoint &At, Qt::MouseButton Button, Qt::MouseButtons Held)
{
    QMouseEvent e(Type, QPointF(At), QPointF(W->mapToGlobal(At)), Button, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

inline void Press(QWidget *W, const QPoint &At)
{
    Send(W, QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton);
}
// A move with the left button held; At is in W's coordinates (it may lie
// outside W).
inline void Drag(QWidget *W, const QPoint &At) { Send(W, QEvent::MouseMove, At, Qt::NoButton, Qt::LeftButton); }
inline void Release(QWidget *W, const QPoint &At)
{
    Send(W, QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton);
}

} // namespace KitMouseTest
