#pragma once
// Paths, file names and file masks: the one path splitter and the one mask
// matcher of the program, and the file facts several parts ask for.
//
// A path separates at "/" only: "\" and ":" are characters of a name, as
// Linux allows them (a file "back\slash.scp" is named that whole).

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>

// Index of the last "/" in the path, -1 when there is none.
qsizetype LastPathSeparator(const QString &path);
// The file part of a path: the text after the last separator.
QString FilePart(const QString &path);
// The folder part of a path without the last separator ("/" stays for a
// file in the root); empty when the path has none.
QString FolderPart(const QString &path);
// The folder part with its last separator ("/home/u/scripts/"); empty when
// the path has none.
QString FolderPrefix(const QString &path);

// False when the name holds one of \ / : * ? " < > |.  This checks a name
// the user types to rename or create a file or folder; it says nothing about
// how an existing path splits.
bool IsValidFileName(const QString &name);

// Size in bytes (32-bit); 0 when the file does not exist.
int32_t GetFileSizeOf(const QString &fileName);

// True when the file exists and cannot be opened for reading and writing
// with exclusive access: a read-only file (no write permission bit) or one
// another process holds a lock on counts as in use.
bool IsFileInUse(const QString &fileName);

// A file mask such as "*.scp;*.txt": patterns separated by ";", each with
// blanks and control characters trimmed, empty ones dropped.  "*" and "?"
// are wildcards, names match without regard to case, and "*.*" matches every
// name, also one without a dot.  A mask without any pattern is "*.*".
class TFileMask
{
public:
    explicit TFileMask(const QString &mask = QString());

    // The patterns joined by ";" ("*.*" for an empty mask).
    QString text() const { return patterns_.join(QLatin1Char(';')); }
    const QStringList &patterns() const { return patterns_; }
    // The patterns as Qt name filters with the same meaning ("*.*" -> "*").
    QStringList nameFilters() const;
    bool matches(const QString &fileName) const;

private:
    QStringList patterns_;
    QList<QRegularExpression> expressions_;
    bool everything_ = false;
};

// The names of the files (no folders) in the folder that match the mask,
// sorted without regard to case.  Empty when the folder does not exist.
QStringList ListFolderFiles(const QString &folder, const QString &mask);
