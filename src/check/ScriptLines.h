#pragma once
// Splitting an editor's text into lines the way the check and the re-indent
// count them: CR LF, LF and a lone CR end a line; a line end at the very end
// of the text opens no further line, so an empty text has no lines.  The
// line ends are kept so that rewritten lines can be put back byte for byte.

#include <QString>
#include <QStringList>

struct TScriptLines {
    QStringList Lines;  // without line-end characters
    QStringList Ends;   // the line end after each line ("" for the last)
};

TScriptLines SplitScriptLines(const QString &text);
