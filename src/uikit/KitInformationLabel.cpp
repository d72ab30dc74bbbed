/*
 * Shows a caption and one live value as a single text: ComposeText builds the caption, optional
 * colon and tabs, then the value from InfoValue, with the digit mask applied to numeric items.
 * Each setter that changes the text calls infoChanged, which re-sizes the control through
 * AdjustBounds when AutoSize is on and then repaints; Paint composes the text again and draws it
 * inside the bevel. For the lock keys and the clock, SetInfo runs the timer, and each tick
 * composes the text only to compare the value with lastValue_, re-sizing and repainting when it
 * differs.
 */
#include "uikit/KitInformationLabel.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitDateTime.h"
#include "uikit/KitStatusBar.h"
#include "uikit/KitTimers.h"

// Every item not listed returns false, including the lock keys and the clock, so NumberFormat
// neither masks them nor re-lays them out when it changes.
bool KitIsNumericInfo(TKitInfoType Info)
{
    switch (Info) {
    case itCurrentDiskFree32:
    case itCurrentDiskSize32:
    case itVersion:
    case itColorDepth:
    case itScreenSaverDelay:
    case itMemSize:
    case itFreeSysRes:
    case itFreeGDIRes:
    case itFreeUserRes:
    case itMajorVerNr32:
    case itBuildNr32:
    case itMemLoaded32:
    case itMemFree32:
    case itMemPageFree32:
    case itMemPageTotal32:
    case itMemVirtFree32:
    case itMemVirtTotal32:
    case itPlatformID32:
    case itProcessorCont32:
    case itDOSVersion:
    case itCPUSpeed:
        return true;
    default:
        return false;
    }
}

// The cursor starts after the last digit, so a trailing unit stays in place: "4321 KB" with
// "0.000" gives "4.321 KB". A "0" consumes only a digit directly left of the cursor and never
// crosses a non-digit in the value: "1.5" with "00" gives "1.05". A value without digits gets the
// whole mask in front of it, zeros included.
QString KitApplyDigitMask(const QString &Value, const QString &Mask)
{
    QString v = Value;
    qsizetype cursor = v.size();
    while (cursor > 0 && !v.at(cursor - 1).isDigit())
        --cursor;
    for (qsizetype m = Mask.size() - 1; m >= 0; --m) {
        const bool digitLeft = cursor > 0 && v.at(cursor - 1).isDigit();
        if (Mask.at(m) == QLatin1Char('0')) {
            if (digitLeft)
                --cursor;
            else
                v.insert(cursor, QLatin1Char('0'));
        } else {
            v.insert(cursor, Mask.at(m));
        }
    }
    return v;
}

namespace {
// These are exactly the items for which SetInfo runs the timer; only their ticks are checked
// against lastValue_.
bool ticksOnChange(TKitInfoType Info)
{
    return Info == itNumLock || Info == itCapsLock || Info == itScroll || Info == itCurrentDateTime;
}
} // namespace

KIT_IMPLEMENT_CLASS(TKitInformationLabel)

void TKitInformationLabel::DeclareProperties(TKitClassBuilder<TKitInformationLabel> &c)
{
    c.Enum("Info", &TKitInformationLabel::Info, &TKitInformationLabel::SetInfo, KitInfoTypeNames())
        .Default(itUser);
    // Font3D and Bevel are registered without a setter: the owned objects are edited in place and
    // report changes through their OnChange.
    c.Object("Font3D", &TKitInformationLabel::Font3D);
    c.Integer("InsertTabs", &TKitInformationLabel::InsertTabs, &TKitInformationLabel::SetInsertTabs).Default(1);
    c.Integer("DividerValue", &TKitInformationLabel::DividerValue, &TKitInformationLabel::SetDividerValue)
        .Default(0);
    c.Boolean("UseStandardCaption", &TKitInformationLabel::UseStandardCaption,
              &TKitInformationLabel::SetUseStandardCaption)
        .Default(true);
    c.Integer("InsertColon", &TKitInformationLabel::InsertColon, &TKitInformationLabel::SetInsertColon)
        .Default(-1);
    c.Object("Bevel", &TKitInformationLabel::Bevel);
    // No default is declared here; the constructor seeds the format with the short date format of
    // KitFormatSettings.
    c.String("DateTimeFormat", &TKitInformationLabel::DateTimeFormat, &TKitInformationLabel::SetDateTimeFormat);
    c.String("NumberFormat", &TKitInformationLabel::NumberFormat, &TKitInformationLabel::SetNumberFormat);
    c.Boolean("UseGlobalTimer", &TKitInformationLabel::UseGlobalTimer, &TKitInformationLabel::SetUseGlobalTimer)
        .Default(false);
}

TKitInformationLabel::TKitInformationLabel(QObject *Owner)
    : TKitBaseLabel(Owner), font3D_(std::make_unique<TKit3DCaption>()), bevel_(std::make_unique<TKitBevel>()),
      dateTimeFormat_(KitFormatSettings().ShortDateFormat)
{
    // A change in either owned object only repaints; the size is not recomputed.
    font3D_->OnChange = [this](TKitPersistent *) { InvalidateControl(); };
    bevel_->OnChange = [this](TKitPersistent *) { InvalidateControl(); };
    // The callback runs TimerTick; SetInfo and SetUseGlobalTimer later decide the interval and
    // whether the timer runs.
    timer_ = std::make_unique<TKitTimer>(1000, false, false, [this](TKitTimer *) { TimerTick(); });
    AdjustBounds();
}

TKitInformationLabel::~TKitInformationLabel()
{
    // Destroying runs first and the timer goes next, so no tick reaches the label from here on;
    // the OnChange lambdas capture this and are cleared before font3D_ and bevel_ are destroyed
    // with the members.
    Destroying();
    timer_.reset();
    font3D_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

// Re-size first, so the repaint uses the new bounds.
void TKitInformationLabel::infoChanged()
{
    AdjustBounds();
    InvalidateControl();
}

void TKitInformationLabel::SetInfo(TKitInfoType Value)
{
    if (info_ == Value)
        return;
    info_ = Value;
    // While designing, the timer stays off even for the lock keys and the clock.
    if (IsDesigning()) {
        timer_->SetEnabled(false);
    } else if (Value == itNumLock || Value == itCapsLock || Value == itScroll) {
        timer_->SetInterval(250);
        timer_->SetEnabled(true);
    } else if (Value == itCurrentDateTime) {
        timer_->SetInterval(1000);
        timer_->SetEnabled(true);
    } else {
        timer_->SetEnabled(false);
    }
    // With lastValue_ empty, the first tick of the new item counts as a change unless its value is
    // itself empty.
    lastValue_.clear();
    infoChanged();
}

void TKitInformationLabel::SetInsertTabs(qint8 Value)
{
    if (insertTabs_ == Value)
        return;
    insertTabs_ = Value;
    infoChanged();
}

void TKitInformationLabel::SetDividerValue(int Value)
{
    if (dividerValue_ == Value)
        return;
    dividerValue_ = Value;
    infoChanged();
}

void TKitInformationLabel::SetUseStandardCaption(bool Value)
{
    if (useStandardCaption_ == Value)
        return;
    useStandardCaption_ = Value;
    infoChanged();
}

void TKitInformationLabel::SetInsertColon(qint8 Value)
{
    if (insertColon_ == Value)
        return;
    insertColon_ = Value;
    infoChanged();
}

void TKitInformationLabel::SetDateTimeFormat(const QString &Value)
{
    if (dateTimeFormat_ == Value)
        return;
    dateTimeFormat_ = Value;
    // InfoValue passes the format along for every item; for items other than the clock, the new
    // format shows at the next re-layout or paint.
    if (info_ == itCurrentDateTime)
        infoChanged();
}

void TKitInformationLabel::SetNumberFormat(const QString &Value)
{
    if (numberFormat_ == Value)
        return;
    numberFormat_ = Value;
    if (KitIsNumericInfo(info_))
        infoChanged();
}

void TKitInformationLabel::SetAlignment(TKitAlignment Value)
{
    if (Value == Alignment())
        return;
    // The base setter runs before infoChanged, so the re-size measures with the new alignment.
    TKitBaseLabel::SetAlignment(Value);
    infoChanged();
}

bool TKitInformationLabel::UseGlobalTimer() const { return timer_->UseGlobalTimer(); }

void TKitInformationLabel::SetUseGlobalTimer(bool Value)
{
    if (Value == timer_->UseGlobalTimer())
        return;
    timer_->SetUseGlobalTimer(Value);
    // This replaces the interval SetInfo chose: lock keys at 250 ms move to 500 ms. A later
    // SetInfo sets 250 or 1000 ms again.
    timer_->SetInterval(Value ? 500 : 1000);
}

// Virtual, so a subclass can supply its own value; the base passes the divider and the date format
// to GetInfoText.
QString TKitInformationLabel::InfoValue() const { return GetInfoText(info_, dividerValue_, dateTimeFormat_); }

QString TKitInformationLabel::ComposeText(bool FromTimer, bool *Changed)
{
    QString text = useStandardCaption_ ? GetInfoCaption(info_) : Caption();
    if (insertColon_ == 0)
        text += QLatin1Char(':');
    // With InsertTabs 2 and InsertColon 1 the caption is followed by "\t:\t"; with InsertColon 0
    // by ":\t\t"; a colon index above InsertTabs adds no colon.
    for (int n = 1; n <= insertTabs_; ++n) {
        text += QLatin1Char('\t');
        if (insertColon_ == n)
            text += QLatin1Char(':');
    }
    if (insertTabs_ == 0 && !Caption().isEmpty())
        text += QLatin1Char(' ');
    QString value = InfoValue();
    bool changed = true;
    // Only timer ticks of ticking items read or update lastValue_; calls from layout and paint
    // always report a change and leave it untouched.
    if (FromTimer && ticksOnChange(info_)) {
        if (value == lastValue_)
            changed = false;
        else
            lastValue_ = value;
    }
    // The mask is applied after the comparison, so lastValue_ holds the unmasked value.
    if (KitIsNumericInfo(info_) && !numberFormat_.isEmpty())
        value = KitApplyDigitMask(value, numberFormat_);
    if (Changed)
        *Changed = changed;
    return text + value;
}

void TKitInformationLabel::TimerTick()
{
    // TimerTick is public and may be called while the timer is off; it then does nothing.
    if (!timer_->Enabled())
        return;
    bool changed = false;
    // The text is composed only to detect a change; AdjustBounds and Paint compose it again.
    ComposeText(true, &changed);
    if (!changed)
        return;
    AdjustBounds();
    InvalidateControl();
}

int TKitInformationLabel::barGap() const
{
    // Inside a status bar, the bar's control gap widens the label in AdjustBounds and shifts its
    // drawing right in Paint; elsewhere the gap is 0.
    const auto *bar = qobject_cast<const TKitCustomStatusBar *>(parentWidget());
    return bar ? bar->ControlGapQuery() : 0;
}

quint32 TKitInformationLabel::textFlags() const
{
    quint32 f = DT_EXPANDTABS | DT_WORDBREAK | KitAlignmentTextFlags(Alignment()) | TextOptionFlags();
    if (!MultiLine())
        f |= DT_SINGLELINE;
    if (!ShowAccelChar())
        f |= DT_NOPREFIX;
    if (layoutDirection() == Qt::RightToLeft)
        f |= DT_RTLREADING;
    return f;
}

void TKitInformationLabel::AdjustBounds()
{
    // Skipped while the control is being read or loaded; Loaded calls it once loading ends.
    if (!AutoSize() || IsReading() || IsLoading())
        return;
    TKitCanvas canvas;
    // Measuring starts from the current size, at least 1×1; the new size is taken from r after
    // CalcTextRectOnCanvas, with the bar gap added to the width.
    TKitRect r = KitRect(0, 0, std::max(1, width()), std::max(1, height()));
    CalcTextRectOnCanvas(canvas, ComposeText(false), font3D_.get(), textFlags(), bevel_->BevelExtend(),
                         ShowAccelChar(), MultiLine(), font(), r);
    resize(r.Width() + barGap(), r.Height());
}

void TKitInformationLabel::Loaded()
{
    TKitBaseLabel::Loaded();
    AdjustBounds();
}

void TKitInformationLabel::Paint(TKitCanvas &Canvas)
{
    // Composed without FromTimer, so painting never changes lastValue_.
    const QString text = ComposeText(false);
    TKitCanvasSaver saver(Canvas);
    if (!Transparent()) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = Color();
        Canvas.FillRect(TKitRect::FromQRect(rect()));
    }
    TKitRect r = TKitRect::FromQRect(rect());
    r.Left += barGap();
    // PaintBevel returns the area left inside the bevel, which is where the text is drawn.
    TKitRect inner = bevel_->PaintBevel(Canvas, r, Transparent());
    const quint32 flags = textFlags();
    if (MultiLine() && Alignment() > agTopRight) {
        TKitRect placed;
        CalcAlignedTextRect(Alignment(), text, font3D_.get(), placed, flags, ShowAccelChar(), true, font(), inner);
        inner = placed;
    }
    // The background and bevel are still drawn when the text is hidden.
    if (!TextVisible())
        return;
    Canvas.Brush.Color = Color();
    Canvas.Font = font();
    Canvas.FontColor = clWindowText;
    Draw3DText(Canvas, text, font3D_.get(), nullptr, isEnabled() ? dsfEnabled : 0, flags, inner);
}
