#pragma once
// Small free routines shared across the program.

#include <QString>
#include <QStringView>
#include <cstdint>

// Root keys of the registry read by ReadRegString.
enum class TRegRoot { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

// A registry string: "ERR" when the key can't be opened, "N/A" when the key
// has no value of that name.  The registry is that of the Wine prefix (see
// WineRegistry.h); keys of 32-bit programs below Wow6432Node are found too.
QString ReadRegString(TRegRoot root, const QString &key, const QString &value);

// Version of a program file.  For our own executable it is the version set in
// the build; false when no version record can be read.
bool GetFileVersion(const QString &fileName, uint16_t &major, uint16_t &minor,
                    uint16_t &release, uint16_t &build);
// "%d.%d.%d.%d"; empty when the file does not exist.
QString GetFileVersionString(const QString &fileName);
// The program's own version text.
QString ProgramVersionString();

// Size in bytes (32-bit); 0 when the file does not exist.
int32_t GetFileSizeOf(const QString &fileName);

// The text repeated count times; empty when count <= 0.
QString RepeatString(const QString &text, int count);

// True when the file exists and cannot be opened for reading and writing
// with exclusive access: a read-only file (no write permission bit) or one
// another process holds a lock on counts as in use.
bool IsFileInUse(const QString &fileName);

// False when the name holds one of \ / : * ? " < > |.
bool IsValidFileName(const QString &name);

// The word around the 1-based position Pos of the line (0: first word).
QString GetWordAt(const QString &line, int pos);

// The file part of a path: everything after the last "\", "/" or ":".
QString ExtractFileName(const QString &path);

// The class library's integer parser, one routine everywhere: optional
// leading blanks, optional sign, then decimal digits, or hexadecimal digits
// after "$", "x" or "0x".  Anything else, trailing blanks included, is no
// number.  The value must fit in 32 bits.
bool TryStrToInt(const QString &text, int32_t &value);
int32_t StrToIntDef(const QString &text, int32_t def);

// The class library's trim: removes characters up to and including the blank
// (code 32) at both ends, so tabs and control characters go too.
QString DelphiTrim(const QString &s);
// The same as a view into the string, without copying.
QStringView DelphiTrimView(QStringView s);
QString DelphiTrimLeft(const QString &s);
QString DelphiTrimRight(const QString &s);
