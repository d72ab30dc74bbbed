// "Pendrake.ini" and every other INI file: any file bytes read, then one
// value written.  The written value reads back, and every other line of
// the file stays as it was; a file the class cannot read stays as it is.
#include "FuzzSupport.h"

#include "base/IniFile.h"
#include "base/Strings.h"
#include "base/TextCodec.h"

#include <QFile>
#include <QMap>
#include <QPair>

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines as the INI file reads them: UTF-16 after its mark, else the
// program's text rule.
QStringList iniLines(const QByteArray &bytes)
{
    const TextCodec::Utf16 order = TextCodec::utf16Mark(bytes);
    QString text;
    if (order != TextCodec::Utf16::None && TextCodec::decodeUtf16(bytes, order, text))
        return TextCodec::splitLines(text);
    return TextCodec::decodeLines(bytes);
}

// Every value the file offers: section and key as named in the file.
QMap<QPair<QString, QString>, QString> allValues(const TIniFile &ini)
{
    QMap<QPair<QString, QString>, QString> out;
    for (const QString &s : ini.ReadSections()) {
        for (const QString &k : ini.ReadSection(s)) {
            const QString v = ini.ReadString(s, k, QStringLiteral("<fehlt>"));
            FUZZ_CHECK(ini.ValueExists(s, k));
            out.insert({s.toLower(), k.toLower()}, v);
            ini.ReadInteger(s, k, -7);
            ini.ReadBool(s, k, true);
        }
    }
    return out;
}

// A name made of the input: printable ASCII, no blanks or quotes.
QString plain(const QByteArray &b, const char *fallback)
{
    QString s;
    for (char c : b)
        if (c > ' ' && c < 127 && c != '"' && c != '\'')
            s += QLatin1Char(c);
    return s.isEmpty() ? QString::fromLatin1(fallback) : s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayList parts = FuzzParts(FuzzBytes(data, size), 2);
    const QString path = FuzzFile(QStringLiteral("Pendrake.ini"), parts[0]);
    const QByteArray control = parts[1];

    TIniFile ini(path);
    const auto before = allValues(ini);
    const QStringList sections = ini.ReadSections();

    // Which section and key get the new value: one of the file's or a new one.
    const int pick = control.isEmpty() ? 0 : uchar(control[0]);
    QString section = plain(control.mid(1, 8), "Neu");
    if (!sections.isEmpty() && (pick & 1))
        section = sections.at((pick >> 1) % sections.size());
    QString key = plain(control.mid(9, 8), "Schluessel");
    const QStringList keys = ini.ReadSection(section);
    if (!keys.isEmpty() && (pick & 0x40))
        key = keys.at((pick >> 2) % keys.size());
    // Any value; its line ends and NULs become blanks.
    QString value = QString::fromLatin1(control.mid(17));
    const QString expectedValue =
        QString(value).replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\0', u' ').left(TIniFile::MaxStringLength);
    // Key names the program never writes: one that starts like a section
    // header or a comment, or holds the "=".
    const QString sec = TrimBlanksAndControls(section);
    const QString k = TrimBlanksAndControls(key);
    if (sec.isEmpty() || k.isEmpty() || k.startsWith(u'[') || k.startsWith(u';') || k.contains(u'='))
        return 0;

    const QByteArray bytesBefore = fileBytes(path);
    const QStringList linesBefore = iniLines(bytesBefore);
    const bool unreadable = ini.Unreadable();
    if (!ini.WriteString(section, key, value)) {
        FUZZ_CHECK(fileBytes(path) == bytesBefore);
        return 0;
    }
    FUZZ_CHECK(!unreadable);
    // UTF-16 stays UTF-16, in its byte order.
    FUZZ_CHECK(TextCodec::utf16Mark(fileBytes(path)) == TextCodec::utf16Mark(bytesBefore));
    FUZZ_CHECK(ini.ReadString(section, key, QString()) == expectedValue);

    // A fresh reader sees the same.
    TIniFile again(path);
    FUZZ_CHECK(again.ReadString(section, key, QString()) == expectedValue);
    auto after = allValues(again);
    after.remove({sec.toLower(), k.toLower()});
    auto expected = before;
    expected.remove({sec.toLower(), k.toLower()});
    FUZZ_CHECK(after == expected);

    // The other lines stay: at most one line changed or two added.
    const QStringList linesAfter = iniLines(fileBytes(path));
    FUZZ_CHECK(linesAfter.size() >= linesBefore.size() && linesAfter.size() <= linesBefore.size() + 2);
    qsizetype same = 0;
    while (same < linesBefore.size() && linesBefore[same] == linesAfter[same])
        ++same;
    qsizetype tail = 0;
    while (tail < linesBefore.size() - same
           && linesBefore[linesBefore.size() - 1 - tail] == linesAfter[linesAfter.size() - 1 - tail])
        ++tail;
    FUZZ_CHECK(same + tail + 1 >= linesBefore.size());
    return 0;
}
