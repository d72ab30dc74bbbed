// The lines of an editor's bytes on any bytes: the line index, the line
// cursor, the search for a character, the line-break counts and the line
// decoder against plain loops over the same bytes; the UTF-8 check against
// Qt's decoder; text written in the encoding the settings file picks reads
// back as it was; upper-casing in pieces against upper-casing other pieces
// of well-formed text.
#include "FuzzSupport.h"

#include "base/Strings.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct RefLine {
    qsizetype start, contentEnd, next;
};

// The lines of the bytes, one byte at a time.
std::vector<RefLine> refLines(QByteArrayView b)
{
    std::vector<RefLine> out;
    const qsizetype n = b.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype e = pos;
        while (e < n && b[e] != '\n' && b[e] != '\r')
            ++e;
        qsizetype next = e;
        if (e < n)
            next = b[e] == '\r' && e + 1 < n && b[e + 1] == '\n' ? e + 2 : e + 1;
        out.push_back({pos, e, next});
        pos = next;
    }
    return out;
}

TextLines::LineBreakCounts refCounts(QByteArrayView b)
{
    TextLines::LineBreakCounts c;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\n') {
            ++c.lf;
        } else if (b[i] == '\r') {
            if (i + 1 < b.size() && b[i + 1] == '\n') {
                ++c.crlf;
                ++i;
            } else {
                ++c.cr;
            }
        }
    }
    return c;
}

bool sameCounts(const TextLines::LineBreakCounts &a, const TextLines::LineBreakCounts &b)
{
    return a.crlf == b.crlf && a.lf == b.lf && a.cr == b.cr;
}

void checkCounts(QByteArrayView b)
{
    const TextLines::LineBreakCounts ref = refCounts(b);
    FUZZ_CHECK(sameCounts(TextLines::lineBreakCounts(b), ref));
    FUZZ_CHECK(TextLines::countLineBreaks(b) == ref.crlf + ref.lf + ref.cr);
}

QByteArrayView refTrimmed(QByteArrayView b)
{
    while (!b.isEmpty() && uchar(b.front()) <= 32)
        b = b.sliced(1);
    while (!b.isEmpty() && uchar(b.back()) <= 32)
        b.chop(1);
    return b;
}

using Hits = std::vector<std::pair<qsizetype, QString>>;

Hits hitsOf(const TLineSource &lines, char c, bool numbered, bool generic)
{
    Hits out;
    QString buffer;
    auto add = [&out](qsizetype i, QStringView t) { out.emplace_back(i, t.toString()); };
    if (generic)
        lines.TLineSource::forEachLineHolding(c, buffer, add, numbered);
    else
        lines.forEachLineHolding(c, buffer, add, numbered);
    return out;
}

// Upper-cased in pieces of another size (well-formed text needs no context
// to be upper-cased), none cut inside a surrogate pair.
QString upperInPieces(const QString &s, qsizetype piece)
{
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        qsizetype n = std::min(piece, s.size() - i);
        if (i + n < s.size() && s[i + n - 1].isHighSurrogate())
            ++n;
        out += s.mid(i, n).toUpper();
        i += n;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const uchar key = size > 0 ? data[0] : 0;
    const std::vector<RefLine> ref = refLines(bytes);

    // The line index and the cursor.
    const TTextLines lines(bytes);
    FUZZ_CHECK(lines.lineCount() == qsizetype(ref.size()));
    TLineCursor cursor(bytes);
    QString buffer;
    QStringList decoded;
    for (qsizetype i = 0; i < lines.lineCount(); ++i) {
        const RefLine &r = ref[size_t(i)];
        const QByteArrayView line = QByteArrayView(bytes).sliced(r.start, r.contentEnd - r.start);
        const QByteArrayView end = QByteArrayView(bytes).sliced(r.contentEnd, r.next - r.contentEnd);
        FUZZ_CHECK(lines.lineStart(i) == r.start);
        FUZZ_CHECK(lines.line(i) == line);
        FUZZ_CHECK(lines.lineEnd(i) == end);
        FUZZ_CHECK(!end.isEmpty() || i + 1 == lines.lineCount());
        FUZZ_CHECK(cursor.next());
        FUZZ_CHECK(cursor.lineStart() == r.start && cursor.line() == line && cursor.lineEnd() == end);
        for (char c : {'[', '\0', 'E', char(key)}) {
            if (c != '\n' && c != '\r' && uchar(c) < 0x80)
                FUZZ_CHECK(lines.mayHold(i, c) == line.contains(c));
        }
        // One buffer for every line, and a copy of it held meanwhile that
        // must not change.
        const QString held = buffer;
        const QString heldCopy = QString(held.constData(), held.size());
        const QString text = lines.lineText(i, buffer).toString();
        FUZZ_CHECK(text == FuzzPageText(line));
        FUZZ_CHECK(held == heldCopy);
        decoded << text;
    }
    FUZZ_CHECK(!cursor.next());
    // The same lines as splitting the decoded text.
    FUZZ_CHECK(decoded == TextCodec::splitLines(FuzzPageText(bytes)));
    // Backwards with the same buffer: long lines before short ones.
    for (qsizetype i = lines.lineCount() - 1; i >= 0; --i)
        FUZZ_CHECK(lines.lineText(i, buffer) == QStringView(decoded.at(i)));

    // The search for a character, against the generic loop and the list.
    const TStringLines list(decoded);
    for (char c : {'[', '\0', char(key & 0x7F)}) {
        if (c == '\n' || c == '\r')
            continue;
        for (bool numbered : {true, false}) {
            const Hits found = hitsOf(lines, c, numbered, false);
            FUZZ_CHECK(found == hitsOf(lines, c, numbered, true));
            FUZZ_CHECK(found == hitsOf(list, c, numbered, false));
            for (const auto &h : found)
                FUZZ_CHECK(numbered ? h.first >= 0 && h.first < lines.lineCount() : h.first == -1);
        }
    }

    // Line breaks: the whole, every start within sixteen bytes, and the
    // input repeated past the counters' block of 255 x 16 bytes.
    checkCounts(bytes);
    for (qsizetype from = 1; from <= 17 && from < bytes.size(); ++from) {
        checkCounts(QByteArrayView(bytes).sliced(from));
        checkCounts(QByteArrayView(bytes).first(bytes.size() - from));
    }
    if (!bytes.isEmpty()) {
        QByteArray big;
        while (big.size() < 9000)
            big += bytes;
        checkCounts(big);
        checkCounts(QByteArrayView(big).sliced(key % 16));
    }
    const qsizetype breaks = TextLines::countLineBreaks(bytes);
    const bool openLast = !bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r');
    FUZZ_CHECK(lines.lineCount() == breaks + (openLast ? 1 : 0));
    const TextLines::LineBreakCounts c = refCounts(bytes);
    const LineEnd dominant = TextCodec::dominantLineEnd(bytes, LineEnd::LF);
    if (c.crlf + c.lf + c.cr == 0)
        FUZZ_CHECK(dominant == LineEnd::LF);
    else if (c.crlf >= c.lf && c.crlf >= c.cr)
        FUZZ_CHECK(dominant == LineEnd::CRLF);
    else
        FUZZ_CHECK(dominant == (c.lf >= c.cr ? LineEnd::LF : LineEnd::CR));

    // The decoder and the trim on pieces cut anywhere (also inside a
    // character), with one buffer throughout.
    QString pieceBuffer;
    for (qsizetype from = 0; from < bytes.size(); from += 1 + data[from] % 7) {
        for (qsizetype n : {qsizetype(1), qsizetype(15), qsizetype(16), qsizetype(17), qsizetype(40), qsizetype(100)}) {
            const QByteArrayView piece = QByteArrayView(bytes).sliced(from, std::min(n, bytes.size() - from));
            FUZZ_CHECK(TextLines::decode(piece, pieceBuffer) == FuzzPageText(piece));
            FUZZ_CHECK(TextLines::trimmed(piece) == refTrimmed(piece));
        }
    }

    // The UTF-8 check against Qt's decoder.
    bool nonAscii = false;
    const bool valid = TextCodec::isValidUtf8(bytes.constData(), bytes.size(), &nonAscii);
    QStringDecoder qtUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString viaQt = qtUtf8.decode(bytes);
    FUZZ_CHECK(valid == !qtUtf8.hasError());
    if (valid)
        FUZZ_CHECK(nonAscii == std::any_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) >= 0x80; }));

    // Text written in an encoding that reads back gives the text again; the
    // settings file's choice (Windows-1252, else UTF-8, else UTF-8 with the
    // byte-order mark) always reads back.
    const QString text = TextCodec::decodeText(bytes).text;
    for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
        bool lossless = false;
        const QByteArray written = TextCodec::encodeText(text, e, &lossless);
        const bool readsBack = TextCodec::readsBackAs(written, e);
        if (e == TextEncoding::Utf8Bom)
            FUZZ_CHECK(readsBack);
        if (lossless && readsBack)
            FUZZ_CHECK(TextCodec::decodeText(written).text == text);
    }
    TextEncoding chosen = TextEncoding::Ansi;
    bool lossless = false;
    QByteArray written = TextCodec::encodeText(text, chosen, &lossless);
    if (!lossless) {
        chosen = TextEncoding::Utf8;
        written = TextCodec::encodeText(text, chosen);
    }
    if (!TextCodec::readsBackAs(written, chosen)) {
        chosen = TextEncoding::Utf8Bom;
        written = TextCodec::encodeText(text, chosen);
    }
    FUZZ_CHECK(TextCodec::decodeText(written).text == text);

    // Upper-casing in pieces: the input behind a run of "a" so that the
    // pieces' borders fall anywhere in it, repeated past the first border.
    // (Well-formed text: QString::toUpper turns a lone surrogate into
    // U+FFFD once a character before it has changed, so for such text the
    // pieces' result depends on where they start.)
    const QString t = QString::fromUtf8(bytes);
    FUZZ_CHECK(UpperCased(t) == t.toUpper());
    if (!t.isEmpty()) {
        QString longText(4096 - key, u'a');
        while (longText.size() < 4200)
            longText += t;
        FUZZ_CHECK(UpperCased(longText) == upperInPieces(longText, 999 + key % 7));
    }
    return 0;
}
