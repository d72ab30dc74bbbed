/*
 * Small string helpers used across the program. The trim functions treat every code unit up to 32
 * as a blank, so tabs and line breaks go along with spaces, and the two-sided trim works on a view
 * and copies only when something was removed. TryStrToInt parses into a 64-bit accumulator and
 * checks the 32-bit range after each digit; StrToIntDef wraps it with a default. UpperCased splits
 * long text into pieces, and GetWordAt finds the word around a 1-based position using a fixed set
 * of delimiter characters.
 */
#include "base/Strings.h"

#include <algorithm>

QString TrimBlanksAndControlsLeft(const QString &s)
{
    int i = 0;
    // Stops at the first code unit above 32; a string made only of blanks gives an empty result.
    while (i < s.size() && s.at(i).unicode() <= 32)
        ++i;
    return s.mid(i);
}

QString TrimBlanksAndControlsRight(const QString &s)
{
    int j = s.size();
    while (j > 0 && s.at(j - 1).unicode() <= 32)
        --j;
    return s.left(j);
}

QStringView TrimBlanksAndControlsView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString TrimBlanksAndControls(const QString &s)
{
    // One copy at most; a string without blanks at its ends is shared.
    const QStringView v = TrimBlanksAndControlsView(s);
    return v.size() == s.size() ? s : v.toString();
}

bool TryStrToInt(const QString &text, int32_t &value)
{
    int i = 0;
    const int n = text.size();
    // Only spaces are skipped, so a tab before the number makes the parse fail at the digit loop.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        neg = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The sign comes before the hex prefix: "-$10" parses to -16, while "$-10" fails.
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // An empty text, or a sign or prefix with no digit after it, is no number.
    if (i >= n)
        return false;
    uint64_t acc = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            return false;
        acc = acc * base + d;
        // Checked after every digit, so the accumulator never exceeds 16 * 0xFFFFFFFF + 15 and
        // cannot wrap.
        if (acc > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        // A negative decimal may reach 2147483648: "-2147483648" gives INT32_MIN, while
        // "2147483648" fails.
        if (neg ? acc > 0x80000000ull : acc > 0x7FFFFFFFull)
            return false;
        value = neg ? int32_t(-int64_t(acc)) : int32_t(acc);
    } else {
        // Hexadecimal covers the full 32 bits ("$FFFFFFFF" is -1).
        int32_t v = int32_t(uint32_t(acc));
        value = neg ? -v : v;
    }
    return true;
}

int32_t StrToIntDef(const QString &text, int32_t def)
{
    int32_t v;
    return TryStrToInt(text, v) ? v : def;
}

QString UpperCased(QStringView text)
{
    // In pieces: each grows on its own, and upper-casing needs no context.
    constexpr qsizetype kPiece = 4096;
    // Short text is upper-cased in a single toUpper call.
    if (text.size() <= kPiece)
        return text.toString().toUpper();
    QString out;
    // The extra eighth leaves room for characters whose upper case is longer, such as "ß" becoming
    // "SS".
    out.reserve(text.size() + text.size() / 8);
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype n = std::min(kPiece, text.size() - i);
        // A piece that would end on a high surrogate is cut one unit shorter, so the next piece
        // starts with that surrogate.
        if (i + n < text.size() && text[i + n - 1].isHighSurrogate())
            --n;   // keep a surrogate pair together
        out += text.mid(i, n).toString().toUpper();
        i += n;
    }
    return out;
}

QString RepeatString(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    return text.repeated(count);
}

namespace {
bool isWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '"': case '(': case ')': case '.': case '<':
    case '=': case '>': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}
} // namespace

QString GetWordAt(const QString &line, int pos)
{
    const int len = line.size();
    if (len == 0)
        return QString();
    if (pos < 0)
        pos = 0;
    if (pos > len)
        pos = len;
    // Nearest delimiter at or before pos (1-based; 0 looks at nothing).
    int start = 1;
    // Example: in "a(bc)d" with pos 3 this scan finds "(" at position 2, so start is 3; the next
    // loop finds ")" at 5, so end is 4 and the word is "bc".
    for (int i = pos; i >= 1; --i) {
        if (isWordDelimiter(line.at(i - 1))) {
            start = i + 1;
            break;
        }
    }
    // First delimiter after pos.
    int end = len;
    for (int i = pos + 1; i <= len; ++i) {
        if (isWordDelimiter(line.at(i - 1))) {
            end = i - 1;
            break;
        }
    }
    // Start passes end when the nearest delimiter before pos is directly followed by another, as
    // in "a()" with pos 2, or when pos is the last character and a delimiter.
    if (start > end)
        return QString();
    QString w = line.mid(start - 1, end - start + 1);
    if (!w.isEmpty() && isWordDelimiter(w.back()))
        w.chop(1);
    return w;
}
