#pragma once
// Dates and times as the kit keeps them: a double counting whole days from
// 30 December 1899 plus the elapsed fraction of the day, with the class
// library's encoding, decoding and formatting rules, and TKitDateTime, a
// settings object that stores one such value part by part.

#include "uikit/KitObject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Raises EKitConvertError "Ungültiges Argument zum Codieren des Datums" for
// a date that does not exist (years 1 to 9999).
double KitEncodeDate(int Year, int Month, int Day);
bool KitTryEncodeDate(int Year, int Month, int Day, double &Result);
// Raises EKitConvertError "Ungültiges Argument zum Codieren der Uhrzeit"
// for an hour of 24 or more, a minute or second of 60 or more, or 1000 ms
// or more.
double KitEncodeTime(int Hour, int Minute, int Second, int MSec);
bool KitTryEncodeTime(int Hour, int Minute, int Second, int MSec, double &Result);
void KitDecodeDate(double DateTime, int &Year, int &Month, int &Day);
void KitDecodeTime(double DateTime, int &Hour, int &Minute, int &Second, int &MSec);
// 1 = Sunday ... 7 = Saturday.
int KitDayOfWeek(double DateTime);
bool KitIsLeapYear(int Year);

double KitDateTimeFromQDateTime(const QDateTime &DateTime);
QDateTime KitDateTimeToQDateTime(double DateTime);
// The current local date and time.
double KitNow();

// Formats of the program's (German) settings.
struct TKitFormatSettings {
    QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');
    QChar DecimalSeparator = QLatin1Char(',');
    QString TimeAMString;
    QString TimePMString;
    QStringList ShortMonthNames;  // 12 entries from January
    QStringList LongMonthNames;
    QStringList ShortDayNames;    // 7 entries from Sunday
    QStringList LongDayNames;
};
const TKitFormatSettings &KitFormatSettings();

// The class library's date-time format syntax: d dd ddd dddd ddddd dddddd,
// m mm mmm mmmm (minutes right after an h), yy yyyy, h hh, n nn, s ss, z zzz,
// t tt, c, am/pm a/p ampm, / and : for the separators, quoted literals in
// '...' or "...".  An empty format means "c".
QString KitFormatDateTime(const QString &Format, double DateTime,
                          const TKitFormatSettings &Settings = KitFormatSettings());

// A settings object holding one date and time; its parts are its published
// properties (Day, Month, Year, Hour, Minute, Second), so a form stores a
// fixed date part by part.  No writer signals a change.
class TKitDateTime : public TKitObject
{
    KIT_CLASS(TKitDateTime, TKitObject)
public:
    TKitDateTime();  // 1 January 1990, 00:00:00

    static void DeclareProperties(TKitClassBuilder<TKitDateTime> &c);

    double Value() const { return value_; }
    void SetValue(double Value) { value_ = Value; }

    quint8 Day() const;
    quint8 Month() const;
    qint32 Year() const;
    quint8 Hour() const;
    quint8 Minute() const;
    quint8 Second() const;

    // A date part: the date from the new part and the other two, plus the
    // current hour, minute and second (the milliseconds are dropped).
    void SetDay(quint8 Value);
    void SetMonth(quint8 Value);
    void SetYear(qint32 Value);
    // A time part: the whole days, plus the time from the new part, the
    // other two and the current milliseconds.
    void SetHour(quint8 Value);
    void SetMinute(quint8 Value);
    void SetSecond(quint8 Value);

    void Assign(const TKitPersistent *Source) override;

    // Stored dates are read day, month, year: the three are taken in
    // together at the end, so that 29 February comes back whatever the
    // date before the reading was.
    void BeginPropertyRead() override;
    void EndPropertyRead(bool Apply) override;

private:
    void setDatePart(int which, int value);
    void setTimePart(int which, int value);
    double value_;
    bool reading_ = false;
    int readDate_[3] = {};
};
