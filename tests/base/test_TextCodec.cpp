/*
 * Checks the text codec that turns a page's file bytes into UTF-8 for the editor and back.
 * decode() detects the encoding (Windows-1252 "Ansi", UTF-8, or UTF-8 with byte-order mark) and
 * the dominant line end, and encode() must rebuild the exact original bytes while reporting
 * through its flag whether anything was lost. decodeText() and encodeText() do the same for
 * program text, where each invalid byte of a marked UTF-8 file becomes one escape character.
 * Further tests cover line-end counting, splitting and joining lines, piecewise writing through a
 * sink, and readsBackAs().
 */
#include "base/TextCodec.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using namespace TextCodec;

namespace {

// One decode/encode row. shown is nullptr where the decoded text is not compared. validUtf8 is
// false only for the marked file with an invalid byte, since decode() passes that byte into utf8
// unchanged.
struct RoundTripCase {
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
    LineEnd lineEnd;
    const char16_t *shown;   // what the editor shows (nullptr: not checked)
    bool validUtf8 = true;   // the editor's bytes are valid UTF-8
};

// Without n the bytes stop at the first NUL; passing n keeps embedded NULs, as the 6-byte "nul
// bytes" row needs.
QByteArray B(const char *s, int n = -1)
{
    return n < 0 ? QByteArray(s) : QByteArray(s, n);
}

// All 256 byte values in order. They hold exactly one LF and one CR, two bytes apart, so no CR LF
// pair forms, and that row expects LF.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// One 200000-byte line followed by a single CR LF and an unterminated last line, so CR LF is the
// only line end to count.
QByteArray longLine()
{
    QByteArray b(200000, 'x');
    b.append("\r\nEND");
    return b;
}

} // namespace

TEST(TextCodec, RoundTripIsByteExact)
{
    // Bytes that are not valid UTF-8 (cut, overlong, an encoded surrogate, or bytes unassigned in
    // cp1252) are detected as Ansi, and only a leading mark gives Utf8Bom. In "mixed, lf wins",
    // two LF beat one CR LF and one CR.
    const RoundTripCase cases[] = {
        {"empty", B(""), TextEncoding::Ansi, LineEnd::CRLF, u""},
        {"ascii crlf", B("[ITEMDEF 01]\r\nNAME=Axt\r\n"), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"ascii lf", B("a\nb\n"), TextEncoding::Ansi, LineEnd::LF, nullptr},
        {"ascii cr", B("a\rb\r"), TextEncoding::Ansi, LineEnd::CR, nullptr},
        {"no final break", B("a\r\nb"), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"mixed, lf wins", B("a\r\nb\nc\nd\r"), TextEncoding::Ansi, LineEnd::LF, nullptr},
        {"cp1252 umlauts", B("Gr\xF6\xDF" "e \xE4\xFC\r\n"), TextEncoding::Ansi, LineEnd::CRLF, u"Größe äü\r\n"},
        {"cp1252 typographic", B("\x80 \x84\x93\x94\x96\r\n"), TextEncoding::Ansi, LineEnd::CRLF, u"€ „“”–\r\n"},
        {"cp1252 unassigned bytes", B("\x81\x8D\x8F\x90\x9D"), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"utf8 umlauts", B("Gr\xC3\xB6\xC3\x9F" "e\n"), TextEncoding::Utf8, LineEnd::LF, u"Größe\n"},
        {"utf8 with bom", B("\xEF\xBB\xBFNAME=\xC3\xA4\r\n"), TextEncoding::Utf8Bom, LineEnd::CRLF, u"NAME=ä\r\n"},
        {"bom only ascii", B("\xEF\xBB\xBF" "abc"), TextEncoding::Utf8Bom, LineEnd::CRLF, u"abc"},
        // A byte-order mark makes the file UTF-8; its invalid bytes pass on unchanged.
        {"bom then invalid", B("\xEF\xBB\xBF\xFF"), TextEncoding::Utf8Bom, LineEnd::CRLF, nullptr, false},
        {"truncated utf8", B("ab\xC3"), TextEncoding::Ansi, LineEnd::CRLF, u"abÃ"},
        {"overlong utf8", B("\xC0\xAF"), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"utf8 surrogate", B("\xED\xA0\x80"), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"nul bytes", B("a\0b\r\n\0", 6), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"every byte value", allBytes(), TextEncoding::Ansi, LineEnd::LF, nullptr},  // one LF, one CR
        {"long line", longLine(), TextEncoding::Ansi, LineEnd::CRLF, nullptr},
        {"four byte utf8", B("\xF0\x9F\x98\x80\n"), TextEncoding::Utf8, LineEnd::LF, nullptr},
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.format.encoding, c.encoding);
        EXPECT_EQ(d.format.lineEnd, c.lineEnd);
        EXPECT_EQ(isValidUtf8(d.utf8.constData(), d.utf8.size()), c.validUtf8);
        if (c.shown) {
            EXPECT_EQ(QString::fromUtf8(d.utf8), QString::fromUtf16(c.shown));
        }
        bool lossless = false;
        // encode() gets only the encoding, not the line end: the line ends stay inside utf8 as
        // read, which is why mixed line ends round-trip unchanged.
        EXPECT_EQ(encode(d.utf8, d.format.encoding, &lossless), c.bytes);
        EXPECT_TRUE(lossless);
    }
}

TEST(TextCodec, CharactersOutsideCp1252AreReported)
{
    // The flag starts true, is expected false after the first call and true again after the
    // second, so encode() writes it on every call rather than only clearing it.
    bool lossless = true;
    // A character with no Windows-1252 byte becomes "?"; the euro sign has one byte there, so it
    // stays lossless.
    EXPECT_EQ(encode(QString::fromUtf16(u"a\u4E2Db").toUtf8(), TextEncoding::Ansi, &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(encode(QString::fromUtf16(u"€").toUtf8(), TextEncoding::Ansi, &lossless), QByteArray("\x80"));
    EXPECT_TRUE(lossless);
    EXPECT_EQ(encode(QString::fromUtf16(u"\u4E2D").toUtf8(), TextEncoding::Utf8, &lossless),
              QString::fromUtf16(u"\u4E2D").toUtf8());
    EXPECT_TRUE(lossless);
}

TEST(TextCodec, DominantLineEnd)
{
    // With no line end, the default argument decides: CR LF unless another is passed. On a tie, CR
    // LF goes ahead of LF and LF ahead of CR, as the rows with one of each and two of each show.
    EXPECT_EQ(dominantLineEnd("abc"), LineEnd::CRLF);
    EXPECT_EQ(dominantLineEnd("abc", LineEnd::LF), LineEnd::LF);
    EXPECT_EQ(dominantLineEnd("a\r\nb\n"), LineEnd::CRLF);  // tie: CR LF
    EXPECT_EQ(dominantLineEnd("a\nb\rc\r"), LineEnd::CR);
    EXPECT_EQ(dominantLineEnd("a\n\rb\n\r"), LineEnd::LF);  // LF CR is no pair
    EXPECT_EQ(dominantLineEnd("\r"), LineEnd::CR);
}

TEST(TextCodec, SplitAndJoinLines)
{
    // splitLines treats CR, LF and CR LF alike, and a final break opens no empty line, so "a\r\n"
    // is one line while "\n\r" is two empty ones.
    struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
        {"\n\r", {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitLines(QString::fromLatin1(c.text)), c.lines);
    }
    // joinLines ends every line, the last included, so splitting its result gives back the list
    // with empty lines kept.
    EXPECT_EQ(joinLines({"a", "b"}, LineEnd::CRLF), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(joinLines({"a", ""}, LineEnd::LF), QStringLiteral("a\n\n"));
    EXPECT_EQ(joinLines({}, LineEnd::CR), QString());
    EXPECT_EQ(splitLines(joinLines({"x", "", "y"}, LineEnd::CR)), QStringList({"x", "", "y"}));
}

TEST(TextCodec, WriteEncodedInPiecesNeverSplitsACharacter)
{
    const QByteArray ae = QString::fromUtf16(u"ä€").toUtf8();  // 2 + 3 bytes
    // The shifts move the first pair of characters across the 1 MiB mark one byte at a time.
    // Whatever the pieces are, the joined output must equal encode() of the whole.
    for (int shift : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(shift);
        QByteArray utf8((1 << 20) - shift, 'x');
        utf8 += ae;
        utf8 += QByteArray(3 << 19, 'y') + ae;
        for (TextEncoding enc : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf8Bom}) {
            QByteArray out;
            int pieces = 0;
            bool lossless = false;
            // The sink returns true to let writing go on. Both characters exist in Windows-1252,
            // so every encoding stays lossless.
            EXPECT_TRUE(writeEncoded(utf8.constData(), utf8.size(), enc,
                                     [&](const char *p, qsizetype n) {
                                         out.append(p, n);
                                         ++pieces;
                                         return true;
                                     },
                                     &lossless));
            EXPECT_TRUE(lossless);
            EXPECT_EQ(out, encode(utf8, enc));
            if (enc == TextEncoding::Ansi) {
                EXPECT_GE(pieces, 2);
            }
        }
    }
    // A refusing sink stops the writing.
    EXPECT_FALSE(writeEncoded("abc", 3, TextEncoding::Ansi, [](const char *, qsizetype) { return false; }));
    bool lossless = true;
    QByteArray out;
    // With an unmappable character, the piecewise writer reports loss and writes "?", just as
    // encode() does.
    const QByteArray chinese = QString::fromUtf16(u"a\u4E2D").toUtf8();
    writeEncoded(chinese.constData(), chinese.size(), TextEncoding::Ansi,
                 [&](const char *p, qsizetype n) { out.append(p, n); return true; }, &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(out, QByteArray("a?"));
}

// Bytes no valid UTF-8 holds (an overlong NUL, a lead beyond U+10FFFF, a
// stray continuation byte) never pass as a clean conversion: the caller is
// told, so the page is written as UTF-8 instead of silently changing them.
TEST(TextCodec, AnsiEncodingReportsBytesThatAreNoValidUtf8)
{
    // Each input holds one bad sequence between "a" and "z". The output must keep both neighbours,
    // flag the loss, and contain no NUL, so the overlong form does not turn into a real NUL byte.
    for (const QByteArray &bad : {QByteArray("a\xC0\x80z", 4), QByteArray("a\xF5\x80\x80\x80z"), QByteArray("a\x80z")}) {
        SCOPED_TRACE(bad.toHex().constData());
        bool lossless = true;
        const QByteArray out = utf8ToAnsi(bad.constData(), bad.size(), &lossless);
        EXPECT_FALSE(lossless);
        EXPECT_TRUE(out.startsWith('a') && out.endsWith('z'));
        EXPECT_FALSE(out.contains('\0'));
    }
}

// Text for the program: bytes no valid UTF-8 holds, in a file with the
// byte-order mark, become one escape character each and go back unchanged.
TEST(TextCodec, DecodeTextKeepsInvalidBytesOfAUtf8File)
{
    // Rows for decodeText. text is the expected program text, in which a stray byte of a marked
    // file appears as one escape whose low byte is that byte, e.g. 0xFF as U+DCFF. A cut, overlong
    // or surrogate sequence gets one escape per byte.
    struct Case {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        const char16_t *text;
    };
    const Case cases[] = {
        {"cp1252", B("Gr\xF6\xDF" "e \x80"), TextEncoding::Ansi, u"Größe €"},
        {"utf8", B("Gr\xC3\xB6\xC3\x9F" "e"), TextEncoding::Utf8, u"Größe"},
        {"bom", B("\xEF\xBB\xBF\xC3\xA4"), TextEncoding::Utf8Bom, u"ä"},
        {"bom, stray byte", B("\xEF\xBB\xBF" "a\xFF" "b"), TextEncoding::Utf8Bom, u"a\xDCFF" "b"},
        {"bom, cut sequence", B("\xEF\xBB\xBF\xE2\x82"), TextEncoding::Utf8Bom, u"\xDCE2\xDC82"},
        {"bom, overlong", B("\xEF\xBB\xBF\xC0\xAFx\xC3\xA4"), TextEncoding::Utf8Bom, u"\xDCC0\xDCAFxä"},
        {"bom, surrogate", B("\xEF\xBB\xBF\xED\xA0\x80"), TextEncoding::Utf8Bom, u"\xDCED\xDCA0\xDC80"},
        // U+FEFF after the mark is text (it was dropped, and the file lost
        // three bytes when written back).
        {"bom twice", B("\xEF\xBB\xBF\xEF\xBB\xBFx"), TextEncoding::Utf8Bom, u"\xFEFFx"},
        {"bom, U+FEFF among stray bytes", B("\xEF\xBB\xBF" "a\xEF\xBB\xBF\xFF"), TextEncoding::Utf8Bom,
         u"a\xFEFF\xDCFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.format.encoding, c.encoding);
        EXPECT_EQ(d.text, QStringView(c.text).toString());  // fromUtf16 would drop a leading U+FEFF
        bool lossless = false;
        // encodeText must rebuild the original bytes from the text and the detected encoding,
        // escapes included, and report no loss.
        EXPECT_EQ(encodeText(d.text, d.format.encoding, &lossless), c.bytes);
        EXPECT_TRUE(lossless);
    }
    // One character in eight outside the BMP has its low surrogate in the
    // escapes' range: it is a character, no escape (it became '?' and a
    // stray byte).
    for (const char *utf8 : {"\xF0\x9F\x82\xA1", "\xF0\xA0\x82\x80", "\xF1\xB3\xB3\xB3"}) {
        const QString text = QString::fromUtf8(utf8);
        // Size 2 confirms each sample is a surrogate pair. textToUtf8 must keep its low surrogate
        // as part of the character, while a real escape appended after it still becomes its single
        // byte.
        ASSERT_EQ(text.size(), 2);
        EXPECT_EQ(textToUtf8(text), B(utf8)) << utf8;
        EXPECT_EQ(textToUtf8(text + QChar(0xDCFF)), B(utf8) + "\xFF") << utf8;
        EXPECT_EQ(encodeText(text, TextEncoding::Utf8Bom), B("\xEF\xBB\xBF") + B(utf8)) << utf8;
        const QByteArray file = B("\xEF\xBB\xBF") + utf8 + "\xFF";
        // A full decode and encode of a marked file holding such a character and a stray byte must
        // return the file unchanged.
        EXPECT_EQ(encodeText(decodeText(file).text, TextEncoding::Utf8Bom), file) << utf8;
    }
    // The escape also goes back to its byte from the other encodings.
    bool escapeLossless = true;
    EXPECT_EQ(encodeText(QString::fromUtf16(u"a\xDCFF"), TextEncoding::Ansi, &escapeLossless), B("a\xFF"));
    // ... but in Windows-1252 that byte reads back as "\u00FF", not as the text.
    EXPECT_FALSE(escapeLossless);
    EXPECT_EQ(textToUtf8(QString::fromUtf16(u"\xDC80z")), B("\x80z"));
    bool lossless = true;
    EXPECT_EQ(encodeText(QString::fromUtf16(u"\u4E2D"), TextEncoding::Ansi, &lossless), B("?"));
    EXPECT_FALSE(lossless);
}

// Which encoded bytes read back as the text they were made of.
TEST(TextCodec, ReadsBackAs)
{
    // readsBackAs is true only where decoding the bytes again would give the same encoding and
    // text. Valid UTF-8 written as Ansi would be detected as UTF-8, and bytes starting with the
    // mark as a marked file. UTF-8 holding an invalid byte would be detected as Ansi.
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        bool same;
    } cases[] = {
        {"ascii as cp1252", B("a=1\r\n"), TextEncoding::Ansi, true},
        {"ascii as utf8", B("a=1\r\n"), TextEncoding::Utf8, true},
        {"cp1252 umlaut", B("Gr\xF6\xDF" "e"), TextEncoding::Ansi, true},
        {"cp1252 bytes that form utf8", B("\xC3\xA4"), TextEncoding::Ansi, false},
        {"cp1252 text that starts like the mark", B("\xEF\xBB\xBF" "a"), TextEncoding::Ansi, false},
        {"utf8 umlaut", B("\xC3\xA4"), TextEncoding::Utf8, true},
        {"utf8 with an escaped byte", B("\xC3\xA4\xFF"), TextEncoding::Utf8, false},
        {"utf8 that starts with U+FEFF", B("\xEF\xBB\xBF" "a"), TextEncoding::Utf8, false},
        {"with the mark", B("\xEF\xBB\xBF\xFF"), TextEncoding::Utf8Bom, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readsBackAs(c.bytes, c.encoding), c.same) << c.name;
}
