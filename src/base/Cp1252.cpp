/*
 * Converts between Windows-1252 bytes and UTF-16. The kHigh table is needed only for bytes
 * 0x80-0x9F; any other byte maps to the character with the same number.
 */
#include "base/Cp1252.h"

namespace {
// 0x80..0x9F
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t Cp1252Char(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
}

int Cp1252Byte(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    // A linear search over 32 entries: the entry at index i gives byte 0x80 + i.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QString Cp1252ToUnicode(const QByteArray &bytes)
{
    QString out;
    // Each byte becomes exactly one UTF-16 unit, so the string is sized once and filled by index.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        d[i] = QChar(Cp1252Char(b));
    }
    return out;
}

QByteArray UnicodeToCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the code page: one '?'
        const int b = Cp1252Byte(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

bool IsCp1252Encodable(const QString &text)
{
    // Checks UTF-16 units one at a time, so any surrogate unit gives false.
    for (QChar c : text) {
        if (Cp1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}
