// The text decoder and line splitter on any file bytes: what the reader
// decides about encoding and line ends, and that the lines are the text's.
#include "FuzzSupport.h"

#include "base/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);

    bool nonAscii = false;
    const bool valid = TextCodec::isValidUtf8(bytes.constData(), bytes.size(), &nonAscii);
    const TextEncoding encoding = TextCodec::detectEncoding(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(encoding == TextEncoding::Utf8Bom);
    else
        FUZZ_CHECK(encoding == (valid && nonAscii ? TextEncoding::Utf8 : TextEncoding::Ansi));
    if (valid)
        FUZZ_CHECK(TextCodec::utf8ToText(bytes.constData(), bytes.size()).toUtf8() == bytes);

    const TextCodec::Decoded d = TextCodec::decode(bytes);
    FUZZ_CHECK(d.format.encoding == encoding);
    FUZZ_CHECK(d.format.lineEnd == TextCodec::dominantLineEnd(bytes));
    if (encoding != TextEncoding::Utf8Bom)
        FUZZ_CHECK(TextCodec::isValidUtf8(d.utf8.constData(), d.utf8.size()));
    else
        FUZZ_CHECK(d.utf8 == bytes.mid(3));

    const TextCodec::DecodedText t = TextCodec::decodeText(bytes);
    FUZZ_CHECK(t.format == d.format);
    // Outside a file with the byte-order mark the text is the editor's.
    if (encoding != TextEncoding::Utf8Bom)
        FUZZ_CHECK(t.text == QString::fromUtf8(d.utf8));

    const QStringList lines = TextCodec::splitLines(t.text);
    FUZZ_CHECK(lines == TextCodec::decodeLines(bytes));
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        if (t.text.at(i) == u'\n' || (t.text.at(i) == u'\r' && (i + 1 == t.text.size() || t.text.at(i + 1) != u'\n')))
            ++breaks;
    }
    const bool openLast = !t.text.isEmpty() && !t.text.endsWith(u'\n') && !t.text.endsWith(u'\r');
    FUZZ_CHECK(lines.size() == breaks + (openLast ? 1 : 0));
    qsizetype chars = 0;
    for (const QString &l : lines) {
        FUZZ_CHECK(!l.contains(u'\r') && !l.contains(u'\n'));
        chars += l.size();
    }
    FUZZ_CHECK(chars + t.text.count(u'\r') + t.text.count(u'\n') == t.text.size());
    // Joined with any line end they split into the same lines.
    for (LineEnd e : {LineEnd::CRLF, LineEnd::LF, LineEnd::CR})
        FUZZ_CHECK(TextCodec::splitLines(TextCodec::joinLines(lines, e)) == lines);
    return 0;
}
