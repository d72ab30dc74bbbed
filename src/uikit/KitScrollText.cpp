/*
 * Animates a block of text lines across a bevelled control, one fixed step per timer tick, either
 * as a column of lines or as one joined line. Setters that change geometry or font call
 * computeMetrics for the block size and line height, then mark the cached frame stale. Start,
 * TimerStep and Stop share step_ and scroll_: each tick advances step_ and composeFrame renders a
 * whole off-screen image at the position for that step, which Paint copies inside the bevel. Bold
 * markup state is threaded through every measuring and drawing pass, so a tag left open on one
 * line carries into the next.
 */
#include "uikit/KitScrollText.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitBitmap.h"
#include "uikit/KitNumerics.h"
#include "uikit/KitTimers.h"

#include <QResizeEvent>

// Worked example: "a<b>b</b>" with Bold false yields ("a", false), then ("b", true), and leaves
// Bold false. An empty Line yields no runs and leaves Bold unchanged.
QList<TKitMarkupRun> KitSplitMarkup(const QString &Line, bool &Bold)
{
    static const QString on = QStringLiteral("<b>"), off = QStringLiteral("</b>");
    QList<TKitMarkupRun> runs;
    qsizetype at = 0;
    const qsizetype n = Line.size();
    while (at < n) {
        // Consumes any chain of adjacent tags so that a run never starts with markup; only the
        // last tag in the chain decides the bold state.
        for (;;) {
            if (QStringView(Line).mid(at).startsWith(off)) {
                Bold = false;
                at += off.size();
            } else if (QStringView(Line).mid(at).startsWith(on)) {
                Bold = true;
                at += on.size();
            } else {
                break;
            }
        }
        // A line that ends in tags produces no empty trailing run.
        if (at >= n)
            break;
        // The run stops at whichever tag comes first; with no tag ahead, it reaches the end of the
        // line.
        qsizetype next = n;
        const qsizetype a = Line.indexOf(on, at), b = Line.indexOf(off, at);
        if (a >= 0)
            next = a;
        if (b >= 0 && b < next)
            next = b;
        runs.append(TKitMarkupRun{Line.mid(at, next - at), Bold});
        at = next;
    }
    return runs;
}

namespace {
// Names in enum order (taLeftJustify, taRightJustify, taCenter), so each name's index is its
// value.
const QStringList &textAlignmentNames()
{
    static const QStringList names{QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
                                   QStringLiteral("taCenter")};
    return names;
}
} // namespace

KIT_IMPLEMENT_CLASS(TKitScrollText)

void TKitScrollText::DeclareProperties(TKitClassBuilder<TKitScrollText> &c)
{
    // Each name list here follows the declaration order of its enum, and the defaults match the
    // field initialisers.
    c.Enum("Alignment", &TKitScrollText::Alignment, &TKitScrollText::SetAlignment, textAlignmentNames())
        .Default(taCenter);
    c.Enum("Direction", &TKitScrollText::Direction, &TKitScrollText::SetDirection,
           {"sdBottomToTop", "sdLeftToRight", "sdRightToLeft", "sdTopToBottom"})
        .Default(sdBottomToTop);
    c.Object("Font3D", &TKitScrollText::Font3D);
    c.Integer("Interval", &TKitScrollText::Interval, &TKitScrollText::SetInterval).Default(100);
    c.Boolean("MakeVisible", &TKitScrollText::MakeVisible, &TKitScrollText::SetMakeVisible).Default(true);
    // Scroll is not stored, so loading a form never starts the animation on its own.
    c.Boolean("Scroll", &TKitScrollText::Scroll, &TKitScrollText::SetScroll).NotStored();
    c.Enum("ScrollStyle", &TKitScrollText::ScrollStyle, &TKitScrollText::SetScrollStyle,
           {"ssLoop", "ssLoopReverse", "ssOnce"})
        .Default(ssLoop);
    c.Enum("ScrollMode", &TKitScrollText::ScrollMode, &TKitScrollText::SetScrollMode, {"smMarquee", "smTicker"})
        .Default(smMarquee);
    c.Integer("Steps", &TKitScrollText::Steps, &TKitScrollText::SetSteps).Default(100);
    c.Boolean("Transparent", &TKitScrollText::Transparent, &TKitScrollText::SetTransparent).Default(false);
    c.Enum("TimerMode", &TKitScrollText::TimerMode, &TKitScrollText::SetTimerMode,
           {"tmNormal", "tmGlobalTimer", "tmHiTimer", "tmThreaded"})
        .Default(tmNormal);
    c.Enum("ThreadPriority", &TKitScrollText::ThreadPriority, &TKitScrollText::SetThreadPriority,
           {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"})
        .Default(tpNormal);
}

TKitScrollText::TKitScrollText(QObject *Owner)
    : TKitGraphicControl(Owner), font3D_(std::make_unique<TKit3DCaption>())
{
    // Uses the base setter so the override's Stop and invalidation do not run on a half-built
    // object.
    TKitBaseGraphicControl::SetTransparent(false);
    font3D_->OnChange = [this](TKitPersistent *) {
        computeMetrics();
        InvalidateControl();
    };
    // A bevel change moves the text area, so the cached frame no longer fits.
    Bevel()->OnChange = [this](TKitPersistent *) {
        frameValid_ = false;
        InvalidateControl();
    };
    resize(200, 20);
    // Builds the tmNormal timer now; a mode loaded from storage is rebuilt in Loaded.
    makeTimer();
    computeMetrics();
}

TKitScrollText::~TKitScrollText()
{
    // Marking destruction first makes Stop skip OnStop, so no handler runs against a dying
    // control.
    Destroying();
    Stop();
    timer_.reset();
    hiTimer_.reset();
    font3D_->OnChange = nullptr;
}

void TKitScrollText::SetAlignment(TKitTextAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    // While scrolling, the next tick composes a frame with the new alignment anyway.
    if (!scroll_) {
        frameValid_ = false;
        InvalidateControl();
    }
}

void TKitScrollText::SetDirection(TKitScrollDirection Value)
{
    Stop();
    direction_ = Value;
    frameValid_ = false;
}

void TKitScrollText::SetInterval(quint16 Value)
{
    if (interval_ == Value)
        return;
    // During loading nothing runs yet; the interval is handed to the timer at the next start by
    // setTimerRunning.
    if (!IsLoading())
        Stop();
    interval_ = Value;
}

void TKitScrollText::SetLines(const QStringList &Value)
{
    if (lines_ == Value)
        return;
    lines_ = Value;
    computeMetrics();
    InvalidateControl();
}

void TKitScrollText::SetScroll(bool Value)
{
    if (scroll_ == Value)
        return;
    // Start may leave scroll_ false, for example while loading, with no lines, or when hidden with
    // MakeVisible off.
    if (Value)
        Start(0);
    else
        Stop();
    if (IsDesigning())
        InvalidateControl();
}

void TKitScrollText::SetScrollStyle(TKitScrollStyle Value)
{
    Stop();
    scrollStyle_ = Value;
}

void TKitScrollText::SetScrollMode(TKitScrollMode Value)
{
    Stop();
    if (scrollMode_ == Value)
        return;
    scrollMode_ = Value;
    computeMetrics();
    InvalidateControl();
}

void TKitScrollText::SetSteps(int Value)
{
    Stop();
    // The running scroll is stopped even when Value is rejected.
    if (Value < 1 || Value == steps_)
        return;
    steps_ = Value;
}

void TKitScrollText::SetTransparent(bool Value)
{
    if (Value == Transparent())
        return;
    TKitGraphicControl::SetTransparent(Value);
    Stop();
    frameValid_ = false;
    InvalidateControl();
}

void TKitScrollText::SetTimerMode(TKitTimerMode Value)
{
    if (timerMode_ == Value)
        return;
    // While loading, only the mode is recorded; Loaded builds the matching timer once every
    // property is known.
    if (IsLoading()) {
        timerMode_ = Value;
        return;
    }
    Stop();
    timerMode_ = Value;
    makeTimer();
}

void TKitScrollText::makeTimer()
{
    // Both timers are dropped first, so at most one of them exists afterwards.
    timer_.reset();
    hiTimer_.reset();
    const auto step = [this] { TimerStep(); };
    switch (timerMode_) {
    case tmNormal:
    case tmGlobalTimer:
        timer_ = std::make_unique<TKitTimer>(interval_, timerMode_ == tmGlobalTimer, false,
                                             [step](TKitTimer *) { step(); });
        break;
    case tmHiTimer:
    case tmThreaded:
        hiTimer_ = std::make_unique<TKitHiTimer>();
        hiTimer_->SetUseThread(timerMode_ == tmThreaded);
        hiTimer_->SetOnTimer([step](TKitPersistent *) { step(); });
        break;
    }
}

// Interval and thread priority are pushed on each start, which is how changes made while stopped
// take effect.
void TKitScrollText::setTimerRunning(bool On)
{
    if (timer_) {
        if (On)
            timer_->SetInterval(interval_);
        timer_->SetEnabled(On);
    }
    if (hiTimer_) {
        if (On) {
            hiTimer_->SetInterval(interval_);
            hiTimer_->SetThreadPriority(priority_);
        }
        hiTimer_->SetEnabled(On);
    }
}

void TKitScrollText::Start(int Position)
{
    if (IsLoading() || lines_.isEmpty())
        return;
    Stop();
    if (isHidden()) {
        if (!makeVisible_)
            return;
        show();
    }
    scroll_ = true;
    // Out-of-range positions fall back to 0; with Steps 100, Position 99 is kept and Position 100
    // becomes 0.
    step_ = (Position >= 0 && Position <= steps_ - 1) ? Position : 0;
    if (OnStart)
        OnStart(this);
    // The first frame is shown at once rather than one interval later.
    composeFrame();
    setTimerRunning(true);
}

void TKitScrollText::Stop()
{
    if (!scroll_)
        return;
    setTimerRunning(false);
    scroll_ = false;
    step_ = 0;
    // The next paint then composes a fresh frame at step 0.
    frameValid_ = false;
    if (!IsDestroying() && OnStop)
        OnStop(this);
}

void TKitScrollText::TimerStep()
{
    if (!scroll_)
        return;
    ++step_;
    // The frame is composed before the end-of-run check, so step Steps, with the block just past
    // the far edge, is drawn.
    composeFrame();
    if (step_ <= steps_)
        return;
    switch (scrollStyle_) {
    case ssLoop:
        step_ = 0;
        break;
    case ssLoopReverse:
        // Reversal also flips the direction, so the block travels back the way it came.
        step_ = steps_ - step_;
        switch (direction_) {
        case sdBottomToTop: direction_ = sdTopToBottom; break;
        case sdTopToBottom: direction_ = sdBottomToTop; break;
        case sdLeftToRight: direction_ = sdRightToLeft; break;
        case sdRightToLeft: direction_ = sdLeftToRight; break;
        }
        break;
    case ssOnce:
        Stop();
        break;
    }
}

QFont TKitScrollText::runFont(bool Bold) const
{
    QFont f = font();
    f.setBold(Bold);
    return f;
}

void TKitScrollText::computeMetrics()
{
    // Skipped while loading; Loaded calls it once the font, lines and mode are final.
    if (IsLoading())
        return;
    TKitCanvas measure;
    measure.Font = font();
    // The height of "W" serves as the line height, enlarged by whatever depth the 3D caption adds.
    lineHeight_ = measure.TextHeight(QStringLiteral("W")) + Kit3DExtent(font3D_.get());
    // The block is as wide as its widest line is drawn: markup takes no
    // room, bold runs their own.
    bool bold = false;
    if (scrollMode_ == smMarquee) {
        blockHeight_ = int(lines_.size()) * lineHeight_;
        blockWidth_ = 0;
        for (const QString &line : lines_)
            blockWidth_ = std::max(blockWidth_, drawnWidth(line, bold));
        tickerText_.clear();
    } else {
        // Every line, the last one included, is followed by a space; lines "A" and "B" give "A B
        // ".
        tickerText_.clear();
        for (const QString &line : lines_)
            tickerText_ += line + QLatin1Char(' ');
        blockWidth_ = drawnWidth(tickerText_, bold);
        blockHeight_ = lineHeight_;
    }
    frameValid_ = false;
}

QSize TKitScrollText::TextArea() const
{
    // Negative sizes from a bevel wider than the control are clamped to 0.
    const TKitRect inner = Bevel()->ClientRect(TKitRect::FromQRect(rect()));
    return QSize(std::max(0, inner.Width()), std::max(0, inner.Height()));
}

QList<int> TKitScrollText::runWidths(const QList<TKitMarkupRun> &Runs) const
{
    QList<int> widths;
    for (const TKitMarkupRun &run : Runs) {
        // CalcTextRect grows the 1×1 seed rectangle to the text's extent, so the width includes
        // the 3D effect in the run's own font.
        TKitRect r = KitRect(0, 0, 1, 1);
        CalcTextRect(run.Text, font3D_.get(), r, 0, 0, false, false, runFont(run.Bold));
        widths.append(r.Width());
    }
    return widths;
}

int TKitScrollText::drawnWidth(const QString &Line, bool &Bold) const
{
    int w = 0;
    for (int runWidth : runWidths(KitSplitMarkup(Line, Bold)))
        w += runWidth;
    return w;
}

void TKitScrollText::drawLine(TKitCanvas &Canvas, const QString &Line, const TKitRect &Box, bool &Bold)
{
    const QList<TKitMarkupRun> runs = KitSplitMarkup(Line, Bold);
    const QList<int> widths = runWidths(runs);
    int w = 0;
    for (int runWidth : widths)
        w += runWidth;
    // Example: with Box width 200 and w 120, centring puts x at Left + 40, and right justification
    // puts it at Right − 120.
    int x = Box.Left;
    if (alignment_ == taRightJustify)
        x = Box.Right - w;
    else if (alignment_ == taCenter)
        x = Box.Left + (Box.Width() - w) / 2;
    TKitCanvasSaver saver(Canvas);
    Canvas.Brush.Color = Color();
    Canvas.FontColor = clWindowText;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        Canvas.Font = runFont(runs[i].Bold);
        Draw3DText(Canvas, runs[i].Text, font3D_.get(), nullptr, isEnabled() ? dsfEnabled : 0,
                   DT_SINGLELINE | DT_NOPREFIX, KitRect(x, Box.Top, x + widths[i], Box.Bottom));
        x += widths[i];
    }
}

void TKitScrollText::composeFrame()
{
    const QSize area = TextArea();
    const int W = area.width(), H = area.height();
    QImage image;
    if (Transparent()) {
        // Images are at least 1×1 even when the text area is empty.
        image = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else {
        TKitBitmap bitmap(std::max(W, 1), std::max(H, 1), TKitPixelFormat::pf24bit);
        bitmap.fill(KitColorToQColor(Color()).rgb());
        // Opaque frames get the control's bitmap effect over the fill, before any text is drawn.
        BitmapEffect()->Apply(bitmap);
        image = bitmap.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A block narrower than the area is centred on the axis that does not move; a wider one starts
    // at 0.
    const int x0 = W >= blockWidth_ ? (W - blockWidth_) / 2 : 0;
    const int y0 = H >= blockHeight_ ? (H - blockHeight_) / 2 : 0;
    const double p = double(step_) / double(steps_);
    int x = x0, y = y0;
    switch (direction_) {
    // Example: H 20, blockHeight 16, Steps 100. Step 0 gives y = 36 − 16 = 20, just below the
    // area; step 100 gives y = −16, just above it.
    case sdBottomToTop: y = int(KitRound((blockHeight_ + H) * (1.0 - p))) - blockHeight_; break;
    case sdTopToBottom: y = int(KitRound((blockHeight_ + H) * p)) - blockHeight_; break;
    case sdLeftToRight: x = int(KitRound((blockWidth_ + W) * p)) - blockWidth_; break;
    case sdRightToLeft: x = int(KitRound((blockWidth_ + W) * (1.0 - p))) - blockWidth_; break;
    }
    origin_ = QPoint(x, y);

    {
        TKitCanvas canvas(&image);
        canvas.Font = font();
        const bool horizontal = direction_ == sdLeftToRight || direction_ == sdRightToLeft;
        // In horizontal runs, lines align within the block's own width; in vertical runs, they
        // align within the whole area.
        const int left = horizontal ? x : 0, right = horizontal ? x + blockWidth_ : W;
        const QRect frameRect(0, 0, W, H);
        bool bold = false;
        // Lines outside the frame are not drawn but still parsed, so a bold tag on a hidden line
        // affects the visible ones.
        auto draw = [&](const QString &text, int top) {
            const TKitRect box = KitRect(left, top, right, top + lineHeight_);
            if (frameRect.intersects(box.ToQRect()))
                drawLine(canvas, text, box, bold);
            else
                KitSplitMarkup(text, bold);  // the bold state carries on
        };
        if (scrollMode_ == smMarquee) {
            for (const QString &line : lines_) {
                draw(line, y);
                y += lineHeight_;
            }
        } else {
            draw(tickerText_, y);
        }
    }
    frame_ = image;
    frameValid_ = true;
    if (OnScroll)
        OnScroll(this);
    // Inside Paint, the frame is drawn directly, so no further repaint is requested there.
    if (!painting_) {
        const int e = Bevel()->BevelExtend();
        update(QRect(e, e, W, H));
    }
}

void TKitScrollText::Paint(TKitCanvas &Canvas)
{
    // painting_ guards against re-entry and tells composeFrame not to call update.
    if (IsLoading() || painting_)
        return;
    painting_ = true;
    Bevel()->PaintBevel(Canvas, TKitRect::FromQRect(rect()), Transparent());
    const QSize area = TextArea();
    // Recomposes when the frame is stale or the area changed size; the comparison uses the same
    // 1×1 minimum that composeFrame uses.
    if (!frameValid_ || frame_.size() != area.expandedTo(QSize(1, 1)))
        composeFrame();
    const int e = Bevel()->BevelExtend();
    // The copy crops the 1×1 minimum back to the real area.
    Canvas.Draw(e, e, frame_.copy(0, 0, area.width(), area.height()));
    if (IsDesigning() && !scroll_ && e == 0)
        KitDrawDesignOutline(Canvas, TKitRect::FromQRect(rect()));
    painting_ = false;
}

void TKitScrollText::changeEvent(QEvent *Event)
{
    TKitGraphicControl::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
        computeMetrics();
        InvalidateControl();
    }
}

void TKitScrollText::DefineProperties(TKitFiler &Filer)
{
    TKitGraphicControl::DefineProperties(Filer);
    Filer.DefineProperty(
        QStringLiteral("Lines"),
        [this](TKitReader &r) {
            QStringList lines;
            r.ReadListBegin();
            while (!r.EndOfList())
                lines.append(r.ReadString());
            r.ReadListEnd();
            SetLines(lines);
        },
        [this](TKitWriter &w) {
            w.WriteListBegin();
            for (const QString &line : lines_)
                w.WriteString(line);
            w.WriteListEnd();
        },
        lines_ != QStringList{QStringLiteral("TKitScrollText")});
}

void TKitScrollText::Loaded()
{
    TKitGraphicControl::Loaded();
    // The constructor already built a tmNormal timer, so only other modes need rebuilding here.
    if (timerMode_ != tmNormal)
        makeTimer();
    computeMetrics();
}
