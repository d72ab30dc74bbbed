// Lines of an editor's bytes as views: the same lines as the line splitter,
// every line end kept, and text decoded as the page's whole text is.

#include "base/TextCodec.h"
#include "base/TextLines.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QStringList linesOf(const TLineSource &src)
{
    QStringList out;
    QString buffer;
    for (qsizetype i = 0; i < src.lineCount(); ++i)
        out << src.lineText(i, buffer).toString();
    return out;
}

} // namespace

TEST(TextLines, SplitKeepsEveryLineEnd)
{
    struct Case {
        QByteArray text;
        QStringList lines;
        QStringList ends;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {""}},
        {"a\r\n", {"a"}, {"\r\n"}},
        {"\n", {""}, {"\n"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"\r\n", "\n", "\r", ""}},
        {"a\n\r\nb\n", {"a", "", "b"}, {"\n", "\r\n", "\n"}},
        {"\r\r", {"", ""}, {"\r", "\r"}},
        {"a\r", {"a"}, {"\r"}},
        {"\r\n\r", {"", ""}, {"\r\n", "\r"}},
        {"x\r\r\ny", {"x", "", "y"}, {"\r", "\r\n", ""}},
    };
    for (const Case &c : cases) {
        const TTextLines lines(c.text);
        ASSERT_EQ(lines.lineCount(), c.lines.size()) << c.text.toStdString();
        QByteArray joined;
        for (qsizetype i = 0; i < lines.lineCount(); ++i) {
            EXPECT_EQ(QString::fromUtf8(lines.line(i)), c.lines[i]) << c.text.toStdString();
            EXPECT_EQ(QString::fromUtf8(lines.lineEnd(i)), c.ends[i]) << c.text.toStdString();
            EXPECT_EQ(lines.lineStart(i), joined.size());
            joined += lines.line(i).toByteArray() + lines.lineEnd(i).toByteArray();
        }
        EXPECT_EQ(joined, c.text);
    }
}

// The lines and their text are exactly those of the page's text split, also
// for broken UTF-8, NULs, U+FEFF and every kind of line end.
TEST(TextLines, SameLinesAndTextAsDecodingTheWhole)
{
    QRandomGenerator rng(1234);
    const QByteArray pieces[] = {"a", "IF x", "\r", "\n", "\r\n", "\xC3\xA4", "\xE2\x82", "\xC3", "\xF0\x9F\x98\x80",
                                 "\xFF", QByteArray("\0", 1), " ", "\t", "[ITEMDEF i]", "\xED\xA0\x80", "\xEF\xBB\xBF"};
    for (int round = 0; round < 400; ++round) {
        QByteArray text;
        const int n = int(rng.bounded(30));
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(int(std::size(pieces)))];
        const TTextLines lines(text);
        EXPECT_EQ(linesOf(lines), TextCodec::splitLines(TextCodec::utf8ToText(text.constData(), text.size())))
            << text.toHex().toStdString();
    }
}

// A line's text is what the page's text holds there: U+FEFF at the start of
// a line (or of the text) is a character, not a mark to drop, and each byte
// of no valid UTF-8 is one character U+DC80 + byte, as many as the editor
// shows.  (Dropped, "\uFEFFIF" would read as "IF" for the check and the
// re-indent; "WHILE" and a cut sequence would be one character short.)
TEST(TextLines, LineTextIsThePageText)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"\xEF\xBB\xBF", {QStringLiteral("\uFEFF")}},
        {"\xEF\xBB\xBFIF a\r\n\xEF\xBB\xBF\xEF\xBB\xBF[X]", {QStringLiteral("\uFEFFIF a"), QStringLiteral("\uFEFF\uFEFF[X]")}},
        {"WHILE\xE2\x82\nx\xFF", {QString::fromUtf16(u"WHILE\xDCE2\xDC82"), QString::fromUtf16(u"x\xDCFF")}},
        {"\xC3\xA4\xED\xA0\x80", {QString::fromUtf16(u"\u00E4\xDCED\xDCA0\xDC80")}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(linesOf(TTextLines(c.bytes)), c.lines) << c.bytes.toHex().toStdString();
        QString buffer = QStringLiteral("held");
        const QString held = buffer;
        EXPECT_EQ(TextLines::decode(c.bytes, buffer).toString(), TextCodec::utf8ToText(c.bytes.constData(), c.bytes.size()));
        EXPECT_EQ(held, QStringLiteral("held"));
    }
}

TEST(TextLines, DecodeReusesItsBufferAndTrimsBytes)
{
    QString buffer;
    EXPECT_EQ(TextLines::decode("IF a", buffer).toString(), QStringLiteral("IF a"));
    const QChar *held = buffer.constData();
    EXPECT_EQ(TextLines::decode("x", buffer).toString(), QStringLiteral("x"));
    EXPECT_EQ(buffer.constData(), held);   // ASCII goes into the same buffer
    EXPECT_EQ(TextLines::decode("gr\xC3\xB6\xC3\x9F" "e", buffer).toString(), QStringLiteral("größe"));
    EXPECT_TRUE(TextLines::decode(QByteArrayView(), buffer).isEmpty());

    EXPECT_EQ(TextLines::trimmed(" \t\x01 IF a \x1F"), QByteArrayView("IF a"));
    EXPECT_TRUE(TextLines::trimmed("  \t ").isEmpty());
    EXPECT_EQ(TextLines::trimmed("\xC3\xA4 "), QByteArrayView("\xC3\xA4"));
}

TEST(TextLines, MayHoldSkipsOnlyLinesWithoutTheCharacter)
{
    const TTextLines lines(QByteArrayView("[a]\r\nb\n\xC3\xA4[\n"));
    EXPECT_TRUE(lines.mayHold(0, '['));
    EXPECT_FALSE(lines.mayHold(1, '['));
    EXPECT_TRUE(lines.mayHold(2, '['));
    const QStringList list{"[a]", "b"};
    const TStringLines strings(list);
    EXPECT_TRUE(strings.mayHold(0, ']'));
    EXPECT_FALSE(strings.mayHold(1, ']'));
}

// The lines holding a character are found without the line index, with the
// same numbers and text as line by line; the line break counter agrees with
// the splitter, also across the sixteen-byte steps.
TEST(TextLines, LinesHoldingACharacterAndLineBreakCount)
{
    QRandomGenerator rng(99);
    const QByteArray pieces[] = {"a", "[", "\r", "\n", "\r\n", "\xC3\xA4", "\xE2\x82", "  ", "[ITEMDEF x]", "xxxxxxxxxxxxxxx"};
    for (int round = 0; round < 500; ++round) {
        QByteArray text;
        const int n = int(rng.bounded(60));
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(int(std::size(pieces)))];
        const TTextLines lines(text);
        QList<qsizetype> expectedAt;
        QStringList expected;
        QString buffer;
        for (qsizetype i = 0; i < lines.lineCount(); ++i) {
            if (lines.mayHold(i, '[')) {
                expectedAt << i;
                expected << lines.lineText(i, buffer).toString();
            }
        }
        QList<qsizetype> at;
        QStringList found;
        TTextLines(text).forEachLineHolding('[', buffer, [&](qsizetype i, QStringView t) {
            at << i;
            found << t.toString();
        });
        EXPECT_EQ(at, expectedAt) << text.toHex().toStdString();
        EXPECT_EQ(found, expected) << text.toHex().toStdString();
        // Unnumbered: the same lines, no numbers.
        QStringList plain;
        TTextLines(text).forEachLineHolding('[', buffer, [&](qsizetype i, QStringView t) {
            EXPECT_EQ(i, -1);
            plain << t.toString();
        }, false);
        EXPECT_EQ(plain, expected);
        const qsizetype breaks = TextLines::countLineBreaks(text);
        const qsizetype split = TextCodec::splitLines(QString::fromUtf8(text)).size();
        // A text that does not end with a break has one line more than breaks.
        const bool open = !text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r');
        EXPECT_EQ(breaks + (open ? 1 : 0), split) << text.toHex().toStdString();
    }
}
