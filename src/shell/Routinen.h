#pragma once
// The program's own routines: the registry read that finds the game folder
// and the version of the program's files.  The general string and file
// routines are in base/Strings.h and base/Paths.h.

#include <QString>
#include <cstdint>

// Root keys of the registry read by ReadRegString.
enum class TRegRoot { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

// A registry string: "ERR" when the key can't be opened, "N/A" when the key
// has no value of that name.  The registry is that of the Wine prefix (see
// WineRegistry.h); keys of 32-bit programs below Wow6432Node are found too.
QString ReadRegString(TRegRoot root, const QString &key, const QString &value);

// The game folder on the first run (no "Pendrake.ini" yet): the installation
// folder of the game client from the registry, or "c:\" when it isn't there.
QString FirstRunUODir();

// Version of a program file.  For our own executable it is the version set in
// the build; false when no version record can be read.
bool GetFileVersion(const QString &fileName, uint16_t &major, uint16_t &minor,
                    uint16_t &release, uint16_t &build);
// "%d.%d.%d.%d"; empty when the file does not exist.
QString GetFileVersionString(const QString &fileName);
// The program's own version text.
QString ProgramVersionString();
