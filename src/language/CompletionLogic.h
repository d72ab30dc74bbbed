#pragma once
// What the completion pop-ups and word hints of a page show and insert.
// Plain functions over the word lists; the page's TCompletion drives the
// editor with them.

#include <QString>
#include <QStringList>

// End-of-token characters of the three completion components.
QString AutoCompleteEndChars();  // template auto-completion: "=<>()[]. "
QString AllInOneEndChars();      // all-in-one list: ".=<>()[] "
QString DefnameEndChars();       // defname list: "=()[]. "

// The token that ends at the caret: the text after the last end-of-token
// character before the caret (the caret's 0-based column within the line).
QString TokenBeforeCaret(const QString &line, int caretColumn, const QString &endChars);

// Template auto-completion: the list holds shortcut lines, each followed by
// its text lines written as "=" + line.  The entry whose shortcut equals the
// token (any case) gives its text lines joined by "\n"; false when no entry
// matches exactly (nothing happens then).
bool QuickInsertText(const QStringList &list, const QString &token, QString *text);

// Items that begin with the prefix, any case, in list order, with the index
// of each in the original list.
struct FilteredList {
    QStringList items;
    QList<int> indexes;
};
FilteredList FilterByPrefix(const QStringList &items, const QString &prefix);

// The defname list opens only when the current input is, any case, one of
// the bracketed names of the defname file (its insert list).
bool AutoVVAllowed(const QStringList &insertList, const QString &currentInput);

// The value inserted for the chosen all-in-one key: the insert-list line at
// the position of the first display line equal to the choice; empty and
// false when the choice is not in the list.
bool AllInOneValue(const QStringList &display, const QStringList &insert, const QString &chosen,
                   QString *value);

// Text of a word hint.  caretLine is the caret line, caretX the 1-based
// caret column (right after the trigger character); keywords and texts are
// the group's lists and trigger the group's key character.  False when
// nothing is to be shown.
bool WordHintText(const QString &caretLine, int caretX, const QStringList &keywords,
                  const QStringList &texts, const QString &trigger, QString *text);
