#pragma once
// The content of the section tree, computed from a script's lines (a page's
// own bytes, or a list of strings): one root per section kind that occurs
// (in table order), one child per header (in text order).  Only lines that
// hold a "[" are looked at closely; strings are made only for the nodes.
// No widgets here; the main window fills its tree from the result.

#include "base/TextLines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct SectionTreeChild {
    QString text;  // node text: the header's name part
    int line = 0;  // 0-based line of the match (-1 when not asked for)
};

struct SectionTreeRoot {
    int kind = 0;  // index into SectionKeywords
    QList<SectionTreeChild> children;
};

// Every "[" + keyword (any case, anywhere in a line) is a match; lines whose
// trimmed text begins with "//" are skipped.  The child text is the trimmed
// line from character (keyword length + 3) up to, not including, its last
// character.  onMatch, when given, runs once per match (keeps the window
// alive on long scripts).
// Without `lineNumbers` the children's lines are -1 (for bytes that spares
// counting every line break).
QList<SectionTreeRoot> BuildSectionTreeEntries(const TLineSource &lines,
                                               const std::function<void()> &onMatch = {},
                                               bool lineNumbers = true);
QList<SectionTreeRoot> BuildSectionTreeEntries(const QStringList &lines,
                                               const std::function<void()> &onMatch = {});

// The child text of a header found in the trimmed line T for a kind.
QString SectionChildText(QStringView trimmedLine, int kind);

// "[%s %s]" from the root's caption and the child's text.
QString SectionJumpText(const QString &rootCaption, const QString &childText);

// Position of the first occurrence of text in the lines, without regard to
// case; line -1 when there is none.
struct TextPos {
    int line = -1;
    int column = 0;  // 0-based character index within the line
};
TextPos FindTextNoCase(const TLineSource &lines, const QString &text);
TextPos FindTextNoCase(const QStringList &lines, const QString &text);
