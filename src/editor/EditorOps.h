#pragma once
// Editing commands and searches carried out on one editor control.  They
// read the decoded text, transform it with the routines of TextTransforms
// and TextSearch, and write the result back as one step of the editor's
// undo list.  Marking the page modified is the caller's business.

#include "editor/SearchOptions.h"

#include <QString>
#include <functional>

class QsciScintilla;

class TSynEdit;

namespace EditorOps {

// Positions: the editor's own positions (bytes) versus indices into the
// decoded text (QString code units).
qsizetype charIndex(QsciScintilla *e, long pos);
long position(QsciScintilla *e, qsizetype index);
// Replaces the editor text between two positions.
void replaceRange(QsciScintilla *e, long from, long to, const QString &text);
// The editor's line end ("\r\n", "\n" or "\r").
QString lineEnd(QsciScintilla *e);
// The caret's line (0-based) and its column in characters (0-based), as
// getCursorPosition() tells them; the characters are counted inside the
// control instead of one call to it per character.
void caretLineColumn(QsciScintilla *e, int *line, int *column);
// The caret's line (0-based).
int caretLine(QsciScintilla *e);

// Replaces the selection by its conversion and selects the result again.
// False (nothing done) without a selection or on a read-only editor.
bool convertSelection(QsciScintilla *e, const std::function<QString(const QString &)> &convert);

// Replaces the selection by `out` when `convert` accepts the selected
// text; the caret ends behind the new text.  False when nothing changed.
bool replaceSelectionIf(QsciScintilla *e, const std::function<bool(const QString &, QString &)> &convert);

// The lines of the selection, 0-based: from the selection's start line to
// its end line, the caret line without a selection.  A selection that ends
// at the start of a line takes that line in.  The empty place after a line
// break at the very end is no line of the script: a selection or caret
// there counts for the last line before it.  Empty (first > last) when the
// text has no line at all.
struct LineSpan {
    int first = 0;
    int last = -1;
    bool isEmpty() const { return last < first; }
};
LineSpan selectedLines(QsciScintilla *e);

// Comments ("//" in front) or uncomments the lines of the selection.  The
// selection is dropped; the caret stays at its line and column, clipped.
void commentLines(QsciScintilla *e, bool comment);

// Removes the caret line and every marker of the editor.
void deleteLine(QsciScintilla *e);

// Replaces the selection (or inserts at the caret) with text whose lines
// end in CR LF, written with the editor's own line end.
void insertText(QsciScintilla *e, const QString &crlfText);

// Searches forward from the caret and selects the occurrence.
bool findNext(QsciScintilla *e, const QString &pattern, const TSearchOptions &opts);

// Replaces every occurrence from the caret on in one undo step; the caret
// ends behind the last replacement.  Returns the number replaced.
int replaceAll(QsciScintilla *e, const QString &pattern, const QString &replacement,
               const TSearchOptions &opts);

// Puts a new whole text in one replacement: one undo step that also undoes
// at once, no line is removed or added on the way (so folds find their lines
// again), every line keeps its own line end, and caret and scroll position
// stay where they were (and come back when the step is undone).
void replaceAllKeepingView(TSynEdit *e, const QByteArray &utf8);

// Caret to the start of the 0-based line, that line scrolled to the middle.
void gotoLine(QsciScintilla *e, int line);

// The first byte of the 0-based line above code 32 (the first character
// left after trimming blanks and control characters); 0 for a line of
// blanks.  Reads no more of the line than that.
char firstNonBlankByte(QsciScintilla *e, int line);

} // namespace EditorOps
