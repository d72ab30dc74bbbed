#pragma once
// The block-structure check of a script, free of widgets.  It reads lines
// (no line-end characters) - an editor's own bytes (TTextLines) or a list of
// strings - and produces the findings that the main window writes into its
// error list.  The run frame drives it line by line through TScriptChecker
// so it can show progress and poll for an abort.

#include "base/TextLines.h"
#include "editor/SearchOptions.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

// The twelve values the check keeps per block (between two "[" or "ON"
// lines): for IF, FOR and WHILE an opener count, a closer count, the run
// line (1-based, used in the block summary) and the open flag (0 or 1).
struct TCheckBlock {
    int IfCount = 0, EndIfCount = 0, IfLine = 0, IfOpen = 0;
    int ForCount = 0, EndForCount = 0, ForLine = 0, ForOpen = 0;
    int WhileCount = 0, EndWhileCount = 0, WhileLine = 0, WhileOpen = 0;
    bool operator==(const TCheckBlock &) const = default;
};

// One entry of the FOR keyword table.  Length 0 means "no loop".
struct TForKeyword {
    const char *Keyword;
    int Length;
    const char *Name;
};
// The table in its test order; the longest keyword a line begins with wins.
extern const TForKeyword ForKeywords[12];

// The examined form of a line: leading and trailing characters up to code 32
// removed, then cut at a NUL character.  Comparisons against it ignore case
// (upper-casing maps one character to one character, so lengths match the
// upper-cased line).
QStringView CheckView(QStringView line);
// True when the view begins with the upper-case ASCII keyword, ignoring case.
bool BeginsWithCI(QStringView v, QLatin1String keyword);
// A character as BeginsWithCI compares it with a keyword's letters.
char32_t UpperForKeywords(char32_t c);

// Checks the DORAND block whose DORAND line has the 0-based index `index`.
// Appends its findings and returns the 0-based index of the last line it
// consumed; the check goes on after it.
int CheckDoRand(const TLineSource &lines, int index, QStringList &findings);
int CheckDoRand(const QStringList &lines, int index, QStringList &findings);

// Occurrences of `what` (which holds no line break) in the text, counted by
// the editor's text search with the given options.
int CountOccurrences(const TLineSource &lines, const QString &what, const TSearchOptions &options);
int CountOccurrences(const QStringList &lines, const QString &what, const TSearchOptions &options);

// Line-by-line driver of the check.
class TScriptChecker
{
public:
    // Starts a check of `lines` (kept by reference: it must outlive the run).
    void begin(const TLineSource &lines);
    void begin(const QStringList &lines);
    // True when every line has been examined.
    bool atEnd() const { return next_ >= count_; }
    // 0-based index of the line the next step examines.
    int next() const { return next_; }
    // Examines the next line (a DORAND line takes its whole block with it)
    // and returns the findings it made.
    QStringList step();
    // End of the script: the summary of the last block (its values are kept)
    // and the "[EOF]" count with the given search options.
    QStringList finish(const TSearchOptions &options);

    const TCheckBlock &block() const { return block_; }

    // The summary of a block: findings for each kind whose openers and
    // closers differ, in the order IF, FOR, WHILE.
    static QStringList BlockSummary(const TCheckBlock &b);

private:
    const TLineSource *lines_ = nullptr;
    std::unique_ptr<TStringLines> ownLines_;
    int count_ = 0;
    int next_ = 0;
    TCheckBlock block_;
    QString buffer_;   // the examined line, when it had to be decoded
};

// The whole check in one go (tests and benchmarks).
QStringList CheckScriptLines(const TLineSource &lines, const TSearchOptions &options = TSearchOptions());
QStringList CheckScriptLines(const QStringList &lines, const TSearchOptions &options = TSearchOptions());
