#pragma once
// The program's one way to read and write files: scripts, "Pendrake.ini",
// the history files, templates, profiles, data files and the Wine registry
// all go through here.  Reading decodes with the one rule of
// base/TextCodec.h; writing replaces a file only once the new bytes are
// complete on the disk.

#include "base/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace FileIO {

// --- the file on the disk ----------------------------------------------------

// What tells one state of a file from another: where it lies (device and
// inode), its size and the time of its last change to the nanosecond.  A
// file written again, in place or by another program, or replaced by
// another file, has another stamp.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSec = 0;
    qint64 modifiedNsec = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file `path` names (through a symbolic link: of its
// target); `exists` is false when there is none.
FileStamp stampOf(const QString &path);

// --- reading -----------------------------------------------------------------

// Reads a whole file of at most `limit` bytes.  False (and `problem` when
// given: a German sentence naming the file) when it is missing, a folder,
// no regular file, bigger than `limit` or unreadable; `bytes` is then empty.
// `stamp` (when given) gets the stamp of the file as it was read.
bool read(const QString &path, qint64 limit, QByteArray &bytes, QString *problem = nullptr,
          FileStamp *stamp = nullptr);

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
    // folder) is written in place.  Its old bytes are first copied whole
    // into the recovery folder (see keptCopies), where they stay until the
    // new ones are on the disk; a failed write puts them back.  Where no
    // such copy can be made, the file is left alone (the write fails).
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
    // back: where the copy of them is.
    QString rescuedTo;
    // After a write: the stamp of the file as written.
    FileStamp written;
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

// True while writeAtomic() writes a file (in any thread): a program asked
// to end lets the write finish first.
bool writing();

// Makes "<path>.bak" of an existing file: moved there, or with `copy` a copy
// (the file stays).  A symbolic link is always copied, so that it stays a
// link.  The old backup is replaced only by a whole new one.  False when
// that failed.
bool backup(const QString &path, bool copy = false);

// The readable reason why `path` cannot be written: what is in the way
// (folder, file, permissions) or else the system's error number `error`.
QString writeFailureReason(const QString &path, int error);

// --- old bytes kept while a file is written in place ---------------------------

// A copy of the old bytes of a file whose write in place did not finish:
// the program was killed meanwhile, or the old bytes could not be put back.
// The file may hold old or new bytes or a mix of both; the copy is whole.
struct KeptCopy {
    QString copy;       // where the old bytes are
    QString original;   // the file that was being written
};

// The copies in the recovery folders (AppPaths) left by programs that have
// ended.  Pieces of theirs that were never needed (the file had not been
// touched yet) are removed on the way.
QList<KeptCopy> keptCopies();

} // namespace FileIO
