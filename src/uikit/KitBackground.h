#pragma once
// Transparent controls: a control that shows what its parent (or a
// background component on its window) paints behind it implements
// IKitBackground; the routines below walk from a control to its parent or
// window.  Also the hit test that turns a point near a frame into a sizing
// code.
//
// A control is a QWidget; its parent is its parent widget, and a parent
// that is a window counts as the form.  A form's background component is a
// non-widget QObject child of the window that implements IKitBackground.

#include "uikit/KitGeometry.h"

#include <QPoint>

class QImage;
class QObject;
class QWidget;

// {0068598D-C5C6-488F-8E00-D813525C9163}
class IKitBackground
{
public:
    virtual ~IKitBackground() = default;
    // The provider of this control's background: none unless
    // IsBackgroundActive, else FindBackgroundProvider's.
    virtual IKitBackground *GetBackground() = 0;
    // Whether the control shows a background from above.
    virtual bool IsBackgroundActive() = 0;
    // A bitmap holding the background (the control bases have none).
    virtual const QImage *GetBackBitmap() = 0;
    // The control's own transparency switch.
    virtual bool IsTransparentSet() = 0;
    // A point of the control in the provider's coordinates.
    virtual QPoint BackgroundOffset(const QPoint &Point) = 0;
    // The provider's background update.
    virtual int BackgroundUpdate() = 0;
    // Repaint and pass the change on to the children.
    virtual void BackgroundChanged() = 0;
    virtual QObject *GetChild(int Index) = 0;
    virtual int ChildCount() = 0;
};

// The interface of Instance, or nullptr (also for no instance).
IKitBackground *SupportsInterface(QObject *Instance);
// The first non-widget child of Form that implements the interface.
IKitBackground *FindFormBackground(QWidget *Form);
// The parent's background (a parent that is no window), or the form
// background component's; nullptr otherwise.
IKitBackground *FindBackgroundProvider(QWidget *Control);
// Whether Control shows a background: under a parent that implements the
// interface, when its own switch is on and the parent's background is
// active; under a window, when the window's background component is active.
bool IsTransparentOnBackground(QWidget *Control);
// Point of Control in its background provider's coordinates.
QPoint MapToBackground(QWidget *Control, const QPoint &Point);
// The provider's update when Control is transparent on a background, else 0.
int ForwardBackgroundUpdate(QWidget *Control);
// BackgroundChanged of every child (of Sender's interface, else Control's)
// that implements the interface, Control itself left out.
void NotifyBackgroundChildren(QObject *Control, QObject *Sender);

// Sizing codes.
constexpr int HTNOWHERE = 0;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// The sizing code of Point against Rect shrunk by Width on every side (I):
// beyond I's right, left, top or bottom edge gives that side or corner, on
// or inside them HTNOWHERE.  Points outside Rect get the nearest side's or
// corner's code.
int FrameHitTest(const QPoint &Point, const TKitRect &Rect, quint8 Width);
