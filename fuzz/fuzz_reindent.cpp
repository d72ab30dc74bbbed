// The re-indent on any bytes.  The lines as text: re-indenting twice changes
// nothing more than once, and the re-indented lines differ from the old ones
// only in leading and trailing blanks and control characters.  The bytes
// (what the page re-indents, invalid UTF-8 of a file with the byte-order mark
// included): each line gets the indent the lines as text get, keeps its text
// between the blanks byte for byte and its own line end; stopped before a
// line, that line and the rest stay as they were; a second run changes
// nothing.
#include "FuzzSupport.h"

#include "base/Strings.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"
#include "check/Reindent.h"

namespace {

// What re-indenting the first `upTo` lines of the bytes must give, built
// from the re-indented lines as text.
QByteArray expected(const TTextLines &lines, const QStringList &reindented, qsizetype upTo)
{
    QByteArray out;
    for (qsizetype i = 0; i < upTo; ++i) {
        const QByteArrayView trimmed = TextLines::trimmed(lines.line(i));
        const QString &r = reindented.at(i);
        const qsizetype indent = r.size() - TrimBlanksAndControlsLeft(r).size();
        FUZZ_CHECK(r.first(indent) == QString(indent, u' '));
        out += QByteArray(indent, ' ');
        out += trimmed;
        out += lines.lineEnd(i);
    }
    if (upTo < lines.lineCount())
        out += lines.bytes().sliced(lines.lineStart(upTo));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int tabWidth = data[0] % 17;
    const uint8_t stopKey = data[1];
    const QByteArray bytes = FuzzBytes(data + 2, size - 2);

    // The lines as text.
    const TTextLines lines(bytes);
    const QStringList text = TextCodec::splitLines(FuzzPageText(bytes));
    FUZZ_CHECK(text.size() == lines.lineCount());
    const QStringList once = ReindentLines(text, tabWidth);
    FUZZ_CHECK(once.size() == text.size());
    FUZZ_CHECK(ReindentLines(once, tabWidth) == once);
    for (qsizetype i = 0; i < once.size(); ++i) {
        const QString trimmed = TrimBlanksAndControls(text[i]);
        FUZZ_CHECK(TrimBlanksAndControls(once[i]) == trimmed);
        FUZZ_CHECK(once[i].endsWith(trimmed));
        FUZZ_CHECK(once[i].size() - trimmed.size() <= qsizetype(text.size()) * tabWidth);
        // Trimming the bytes trims the text.
        FUZZ_CHECK(FuzzPageText(TextLines::trimmed(lines.line(i))) == trimmed);
    }

    // The bytes, all of them.
    const TReindentedText all = ReindentText(bytes, tabWidth);
    const QByteArray whole = expected(lines, once, lines.lineCount());
    FUZZ_CHECK(all.changed == (whole != bytes));
    FUZZ_CHECK(all.changed ? all.bytes == whole : all.bytes.isEmpty());
    const TReindentedText again = ReindentText(whole, tabWidth);
    FUZZ_CHECK(!again.changed && again.bytes.isEmpty());

    // Stopped before one line: the lines before it re-indented, the rest as
    // it was.
    const qsizetype stop = stopKey % (lines.lineCount() + 1);
    qsizetype polled = 0;
    const TReindentedText part = ReindentText(bytes, tabWidth, [&](qsizetype i) {
        FUZZ_CHECK(i == polled);
        ++polled;
        return i < stop;
    });
    FUZZ_CHECK(polled == std::min(stop + 1, lines.lineCount()));
    const QByteArray partial = expected(lines, once, stop);
    FUZZ_CHECK(part.changed == (partial != bytes));
    FUZZ_CHECK(part.changed ? part.bytes == partial : part.bytes.isEmpty());
    return 0;
}
