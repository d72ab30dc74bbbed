#pragma once
// The gutter of a page: per line at most one glyph - section header (0),
// unbalanced brackets (1), folded section header (2) - drawn as editor
// markers in the page's symbol margin.  Lines are marked after a key
// release (the caret line) and lazily when a line without a mark is shown.
// A line found to need no glyph carries an invisible marker until its text
// changes, so that it is not worked out again on every repaint.

#include <QObject>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <functional>
#include <vector>

class QsciScintilla;
class TAfterKeyCall;

class TGutterMarks : public QObject
{
    Q_OBJECT
public:
    static constexpr int GlyphMarkerBase = 20;  // glyph g is editor marker 20 + g
    static constexpr int CheckedMarker = 23;    // worked out: no glyph
    static constexpr int GutterMargin = 1;      // the symbol margin
    static constexpr int GlyphWidth = 11;
    static constexpr int GlyphHeight = 14;

    enum class When { KeyUp, Painting };

    explicit TGutterMarks(QsciScintilla *editor, QObject *parent = nullptr);

    // Whether the 0-based line carries a fold (set by the page).
    std::function<bool(int line0)> isLineFolded;
    // Where errors of the guarded steps go (the page's error list; none
    // when unset).
    std::function<void(const QString &)> reportError;
    // Called at the start of each guarded step of working out a glyph (see
    // GutterGlyphFor); a test may throw from it.  While set, every line is
    // worked out afresh.
    std::function<void(int step)> stepProbe;

    // Whether any glyph sits on the 1-based line.
    bool HasMark(int lineNo) const;
    // The glyph on the 0-based line, -1 for none.
    int GlyphAt(int line0) const;
    void RemoveMarks(int line0);
    void RemoveAllMarks();
    // All marks of the line removed, then glyph g placed.
    void PlaceGlyph(int line0, int glyph);
    // Computes the line's glyph: header, folded, brackets, in this order.
    void MarkLine(int line0, When when);
    // Marks the lines on screen that have no mark yet.
    void MarkVisibleLines();

    // The error-list text of a failing step (2, 3, 4).
    static QString StepErrorText(int step, When when);
    static QImage GlyphImage(int glyph);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    unsigned glyphMask() const;
    bool checked(int line0) const;
    void deleteMarker(int line0, int marker);
    void textChangedAt(int pos, int added);
    void markChanged();

    // The line's bytes without its line end, where the editor holds them;
    // false when the editor gave none.
    bool lineBytes(int line0, QByteArrayView *bytes) const;

    QsciScintilla *ed_;
    // The line worked out last, for the key release that follows the
    // paint which already worked it out: same text and fold, same glyph.
    struct Worked {
        int line0 = -1;
        QByteArray bytes;
        bool folded = false;
        int glyph = -1;
    } worked_;
    bool dirty_ = true;
    // The marking after changes (at the end of a key, or posted).
    TAfterKeyCall *markCall_;
    // Lines whose text changed within themselves since the last marking:
    // only they are worked out again (a typed key), their marks left in
    // place until then.  `markAll_`: a change moved lines, the lines on
    // screen are looked at instead.
    std::vector<int> changedLines_;
    bool markAll_ = false;
    // "Text changed" heard without a modification before it.
    bool unannounced_ = false;
    bool marking_ = false;  // MarkLine is changing the marks
};
