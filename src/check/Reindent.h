#pragma once
// The re-indenter, free of widgets: every line is trimmed and, inside a
// block, preceded by depth x tab width blanks.  The run frame feeds it one
// line at a time so it can show progress and poll for an abort.

#include "base/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TReindenter
{
public:
    explicit TReindenter(int tabWidth = 4) : tabWidth_(tabWidth) {}
    // The re-indented form of the next line.  An empty trimmed line stays
    // empty, whatever the depth.
    QString step(const QString &line);
    // The depth the next line stands at, given its trimmed text; the state
    // moves on past the line.
    int levels(QStringView trimmed);
    int tabWidth() const { return tabWidth_; }

private:
    int tabWidth_;
    int depth_ = 0;
};

// All lines at once (tests and benchmarks).
QStringList ReindentLines(const QStringList &lines, int tabWidth);

// The re-indent of UTF-8 bytes, built as bytes: each line is trimmed and
// indented; its text between the blanks and its line end stay byte for byte.
// `poll` (when given) runs before each line with the line's index; when it
// returns false, that line and all after it stay as they were.
struct TReindentedText {
    QByteArray bytes;      // the whole new text (empty when nothing changed)
    bool changed = false;  // at least one line differs
};
TReindentedText ReindentText(QByteArrayView utf8, int tabWidth,
                             const std::function<bool(qsizetype)> &poll = {});
