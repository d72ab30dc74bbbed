/*
 * Turns lines of the word-list files into string lists, one line per call. ParseHintLines resets a
 * THint and then feeds it each line, so every entry joins the group opened last.
 */
#include "language/WordLists.h"

#include "base/Strings.h"
#include "language/ShortCutText.h"

void THint::Clear()
{
    GroupCount = -1;
    Keywords.clear();
    Texts.clear();
    Letters.clear();
}

void AddDefnameLine(const QString &line, QStringList &insert, QStringList &display)
{
    if (line.isEmpty())
        return;
    if (line.at(0) == QLatin1Char('[')) {
        // Example: "[abc]" has size 5, so n is 3 and the entry is "abc". A lone "[" gives n = -1
        // and an empty entry.
        const int n = int(line.size()) - 2;
        insert.append(n > 0 ? line.mid(1, n) : QString());
    } else {
        display.append(line);
    }
}

void AddAllInOneLine(const QString &line, QStringList &display, QStringList &insert)
{
    const int colon = int(line.indexOf(QLatin1Char(':')));
    if (colon < 0) {
        display.append(QString());
        // Example: "foo;" gives an empty key and the value "foo".
        insert.append(TrimBlanksAndControls(line.left(line.size() - 1)));
        return;
    }
    display.append(TrimBlanksAndControls(line.left(colon)));
    insert.append(TrimBlanksAndControls(line.mid(colon + 1)));
}

void AddHintLine(const QString &line, THint &hints)
{
    const QString t = TrimBlanksAndControls(line);
    const bool header = t.startsWith(QLatin1Char('['));
    if (header) {
        ++hints.GroupCount;
        hints.Keywords.append(QStringList());
        hints.Texts.append(QStringList());
        // A bare "[" gives an empty trigger letter, but it still opens a group.
        hints.Letters.append(t.mid(1, 1));
        return;
    }
    // Lines before the first header have no group to join. GroupCount indexes Keywords and Texts,
    // which grow in step with each header.
    if (hints.GroupCount < 0 || t.isEmpty() || t.startsWith(QStringLiteral("//")))
        return;
    hints.Keywords[hints.GroupCount].append(GetWordAt(t, 0));
    hints.Texts[hints.GroupCount].append(t);
}

void ParseHintLines(const QStringList &lines, THint &hints)
{
    hints.Clear();
    for (const QString &l : lines)
        AddHintLine(l, hints);
}
