#pragma once
// "Syntax.dat": the text file the highlighter's rule tree is built from.
// Blocks "[INFO]", "[KEYWORD]" (one keyword group each) and "[RANGE]" (one
// range each); keys "NAME=", "COLOR=", "LIST=", ... are found anywhere in
// the upper-cased line and their value is the line from the key's length
// on.  Everything here works without a window.

#include "language/SynUniSyn.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What one block parser works on and reports into.
struct TSyntaxParseContext {
    const QStringList &Lines;
    TSynRange &Root;
    TSynInfo &Info;
    QStringList &Messages;     // error-list lines
    TColor Background = 0;     // the settings' Hintergrundfarbe
    // The lines upper-cased once (filled by ParseSyntaxLines; when empty the
    // parsers upper-case each line themselves).
    QStringList Upper;
};

// The three block parsers: each parses the block whose marker is at
// `start` and returns the index of the block's last line.
int ParseInfoBlock(int start, TSyntaxParseContext &ctx);
int ParseKeywordBlock(int start, TSyntaxParseContext &ctx);
int ParseRangeBlock(int start, TSyntaxParseContext &ctx);

// Index of the last line of the block starting at `start`: the line before
// the next line whose upper-cased text begins with "[", or the last line.
int SyntaxBlockEnd(const QStringList &lines, int start);

// The class library's comma text: entries separated by commas and by
// blanks or control characters; double quotes enclose an entry that holds
// them ("" inside is one quote); a comma at the very end adds an empty entry.
// A NUL character ends the text.
QStringList SplitCommaText(const QString &text);

// "Zeile %d: Fehler in der Syntax.dat. - %s ist keine Zahl"
QString SyntaxNumberError(int line, const QString &value);

// Walks all lines and builds the tree into `root` (and `info`).  `progress`
// is called once per line with the line index and the line count.
void ParseSyntaxLines(const QStringList &lines, TSynRange &root, TSynInfo &info,
                      QStringList &messages, TColor background,
                      const std::function<void(int, int)> &progress = {});

struct TSyntaxLoadResult {
    bool FileFound = false;
    std::unique_ptr<TSynRange> Root;   // null when the file is missing
    TSynInfo Info;
    QStringList Messages;              // the warning, or number errors
};

// Reads the file and builds a fresh tree (root case-insensitive).  A
// missing file gives the warning and no tree.
TSyntaxLoadResult LoadSyntaxDefinition(const QString &fileName, TColor background,
                                       const std::function<void(int, int)> &progress = {});
