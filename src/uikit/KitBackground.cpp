/*
 * Walks from a control to whatever paints its background. A parent that is no window is asked
 * through its own interface. A window parent is asked through its first non-widget child that
 * implements the interface. Provider lookup, transparency, point mapping and update forwarding all
 * use this same split. FrameHitTest turns a point into a sizing code against a rectangle shrunk by
 * a border width.
 */
#include "uikit/KitBackground.h"

#include <QWidget>

IKitBackground *SupportsInterface(QObject *Instance) { return dynamic_cast<IKitBackground *>(Instance); }

IKitBackground *FindFormBackground(QWidget *Form)
{
    if (!Form)
        return nullptr;
    // Widget children are skipped, and the first matching object child wins.
    for (QObject *child : Form->children())
        if (!child->isWidgetType())
            if (IKitBackground *intf = SupportsInterface(child))
                return intf;
    return nullptr;
}

namespace {
QWidget *parentOf(QWidget *control) { return control ? control->parentWidget() : nullptr; }
} // namespace

IKitBackground *FindBackgroundProvider(QWidget *Control)
{
    QWidget *parent = parentOf(Control);
    if (!parent)
        return nullptr;
    if (!parent->isWindow()) {
        IKitBackground *intf = SupportsInterface(parent);
        // Asking the parent's GetBackground lets a chain of transparent parents resolve through
        // each one's own answer.
        return intf ? intf->GetBackground() : nullptr;
    }
    IKitBackground *form = FindFormBackground(parent);
    return form ? form->GetBackground() : nullptr;
}

bool IsTransparentOnBackground(QWidget *Control)
{
    IKitBackground *own = SupportsInterface(Control);
    QWidget *parent = parentOf(Control);
    if (!own || !parent)
        return false;
    if (!parent->isWindow()) {
        IKitBackground *intf = SupportsInterface(parent);
        return intf && own->IsTransparentSet() && intf->IsBackgroundActive();
    }
    // Under a window, the control's own transparency switch is not consulted.
    IKitBackground *form = FindFormBackground(parent);
    return form && form->IsBackgroundActive();
}

QPoint MapToBackground(QWidget *Control, const QPoint &Point)
{
    QWidget *parent = parentOf(Control);
    if (!parent)
        return Point;
    const QPoint at(Control->x(), Control->y());
    if (!parent->isWindow()) {
        if (IKitBackground *intf = SupportsInterface(parent))
            return intf->BackgroundOffset(at) + Point;
        return Point;
    }
    // Example: a control at (10,20) on a window with a background component maps (3,4) to (13,24).
    return FindFormBackground(parent) ? Point + at : Point;
}

int ForwardBackgroundUpdate(QWidget *Control)
{
    if (!IsTransparentOnBackground(Control))
        return 0;
    IKitBackground *provider = FindBackgroundProvider(Control);
    return provider ? provider->BackgroundUpdate() : 0;
}

void NotifyBackgroundChildren(QObject *Control, QObject *Sender)
{
    IKitBackground *intf = SupportsInterface(Sender);
    // The sender's interface is preferred, so its children are the ones notified.
    if (!intf)
        intf = SupportsInterface(Control);
    if (!intf)
        return;
    for (int i = 0; i < intf->ChildCount(); ++i) {
        QObject *child = intf->GetChild(i);
        if (child == Control)
            continue;
        if (IKitBackground *c = SupportsInterface(child))
            c->BackgroundChanged();
    }
}

int FrameHitTest(const QPoint &Point, const TKitRect &Rect, quint8 Width)
{
    // Example: Rect (0,0,100,50) with Width 4 gives I (4,4,96,46); (98,48) gives HTBOTTOMRIGHT,
    // (50,2) gives HTTOP, and (4,4), on I's corner, gives HTNOWHERE.
    const TKitRect I = KitRect(Rect.Left + Width, Rect.Top + Width, Rect.Right - Width, Rect.Bottom - Width);
    const int x = Point.x(), y = Point.y();
    const int column = x > I.Right ? 2 : x < I.Left ? 0 : 1;
    if (y > I.Bottom)
        return column == 2 ? HTBOTTOMRIGHT : column == 0 ? HTBOTTOMLEFT : HTBOTTOM;
    if (y < I.Top)
        return column == 2 ? HTTOPRIGHT : column == 0 ? HTTOPLEFT : HTTOP;
    return column == 2 ? HTRIGHT : column == 0 ? HTLEFT : HTNOWHERE;
}
