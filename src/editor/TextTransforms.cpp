/*
 * Case conversion, capitalizing, line commenting, number conversion and go-to targets for the
 * editing commands. Both case directions share one loop that rewrites a copy of the text unit by
 * unit. It changes a character only when the result takes as many UTF-16 units and stays storable
 * in Windows-1252. CapitalizeText lower-cases through that loop before raising word starts.
 */
#include "editor/TextTransforms.h"

#include "base/Cp1252.h"
#include "base/Strings.h"

namespace {

// True when the character can be written back in Windows-1252.
bool inCp1252(char32_t c)
{
    // ASCII and U+00A0..U+00FF have the same values in Windows-1252; anything beyond U+FFFF never
    // fits.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    if (c > 0xFFFF)
        return false;
    return IsCp1252Encodable(QString(QChar(char16_t(c))));
}

template <typename Map>
QString convertCase(const QString &text, Map map)
{
    QString out = text;
    QChar *d = out.data();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c < 0x80) {
            d[i] = QChar(char16_t(map(char32_t(c))));
            continue;
        }
        // A surrogate pair is mapped as one code point and replaced only when the result still
        // needs two units, so the length stays.
        if (QChar::isHighSurrogate(c) && i + 1 < n && d[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, d[i + 1].unicode());
            const char32_t m = map(cp);
            if (m > 0xFFFF) {
                d[i] = QChar(QChar::highSurrogate(m));
                d[i + 1] = QChar(QChar::lowSurrogate(m));
            }
            ++i;
            continue;
        }
        const char32_t m = map(char32_t(c));
        // A result beyond U+FFFF would need two units in place of one, so the character is kept.
        if (m == c || m > 0xFFFF)
            continue;
        // Keep characters whose partner the file's code page could not store.
        if (inCp1252(c) && !inCp1252(m))
            continue;
        d[i] = QChar(char16_t(m));
    }
    return out;
}

// ASCII is converted by arithmetic ('a' 0x61 becomes 'A' 0x41); everything else uses Qt's
// one-character mapping.
char32_t upper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return QChar::toUpper(c);
}

char32_t lower(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toLower(c);
}

} // namespace

QString AnsiUpperCase(const QString &text)
{
    return convertCase(text, upper);
}

QString AnsiLowerCase(const QString &text)
{
    return convertCase(text, lower);
}

bool IsCapitalizeBoundary(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '(': case '[': case '<': case ')': case ']': case '>':
    case '/': case '-': case '+': case '*': case '\n': case '_': case '=':
        return true;
    default:
        return false;
    }
}

QString CapitalizeText(const QString &text)
{
    // Example: "HELLO-WORLD" is lowered to "hello-world", then the first letter and the letter
    // after "-" rise, giving "Hello-World".
    QString out = AnsiLowerCase(text);
    const qsizetype n = out.size();
    QChar *d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (i != 0 && !IsCapitalizeBoundary(d[i - 1]))
            continue;
        const char16_t c = d[i].unicode();
        // Surrogate units are skipped, so a character beyond U+FFFF at a word start keeps its
        // lower case.
        if (QChar::isSurrogate(c))
            continue;
        const char32_t m = upper(c);
        if (m != c && m <= 0xFFFF && !(inCp1252(c) && !inCp1252(m)))
            d[i] = QChar(char16_t(m));
    }
    return out;
}

QStringList CommentLines(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &l : lines)
        out << QStringLiteral("//") + l;
    return out;
}

QStringList UncommentLines(const QStringList &lines)
{
    const QString mark = QStringLiteral("//");
    QStringList out = lines;
    // A lone line "//" becomes one blank, where among several lines it would become empty.
    if (out.size() == 1) {
        QString &l = out[0];
        if (l == mark)
            l = QStringLiteral(" ");
        else if (l.startsWith(mark))
            l.remove(0, 2);
        return out;
    }
    for (QString &l : out) {
        if (!l.isEmpty() && l.startsWith(mark))
            l.remove(0, 2);
    }
    return out;
}

bool HexToDecText(const QString &selected, QString &out)
{
    int32_t v = 0;
    // Example: "FF" is read as "$FF", which is 255, and written as "255".
    if (selected.isEmpty() || !TryStrToInt(QStringLiteral("$") + selected, v))
        return false;
    out = QString::number(v);
    return true;
}

bool DecToHexText(const QString &selected, QString &out)
{
    int32_t v = 0;
    if (selected.isEmpty() || !TryStrToInt(selected, v))
        return false;
    // The cast shows negative numbers as two's complement: -1 gives "FFFFFFFF", and 10 gives "0A".
    out = QString::number(uint32_t(v), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return true;
}

int GotoTargetLine(int number, int lineCount)
{
    // With no lines the result is 0; with 20 lines, 50 gives 19 and 5 gives 4.
    if (lineCount <= 0)
        return 0;
    if (number < 1)
        return 0;
    if (number > lineCount)
        return lineCount - 1;
    return number - 1;
}
