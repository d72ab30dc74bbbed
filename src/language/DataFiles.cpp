#include "language/DataFiles.h"

#include "shell/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QStringList SplitDataLines(const QString &text)
{
    QStringList lines;
    const int n = int(text.size());
    const QChar *d = text.constData();
    int start = 0;
    int i = 0;
    while (i < n) {
        const ushort c = d[i].unicode();
        if (c == '\r' || c == '\n') {
            lines.append(QString(d + start, i - start));
            if (c == '\r' && i + 1 < n && d[i + 1].unicode() == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(QString(d + start, n - start));
    return lines;
}

QString DecodeDataText(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.mid(3));
    bool ascii = true;
    for (char c : b) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(b);
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(b);
    if (!dec.hasError())
        return s;
    return Cp1252ToUnicode(b);
}

bool ReadDataFileLines(const QString &fileName, QStringList &lines)
{
    lines.clear();
    QFileInfo fi(fileName);
    if (!fi.exists() || fi.isDir())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = SplitDataLines(DecodeDataText(f.readAll()));
    return true;
}
