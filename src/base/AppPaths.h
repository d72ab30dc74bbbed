#pragma once
#include <QByteArray>
#include <QString>

// Where the program keeps its files: the folder of the executable.
// "Pendrake.ini", "such.sav", "last.sav", "Temp.bak" and the data folders
// live here.  Tests point it at a temporary folder.
namespace AppPaths {

// The program folder without trailing separator.
QString programDir();

// Full path of a file beside the program.
QString file(const QString &name);

// Overrides the program folder (tests); an empty string restores the default.
void setProgramDir(const QString &dir);

// --- recovery copies ---------------------------------------------------------
// The folder of the copies that keep a user's text when something goes
// wrong (the recovery copies of modified pages, the old bytes of a file
// written in place): "Wiederherstellung" in the program folder, or, where
// that cannot be written, "Pendrake-Wiederherstellung" in the temporary
// folder.
QString recoveryFolder();
QString recoveryFallbackFolder();

// The file name of such a copy: <name>.<pid>.<tag>.<ext>, from the file part
// of `name` (a page's file name or caption; "unbekannt.scp" when it has
// none), in the file system's encoding.  A name longer than `maxBytes`
// (NAME_MAX less what the caller appends) is shortened, never inside a
// character; process, tag and extension stay.
QByteArray recoveryFileName(const QString &name, const QByteArray &tag, int maxBytes);

} // namespace AppPaths
