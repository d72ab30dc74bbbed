#include "base/TextLines.h"

#include <cstring>

TTextLines::TTextLines(QByteArrayView utf8) : text_(utf8)
{
    const char *p = utf8.data();
    const qsizetype n = utf8.size();
    starts_.clear();
    starts_.reserve(size_t(n / 24 + 2));
    qsizetype pos = 0;
    while (pos < n) {
        starts_.push_back(pos);
        // The next LF; a CR before it (or a lone CR) ends the line earlier.
        const auto *lf = static_cast<const char *>(std::memchr(p + pos, '\n', size_t(n - pos)));
        const qsizetype lfAt = lf ? qsizetype(lf - p) : n;
        const auto *cr = static_cast<const char *>(std::memchr(p + pos, '\r', size_t(lfAt - pos)));
        if (cr && cr - p + 1 < lfAt)
            pos = qsizetype(cr - p) + 1;   // a lone CR
        else if (lf)
            pos = lfAt + 1;                // LF or CR LF
        else
            pos = cr ? qsizetype(cr - p) + 1 : n;
    }
    starts_.push_back(n);
}

QByteArrayView TTextLines::line(qsizetype i) const
{
    const qsizetype b = starts_[size_t(i)];
    qsizetype e = starts_[size_t(i) + 1];
    if (e > b && text_[e - 1] == '\n')
        --e;
    if (e > b && text_[e - 1] == '\r')
        --e;
    return text_.sliced(b, e - b);
}

QByteArrayView TTextLines::lineEnd(qsizetype i) const
{
    const qsizetype b = starts_[size_t(i)] + line(i).size();
    return text_.sliced(b, starts_[size_t(i) + 1] - b);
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
    const auto *src = reinterpret_cast<const uchar *>(utf8.data());
    unsigned high = 0;
    for (qsizetype i = 0; i < n; ++i)
        high |= src[i];
    if (high & 0x80) {
        buffer = QString::fromUtf8(utf8);
        return buffer;
    }
    if (n == 0)
        return QStringView();
    if (buffer.size() < n)
        buffer.resize(n);
    char16_t *dst = reinterpret_cast<char16_t *>(buffer.data());   // detaches a shared buffer
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = src[i];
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

} // namespace TextLines
