#pragma once
// The word lists and hint groups shared by every page, filled once at start
// from "QuickInsert.dat", "Defnames.dat", "Hint.dat" and "AllInOne.dat",
// and the two completion shortcuts.  The parsers below work line by line
// without any window; the start-up loader (TForm1_Loader.cpp) drives them.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// Template auto-completion: "QuickInsert.dat", then the template entries.
extern QStringList QuickInsertList;
// Defname pop-up: bracketed lines (insert) and the other lines (display).
extern QStringList DefnameInsertList;
extern QStringList DefnameDisplayList;
// All-in-one pop-up: value parts (insert) and key parts (display).
extern QStringList AllInOneInsertList;
extern QStringList AllInOneDisplayList;
// The template bodies (filled by the template loader).
extern QStringList TemplateTexts;

// The hint groups of "Hint.dat".
struct THint {
    int32_t GroupCount = -1;     // index of the last group, -1: none
    QList<QStringList> Keywords; // first word of each entry, per group
    QList<QStringList> Texts;    // whole entry lines, per group
    QStringList Letters;         // the group's trigger character
    void Clear();
};
extern THint Hints;

// Completion shortcuts, decoded from Settings.ShortkeyAC / ShortkeyAIO;
// empty for none.
extern QKeySequence AcShortCut;
extern QKeySequence AioShortCut;
// Decodes both from their key texts ("Umsch+Leerzeichen", "Strg+Y"): at
// start and whenever the preferences are applied, so pages opened
// afterwards use the shortcuts the settings hold.
void DecodeCompletionShortCuts(const QString &shortkeyAC, const QString &shortkeyAIO);

// Empties the five word lists (in the order the loader creates them).
void CreateWordLists();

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
