/*
 * Shaped hints: components that hold a hint's look and put a hint window class into force, and the
 * window that draws that look. An enabled TKitShapeHint installs TKitShapeHintWindow as the
 * program's hint window class and becomes ShapeHintOwner, whose look tool-tip windows take.
 * ActivateForOwner with an owner puts a window in message mode with that owner's look.
 * ActivateHint measures and places the hint, paints the screen copy, shape and text into picture_,
 * masks the window and shows it, and paintEvent only copies picture_. In message mode the window
 * may capture application input and close on it, reporting each close once.
 */
#include "uikit/KitShapeHint.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitApplication.h"
#include "uikit/KitMessageHint.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

TKitShapeHint *ShapeHintOwner = nullptr;

namespace {
// The font hints start with.
QFont defaultHintFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    return f;
}

QSize primaryScreenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Falls back to 1024 × 768 when there is no primary screen, so the layout still has a width to
    // wrap to.
    return s ? s->geometry().size() : QSize(1024, 768);
}
} // namespace

// ---------------------------------------------------------------------------
// TKitCustomHint

KIT_IMPLEMENT_CLASS(TKitCustomHint)

void TKitCustomHint::DeclareProperties(TKitClassBuilder<TKitCustomHint> &c)
{
    using T = TKitCustomHint;
    c.Color("Color", &T::Color, &T::SetColor).Default(clInfoBk);
    c.Object("Font3D", &T::Font3D);
    c.Integer("MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(-4);
}

TKitCustomHint::TKitCustomHint(QObject *Owner)
    : TKitCustomComponent(Owner), font_(defaultHintFont()), font3D_(std::make_unique<TKit3DCaption>())
{
    font3D_->OnChange = ChangeHandlerEvent();
}

TKitCustomHint::~TKitCustomHint() = default;

void TKitCustomHint::SetEnabled(bool Value)
{
    enabled_ = Value;
    // At design time only the flag is stored, and the program's hint machinery is left alone.
    if (IsDesigning())
        return;
    TKitHintMachinery *hints = KitHints();
    hints->SetHintWindowClass(Value ? hintWindowClass_ : nullptr);
    // Off and on again: the hint window is made anew, of the new class.
    const bool show = hints->ShowHint();
    hints->SetShowHint(!show);
    hints->SetShowHint(show);
}

void TKitCustomHint::SetFont3D(const TKit3DCaption *Value)
{
    // A null Value is ignored; otherwise the caption is copied, not adopted.
    if (Value)
        font3D_->Assign(Value);
}

void TKitCustomHint::Loaded()
{
    TKitCustomComponent::Loaded();
    // The constructor never calls SetEnabled, so a hint is not in force until here or an explicit
    // SetEnabled(true). The call is virtual, so a TKitShapeHint also claims ShapeHintOwner.
    if (enabled_)
        SetEnabled(true);
}

// ---------------------------------------------------------------------------
// TKitCustomShapeHint

KIT_IMPLEMENT_CLASS(TKitCustomShapeHint)

void TKitCustomShapeHint::DeclareProperties(TKitClassBuilder<TKitCustomShapeHint> &c)
{
    using T = TKitCustomShapeHint;
    c.Color("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBlack);
    c.Enum("Position", &T::Position, &T::SetPosition, KitHintPositionNames()).Default(hpAboveRight);
    c.Object("Shadow", &T::Shadow);
    c.Enum("Style", &T::Style, &T::SetStyle, KitHintStyleNames()).Default(hsNoseRoundRect);
}

TKitCustomShapeHint::TKitCustomShapeHint(QObject *Owner)
    : TKitCustomHint(Owner), shadow_(std::make_unique<TKitShadow>())
{
    shadow_->OnChange = ChangeHandlerEvent();
}

TKitCustomShapeHint::~TKitCustomShapeHint() = default;

void TKitCustomShapeHint::SetShadow(const TKitShadow *Value)
{
    if (Value)
        shadow_->Assign(Value);
}

// ---------------------------------------------------------------------------
// TKitShapeHint

KIT_IMPLEMENT_CLASS(TKitShapeHint)

void TKitShapeHint::DeclareProperties(TKitClassBuilder<TKitShapeHint> &c)
{
    using T = TKitShapeHint;
    c.Boolean("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
}

TKitShapeHint::TKitShapeHint(QObject *Owner) : TKitCustomShapeHint(Owner)
{
    // Set before any SetEnabled, so that enabling installs the shaped window class.
    hintWindowClass_ = &KitHintWindowOf<TKitShapeHintWindow>;
}

TKitShapeHint::~TKitShapeHint()
{
    // Marked as going first; a window's reportClose skips the close handler of an owner whose
    // IsDestroying holds.
    Destroying();
    // Cleared so that tool-tip windows stop reaching a deleted hint through ShapeHintOwner.
    if (ShapeHintOwner == this)
        ShapeHintOwner = nullptr;
}

void TKitShapeHint::SetEnabled(bool Value)
{
    TKitCustomShapeHint::SetEnabled(Value);
    if (IsDesigning())
        return;
    // Enabling takes over from any other shaped hint. Disabling clears the global only when this
    // hint holds it, so turning off a second hint leaves the first in force.
    if (Value)
        ShapeHintOwner = this;
    else if (ShapeHintOwner == this)
        ShapeHintOwner = nullptr;
}

// ---------------------------------------------------------------------------
// TKitShapeHintWindow

TKitShapeHintWindow::TKitShapeHintWindow(QWidget *Parent) : TKitHintWindow(Parent)
{
    // The window paints all of itself from its picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

TKitShapeHintWindow::~TKitShapeHintWindow()
{
    // Removes the application event filter before the window goes.
    releaseCapture();
    if (messageMode_)
        reportClose();
}

TKitCustomShapeHint *TKitShapeHintWindow::ActiveShapeHint() const
{
    return ShapeHintOwner;
}

void TKitShapeHintWindow::ActivateForOwner(const TKitRect &Rect, const QString &Text, TKitCustomShapeHint *Owner)
{
    // A null Owner leaves messageMode_ and hintOwner_ as they were, so the call then acts as
    // ActivateHint does.
    if (Owner) {
        messageMode_ = true;
        hintOwner_ = Owner;
    }
    ActivateHint(Rect, Text);
}

void TKitShapeHintWindow::GrowForShape(TKitRect &Rect)
{
    if (hintOwner_)
        KitGrowHintRect(hintOwner_->Style(), hintOwner_->Shadow()->Depth(), Rect);
}

void TKitShapeHintWindow::MeasureText(const QString &Text, TKit3DCaption *Font3D, quint32 Flags, const QFont &Font,
                                      TKitRect &Rect)
{
    CalcTextRect(Text, Font3D, Rect, Flags, 2, false, true, Font);
}

void TKitShapeHintWindow::DrawShape(TKitCanvas &Canvas, TKitHintPosition Position, TKitRect &TextRect)
{
    if (!hintOwner_)
        return;
    TKitHintLook look;
    look.Color = hintOwner_->Color();
    look.BorderColor = hintOwner_->BorderColor();
    look.ShadowColor = hintOwner_->Shadow()->Color();
    look.ShadowStyle = hintOwner_->Shadow()->Style();
    look.Depth = hintOwner_->Shadow()->Depth();
    KitDrawHintShape(Canvas, hintOwner_->Style(), Position, look, TextRect);
}

void TKitShapeHintWindow::DrawHintText(TKitCanvas &Canvas, const QString &Text, const TKitRect &TextRect,
                                       const TKit3DCaption *Font3D)
{
    Draw3DText(Canvas, Text, Font3D, nullptr, dsfEnabled, DT_WORDBREAK | DT_NOPREFIX, TextRect);
}

void TKitShapeHintWindow::ActivateHint(const TKitRect &Rect, const QString &Text)
{
    QPoint P;
    // Right and Bottom both at -1 mark an anchor point. An anchored tool tip with no shaped hint
    // in force shows nothing, while any other Rect places the hint at the mouse pointer.
    if (Rect.Right == -1 && Rect.Bottom == -1) {
        P = QPoint(Rect.Left, Rect.Top);
        if (!messageMode_ && !ActiveShapeHint())
            return;
    } else {
        P = QCursor::pos();
    }
    if (!messageMode_ && !ActiveShapeHint()) {
        TKitHintWindow::ActivateHint(Rect, Text);
        return;
    }
    // Tool tips re-read ShapeHintOwner on every showing, so a hint enabled since then takes
    // effect, while a message keeps the owner it was given.
    if (!messageMode_)
        hintOwner_ = ActiveShapeHint();
    TKitCustomShapeHint *owner = hintOwner_;
    if (!owner)
        return;

    setCaption(Text);
    TKitHintPosition position = owner->Position();
    const QSize screen = primaryScreenSize();
    // The width is the wrap width and the height 0, and MeasureText then sets the rectangle the
    // text needs.
    TKitRect r = KitRect(0, 0, KitHintWrapWidth(owner->MaxWidth(), screen.width()), 0);
    MeasureText(Text, owner->Font3D(), isRightToLeft() ? DT_RTLREADING : 0, owner->Font(), r);
    // Moved to the origin with its size kept. textRect keeps this text-only box while r grows for
    // the nose and shadow, and r's grown size becomes the window's size.
    r = KitRect(0, 0, r.Width(), r.Height());
    TKitRect textRect = r;
    GrowForShape(r);
    const int W = r.Width(), H = r.Height();
    QPoint at;
    // KitPlaceHint may pick a side other than Position when the hint does not fit there. The side
    // it returns is the one drawn and masked below.
    position = KitPlaceHint(P, W, H, screen, position, at);
    shownPosition_ = position;

    // What lies below the window, taken before it shows (and without this
    // window's earlier picture): a tracing shadow darkens it.  Where the
    // desktop gives no copy, the shadow darkens white.
    if (isVisible())
        hide();
    picture_ = QImage(W, H, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    screenCopy_ = false;
    QScreen *s = QGuiApplication::screenAt(at);
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s) {
        const QRect g = s->geometry();
        // Grab coordinates are relative to the screen, hence the subtraction of its origin.
        const QPixmap behind = s->grabWindow(0, at.x() - g.x(), at.y() - g.y(), W, H);
        if (!behind.isNull()) {
            QPainter p(&picture_);
            // The grab is in device pixels. At a device pixel ratio of 2, a 200 × 100 window grabs
            // 400 × 200, which is drawn back into 200 × 100.
            p.drawPixmap(QRect(0, 0, int(behind.width() / behind.devicePixelRatio()),
                               int(behind.height() / behind.devicePixelRatio())),
                         behind);
            screenCopy_ = true;
        }
    }

    {
        // The canvas lives in its own block, so its drawing on picture_ ends before the mask is
        // made and the window shown.
        TKitCanvas canvas(&picture_);
        DrawShape(canvas, position, textRect);
        canvas.Brush.Color = owner->Color();
        canvas.Brush.Style = bsSolid;
        canvas.Font = owner->Font();
        canvas.FontColor = owner->FontColor();
        DrawHintText(canvas, Text, textRect, owner->Font3D());
    }
    // The window is cut to the shape and its shadow: what lies round them
    // stays visible as it is, also when it changes (a copy would not).
    TKitHintLook look;
    look.ShadowStyle = owner->Shadow()->Style();
    look.Depth = owner->Shadow()->Depth();
    // Built from the same style, position and shadow as the drawn shape, so the cut follows the
    // picture.
    const QImage cover = KitHintShapeMask(owner->Style(), position, look, QSize(W, H));
    setMask(QBitmap::fromImage(cover.convertToFormat(QImage::Format_Mono)));

    setGeometry(QRect(at, QSize(W, H)));
    // Re-arms reportClose for this showing.
    closed_ = false;
    show();
    update();

    if (messageMode_) {
        // Only a TKitMessageHint whose SetCapture returns true makes the window catch input.
        auto *message = qobject_cast<TKitMessageHint *>(owner);
        if (message && message->SetCapture())
            takeCapture();
    }
}

void TKitShapeHintWindow::paintEvent(QPaintEvent *Event)
{
    // Plain tool tips paint as the base window does. Shaped ones only copy picture_, which covers
    // the whole window as WA_OpaquePaintEvent requires.
    if (!messageMode_ && !ActiveShapeHint()) {
        TKitHintWindow::paintEvent(Event);
        return;
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), picture_);
}

void TKitShapeHintWindow::hideEvent(QHideEvent *Event)
{
    TKitHintWindow::hideEvent(Event);
    // Tool tips call the close handler on every hide, including the hide in ActivateHint before a
    // visible window is redrawn, while messages report through reportClose. The handler is copied
    // so it may replace itself.
    if (!messageMode_ && hintOwner_ && hintOwner_->OnCloseHintWindow) {
        const TKitNotifyEvent handler = hintOwner_->OnCloseHintWindow;
        handler(hintOwner_);
    }
}

void TKitShapeHintWindow::ReleaseHandle()
{
    releaseCapture();
    hide();
    if (messageMode_)
        reportClose();
}

void TKitShapeHintWindow::reportClose()
{
    // ReleaseHandle and the destructor both call this, and only the first call per showing tells
    // the handler.
    if (closed_)
        return;
    closed_ = true;
    // A component that is going has no one left to tell.
    if (hintOwner_ && !hintOwner_->IsDestroying() && hintOwner_->OnCloseHintWindow) {
        const TKitNotifyEvent handler = hintOwner_->OnCloseHintWindow;
        handler(hintOwner_);
    }
}

void TKitShapeHintWindow::takeCapture()
{
    if (capturing_)
        return;
    // The filter sits on the application, so it sees events for every object. Without an
    // application object there is no capture, and HasCapture stays false.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        capturing_ = true;
    }
}

void TKitShapeHintWindow::releaseCapture()
{
    if (!capturing_)
        return;
    capturing_ = false;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TKitShapeHintWindow::eventFilter(QObject *Watched, QEvent *Event)
{
    // After ReleaseHandle, capturing_ is false and events pass straight on.
    if (!capturing_)
        return false;
    switch (Event->type()) {
    // A click or the wheel only closes the message.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::ContextMenu:
        // Returning true swallows the press, so the click that closes the message does not reach
        // the widget below.
        ReleaseHandle();
        return true;
    // Keys and the rest go on where they were going.
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
        // Returning false lets the key or window event go on after the message closes.
        ReleaseHandle();
        return false;
    default:
        break;
    }
    return TKitHintWindow::eventFilter(Watched, Event);
}
