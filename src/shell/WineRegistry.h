#pragma once
// Read access to the registry of a Wine prefix, the place where Windows
// programs installed on this machine (the game client among them) keep their
// registry values.  The prefix's text hives are parsed directly:
//   HKEY_LOCAL_MACHINE  -> <prefix>/system.reg
//   HKEY_CURRENT_USER   -> <prefix>/user.reg
//   HKEY_CLASSES_ROOT   -> <prefix>/system.reg, below Software\Classes
//   HKEY_USERS\.Default -> <prefix>/userdef.reg
// The prefix is $WINEPREFIX, else ~/.wine; tests point it elsewhere.

#include <QString>

namespace WineRegistry {

// Overrides the prefix folder; an empty string restores the default.
void setPrefixOverride(const QString &dir);
// The prefix folder in use.
QString prefix();

enum class Result { KeyMissing, ValueMissing, Found };

// Looks up a string value of a key in one hive file.  `keyPath` uses single
// backslashes ("Software\\Wine"); key and value names are compared without
// regard to case; an empty value name is the key's default value ("@").
// Values that hold no string (dword, binary) count as missing.
Result lookup(const QString &hiveFile, const QString &keyPath, const QString &valueName,
              QString &out);

} // namespace WineRegistry
