#pragma once
// An editor's text as the lines the re-indent rewrites, each with the line
// end that follows it, so that rewritten lines can be put back byte for
// byte.  The lines are those of TextCodec::splitLines.

#include <QString>
#include <QStringList>

struct TScriptLines {
    QStringList Lines;  // without line-end characters
    QStringList Ends;   // the line end after each line ("" for the last)
};

TScriptLines SplitScriptLines(const QString &text);
