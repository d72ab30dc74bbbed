#pragma once
// Scrolling text: a block of lines moved across the control in fixed steps
// by a timer, upwards, downwards, to the left or right, as a column of
// lines (smMarquee) or as one joined line (smTicker), looping, ping-ponging
// (ssLoopReverse) or once.  "<b>" and "</b>" switch bold on and off inside
// the lines; the bold state carries on from one line to the next.
//
//     auto *credits = new TKitScrollText(dialog);
//     credits->SetInterval(150);
//     credits->SetLines({QStringLiteral("<b>Name:</b> Anna")});
//     credits->SetScroll(true);    // starts at step 0
//     ...
//     credits->SetScroll(false);   // stops, back to step 0
//
// A run of Steps steps takes the block from just outside one edge of the
// text area to just outside the opposite edge.  Transparent frames leave
// the background to the parent beneath; opaque ones are filled in the
// control's colour and pass through its bitmap effects before the text is
// drawn.

#include "uikit/Kit3DCaption.h"
#include "uikit/KitControls.h"
#include "uikit/KitHiTimer.h"

#include <QImage>
#include <QStringList>

#include <memory>

class TKitTimer;

// Horizontal placement of each line.
enum TKitTextAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum TKitScrollDirection : quint8 { sdBottomToTop, sdLeftToRight, sdRightToLeft, sdTopToBottom };
enum TKitScrollStyle : quint8 { ssLoop, ssLoopReverse, ssOnce };
enum TKitScrollMode : quint8 { smMarquee, smTicker };
// What drives the steps: an own timer, the shared timer pool, the
// high-resolution timer on the user-interface thread, or its worker thread.
enum TKitTimerMode : quint8 { tmNormal, tmGlobalTimer, tmHiTimer, tmThreaded };

// One piece of a line between markup: its text and whether it is bold.
struct TKitMarkupRun {
    QString Text;
    bool Bold = false;
    bool operator==(const TKitMarkupRun &) const = default;
};
// Cuts Line into runs.  Markup at the front of what is left switches Bold
// ("</b>" off, "<b>" on, repeatedly) and is dropped; a run then reaches to
// the next "<b>" or "</b>".  Bold carries the state in and out.
QList<TKitMarkupRun> KitSplitMarkup(const QString &Line, bool &Bold);

class TKitScrollText : public TKitGraphicControl
{
    Q_OBJECT
    KIT_CLASS(TKitScrollText, TKitGraphicControl)
public:
    explicit TKitScrollText(QObject *Owner = nullptr);
    ~TKitScrollText() override;

    static void DeclareProperties(TKitClassBuilder<TKitScrollText> &c);

    TKitTextAlignment Alignment() const { return alignment_; }
    // Repaints unless scrolling.
    void SetAlignment(TKitTextAlignment Value);
    TKitScrollDirection Direction() const { return direction_; }
    void SetDirection(TKitScrollDirection Value);  // stops first
    TKit3DCaption *Font3D() const { return font3D_.get(); }
    void SetFont3D(const TKit3DCaption *Value) { font3D_->Assign(Value); }
    // Milliseconds per step; a change stops a running scroll.
    quint16 Interval() const { return interval_; }
    void SetInterval(quint16 Value);
    QStringList Lines() const { return lines_; }
    void SetLines(const QStringList &Value);
    // Starting makes a hidden control visible.
    bool MakeVisible() const { return makeVisible_; }
    void SetMakeVisible(bool Value) { makeVisible_ = Value; }
    // Running; true starts at step 0, false stops.
    bool Scroll() const { return scroll_; }
    void SetScroll(bool Value);
    TKitScrollStyle ScrollStyle() const { return scrollStyle_; }
    void SetScrollStyle(TKitScrollStyle Value);  // stops first
    TKitScrollMode ScrollMode() const { return scrollMode_; }
    void SetScrollMode(TKitScrollMode Value);  // stops first
    // Steps per run, at least 1 (other values are ignored).
    int Steps() const { return steps_; }
    void SetSteps(int Value);  // stops first
    // Stops the scrolling.
    void SetTransparent(bool Value) override;
    TKitTimerMode TimerMode() const { return timerMode_; }
    // Stops and makes the timer of the new kind.
    void SetTimerMode(TKitTimerMode Value);
    TKitThreadPriority ThreadPriority() const { return priority_; }
    // Reaches the timer at the next start.
    void SetThreadPriority(TKitThreadPriority Value) { priority_ = Value; }

    TKitNotifyEvent OnScroll;  // after every frame
    TKitNotifyEvent OnStop;    // after the scrolling stopped
    TKitNotifyEvent OnStart;   // after a start, before the first frame

    // Starts at Position (0 ≤ Position < Steps, else 0).  Nothing while
    // loading or without lines; a hidden control without MakeVisible stays
    // still.
    void Start(int Position = 0);
    void Stop();
    // One step of the timer: the next frame, and the end of a run handled
    // by ScrollStyle.
    void TimerStep();

    int CurrentStep() const { return step_; }
    // The text area inside the bevel.
    QSize TextArea() const;
    int LineHeight() const { return lineHeight_; }
    int BlockWidth() const { return blockWidth_; }
    int BlockHeight() const { return blockHeight_; }
    // Where the block's top-left corner lay in the last frame composed
    // (text-area coordinates).
    QPoint FrameOrigin() const { return origin_; }
    // The last frame composed (W × H).
    const QImage &Frame() const { return frame_; }
    // The driving timers (one of them exists, by TimerMode).
    const TKitTimer *NormalTimer() const { return timer_.get(); }
    const TKitHiTimer *HiTimer() const { return hiTimer_.get(); }

    // The lines are stored as the extra property "Lines".
    void DefineProperties(TKitFiler &Filer) override;
    void Loaded() override;

protected:
    void Paint(TKitCanvas &Canvas) override;
    void changeEvent(QEvent *Event) override;

private:
    void computeMetrics();
    void composeFrame();
    // The widths the runs are drawn with, and a whole line's.
    QList<int> runWidths(const QList<TKitMarkupRun> &Runs) const;
    int drawnWidth(const QString &Line, bool &Bold) const;
    void drawLine(TKitCanvas &Canvas, const QString &Line, const TKitRect &Box, bool &Bold);
    QFont runFont(bool Bold) const;
    void makeTimer();
    void setTimerRunning(bool On);

    TKitTextAlignment alignment_ = taCenter;
    TKitScrollDirection direction_ = sdBottomToTop;
    std::unique_ptr<TKit3DCaption> font3D_;
    quint16 interval_ = 100;
    QStringList lines_{QStringLiteral("TKitScrollText")};
    bool makeVisible_ = true;
    bool scroll_ = false;
    TKitScrollStyle scrollStyle_ = ssLoop;
    TKitScrollMode scrollMode_ = smMarquee;
    int steps_ = 100;
    TKitTimerMode timerMode_ = tmNormal;
    TKitThreadPriority priority_ = tpNormal;

    int step_ = 0;
    int lineHeight_ = 0, blockWidth_ = 0, blockHeight_ = 0;
    QString tickerText_;
    QPoint origin_;
    QImage frame_;
    bool frameValid_ = false;
    bool painting_ = false;
    std::unique_ptr<TKitTimer> timer_;
    std::unique_ptr<TKitHiTimer> hiTimer_;
};
