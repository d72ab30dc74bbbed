/*
 * Converts file bytes between Windows-1252, UTF-8 and UTF-16 and the program's two in-memory
 * forms: UTF-8 bytes for the editor and QString for the rest. detectEncoding and dominantLineEnd
 * settle a file's TextFormat first; decode and decodeText then convert by that format, and encode,
 * writeEncoded and encodeText go back. The byte loops skip ASCII runs with asciiRunEnd and copy
 * them in bulk, handling bytes from 0x80 up one at a time. Invalid UTF-8 bytes travel through
 * QString as U+DC80 plus the byte's offset above 0x80; utf8ToText creates these escapes, and
 * textToUtf8 and encodeText undo them.
 */
#include "base/TextCodec.h"

#include "base/TextLines.h"

#include "base/Cp1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextCodec {

namespace {

// UTF-8 form of every byte value read as Windows-1252.
struct Utf8Table {
    // Three bytes suffice because Cp1252Char returns a char16_t, and every value below U+10000
    // needs at most three UTF-8 bytes; len says how many are used.
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<uchar, 256> len{};
    Utf8Table()
    {
        for (int b = 0; b < 256; ++b) {
            const char16_t u = Cp1252Char(uchar(b));
            if (u < 0x80) {
                bytes[b][0] = char(u);
                len[b] = 1;
            } else if (u < 0x800) {
                bytes[b][0] = char(0xC0 | (u >> 6));
                bytes[b][1] = char(0x80 | (u & 0x3F));
                len[b] = 2;
            } else {
                bytes[b][0] = char(0xE0 | (u >> 12));
                bytes[b][1] = char(0x80 | ((u >> 6) & 0x3F));
                bytes[b][2] = char(0x80 | (u & 0x3F));
                len[b] = 3;
            }
        }
    }
};

const Utf8Table &utf8Table()
{
    // Built once on first use; C++11 initialises a function-local static thread-safely.
    static const Utf8Table t;
    return t;
}

inline bool allAscii8(const char *p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ull) == 0;
}

// The first position from `i` on holding a byte >= 0x80 (or `size`).
inline qsizetype asciiRunEnd(const char *data, qsizetype i, qsizetype size)
{
#if defined(__SSE2__)
    // movemask gathers the top bit of the sixteen bytes, and zero means none is 0x80 or above.
    // Then eight at a time, then one, so nothing past size is read.
    while (i + 16 <= size && _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i))) == 0)
        i += 16;
#endif
    while (i + 8 <= size && allAscii8(data + i))
        i += 8;
    while (i < size && uchar(data[i]) < 0x80)
        ++i;
    return i;
}

// The number of continuation bytes a UTF-8 lead byte announces (1..3), its
// payload bits in `cp`; 0 for a byte no valid UTF-8 starts with (a
// continuation byte, the overlong leads C0/C1, leads beyond U+10FFFF).
inline int utf8Lead(uchar c, char32_t &cp)
{
    if (c >= 0xC2 && c <= 0xDF) {
        cp = c & 0x1F;
        return 1;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        cp = c & 0x0F;
        return 2;
    }
    // F4 is the last lead accepted here; F4 90 and above still exceed U+10FFFF and are rejected by
    // validSequenceAt.
    if (c >= 0xF0 && c <= 0xF4) {
        cp = c & 0x07;
        return 3;
    }
    return 0;
}

// The length (2..4) of the valid UTF-8 sequence starting at s[i] with its
// code point in `cp`; 0 when no valid sequence starts there (a stray or
// missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
inline int validSequenceAt(const uchar *s, qsizetype i, qsizetype size, char32_t &cp)
{
    const int extra = utf8Lead(s[i], cp);
    // The last continuation byte must lie inside the data, so a sequence cut off by the end is
    // invalid.
    if (extra == 0 || i + extra >= size)
        return 0;
    for (int k = 1; k <= extra; ++k) {
        const uchar d = s[i + k];
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Two-byte forms need no check, because a lead of C2 or more already gives at least 0x80.
    // Example: E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
        || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return extra + 1;
}

} // namespace

const char *lineEndBytes(LineEnd e)
{
    switch (e) {
    case LineEnd::LF:
        return "\n";
    case LineEnd::CR:
        return "\r";
    case LineEnd::CRLF:
        // CRLF breaks out to the final return, so every path, including a value outside the
        // enumeration, yields a string.
        break;
    }
    return "\r\n";
}

LineEnd dominantLineEnd(const QByteArray &bytes, LineEnd fallback)
{
    // The first few megabytes decide; that is plenty for any real script
    // and keeps opening huge files quick.
    constexpr qsizetype kLook = 4 << 20;
    const TextLines::LineBreakCounts c =
        TextLines::lineBreakCounts(QByteArrayView(bytes.constData(), std::min(bytes.size(), kLook)));
    // Example: 5 CR LF, 5 LF and 2 CR give CR LF; 2 CR LF, 4 LF and 4 CR give LF.
    const qsizetype crlf = c.crlf, lf = c.lf, cr = c.cr;
    if (crlf == 0 && lf == 0 && cr == 0)
        return fallback;
    if (crlf >= lf && crlf >= cr)
        return LineEnd::CRLF;
    if (lf >= cr)
        return LineEnd::LF;
    return LineEnd::CR;
}

bool isValidUtf8(const char *data, qsizetype size, bool *nonAscii)
{
    const auto *s = reinterpret_cast<const uchar *>(data);
    bool high = false;
    qsizetype i = 0;
    // Each pass skips ASCII and then checks one multi-byte sequence, so the result is false at the
    // first invalid one; nonAscii is written only when the whole input is valid.
    while ((i = asciiRunEnd(data, i, size)) < size) {
        high = true;
        char32_t cp = 0;
        const int n = validSequenceAt(s, i, size, cp);
        if (n == 0)
            return false;
        i += n;
    }
    if (nonAscii)
        *nonAscii = high;
    return true;
}

TextEncoding detectEncoding(const QByteArray &fileBytes)
{
    if (fileBytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    bool nonAscii = false;
    // Invalid UTF-8 is read as Windows-1252, and so is valid UTF-8 made only of ASCII, where the
    // two encodings agree.
    if (!isValidUtf8(fileBytes.constData(), fileBytes.size(), &nonAscii))
        return TextEncoding::Ansi;
    return nonAscii ? TextEncoding::Utf8 : TextEncoding::Ansi;
}

QByteArray ansiToUtf8(const char *data, qsizetype size)
{
    const Utf8Table &t = utf8Table();
    QByteArray out;
    // Each input byte becomes at most three output bytes, so this buffer cannot overflow; the
    // truncate call below trims it to what was written.
    out.resize(size * 3);
    char *d = out.data();
    qsizetype o = 0;
    qsizetype i = 0;
    while (i < size) {
        // Copy the ASCII run up to the next byte >= 0x80 in one go.
        const qsizetype j = asciiRunEnd(data, i, size);
        if (j > i) {
            std::memcpy(d + o, data + i, size_t(j - i));
            o += j - i;
            i = j;
        }
        if (i >= size)
            break;
        const uchar b = uchar(data[i++]);
        const int l = t.len[b];
        d[o] = t.bytes[b][0];
        if (l > 1)
            d[o + 1] = t.bytes[b][1];
        if (l > 2)
            d[o + 2] = t.bytes[b][2];
        o += l;
    }
    out.truncate(o);
    return out;
}

namespace {
// Converts into `d` (room for `size` bytes); returns the bytes written.
qsizetype utf8ToAnsiInto(const char *data, qsizetype size, char *d, bool &ok)
{
    const auto *s = reinterpret_cast<const uchar *>(data);
    qsizetype o = 0;
    qsizetype i = 0;
    while (i < size) {
        // Copy the ASCII run up to the next byte >= 0x80 in one go.
        const qsizetype j = asciiRunEnd(data, i, size);
        if (j > i) {
            std::memcpy(d + o, data + i, size_t(j - i));
            o += j - i;
            i = j;
        }
        if (i >= size)
            break;
        char32_t cp = 0;
        const int extra = utf8Lead(s[i], cp);
        if (extra == 0) {
            // No lead byte of valid UTF-8: not produced by the editor.
            d[o++] = '?';
            ok = false;
            ++i;
            continue;
        }
        int k = 1;
        // Takes continuation bytes while they last; k stops at the first byte that is not one, or
        // at the end of the data.
        for (; k <= extra && i + k < size && (s[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        // A broken sequence becomes one '?' and skips only the bytes read, so the byte that broke
        // it starts the next round.
        if (k <= extra) {
            d[o++] = '?';
            ok = false;
            i += k;
            continue;
        }
        i += extra + 1;
        // The decoded code point is looked up in Windows-1252, and a value with no byte there
        // becomes '?'.
        const int b = Cp1252Byte(cp);
        if (b < 0) {
            d[o++] = '?';
            ok = false;
        } else {
            d[o++] = char(b);
        }
    }
    return o;
}
} // namespace

QByteArray utf8ToAnsi(const char *data, qsizetype size, bool *lossless)
{
    QByteArray out;
    // Every ASCII byte and every sequence yields exactly one output byte, so size bytes are
    // enough.
    out.resize(size);
    bool ok = true;
    out.truncate(utf8ToAnsiInto(data, size, out.data(), ok));
    if (lossless)
        *lossless = ok;
    return out;
}

bool writeEncoded(const char *utf8, qsizetype size, TextEncoding encoding,
                  const std::function<bool(const char *, qsizetype)> &sink, bool *lossless)
{
    if (lossless)
        *lossless = true;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (!sink("\xEF\xBB\xBF", 3))
            return false;
        // After the mark, the bytes go out unchanged as for plain UTF-8; an empty text calls the
        // sink no further.
        [[fallthrough]];
    case TextEncoding::Utf8:
        return size == 0 || sink(utf8, size);
    case TextEncoding::Ansi:
        break;
    }
    constexpr qsizetype kChunk = 1 << 20;
    // Room for one chunk plus slack, since utf8ToAnsiInto writes at most one byte per input byte
    // and no chunk exceeds kChunk.
    std::vector<char> buf(size_t(std::min(size, kChunk)) + 4);
    bool ok = true;
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = std::min(size, pos + kChunk);
        // Never cut a character in two.
        while (end < size && end > pos && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        // Reached only when a megabyte of continuation bytes follows pos, which no valid UTF-8
        // holds; the chunk is then cut at full length.
        if (end == pos)
            end = std::min(size, pos + kChunk);
        // ok is shared across chunks and only ever cleared, so one lossy character anywhere makes
        // the whole write lossy.
        const qsizetype n = utf8ToAnsiInto(utf8 + pos, end - pos, buf.data(), ok);
        if (!sink(buf.data(), n))
            return false;
        pos = end;
    }
    if (lossless)
        *lossless = ok;
    return true;
}

Decoded decode(const QByteArray &fileBytes)
{
    Decoded r;
    r.format.encoding = detectEncoding(fileBytes);
    // Line ends are counted on the raw file bytes, before any conversion.
    r.format.lineEnd = dominantLineEnd(fileBytes);
    switch (r.format.encoding) {
    case TextEncoding::Ansi:
        r.utf8 = ansiToUtf8(fileBytes.constData(), fileBytes.size());
        break;
    case TextEncoding::Utf8:
        r.utf8 = fileBytes;
        break;
    case TextEncoding::Utf8Bom:
        // Drops the three mark bytes; the rest is passed on unchanged, even where it is invalid.
        r.utf8 = fileBytes.mid(3);
        break;
    }
    return r;
}

QByteArray encode(const QByteArray &utf8, TextEncoding encoding, bool *lossless)
{
    if (lossless)
        *lossless = true;
    switch (encoding) {
    case TextEncoding::Ansi:
        return utf8ToAnsi(utf8.constData(), utf8.size(), lossless);
    case TextEncoding::Utf8:
        return QByteArray(utf8.constData(), utf8.size());  // own copy, even of raw data
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + utf8;
    }
    return QByteArray(utf8.constData(), utf8.size());
}

Utf16 utf16Mark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16::BigEndian;
    return Utf16::None;
}

bool decodeUtf16(const QByteArray &bytes, Utf16 order, QString &text)
{
    const qsizetype size = bytes.size() - 2;
    // size is the byte count after the two-byte mark. A shorter input, an odd count or Utf16::None
    // is rejected, and text is left untouched.
    if (order == Utf16::None || size < 0 || size % 2 != 0)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
    const bool big = order == Utf16::BigEndian;
    text.resize(size / 2);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; i += 2)
        *out++ = QChar(char16_t(big ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]));
    return true;
}

QByteArray encodeUtf16(const QString &text, Utf16 order)
{
    const bool big = order == Utf16::BigEndian;
    QByteArray out;
    out.resize(2 + text.size() * 2);
    char *d = out.data();
    *d++ = big ? '\xFE' : '\xFF';
    *d++ = big ? '\xFF' : '\xFE';
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        *d++ = big ? hi : lo;
        *d++ = big ? lo : hi;
    }
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList out;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one break, so the LF is skipped rather than ending an empty line.
            // Example: "a\r\nb" gives "a" and "b", and "\n\n" gives two empty lines.
            out << QString(p + start, i - start);
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last break is one more line; a break at the very end adds none.
    if (start < n)
        out << QString(p + start, n - start);
    return out;
}

QString joinLines(const QStringList &lines, LineEnd e)
{
    const QString le = QString::fromLatin1(lineEndBytes(e));
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + le.size();
    QString out;
    out.reserve(total);
    for (const QString &l : lines) {
        out += l;
        out += le;
    }
    return out;
}

namespace {
constexpr char16_t kEscapeBase = 0xDC80;   // U+DC80 + byte: an invalid byte

bool isEscape(char16_t c)
{
    // The base plus 0x7F covers the 128 bytes 0x80..0xFF: byte 0xC0 is U+DCC0.
    return c >= kEscapeBase && c <= kEscapeBase + 0x7F;
}

// The position of the first escape from `from` on, or `n`.  The low half of
// a surrogate pair is no escape, though one in eight of them lies in the
// same range (U+1F0A1 is D83C DCA1).
qsizetype nextEscape(const QChar *p, qsizetype from, qsizetype n)
{
    for (qsizetype i = from; i < n; ++i) {
        // A valid pair is skipped whole, so its low half is never taken for an escape, while a
        // lone low surrogate in range is.
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate())
            ++i;
        else if (isEscape(p[i].unicode()))
            return i;
    }
    return n;
}
} // namespace

QString utf8ToText(const char *data, qsizetype size)
{
    // Valid input goes through Qt's decoder; only invalid input needs the escaping path below.
    if (isValidUtf8(data, size)) {
        // QString::fromUtf8 would drop a byte-order mark at the start.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(data, size));
    }
    const auto *s = reinterpret_cast<const uchar *>(data);
    QString out;
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const qsizetype j = asciiRunEnd(data, i, size);
        if (j > i) {
            out += QLatin1String(data + i, j - i);
            i = j;
            if (i >= size)
                break;
        }
        char32_t cp = 0;
        const int n = validSequenceAt(s, i, size, cp);
        if (n == 0) {
            // s[i] is at least 0x80 here, because the ASCII run stopped at it. Only this byte is
            // escaped; the next round starts after it, so stray continuation bytes are escaped one
            // at a time.
            out += QChar(char16_t(kEscapeBase + (s[i] - 0x80)));
            ++i;
            continue;
        }
        // Not QString::fromUcs4, which drops U+FEFF as a byte-order mark.
        if (QChar::requiresSurrogates(cp)) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += n;
    }
    return out;
}

QByteArray textToUtf8(const QString &text)
{
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = nextEscape(p, 0, n);
    if (i == n)
        return text.toUtf8();
    QByteArray out;
    out.reserve(n * 3);
    qsizetype start = 0;
    for (; i < n; i = nextEscape(p, start, n)) {
        out += QStringView(p + start, i - start).toUtf8();
        // The text between escapes goes through toUtf8, and each escape becomes its single
        // original byte, for example U+DCC0 becomes 0xC0.
        out += char(0x80 + (p[i].unicode() - kEscapeBase));
        start = i + 1;
    }
    out += QStringView(p + start, n - start).toUtf8();
    return out;
}

DecodedText decodeText(const QByteArray &fileBytes)
{
    DecodedText r;
    r.format.encoding = detectEncoding(fileBytes);
    r.format.lineEnd = dominantLineEnd(fileBytes);
    switch (r.format.encoding) {
    case TextEncoding::Ansi:
        // Every byte has a character in Windows-1252, so nothing needs escaping.
        r.text = Cp1252ToUnicode(fileBytes);
        break;
    case TextEncoding::Utf8:
        // These bytes are valid UTF-8 and cannot start with EF BB BF, which would have made them
        // Utf8Bom, so fromUtf8 has no mark to drop.
        r.text = QString::fromUtf8(fileBytes);
        break;
    case TextEncoding::Utf8Bom:
        // Only this encoding can hold invalid sequences, so only this case needs the escaping
        // decoder.
        r.text = utf8ToText(fileBytes.constData() + 3, fileBytes.size() - 3);
        break;
    }
    return r;
}

QStringList decodeLines(const QByteArray &fileBytes)
{
    return splitLines(decodeText(fileBytes).text);
}

bool readsBackAs(const QByteArray &bytes, TextEncoding encoding)
{
    const TextEncoding seen = detectEncoding(bytes);
    if (seen == encoding)
        return true;
    // Plain ASCII is the same text in Windows-1252.
    bool nonAscii = true;
    // A UTF-8 text of pure ASCII is detected as Ansi but still reads back the same.
    return encoding == TextEncoding::Utf8 && isValidUtf8(bytes.constData(), bytes.size(), &nonAscii) && !nonAscii;
}

QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless)
{
    if (lossless)
        *lossless = true;
    switch (encoding) {
    case TextEncoding::Utf8:
        return textToUtf8(text);
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + textToUtf8(text);
    case TextEncoding::Ansi:
        break;
    }
    QByteArray out;
    out.reserve(text.size());
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isEscape(c.unicode())) {
            // The byte goes back, but read as Windows-1252 it is a
            // character of its own: the text would not come back.
            out.append(char(0x80 + (c.unicode() - kEscapeBase)));
            ok = false;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the code page: one '?'
        const int b = Cp1252Byte(c.unicode());
        if (b < 0)
            ok = false;
        // Each character that is not an escape gives exactly one byte, which is '?' when
        // Windows-1252 has none for it.
        out.append(b < 0 ? '?' : char(b));
    }
    if (lossless)
        *lossless = ok;
    return out;
}

} // namespace TextCodec
