#pragma once
// The kit's shaped hints: tool tips drawn as a rectangle, a rounded
// rectangle or an ellipse, with or without a nose pointing at the spot the
// hint belongs to, with a drop shadow and 3D-capable text.
//
// TKitShapeHint takes over the tool tips of the whole program while it is
// enabled (one is enough, usually on the main window):
//
//     KitShapeHint1 = new TKitShapeHint(this);
//     KitShapeHint1->SetStyle(hsRect);
//     KitShapeHint1->SetPosition(hpBelowRight);
//     KitShapeHint1->SetEnabled(true);   // in force from now on
//
// TKitMessageHint (KitMessageHint.h) shows the same kind of window on
// demand at a given point.
//
// The window is cut to its shape and shadow, so what lies round them stays
// in sight.  A tracing shadow darkens a copy of the screen below it where
// the desktop gives one (not on Wayland); elsewhere it is drawn on white.

#include "uikit/Kit3DCaption.h"
#include "uikit/KitComponent.h"
#include "uikit/KitHintShape.h"
#include "uikit/KitHintWindow.h"
#include "uikit/KitShadow.h"

#include <QFont>
#include <QImage>
#include <QPointer>

#include <memory>

class TKitShapeHintWindow;

// What every kit hint has: colour, font, 3D text style and wrap width, and
// the hint window class it puts in force while enabled.
class TKitCustomHint : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitCustomHint, TKitCustomComponent)
public:
    explicit TKitCustomHint(QObject *Owner = nullptr);
    ~TKitCustomHint() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomHint> &c);

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor Value) { SetAndChange(color_, Value); }
    bool Enabled() const { return enabled_; }
    // Enabled: the program's hints come from HintWindowClass from now on;
    // disabled: tool tips are plain again.  Either way the hint window is
    // made anew.
    virtual void SetEnabled(bool Value);
    // The text font and its colour (system info text).
    QFont Font() const { return font_; }
    void SetFont(const QFont &Value) { SetAndChange(font_, Value); }
    TKitColor FontColor() const { return fontColor_; }
    void SetFontColor(TKitColor Value) { SetAndChange(fontColor_, Value); }
    TKit3DCaption *Font3D() const { return font3D_.get(); }
    // Copies Value.
    void SetFont3D(const TKit3DCaption *Value);
    // The wrap width of the text: pixels, or for a negative value -n the
    // screen's width divided by n.
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int Value) { SetAndChange(maxWidth_, Value); }
    TKitHintWindowClass HintWindowClass() const { return hintWindowClass_; }

    // A hint read enabled from a form takes effect here.
    void Loaded() override;

protected:
    TKitHintWindowClass hintWindowClass_ = nullptr;

private:
    TKitColor color_ = clInfoBk;
    bool enabled_ = true;
    QFont font_;
    TKitColor fontColor_ = clInfoText;
    std::unique_ptr<TKit3DCaption> font3D_;
    int maxWidth_ = -4;
};

// The look of a shaped hint.
class TKitCustomShapeHint : public TKitCustomHint
{
    Q_OBJECT
    KIT_CLASS(TKitCustomShapeHint, TKitCustomHint)
public:
    explicit TKitCustomShapeHint(QObject *Owner = nullptr);
    ~TKitCustomShapeHint() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomShapeHint> &c);

    TKitColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TKitColor Value) { SetAndChange(borderColor_, Value); }
    // The side tried first; a hint that does not fit there goes to the next.
    TKitHintPosition Position() const { return position_; }
    void SetPosition(TKitHintPosition Value) { SetAndChange(position_, Value); }
    TKitShadow *Shadow() const { return shadow_.get(); }
    // Copies Value.
    void SetShadow(const TKitShadow *Value);
    TKitHintStyle Style() const { return style_; }
    void SetStyle(TKitHintStyle Value) { SetAndChange(style_, Value); }

    // Called when a hint window of this look closes (Sender: this hint).
    TKitNotifyEvent OnCloseHintWindow;

private:
    TKitColor borderColor_ = clBlack;
    TKitHintPosition position_ = hpAboveRight;
    std::unique_ptr<TKitShadow> shadow_;
    TKitHintStyle style_ = hsNoseRoundRect;
};

// The shaped hint of the whole program.
class TKitShapeHint : public TKitCustomShapeHint
{
    Q_OBJECT
    KIT_CLASS(TKitShapeHint, TKitCustomShapeHint)
public:
    explicit TKitShapeHint(QObject *Owner = nullptr);
    ~TKitShapeHint() override;

    static void DeclareProperties(TKitClassBuilder<TKitShapeHint> &c);

    // Also makes this hint the one whose look the hint windows take
    // (ShapeHintOwner), or gives that up when disabled.
    void SetEnabled(bool Value) override;
};

// The shaped hint in force for the program's tool tips, or nullptr.
extern TKitShapeHint *ShapeHintOwner;

// The pop-up window of a shaped hint.  The program's hint machinery makes
// one for the tool tips; a message hint makes its own.
class TKitShapeHintWindow : public TKitHintWindow
{
    Q_OBJECT
public:
    explicit TKitShapeHintWindow(QWidget *Parent = nullptr);
    ~TKitShapeHintWindow() override;

    // Shows Text for Owner's look, anchored at (Rect.Left, Rect.Top) when
    // Rect's Right and Bottom are both -1.  With an Owner the window shows
    // a message: it closes on input when the owner takes the capture.
    void ActivateForOwner(const TKitRect &Rect, const QString &Text, TKitCustomShapeHint *Owner);
    // Shows Text next to the anchor point, or next to the mouse pointer
    // for any other Rect.  Without a shaped hint in force, a tool tip is a
    // plain hint in Rect.
    void ActivateHint(const TKitRect &Rect, const QString &Text) override;

    bool MessageMode() const { return messageMode_; }
    TKitCustomShapeHint *HintOwner() const { return hintOwner_; }
    // The side the shown hint took.
    TKitHintPosition ShownPosition() const { return shownPosition_; }
    // Whether the desktop gave a copy of the screen below the window.
    bool HasScreenCopy() const { return screenCopy_; }
    // The picture the window shows where its mask lets it: the screen copy
    // with the shape drawn over it.
    const QImage &Picture() const { return picture_; }
    // Whether it holds the capture: the first click or key ends it.
    bool HasCapture() const { return capturing_; }

    virtual void GrowForShape(TKitRect &Rect);
    virtual void DrawShape(TKitCanvas &Canvas, TKitHintPosition Position, TKitRect &TextRect);
    virtual void MeasureText(const QString &Text, TKit3DCaption *Font3D, quint32 Flags, const QFont &Font,
                             TKitRect &Rect);
    virtual void DrawHintText(TKitCanvas &Canvas, const QString &Text, const TKitRect &TextRect,
                              const TKit3DCaption *Font3D);
    // The shaped hint in force for tool tips.
    virtual TKitCustomShapeHint *ActiveShapeHint() const;

    // Takes the window off the screen and lets go of the capture; a message
    // reports its close.
    void ReleaseHandle() override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void takeCapture();
    void releaseCapture();
    void reportClose();

    bool messageMode_ = false;
    QPointer<TKitCustomShapeHint> hintOwner_;
    TKitHintPosition shownPosition_ = hpAboveRight;
    QImage picture_;
    bool screenCopy_ = false;
    bool capturing_ = false;
    bool closed_ = true;
};
