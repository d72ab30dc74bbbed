#include "ftp/FtpListing.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct Token {
    int start;
    int end;  // one past the last character
};

// Blank-separated words with their positions, so that the name (which may
// hold blanks) can be cut from the original line.
QList<Token> tokens(const QString &line)
{
    QList<Token> out;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i] == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        const int s = i;
        while (i < n && line[i] != QLatin1Char(' '))
            ++i;
        out.append({s, i});
    }
    return out;
}

int monthNumber(QStringView word)
{
    static const char *const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() != 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (word.compare(QLatin1String(names[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "Mar  5  2004" or "Mar  5 14:30".
QDate unixDate(int month, QStringView day, QStringView yearOrTime, const QDate &today)
{
    if (!allDigits(day))
        return {};
    const int d = day.toInt();
    if (allDigits(yearOrTime) && yearOrTime.size() == 4)
        return QDate(yearOrTime.toInt(), month, d);
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}$"));
    if (!time.match(yearOrTime).hasMatch())
        return {};
    // The most recent such day not after today; 29 February may lie some
    // years back.
    for (int year = today.year(); year > today.year() - 8; --year) {
        const QDate date(year, month, d);
        if (date.isValid() && date <= today.addDays(1))
            return date;
    }
    return {};
}

FtpListEntry parseUnix(const QString &line, const QDate &today)
{
    FtpListEntry e;
    const QList<Token> t = tokens(line);
    if (t.size() < 5)
        return e;
    const QStringView perms = QStringView(line).mid(t[0].start, t[0].end - t[0].start);
    if (perms.size() < 10)
        return e;
    // The date is the first month name followed by a day and a year or time,
    // with the size right before it; owner and group may be missing.
    for (int m = 2; m + 2 < t.size(); ++m) {
        const QStringView word = QStringView(line).mid(t[m].start, t[m].end - t[m].start);
        const int month = monthNumber(word);
        if (!month)
            continue;
        const QStringView size = QStringView(line).mid(t[m - 1].start, t[m - 1].end - t[m - 1].start);
        const QStringView day = QStringView(line).mid(t[m + 1].start, t[m + 1].end - t[m + 1].start);
        const QStringView yt = QStringView(line).mid(t[m + 2].start, t[m + 2].end - t[m + 2].start);
        if (!allDigits(size))
            continue;
        const QDate date = unixDate(month, day, yt, today);
        if (!date.isValid())
            continue;
        if (m + 3 >= t.size())
            return e;  // no name
        // One blank separates the date from the name; further blanks belong
        // to the name.
        int nameStart = t[m + 2].end + 1;
        QString name = line.mid(nameStart);
        if (name.isEmpty())
            return e;
        switch (perms[0].unicode()) {
        case '-':
            e.kind = FtpListEntry::File;
            break;
        case 'd':
            e.kind = FtpListEntry::Folder;
            break;
        default:
            return e;  // links, devices, pipes, sockets
        }
        bool ok = false;
        e.size = size.toLongLong(&ok);
        if (!ok)
            return FtpListEntry{};
        e.name = name;
        e.date = date;
        return e;
    }
    return e;
}

FtpListEntry parseDos(const QString &line)
{
    // The name is the rest of the line, whatever it holds.
    static const QRegularExpression dos(
        QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{2}|\\d{4}) +(\\d{1,2}):(\\d{2})(?: *([AaPp][Mm]))? +(<DIR>|\\d+) "
                       "+(.+)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch mt = dos.match(line);
    FtpListEntry e;
    if (!mt.hasMatch())
        return e;
    int year = mt.captured(3).toInt();
    if (mt.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    const QDate date(year, mt.captured(1).toInt(), mt.captured(2).toInt());
    if (!date.isValid())
        return e;
    const QString sizeText = mt.captured(7);
    if (sizeText == QLatin1String("<DIR>")) {
        e.kind = FtpListEntry::Folder;
    } else {
        bool ok = false;
        e.size = sizeText.toLongLong(&ok);
        if (!ok)
            return FtpListEntry{};
        e.kind = FtpListEntry::File;
    }
    e.name = mt.captured(8);
    e.date = date;
    return e;
}

} // namespace

namespace FtpListing {

FtpListEntry parseLine(const QString &line, const QDate &today)
{
    if (line.isEmpty())
        return {};
    const QChar c = line[0];
    if (c.isDigit())
        return parseDos(line);
    return parseUnix(line, today);
}

QList<FtpListEntry> parse(const QString &listing, const QDate &today)
{
    QList<FtpListEntry> out;
    // A listing whose lines end in CR LF keeps a lone CR or LF inside a
    // name; one whose lines end in LF keeps a CR.
    const bool crlf = listing.contains(QLatin1String("\r\n"));
    const QStringList lines = crlf ? listing.split(QLatin1String("\r\n")) : listing.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        FtpListEntry e = parseLine(line, today);
        if (e.kind != FtpListEntry::Other)
            out.append(e);
    }
    return out;
}

} // namespace FtpListing
