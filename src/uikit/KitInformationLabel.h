#pragma once
// A label that shows one item of system or program information (Info),
// optionally after a caption, and keeps it current with a timer of its own:
// the lock keys are polled every 250 ms, the clock (itCurrentDateTime) every
// second.  A tick repaints the label only when the shown value changed.
//
//     auto *clock = new TKitInformationLabel(panel);
//     clock->SetUseStandardCaption(false);
//     clock->SetInsertTabs(0);
//     clock->SetDateTimeFormat(QStringLiteral("hh:mm:ss"));
//     clock->SetInfo(itCurrentDateTime);   // starts the one-second tick

#include "uikit/Kit3DCaption.h"
#include "uikit/KitControls.h"
#include "uikit/KitSystemInfo.h"

#include <memory>

class TKitTimer;

// Whether the digit mask applies to the item.
bool KitIsNumericInfo(TKitInfoType Info);
// Applies a digit mask to Value, read from the mask's last character to its
// first: a "0" passes one digit (or puts a "0" in front when none is left),
// any other character is put between the digits there.  "0.000" makes 4321
// "4.321" and 45 "0.045"; digits beyond the mask's reach stay as they are.
QString KitApplyDigitMask(const QString &Value, const QString &Mask);

class TKitInformationLabel : public TKitBaseLabel
{
    Q_OBJECT
    KIT_CLASS(TKitInformationLabel, TKitBaseLabel)
public:
    explicit TKitInformationLabel(QObject *Owner = nullptr);
    ~TKitInformationLabel() override;

    static void DeclareProperties(TKitClassBuilder<TKitInformationLabel> &c);

    TKitInfoType Info() const { return info_; }
    // The lock keys tick every 250 ms, the clock every second, anything
    // else not at all.
    void SetInfo(TKitInfoType Value);
    TKit3DCaption *Font3D() const { return font3D_.get(); }
    void SetFont3D(const TKit3DCaption *Value) { font3D_->Assign(Value); }
    // Tab characters between caption and value.
    qint8 InsertTabs() const { return insertTabs_; }
    void SetInsertTabs(qint8 Value);
    // Divisor for the size items.
    int DividerValue() const { return dividerValue_; }
    void SetDividerValue(int Value);
    // The caption is Info's standard name instead of Caption.
    bool UseStandardCaption() const { return useStandardCaption_; }
    void SetUseStandardCaption(bool Value);
    // 0: a colon right after the caption; n: after the n-th tab; -1: none.
    qint8 InsertColon() const { return insertColon_; }
    void SetInsertColon(qint8 Value);
    TKitBevel *Bevel() const { return bevel_.get(); }
    void SetBevel(const TKitBevel *Value) { bevel_->Assign(Value); }
    QString DateTimeFormat() const { return dateTimeFormat_; }
    void SetDateTimeFormat(const QString &Value);
    QString NumberFormat() const { return numberFormat_; }
    void SetNumberFormat(const QString &Value);
    void SetAlignment(TKitAlignment Value) override;
    // The shared timer pool (500 ms) instead of an own timer (1000 ms).
    bool UseGlobalTimer() const;
    void SetUseGlobalTimer(bool Value);

    // The refresh timer.
    const TKitTimer *Timer() const { return timer_.get(); }

    // The text shown: caption, colon and tabs as set, then the value.  A
    // tick (FromTimer) of a lock key or the clock reports Changed false
    // when the value is the one shown last.
    QString ComposeText(bool FromTimer, bool *Changed = nullptr);
    // One tick of the refresh timer: re-size and repaint when the text
    // changed.
    void TimerTick();

    void AdjustBounds() override;
    void Loaded() override;

protected:
    // The value of Info now.
    virtual QString InfoValue() const;
    void Paint(TKitCanvas &Canvas) override;

private:
    quint32 textFlags() const;
    int barGap() const;
    void infoChanged();

    TKitInfoType info_ = itUser;
    std::unique_ptr<TKit3DCaption> font3D_;
    qint8 insertTabs_ = 1;
    int dividerValue_ = 0;
    bool useStandardCaption_ = true;
    qint8 insertColon_ = -1;
    std::unique_ptr<TKitBevel> bevel_;
    QString dateTimeFormat_;
    QString numberFormat_;
    std::unique_ptr<TKitTimer> timer_;
    QString lastValue_;
};
