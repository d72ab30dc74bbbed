#pragma once
// The program's one way to read and write files: scripts, "Pendrake.ini",
// the history files, templates, profiles, data files and the Wine registry
// all go through here.  Reading decodes with the one rule of
// base/TextCodec.h; writing replaces a file only once the new bytes are
// complete on the disk.

#include "base/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace FileIO {

// --- reading -----------------------------------------------------------------

// Reads a whole file of at most `limit` bytes.  False (and `problem` when
// given: a German sentence naming the file) when it is missing, a folder,
// no regular file, bigger than `limit` or unreadable; `bytes` is then empty.
bool read(const QString &path, qint64 limit, QByteArray &bytes, QString *problem = nullptr);

// Reads at most the first `limit` bytes of a regular file of any size;
// `cut` (when given) tells whether the file holds more.  False when it is
// missing, no regular file or unreadable.
bool readHead(const QString &path, qint64 limit, QByteArray &bytes, bool *cut = nullptr);

// read(), then decoded by the one rule (text and format).
bool readText(const QString &path, qint64 limit, TextCodec::DecodedText &text, QString *problem = nullptr);
// read(), then decoded and split into lines (no line-end characters).
bool readLines(const QString &path, qint64 limit, QStringList &lines, QString *problem = nullptr);

// --- writing -----------------------------------------------------------------

// Hands the bytes to write to `sink` in pieces; false when it gave up (the
// write is then cancelled, see WriteResult::cancelled) or the sink refused.
using Sink = std::function<bool(const char *, qsizetype)>;
using Producer = std::function<bool(const Sink &)>;

struct WriteOptions {
    // An existing file whose folder takes no temporary file (a read-only
    // folder) is written in place; its old bytes stay in memory until the
    // new ones are on the disk and go back on failure.
    bool inPlaceFallback = true;
    // The replaced file keeps its owner, group and mode (as far as the user
    // may give them).
    bool keepOwnership = true;
    // The old file becomes "<path>.bak" just before the new bytes take its
    // place: moved, or copied where the file must stay (a symbolic link, a
    // file written in place).  A failed backup does not stop the write.
    bool backup = false;
    // A file without any write permission bit is left alone (the write
    // fails): a file the user made read-only stays as it is.
    bool refuseReadOnlyFile = false;
};

struct WriteResult {
    bool ok = false;
    // Why the file could not be written: a German sentence.
    QString problem;
    // The producer gave up before anything was replaced (no problem then).
    bool cancelled = false;
    // The backup was wanted and could not be made.
    bool backupFailed = false;
    // The file was written in place (no temporary file beside it).
    bool inPlace = false;
    // Set only when a failed write in place could not put the old bytes
    // back: where a copy of them is.
    QString rescuedTo;
    explicit operator bool() const { return ok; }
};

// Writes `bytes` to `path`: into a temporary file beside it, flushed to the
// disk, which then takes the old file's place; through a symbolic link its
// target is replaced and the link stays.  A failed write leaves the file on
// disk as it was.
WriteResult writeAtomic(const QString &path, const QByteArray &bytes, const WriteOptions &options = {});
// The same with the bytes handed over piece by piece (no copy of the whole
// text in memory, except for a write in place).
WriteResult writeAtomic(const QString &path, const Producer &produce, const WriteOptions &options = {});

// Makes "<path>.bak" of an existing file: moved there, or with `copy` a copy
// (the file stays).  A symbolic link is always copied, so that it stays a
// link.  False when that failed.
bool backup(const QString &path, bool copy = false);

// The readable reason why `path` cannot be written: what is in the way
// (folder, file, permissions) or else the system's error number `error`.
QString writeFailureReason(const QString &path, int error);

} // namespace FileIO
