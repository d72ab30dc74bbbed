#pragma once
// Section folding on one editor: the body of a section is taken out of the
// editor and kept in the page's fold store; the header stays.  Each fold is
// anchored to its header line by an invisible editor marker, which moves
// with every edit, so a fold always goes back behind the line it was taken
// from - also where a script holds the same header twice.  The anchors
// follow the editor's line changes themselves (inserted lines push them
// down, removed lines pull them up), so no other marker work on the editor
// can disturb them.  The removed text
// is kept byte for byte, so putting it back (or saving) gives exactly the
// text the page held before folding.
//
// The fold store is the document's (TPageDocument::Folds); the engine keeps
// its anchors in step with it (a slot emptied from outside, e.g. by clearing
// the page, simply drops its anchor).

#include "editor/FoldModel.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QsciScintilla;
class TPageDocument;

class TFoldEngine : public QObject
{
    Q_OBJECT
public:
    TFoldEngine(QsciScintilla *editor, TPageDocument *document, QObject *parent = nullptr);
    ~TFoldEngine() override;

    // Called after a fold or unfold changed the page (status bar refresh).
    std::function<void()> onStatusChanged;
    // Gutter: glyph 2 on a folded header, marks removed when unfolded.
    std::function<void(int line0)> onFolded;
    std::function<void(int line0)> onUnfolded;

    // The store test: line begins with "[" and occurs inside an entry.
    bool IsFolded(const QString &line) const;
    // Whether the 0-based line carries a fold that can be put back there.
    bool IsLineFolded(int line0) const;

    // Fold the section whose header is on the 1-based line; true when at
    // least one body line was taken.
    bool FoldAt(int lineNo);
    void UnfoldAt(int lineNo);
    bool FoldCurrent();
    void UnfoldCurrent();
    // Folds every header from the top; false when the store filled up while
    // headers remained (the caller shows the hint).
    bool FoldAll();
    // Puts every fold back that can be placed; returns the entries of those
    // that could not (in slot order).  Afterwards the store is empty.
    QStringList UnfoldAll();

    // The whole text as the unfolded page would hold it, in the editor's
    // own bytes; false (and nothing) when a fold cannot be placed.
    bool UnfoldedBytes(QByteArray *out) const;
    // Number of held folds that cannot be placed at the moment.
    int LostCount() const;

private:
    struct Anchor {
        int line = -1;       // 0-based header line, -1 none
        QString entry;       // the store entry this anchor belongs to
        QString key;         // first line of the entry (the trimmed header)
        QByteArray raw;      // removed bytes, from the header's line end on
        bool broken = false; // the header line was deleted
        int order = 0;       // fold sequence, orders folds sharing a line
    };

    void sync() const;
    int placeLine(int slot) const;      // 0-based line or -1
    void dropAnchor(int slot) const;
    int lineCount() const;
    long lineStart(int line) const;
    long lineEnd(int line) const;
    QByteArray bytes(long from, long to) const;
    QString lineText(int line) const;
    QString toText(const QByteArray &b) const;
    void replaceRange(long from, long to, const QByteArray &with);
    bool editable() const;
    void afterEdit();
    void onModified(int pos, int type, const char *text, int len, int added, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);

    QsciScintilla *ed_;
    TPageDocument *doc_;
    mutable std::array<Anchor, FoldSlotCount> anchors_;
    int sequence_ = 0;
    bool inFoldAll_ = false;
    // Whole-text replacement: lines of the anchors before it.
    mutable std::array<int, FoldSlotCount> pendingLines_{};
    bool pendingReplace_ = false;
    // False while no anchor stands on a line (set when a fold places one).
    bool mayHaveAnchors_ = false;
};
