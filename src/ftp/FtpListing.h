#pragma once
// Reading the lines of an FTP "LIST" reply.  Servers answer in one of two
// styles: the Unix "ls -l" style and the DOS style of Windows servers (IIS):
//
//   drwxr-xr-x   2 user  group     4096 Mar  5  2004 scripts
//   -rw-r--r--   1 user  group     1536 Mar  5 14:30 npc.scp
//   03-05-04  02:30PM       <DIR>          scripts
//   03-05-04  02:30PM                 1536 npc.scp
//
// Links, devices and lines of neither style are not entries the dialog can
// use; they come back with the kind Other.

#include <QDate>
#include <QList>
#include <QString>

struct FtpListEntry {
    enum Kind { Folder, File, Other };
    Kind kind = Other;
    QString name;     // exactly as the server wrote it
    qint64 size = 0;  // bytes
    QDate date;       // modification date; invalid when the line has none
};

namespace FtpListing {

// One line without its line end.  `today` decides the year of recent Unix
// dates, which carry a time instead of a year: the most recent such date
// not after `today` (one day of slack for servers in other time zones).
FtpListEntry parseLine(const QString &line, const QDate &today);

// Every folder and file of a whole listing ("total" lines, links and
// unreadable lines left out).  Lines end in CR LF, or in LF where the
// listing holds no CR LF; a lone CR or LF is part of a name (the caller
// decides what to do with such names).
QList<FtpListEntry> parse(const QString &listing, const QDate &today);

} // namespace FtpListing
