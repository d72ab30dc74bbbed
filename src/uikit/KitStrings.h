#pragma once
// The kit's small string routines: a blank test, a trailing backslash added
// or removed, a keyed byte cipher for short strings and a 6-bit text armour
// that turns any bytes into printable characters.
//
// All of them work on byte strings (one byte per character) and have no side
// effects.  The cipher is a light obfuscation of stored settings, not a
// security measure.

#include <QByteArray>
#include <QtGlobal>

// True when S is empty or holds only spaces (code 32); a tab is not blank.
bool IsBlankString(const QByteArray &S);

// S with one trailing backslash: unchanged when it is not blank and already
// ends in one, else with a backslash appended (so "" gives "\").
QByteArray AppendBackslash(const QByteArray &S);

// S without its last character when it is not blank and ends in a backslash
// (only one is removed); otherwise S unchanged.
QByteArray StripBackslash(const QByteArray &S);

// The same two rules for any trailing delimiter; the folder routines use
// them with this platform's folder separator.
QByteArray AppendTrailingDelimiter(const QByteArray &S, char Delimiter);
QByteArray StripTrailingDelimiter(const QByteArray &S, char Delimiter);

// Keyed byte cipher.  Only the low 16 bits of Key influence the output, and
// DecryptString(EncryptString(S, K), K) == S for every S and K.
QByteArray EncryptString(const QByteArray &S, quint32 Key);
QByteArray DecryptString(const QByteArray &S, quint32 Key);

// Text armour: "<decimal length>:" followed by four characters between "0"
// and "o" for every three bytes of S (padded with spaces).
QByteArray ArmourEncode(const QByteArray &S);

// The bytes that ArmourEncode armoured.  A length prefix that is not a
// decimal integer (a text without a colon included) raises EKitConvertError
// "'<prefix>' ist kein gültiger Integerwert".  A body that ends inside a
// group reads the missing characters as the digit "0"; nothing is read past
// the text.
QByteArray ArmourDecode(const QByteArray &T);
