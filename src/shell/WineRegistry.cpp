/*
 * Reads string values from the text registry files of a Wine prefix, for code that expects a
 * Windows registry. ReadRegString maps a root key to one of the prefix's hive files (system.reg,
 * user.reg, userdef.reg) and a key path, then asks lookup. It retries below Wow6432Node when the
 * key is missing and folds the outcome into the value, "N/A" or "ERR". lookup scans the hive line
 * by line, reading bracketed key headers and quoted value names with the hive's backslash escapes;
 * only quoted strings and hex(1)/hex(2) values give text. The prefix comes from the override set
 * by setPrefixOverride, then WINEPREFIX, then ~/.wine.
 */
#include "shell/WineRegistry.h"

#include "base/Strings.h"
#include "base/FileIO.h"
#include "shell/Routinen.h"

#include <QDir>
#include <QStringView>

namespace {

// A hive bigger than this is no registry of a game installation.
constexpr qint64 kMaxHiveSize = 256ll * 1024 * 1024;

// This function-local static stays empty until setPrefixOverride, which leaves prefix() to the
// environment.
QString &prefixOverride()
{
    static QString dir;
    return dir;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // -1 marks a character that is not a hex digit.
    return -1;
}

// Reads an escaped string starting at `pos` up to the unescaped terminator.
// On return `pos` is just behind the terminator.  False when the line ends
// before the terminator.
bool readEscaped(QStringView line, int &pos, QChar terminator, QString &out)
{
    out.clear();
    const int n = int(line.size());
    while (pos < n) {
        QChar c = line[pos++];
        // The terminator is tested before the backslash, so an escaped quote \" inside a name does
        // not end it.
        if (c == terminator)
            return true;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the string unterminated.
        if (pos >= n)
            return false;
        c = line[pos++];
        switch (c.unicode()) {
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 'e': out += QChar(27); break;
        case 'f': out += QChar(12); break;
        case 'n': out += QChar(10); break;
        case 'r': out += QChar(13); break;
        case 't': out += QChar(9); break;
        case 'v': out += QChar(11); break;
        case 'x': {
            // Up to four hex digits are read: \x41 gives 'A' (4 * 16 + 1 = 65), and \x with no
            // digit keeps the letter x.
            int v = 0, digits = 0;
            while (digits < 4 && pos < n && hexDigit(line[pos]) >= 0) {
                v = v * 16 + hexDigit(line[pos++]);
                ++digits;
            }
            if (digits == 0)
                out += QLatin1Char('x');
            else
                out += QChar(char16_t(v));
            break;
        }
        default:
            // Up to three octal digits are read: \101 gives 'A' (64 + 0 + 1 = 65), and \0 gives a
            // NUL character.
            if (c >= QLatin1Char('0') && c <= QLatin1Char('7')) {
                int v = c.unicode() - '0', digits = 1;
                while (digits < 3 && pos < n && line[pos] >= QLatin1Char('0') &&
                       line[pos] <= QLatin1Char('7')) {
                    v = v * 8 + (line[pos++].unicode() - '0');
                    ++digits;
                }
                out += QChar(char16_t(v));
            } else {
                out += c;
            }
        }
    }
    return false;
}

QString normaliseKey(QString key)
{
    // Slashes become backslashes and outer backslashes go: /Software/Foo/ becomes Software\Foo.
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key;
}

// Decodes the hex bytes of a hex(1)/hex(2) value (UTF-16LE, NUL terminated).
QString decodeHexString(const QString &hex)
{
    QByteArray bytes;
    for (const QString &part : hex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Parts that are not a hex number after trimming are skipped.
        const int b = TrimBlanksAndControls(part).toInt(&ok, 16);
        if (ok)
            bytes.append(char(b));
    }
    QString s;
    // Bytes pair up low byte first: 41,00,42,00,00,00 gives AB, and a lone last byte is ignored.
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8));
        if (u == 0)
            break;
        s += QChar(u);
    }
    return s;
}

} // namespace

namespace WineRegistry {

void setPrefixOverride(const QString &dir) { prefixOverride() = dir; }

QString prefix()
{
    if (!prefixOverride().isEmpty())
        return prefixOverride();
    const QString env = qEnvironmentVariable("WINEPREFIX");
    if (!env.isEmpty())
        return env;
    return QDir::home().filePath(QStringLiteral(".wine"));
}

Result lookup(const QString &hiveFile, const QString &keyPath, const QString &valueName,
              QString &out)
{
    QStringList lines;
    // An unreadable hive counts as a missing key, which lets ReadRegString try the Wow6432Node
    // path and report ERR.
    if (!FileIO::readLines(hiveFile, kMaxHiveSize, lines))
        return Result::KeyMissing;
    const QString key = normaliseKey(keyPath);
    // The trailing backslash keeps Software\AB from counting as a sub-key of Software\A.
    const QString keyPrefix = key + QLatin1Char('\\');

    bool keyExists = false;
    bool inKey = false;
    QString name;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const QStringView line(lines.at(li));
        if (line.isEmpty())
            continue;

        if (line.front() == QLatin1Char('[')) {
            // The first header after the wanted key's block ends the search; keyExists is already
            // set, so the result is ValueMissing.
            if (inKey)
                break;  // the key's block is over without the value
            int pos = 1;
            QString section;
            if (!readEscaped(line, pos, QLatin1Char(']'), section))
                continue;
            section = normaliseKey(section);
            // Key names compare without case, and so do value names below.
            if (section.compare(key, Qt::CaseInsensitive) == 0) {
                inKey = true;
                keyExists = true;
            } else if (section.startsWith(keyPrefix, Qt::CaseInsensitive)) {
                keyExists = true;  // a sub-key: the key itself exists
            }
            continue;
        }
        if (!inKey)
            continue;

        int pos = 0;
        // @ is the default value, whose name is empty; it matches only an empty valueName.
        if (line.front() == QLatin1Char('@')) {
            name.clear();
            pos = 1;
        } else if (line.front() == QLatin1Char('"')) {
            pos = 1;
            if (!readEscaped(line, pos, QLatin1Char('"'), name))
                continue;
        } else {
            continue;  // "#time=", comments, continuation lines
        }
        // The name must be followed directly by '='.
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            continue;
        ++pos;
        if (name.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;

        QStringView data = line.mid(pos);
        // For str(2):"x" the search finds ): at offset 5, and pos moves 5 + 2 on to the opening
        // quote, so the plain-string branch below reads it.
        if (data.startsWith(QLatin1String("str(")) && data.indexOf(QLatin1String("):\"")) > 0) {
            pos += int(data.indexOf(QLatin1String("):\""))) + 2;
            data = line.mid(pos);
        }
        if (data.startsWith(QLatin1Char('"'))) {
            ++pos;
            QString value;
            // An unterminated string still gives what was read; the value ends at its first NUL
            // character.
            readEscaped(line, pos, QLatin1Char('"'), value);
            const int nul = int(value.indexOf(QChar(0)));
            out = nul >= 0 ? value.left(nul) : value;
            return Result::Found;
        }
        if (data.startsWith(QLatin1String("hex(1):")) || data.startsWith(QLatin1String("hex(2):"))) {
            QString hex = data.mid(7).toString();
            // Long binary values continue on the next lines after a backslash.
            while (hex.endsWith(QLatin1Char('\\')) && li + 1 < lines.size()) {
                hex.chop(1);
                hex += lines.at(++li).trimmed();
            }
            out = decodeHexString(hex);
            return Result::Found;
        }
        return Result::ValueMissing;  // a number or binary value: no string
    }
    return keyExists ? Result::ValueMissing : Result::KeyMissing;
}

} // namespace WineRegistry

QString ReadRegString(TRegRoot root, const QString &key, const QString &value)
{
    const QDir dir(WineRegistry::prefix());
    QString hive;
    QString path = key;
    // Leading backslashes go before any root prefix is added, so \Software\X and Software\X look
    // up the same key.
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    switch (root) {
    case TRegRoot::HKEY_LOCAL_MACHINE:
        hive = dir.filePath(QStringLiteral("system.reg"));
        break;
    case TRegRoot::HKEY_CURRENT_USER:
        hive = dir.filePath(QStringLiteral("user.reg"));
        break;
    case TRegRoot::HKEY_CLASSES_ROOT:
        hive = dir.filePath(QStringLiteral("system.reg"));
        // Classes keys are read from the machine hive below Software\Classes.
        path = QStringLiteral("Software\\Classes\\") + path;
        break;
    case TRegRoot::HKEY_USERS: {
        static const QString def = QStringLiteral(".Default\\");
        // Only the .Default user is served, from userdef.reg: .Default\X becomes X, .Default alone
        // becomes the hive's root, and any other user gives ERR.
        if (path.compare(QStringLiteral(".Default"), Qt::CaseInsensitive) == 0)
            path.clear();
        else if (path.startsWith(def, Qt::CaseInsensitive))
            path = path.mid(def.size());
        else
            return QStringLiteral("ERR");
        hive = dir.filePath(QStringLiteral("userdef.reg"));
        break;
    }
    }

    QString out;
    WineRegistry::Result r = WineRegistry::lookup(hive, path, value, out);
    // 32-bit programs on a 64-bit prefix keep their keys below Wow6432Node.
    static const QString software = QStringLiteral("Software\\");
    if (r == WineRegistry::Result::KeyMissing && path.startsWith(software, Qt::CaseInsensitive) &&
        !path.mid(software.size()).startsWith(QStringLiteral("Wow6432Node"), Qt::CaseInsensitive)) {
        const QString wow = path.left(software.size()) + QStringLiteral("Wow6432Node\\") +
                            path.mid(software.size());
        r = WineRegistry::lookup(hive, wow, value, out);
    }
    switch (r) {
    case WineRegistry::Result::Found:
        return out;
    case WineRegistry::Result::ValueMissing:
        return QStringLiteral("N/A");
    case WineRegistry::Result::KeyMissing:
        break;
    }
    return QStringLiteral("ERR");
}

QString FirstRunUODir()
{
    const QString dir = ReadRegString(TRegRoot::HKEY_LOCAL_MACHINE,
                                      QStringLiteral("SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0"),
                                      QStringLiteral("InstCDPath"));
    // Both markers, missing value and missing key, fall back to c:\.
    if (dir == QLatin1String("N/A") || dir == QLatin1String("ERR"))
        return QStringLiteral("c:\\");
    return dir;
}
