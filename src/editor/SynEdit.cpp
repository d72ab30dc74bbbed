#include "editor/SynEdit.h"

#include "editor/PageKeys.h"

#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <iterator>
#include <vector>

namespace {

// The shortcuts of a window's own actions by key, so that a typed key is not
// compared with every action: gathered again after actions came, went or
// changed.
class WindowShortcuts : public QObject
{
public:
    static WindowShortcuts *of(QWidget *window)
    {
        auto *c = window->property("pendrakeShortcuts").value<QObject *>();
        if (auto *cache = dynamic_cast<WindowShortcuts *>(c))
            return cache;
        auto *cache = new WindowShortcuts(window);
        window->setProperty("pendrakeShortcuts", QVariant::fromValue<QObject *>(cache));
        return cache;
    }

    bool taken(QKeyCombination key)
    {
        if (dirty_)
            gather();
        // Most typed keys are no shortcut: no key sequence is made for them.
        const auto it = byKey_.constFind(key.toCombined());
        if (it == byKey_.constEnd())
            return false;
        const QKeySequence seq(key);
        for (const QPointer<QAction> &a : *it) {
            if (a && a->isEnabled() && a->shortcut() == seq)
                return true;
        }
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
            dirty_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    void invalidate() { dirty_ = true; }

    explicit WindowShortcuts(QWidget *window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    void gather()
    {
        byKey_.clear();
        for (QAction *a : window_->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
            connect(a, &QAction::changed, this, &WindowShortcuts::invalidate, Qt::UniqueConnection);
            const QKeySequence k = a->shortcut();
            if (!k.isEmpty())
                byKey_[k[0].toCombined()].append(a);
        }
        dirty_ = false;
    }

    QWidget *window_;
    QHash<int, QList<QPointer<QAction>>> byKey_;
    bool dirty_ = true;
};


// QScintilla's own accessibility object counts the characters from the
// start of the text up to the caret on every caret move and every repaint
// that follows one, whether or not anyone listens: at the end of a 13 MB
// script tens of milliseconds per key.  While no assistive technology is
// active, the page's editor gets Qt's plain accessible widget (its name and
// role) instead.  (The control also counts up to every insertion or
// deletion for an accessibility event; that part lies beyond our reach.)
QAccessibleInterface *plainEditorAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TSynEdit") && object && object->isWidgetType() && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
    return nullptr;
}

// A key as the editor tells its press and release apart: the key on the
// keyboard where the window system names it, else (events made inside the
// program) the key code.
quint64 keyOf(const QKeyEvent *e)
{
    return e->nativeScanCode() ? e->nativeScanCode() : (quint64(1) << 32) | quint32(e->key());
}

// The last key release the program received, in whichever window.  An X
// server repeats a held key as a release and a press with one time stamp;
// Qt tells such a pair apart only when the press has already arrived, so a
// release that closed a dialog (Enter in "Geh zu") leaves the next press of
// the held key looking like a new one - delivered to the page.
struct LastRelease {
    quint64 key = 0;
    quint64 time = 0;
};
LastRelease lastRelease;

class ReleaseWatch : public QObject
{
public:
    using QObject::QObject;
    static void install()
    {
        static QPointer<ReleaseWatch> watch;
        if (!watch && qApp) {
            watch = new ReleaseWatch(qApp);
            qApp->installEventFilter(watch);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            lastRelease = {keyOf(ke), ke->timestamp()};
        }
        return QObject::eventFilter(watched, event);
    }
};

// Tells Qt of each of the editor's scroll bars that the style paints every
// pixel of it: its repaint (the range grows with the widest line, the view
// scrolls sideways) then leaves the page window's title bar and frame
// behind it alone.  Found by drawing the bar once, as not every style fills
// its scroll bars; again when the style or the bar's size changes.
class OpaqueScrollBars : public QObject
{
public:
    explicit OpaqueScrollBars(QAbstractScrollArea *area) : QObject(area)
    {
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            bar->installEventFilter(this);
    }

    static bool paintsEveryPixel(QWidget *w)
    {
        if (w->width() <= 0 || w->height() <= 0)
            return false;
        QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < img.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(line[x]) != 255)
                    return false;
            }
        }
        return true;
    }

    // paintsEveryPixel for a bar, from what an earlier bar of the same
    // style, palette, size, orientation and enabled state showed. Pages
    // that come and go, or switch between maximised and normal, show and
    // resize their bars with each switch; drawing them once more each time
    // would cost more than the whole repaint the answer spares.
    static bool paintsEveryPixelCached(QScrollBar *bar)
    {
        struct Seen {
            QPointer<QStyle> style;   // null once that style is gone
            qint64 palette;
            QSize size;
            Qt::Orientation orientation;
            bool enabled, answer;
        };
        static std::vector<Seen> seen;
        QStyle *style = bar->style();
        const qint64 palette = bar->palette().cacheKey();
        for (const Seen &s : seen) {
            if (s.style == style && s.palette == palette && s.size == bar->size()
                && s.orientation == bar->orientation() && s.enabled == bar->isEnabled())
                return s.answer;
        }
        const bool answer = paintsEveryPixel(bar);
        if (seen.size() >= 16)
            seen.erase(seen.begin());
        seen.push_back({style, palette, bar->size(), bar->orientation(), bar->isEnabled(), answer});
        return answer;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::PaletteChange: {
            auto *bar = static_cast<QScrollBar *>(watched);
            if (bar->isVisible())
                bar->setAttribute(Qt::WA_OpaquePaintEvent, paintsEveryPixelCached(bar));
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A press that only continues a key held down: repeated by the window system.
bool isRepeat(const QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return true;
    return e->nativeScanCode() && e->timestamp() && lastRelease.key == keyOf(e) && lastRelease.time == e->timestamp();
}

bool hasLocalFiles(const QMimeData *m)
{
    if (!m || !m->hasUrls())
        return false;
    for (const QUrl &u : m->urls()) {
        if (u.isLocalFile())
            return true;
    }
    return false;
}
} // namespace

TSynEdit::TSynEdit(QWidget *parent) : QsciScintilla(parent)
{
    static const bool plainAccessible = [] {
        QAccessible::installFactory(plainEditorAccessible);
        return true;
    }();
    Q_UNUSED(plainAccessible);
    ReleaseWatch::install();
    new OpaqueScrollBars(this);
    setUtf8(true);
    setWrapMode(WrapNone);
    blink_ = new QTimer(this);
    blink_->setInterval(530);
    connect(blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        viewport()->update(lastCaret_.isValid() ? lastCaret_.adjusted(-1, -1, 1, 1) : viewport()->rect());
    });
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (shape_ == HalfBlock || shape_ == HorizontalLine)
            restartBlink();
    });
    caretPeriod_ = SendScintilla(SCI_GETCARETPERIOD);
    // Scrolling moves the caret on screen without moving it in the text.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        updateCaretBlink();
        if (shape_ == HalfBlock || shape_ == HorizontalLine) {
            const QRect r = drawnCaretRect();
            if (r != lastCaret_)
                viewport()->update();
        }
    });
    setCaretShape(VerticalLine);
    // A scroll range that changed makes the scroll area lay out its
    // children again, and that raises both scroll bar boxes: one of them is
    // always under the other before, so the raise repaints it, and the frame
    // and page beneath it, for nothing.  While typing at the end of the
    // widest line the horizontal range grows with every sideways scroll,
    // and the vertical bar was drawn anew each time.  Of the layout only
    // whether a bar shows depends on its range: it is asked for when that
    // changes (everything else lays out the children as before).
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        if (disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars())))
            connect(bar, &QScrollBar::rangeChanged, this, &TSynEdit::showOrHideScrollBars, Qt::QueuedConnection);
    }
}

void TSynEdit::showOrHideScrollBars()
{
    // As the scroll area decides whether a bar shows.
    const auto shownAsNeeded = [this](const QScrollBar *bar, Qt::ScrollBarPolicy policy) {
        if (style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
            return false;  // such bars show and hide by themselves: laid out always
        const bool needed = policy == Qt::ScrollBarAlwaysOn
                            || (policy == Qt::ScrollBarAsNeeded && bar->minimum() < bar->maximum()
                                && !bar->sizeHint().isEmpty());
        const QWidget *box = bar->parentWidget();
        return box && box != this && needed == !box->isHidden();
    };
    if (shownAsNeeded(horizontalScrollBar(), horizontalScrollBarPolicy())
        && shownAsNeeded(verticalScrollBar(), verticalScrollBarPolicy()))
        return;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}

void TSynEdit::setCaretShape(int shape)
{
    switch (shape) {
    case 0:
        shape_ = Block;
        break;
    case 1:
        shape_ = HalfBlock;
        break;
    case 2:
        shape_ = HorizontalLine;
        break;
    default:
        shape_ = VerticalLine;
        break;
    }
    // Scintilla draws the block and the line; the other two are ours.
    long style = CARETSTYLE_LINE;
    if (shape_ == Block)
        style = CARETSTYLE_BLOCK;
    else if (shape_ == HalfBlock || shape_ == HorizontalLine)
        style = CARETSTYLE_INVISIBLE;
    SendScintilla(SCI_SETCARETSTYLE, style);
    if (style == CARETSTYLE_INVISIBLE && hasFocus())
        restartBlink();
    else
        blink_->stop();
    viewport()->update();
}

QByteArray TSynEdit::bytes() const
{
    const QByteArray view = bytesView();
    return QByteArray(view.constData(), view.size());
}

QByteArray TSynEdit::bytesView() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    if (len <= 0)
        return QByteArray();
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray::fromRawData(p, len);
}

TSynEdit::Parts TSynEdit::bytesInPlace() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    if (len <= 0)
        return {};
    long split = SendScintilla(SCI_GETGAPPOSITION);
    // Split at the start of a character: the gap may move by up to three
    // bytes for that, never more.
    const long gap = split;
    while (split > 0 && split < len && gap - split < 3
           && (uchar(SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(split))) & 0xC0) == 0x80)
        --split;
    auto range = [this](long from, long n) {
        if (n <= 0)
            return QByteArrayView();
        const auto *p = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), n));
        return QByteArrayView(p, n);
    };
    // The part after the gap first: asking for it may move the gap (by the
    // few bytes above), asking for the part before it never does.
    const QByteArrayView second = range(split, len - split);
    return Parts{range(0, split), second};
}

void TSynEdit::setBytes(const QByteArray &utf8)
{
    const bool ro = isReadOnly();
    if (ro)
        SendScintilla(SCI_SETREADONLY, 0L);
    // The control's accessibility layer turns every inserted or deleted text
    // it hears of into a string, whether anyone listens or not: a whole
    // file's worth here.  The new text is announced once instead.
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_CLEARALL);
    if (!utf8.isEmpty()) {
        // Room for typing behind the text (the insertion gap): the control
        // would make its buffers just as large as the text, and the first
        // few keys typed would copy the text and its styles into new ones
        // (for a file of megabytes, memory taken and filled anew at the
        // first key).
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + TypingRoomBytes));
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    }
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    emit textChanged();
    emit linesChanged();
    SendScintilla(SCI_GOTOPOS, 0L);
    if (ro)
        SendScintilla(SCI_SETREADONLY, 1L);
}

void TSynEdit::addUndoMarker(std::function<void()> onUndone)
{
    if (undoMarkers_.isEmpty()) {
        const long mask = SendScintilla(SCI_GETMODEVENTMASK);
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask | SC_MOD_CONTAINER));
        connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int, int type, const char *, int, int, int, int, int, int token, int) {
                    if ((type & SC_MOD_CONTAINER) && (type & SC_PERFORMED_UNDO)) {
                        const auto it = undoMarkers_.constFind(token);
                        if (it != undoMarkers_.constEnd() && *it)
                            (*it)();
                    }
                });
    }
    const int token = ++lastUndoMarker_;
    undoMarkers_.insert(token, std::move(onUndone));
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0L);
}

void TSynEdit::replaceAllBytes(const QByteArray &utf8)
{
    const bool ro = isReadOnly();
    if (ro)
        SendScintilla(SCI_SETREADONLY, 0L);
    const long len = SendScintilla(SCI_GETLENGTH);
    const long linesBefore = SendScintilla(SCI_GETLINECOUNT);
    // Announced once, as setBytes does (undoing it is reported as usual).
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETSTART, 0L);
    SendScintilla(SCI_SETTARGETEND, len);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    emit textChanged();
    if (SendScintilla(SCI_GETLINECOUNT) != linesBefore)
        emit linesChanged();
    if (ro)
        SendScintilla(SCI_SETREADONLY, 1L);
}

void TSynEdit::setNewLineMode(int sciEolMode)
{
    SendScintilla(SCI_SETEOLMODE, static_cast<long>(sciEolMode));
}

bool TSynEdit::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const quint64 key = keyOf(ke);
        if (!isRepeat(ke)) {
            keysDown_.insert(key);
        } else if (!keysDown_.contains(key)) {
            if (ownRelease_.key == key && ownRelease_.time == ke->timestamp()) {
                // The repeat of a key held down here, taken for a release and a new press.
                keysDown_.insert(key);
            } else if (e->type() == QEvent::KeyPress) {
                // A key held down since before the editor had the keyboard
                // (Enter that closed a dialog) is no typing here.
                e->accept();
                return true;
            }
        }
    }
    // Shortcuts of the main window's commands win over the editor's own key
    // bindings (Ctrl+L opens a file rather than cutting the line).
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        QWidget *w = window();
        if (w && w != this) {
            // Found through the window's dynamic property only when the
            // window changed: that look-up is a string search per key.
            if (!shortcuts_ || shortcuts_->parent() != w)
                shortcuts_ = WindowShortcuts::of(w);
            if (static_cast<WindowShortcuts *>(shortcuts_.data())->taken(ke->keyCombination())) {
                ke->ignore();
                return false;
            }
        }
    }
    return QsciScintilla::event(e);
}

void TSynEdit::keyPressEvent(QKeyEvent *e)
{
    // Alt with a letter is no typing: the control would insert the letter
    // when no key binding of its own takes it.  Passed on unhandled, it
    // neither changes nor marks the page.
    if (AltKeyTypesNothing(e->modifiers(), e->text())
        && !standardCommands()->boundTo(e->keyCombination().toCombined() & ~int(Qt::KeypadModifier))) {
        keysDown_.remove(keyOf(e));
        e->ignore();
        return;
    }
    emit keyDown(e);
    {
        const QScopedValueRollback<int> inKey(keyDepth_, keyDepth_ + 1);
        QsciScintilla::keyPressEvent(e);
    }
    emit keyDone(e);
}

void TSynEdit::keyReleaseEvent(QKeyEvent *e)
{
    QsciScintilla::keyReleaseEvent(e);
    // The release of a key pressed in another window (Enter or Escape in a
    // dialog that closed) is no key typed into this editor.
    const quint64 key = keyOf(e);
    if (!keysDown_.contains(key))
        return;
    if (!e->isAutoRepeat()) {
        keysDown_.remove(key);
        ownRelease_ = {key, e->timestamp()};
    }
    emit keyUp(e);
}

QRect TSynEdit::drawnCaretRect() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos));
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const int h = int(SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    int w = 0;
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (pos < lineEnd) {
        const long next = SendScintilla(SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
        w = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, next)) - x;
    }
    if (w <= 0)
        w = int(SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_DEFAULT), "n"));
    if (w <= 0)
        w = 8;
    if (shape_ == HalfBlock)
        return QRect(x, y + h / 2, w, h - h / 2);
    return QRect(x, y + h - 2, w, 2);
}

void TSynEdit::setWrapMode(WrapMode mode)
{
    QsciScintilla::setWrapMode(mode);
    // Keep the layouts of the lines on screen between repaints.  Keeping
    // only the caret line's, every repaint of the text (a status change
    // nearby, a dialog that uncovers it, a window switch) laid the other
    // visible lines out again: for a line of megabytes seconds each time.
    if (mode == WrapNone)
        SendScintilla(SCI_SETLAYOUTCACHE, static_cast<long>(SC_CACHE_PAGE));
}

void TSynEdit::paintEvent(QPaintEvent *e)
{
    QsciScintilla::paintEvent(e);
    showScrollWidth();
    if (shape_ != HalfBlock && shape_ != HorizontalLine)
        return;
    lastCaret_ = drawnCaretRect();
    if (!hasFocus() || !blinkOn_)
        return;
    QPainter p(viewport());
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(lastCaret_, Qt::white);
}

void TSynEdit::showScrollWidth()
{
    // With the scroll width following the widest line painted, the control
    // widens it while painting a wider line (each key typed at the end of
    // the widest line) and sets the scroll bar 50 ms later, repainting the
    // whole text then, though no text moved: every line on screen drawn
    // again for one character.  The scroll bar is set here instead, right
    // after the paint, and the control then finds nothing left to change.
    const long width = SendScintilla(SCI_GETSCROLLWIDTH);
    if (width == scrollWidthShown_)
        return;
    scrollWidthShown_ = width;
    QWidget *view = viewport();
    const QScrollBar *vertical = verticalScrollBar();
    const QScrollBar *horizontal = horizontalScrollBar();
    const int before[] = {vertical->maximum(), vertical->pageStep(), vertical->value(), horizontal->value(),
                          horizontal->pageStep()};
    const bool updatesOff = view->testAttribute(Qt::WA_UpdatesDisabled);
    view->setAttribute(Qt::WA_UpdatesDisabled, true);
    setScrollBars();
    view->setAttribute(Qt::WA_UpdatesDisabled, updatesOff);
    const int after[] = {vertical->maximum(), vertical->pageStep(), vertical->value(), horizontal->value(),
                         horizontal->pageStep()};
    // Anything more than the horizontal range changed: the text moved.
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        view->update();
}

void TSynEdit::restartBlink()
{
    blinkOn_ = true;
    if (shape_ == HalfBlock || shape_ == HorizontalLine) {
        if (hasFocus() && !steadyCaret_)
            blink_->start();
        else
            blink_->stop();
        viewport()->update();
    }
}

void TSynEdit::updateCaretBlink()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const bool steady = SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line)) > SteadyCaretLineBytes;
    if (steady == steadyCaret_)
        return;
    steadyCaret_ = steady;
    SendScintilla(SCI_SETCARETPERIOD, steady ? 0L : caretPeriod_);
    restartBlink();
}

void TSynEdit::forgetKeys()
{
    keysDown_.clear();
    ownRelease_ = {};
}

void TSynEdit::focusInEvent(QFocusEvent *e)
{
    forgetKeys();
    QsciScintilla::focusInEvent(e);
    restartBlink();
}

void TSynEdit::focusOutEvent(QFocusEvent *e)
{
    forgetKeys();
    QsciScintilla::focusOutEvent(e);
    blink_->stop();
    viewport()->update();
}

void TSynEdit::dragEnterEvent(QDragEnterEvent *e)
{
    if (hasLocalFiles(e->mimeData())) {
        e->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(e);
}

void TSynEdit::dragMoveEvent(QDragMoveEvent *e)
{
    if (hasLocalFiles(e->mimeData())) {
        e->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(e);
}

void TSynEdit::dropEvent(QDropEvent *e)
{
    if (hasLocalFiles(e->mimeData())) {
        QStringList paths;
        for (const QUrl &u : e->mimeData()->urls()) {
            if (u.isLocalFile())
                paths << u.toLocalFile();
        }
        e->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    QsciScintilla::dropEvent(e);
}

namespace {
// A plain event: costs less to post than a queued call.
QEvent::Type afterKeyEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
} // namespace

TAfterKeyCall::TAfterKeyCall(std::function<void()> run, QObject *parent) : QObject(parent), run_(std::move(run)) {}

void TAfterKeyCall::watch(TSynEdit *ed)
{
    connect(ed, &TSynEdit::keyDone, this, [this] {
        if (std::exchange(afterKey_, false) && pending_)
            fire();
    });
}

void TAfterKeyCall::request(const QsciScintilla *ed)
{
    const auto *keys = qobject_cast<const TSynEdit *>(ed);
    const bool inKey = keys && keys->inKey();
    if (pending_ && (inKey || !afterKey_))
        return;
    pending_ = true;
    afterKey_ = inKey;
    if (!inKey)
        QCoreApplication::postEvent(this, new QEvent(afterKeyEvent()));
}

void TAfterKeyCall::customEvent(QEvent *e)
{
    if (e->type() != afterKeyEvent()) {
        QObject::customEvent(e);
        return;
    }
    if (pending_ && !afterKey_)
        fire();
}

void TAfterKeyCall::fire()
{
    cancel();
    run_();
}
