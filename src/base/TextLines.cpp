#include "base/TextLines.h"

#include "base/TextCodec.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where the line starting at `pos` ends: its content end and the start of
// the next line.
void lineAt(const char *p, qsizetype n, qsizetype pos, qsizetype &contentEnd, qsizetype &next)
{
    // The next LF; a CR before it (or a lone CR) ends the line earlier.
    const auto *lf = static_cast<const char *>(std::memchr(p + pos, '\n', size_t(n - pos)));
    const qsizetype lfAt = lf ? qsizetype(lf - p) : n;
    const auto *cr = static_cast<const char *>(std::memchr(p + pos, '\r', size_t(lfAt - pos)));
    if (cr) {
        contentEnd = qsizetype(cr - p);
        next = lf && contentEnd + 1 == lfAt ? lfAt + 1 : contentEnd + 1;   // CR LF, or a lone CR
    } else {
        contentEnd = lfAt;
        next = lf ? lfAt + 1 : n;
    }
}

} // namespace

bool TLineCursor::next()
{
    if (next_ >= text_.size())
        return false;
    start_ = next_;
    lineAt(text_.data(), text_.size(), start_, contentEnd_, next_);
    return true;
}

void TLineSource::forEachLineHolding(char c, QString &buffer, const std::function<void(qsizetype, QStringView)> &f,
                                     bool numbered) const
{
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (mayHold(i, c))
            f(numbered ? i : -1, lineText(i, buffer));
    }
}

const std::vector<qsizetype> &TTextLines::index() const
{
    if (!starts_.empty())
        return starts_;
    const auto *p = reinterpret_cast<const uchar *>(text_.data());
    const qsizetype n = text_.size();
    starts_.reserve(size_t(n / 24 + 2));
    if (n > 0)
        starts_.push_back(0);
    // Every LF starts a line after it; so does a CR with no LF behind it.
    auto lineBreakAt = [&](qsizetype k) {
        if (p[k] == '\n' || k + 1 >= n || p[k + 1] != '\n') {
            if (k + 1 < n)
                starts_.push_back(k + 1);
        }
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        while (mask) {
            lineBreakAt(i + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r')
            lineBreakAt(i);
    }
    starts_.push_back(n);
    return starts_;
}

void TTextLines::forEachLineHolding(char c, QString &buffer, const std::function<void(qsizetype, QStringView)> &f,
                                    bool numbered) const
{
    const char *p = text_.data();
    const qsizetype n = text_.size();
    qsizetype pos = 0;      // start of a line not yet counted
    qsizetype line = 0;     // its index
    while (pos < n) {
        const auto *hit = static_cast<const char *>(std::memchr(p + pos, c, size_t(n - pos)));
        if (!hit)
            return;
        // The start of the hit's line: behind the last line break before it.
        qsizetype start = qsizetype(hit - p);
        while (start > pos && p[start - 1] != '\n' && p[start - 1] != '\r')
            --start;
        if (numbered)
            line += TextLines::countLineBreaks(QByteArrayView(p + pos, start - pos));
        qsizetype end = 0;
        qsizetype next = 0;
        lineAt(p, n, start, end, next);
        f(numbered ? line : -1, TextLines::decode(QByteArrayView(p + start, end - start), buffer));
        pos = next;
        ++line;
    }
}

QByteArrayView TTextLines::line(qsizetype i) const
{
    const std::vector<qsizetype> &starts = index();
    const qsizetype b = starts[size_t(i)];
    qsizetype e = starts[size_t(i) + 1];
    if (e > b && text_[e - 1] == '\n')
        --e;
    if (e > b && text_[e - 1] == '\r')
        --e;
    return text_.sliced(b, e - b);
}

QByteArrayView TTextLines::lineEnd(qsizetype i) const
{
    const std::vector<qsizetype> &starts = index();
    const qsizetype b = starts[size_t(i)] + line(i).size();
    return text_.sliced(b, starts[size_t(i) + 1] - b);
}

QStringView TTextLines::lineText(qsizetype i, QString &buffer) const
{
    return TextLines::decode(line(i), buffer);
}

bool TTextLines::mayHold(qsizetype i, char c) const
{
    const QByteArrayView l = line(i);
    return !l.isEmpty() && std::memchr(l.data(), c, size_t(l.size())) != nullptr;
}

namespace TextLines {

QStringView decode(QByteArrayView utf8, QString &buffer)
{
    const qsizetype n = utf8.size();
    if (n == 0)
        return QStringView();
    if (buffer.size() < n)
        buffer.resize(std::max<qsizetype>(n, 256));
    const auto *src = reinterpret_cast<const uchar *>(utf8.data());
    auto *dst = reinterpret_cast<char16_t *>(buffer.data());   // detaches a shared buffer
    // ASCII is widened as it is checked; the first other byte hands the
    // whole line to the program's UTF-8 decoder (a U+FEFF at its start is a
    // character like any other, a byte of no valid UTF-8 one character).
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        if (_mm_movemask_epi8(v) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        if (src[i] >= 0x80) {
            buffer = TextCodec::utf8ToText(utf8.data(), utf8.size());
            return buffer;
        }
        dst[i] = src[i];
    }
    return QStringView(dst, n);
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && uchar(bytes[b]) <= 32)
        ++b;
    while (e > b && uchar(bytes[e - 1]) <= 32)
        --e;
    return bytes.sliced(b, e - b);
}

namespace {

// The line breaks of the bytes: all LFs, all CRs and the CRs followed by an
// LF (a CR as the last byte has none behind it).  Without `kinds` only LFs
// and the CRs with no LF behind them are counted, into `lfAll` and `crAll`.
template <bool kinds>
void countBreaks(QByteArrayView bytes, qsizetype &lfAll, qsizetype &crAll, qsizetype &crlf)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    lfAll = crAll = crlf = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, summed per byte lane (a match is -1) and
    // added up before a lane can overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    auto total = [&zero](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        return qsizetype(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    };
    while (i + 17 <= n) {
        __m128i lfs = zero, crs = zero, pairs = zero;
        const qsizetype stop = std::min(n - 16, i + 255 * 16);
        for (; i + 1 <= stop; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i lfAfter = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1)), lf);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(v, lf));
            if constexpr (kinds) {
                const __m128i isCr = _mm_cmpeq_epi8(v, cr);
                crs = _mm_sub_epi8(crs, isCr);
                pairs = _mm_sub_epi8(pairs, _mm_and_si128(isCr, lfAfter));
            } else {
                crs = _mm_sub_epi8(crs, _mm_andnot_si128(lfAfter, _mm_cmpeq_epi8(v, cr)));
            }
        }
        lfAll += total(lfs);
        crAll += total(crs);
        if constexpr (kinds)
            crlf += total(pairs);
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '\n') {
            ++lfAll;
        } else if (p[i] == '\r') {
            const bool pair = i + 1 < n && p[i + 1] == '\n';
            if (kinds) {
                ++crAll;
                crlf += pair;
            } else if (!pair) {
                ++crAll;
            }
        }
    }
}

} // namespace

LineBreakCounts lineBreakCounts(QByteArrayView bytes)
{
    qsizetype lfAll = 0, crAll = 0, crlf = 0;
    countBreaks<true>(bytes, lfAll, crAll, crlf);
    return LineBreakCounts{crlf, lfAll - crlf, crAll - crlf};
}

qsizetype countLineBreaks(QByteArrayView bytes)
{
    qsizetype lfAll = 0, loneCr = 0, unused = 0;
    countBreaks<false>(bytes, lfAll, loneCr, unused);
    return lfAll + loneCr;
}

} // namespace TextLines
