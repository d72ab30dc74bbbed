#include "editor/GutterMarks.h"

#include "editor/BracketBalance.h"
#include "editor/SynEdit.h"
#include "base/Strings.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

#include <Qsci/qsciscintilla.h>

TGutterMarks::TGutterMarks(QsciScintilla *editor, QObject *parent)
    : QObject(parent), ed_(editor), markCall_(new TAfterKeyCall([this] { markChanged(); }, this))
{
    for (int g = 0; g < 3; ++g)
        ed_->markerDefine(GlyphImage(g), GlyphMarkerBase + g);
    ed_->markerDefine(QsciScintilla::Invisible, CheckedMarker);
    ed_->setMarginType(GutterMargin, QsciScintilla::SymbolMargin);
    ed_->setMarginWidth(GutterMargin, GlyphWidth + 4);
    ed_->setMarginMarkerMask(GutterMargin, int(glyphMask()));
    // The line-number margin shows no glyphs.
    ed_->setMarginMarkerMask(0, 0);

    // The marks are placed right after the paint, not inside it: a marker
    // added while the editor paints is not drawn until some later repaint.
    connect(ed_, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (dirty_ || unannounced_)
            markCall_->request(nullptr);
    });
    // Lines come into view by scrolling, zooming, resizing and by lines
    // put in or taken out; a typed key moves the caret and changes its own
    // line only (worked out by itself, see textChangedAt).
    connect(ed_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & ~(QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION))
            dirty_ = true;
    });
    connect(ed_, &QsciScintillaBase::SCN_ZOOM, this, [this] { dirty_ = true; });
    connect(ed_, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char *, int, int added) {
                if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) {
                    unannounced_ = false;
                    textChangedAt(pos, added);
                }
                else if ((type & QsciScintillaBase::SC_MOD_CHANGEMARKER) && !marking_)
                    dirty_ = true;  // marks taken away by others
            });
    // The control announces a change twice, as a modification and as
    // "text changed"; a whole text put in quietly (a file loaded, a replace
    // of everything) comes only as the latter, its lines all unmarked.
    connect(ed_, &QsciScintilla::textChanged, this, [this] { unannounced_ = true; });
    if (auto *keys = qobject_cast<TSynEdit *>(ed_))
        markCall_->watch(keys);
    ed_->viewport()->installEventFilter(this);
}

bool TGutterMarks::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::Resize || ev->type() == QEvent::Show)
        dirty_ = true;
    return QObject::eventFilter(obj, ev);
}

unsigned TGutterMarks::glyphMask() const
{
    return 7u << GlyphMarkerBase;
}

// A line can carry the same marker more than once: when lines are deleted
// (a fold takes its body out), the editor merges their markers into the line
// above.  Deleting one instance would leave the others behind - a header
// whose body had been looked at would keep a "worked out, no glyph" marker
// and never show its glyph again - so every instance goes.
void TGutterMarks::deleteMarker(int line0, int marker)
{
    while ((unsigned(ed_->markersAtLine(line0)) >> marker) & 1u)
        ed_->markerDelete(line0, marker);
}

bool TGutterMarks::checked(int line0) const
{
    return (unsigned(ed_->markersAtLine(line0)) >> CheckedMarker) & 1u;
}

void TGutterMarks::textChangedAt(int pos, int added)
{
    // The line the change happened in, and (when lines came in at the
    // start of a line) the line its old text moved to.
    const int line = int(ed_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    constexpr size_t KeptLines = 4;
    if (added == 0 && !markAll_
        && (changedLines_.size() < KeptLines
            || std::find(changedLines_.begin(), changedLines_.end(), line) != changedLines_.end())) {
        // A change within one line (a typed key): that line alone is worked
        // out again; its marks stay until then, so that an unchanged glyph
        // is neither taken away nor put back.
        if (std::find(changedLines_.begin(), changedLines_.end(), line) == changedLines_.end())
            changedLines_.push_back(line);
    } else {
        // The lines on screen are looked at: every changed line loses its
        // "worked out" mark (lines pending from before have moved with the
        // change; one that went with it costs a line worked out once more).
        for (int l : changedLines_)
            deleteMarker(l > line ? l + added : l, CheckedMarker);
        changedLines_.clear();
        deleteMarker(line, CheckedMarker);
        if (added > 0)
            deleteMarker(line + added, CheckedMarker);
        markAll_ = true;
    }
    // Marked again before the editor paints the change (its paint is posted
    // with low priority, after this): a typed key is drawn in one pass,
    // gutter included, not once for the text and once more for the marks.
    // A change made by a key is marked when the editor is done with the
    // key, without an event posted for it.
    markCall_->request(ed_);
}

void TGutterMarks::markChanged()
{
    const std::vector<int> lines = std::exchange(changedLines_, {});
    if (dirty_ || markAll_ || unannounced_) {
        markAll_ = false;
        // The lines changed within themselves are worked out again whatever
        // they show (the look at the lines on screen passes over a line
        // with a glyph: a second key before the paint, whose marking left
        // the page dirty, would keep the glyph of the first).
        for (int l : lines)
            MarkLine(l, When::Painting);
        MarkVisibleLines();
        return;
    }
    for (int l : lines)
        MarkLine(l, When::Painting);
}

bool TGutterMarks::HasMark(int lineNo) const
{
    return GlyphAt(lineNo - 1) >= 0;
}

int TGutterMarks::GlyphAt(int line0) const
{
    if (line0 < 0 || line0 >= ed_->lines())
        return -1;
    const unsigned bits = unsigned(ed_->markersAtLine(line0)) & glyphMask();
    for (int g = 0; g < 3; ++g) {
        if (bits & (1u << (GlyphMarkerBase + g)))
            return g;
    }
    return -1;
}

void TGutterMarks::RemoveMarks(int line0)
{
    if (line0 < 0 || line0 >= ed_->lines())
        return;
    const unsigned all = unsigned(ed_->markersAtLine(line0));
    const unsigned bits = all & glyphMask();
    for (int g = 0; g < 3; ++g) {
        if (bits & (1u << (GlyphMarkerBase + g)))
            deleteMarker(line0, GlyphMarkerBase + g);
    }
    if ((all >> CheckedMarker) & 1u)
        deleteMarker(line0, CheckedMarker);
    worked_ = {};
    dirty_ = true;
}

void TGutterMarks::RemoveAllMarks()
{
    for (int g = 0; g < 3; ++g)
        ed_->markerDeleteAll(GlyphMarkerBase + g);
    ed_->markerDeleteAll(CheckedMarker);
    worked_ = {};
    dirty_ = true;
}

void TGutterMarks::PlaceGlyph(int line0, int glyph)
{
    if (line0 < 0 || line0 >= ed_->lines() || glyph < 0 || glyph > 2)
        return;
    RemoveMarks(line0);
    ed_->markerAdd(line0, GlyphMarkerBase + glyph);
}

QString TGutterMarks::StepErrorText(int step, When when)
{
    const bool key = when == When::KeyUp;
    switch (step) {
    case 2:
        return key ? QStringLiteral("Fehler beim erkennen der Defnames (KeyUp)")
                   : QStringLiteral("Fehler beim erkennen der Defnames (Gutter)");
    case 3:
        return key ? QStringLiteral("Fehler beim erkennen von Falten (KeyUp)")
                   : QStringLiteral("Fehler beim erkennen der Falten (Gutter)");
    case 4:
        return key ? QStringLiteral("Fehler bei Auswertung der Klammerpaare (KeyUp)")
                   : QStringLiteral("Fehler beim erkennen der Klammerpaare (Gutter)");
    }
    return QString();
}

bool TGutterMarks::lineBytes(int line0, QByteArrayView *bytes) const
{
    const long from = ed_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line0));
    const long to = ed_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line0));
    if (to <= from) {
        *bytes = QByteArrayView("", 0);
        return true;
    }
    const char *p = reinterpret_cast<const char *>(
        ed_->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    *bytes = p ? QByteArrayView(p, to - from) : QByteArrayView();
    return p != nullptr;
}

void TGutterMarks::MarkLine(int line0, When when)
{
    if (line0 < 0 || line0 >= ed_->lines())
        return;
    // The line's bytes where the editor holds them: valid only until the
    // next call into the editor (asking for a range may move its gap).
    QByteArrayView view;
    bool have = lineBytes(line0, &view);
    int glyph = -1;
    bool known = false;
    // The key release after a typed character finds the caret line as the
    // paint of that character left it: its glyph is known already.
    if (when == When::KeyUp && worked_.line0 == line0 && have && worked_.bytes == view && !stepProbe) {
        try {
            if ((isLineFolded && isLineFolded(line0)) == worked_.folded) {
                glyph = worked_.glyph;
                known = true;
            }
        } catch (...) {
            // Worked out afresh below, where the failure is reported.
        }
        if (!known)
            have = lineBytes(line0, &view);   // the fold test may have moved the gap
    }
    // A long line is worked out on the bytes where the editor holds them,
    // not copied or decoded (a line of megabytes would take several times
    // its size), and not remembered.
    constexpr qsizetype kLongLine = 64 * 1024;
    if (!known && have && ed_->isUtf8() && view.size() > kLongLine) {
        glyph = GutterGlyphForUtf8(
            [&] {
                QByteArrayView now;
                return lineBytes(line0, &now) ? now : QByteArrayView();
            },
            [&] { return isLineFolded && isLineFolded(line0); },
            [&](int n) {
                if (reportError)
                    reportError(StepErrorText(n, when));
            },
            stepProbe);
        worked_ = {};
        known = true;
    }
    if (!known) {
        // The line's text without its line end (which trimming takes away
        // anyway), decoded as the editor decodes its text.
        const QByteArray bytes = have ? QByteArray(view.data(), view.size()) : QByteArray();
        const QString t = TrimBlanksAndControls(ed_->isUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
        // What the steps need, reached through one pointer: the step
        // functions then fit into std::function without an allocation.
        struct Step {
            TGutterMarks *marks;
            int line0;
            When when;
            bool failed = false;
            bool folded = false;
        } step{this, line0, when};
        glyph = GutterGlyphFor(
            t,
            [s = &step] {
                s->folded = s->marks->isLineFolded && s->marks->isLineFolded(s->line0);
                return s->folded;
            },
            [s = &step](int n) {
                s->failed = true;
                if (s->marks->reportError)
                    s->marks->reportError(StepErrorText(n, s->when));
            },
            stepProbe);
        if (step.failed || !have)
            worked_ = {};
        else
            worked_ = {line0, bytes, step.folded, glyph};
    }
    const QScopedValueRollback<bool> own(marking_, true);
    if (glyph >= 0) {
        // Put anew only when it changed (the line's other marks go with it).
        const unsigned had = unsigned(ed_->markersAtLine(line0)) & (glyphMask() | (1u << CheckedMarker));
        if (had != (1u << (GlyphMarkerBase + glyph))) {
            PlaceGlyph(line0, glyph);
            dirty_ = true;
        }
        return;
    }
    const unsigned had = unsigned(ed_->markersAtLine(line0));
    if (!(had & glyphMask()) && ((had >> CheckedMarker) & 1u))
        return;  // worked out before with the same result
    for (int g = 0; g < 3; ++g) {
        if (had & (1u << (GlyphMarkerBase + g)))
            deleteMarker(line0, GlyphMarkerBase + g);
    }
    if (!((had >> CheckedMarker) & 1u))
        ed_->markerAdd(line0, CheckedMarker);
    dirty_ = true;
}

void TGutterMarks::MarkVisibleLines()
{
    const int n = ed_->lines();
    const long first = ed_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long count = ed_->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    for (long v = first; v < first + count; ++v) {
        const int line = int(ed_->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(v)));
        if (line >= n)
            break;
        // No glyph and not worked out yet (one look at the line's markers).
        if (!(unsigned(ed_->markersAtLine(line)) & (glyphMask() | (1u << CheckedMarker))))
            MarkLine(line, When::Painting);
    }
    dirty_ = false;
    unannounced_ = false;
}

QImage TGutterMarks::GlyphImage(int glyph)
{
    QImage img(GlyphWidth, GlyphHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (glyph) {
    case 0: {  // section header: a blue section sign on a light tab
        p.setPen(QColor(0x1f, 0x4e, 0x9c));
        p.setBrush(QColor(0xdc, 0xe8, 0xfa));
        p.drawRoundedRect(QRectF(0.5, 1.5, 10, 11), 2, 2);
        p.setPen(QPen(QColor(0x1f, 0x4e, 0x9c), 1.4));
        p.drawLine(QPointF(3, 4), QPointF(3, 10));
        p.drawLine(QPointF(3, 4), QPointF(5, 4));
        p.drawLine(QPointF(3, 10), QPointF(5, 10));
        p.drawLine(QPointF(6.5, 7), QPointF(8.5, 7));
        break;
    }
    case 1: {  // unbalanced brackets: a red disc with an exclamation mark
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x20, 0x20));
        p.drawEllipse(QRectF(0.5, 2, 10, 10));
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(5.5, 4), QPointF(5.5, 8));
        p.drawPoint(QPointF(5.5, 10));
        break;
    }
    case 2: {  // folded header: a framed plus
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 8, 8));
        p.setPen(QPen(Qt::black, 1.2));
        p.drawLine(QPointF(3.5, 6.5), QPointF(7.5, 6.5));
        p.drawLine(QPointF(5.5, 4.5), QPointF(5.5, 8.5));
        break;
    }
    default:
        break;
    }
    return img;
}
