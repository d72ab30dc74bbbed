/*
 * Pairs each line from TextCodec::splitLines with the line end that follows it, by stepping a
 * position through the text over each line and then its end.
 */
#include "check/ScriptLines.h"

#include "base/TextCodec.h"

TScriptLines SplitScriptLines(const QString &text)
{
    static const QString crlf = QStringLiteral("\r\n");
    static const QString lf = QStringLiteral("\n");
    static const QString cr = QStringLiteral("\r");
    TScriptLines r;
    r.Lines = TextCodec::splitLines(text);
    r.Ends.reserve(r.Lines.size());
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (const QString &line : r.Lines) {
        pos += line.size();
        // Past the text, the line is the last one and has no end: "a\r\nb" gives the ends "\r\n"
        // and "".
        if (pos >= n) {
            r.Ends << QString();
        } else if (text.at(pos) == u'\n') {
            r.Ends << lf;
            ++pos;
        } else if (pos + 1 < n && text.at(pos + 1) == u'\n') {
            r.Ends << crlf;
            pos += 2;
        } else {
            r.Ends << cr;
            ++pos;
        }
    }
    return r;
}
