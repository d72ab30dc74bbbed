#include "check/ScriptLines.h"

TScriptLines SplitScriptLines(const QString &text)
{
    TScriptLines r;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    static const QString crlf = QStringLiteral("\r\n");
    static const QString lf = QStringLiteral("\n");
    static const QString cr = QStringLiteral("\r");
    while (i < n) {
        const char16_t c = d[i].unicode();
        if (c == '\n' || c == '\r') {
            r.Lines << text.mid(start, i - start);
            if (c == '\r' && i + 1 < n && d[i + 1].unicode() == '\n') {
                r.Ends << crlf;
                i += 2;
            } else {
                r.Ends << (c == '\n' ? lf : cr);
                ++i;
            }
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        r.Lines << text.mid(start);
        r.Ends << QString();
    }
    return r;
}
