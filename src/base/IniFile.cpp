/*
 * Reads and writes an INI file as a list of parsed lines, each keeping its own text so that
 * comments, blank lines and the spelling of untouched lines are written back unchanged. content()
 * parses the file once and reuses that parse until the file's stat stamp changes. Every change
 * works on a copy of the lines and goes through save(), which encodes the whole file again and
 * replaces it through FileIO::writeAtomic. Between BeginUpdate() and EndUpdate(), save() only
 * keeps the new lines in pendingContent_; readers see them through content(), and the outermost
 * EndUpdate() writes them once.
 */
#include "base/IniFile.h"

#include "base/FileIO.h"
#include "base/Strings.h"

#include <QFile>

#include <sys/stat.h>

namespace {
// Section and key names match without regard to case, so "[main]" finds "[Main]".
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line ends inside a value would break the file apart, and a NUL would
// make it a file that is not read (see content()).
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QChar(u'\0'), QLatin1Char(' '));
    return s;
}

// The value as written after "=": in double quotes when reading would
// otherwise change it (blanks or control characters at its ends, or a pair
// of quotes around it that reading takes off).
QString storedValue(const QString &value)
{
    // A value that is itself in quotes, such as "abc" with its quotes, is stored wrapped in a
    // second pair, so that ReadString strips only the outer pair and gives back the quoted text; "
    // x" is stored with quotes because parseLine would trim its leading blank.
    const bool quoted = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
                        && value.back() == value.front();
    if (!quoted && TrimBlanksAndControls(value).size() == value.size())
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}
} // namespace

TIniFile::TIniFile(const QString &fileName) : fileName_(fileName) {}

// Blank lines, lines starting with ';' and lines with no '=' keep the default kind and are only
// carried along. For "[Main] ; c" the last ']' ends the name, which gives "Main". "[abc" has no
// ']' and falls through to the key test. "a=b=c" gives name "a" and value "b=c".
TIniFile::Line TIniFile::parseLine(const QString &text)
{
    Line l;
    l.text = text;
    const QString t = TrimBlanksAndControls(text);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return l;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            l.kind = Line::Section;
            l.name = TrimBlanksAndControls(t.mid(1, close - 1));
            return l;
        }
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return l;
    l.kind = Line::Key;
    l.name = TrimBlanksAndControls(t.left(eq));
    l.value = TrimBlanksAndControls(t.mid(eq + 1));
    return l;
}

// Uses stat, which follows a symbolic link. Anything that is not a regular file counts as missing.
// A time of 10 s and 5 ns gives mtimeNs 10000000005.
TIniFile::Stamp TIniFile::stamp() const
{
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(fileName_).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.inode = quint64(st.st_ino);
    return s;
}

const TIniFile::Content &TIniFile::content() const
{
    // While an update is open, reads see the changes not yet written, not the file on the disk.
    if (pending_)
        return pendingContent_;
    const Stamp now = stamp();
    if (cacheValid_ && now == cacheStamp_)
        return cache_;
    cache_ = Content();
    cacheStamp_ = now;
    cacheValid_ = true;
    // A missing file yields the default, empty Content rather than the unreadable one set below,
    // so that writes can create the file.
    if (!now.exists)
        return cache_;
    cache_.readable = false;
    QByteArray bytes;
    // The size from the stamp rules out an oversized file before any byte is read.
    if (now.size > MaxFileSize || !FileIO::read(fileName_, MaxFileSize, bytes))
        return cache_;
    QString text;
    const TextCodec::Utf16 utf16 = TextCodec::utf16Mark(bytes);
    if (utf16 != TextCodec::Utf16::None) {
        if (!TextCodec::decodeUtf16(bytes, utf16, text))
            return cache_;
        cache_.utf16 = utf16;
    } else {
        TextCodec::DecodedText d = TextCodec::decodeText(bytes);
        text = std::move(d.text);
        cache_.encoding = d.format.encoding;
    }
    // No text of an INI file holds a NUL: these bytes are in an encoding
    // not read here (UTF-16 without its mark, UTF-32) or no text at all.
    if (text.contains(QChar(u'\0')))
        return cache_;
    cache_.readable = true;
    const QStringList lines = TextCodec::splitLines(text);
    cache_.lines.reserve(size_t(lines.size()));
    for (const QString &l : lines)
        cache_.lines.push_back(parseLine(l));
    return cache_;
}

// Only the first section with that name counts. `end` becomes the index of the next section
// header, or the line count, so [i+1, end) holds the section's lines.
int TIniFile::findSection(const Content &c, const QString &section, int *end) const
{
    const int n = int(c.lines.size());
    const QString want = TrimBlanksAndControls(section);
    for (int i = 0; i < n; ++i) {
        if (c.lines[size_t(i)].kind == Line::Section && sameName(c.lines[size_t(i)].name, want)) {
            if (end) {
                int j = i + 1;
                while (j < n && c.lines[size_t(j)].kind != Line::Section)
                    ++j;
                *end = j;
            }
            return i;
        }
    }
    return -1;
}

// Searches only the first matching section; a later key of the same name in that section is never
// found.
int TIniFile::findKey(const Content &c, const QString &section, const QString &ident) const
{
    int end = 0;
    const int s = findSection(c, section, &end);
    if (s < 0)
        return -1;
    const QString want = TrimBlanksAndControls(ident);
    for (int i = s + 1; i < end; ++i) {
        const Line &l = c.lines[size_t(i)];
        if (l.kind == Line::Key && sameName(l.name, want))
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &def) const
{
    const Content &c = content();
    const int k = findKey(c, section, ident);
    QString v;
    if (k < 0) {
        v = def;
        // The profile functions drop trailing blanks of the default.
        while (v.endsWith(QLatin1Char(' ')))
            v.chop(1);
    } else {
        v = c.lines[size_t(k)].value;
        // A pair of matching quotes around the value is removed once: 'x' gives x, but 'x" stays
        // as it is.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
            v.back() == v.front())
            v = v.mid(1, v.size() - 2);
    }
    if (v.size() > MaxStringLength)
        v.truncate(MaxStringLength);
    return v;
}

int32_t TIniFile::ReadInteger(const QString &section, const QString &ident, int32_t def) const
{
    const QString s = ReadString(section, ident, QString());
    // A missing key and an empty value both give `def`.
    if (s.isEmpty())
        return def;
    return StrToIntDef(s, def);
}

bool TIniFile::ReadBool(const QString &section, const QString &ident, bool def) const
{
    // Any nonzero number reads as true, so a stored 2 gives true.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(content(), section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return findKey(content(), section, ident) >= 0;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    const Content &c = content();
    int end = 0;
    const int s = findSection(c, section, &end);
    if (s < 0)
        return out;
    for (int i = s + 1; i < end; ++i) {
        if (c.lines[size_t(i)].kind == Line::Key)
            out << c.lines[size_t(i)].name;
    }
    return out;
}

QStringList TIniFile::ReadSections() const
{
    QStringList out;
    for (const Line &l : content().lines) {
        if (l.kind == Line::Section)
            out << l.name;
    }
    return out;
}

bool TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    const QString sec = TrimBlanksAndControls(section);
    const QString key = TrimBlanksAndControls(ident);
    // The failure is also remembered in writeFailed_, so a later EndUpdate reports it.
    if (sec.isEmpty() || key.isEmpty() || sec.contains(QChar(u'\0')) || key.contains(QChar(u'\0'))) {
        writeFailed_ = true;
        return false;
    }
    // `c` is a copy, so the cache stays as it was if writable() or save() fails.
    const QString val = storedValue(oneLine(value));
    Content c = content();
    if (!writable(c))
        return false;
    const int k = findKey(c, sec, key);
    if (k >= 0) {
        Line &l = c.lines[size_t(k)];
        // When both the value and the line's exact text already match, nothing is written and the
        // file's stamp does not change.
        if (l.value == val && TrimBlanksAndControls(l.text) == l.name + QLatin1Char('=') + val)
            return true;  // already in the file as it would be written
        c.lines[size_t(k)] = parseLine(l.name + QLatin1Char('=') + val);
        return save(std::move(c));
    }
    const Line newKey = parseLine(key + QLatin1Char('=') + val);
    int end = 0;
    const int s = findSection(c, sec, &end);
    if (s >= 0) {
        // After the last non-blank line of the section.
        int at = end;
        // Steps back over trailing blank lines, so that a new key goes before the gap that
        // separates this section from the next.
        while (at > s + 1 && TrimBlanksAndControls(c.lines[size_t(at - 1)].text).isEmpty())
            --at;
        c.lines.insert(c.lines.begin() + at, newKey);
    } else {
        // A missing section is added at the end of the file together with its first key.
        c.lines.push_back(parseLine(QLatin1Char('[') + sec + QLatin1Char(']')));
        c.lines.push_back(newKey);
    }
    return save(std::move(c));
}

bool TIniFile::WriteInteger(const QString &section, const QString &ident, int32_t value)
{
    return WriteString(section, ident, QString::number(value));
}

bool TIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    return WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Content c = content();
    if (!writable(c))
        return false;
    const int k = findKey(c, section, ident);
    // A key that is absent already counts as deleted, and the file is not written.
    if (k < 0)
        return true;
    c.lines.erase(c.lines.begin() + k);
    return save(std::move(c));
}

bool TIniFile::EraseSection(const QString &section)
{
    Content c = content();
    if (!writable(c))
        return false;
    int end = 0;
    const int s = findSection(c, section, &end);
    if (s < 0)
        return true;
    // Removes the header and every line up to the next section, including the comments and blank
    // lines inside it.
    c.lines.erase(c.lines.begin() + s, c.lines.begin() + end);
    return save(std::move(c));
}

void TIniFile::BeginUpdate()
{
    ++updateDepth_;
}

bool TIniFile::EndUpdate()
{
    // A call without a matching BeginUpdate, or an inner one, writes nothing and only reports
    // earlier failures.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return !writeFailed_;
    if (!pending_)
        return !writeFailed_;
    Content c = std::move(pendingContent_);
    pending_ = false;
    pendingContent_ = Content();
    return save(std::move(c));
}

bool TIniFile::writable(const Content &c)
{
    if (!c.readable)
        writeFailed_ = true;
    return c.readable;
}

bool TIniFile::save(Content c)
{
    // The same for calls inside an update: only the latest content is kept, so several changes
    // lead to one write at the end.
    if (updateDepth_ > 0) {
        pendingContent_ = std::move(c);
        pending_ = true;
        return true;
    }
    QString text;
    for (const Line &l : c.lines) {
        // Every line, the last one included, ends in CR LF.
        text += l.text;
        text += QLatin1String("\r\n");
    }
    bool lossless = true;
    QByteArray bytes = c.utf16 != TextCodec::Utf16::None ? TextCodec::encodeUtf16(text, c.utf16)
                                                         : TextCodec::encodeText(text, c.encoding, &lossless);
    if (!lossless) {
        // Characters Windows-1252 lacks (or bytes of no valid UTF-8, read
        // from a file with the byte-order mark): UTF-8 keeps them.
        c.encoding = TextEncoding::Utf8;
        bytes = TextCodec::encodeText(text, c.encoding);
    }
    if (c.utf16 == TextCodec::Utf16::None && !TextCodec::readsBackAs(bytes, c.encoding)) {
        // Read back, the bytes would give other text (Windows-1252 that
        // happens to be valid UTF-8): the byte-order mark says what they are.
        c.encoding = TextEncoding::Utf8Bom;
        bytes = TextCodec::encodeText(text, c.encoding);
    }

    FileIO::WriteOptions options;
    // A read-only file stays as it is, as on Windows (also for the
    // super-user); a folder that takes no new file takes no new settings.
    options.refuseReadOnlyFile = true;
    options.inPlaceFallback = false;
    // Read-only files are refused and an in-place write is not allowed, so a failure leaves the
    // file as it was.
    if (!FileIO::writeAtomic(fileName_, bytes, options)) {
        writeFailed_ = true;
        cacheValid_ = false;
        return false;
    }
    // Taking the stamp right after the write makes the next content() call reuse these lines
    // without reading the file again.
    cacheValid_ = true;
    cache_ = std::move(c);
    cacheStamp_ = stamp();
    return true;
}
