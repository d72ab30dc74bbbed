#pragma once
// The program's one text codec: how the bytes of a file become text and go
// back, for scripts, data files, "Pendrake.ini" and the history files alike.
//
// One rule decides a file's encoding:
//  - a file that starts with the UTF-8 byte-order mark (EF BB BF) is UTF-8,
//    whatever follows;
//  - otherwise a file that is valid UTF-8 and holds a non-ASCII character is
//    UTF-8;
//  - everything else is Windows-1252, whose 256 byte values all have a
//    character of their own.
// Every byte sequence survives a decode and encode unchanged.  The only
// bytes that are no valid text are invalid sequences inside a file with the
// byte-order mark; the contract for them is explicit:
//  - decode() (bytes for the editor) hands them on unchanged, so its `utf8`
//    is valid UTF-8 except for exactly those bytes;
//  - decodeText() (text for the program) turns each of them into one
//    character U+DC80 + byte (a lone low surrogate, which no valid text
//    holds), and encodeText() turns such a character back into its byte.
// Line ends: CR LF, LF and a lone CR each end a line, everywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

enum class TextEncoding {
    Ansi,     // Windows-1252 (Latin-1 with the typographic 0x80-0x9F block)
    Utf8,     // valid UTF-8 holding at least one non-ASCII character
    Utf8Bom,  // UTF-8 starting with EF BB BF
};

enum class LineEnd { CRLF, LF, CR };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Ansi;
    LineEnd lineEnd = LineEnd::CRLF;   // given to lines typed or inserted
    bool operator==(const TextFormat &o) const = default;
};

namespace TextCodec {

// The bytes of a line end.
const char *lineEndBytes(LineEnd e);

// The line end used most often in the bytes (CR LF, lone LF, lone CR); ties
// go to CR LF, then LF.  Text without any line break gives `fallback`.  Only
// the first 4 MB are looked at.
LineEnd dominantLineEnd(const QByteArray &bytes, LineEnd fallback = LineEnd::CRLF);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).  `nonAscii` tells whether any byte is >= 0x80.
bool isValidUtf8(const char *data, qsizetype size, bool *nonAscii = nullptr);

// The encoding a file's bytes are read with (the rule above).
TextEncoding detectEncoding(const QByteArray &fileBytes);

struct Decoded {
    QByteArray utf8;   // what the editor shows (no byte-order mark)
    TextFormat format;
};

// File bytes -> editor bytes.  Invalid sequences of a file with the
// byte-order mark stay in `utf8` as they are.
Decoded decode(const QByteArray &fileBytes);

struct DecodedText {
    QString text;
    TextFormat format;
};
// File bytes -> text (invalid sequences as U+DC80 + byte, see above).
DecodedText decodeText(const QByteArray &fileBytes);
// File bytes -> lines of text (decodeText, then splitLines).
QStringList decodeLines(const QByteArray &fileBytes);
// Text -> file bytes in the encoding.  For Ansi, characters Windows-1252
// lacks become '?' and `lossless` (when given) turns false.  The
// characters U+DC80..U+DCFF become their byte in every encoding; for Ansi
// `lossless` turns false for them too, as that byte reads back as a
// character of Windows-1252, not as the escape.
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless = nullptr);

// True when the bytes of a text encoded in `encoding` read back as that
// text: the rule above takes them for that encoding, or they are plain
// ASCII.  Windows-1252 bytes that happen to form valid UTF-8, and UTF-8
// that holds escaped invalid bytes or starts with U+FEFF, read back as
// other text; UTF-8 with the byte-order mark always reads back.
bool readsBackAs(const QByteArray &bytes, TextEncoding encoding);

// UTF-8 bytes -> text with the same escape for invalid sequences, and back.
QString utf8ToText(const char *data, qsizetype size);
QByteArray textToUtf8(const QString &text);

// Editor text -> file bytes.  For Ansi, characters Windows-1252 lacks become
// '?' and `lossless` (when given) turns false.
QByteArray encode(const QByteArray &utf8, TextEncoding encoding, bool *lossless = nullptr);

// Editor text -> file bytes, handed to `sink` in pieces of at most about a
// megabyte (no copy of the whole text).  False when the sink refused a
// piece.  For Ansi, `lossless` turns false when a character had to become
// '?' (the pieces written so far are then not what the user has).
bool writeEncoded(const char *utf8, qsizetype size, TextEncoding encoding,
                  const std::function<bool(const char *, qsizetype)> &sink, bool *lossless = nullptr);

// Windows-1252 <-> UTF-8 without going through QString (fast for big files).
QByteArray ansiToUtf8(const char *data, qsizetype size);
QByteArray utf8ToAnsi(const char *data, qsizetype size, bool *lossless = nullptr);

// UTF-16 with its byte-order mark, as Windows editors write text files and
// the Windows profile functions read them: only INI files ("Pendrake.ini",
// the colour profiles, base/IniFile.h) and the history files beside them
// ("such.sav", "last.sav") are read this way; every other file follows the
// rule above.
enum class Utf16 { None, LittleEndian, BigEndian };
// The byte order the mark at the start of the bytes names (FF FE
// little-endian, FE FF big-endian); None without a mark.
Utf16 utf16Mark(const QByteArray &bytes);
// The text after the mark, every 16-bit unit as it is (a lone surrogate
// too, so that it goes back unchanged).  False for an odd number of bytes.
bool decodeUtf16(const QByteArray &bytes, Utf16 order, QString &text);
// The mark, then the text's 16-bit units in that byte order (None counts
// as little-endian).
QByteArray encodeUtf16(const QString &text, Utf16 order);

// The text as lines without their line-end characters: CR LF, LF and CR all
// end a line; a line break at the very end starts no further line; an empty
// text has no lines.
QStringList splitLines(const QString &text);
// The lines joined, each followed by the line end (the reverse of
// splitLines for text that ends with a line break).
QString joinLines(const QStringList &lines, LineEnd e);

} // namespace TextCodec
