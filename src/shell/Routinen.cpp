#include "shell/Routinen.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The version numbers come from the build (project version in CMake).  An
// empty number counts as 0.
#define PD_VERSION_PART(x) (x + 0)

QString RepeatString(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    return text.repeated(count);
}

bool IsValidFileName(const QString &name)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (bad.contains(c))
            return false;
    }
    return true;
}

namespace {
bool isWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '"': case '(': case ')': case '.': case '<':
    case '=': case '>': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}
} // namespace

QString GetWordAt(const QString &line, int pos)
{
    const int len = line.size();
    if (len == 0)
        return QString();
    if (pos < 0)
        pos = 0;
    if (pos > len)
        pos = len;
    // Nearest delimiter at or before pos (1-based; 0 looks at nothing).
    int start = 1;
    for (int i = pos; i >= 1; --i) {
        if (isWordDelimiter(line.at(i - 1))) {
            start = i + 1;
            break;
        }
    }
    // First delimiter after pos.
    int end = len;
    for (int i = pos + 1; i <= len; ++i) {
        if (isWordDelimiter(line.at(i - 1))) {
            end = i - 1;
            break;
        }
    }
    if (start > end)
        return QString();
    QString w = line.mid(start - 1, end - start + 1);
    if (!w.isEmpty() && isWordDelimiter(w.back()))
        w.chop(1);
    return w;
}

QString ExtractFileName(const QString &path)
{
    qsizetype cut = -1;
    for (QChar c : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        cut = std::max(cut, path.lastIndexOf(c));
    return path.mid(cut + 1);
}

bool TryStrToInt(const QString &text, int32_t &value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        neg = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    uint64_t acc = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            return false;
        acc = acc * base + d;
        if (acc > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        if (neg ? acc > 0x80000000ull : acc > 0x7FFFFFFFull)
            return false;
        value = neg ? int32_t(-int64_t(acc)) : int32_t(acc);
    } else {
        // Hexadecimal covers the full 32 bits ("$FFFFFFFF" is -1).
        int32_t v = int32_t(uint32_t(acc));
        value = neg ? -v : v;
    }
    return true;
}

int32_t StrToIntDef(const QString &text, int32_t def)
{
    int32_t v;
    return TryStrToInt(text, v) ? v : def;
}

QString DelphiTrimLeft(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i).unicode() <= 32)
        ++i;
    return s.mid(i);
}

QString DelphiTrimRight(const QString &s)
{
    int j = s.size();
    while (j > 0 && s.at(j - 1).unicode() <= 32)
        --j;
    return s.left(j);
}

QStringView DelphiTrimView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString DelphiTrim(const QString &s)
{
    // One copy at most; a string without blanks at its ends is shared.
    const QStringView v = DelphiTrimView(s);
    return v.size() == s.size() ? s : v.toString();
}

int32_t GetFileSizeOf(const QString &fileName)
{
    QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile())
        return 0;
    return int32_t(fi.size());
}

QString ProgramVersionString()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_MAJOR))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_MINOR))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_PATCH))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_TWEAK));
}

bool GetFileVersion(const QString &fileName, uint16_t &major, uint16_t &minor,
                    uint16_t &release, uint16_t &build)
{
    // Linux files carry no version record; every file of the program (and
    // any other existing file) reports the version of this build.
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists() || !fi.isFile())
        return false;
    major = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_MAJOR));
    minor = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_MINOR));
    release = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_PATCH));
    build = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_TWEAK));
    return true;
}

QString GetFileVersionString(const QString &fileName)
{
    uint16_t a = 0, b = 0, c = 0, d = 0;
    if (!GetFileVersion(fileName, a, b, c, d))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
}

bool IsFileInUse(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A file nobody may write to is the read-only file of Windows: it cannot
    // be opened for writing (this holds for the super-user too).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return true;
    // Exclusive access: another holder of a lock on the file makes it busy.
    bool busy = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        busy = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return busy;
}
