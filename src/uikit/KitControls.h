#pragma once
// The bases of the kit's visual controls.
//
// Windowed controls (containers, panels, the status bar) derive from
// TKitCustomControl.  Graphic controls (labels, the scrolling text) derive
// from TKitControl -> TKitBaseControl -> TKitBaseGraphicControl and then
// TKitBaseLabel (text labels) or TKitGraphicControl (controls with a
// bevel).  Both kinds are QWidgets painted through the kit's canvas:
//
//     class TKitFoo : public TKitGraphicControl {
//         Q_OBJECT
//         KIT_CLASS(TKitFoo, TKitGraphicControl)
//     public:
//         explicit TKitFoo(QObject *Owner = nullptr) : TKitGraphicControl(Owner) {}
//     protected:
//         void Paint(TKitCanvas &Canvas) override { ... }
//     };
//
// What the bases give every control: transparency (a transparent control
// leaves its background unpainted, so the parent shows through), a
// bitmap-effect settings object, an optional link to a kit image list,
// mouse-enter and mouse-exit events, change handling for owned settings
// objects, and the dashed outline of a control that draws nothing at
// design time.  Windowed controls also move and size by mouse at run time
// (AllowMoving, AllowSizing, SizeGrip), answer the look of a linked state
// controller, and keep an update counter.

#include "uikit/KitBackground.h"
#include "uikit/KitBevel.h"
#include "uikit/KitBitmapEffect.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitColors.h"
#include "uikit/KitComponent.h"
#include "uikit/KitControlSettings.h"
#include "uikit/KitGraph.h"
#include "uikit/KitImageList.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TKitTimer;
class QShortcut;

// Hit-test answers beyond the sizing codes of KitBackground.h.
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;

// The DrawText flags of an alignment: agTopLeft left and top, agTopCenter
// centre, agTopRight right, agCenterLeft vertical centre, agCenter both
// centres, agCenterRight right and vertical centre, agBottomLeft bottom,
// agBottomCenter bottom and centre, agBottomRight bottom and right.
quint32 KitAlignmentTextFlags(TKitAlignment Alignment);

// A dashed one-pixel black rectangle along R with a clear brush: what a
// control that draws nothing shows while it is designed.
void KitDrawDesignOutline(TKitCanvas &Canvas, const TKitRect &R);

// What both control stacks share: the link to a kit image list (stored in
// forms as the extra property "Internal" when it is a global list) and the
// bitmap-effect settings.  Changes of either go to Changed.
class TKitControlLinks
{
public:
    explicit TKitControlLinks(TKitNotifyEvent Changed);
    ~TKitControlLinks();
    TKitControlLinks(const TKitControlLinks &) = delete;
    TKitControlLinks &operator=(const TKitControlLinks &) = delete;

    TKitCustomImageList *ImageList() const { return imageList_.data(); }
    // Registers with the new list (nullptr unlinks) and reports a change.
    void SetImageList(TKitCustomImageList *List);
    TKitBitmapEffectObject *BitmapEffect() const { return effect_.get(); }
    void DefineProperties(TKitFiler &Filer);

private:
    TKitNotifyEvent changed_;
    // Cleared when the list goes.
    QPointer<TKitCustomImageList> imageList_;
    std::unique_ptr<TKitChangeLink> link_;
    std::unique_ptr<TKitBitmapEffectObject> effect_;
};

// ---------------------------------------------------------------------------
// Windowed controls.

class TKitCustomControl : public QWidget,
                          public TKitComponent,
                          public IKitBackground,
                          public IKitFocusState,
                          public IKitOwnLook
{
    Q_OBJECT
    KIT_CLASS(TKitCustomControl, TKitComponent)
public:
    explicit TKitCustomControl(QObject *Owner = nullptr);
    ~TKitCustomControl() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomControl> &c);

    QObject *ComponentObject() override { return this; }
    const QObject *ComponentObject() const override { return this; }

    // The control's own colour (button face for panels).
    TKitColor Color() const { return color_; }
    void SetColor(TKitColor Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // Use the theme look where the platform has one (it has none here).
    bool CtlXP() const { return ctlXP_; }
    void SetCtlXP(bool Value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);

    // Run-time moving and sizing by mouse.
    bool AllowMoving() const { return allowMoving_; }
    void SetAllowMoving(bool Value) { allowMoving_ = Value; }
    bool AllowSizing() const { return allowSizing_; }
    void SetAllowSizing(bool Value) { allowSizing_ = Value; }
    bool ControlLocked() const { return controlLocked_; }
    void SetControlLocked(bool Value) { controlLocked_ = Value; }
    // Move only where no child lies under the mouse.
    bool MoveOnlyOverEmptyArea() const { return moveOnlyEmpty_; }
    void SetMoveOnlyOverEmptyArea(bool Value) { moveOnlyEmpty_ = Value; }
    bool SizeGrip() const { return sizeGrip_; }
    virtual void SetSizeGrip(bool Value);
    int SizingBorder() const { return sizingBorder_; }
    bool BringToFront() const { return bringToFront_; }
    void SetBringToFront(bool Value) { bringToFront_ = Value; }
    bool RepaintOnChange() const { return repaintOnChange_; }
    void SetRepaintOnChange(bool Value) { repaintOnChange_ = Value; }

    TKitCustomImageList *ImageList() const { return links_.ImageList(); }
    void SetImageList(TKitCustomImageList *List) { links_.SetImageList(List); }
    TKitBitmapEffectObject *BitmapEffect() const { return links_.BitmapEffect(); }
    void SetBitmapEffect(const TKitBitmapEffectObject *Value) { links_.BitmapEffect()->Assign(Value); }

    // The state controller the control takes its look from while linked.
    TKitStateController *Controller() const { return controller_; }
    void SetController(TKitStateController *Value);

    // The look in force: the controller's setting for the current state,
    // else the control's own.
    TKitColor EffectiveColor() const { return controller_ ? KitStateColor(controller_, this) : KitOwnColor(); }
    bool EffectiveTransparent() const
    {
        return controller_ ? KitStateTransparent(controller_, this) : KitOwnTransparent();
    }
    // Whether the control takes the theme look: its class supports it, the
    // kit's application object has themes in force and CtlXP holds.
    bool ThemeLook() const;

    // Invalidate (when RepaintOnChange) on a change of an owned settings
    // object; the counter defers it.
    virtual void ChangeHandler(TKitPersistent *Sender);
    TKitNotifyEvent ChangeHandlerEvent();
    void BeginUpdate() { ++updateCount_; }
    // The counter reaching 0 with Repaint runs the change handling.
    void EndUpdate(bool Repaint);
    int UpdateCount() const { return updateCount_; }

    // What the mouse may do at Point (client coordinates): a sizing code
    // (HTBOTTOMRIGHT in the size grip, else by the sizing border) with
    // AllowSizing, HTCAPTION with AllowMoving, otherwise HTCLIENT.  Nothing
    // but HTCLIENT while the control is locked or designed.
    int HitTest(const QPoint &Point) const;
    // The size grip's area (client coordinates); empty without a grip.
    virtual TKitRect SizeGripRect() const;

    bool MouseOver() const { return mouseOver_; }

    TKitNotifyEvent OnMove;
    TKitNotifyEvent OnMouseEnter;
    TKitNotifyEvent OnMouseExit;
    TKitNotifyEvent OnFocusGained;
    TKitNotifyEvent OnFocusLost;

    // IKitBackground
    IKitBackground *GetBackground() override;
    bool IsBackgroundActive() override;
    const QImage *GetBackBitmap() override { return nullptr; }
    bool IsTransparentSet() override { return EffectiveTransparent(); }
    QPoint BackgroundOffset(const QPoint &Point) override { return MapToBackground(this, Point); }
    int BackgroundUpdate() override { return ForwardBackgroundUpdate(this); }
    void BackgroundChanged() override;
    QObject *GetChild(int Index) override;
    int ChildCount() override;

    // IKitFocusState, IKitOwnLook
    bool KitFocused() const override { return hasFocus(); }
    bool KitMouseOver() const override { return mouseOver_; }
    bool KitEnabled() const override { return isEnabled(); }
    bool KitOwnTransparent() const override { return transparent_; }
    bool KitOwnCtlXP() const override { return ctlXP_; }
    TKitColor KitOwnColor() const override { return color_; }
    bool KitOwnCtl3D() const override { return ctl3D_; }

    void DefineProperties(TKitFiler &Filer) override;
    void Loaded() override;

protected:
    // Classes that can take the theme look say so.
    virtual bool SupportsThemeLook() const { return false; }
    // The content, after the background.
    virtual void Paint(TKitCanvas &Canvas);
    // Fills the client rectangle in the colour in force (a transparent
    // control leaves it to the parent).
    virtual void PaintBackground(TKitCanvas &Canvas);
    // The edit-like frame of controls that have one, in R (R shrinks by
    // it): a window-frame line shifted to the lower right, a button-face
    // ring and a sunken edge with Ctl3D, one window-frame line without; with
    // HotTrack, while the mouse is away and the control unfocused, flat in
    // button face.
    void PaintFrame(TKitCanvas &Canvas, TKitRect &R, bool HotTrack);

    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void moveEvent(QMoveEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void applyOpacity();
    void cursorFor(int Code);

    TKitColor color_ = clBtnFace;
    bool transparent_ = false;
    bool ctlXP_ = true;
    bool ctl3D_ = true;
    bool bringToFront_ = true;
    bool repaintOnChange_ = true;
    bool allowMoving_ = false;
    bool allowSizing_ = false;
    bool sizeGrip_ = false;
    bool controlLocked_ = false;
    bool moveOnlyEmpty_ = false;
    bool moving_ = false;
    int sizingBorder_ = 4;
    bool mouseOver_ = false;
    int updateCount_ = 0;
    TKitControlLinks links_;
    QPointer<TKitStateController> controller_;
    // A drag in progress: the hit code, where it started (global) and the
    // geometry then.
    int dragCode_ = HTNOWHERE;
    QPoint dragStart_;
    QRect dragGeometry_;
};

// ---------------------------------------------------------------------------
// Graphic controls.

// The set a bounds change reports.
enum TKitBoundsChange : quint8 { bcMoved = 1, bcSized = 2 };
using TKitBoundsChangeEvent = std::function<void(TKitPersistent *Sender, quint8 Changes)>;

class TKitControl : public QWidget, public TKitComponent, public IKitBackground
{
    Q_OBJECT
    KIT_CLASS(TKitControl, TKitComponent)
public:
    explicit TKitControl(QObject *Owner = nullptr);
    ~TKitControl() override;

    QObject *ComponentObject() override { return this; }
    const QObject *ComponentObject() const override { return this; }

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor Value);

    void BeginUpdate() { ++updateCount_; }
    // The counter reaching 0 with Repaint runs the change handling.
    void EndUpdate(bool Repaint);
    int UpdateCount() const { return updateCount_; }

    // Nothing while updating; a transparent control is invalidated (the
    // parent repaints beneath it), an opaque one painted at once.
    void InvalidateControl();
    // Owned settings objects report here: InvalidateControl.
    virtual void ChangeHandler(TKitPersistent *Sender);
    TKitNotifyEvent ChangeHandlerEvent();

    bool MouseOver() const { return mouseOver_; }
    TKitNotifyEvent OnMouseEnter;
    TKitNotifyEvent OnMouseExit;
    // {bcMoved} and/or {bcSized} after the bounds changed (not while
    // loading).
    TKitBoundsChangeEvent OnBoundsChange;

    // Whether the control is see-through (graphic controls: Transparent).
    virtual bool IsTransparent() const { return false; }

    // IKitBackground
    IKitBackground *GetBackground() override;
    bool IsBackgroundActive() override { return IsTransparentOnBackground(this); }
    const QImage *GetBackBitmap() override { return nullptr; }
    bool IsTransparentSet() override { return IsTransparent(); }
    QPoint BackgroundOffset(const QPoint &Point) override { return MapToBackground(this, Point); }
    int BackgroundUpdate() override { return ForwardBackgroundUpdate(this); }
    void BackgroundChanged() override;
    QObject *GetChild(int) override { return nullptr; }
    int ChildCount() override { return 0; }

protected:
    virtual void Paint(TKitCanvas &Canvas);
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void moveEvent(QMoveEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    // Opaque controls paint every pixel; transparent ones let the parent
    // show through.
    void applyOpacity();

private:
    TKitColor color_ = clBtnFace;
    int updateCount_ = 0;
    bool mouseOver_ = false;
};

class TKitBaseControl : public TKitControl
{
    Q_OBJECT
    KIT_CLASS(TKitBaseControl, TKitControl)
public:
    explicit TKitBaseControl(QObject *Owner = nullptr);
    ~TKitBaseControl() override;

    TKitCustomImageList *ImageList() const { return links_.ImageList(); }
    void SetImageList(TKitCustomImageList *List) { links_.SetImageList(List); }
    TKitBitmapEffectObject *BitmapEffect() const { return links_.BitmapEffect(); }
    void SetBitmapEffect(const TKitBitmapEffectObject *Value) { links_.BitmapEffect()->Assign(Value); }

    void DefineProperties(TKitFiler &Filer) override;
    void Loaded() override;

private:
    TKitControlLinks links_;
};

class TKitBaseGraphicControl : public TKitBaseControl
{
    Q_OBJECT
    KIT_CLASS(TKitBaseGraphicControl, TKitBaseControl)
public:
    explicit TKitBaseGraphicControl(QObject *Owner = nullptr);

    static void DeclareProperties(TKitClassBuilder<TKitBaseGraphicControl> &c);

    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool Value);
    bool IsTransparent() const override { return transparent_; }

private:
    bool transparent_ = true;
};

// Text options of a label: bit i adds option i's text flag.
enum TKitTextOption : quint8 { toPathEllipsis, toEndEllipsis, toEditControl };
using TKitTextOptions = quint8;

class TKitBaseLabel : public TKitBaseGraphicControl
{
    Q_OBJECT
    KIT_CLASS(TKitBaseLabel, TKitBaseGraphicControl)
public:
    explicit TKitBaseLabel(QObject *Owner = nullptr);
    ~TKitBaseLabel() override;

    static void DeclareProperties(TKitClassBuilder<TKitBaseLabel> &c);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &Value);
    TKitAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TKitAlignment Value);
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    TKitTextOptions TextOptions() const { return textOptions_; }
    void SetTextOptions(TKitTextOptions Value);
    // The text flags the options add.
    quint32 TextOptionFlags() const;

    // Blinking: the text shows for OnInterval, then hides for OffInterval.
    bool Blinking() const { return blinking_; }
    void SetBlinking(bool Value);
    quint16 BlinkOnInterval() const { return blinkOn_; }
    void SetBlinkOnInterval(quint16 Value) { blinkOn_ = Value; }
    quint16 BlinkOffInterval() const { return blinkOff_; }
    void SetBlinkOffInterval(quint16 Value) { blinkOff_ = Value; }
    // False during the hidden phase of blinking.
    bool TextVisible() const { return textVisible_; }

    // Antialiased text (the font's quality).
    bool Antialiased() const { return antialiased_; }
    void SetAntialiased(bool Value);

    // The control that the caption's accelerator focuses.
    QWidget *FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget *Control);

    // Sizes the label to its text (when AutoSize; not while reading).
    virtual void AdjustBounds() {}

protected:
    void changeEvent(QEvent *Event) override;

private:
    void blinkTick();
    void updateShortcut();

    QString caption_;
    TKitAlignment alignment_ = agTopLeft;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    bool multiLine_ = false;
    TKitTextOptions textOptions_ = 0;
    bool blinking_ = false;
    bool textVisible_ = true;
    quint16 blinkOn_ = 700;
    quint16 blinkOff_ = 700;
    std::unique_ptr<TKitTimer> blinkTimer_;
    bool antialiased_ = false;
    bool fontBusy_ = false;
    QPointer<QWidget> focusControl_;
    QShortcut *shortcut_ = nullptr;
};

class TKitGraphicControl : public TKitBaseGraphicControl
{
    Q_OBJECT
    KIT_CLASS(TKitGraphicControl, TKitBaseGraphicControl)
public:
    explicit TKitGraphicControl(QObject *Owner = nullptr);
    ~TKitGraphicControl() override;

    static void DeclareProperties(TKitClassBuilder<TKitGraphicControl> &c);

    TKitBevel *Bevel() const { return bevel_.get(); }
    void SetBevel(const TKitBevel *Value);

private:
    std::unique_ptr<TKitBevel> bevel_;
};
