#pragma once
// The editor control of a page: QScintilla plus what the pages need beyond
// it: key events reported before (down) and after (up) the editor handles
// them, dropped files, the four caret shapes (block, half block, horizontal
// line, vertical line; the two middle ones are drawn here), and byte-exact
// access to the text, NUL characters included.

#include <Qsci/qsciscintilla.h>

#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class QTimer;

class TSynEdit : public QsciScintilla
{
    Q_OBJECT
public:
    enum CaretShape { Block = 0, HalfBlock = 1, HorizontalLine = 2, VerticalLine = 3 };

    explicit TSynEdit(QWidget *parent = nullptr);

    // 0 block, 1 half block, 2 horizontal line, anything else vertical line.
    void setCaretShape(int shape);

    // As the control's, but without wrapping the layouts of every line on
    // screen stay cached (the control would keep only the caret line's).
    void setWrapMode(WrapMode mode) override;
    CaretShape caretShape() const { return shape_; }

    // The editor's bytes (UTF-8) exactly, NULs included.
    QByteArray bytes() const;
    // The same without a copy: valid only until the text changes.  Makes
    // the text one block, moving the editor's insertion gap to the end (the
    // next edit far from there moves it back: a copy of the text between).
    QByteArray bytesView() const;
    // The bytes where they lie, without moving any: the part before the
    // insertion gap and the part after it, split where a character starts.
    // Valid only until the text changes.
    struct Parts {
        QByteArrayView first, second;
    };
    Parts bytesInPlace() const;
    // Replaces the whole text with the bytes; clears undo and the modified
    // flag.  Listeners hear of it as one textChanged (and linesChanged), not
    // as a deletion and an insertion (SCN_MODIFIED).
    void setBytes(const QByteArray &utf8);
    // Replaces the whole text with the bytes as one undo step (also while
    // the editor is read-only).  Listeners hear of it as one textChanged,
    // as with setBytes.
    void replaceAllBytes(const QByteArray &utf8);

    // Puts a marker into the undo step being built; whenever that step is
    // undone, `onUndone` runs (from the editor's change notification, before
    // the editor places its caret).
    void addUndoMarker(std::function<void()> onUndone);

    // The line end given to new lines: 0 CR LF, 1 CR, 2 LF (Scintilla's).
    void setNewLineMode(int sciEolMode);

    // A caret on a line longer than this does not blink: every blink
    // repaints the caret line, and the control lays out such a line anew
    // each time (tens of milliseconds per blink for a line of megabytes,
    // a busy program while it sits idle).
    static constexpr long SteadyCaretLineBytes = 10000;
    // Room left behind a text put in with setBytes for typing without the
    // control moving its text to a larger buffer.
    static constexpr long TypingRoomBytes = 64 * 1024;

    // While the editor handles a key press (until keyDone): work that a
    // change asks for can wait for keyDone instead of a posted event.
    bool inKey() const { return keyDepth_ > 0; }

signals:
    void keyDown(QKeyEvent *e);
    // After the editor handled a key press (the caret is where the key put it).
    void keyDone(QKeyEvent *e);
    void keyUp(QKeyEvent *e);
    void filesDropped(const QStringList &paths);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QRect drawnCaretRect() const;
    // Brings the scroll bars up to the control's scroll width without
    // repainting the text (after a paint that widened it).
    void showScrollWidth();
    // Lays out the scroll bars when a changed range shows or hides one.
    void showOrHideScrollBars();
    void restartBlink();
    void updateCaretBlink();
    void forgetKeys();

    CaretShape shape_ = VerticalLine;
    QTimer *blink_ = nullptr;
    bool blinkOn_ = true;
    QRect lastCaret_;
    // The control's scroll width the scroll bars were last set to here.
    long scrollWidthShown_ = -1;
    // The keys whose press (or shortcut) reached the editor since its focus
    // last changed, and the last of them released: only their releases and
    // repeats are typing into this editor.  Without a window manager no
    // focus change comes back with the page after a dialog closed.
    QSet<quint64> keysDown_;
    struct {
        quint64 key = 0;
        quint64 time = 0;
    } ownRelease_;
    // The caret sits on a long line and does not blink; the control's own
    // blink period otherwise.
    bool steadyCaret_ = false;
    long caretPeriod_ = 500;
    int keyDepth_ = 0;
    // The undo markers by their token (watched from the first one on).
    QHash<int, std::function<void()>> undoMarkers_;
    int lastUndoMarker_ = 0;
    // The shortcut index of the window looked up last (a child of that
    // window): found again only when the window changes.
    QPointer<QObject> shortcuts_;
};

// Work that changes of an editor ask for, done once for all the changes
// asked for meanwhile: when the editor is done with the key being handled
// (keyDone), without an event posted for it, or else in a posted event.
// A run left waiting for a key that never finished is posted when the next
// change comes outside a key.
class TAfterKeyCall : public QObject
{
public:
    TAfterKeyCall(std::function<void()> run, QObject *parent);

    // Runs at the end of every key this editor handles, when a run waits.
    void watch(TSynEdit *ed);
    // Asks for one run; `ed` is the editor whose change asks (null: none).
    void request(const QsciScintilla *ed);
    bool pending() const { return pending_; }
    // The work was done otherwise: nothing runs for what was asked so far.
    void cancel() { pending_ = afterKey_ = false; }

protected:
    void customEvent(QEvent *e) override;

private:
    void fire();

    std::function<void()> run_;
    bool pending_ = false;
    bool afterKey_ = false;  // ... at the end of the key being handled
};
