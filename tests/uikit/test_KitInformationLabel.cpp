/*
 * Tests TKitInformationLabel: how ComposeText joins caption, tabs, colon and value, how the number
 * and date formats apply, which timer each info item gets, and when a tick repaints or re-sizes
 * the label. FakeLabel replaces InfoValue with a settable string and counts reads and paints. This
 * lets the tests drive ticks by hand and observe what each one causes.
 */
#include "uikit/KitApplication.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitStatusBar.h"
#include "uikit/KitTimers.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A label whose value the test sets, and which counts its paints.
class FakeLabel : public TKitInformationLabel
{
public:
    using TKitInformationLabel::TKitInformationLabel;
    QString value = QStringLiteral("12:00:00");
    int paints = 0;
    // Mutable because InfoValue is const; it counts how often the label fetches its value.
    mutable int reads = 0;

protected:
    QString InfoValue() const override
    {
        ++reads;
        return value;
    }
    void Paint(TKitCanvas &Canvas) override
    {
        ++paints;
        // Calls the base so that the label still paints normally.
        TKitInformationLabel::Paint(Canvas);
    }
};

} // namespace

TEST(KitInformationLabel, DigitMask)
{
    const struct {
        const char *value, *mask, *shown;
    } cases[] = {
        {"4321", "0.000", "4.321"}, {"45", "0.000", "0.045"}, {"4321", "0.0", "432.1"},
        {"1234567", "0.000", "1234.567"},  // digits beyond the mask stay as they are
        {"7", "000", "007"},                {"1234567", "0,000,000", "1,234,567"},
        {"", "0.0", "0.0"},                 {"12", "", "12"},
    };
    // Mask zeros take digits from the right: "45" in "0.000" fills the last two zeros and keeps
    // the others, giving 0.045. An empty value shows the mask itself, and an empty mask shows the
    // value unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(KitApplyDigitMask(QString::fromLatin1(c.value), QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.shown))
            << c.value << " " << c.mask;
}

TEST(KitInformationLabel, CaptionColonAndTabs)
{
    FakeLabel label;
    label.value = QStringLiteral("V");
    label.SetInfo(itProgName);
    const QString standard = GetInfoCaption(itProgName);
    const struct {
        bool standardCaption;
        const char *caption;
        int tabs, colon;
        QString shown;
    } cases[] = {
        {true, "", 1, -1, standard + "\tV"},
        {true, "", 0, 0, standard + ":V"},
        {true, "", 2, 2, standard + "\t\t:V"},
        {true, "", 2, 1, standard + "\t:\tV"},
        {false, "Uhr", 0, -1, "Uhr V"},
        {false, "Uhr", 0, 0, "Uhr: V"},
        {false, "", 0, -1, "V"},  // the value alone
        // The blank follows Caption even when the standard caption is shown.
        {true, "x", 0, -1, standard + " V"},
    };
    // The colon value is how many of the tabs come before the colon, so 2 tabs with colon 1 give
    // tab, colon, tab, and -1 leaves the colon out. A blank separates a non-empty Caption from the
    // value when no tab is inserted.
    for (const auto &c : cases) {
        label.SetUseStandardCaption(c.standardCaption);
        label.SetCaption(QString::fromLatin1(c.caption));
        label.SetInsertTabs(qint8(c.tabs));
        label.SetInsertColon(qint8(c.colon));
        EXPECT_EQ(label.ComposeText(false), c.shown) << c.caption << " " << c.tabs << " " << c.colon;
    }
}

TEST(KitInformationLabel, NumberFormatOnlyForNumericItems)
{
    FakeLabel label;
    label.value = QStringLiteral("4321");
    label.SetUseStandardCaption(false);
    label.SetInsertTabs(0);
    label.SetNumberFormat(QStringLiteral("0.000"));
    label.SetInfo(itMemSize);
    // The format is applied to the itMemSize value, but the itComputerName32 value is shown as it
    // is.
    EXPECT_EQ(label.ComposeText(false), QStringLiteral("4.321"));
    label.SetInfo(itComputerName32);
    EXPECT_EQ(label.ComposeText(false), QStringLiteral("4321"));
}

TEST(KitInformationLabel, TheClockShowsHoursMinutesSeconds)
{
    TKitInformationLabel clock;
    clock.SetUseStandardCaption(false);
    clock.SetInsertTabs(0);
    clock.SetDateTimeFormat(QStringLiteral("hh:mm:ss"));
    clock.SetInfo(itCurrentDateTime);
    // Sampling the time before and after ComposeText covers a second boundary that falls between
    // the two samples.
    const QTime before = QTime::currentTime();
    const QString shown = clock.ComposeText(false);
    const QTime after = QTime::currentTime();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(shown).hasMatch())
        << shown.toStdString();
    const QTime t = QTime::fromString(shown, QStringLiteral("hh:mm:ss"));
    EXPECT_TRUE(t == QTime(before.hour(), before.minute(), before.second()) ||
                t == QTime(after.hour(), after.minute(), after.second()))
        << shown.toStdString();
}

TEST(KitInformationLabel, TheItemDecidesTheTimer)
{
    TKitInformationLabel label;
    EXPECT_FALSE(label.Timer()->Enabled());
    const struct {
        TKitInfoType info;
        bool enabled;
        int interval;
    } cases[] = {{itCurrentDateTime, true, 1000}, {itNumLock, true, 250}, {itCapsLock, true, 250},
                 {itScroll, true, 250},           {itMemSize, false, -1}, {itCurrentDateTime, true, 1000}};
    // Lock-key items tick every 250 ms and the date and time every 1000 ms; itMemSize needs no
    // timer, so its interval is not checked.
    for (const auto &c : cases) {
        label.SetInfo(c.info);
        EXPECT_EQ(label.Timer()->Enabled(), c.enabled) << int(c.info);
        if (c.interval > 0) {
            EXPECT_EQ(label.Timer()->Interval(), c.interval) << int(c.info);
        }
    }
    // The pool ticks every 500 ms; back on an own timer 1000 ms, whatever
    // the item.
    label.SetInfo(itNumLock);
    label.SetUseGlobalTimer(true);
    EXPECT_TRUE(label.Timer()->UseGlobalTimer());
    EXPECT_EQ(label.Timer()->Interval(), 500);
    label.SetUseGlobalTimer(false);
    EXPECT_EQ(label.Timer()->Interval(), 1000);
}

TEST(KitInformationLabel, ATickRepaintsOnlyWhenTheTextChanged)
{
    QWidget form;
    auto *clock = new FakeLabel(&form);
    clock->SetAutoSize(false);
    clock->setGeometry(0, 0, 70, 17);
    clock->SetUseStandardCaption(false);
    clock->SetInsertTabs(0);
    clock->SetInfo(itCurrentDateTime);
    form.show();
    QApplication::processEvents();

    // The expected paints are 1, 0, 0, 1, 0, 1, which means a repaint comes only on ticks whose
    // value differs from the previous one.
    const char *values[] = {"12:00:00", "12:00:00", "12:00:00", "12:00:01", "12:00:01", "12:00:02"};
    QList<int> paintsAfter;
    for (const char *v : values) {
        clock->paints = 0;
        clock->value = QString::fromLatin1(v);
        // The tick is called directly, and processEvents then delivers any update it requested.
        clock->TimerTick();
        QApplication::processEvents();
        paintsAfter.append(clock->paints);
    }
    // The first tick sees a value it has not shown from a tick before.
    EXPECT_EQ(paintsAfter, (QList<int>{1, 0, 0, 1, 0, 1}));

    // Ticks do nothing while the item needs no timer.
    clock->SetInfo(itComputerName32);
    QApplication::processEvents();
    clock->paints = 0;
    clock->value = QStringLiteral("other");
    clock->TimerTick();
    QApplication::processEvents();
    EXPECT_EQ(clock->paints, 0);
}

TEST(KitInformationLabel, PooledTicksFollowThePoolsBeat)
{
    ASSERT_NE(KitApplication, nullptr);
    FakeLabel clock;
    clock.SetAutoSize(false);
    clock.SetInfo(itCurrentDateTime);
    clock.SetUseGlobalTimer(true);
    // A non-zero PoolId shows that the label joined the application's timer pool.
    ASSERT_NE(clock.Timer()->PoolId(), 0);
    // 500 ms on the 50 ms pool: one refresh every ten pool ticks.
    clock.reads = 0;
    for (int i = 0; i < 40; ++i)
        KitApplication->TimerPool()->Tick();
    // 40 pool ticks give 4 value reads, one per ten ticks; after the switch to itMemSize the next
    // 40 ticks read nothing.
    EXPECT_EQ(clock.reads, 4);
    clock.SetInfo(itMemSize);
    for (int i = 0; i < 40; ++i)
        KitApplication->TimerPool()->Tick();
    EXPECT_EQ(clock.reads, 4);
}

TEST(KitInformationLabel, AutoSizeMeasuresTheTextAndTheBarsGap)
{
    TKitStatusBar bar;
    auto *inBar = new FakeLabel(&bar);
    FakeLabel alone;
    for (FakeLabel *l : {inBar, &alone}) {
        l->value = QStringLiteral("12:00:00");
        l->SetUseStandardCaption(false);
        l->SetInsertTabs(0);
        l->SetInfo(itCurrentDateTime);
    }
    EXPECT_GT(alone.width(), 20);
    // Inside a status bar the label is 3 pixels wider than a standalone one, and just as high.
    EXPECT_EQ(inBar->width(), alone.width() + 3);
    EXPECT_EQ(inBar->height(), alone.height());
    // A lowered bevel adds its room on both sides.
    alone.Bevel()->SetStyleInner(bvLowered);
    const int before = alone.width();
    alone.SetDateTimeFormat(QStringLiteral("x"));  // any change re-sizes
    // A lowered inner bevel adds 1 pixel on each side, so the width becomes before + 2.
    EXPECT_EQ(alone.width(), before + 2);
}
