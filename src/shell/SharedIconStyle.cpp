#include "shell/SharedIconStyle.h"

#include <QGuiApplication>
#include <QWidget>

TSharedIconStyle::TSharedIconStyle(QStyle *base) : QProxyStyle(base)
{
    setObjectName(QStringLiteral("SharedIconStyle"));
}

QIcon TSharedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option can ask for a picture of its own (a state, a size): made
    // each time, as the platform style does.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Arrows point the other way right to left.
    const bool rightToLeft =
        widget ? widget->layoutDirection() == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const int key = int(icon) * 2 + (rightToLeft ? 1 : 0);
    auto it = icons_.constFind(key);
    if (it == icons_.constEnd())
        it = icons_.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return *it;
}
