/*
 * Converts between calendar dates and times and a double that counts days from 30 December 1899,
 * with the time of day as its fraction, formats such values from a pattern, and implements
 * TKitDateTime. Encoding goes through daysFromCivil plus a fixed offset. Every decoder runs split
 * first, so the date, time and weekday of one value agree on the same rounded millisecond.
 * DateFormatter decodes once in its constructor, then walks the pattern, recursing into the
 * settings' own formats. TKitDateTime keeps a single double, rebuilds it in each part setter, and
 * buffers date parts between BeginPropertyRead and EndPropertyRead.
 */
#include "uikit/KitDateTime.h"

#include "uikit/KitErrors.h"

#include <cmath>

namespace {
constexpr qint64 MSecsPerDay = 86400000;
// Added to a day count from 1970 it gives the kit's day number, so 1 January 1970 encodes as
// 25569.0.
constexpr qint64 DaysTo1970 = 25569;  // from 30 December 1899 to 1 January 1970

// Days since 1 January 1970 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Starts the year in March so the leap day comes last; doy then counts days from 1 March.
    // Traced for 1 January 1970: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097
    // + 135080 - 719468 is 0.
    y -= m <= 2;
    // Floors the division for negative years, so the 400-year eras also hold before year 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, int &year, int &month, int &day)
{
    // Inverse of daysFromCivil: 719468 moves the origin to 1 March of year 0, then era, year of
    // era and March-based day are taken off in turn; March-based months 10 and 11 are January and
    // February of the following year, hence the year adjustment.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must already be 1 to 12; KitTryEncodeDate tests it first, and its || chain stops at
    // the first failing test.
    return month == 2 && KitIsLeapYear(year) ? 29 : days[month - 1];
}

// The value split as the class library does: whole milliseconds rounded,
// the date by truncation, the time of day as the distance from midnight.
void split(double dateTime, qint64 &days, qint64 &msOfDay)
{
    // Rounding before splitting lets a value just under a day boundary carry over: 0.9999999999
    // gives 86400000 ms, so days 1 and msOfDay 0. Division truncates towards zero and the
    // remainder comes from the absolute value, so -1.25 gives days -1 at 06:00, and -0.5 gives day
    // 0 at 12:00.
    const qint64 total = qint64(std::nearbyint(dateTime * double(MSecsPerDay)));
    days = total / MSecsPerDay;
    msOfDay = (total < 0 ? -total : total) % MSecsPerDay;
}
} // namespace

bool KitIsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

bool KitTryEncodeDate(int Year, int Month, int Day, double &Result)
{
    // Days past the month's length fail too, so 29 February exists only in leap years.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > daysInMonth(Year, Month))
        return false;
    Result = double(daysFromCivil(Year, Month, Day) + DaysTo1970);
    return true;
}

double KitEncodeDate(int Year, int Month, int Day)
{
    double r = 0;
    // Wraps the Try variant, so both accept exactly the same dates.
    if (!KitTryEncodeDate(Year, Month, Day, r))
        throw EKitConvertError(KitMessages::InvalidDate());
    return r;
}

bool KitTryEncodeTime(int Hour, int Minute, int Second, int MSec, double &Result)
{
    if (Hour < 0 || Hour >= 24 || Minute < 0 || Minute >= 60 || Second < 0 || Second >= 60 || MSec < 0
        || MSec >= 1000)
        return false;
    // Counts milliseconds since midnight in 64 bits and divides by a day's length: 12:00:00.000
    // gives 43200000 / 86400000 = 0.5.
    Result = double(((qint64(Hour) * 60 + Minute) * 60 + Second) * 1000 + MSec) / double(MSecsPerDay);
    return true;
}

double KitEncodeTime(int Hour, int Minute, int Second, int MSec)
{
    double r = 0;
    if (!KitTryEncodeTime(Hour, Minute, Second, MSec, r))
        throw EKitConvertError(KitMessages::InvalidTime());
    return r;
}

void KitDecodeDate(double DateTime, int &Year, int &Month, int &Day)
{
    qint64 days = 0, ms = 0;
    split(DateTime, days, ms);
    // The date comes from the truncated day count, so the fraction never moves the day; a value
    // before 1 January of year 1 reports all three parts as 0.
    civilFromDays(days - DaysTo1970, Year, Month, Day);
    if (Year < 1) {
        Year = 0;
        Month = 0;
        Day = 0;
    }
}

void KitDecodeTime(double DateTime, int &Hour, int &Minute, int &Second, int &MSec)
{
    qint64 days = 0, ms = 0;
    split(DateTime, days, ms);
    // Worked example: 45296789 ms since midnight gives 12 h, 34 min, 56 s and 789 ms.
    MSec = int(ms % 1000);
    Second = int(ms / 1000 % 60);
    Minute = int(ms / 60000 % 60);
    Hour = int(ms / 3600000);
}

int KitDayOfWeek(double DateTime)
{
    qint64 days = 0, ms = 0;
    split(DateTime, days, ms);
    // 30 December 1899 was a Saturday (7).
    qint64 r = (days + 6) % 7;
    if (r < 0)
        r += 7;
    return int(r) + 1;
}

double KitDateTimeFromQDateTime(const QDateTime &DateTime)
{
    const QDate d = DateTime.date();
    const QTime t = DateTime.time();
    // Uses the date and time fields as the QDateTime holds them, with milliseconds since midnight
    // as the fraction.
    return double(daysFromCivil(d.year(), d.month(), d.day()) + DaysTo1970)
           + double(t.msecsSinceStartOfDay()) / double(MSecsPerDay);
}

QDateTime KitDateTimeToQDateTime(double DateTime)
{
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    // Both decoders round alike, so a time rounding up to midnight also advances the date.
    KitDecodeDate(DateTime, y, m, d);
    KitDecodeTime(DateTime, h, n, s, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

double KitNow() { return KitDateTimeFromQDateTime(QDateTime::currentDateTime()); }

const TKitFormatSettings &KitFormatSettings()
{
    // Built once, on the first call. Only the name lists are filled in; formats and separators
    // keep the struct's defaults, and the AM and PM strings stay empty. Day names start at Sunday
    // to match KitDayOfWeek's 1 to 7.
    static const TKitFormatSettings settings = [] {
        TKitFormatSettings s;
        s.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mrz"),
                             QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                             QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                             QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
        s.LongMonthNames = {QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),
                            QStringLiteral("April"),     QStringLiteral("Mai"),     QStringLiteral("Juni"),
                            QStringLiteral("Juli"),      QStringLiteral("August"),  QStringLiteral("September"),
                            QStringLiteral("Oktober"),   QStringLiteral("November"), QStringLiteral("Dezember")};
        s.ShortDayNames = {QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                           QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};
        s.LongDayNames = {QStringLiteral("Sonntag"),    QStringLiteral("Montag"),  QStringLiteral("Dienstag"),
                          QStringLiteral("Mittwoch"),   QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                          QStringLiteral("Samstag")};
        return s;
    }();
    return settings;
}

// ---------------------------------------------------------------------------
// Formatting

namespace {
// Holds the decoded parts and the output of one formatting call; it refers to the settings rather
// than copying them, so it must not outlive them.
class DateFormatter
{
public:
    DateFormatter(double value, const TKitFormatSettings &settings) : value_(value), fs_(settings)
    {
        KitDecodeDate(value, year_, month_, day_);
        KitDecodeTime(value, hour_, minute_, second_, msec_);
    }

    QString run(const QString &format)
    {
        append(format.isEmpty() ? QStringLiteral("C") : format, 0);
        return out_;
    }

private:
    void number(int value, int digits)
    {
        // Pads with zeros to at least digits places; width 1 means no padding, so m prints 3 and
        // mm prints 03.
        out_ += QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
    }

    static bool startsWithCi(const QString &s, qsizetype at, const char *what)
    {
        const QLatin1String w(what);
        // mid clips at the string's end, so a tail shorter than what simply fails to match.
        return s.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
    }

    // Whether an am/pm marker follows before the next hour and outside
    // quotes: then hours count from 1 to 12.
    static bool twelveHourClock(const QString &f, qsizetype from)
    {
        bool quoted = false;
        QChar quote;
        // The first unquoted a decides; an h found first means 24-hour counting. So in hh:nn am/pm
        // the hour is 12-hour, but in hh aaaa it is not.
        for (qsizetype p = from; p < f.size(); ++p) {
            const QChar c = f[p];
            if (quoted) {
                if (c == quote)
                    quoted = false;
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quoted = true;
                quote = c;
            } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
                return startsWithCi(f, p, "am/pm") || startsWithCi(f, p, "a/p") || startsWithCi(f, p, "ampm");
            } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
                return false;
            }
        }
        return false;
    }

    // Level 0 is the caller's format. Runs of five or more d, t and c render the settings' formats
    // at level 1; anything in those that would nest again prints nothing.
    void append(const QString &f, int level)
    {
        if (level >= 2)
            return;  // formats inside formats go only one level deep
        QChar lastToken;
        qsizetype p = 0;
        while (p < f.size()) {
            const QChar starter = f[p++];
            QChar token = starter.toUpper();
            if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
                // An m run right after an hour letter means minutes, as in h:mm. Only A to Z
                // update lastToken, so separators and quotes in between keep the link, while
                // another letter such as d breaks it.
                if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                    token = QLatin1Char('N');
                lastToken = token;
            }
            auto count = [&]() {
                int n = 1;
                // Runs count only the identical character, so dD is two single d tokens.
                while (p < f.size() && f[p] == starter) {
                    ++p;
                    ++n;
                }
                return n;
            };
            switch (token.unicode()) {
            case 'Y': {
                const int n = count();
                if (n <= 2)
                    number(year_ % 100, 2);
                else
                    number(year_, 4);
                break;
            }
            case 'M': {
                const int n = count();
                // m is unpadded and mm two digits; longer runs use names, which are skipped for
                // the zero month of a date before year 1.
                if (n <= 2)
                    number(month_, n);
                else if (month_ >= 1) {
                    const QStringList &names = n == 3 ? fs_.ShortMonthNames : fs_.LongMonthNames;
                    out_ += names.value(month_ - 1);
                }
                break;
            }
            case 'D': {
                const int n = count();
                const int dow = KitDayOfWeek(value_);
                // Name lists and KitDayOfWeek both start at Sunday, hence dow - 1; five d render
                // the short date format, six or more the long one.
                if (n <= 2)
                    number(day_, n);
                else if (n == 3)
                    out_ += fs_.ShortDayNames.value(dow - 1);
                else if (n == 4)
                    out_ += fs_.LongDayNames.value(dow - 1);
                else if (n == 5)
                    append(fs_.ShortDateFormat, level + 1);
                else
                    append(fs_.LongDateFormat, level + 1);
                break;
            }
            case 'H': {
                const int n = std::min(count(), 2);
                int h = hour_;
                // Hour 0 prints 12 and hours 13 to 23 drop 12, so 00:30 under h:nn am/pm reads
                // 12:30 am.
                if (twelveHourClock(f, p)) {
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                number(h, n);
                break;
            }
            case 'N':
                number(minute_, std::min(count(), 2));
                break;
            case 'S':
                number(second_, std::min(count(), 2));
                break;
            case 'Z':
                // The width is capped at three, so zzz gives 007 for 7 ms and z gives 7.
                number(msec_, std::min(count(), 3));
                break;
            case 'T':
                append(count() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
                break;
            case 'C':
                count();
                append(fs_.ShortDateFormat, level + 1);
                // At midnight only the date shows; milliseconds are ignored. With default settings
                // 1.5 prints 31.12.1899 12:00:00.
                if (hour_ != 0 || minute_ != 0 || second_ != 0) {
                    out_ += QLatin1Char(' ');
                    append(fs_.LongTimeFormat, level + 1);
                }
                break;
            case 'A': {
                // at points back at the a. am/pm copies two letters from the format itself, the pm
                // half from three places on, so the pattern's case carries through; a/p copies one
                // letter the same way. ampm uses the settings' strings instead.
                const qsizetype at = p - 1;
                const bool pm = hour_ >= 12;
                if (startsWithCi(f, at, "am/pm")) {
                    out_ += f.mid(pm ? at + 3 : at, 2);
                    p = at + 5;
                } else if (startsWithCi(f, at, "a/p")) {
                    out_ += f.mid(pm ? at + 2 : at, 1);
                    p = at + 3;
                } else if (startsWithCi(f, at, "ampm")) {
                    out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
                    p = at + 4;
                } else if (startsWithCi(f, at, "aaaa")) {
                    out_ += fs_.LongDayNames.value(KitDayOfWeek(value_) - 1);
                    p = at + 4;
                } else if (startsWithCi(f, at, "aaa")) {
                    out_ += fs_.ShortDayNames.value(KitDayOfWeek(value_) - 1);
                    p = at + 3;
                } else {
                    out_ += starter;
                }
                break;
            }
            case '/':
                out_ += fs_.DateSeparator;
                break;
            case ':':
                out_ += fs_.TimeSeparator;
                break;
            case '\'':
            case '"': {
                // Text up to the next quote of the same kind is copied as is; an unclosed quote
                // copies the rest of the format.
                const qsizetype end = f.indexOf(starter, p);
                if (end < 0) {
                    out_ += f.mid(p);
                    p = f.size();
                } else {
                    out_ += f.mid(p, end - p);
                    p = end + 1;
                }
                break;
            }
            default:
                // Any other character, including unhandled letters, is copied unchanged.
                out_ += starter;
            }
        }
    }

    double value_;
    const TKitFormatSettings &fs_;
    int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
    QString out_;
};
} // namespace

QString KitFormatDateTime(const QString &Format, double DateTime, const TKitFormatSettings &Settings)
{
    return DateFormatter(DateTime, Settings).run(Format);
}

// ---------------------------------------------------------------------------
// TKitDateTime

KIT_IMPLEMENT_CLASS(TKitDateTime)

void TKitDateTime::DeclareProperties(TKitClassBuilder<TKitDateTime> &c)
{
    // The defaults match the constructor's value of 1 January 1990.
    c.Integer("Day", &TKitDateTime::Day, &TKitDateTime::SetDay).Default(1);
    c.Integer("Month", &TKitDateTime::Month, &TKitDateTime::SetMonth).Default(1);
    c.Integer("Year", &TKitDateTime::Year, &TKitDateTime::SetYear).Default(1990);
    c.Integer("Hour", &TKitDateTime::Hour, &TKitDateTime::SetHour).Default(0);
    c.Integer("Minute", &TKitDateTime::Minute, &TKitDateTime::SetMinute).Default(0);
    c.Integer("Second", &TKitDateTime::Second, &TKitDateTime::SetSecond).Default(0);
}

TKitDateTime::TKitDateTime() : value_(KitEncodeDate(1990, 1, 1)) {}

namespace {
enum Part { Years, Months, Days, Hours, Minutes, Seconds };
}

// Each getter decodes the whole value again; a date before year 1 reads as 0.
quint8 TKitDateTime::Day() const
{
    int y, m, d;
    KitDecodeDate(value_, y, m, d);
    return quint8(d);
}

quint8 TKitDateTime::Month() const
{
    int y, m, d;
    KitDecodeDate(value_, y, m, d);
    return quint8(m);
}

qint32 TKitDateTime::Year() const
{
    int y, m, d;
    KitDecodeDate(value_, y, m, d);
    return y;
}

quint8 TKitDateTime::Hour() const
{
    int h, n, s, ms;
    KitDecodeTime(value_, h, n, s, ms);
    return quint8(h);
}

quint8 TKitDateTime::Minute() const
{
    int h, n, s, ms;
    KitDecodeTime(value_, h, n, s, ms);
    return quint8(n);
}

quint8 TKitDateTime::Second() const
{
    int h, n, s, ms;
    KitDecodeTime(value_, h, n, s, ms);
    return quint8(s);
}

void TKitDateTime::setDatePart(int which, int value)
{
    // While reading, parts are only collected, so the stream's day, month and year are checked
    // together as one date.
    if (reading_) {
        readDate_[which] = value;
        return;
    }
    int parts[3];
    KitDecodeDate(value_, parts[Years], parts[Months], parts[Days]);
    // parts is indexed by the Part values Years, Months and Days, which are 0 to 2.
    if (parts[which] == value)
        return;
    parts[which] = value;
    int h, n, s, ms;
    KitDecodeTime(value_, h, n, s, ms);
    // Both encodings first, so that a failure leaves the value as it was.
    const double date = KitEncodeDate(parts[Years], parts[Months], parts[Days]);
    // Outside a read, setting Month to 2 on 31 January raises and keeps 31 January.
    value_ = date + KitEncodeTime(h, n, s, 0);
}

void TKitDateTime::setTimePart(int which, int value)
{
    int parts[3], ms;
    KitDecodeTime(value_, parts[0], parts[1], parts[2], ms);
    // Hours, Minutes and Seconds are 3 to 5, so subtracting Hours maps them onto 0 to 2.
    const int index = which - Hours;
    if (parts[index] == value)
        return;
    parts[index] = value;
    // trunc keeps the whole days and the milliseconds survive; a minute or second of 60 or an hour
    // of 24 raises before value_ changes.
    value_ = std::trunc(value_) + KitEncodeTime(parts[0], parts[1], parts[2], ms);
}

void TKitDateTime::BeginPropertyRead()
{
    // Seeds the buffer with the current date, so parts absent from the stream keep their present
    // values.
    KitDecodeDate(value_, readDate_[Years], readDate_[Months], readDate_[Days]);
    reading_ = true;
}

void TKitDateTime::EndPropertyRead(bool Apply)
{
    if (!reading_)
        return;
    // Cleared before anything can raise, so a failed apply does not leave later setters buffering.
    // From 31 January 2001, reading Day 29, Month 2 and Year 2004 one by one would pass through 29
    // February 2001 and raise; buffered, it ends at 29 February 2004.
    reading_ = false;
    // With Apply false the collected parts are dropped.
    if (!Apply)
        return;
    int y, m, d;
    KitDecodeDate(value_, y, m, d);
    if (y == readDate_[Years] && m == readDate_[Months] && d == readDate_[Days])
        return;
    int h, n, sec, ms;
    KitDecodeTime(value_, h, n, sec, ms);
    // An impossible date raises here and leaves the value as it was.
    const double date = KitEncodeDate(readDate_[Years], readDate_[Months], readDate_[Days]);
    value_ = date + KitEncodeTime(h, n, sec, 0);
}

void TKitDateTime::SetDay(quint8 Value) { setDatePart(Days, Value); }
void TKitDateTime::SetMonth(quint8 Value) { setDatePart(Months, Value); }
void TKitDateTime::SetYear(qint32 Value) { setDatePart(Years, Value); }
void TKitDateTime::SetHour(quint8 Value) { setTimePart(Hours, Value); }
void TKitDateTime::SetMinute(quint8 Value) { setTimePart(Minutes, Value); }
void TKitDateTime::SetSecond(quint8 Value) { setTimePart(Seconds, Value); }

void TKitDateTime::Assign(const TKitPersistent *Source)
{
    // Copies the raw value, milliseconds included, which the part setters would drop; any other
    // source goes to the base class.
    if (const auto *other = dynamic_cast<const TKitDateTime *>(Source)) {
        value_ = other->value_;
        return;
    }
    TKitObject::Assign(Source);
}
