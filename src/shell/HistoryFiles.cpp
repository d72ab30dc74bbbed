#include "shell/HistoryFiles.h"

#include "base/FileIO.h"

namespace {
constexpr qint64 kMaxBytes = 1024 * 1024;
constexpr int kMaxLineLength = 4096;

bool hasControlChars(const QString &line)
{
    for (QChar c : line) {
        if (c.unicode() < 32 && c != QLatin1Char('\t'))
            return true;
    }
    return false;
}
} // namespace

QStringList LoadHistoryFile(const QString &path, int maxEntries)
{
    QStringList out;
    if (maxEntries <= 0)
        return out;
    QByteArray bytes;
    bool cut = false;
    if (!FileIO::readHead(path, kMaxBytes, bytes, &cut))
        return out;
    QStringList lines;
    if (const TextCodec::Utf16 order = TextCodec::utf16Mark(bytes); order != TextCodec::Utf16::None) {
        // UTF-16 with its mark, as Windows editors save text; a half
        // character at the end (a file cut short) is dropped.
        QString text;
        bytes.truncate(bytes.size() - bytes.size() % 2);
        TextCodec::decodeUtf16(bytes, order, text);
        // A cut-off last line of a huge file is no entry.
        if (cut)
            text.truncate(std::max<qsizetype>(std::max(text.lastIndexOf(QLatin1Char('\n')), text.lastIndexOf(QLatin1Char('\r'))), 0));
        lines = TextCodec::splitLines(text);
    } else {
        if (bytes.contains('\0'))
            return out;
        if (cut) {
            const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
            bytes.truncate(lastBreak < 0 ? 0 : lastBreak);
        }
        lines = TextCodec::decodeLines(bytes);
    }
    for (const QString &line : std::as_const(lines)) {
        if (out.size() >= maxEntries)
            break;
        if (line.size() > kMaxLineLength || hasControlChars(line))
            continue;
        out << line;
    }
    return out;
}

bool WriteHistoryFile(const QString &path, const QStringList &entries)
{
    QString text;
    for (const QString &e : entries) {
        QString line = e;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += line + QStringLiteral("\r\n");
    }
    QByteArray bytes;
    QByteArray head;
    const TextCodec::Utf16 order =
        FileIO::readHead(path, 2, head) ? TextCodec::utf16Mark(head) : TextCodec::Utf16::None;
    if (order != TextCodec::Utf16::None) {
        // A file in UTF-16 stays so, mark and byte order kept.
        bytes = TextCodec::encodeUtf16(text, order);
    } else {
        bytes = TextCodec::textToUtf8(text);
        // Bytes read as no valid UTF-8 come back as they were read, and an
        // entry may start with U+FEFF: the byte-order mark keeps such a
        // file from being read as other text.
        if (!TextCodec::readsBackAs(bytes, TextEncoding::Utf8))
            bytes.prepend("\xEF\xBB\xBF");
    }
    FileIO::WriteOptions options;
    options.inPlaceFallback = false;
    return FileIO::writeAtomic(path, bytes, options).ok;
}
