/*
 * Shows every tool tip in a kit hint window instead of Qt's own. One machinery object filters all
 * application events. When a ToolTip event arrives, it sends that event to the control again with
 * askingControl_ set, so the control builds its usual Qt tip, but that tip is marked never to
 * reach the screen. The machinery then reads the tip's text, takes the hidden tip down and places
 * its own hint window below the pointer. A single-shot timer and a set of ending events (presses,
 * keys, wheel, leaving the control, deactivation) clear control_ and hide the window. The window
 * only measures and paints its caption.
 */
#include "uikit/KitHintWindow.h"

#include "uikit/KitCanvas.h"
#include "uikit/KitColors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

// ---------------------------------------------------------------------------
// TKitHintWindow

TKitHintWindow::TKitHintWindow(QWidget *Parent)
    : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    // Showing without activation and letting the mouse pass through keep the hint from taking
    // focus or clicks away from the control beneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
}

TKitHintWindow::~TKitHintWindow() = default;

TKitRect TKitHintWindow::CalcHintRect(int MaxWidth, const QString &Text) const
{
    // Measuring uses a separate canvas with the window's font, because no painting happens here;
    // DT_CALCRECT asks DrawText to size r to the wrapped text instead of drawing it.
    TKitCanvas measure;
    measure.Font = font();
    // MaxWidth is clamped to at least 1, so a zero or negative width still gives a wrapping width.
    TKitRect r = KitRect(0, 0, std::max(1, MaxWidth), 0);
    measure.DrawText(Text, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Room for the frame and a little air round the text.
    GrowRect(r, 6, 4);
    return r;
}

void TKitHintWindow::ActivateHint(const TKitRect &Rect, const QString &Text)
{
    // The caption is stored before showing, because paintEvent draws caption_. update() repaints
    // when the window was already visible and only the text changed.
    caption_ = Text;
    setGeometry(Rect.ToQRect());
    show();
    update();
}

void TKitHintWindow::ReleaseHandle()
{
    hide();
}

void TKitHintWindow::paintEvent(QPaintEvent *)
{
    // Fill, black frame, then text inset 3 pixels across and 2 down inside the frame; bsClear
    // keeps the text background from covering the fill.
    TKitCanvas canvas(this);
    canvas.Brush.Color = clInfoBk;
    canvas.FillRect(KitRect(0, 0, width(), height()));
    canvas.Brush.Color = clBlack;
    canvas.FrameRect(KitRect(0, 0, width(), height()));
    canvas.Brush.Style = bsClear;
    canvas.Font = font();
    canvas.FontColor = clInfoText;
    TKitRect r = KitRect(3, 2, width() - 3, height() - 2);
    canvas.DrawText(caption_, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// TKitHintMachinery

namespace {
// The one machinery of the program. The destructor sets it back to nullptr, so a later KitHints()
// call makes a new one.
TKitHintMachinery *theMachinery = nullptr;

void deleteMachinery()
{
    delete theMachinery;
}
} // namespace

TKitHintMachinery *KitHints()
{
    if (!theMachinery) {
        theMachinery = new TKitHintMachinery;
        // Gone while the application object is still whole: the hint
        // window is a window like any other.
        qAddPostRoutine(deleteMachinery);
    }
    return theMachinery;
}

TKitHintMachinery::TKitHintMachinery()
{
    // The timer is parented to the machinery and single-shot, so a hint goes HintHidePause after
    // the last showHint restarted it.
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, &TKitHintMachinery::CancelHint);
    // With no application object no filter is installed, and no hint is ever taken over.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TKitHintMachinery::~TKitHintMachinery()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    window_.reset();
    theMachinery = nullptr;
}

void TKitHintMachinery::SetHintWindowClass(TKitHintWindowClass Class)
{
    class_ = Class;
}

void TKitHintMachinery::SetShowHint(bool Value)
{
    if (showHint_ == Value)
        return;
    showHint_ = Value;
    // Destroying the window on switch-off makes the next hint build a new one from the current
    // class_.
    if (!Value) {
        CancelHint();
        window_.reset();
    }
}

void TKitHintMachinery::CancelHint()
{
    hideTimer_->stop();
    // With control_ cleared, eventFilter stops testing events with endsHint. The window is only
    // hidden and is reused.
    control_ = nullptr;
    if (window_ && window_->isVisible())
        window_->ReleaseHandle();
}

void TKitHintMachinery::showHint(QWidget *Control, const QString &Text, QPoint GlobalPos)
{
    // The window is made at the first hint. If the factory returns nullptr, no hint shows.
    if (!window_ || !class_) {
        window_.reset(class_ ? class_() : nullptr);
        if (!window_)
            return;
        window_->setObjectName(QStringLiteral("HintWindow"));
    }
    // A repeated request for the same control and text only restarts the timer, so a showing hint
    // is not moved or repainted.
    const bool same = control_ == Control && window_->isVisible() && window_->Caption() == Text;
    control_ = Control;
    hideTimer_->start(HintHidePause);
    if (same)
        return;
    // The place a plain hint takes: below the mouse pointer.
    const QScreen *screen = QGuiApplication::screenAt(GlobalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The screen width is the wrap limit, 1024 when no screen exists. Example: pointer at (100,
    // 200) and a measured 80×30 rectangle give a window at (100, 220)–(180, 250).
    TKitRect r = window_->CalcHintRect(screen ? screen->geometry().width() : 1024, Text);
    const int W = r.Width(), H = r.Height();
    r = KitRect(GlobalPos.x(), GlobalPos.y() + 20, GlobalPos.x() + W, GlobalPos.y() + 20 + H);
    window_->ActivateHint(r, Text);
}

bool TKitHintMachinery::takeOverToolTip(QWidget *Control, QEvent *Event)
{
    // The cast holds because eventFilter calls this only for QEvent::ToolTip events.
    auto *help = static_cast<QHelpEvent *>(Event);
    // The control works out its tip as always (a button its own, a list the
    // one of the item under the mouse ...); the tip it shows is kept off the
    // screen and its text goes to the hint window.
    askingControl_ = true;
    // While askingControl_ is set, eventFilter marks each tool-tip window that gets polished or
    // shown as WA_DontShowOnScreen. QToolTip then reports the tip as visible with its text, yet
    // nothing appears.
    QCoreApplication::sendEvent(Control, Event);
    askingControl_ = false;
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    // Taken down at once, so that the next control is asked afresh.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->testAttribute(Qt::WA_DontShowOnScreen) && w->isVisible())
            w->hide();
    // Returning true in both cases keeps Qt from handling the original ToolTip event a second
    // time.
    if (text.isEmpty()) {
        CancelHint();
        return true;
    }
    showHint(Control, text, help->globalPos());
    return true;
}

bool TKitHintMachinery::endsHint(QObject *Watched, QEvent *Event) const
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    case QEvent::ApplicationStateChange:
        // Only a switch away from the active state ends the hint.
        return static_cast<QApplicationStateChangeEvent *>(Event)->applicationState() != Qt::ApplicationActive;
    case QEvent::Leave:
        return Watched == control_;
    case QEvent::WindowDeactivate:
        // Only the deactivation of the control's own top-level window counts.
        return control_ && Watched == control_->window();
    case QEvent::MouseMove: {
        // Off the control.
        const QPoint at = static_cast<QMouseEvent *>(Event)->globalPosition().toPoint();
        // control_ is a QPointer and becomes null when the control is destroyed, hence the check.
        // Example: a move to a global point that maps to (-1, 5) on the control ends the hint.
        return control_ && !control_->rect().contains(control_->mapFromGlobal(at));
    }
    default:
        return false;
    }
}

bool TKitHintMachinery::eventFilter(QObject *Watched, QEvent *Event)
{
    // During the nested send, every event passes untouched. This also keeps the re-sent ToolTip
    // event from reaching takeOverToolTip again.
    if (askingControl_) {
        // The tip the control shows stays off the screen.
        if ((Event->type() == QEvent::Polish || Event->type() == QEvent::Show) && Watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(Watched);
            // The hint window is itself a Qt::ToolTip window and must stay visible.
            if (w->windowType() == Qt::ToolTip && w != window_.get())
                w->setAttribute(Qt::WA_DontShowOnScreen);
        }
        return false;
    }
    if (Event->type() == QEvent::ToolTip && Watched->isWidgetType()) {
        // Hints switched off: the ToolTip event is swallowed, so not even Qt's tip shows.
        if (!showHint_)
            return true;
        // Without a class, the event goes on to Qt's own tip handling.
        if (!class_)
            return false;
        return takeOverToolTip(static_cast<QWidget *>(Watched), Event);
    }
    // Ending events are tested only while a hint is showing.
    if (control_ && endsHint(Watched, Event))
        CancelHint();
    return false;
}
