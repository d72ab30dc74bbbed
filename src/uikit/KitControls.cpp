/*
 * Implements the two stacks of control bases: windowed controls (TKitCustomControl) and graphic
 * controls (TKitControl up to TKitBaseLabel and TKitGraphicControl). Owned settings objects report
 * changes to the control's ChangeHandler, either directly or through TKitControlLinks; the
 * image-list link and the bitmap effect both go through TKitControlLinks. ChangeHandler repaints
 * unless an update counter, loading or destruction holds it back, and Loaded or EndUpdate runs it
 * again afterwards. A windowed control linked to a state controller takes its colour and
 * transparency from the controller's settings. So focus, mouse, enabled and controller changes
 * rerun ChangeHandler. Mouse dragging runs press, move, release: HitTest picks a code, the press
 * stores the start, each move recomputes the geometry, and release may fire OnMove.
 */
#include "uikit/KitControls.h"

#include "uikit/KitApplication.h"
#include "uikit/KitGlobalLists.h"
#include "uikit/KitImageList.h"
#include "uikit/KitTimers.h"

#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShortcut>

quint32 KitAlignmentTextFlags(TKitAlignment Alignment)
{
    // Indexed by the alignment's value, so the entries must stay in the enum's order; any value
    // past agBottomRight gets 0.
    static const quint32 flags[] = {
        DT_LEFT | DT_TOP,   DT_CENTER,            DT_RIGHT,
        DT_VCENTER,         DT_CENTER | DT_VCENTER, DT_RIGHT | DT_VCENTER,
        DT_BOTTOM,          DT_BOTTOM | DT_CENTER, DT_BOTTOM | DT_RIGHT,
    };
    return Alignment <= agBottomRight ? flags[Alignment] : 0;
}

void KitDrawDesignOutline(TKitCanvas &Canvas, const TKitRect &R)
{
    TKitCanvasSaver saver(Canvas);
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Style = psDash;
    // A clear brush makes Rectangle draw only the dashed outline and leave the control's content
    // visible.
    Canvas.Brush.Style = bsClear;
    Canvas.Rectangle(R);
}

// ---------------------------------------------------------------------------

TKitControlLinks::TKitControlLinks(TKitNotifyEvent Changed)
    : changed_(std::move(Changed)), link_(std::make_unique<TKitChangeLink>()),
      effect_(std::make_unique<TKitBitmapEffectObject>())
{
    // The image-list link reports with a nullptr sender, while the effect below passes on its own
    // Sender.
    link_->OnChange = [this](TKitPersistent *) {
        if (changed_)
            changed_(nullptr);
    };
    effect_->OnChange = [this](TKitPersistent *Sender) {
        if (changed_)
            changed_(Sender);
    };
}

TKitControlLinks::~TKitControlLinks() = default;

void TKitControlLinks::SetImageList(TKitCustomImageList *List)
{
    // Returns early only when the stored list and the list the link is registered with are both
    // List; otherwise the link is re-registered even if imageList_ already equals List.
    if (List == imageList_ && link_->Sender() == List)
        return;
    // Unregisters from the list the link actually hangs on, which need not be imageList_.
    if (link_->Sender())
        link_->Sender()->UnregisterChangeLink(link_.get());
    imageList_ = List;
    if (List)
        List->RegisterChangeLink(link_.get());
    // A change is reported on unlinking too (List nullptr), so the control repaints without the
    // list.
    if (changed_)
        changed_(nullptr);
}

void TKitControlLinks::DefineProperties(TKitFiler &Filer)
{
    // Reading the reference calls SetImageList, so a loaded link registers and reports exactly as
    // a direct set does.
    KitDefineListReference(Filer, QStringLiteral("Internal"), imageList_.data(),
                           [this](TKitCustomImageList *l) { SetImageList(l); });
}

// ---------------------------------------------------------------------------
// Windowed controls.

KIT_IMPLEMENT_CLASS(TKitCustomControl)

void TKitCustomControl::DeclareProperties(TKitClassBuilder<TKitCustomControl> &c)
{
    c.Color("Color", &TKitCustomControl::Color, &TKitCustomControl::SetColor).Default(clBtnFace);
}

// Owner becomes the parent widget only when it is a QWidget; qobject_cast gives nullptr otherwise.
TKitCustomControl::TKitCustomControl(QObject *Owner)
    : QWidget(qobject_cast<QWidget *>(Owner)), links_([this](TKitPersistent *s) { ChangeHandler(s); })
{
    resize(100, 40);
    setFocusPolicy(Qt::NoFocus);
    // Tracking delivers mouse moves without a pressed button, which cursorFor needs to show the
    // sizing cursors.
    setMouseTracking(true);
    applyOpacity();
}

TKitCustomControl::~TKitCustomControl()
{
    // Marks destruction first, so ChangeHandler stops repainting while the rest of the control is
    // torn down.
    Destroying();
    if (controller_)
        controller_->UnregisterControl(this);
}

void TKitCustomControl::SetColor(TKitColor Value)
{
    // Each setter returns on an equal value, so setting the current value causes no repaint.
    if (color_ == Value)
        return;
    color_ = Value;
    ChangeHandler(nullptr);
}

void TKitCustomControl::SetTransparent(bool Value)
{
    if (transparent_ == Value)
        return;
    transparent_ = Value;
    // Transparency decides the opaque-paint attribute, so it is reapplied before the repaint.
    applyOpacity();
    ChangeHandler(nullptr);
    NotifyBackgroundChildren(this, this);
}

void TKitCustomControl::SetCtlXP(bool Value)
{
    if (ctlXP_ == Value)
        return;
    ctlXP_ = Value;
    ChangeHandler(nullptr);
}

void TKitCustomControl::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    ChangeHandler(nullptr);
}

void TKitCustomControl::SetSizeGrip(bool Value)
{
    if (sizeGrip_ == Value)
        return;
    sizeGrip_ = Value;
    ChangeHandler(nullptr);
}

void TKitCustomControl::SetController(TKitStateController *Value)
{
    if (controller_ == Value)
        return;
    // Moves the registration from the old controller to the new one, so a controller only lists
    // the controls linked to it.
    if (controller_)
        controller_->UnregisterControl(this);
    controller_ = Value;
    if (controller_)
        controller_->RegisterControl(this);
    // With a controller, EffectiveTransparent may now come from its settings, so opacity is
    // recomputed.
    applyOpacity();
    ChangeHandler(nullptr);
}

bool TKitCustomControl::ThemeLook() const
{
    // SupportsThemeLook is false in this class, so only subclasses that override it can take the
    // theme look.
    return SupportsThemeLook() && KitApplication && KitApplication->UseXPThemes() &&
           KitStateCtlXP(controller_, this);
}

void TKitCustomControl::ChangeHandler(TKitPersistent *)
{
    // Changes while updating, loading or destroying are dropped, not queued; EndUpdate and Loaded
    // call this again to catch up.
    if (updateCount_ > 0 || IsDestroying() || IsLoading())
        return;
    if (repaintOnChange_)
        update();
}

TKitNotifyEvent TKitCustomControl::ChangeHandlerEvent()
{
    // The lambda captures this, so a settings object holding it must not call it after the control
    // is gone.
    return [this](TKitPersistent *s) { ChangeHandler(s); };
}

void TKitCustomControl::EndUpdate(bool Repaint)
{
    // Extra EndUpdate calls leave the counter at 0. After two BeginUpdate calls, EndUpdate(true)
    // leaves 1 and no repaint; the second call decides, repainting only if its Repaint is true.
    if (updateCount_ > 0)
        --updateCount_;
    if (updateCount_ == 0 && Repaint)
        ChangeHandler(nullptr);
}

// Empty in this class, so the grip test in HitTest never succeeds unless a subclass supplies a
// rectangle.
TKitRect TKitCustomControl::SizeGripRect() const { return TKitRect{}; }

int TKitCustomControl::HitTest(const QPoint &Point) const
{
    // Outside the client rect, or while locked or designed, the press is left to the widget as a
    // normal click.
    if (IsDesigning() || controlLocked_ || !rect().contains(Point))
        return HTCLIENT;
    if (allowSizing_) {
        const TKitRect grip = SizeGripRect();
        // The grip is tested before the border: any point at or below-right of the grip's top-left
        // corner sizes from the bottom-right.
        if (sizeGrip_ && !grip.IsEmpty() && Point.x() >= grip.Left && Point.y() >= grip.Top)
            return HTBOTTOMRIGHT;
        // HTNOWHERE means the point lies outside the sizing border, which is sizingBorder_ (4)
        // pixels wide; the test then falls through to moving.
        const int code = FrameHitTest(Point, TKitRect::FromQRect(rect()), quint8(sizingBorder_));
        if (code != HTNOWHERE)
            return code;
    }
    if (allowMoving_) {
        // An aligned control stays where its layout puts it.
        const QWidget *p = parentWidget();
        // A control its parent's layout manages counts as aligned; const_cast is needed because
        // indexOf takes a non-const widget.
        const bool aligned = p && p->layout() && p->layout()->indexOf(const_cast<TKitCustomControl *>(this)) >= 0;
        // With MoveOnlyOverEmptyArea, a child under the point keeps the click for itself instead
        // of starting a move.
        if (!aligned && !(moveOnlyEmpty_ && childAt(Point)))
            return HTCAPTION;
    }
    return HTCLIENT;
}

IKitBackground *TKitCustomControl::GetBackground()
{
    return IsBackgroundActive() ? FindBackgroundProvider(this) : nullptr;
}

bool TKitCustomControl::IsBackgroundActive() { return IsTransparentOnBackground(this); }

void TKitCustomControl::BackgroundChanged()
{
    update();
    NotifyBackgroundChildren(this, this);
}

QObject *TKitCustomControl::GetChild(int Index)
{
    // Only widget children are counted; for children [a shortcut, A, B], GetChild(1) returns B,
    // and an index past the end gives nullptr.
    int i = 0;
    for (QObject *c : children())
        if (c->isWidgetType() && i++ == Index)
            return c;
    return nullptr;
}

int TKitCustomControl::ChildCount()
{
    int n = 0;
    for (QObject *c : children())
        n += c->isWidgetType();
    return n;
}

void TKitCustomControl::DefineProperties(TKitFiler &Filer)
{
    // The base properties are defined first, then the links add "Internal".
    TKitComponent::DefineProperties(Filer);
    links_.DefineProperties(Filer);
}

void TKitCustomControl::Loaded()
{
    TKitComponent::Loaded();
    // Changes during loading were dropped by ChangeHandler, so one pass runs now.
    ChangeHandler(nullptr);
}

void TKitCustomControl::Paint(TKitCanvas &Canvas)
{
    if (IsDesigning())
        KitDrawDesignOutline(Canvas, TKitRect::FromQRect(rect()));
}

void TKitCustomControl::PaintBackground(TKitCanvas &Canvas)
{
    // A transparent control paints no background, matching the opaque-paint attribute being off,
    // so the parent shows through.
    if (EffectiveTransparent())
        return;
    TKitCanvasSaver saver(Canvas);
    Canvas.Brush.Color = EffectiveColor();
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(TKitRect::FromQRect(rect()));
}

void TKitCustomControl::PaintFrame(TKitCanvas &Canvas, TKitRect &R, bool HotTrack)
{
    TKitCanvasSaver saver(Canvas);
    Canvas.Brush.Style = bsSolid;
    // The flat frame takes 2 rings with Ctl3D, 1 without, shrinking R each time; with Ctl3D, R
    // 0,0,100,20 becomes 2,2,98,18.
    if (HotTrack && !mouseOver_ && !hasFocus()) {
        Canvas.Brush.Color = clBtnFace;
        for (int i = 0; i < (ctl3D_ ? 2 : 1); ++i) {
            Canvas.FrameRect(R);
            R = KitRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        }
        return;
    }
    Canvas.Brush.Color = clWindowFrame;
    if (!ctl3D_) {
        Canvas.FrameRect(R);
        R = KitRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        return;
    }
    // The two offset frames do not shrink R; only DrawEdge with BF_ADJUST does.
    Canvas.FrameRect(KitRect(R.Left + 1, R.Top + 1, R.Right, R.Bottom));
    Canvas.Brush.Color = clBtnFace;
    Canvas.FrameRect(KitRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1));
    Canvas.DrawEdge(R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void TKitCustomControl::paintEvent(QPaintEvent *)
{
    TKitCanvas canvas(this);
    canvas.Font = font();
    // The background goes first so Paint draws on top of it.
    PaintBackground(canvas);
    Paint(canvas);
}

void TKitCustomControl::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // The effect's buffer is dropped on every resize; children are told only when the control is
    // transparent.
    links_.BitmapEffect()->InvalidateBuffer();
    update();
    if (EffectiveTransparent())
        NotifyBackgroundChildren(this, this);
}

void TKitCustomControl::moveEvent(QMoveEvent *Event)
{
    QWidget::moveEvent(Event);
    // Moving changes what shows through a transparent control; an opaque one needs no repaint.
    if (EffectiveTransparent())
        update();
}

void TKitCustomControl::focusInEvent(QFocusEvent *Event)
{
    QWidget::focusInEvent(Event);
    // Queued so the handler runs after focus handling ends; with this as context, Qt drops the
    // call if the control is deleted first.
    QMetaObject::invokeMethod(this, [this] { if (OnFocusGained) OnFocusGained(this); }, Qt::QueuedConnection);
    // Only a linked control's look depends on its state, so unlinked controls skip the repaint.
    if (controller_)
        ChangeHandler(nullptr);
}

void TKitCustomControl::focusOutEvent(QFocusEvent *Event)
{
    QWidget::focusOutEvent(Event);
    QMetaObject::invokeMethod(this, [this] { if (OnFocusLost) OnFocusLost(this); }, Qt::QueuedConnection);
    if (controller_)
        ChangeHandler(nullptr);
}

void TKitCustomControl::enterEvent(QEnterEvent *Event)
{
    QWidget::enterEvent(Event);
    // Set before the handler and repaint, so both, and PaintFrame, see the new state.
    mouseOver_ = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
    if (controller_)
        ChangeHandler(nullptr);
}

void TKitCustomControl::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    mouseOver_ = false;
    if (OnMouseExit)
        OnMouseExit(this);
    if (controller_)
        ChangeHandler(nullptr);
}

void TKitCustomControl::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    switch (Event->type()) {
    case QEvent::PaletteChange:
        // The palette affects only the filled background, which a transparent control does not
        // paint.
        if (!EffectiveTransparent())
            update();
        break;
    case QEvent::StyleChange:
        update();
        NotifyBackgroundChildren(this, this);
        break;
    case QEvent::EnabledChange:
        // Enabled feeds the controller's disabled state, so a linked control repaints.
        if (controller_)
            ChangeHandler(nullptr);
        break;
    default:
        break;
    }
}

void TKitCustomControl::cursorFor(int Code)
{
    switch (Code) {
    case HTLEFT:
    case HTRIGHT: setCursor(Qt::SizeHorCursor); break;
    case HTTOP:
    case HTBOTTOM: setCursor(Qt::SizeVerCursor); break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: setCursor(Qt::SizeFDiagCursor); break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: setCursor(Qt::SizeBDiagCursor); break;
    // HTCAPTION and HTCLIENT fall here, so a movable area keeps the default cursor.
    default: unsetCursor(); break;
    }
}

void TKitCustomControl::mousePressEvent(QMouseEvent *Event)
{
    // Only the left button can start a drag; other buttons count as client clicks.
    const int code = Event->button() == Qt::LeftButton ? HitTest(Event->position().toPoint()) : HTCLIENT;
    if (code == HTCLIENT || code == HTNOWHERE) {
        QWidget::mousePressEvent(Event);
        return;
    }
    dragCode_ = code;
    // Global coordinates are used because the control itself moves during the drag, which would
    // shift local positions.
    dragStart_ = Event->globalPosition().toPoint();
    dragGeometry_ = geometry();
    moving_ = code == HTCAPTION;
    // Raises the control above its siblings when the drag starts, if BringToFront is set.
    if (bringToFront_)
        raise();
    Event->accept();
}

void TKitCustomControl::mouseMoveEvent(QMouseEvent *Event)
{
    if (dragCode_ == HTNOWHERE) {
        if (allowMoving_ || allowSizing_)
            cursorFor(HitTest(Event->position().toPoint()));
        QWidget::mouseMoveEvent(Event);
        return;
    }
    const QPoint d = Event->globalPosition().toPoint() - dragStart_;
    QRect g = dragGeometry_;
    if (dragCode_ == HTCAPTION) {
        g.translate(d);
    } else {
        if (dragCode_ == HTLEFT || dragCode_ == HTTOPLEFT || dragCode_ == HTBOTTOMLEFT)
            g.setLeft(std::min(g.left() + d.x(), g.right()));
        if (dragCode_ == HTRIGHT || dragCode_ == HTTOPRIGHT || dragCode_ == HTBOTTOMRIGHT)
            g.setRight(std::max(g.right() + d.x(), g.left()));
        if (dragCode_ == HTTOP || dragCode_ == HTTOPLEFT || dragCode_ == HTTOPRIGHT)
            g.setTop(std::min(g.top() + d.y(), g.bottom()));
        if (dragCode_ == HTBOTTOM || dragCode_ == HTBOTTOMLEFT || dragCode_ == HTBOTTOMRIGHT)
            g.setBottom(std::max(g.bottom() + d.y(), g.top()));
    }
    setGeometry(g);
    Event->accept();
}

void TKitCustomControl::mouseReleaseEvent(QMouseEvent *Event)
{
    if (dragCode_ == HTNOWHERE) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    // OnMove fires only for a caption drag that changed the position; size drags never fire it.
    const bool moved = moving_ && geometry().topLeft() != dragGeometry_.topLeft();
    dragCode_ = HTNOWHERE;
    moving_ = false;
    if (moved && OnMove)
        OnMove(this);
    Event->accept();
}

void TKitCustomControl::applyOpacity()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !EffectiveTransparent());
}

// ---------------------------------------------------------------------------
// Graphic controls.

KIT_IMPLEMENT_CLASS(TKitControl)

TKitControl::TKitControl(QObject *Owner) : QWidget(qobject_cast<QWidget *>(Owner))
{
    // In a constructor the virtual IsTransparent resolves to TKitControl's (false), so this always
    // marks the control opaque at first.
    applyOpacity();
}

// Marks destruction so InvalidateControl stops painting.
TKitControl::~TKitControl() { Destroying(); }

void TKitControl::SetColor(TKitColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    InvalidateControl();
}

void TKitControl::EndUpdate(bool Repaint)
{
    if (updateCount_ > 0)
        --updateCount_;
    if (updateCount_ == 0 && Repaint)
        ChangeHandler(nullptr);
}

void TKitControl::InvalidateControl()
{
    // InvalidateControl ignores loading; ChangeHandler adds that check.
    if (updateCount_ > 0 || IsDestroying())
        return;
    // update schedules a paint so the parent can repaint beneath; an opaque control is painted at
    // once with repaint.
    if (IsTransparent())
        update();
    else
        repaint();
}

void TKitControl::ChangeHandler(TKitPersistent *)
{
    if (!IsLoading())
        InvalidateControl();
}

TKitNotifyEvent TKitControl::ChangeHandlerEvent()
{
    return [this](TKitPersistent *s) { ChangeHandler(s); };
}

IKitBackground *TKitControl::GetBackground()
{
    return IsBackgroundActive() ? FindBackgroundProvider(this) : nullptr;
}

void TKitControl::BackgroundChanged() { update(); }

void TKitControl::Paint(TKitCanvas &Canvas)
{
    if (IsDesigning())
        KitDrawDesignOutline(Canvas, TKitRect::FromQRect(rect()));
}

void TKitControl::paintEvent(QPaintEvent *)
{
    TKitCanvas canvas(this);
    canvas.Font = font();
    // Graphic controls paint no background here; Paint draws everything.
    Paint(canvas);
}

void TKitControl::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // Moves and resizes are reported separately, so a geometry change doing both gives two calls.
    if (!IsLoading() && OnBoundsChange)
        OnBoundsChange(this, bcSized);
}

void TKitControl::moveEvent(QMoveEvent *Event)
{
    QWidget::moveEvent(Event);
    if (!IsLoading() && OnBoundsChange)
        OnBoundsChange(this, bcMoved);
}

void TKitControl::enterEvent(QEnterEvent *Event)
{
    QWidget::enterEvent(Event);
    mouseOver_ = true;
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKitControl::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    mouseOver_ = false;
    if (OnMouseExit)
        OnMouseExit(this);
}

void TKitControl::applyOpacity() { setAttribute(Qt::WA_OpaquePaintEvent, !IsTransparent()); }

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitBaseControl)

TKitBaseControl::TKitBaseControl(QObject *Owner)
    : TKitControl(Owner), links_([this](TKitPersistent *s) { ChangeHandler(s); })
{
}

TKitBaseControl::~TKitBaseControl() = default;

void TKitBaseControl::DefineProperties(TKitFiler &Filer)
{
    TKitControl::DefineProperties(Filer);
    links_.DefineProperties(Filer);
}

void TKitBaseControl::Loaded()
{
    TKitControl::Loaded();
    // Catches up the change handling that loading suppressed.
    ChangeHandler(nullptr);
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitBaseGraphicControl)

void TKitBaseGraphicControl::DeclareProperties(TKitClassBuilder<TKitBaseGraphicControl> &c)
{
    c.Color("Color", &TKitBaseGraphicControl::Color, &TKitBaseGraphicControl::SetColor).Default(clBtnFace);
    // Defaults to true, matching transparent_'s initial value.
    c.Boolean("Transparent", &TKitBaseGraphicControl::Transparent, &TKitBaseGraphicControl::SetTransparent)
        .Default(true);
}

TKitBaseGraphicControl::TKitBaseGraphicControl(QObject *Owner) : TKitBaseControl(Owner)
{
    // Runs again now that IsTransparent resolves to this class, so the control starts transparent.
    applyOpacity();
    resize(30, 30);
}

void TKitBaseGraphicControl::SetTransparent(bool Value)
{
    if (transparent_ == Value)
        return;
    transparent_ = Value;
    applyOpacity();
    // Calls update directly, so the update counter does not hold back this repaint.
    update();
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitBaseLabel)

void TKitBaseLabel::DeclareProperties(TKitClassBuilder<TKitBaseLabel> &c)
{
    c.Enum("Alignment", &TKitBaseLabel::Alignment, &TKitBaseLabel::SetAlignment, KitAlignmentNames())
        .Default(agTopLeft);
    c.Boolean("AutoSize", &TKitBaseLabel::AutoSize, &TKitBaseLabel::SetAutoSize).Default(true);
    c.String("Caption", &TKitBaseLabel::Caption, &TKitBaseLabel::SetCaption);
    c.Boolean("ShowAccelChar", &TKitBaseLabel::ShowAccelChar, &TKitBaseLabel::SetShowAccelChar).Default(true);
}

TKitBaseLabel::TKitBaseLabel(QObject *Owner) : TKitBaseGraphicControl(Owner) {}

// The timer's callback calls blinkTick on this label, so it is released first in the destructor.
TKitBaseLabel::~TKitBaseLabel() { blinkTimer_.reset(); }

void TKitBaseLabel::SetCaption(const QString &Value)
{
    if (caption_ == Value)
        return;
    caption_ = Value;
    // The accelerator comes from the caption, so the shortcut is rebuilt before resizing and
    // repainting.
    updateShortcut();
    AdjustBounds();
    InvalidateControl();
}

void TKitBaseLabel::SetAlignment(TKitAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    InvalidateControl();
}

void TKitBaseLabel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustBounds();
}

void TKitBaseLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    AdjustBounds();
    InvalidateControl();
}

void TKitBaseLabel::SetMultiLine(bool Value)
{
    if (multiLine_ == Value)
        return;
    multiLine_ = Value;
    AdjustBounds();
    InvalidateControl();
}

void TKitBaseLabel::SetTextOptions(TKitTextOptions Value)
{
    if (textOptions_ == Value)
        return;
    textOptions_ = Value;
    InvalidateControl();
}

quint32 TKitBaseLabel::TextOptionFlags() const
{
    quint32 f = 0;
    // Bit i of textOptions_ adds option i's flag; a value of 3 gives path and end ellipsis.
    if (textOptions_ & (1u << toPathEllipsis))
        f |= DT_PATH_ELLIPSIS;
    if (textOptions_ & (1u << toEndEllipsis))
        f |= DT_END_ELLIPSIS;
    if (textOptions_ & (1u << toEditControl))
        f |= DT_EDITCONTROL;
    return f;
}

void TKitBaseLabel::SetBlinking(bool Value)
{
    if (blinking_ == Value)
        return;
    blinking_ = Value;
    if (Value) {
        // Blinking starts in the visible phase, timed by blinkOn_.
        textVisible_ = true;
        blinkTimer_ = std::make_unique<TKitTimer>(blinkOn_, false, true, [this](TKitTimer *) { blinkTick(); });
    } else {
        blinkTimer_.reset();
        // Stopping always leaves the text visible.
        textVisible_ = true;
        InvalidateControl();
    }
}

void TKitBaseLabel::blinkTick()
{
    textVisible_ = !textVisible_;
    // The interval matches the phase just entered. With on 700 and off 300, the text hides for
    // 300, then shows for 700; new interval values take effect at the next tick.
    blinkTimer_->SetInterval(textVisible_ ? blinkOn_ : blinkOff_);
    InvalidateControl();
}

void TKitBaseLabel::SetAntialiased(bool Value)
{
    if (antialiased_ == Value)
        return;
    antialiased_ = Value;
    QFont f = font();
    f.setStyleStrategy(Value ? QFont::PreferAntialias : QFont::NoAntialias);
    // setFont sends a FontChange, which changeEvent handles.
    setFont(f);
}

void TKitBaseLabel::changeEvent(QEvent *Event)
{
    TKitBaseGraphicControl::changeEvent(Event);
    // fontBusy_ stops the setFont below from re-entering through its own FontChange.
    if (Event->type() != QEvent::FontChange || fontBusy_ || IsLoading())
        return;
    fontBusy_ = true;
    const QFont::StyleStrategy wanted = antialiased_ ? QFont::PreferAntialias : QFont::NoAntialias;
    // The strategy is forced only while antialiased; otherwise a font set from outside keeps its
    // own.
    if (antialiased_ && font().styleStrategy() != wanted) {
        QFont f = font();
        f.setStyleStrategy(wanted);
        setFont(f);
    }
    fontBusy_ = false;
    AdjustBounds();
    InvalidateControl();
}

void TKitBaseLabel::SetFocusControl(QWidget *Control)
{
    focusControl_ = Control;
    updateShortcut();
}

void TKitBaseLabel::updateShortcut()
{
    // Each rebuild starts from no shortcut; a caption like "&Name" gives Alt+N, while a caption
    // without a mnemonic, or no focus control, leaves none.
    delete shortcut_;
    shortcut_ = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!focusControl_ || key.isEmpty())
        return;
    shortcut_ = new QShortcut(key, this);
    connect(shortcut_, &QShortcut::activated, this, [this] {
        // Checked at activation, so a disabled label or target, a NoFocus target or ShowAccelChar
        // off ignores the key.
        if (showAccelChar_ && focusControl_ && isEnabled() && focusControl_->isEnabled() &&
            focusControl_->focusPolicy() != Qt::NoFocus)
            focusControl_->setFocus(Qt::ShortcutFocusReason);
    });
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitGraphicControl)

void TKitGraphicControl::DeclareProperties(TKitClassBuilder<TKitGraphicControl> &c)
{
    c.Object("Bevel", &TKitGraphicControl::Bevel);
}

TKitGraphicControl::TKitGraphicControl(QObject *Owner)
    : TKitBaseGraphicControl(Owner), bevel_(std::make_unique<TKitBevel>())
{
    // Bevel changes run ChangeHandler, which invalidates the control.
    bevel_->OnChange = ChangeHandlerEvent();
}

// Cleared so the bevel, destroyed after this body, cannot call back into the control.
TKitGraphicControl::~TKitGraphicControl() { bevel_->OnChange = nullptr; }

// Copies Value's settings into the owned bevel; Value itself is not kept.
void TKitGraphicControl::SetBevel(const TKitBevel *Value) { bevel_->Assign(Value); }
