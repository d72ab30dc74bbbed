#pragma once
// The two history files beside the program, "such.sav" (search history) and
// "last.sav" (recent files): one entry per line, lines ended by CR LF.

#include <QString>
#include <QStringList>

// Reads at most maxEntries entries.  Tolerant of what it finds: a missing or
// unreadable file, a folder, or a binary file (one holding a NUL byte) give
// no entries; only the first megabyte is read; lines holding control
// characters or longer than 4096 characters are skipped; CR LF, LF and CR
// all end a line.  Text is decoded by the program's one rule
// (base/TextCodec.h): UTF-8, or Windows-1252 for files of older versions;
// a file that starts with the UTF-16 byte-order mark (as Windows editors
// save text) is read as UTF-16.
QStringList LoadHistoryFile(const QString &path, int maxEntries);

// Replaces the file by the entries, each followed by CR LF, in UTF-8 (with
// the byte-order mark when an entry holds a byte read as no valid UTF-8,
// so that the file reads back as the same entries); a file in UTF-16 with
// its mark stays UTF-16 in its byte order.  The
// old file stays untouched when the new one cannot be written completely.
// False when writing failed.
bool WriteHistoryFile(const QString &path, const QStringList &entries);
