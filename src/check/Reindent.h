#pragma once
// The re-indenter, free of widgets: every line is trimmed and, inside a
// block, preceded by depth x tab width blanks.  The run frame feeds it one
// line at a time so it can show progress and poll for an abort.

#include <QString>
#include <QStringList>

class TReindenter
{
public:
    explicit TReindenter(int tabWidth = 4) : tabWidth_(tabWidth) {}
    // The re-indented form of the next line.  An empty trimmed line stays
    // empty, whatever the depth.
    QString step(const QString &line);

private:
    int tabWidth_;
    int depth_ = 0;
};

// All lines at once (tests and benchmarks).
QStringList ReindentLines(const QStringList &lines, int tabWidth);
