/*
 * Implements the byte-string helpers: blank tests and trailing-delimiter handling, a keyed cipher
 * whose running key advances after every byte, and the 6-bit armour with its decoder. The
 * backslash routines are the delimiter routines fixed to a backslash. ArmourDecode reverses
 * ArmourEncode, and the decimal length before the colon trims the padding the encoder added.
 */
#include "uikit/KitStrings.h"

#include "uikit/KitErrors.h"

bool IsBlankString(const QByteArray &S)
{
    for (char c : S)
        if (c != ' ')
            return false;
    return true;
}

QByteArray AppendTrailingDelimiter(const QByteArray &S, char Delimiter)
{
    if (!IsBlankString(S) && S.endsWith(Delimiter))
        return S;
    return S + Delimiter;
}

QByteArray StripTrailingDelimiter(const QByteArray &S, char Delimiter)
{
    if (!IsBlankString(S) && S.endsWith(Delimiter))
        return S.left(S.size() - 1);
    return S;
}

QByteArray AppendBackslash(const QByteArray &S) { return AppendTrailingDelimiter(S, '\\'); }

QByteArray StripBackslash(const QByteArray &S) { return StripTrailingDelimiter(S, '\\'); }

namespace {
enum class Direction { Encrypt, Decrypt };

QByteArray cipher(const QByteArray &S, quint32 Key, Direction dir)
{
    QByteArray out(S.size(), Qt::Uninitialized);
    quint32 k = Key;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const quint8 in = quint8(S[i]);
        // Only bits 8 to 15 of the running key mask each byte; because the update only adds and
        // multiplies, its low 16 bits never depend on higher ones.
        const quint8 res = in ^ quint8((k >> 8) & 0xFF);
        out[i] = char(res);
        // Both directions feed the ciphertext byte into the key.
        const quint8 c = dir == Direction::Encrypt ? res : in;
        k = (k + c) * 10473u + 37341u;
    }
    return out;
}

constexpr char ArmourBase = 48;  // "0"
} // namespace

QByteArray EncryptString(const QByteArray &S, quint32 Key) { return cipher(S, Key, Direction::Encrypt); }

QByteArray DecryptString(const QByteArray &S, quint32 Key) { return cipher(S, Key, Direction::Decrypt); }

QByteArray ArmourEncode(const QByteArray &S)
{
    QByteArray padded = S;
    const qsizetype len = S.size();
    // Pad to whole groups of three; the pad text holds two spaces only, so
    // an empty text keeps a group of two spaces and the zero that ends it.
    const qsizetype pad = 2 - ((len - 1) % 3);  // truncating remainder
    padded.append(QByteArray("  ").left(pad));
    const qsizetype groups = (padded.size() + 2) / 3;

    // The prefix holds the original length, not the padded one, so the decoder can drop the
    // padding.
    QByteArray out = QByteArray::number(qint64(len)) + ':';
    out.reserve(out.size() + groups * 4);
    for (qsizetype g = 0; g < groups; ++g) {
        auto byteAt = [&](qsizetype i) -> quint32 {
            return i < padded.size() ? quint8(padded[i]) : 0u;
        };
        const quint32 v = (byteAt(g * 3) << 16) | (byteAt(g * 3 + 1) << 8) | byteAt(g * 3 + 2);
        // Each 24-bit group splits into four 6-bit digits, high digit first, offset from "0"; a
        // digit of 63 becomes "o".
        out.append(char(ArmourBase + (v >> 18)));
        out.append(char(ArmourBase + ((v >> 12) & 63)));
        out.append(char(ArmourBase + ((v >> 6) & 63)));
        out.append(char(ArmourBase + (v & 63)));
    }
    return out;
}

namespace {
// A decimal integer with an optional sign and nothing else.
bool parseDecimal(const QByteArray &text, qint64 &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // The loop stops once the magnitude passes 2^31, so a long digit string cannot overflow v;
        // exactly 2^31 is kept for the negative bound.
        if (v > 0x80000000LL)  // beyond a 32-bit integer
            return false;
    }
    if (negative)
        v = -v;
    // So "-2147483648" passes but "2147483648" fails, and so do a lone sign and an empty prefix.
    if (v > 0x7FFFFFFFLL)
        return false;
    value = v;
    return true;
}
} // namespace

QByteArray ArmourDecode(const QByteArray &T)
{
    const qsizetype colon = T.indexOf(':');
    const QByteArray prefix = colon < 0 ? QByteArray() : T.left(colon);
    qint64 length = 0;
    if (colon < 0 || !parseDecimal(prefix, length))
        throw EKitConvertError(KitMessages::InvalidInteger().arg(QString::fromLatin1(prefix)));

    const QByteArray body = T.mid(colon + 1);
    // One group per started run of four characters, and at least one: an empty body gives (-1)/4 +
    // 1 = 1 group of three zero bytes, which the length then cuts; a 5-character body gives 2
    // groups.
    const qsizetype groups = (body.size() - 1) / 4 + 1;  // truncating division
    QByteArray out;
    out.reserve(groups * 3);
    for (qsizetype g = 0; g < groups; ++g) {
        auto digit = [&](qsizetype i) -> quint32 {
            // Missing characters count as the digit "0".
            return i < body.size() ? quint32(quint8(body[i])) - quint32(ArmourBase) : 0u;
        };
        const quint32 v = (digit(g * 4) << 18) + (digit(g * 4 + 1) << 12) + (digit(g * 4 + 2) << 6)
                          + digit(g * 4 + 3);
        out.append(char(v >> 16));
        out.append(char(v >> 8));
        out.append(char(v));
    }
    // A negative length yields an empty result; a length above the decoded size returns all
    // decoded bytes.
    if (length < 0)
        length = 0;
    return out.left(length);
}
