/*
 * Tests check the helpers that turn a calendar date and a clock time into one double, and the
 * TKitDateTime object built on them. In that double the whole part counts days from 30 December
 * 1899 and the fraction is the time of day. The tests run in this order: encoding, decoding and
 * weekdays; the errors raised for parts out of range; the object's part setters, notices, copying
 * and stored properties; and last, the output of format strings. The expected texts use German
 * month and day names and "." as the date separator.
 */
#include "uikit/KitDateTime.h"
#include "uikit/KitErrors.h"
#include "uikit/KitStreaming.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KitDateTime, EncodingAndDecoding)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and each later day adds one.
    EXPECT_EQ(KitEncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(KitEncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(KitEncodeDate(1990, 1, 1), 32874.0);
    EXPECT_EQ(KitEncodeDate(2000, 2, 29), 36585.0);
    // Six hours is a quarter of a day, so 18:00 is 0.75.
    EXPECT_DOUBLE_EQ(KitEncodeTime(18, 0, 0, 0), 0.75);
    int y, m, d, h, n, s, ms;
    // The whole days of the date and the fraction of the time add into one value, and decoding
    // splits them back down to the millisecond 999.
    const double v = KitEncodeDate(2024, 2, 29) + KitEncodeTime(23, 59, 58, 999);
    KitDecodeDate(v, y, m, d);
    KitDecodeTime(v, h, n, s, ms);
    EXPECT_EQ(QList<int>({y, m, d, h, n, s, ms}), QList<int>({2024, 2, 29, 23, 59, 58, 999}));
    // Weekdays are numbered with Sunday as 1, so a Thursday gives 5.
    EXPECT_EQ(KitDayOfWeek(KitEncodeDate(2024, 2, 29)), 5);  // a Thursday
    // Before 1899 the fraction still counts from midnight.
    KitDecodeDate(-1.25, y, m, d);
    // -1.25 is day -1 (29 December 1899) plus a quarter day after its midnight, which is 6
    // o'clock. The fraction is not counted back from the day.
    KitDecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(QList<int>({y, m, d, h}), QList<int>({1899, 12, 29, 6}));
}

TEST(KitDateTime, InvalidPartsRaise)
{
    // Each date has one part out of range: 29 February in 1990, 31 April, year 0, year 10000,
    // month 13 and day 0.
    const struct {
        int y, m, d;
    } dates[] = {{1990, 2, 29}, {2001, 4, 31}, {0, 1, 1}, {10000, 1, 1}, {1990, 13, 1}, {1990, 1, 0}};
    for (const auto &c : dates) {
        try {
            KitEncodeDate(c.y, c.m, c.d);
            // This line is reached only if encoding did not throw, and the failure names the date
            // that got through.
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EKitConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ungültiges Argument zum Codieren des Datums"));
        }
    }
    // 2000 is divisible by 400, so it is a leap year and its 29 February is accepted.
    EXPECT_NO_THROW(KitEncodeDate(2000, 2, 29));
    // Hours run 0..23, minutes and seconds 0..59 and milliseconds 0..999. One past the top of any
    // of them raises.
    EXPECT_THROW(KitEncodeTime(24, 0, 0, 0), EKitConvertError);
    EXPECT_THROW(KitEncodeTime(0, 60, 0, 0), EKitConvertError);
    EXPECT_THROW(KitEncodeTime(0, 0, 60, 0), EKitConvertError);
    try {
        // The time error carries its own message, separate from the date one.
        KitEncodeTime(0, 0, 0, 1000);
        FAIL();
    } catch (const EKitConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültiges Argument zum Codieren der Uhrzeit"));
    }
}

TEST(KitDateTime, TheObjectsParts)
{
    // A default object holds 1 January 1990 at midnight, and that value writes no properties.
    TKitDateTime t;
    EXPECT_EQ(t.Day(), 1);
    EXPECT_EQ(t.Month(), 1);
    EXPECT_EQ(t.Year(), 1990);
    EXPECT_EQ(t.Hour(), 0);
    EXPECT_TRUE(KitWriteProperties(&t).empty());

    int notices = 0;
    t.OnChange = [&](TKitPersistent *) { ++notices; };
    t.SetValue(KitEncodeDate(2010, 6, 15) + KitEncodeTime(10, 20, 30, 400));
    // Setting one time part re-encodes the time and keeps the others, so 10:20:30.400 becomes
    // 10:45:30.400.
    t.SetMinute(45);  // keeps the milliseconds
    int h, n, s, ms;
    KitDecodeTime(t.Value(), h, n, s, ms);
    EXPECT_EQ(QList<int>({h, n, s, ms}), QList<int>({10, 45, 30, 400}));
    const double before = t.Value();
    t.SetDay(15);  // the current value: untouched, milliseconds included
    EXPECT_EQ(t.Value(), before);
    t.SetYear(2011);  // a date part drops them
    KitDecodeTime(t.Value(), h, n, s, ms);
    EXPECT_EQ(QList<int>({h, n, s, ms}), QList<int>({10, 45, 30, 0}));
    EXPECT_EQ(t.Year(), 2011);
    EXPECT_EQ(notices, 0);  // no writer signals a change

    const double kept = t.Value();
    // Day 15 still fits February. Day 30 then does not exist and hour 24 is out of range, and each
    // refused setter leaves the value as it was.
    t.SetMonth(2);
    EXPECT_THROW(t.SetDay(30), EKitConvertError);
    EXPECT_THROW(t.SetHour(24), EKitConvertError);
    EXPECT_EQ(t.Day(), 15);
    // The value differs from kept only because of the accepted month change.
    EXPECT_NE(t.Value(), kept);

    TKitDateTime copy;
    // Assign copies the other object's whole value, time included.
    copy.Assign(&t);
    EXPECT_EQ(copy.Value(), t.Value());
}

TEST(KitDateTime, StoredDatesReadBackWhateverTheOrder)
{
    // Builds one stream property that holds an integer under the given name.
    auto prop = [](const char *name, int value) {
        return TKitStreamProperty{QString::fromLatin1(name), TKitStreamValue::FromInteger(value)};
    };
    TKitDateTime leap;
    leap.SetYear(2000);
    leap.SetMonth(2);
    leap.SetDay(29);
    leap.SetHour(13);
    // What the object stores of itself (day, month, year) loads into an
    // object that holds another date, and in any order.
    const std::vector<TKitStreamProperty> stored = KitWriteProperties(&leap);
    // Three orders are fed in: what leap wrote, year first, and month first with year last. Each
    // must rebuild leap's value.
    for (const std::vector<TKitStreamProperty> &props :
         {stored,
          std::vector<TKitStreamProperty>{prop("Year", 2000), prop("Month", 2), prop("Day", 29), prop("Hour", 13)},
          std::vector<TKitStreamProperty>{prop("Month", 2), prop("Hour", 13), prop("Day", 29), prop("Year", 2000)}}) {
        TKitDateTime t;
        t.SetMonth(4);
        t.SetDay(30);
        KitReadProperties(&t, props);
        EXPECT_EQ(t.Value(), leap.Value());
    }

    // A date that does not exist is refused and leaves the value alone; the
    // object takes direct changes one at a time again afterwards.
    TKitDateTime t;
    const double before = t.Value();
    // 30 February is refused in any year, and 29 February 1999 because 1999 is no leap year. Both
    // failed reads leave the value as it was.
    EXPECT_THROW(KitReadProperties(&t, {prop("Day", 30), prop("Month", 2), prop("Year", 2000)}), EKitConvertError);
    EXPECT_EQ(t.Value(), before);
    EXPECT_THROW(KitReadProperties(&t, {prop("Day", 29), prop("Month", 2), prop("Year", 1999)}), EKitConvertError);
    EXPECT_EQ(t.Value(), before);
    // After a failed read the setters work part by part again, so the object's own year, 1990,
    // decides.
    t.SetMonth(2);
    EXPECT_THROW(t.SetDay(29), EKitConvertError);  // 1990 has no 29 February
    t.SetDay(28);
    EXPECT_EQ(t.Day(), 28);
}

TEST(KitDateTime, Formatting)
{
    // The value is Friday 7 March 2003 at 14:05:09.042.
    const double v = KitEncodeDate(2003, 3, 7) + KitEncodeTime(14, 5, 9, 42);
    // The table shows these rules. mm is the minute right after an h and the month elsewhere. nn
    // is always the minute. Quoted text is copied as it is. Both "c" and an empty format give the
    // date and then the time. Characters with no meaning, such as brackets, pass through.
    const struct {
        const char *format;
        const char *text;
    } cases[] = {
        {"hh:mm:ss", "14:05:09"},        // mm right after h is the minute
        {"h:m", "14:5"},
        {"dd.mm.yyyy", "07.03.2003"},
        {"d/m/yy", "7.3.03"},            // the date separator
        {"hh:nn", "14:05"},
        {"mmm mmmm", "Mrz März"},
        {"ddd dddd", "Fr Freitag"},
        {"ddddd", "07.03.2003"},
        {"dddddd", "Freitag, 7. März 2003"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"zzz z", "042 42"},
        {"h:nn am/pm", "2:05 pm"},
        {"h:nn AM/PM", "2:05 PM"},
        {"h a/p", "2 p"},
        {"'hh' \"mm\" hh", "hh mm 14"},
        {"c", "07.03.2003 14:05:09"},
        {"", "07.03.2003 14:05:09"},
        {"yyyy-mm-dd hh:mm", "2003-03-07 14:05"},
        {"[x]", "[x]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KitFormatDateTime(QString::fromUtf8(c.format), v), QString::fromUtf8(c.text)) << c.format;
    // When the time is exactly midnight, "c" leaves out the time and shows only the date.
    EXPECT_EQ(KitFormatDateTime(QStringLiteral("c"), KitEncodeDate(2003, 3, 7)), QStringLiteral("07.03.2003"));
    // In 12-hour form midnight shows as 12 am, not 0.
    EXPECT_EQ(KitFormatDateTime(QStringLiteral("hh am/pm"), KitEncodeDate(2003, 3, 7)), QStringLiteral("12 am"));
}

} // namespace
