#pragma once
// The parsers of the word lists and hint groups of "Defnames.dat",
// "Hint.dat" and "AllInOne.dat".  They work line by line without any window;
// the start-up loader (shell/StartupLoader.cpp) drives them and fills the
// lists of the language service (language/LanguageService.h).

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The hint groups of "Hint.dat".
struct THint {
    int32_t GroupCount = -1;     // index of the last group, -1: none
    QList<QStringList> Keywords; // first word of each entry, per group
    QList<QStringList> Texts;    // whole entry lines, per group
    QStringList Letters;         // the group's trigger character
    void Clear();
};

// "Defnames.dat": a line starting with "[" goes to `insert` without its
// first and last character; any other non-empty line goes to `display`
// unchanged; empty lines are skipped.
void AddDefnameLine(const QString &line, QStringList &insert, QStringList &display);

// "AllInOne.dat": key (before the first ":") to `display`, value (after
// it) to `insert`, both trimmed; a line without ":" gives an empty key and
// the line without its last character as value.  Every line adds one entry
// to each list.
void AddAllInOneLine(const QString &line, QStringList &display, QStringList &insert);

// "Hint.dat": one line into the groups.  A trimmed line starting with "["
// opens a group whose key character is the one after the "["; the other
// non-empty lines not starting with "//" are entries of the current group.
void AddHintLine(const QString &line, THint &hints);
// All lines, starting from no group.
void ParseHintLines(const QStringList &lines, THint &hints);
