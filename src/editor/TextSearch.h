#pragma once
// The text search behind find, find next, replace all and the "[EOF]"
// count: a plain forward search on decoded text with the two options of the
// find and replace dialogs.

#include "editor/SearchOptions.h"

#include <QString>
#include <QStringList>

// Letters, digits and "_" make up words; anything else bounds them.
bool IsSearchWordChar(QChar c);

// First occurrence of the pattern at or after `from`; -1 when there is none
// or the pattern is empty.  With WholeWord the occurrence must be bounded by
// non-word characters (or the ends of the text) on both sides.
qsizetype FindInText(const QString &text, const QString &pattern, qsizetype from,
                     const TSearchOptions &opts);

// Number of non-overlapping occurrences in the whole text.
int CountInText(const QString &text, const QString &pattern, const TSearchOptions &opts);

struct ReplaceAllResult {
    QString text;           // the whole text after replacing
    int count = 0;          // occurrences replaced
    qsizetype caret = -1;   // index behind the last replacement, -1 for none
    // The changed stretch in the original text: from the first occurrence
    // to the end of the last one (both -1 when nothing was replaced).
    qsizetype firstMatch = -1;
    qsizetype lastMatchEnd = -1;
};

// Replaces every occurrence from `from` forward, as repeated find and
// replace would: after each replacement the search goes on behind the
// inserted text, which is never searched again.  Occurrences before `from`
// stay.  One pass over the text.
ReplaceAllResult ReplaceAllInText(const QString &text, qsizetype from, const QString &pattern,
                                  const QString &replacement, const TSearchOptions &opts);

// The quick-search history: the entry goes first, the oldest entries beyond
// `maxEntries` are dropped.  An entry already present is added again.
void PushSearchHistory(QStringList &history, const QString &entry, int maxEntries = 10);
