/*
 * Builds a frameless tool-tip label and places it. ShowMessage clears any old message, sizes the
 * label to the new text, keeps it inside the screen's available area and shows it without taking
 * focus. showing_ holds the state that HideMessage and IsShowing read.
 */
#include "language/WordHintWindow.h"

#include <QGuiApplication>
#include <QScreen>

TWordHintWindow::TWordHintWindow(QWidget *owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("KitMessageHint1"));
    setAccessibleName(QStringLiteral("KitMessageHint1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(3);
    setFrameShape(QFrame::Box);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

void TWordHintWindow::ShowMessage(const QString &text, int x, int y)
{
    HideMessage();
    setText(text);
    // The label must take the new text's size first, because the screen clamp below reads width()
    // and height().
    adjustSize();
    QPoint at(x, y);
    if (const QScreen *s = QGuiApplication::screenAt(at)) {
        const QRect r = s->availableGeometry();
        // Example: right edge 1919, label 200 wide, x 1800 gives x 1719. With no screen at the
        // point, the position stays as given.
        at.setX(qMin(at.x(), r.right() - width()));
        at.setY(qMin(at.y(), r.bottom() - height()));
    }
    move(at);
    show();
    raise();
    showing_ = true;
}

void TWordHintWindow::HideMessage()
{
    if (!showing_)
        return;
    hide();
    showing_ = false;
}
