#pragma once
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

} // namespace AppPaths
