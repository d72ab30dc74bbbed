#pragma once
// Bracket balance of one script line and the gutter glyph a line deserves.
// Plain functions; the page's gutter (GutterMarks.h) applies the result.

#include <QByteArrayView>
#include <QString>
#include <functional>

// Glyphs of the gutter, also the images of the page's glyph list.
enum GutterGlyph : int {
    GlyphNone = -1,
    GlyphSection = 0,     // section header
    GlyphUnbalanced = 1,  // brackets do not balance
    GlyphFolded = 2,      // folded section header
};

// Whether the brackets Open/Close balance in the line.  On a condition line
// (Open "<" and the line begins with IF, ELSEIF, ELIF, WHILE or QVAL and a
// blank) comparison operators are told apart from angle brackets, and one
// unpaired sign is allowed.  Text behind "//" does not count.
bool BracketsBalanced(const QString &line, const QString &open, const QString &close);

// Whether all four pairs "[]", "()", "<>" and "{}" balance in the line, as
// BracketsBalanced tells for each of them, in one pass over the line.
bool AllBracketsBalanced(const QString &line);
// The same on a line of UTF-8 bytes, without decoding it (a line of
// megabytes costs no copy).
bool AllBracketsBalancedUtf8(QByteArrayView line);

// The glyph for a line, computed in the order section header, folded,
// brackets.  trimmed is the line trimmed of blanks; folded tells whether the
// line carries a fold.  Each step runs guarded: when a step throws, onError
// receives the step (2, 3 or 4) and the next step runs.  probe, when set, is
// called at the start of steps 2, 3 and 4 with the step number (a test may
// throw from it to see the guard at work).
int GutterGlyphFor(const QString &trimmed, const std::function<bool()> &folded,
                   const std::function<void(int step)> &onError = {},
                   const std::function<void(int step)> &probe = {});
// The same for a line of UTF-8 bytes (trimmed here), decoded only when it
// is a section header; `line` gives the bytes anew for each step (they may
// move while the fold is asked for).
int GutterGlyphForUtf8(const std::function<QByteArrayView()> &line, const std::function<bool()> &folded,
                       const std::function<void(int step)> &onError = {},
                       const std::function<void(int step)> &probe = {});
