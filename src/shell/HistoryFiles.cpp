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
    if (!FileIO::readHead(path, kMaxBytes, bytes, &cut) || bytes.contains('\0'))
        return out;
    // A cut-off last line of a huge file is no entry.
    if (cut) {
        const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes.truncate(lastBreak < 0 ? 0 : lastBreak);
    }
    for (const QString &line : TextCodec::decodeLines(bytes)) {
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
    QByteArray bytes;
    for (const QString &e : entries) {
        QString line = e;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        bytes += TextCodec::textToUtf8(line);
        bytes += "\r\n";
    }
    // Bytes read as no valid UTF-8 come back as they were read, and an
    // entry may start with U+FEFF: the byte-order mark keeps such a file
    // from being read as other text.
    if (!TextCodec::readsBackAs(bytes, TextEncoding::Utf8))
        bytes.prepend("\xEF\xBB\xBF");
    FileIO::WriteOptions options;
    options.inPlaceFallback = false;
    return FileIO::writeAtomic(path, bytes, options).ok;
}
