#pragma once
// Script text between the disk and the editor, free of widgets.
//
// The editor holds UTF-8 text and keeps every line's own ending (CR LF, LF or
// CR) exactly as read, so unchanged lines are written back byte for byte.
// This unit decides how a file's bytes are shown (Windows-1252 or UTF-8, with
// or without byte-order mark) and turns the editor's bytes back into the
// file's encoding.  Every byte sequence survives a load and save unchanged:
// files that are no valid UTF-8 are read as Windows-1252, whose 256 byte
// values all have a character of their own.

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

namespace TextDocument {

// The bytes of a line end.
const char *lineEndBytes(LineEnd e);

// The line end used most often in the bytes (CR LF, lone LF, lone CR); ties
// go to CR LF, then LF.  Text without any line break gives `fallback`.  Only
// the first 4 MB are looked at.
LineEnd dominantLineEnd(const QByteArray &bytes, LineEnd fallback = LineEnd::CRLF);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).  `nonAscii` tells whether any byte is >= 0x80.
bool isValidUtf8(const char *data, qsizetype size, bool *nonAscii = nullptr);

// The encoding a file's bytes are read with.
TextEncoding detectEncoding(const QByteArray &fileBytes);

struct Decoded {
    QByteArray utf8;   // what the editor shows (no byte-order mark)
    TextFormat format;
};

// File bytes -> editor text.
Decoded decode(const QByteArray &fileBytes);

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

// The text as lines without their line-end characters: CR LF, LF and CR all
// end a line; a line break at the very end starts no further line; an empty
// text has no lines.
QStringList splitLines(const QString &text);
// The lines joined, each followed by the line end (the reverse of
// splitLines for text that ends with a line break).
QString joinLines(const QStringList &lines, LineEnd e);

// The file part of a path: the text after the last "/" or "\".
QString filePart(const QString &path);
// The folder part of a path (without the last separator); empty when the
// path has none.
QString folderPart(const QString &path);

} // namespace TextDocument
