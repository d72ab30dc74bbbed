#include "uikit/KitCanvas.h"

#include "uikit/KitBitmap.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

const QStringList &KitBrushStyleNames()
{
    static const QStringList names = {"bsSolid", "bsClear",     "bsHorizontal", "bsVertical",
                                      "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
    return names;
}

QPaintDevice *KitMeasureDevice()
{
    // An image has the logical resolution the kit's images are drawn at,
    // so what is measured here matches what is drawn into them.
    static QImage device(1, 1, QImage::Format_RGB32);
    return &device;
}

namespace {
QRect toQ(const TKitRect &r) { return QRect(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())); }
QColor qc(TKitColor c) { return KitColorToQColor(c); }

QPainter::CompositionMode compositionOf(TKitCopyMode mode)
{
    switch (mode) {
    case cmSrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case cmSrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case cmNotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case cmDstInvert:
        return QPainter::RasterOp_NotDestination;
    case cmSrcErase:
        return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcErase:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmMergePaint:
        return QPainter::RasterOp_NotSourceOrDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

Qt::BrushStyle hatchOf(TKitBrushStyle s)
{
    switch (s) {
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:  // falling from left to right
        return Qt::FDiagPattern;
    case bsBDiagonal:  // rising from left to right
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// One line of laid-out text and the position of its underlined character
// (-1 for none).
struct TextLine {
    QString text;
    int underline = -1;
};

// Strips the '&' prefixes: "&&" is one '&', "&x" underlines x.
QString stripPrefixes(const QString &text, int &underline)
{
    QString out;
    underline = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            } else if (i + 1 < text.size()) {
                underline = int(out.size());
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QString expandTabs(const QString &line, const QFontMetrics &fm)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    const int stop = std::max(1, 8 * fm.averageCharWidth());
    const int space = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
    QString out;
    for (QChar ch : line) {
        if (ch != QLatin1Char('\t')) {
            out += ch;
            continue;
        }
        const int w = fm.horizontalAdvance(out);
        const int next = (w / stop + 1) * stop;
        out += QString((next - w + space - 1) / space, QLatin1Char(' '));
    }
    return out;
}

// One line of text shaped once, for measuring and drawing alike.  The last
// few shaped lines are kept (per thread): a status panel or a label painted
// again with the same text, font and direction is not shaped again.
struct ShapedLine {
    QString text;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    std::unique_ptr<QTextLayout> layout;
    qreal ascent = 0;  // of the line, to put its baseline where drawText puts it
    int width = 0;     // as QFontMetrics::horizontalAdvance measures the text
};

const ShapedLine &shapedLine(const QString &text, const QFont &font, QPaintDevice *device,
                             Qt::LayoutDirection direction)
{
    constexpr size_t Kept = 16;
    thread_local std::vector<std::unique_ptr<ShapedLine>> recent;  // the latest first
    const int dpi = device->logicalDpiY();
    for (size_t i = 0; i < recent.size(); ++i) {
        const ShapedLine &s = *recent[i];
        if (s.text == text && s.dpi == dpi && s.direction == direction && s.font == font) {
            std::rotate(recent.begin(), recent.begin() + qsizetype(i), recent.begin() + qsizetype(i) + 1);
            return *recent.front();
        }
    }
    auto s = std::make_unique<ShapedLine>();
    s->text = text;
    s->font = font;
    s->dpi = dpi;
    s->direction = direction;
    s->layout = std::make_unique<QTextLayout>(text, font, device);
    // Kept shaped: without the cache the layout shapes again when drawn.
    s->layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    // Left-aligned for right-to-left text too: the caller places the line.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    s->layout->setTextOption(option);
    s->layout->beginLayout();
    QTextLine line = s->layout->createLine();
    line.setLineWidth(1e6);
    s->layout->endLayout();
    s->ascent = line.ascent();
    s->width = qRound(line.horizontalAdvance());
    if (recent.size() == Kept)
        recent.pop_back();
    recent.insert(recent.begin(), std::move(s));
    return *recent.front();
}

// Lines put together from glyphs shaped once per character and pair.
//
// Laying out a new line (a status panel's next "Zeile: 12, Spalte: 35")
// costs far more than drawing it.  For a plain left-to-right line of
// printable Latin-1 characters the layout is predictable: one item, one
// script, every glyph from the font's primary face, each glyph's advance
// its own plus the kerning of the pair it starts.  So a face keeps, per
// character, the glyph and advance a layout of that character alone gives,
// and per pair of neighbours the kerning a layout of the pair gives - each
// measured once, in the script the whole line will have (Latin when it
// holds a Latin letter, else Common: the script decides which of the
// font's tables apply).  A character or pair that does not shape so
// simply (another face, a ligature, a glyph moved off its pen position, a
// pair adjustment the second glyph's advance takes) is marked, and a line
// holding it takes the full layout.
class GlyphFace
{
public:
    GlyphFace(const QFont &font, int dpi, QPaintDevice *device) : font_(font), dpi_(dpi)
    {
        const QFontMetrics fm(font, device);
        height = fm.height();
        ascent = fm.ascent();
        leading = fm.leading();
        usable_ = font.letterSpacing() == 0 && font.wordSpacing() == 0
                  && font.capitalization() == QFont::MixedCase && !font.underline() && !font.overline()
                  && !font.strikeOut();
        if (usable_)
            primary_ = QRawFont::fromFont(QFont(font, device));
        usable_ = usable_ && primary_.isValid();
    }

    bool matches(const QFont &font, int dpi) const { return dpi_ == dpi && font_ == font; }

    struct Glyph;
    // Where each glyph of a composed line goes.
    struct Placed {
        const Glyph *glyph;
        int pen;  // from the line's start, 1/64 pixels
    };
    using Placement = QVarLengthArray<Placed, 64>;

    // Text's glyphs and their pen positions, and its width as QFontMetrics
    // measures it; false where the text needs its own layout.
    bool place(const QString &text, QPaintDevice *device, Placement &placed, int &width)
    {
        return placeLine(text, device, placed, width);
    }

    // The glyphs of a placed line and their positions (from the pen
    // position on the baseline).  Glyphs whose image lies wholly outside
    // the columns [From, To) (from the line's start) or that have no image
    // are left out: they would not change a pixel.
    void run(const Placement &placed, QGlyphRun &run, int from, int to) const
    {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(placed.size());
        positions.reserve(placed.size());
        for (const Placed &p : placed) {
            const int x = p.pen >> 6;  // floor, where the glyph's image is put
            if (p.glyph->inkLeft >= p.glyph->inkRight || x + p.glyph->inkRight <= from || x + p.glyph->inkLeft >= to)
                continue;
            glyphs.append(p.glyph->index);
            positions.append(QPointF(p.pen / 64.0, 0));
        }
        run.setRawFont(primary_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
    }

    // The columns, from the line's start, outside which two composed lines
    // draw the same pixels: from the first glyph that is not the same at
    // the same place on, the ink of both lines' glyphs (with a margin).
    // Left >= Right where they draw the same.  False unless both compose.
    bool differingColumns(const QString &a, const QString &b, QPaintDevice *device, int &left, int &right)
    {
        Placement pa, pb;
        int width = 0;
        if ((!a.isEmpty() && !place(a, device, pa, width)) || (!b.isEmpty() && !place(b, device, pb, width)))
            return false;
        qsizetype first = 0;
        while (first < pa.size() && first < pb.size() && pa[first].glyph->index == pb[first].glyph->index
               && pa[first].pen == pb[first].pen)
            ++first;
        left = std::numeric_limits<int>::max();
        right = std::numeric_limits<int>::min();
        for (const Placement *p : {&pa, &pb})
            for (qsizetype i = first; i < p->size(); ++i) {
                const Glyph &g = *(*p)[i].glyph;
                if (g.inkLeft >= g.inkRight)
                    continue;
                const int x = (*p)[i].pen >> 6;  // floor, where the glyph's image is put
                left = std::min(left, x + g.inkLeft);
                right = std::max(right, x + g.inkRight);
            }
        if (left >= right)
            left = right = 0;
        return true;
    }

    int height = 0;
    int ascent = 0;
    int leading = 0;

    struct Glyph {
        bool known = false;
        bool usable = false;
        quint32 index = 0;
        int advance = 0;  // 1/64 pixels
        // The columns the glyph's image may cover, from its pen position
        // (a margin included); equal for a glyph without ink.
        int inkLeft = 0;
        int inkRight = 0;
    };

private:
    bool placeLine(const QString &text, QPaintDevice *device, Placement &placed, int &width)
    {
        if (!usable_ || text.isEmpty() || text.size() > 256)
            return false;
        const qsizetype n = text.size();
        const QChar *chars = text.constData();
        // Trailing blanks are measured by the layout's own rules.
        if (chars[n - 1] == QLatin1Char(' '))
            return false;
        // Per Latin-1 code: 0 not composed, 1 Common script, 2 Latin script.
        static const std::array<quint8, 256> kinds = [] {
            std::array<quint8, 256> k{};
            for (char16_t c = 0x20; c <= 0xff; ++c) {
                if ((c > 0x7e && c < 0xa1) || c == 0xad)
                    continue;
                const QChar::Script script = QChar(c).script();
                k[c] = script == QChar::Script_Latin ? 2 : script == QChar::Script_Common ? 1 : 0;
            }
            return k;
        }();
        bool latin = false;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i].unicode();
            if (c > 0xff || kinds[c] == 0)
                return false;
            latin = latin || kinds[c] == 2;
        }
        Script &s = scripts_[latin ? 1 : 0];
        // What the text has that was not measured yet, in one layout.
        QStringList unknown;
        if (!s.digitsLearned) {
            // Numbers change most: every digit and pair of digits at once.
            s.digitsLearned = true;
            for (char16_t a = '0'; a <= '9'; ++a) {
                unknown << QString(QChar(a));
                for (char16_t b = '0'; b <= '9'; ++b)
                    unknown << QString(QChar(a)) + QChar(b);
            }
        }
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i].unicode();
            if (!s.glyphs[c].known && !unknown.contains(QString(QChar(c))))
                unknown << QString(QChar(c));
            if (i + 1 < n && s.kern(c, chars[i + 1].unicode()) == Unknown)
                unknown << QString(QChar(c)) + chars[i + 1];
        }
        if (!unknown.isEmpty())
            learn(s, unknown, latin, device);

        placed.resize(n);
        int pen = 0;  // in 1/64 pixels, as the layout adds advances
        for (qsizetype i = 0; i < n; ++i) {
            const Glyph &g = s.glyphs[chars[i].unicode()];
            if (!g.usable)
                return false;
            placed[i] = {&g, pen};
            pen += g.advance;
            if (i + 1 < n) {
                const int kern = s.kern(chars[i].unicode(), chars[i + 1].unicode());
                if (kern == Unknown || kern == Unusable)
                    return false;
                pen += kern;
            }
        }
        width = qRound(pen / 64.0);
        return true;
    }

    static constexpr int Unusable = std::numeric_limits<int>::min();
    static constexpr int Unknown = std::numeric_limits<int>::max();
    struct Script {
        std::array<Glyph, 256> glyphs;
        // Per first and second character: 1/64 pixels, Unusable or Unknown;
        // a row is made for a first character once it is measured.
        std::array<std::unique_ptr<std::array<int, 256>>, 256> kerning;
        bool digitsLearned = false;

        int kern(char16_t a, char16_t b) const { return kerning[a] ? (*kerning[a])[b] : Unknown; }
        void setKern(char16_t a, char16_t b, int value)
        {
            if (!kerning[a]) {
                kerning[a] = std::make_unique<std::array<int, 256>>();
                kerning[a]->fill(Unknown);
            }
            (*kerning[a])[b] = value;
        }
    };

    // Measures Units (single characters and pairs) in one layout, each
    // followed by a tab that ends its item; for the Latin script a Latin
    // letter at the end gives the whole line that script.  Singles first:
    // a pair is checked against its two singles.
    void learn(Script &s, QStringList units, bool latin, QPaintDevice *device) const
    {
        std::stable_sort(units.begin(), units.end(),
                         [](const QString &x, const QString &y) { return x.size() < y.size(); });
        QString text;
        QList<int> starts;
        for (const QString &u : units) {
            starts << int(text.size());
            text += u;
            text += QLatin1Char('\t');
        }
        if (latin)
            text += QLatin1Char('A');
        QTextLayout layout(text, font_, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e9);
        layout.endLayout();
        const auto fixed = [](qreal v) { return qRound(v * 64); };  // exact: the layout counts in 1/64
        const int baseline = fixed(line.ascent());

        for (qsizetype u = 0; u < units.size(); ++u) {
            const QString &unit = units[u];
            const int start = starts[u];
            const int n = int(unit.size());
            // The unit's glyphs, all of the primary face on the baseline,
            // the first at its item's start.
            bool ok = false;
            QList<quint32> glyphs;
            QList<QPointF> positions;
            const int left = fixed(line.cursorToX(start));
            const int advance = fixed(line.cursorToX(start + n)) - left;
            const QList<QGlyphRun> runs = layout.glyphRuns(start, n);
            if (runs.size() == 1 && runs.front().rawFont() == primary_) {
                glyphs = runs.front().glyphIndexes();
                positions = runs.front().positions();
                ok = glyphs.size() == n && positions.size() == n && fixed(positions.front().x()) == left;
                for (const QPointF &p : positions)
                    ok = ok && fixed(p.y()) == baseline;
            }
            if (n == 1) {
                Glyph &g = s.glyphs[unit[0].unicode()];
                g.known = true;
                g.usable = ok && glyphs[0] != 0;
                g.index = g.usable ? glyphs[0] : 0;
                g.advance = advance;
                // The glyph's box as its image is cut (two pixels more to
                // each side for what rounding may add).
                const QRectF box = g.usable ? primary_.boundingRect(g.index) : QRectF();
                g.inkLeft = g.inkRight = 0;
                if (box.width() > 0 && box.height() > 0) {
                    g.inkLeft = qFloor(box.left()) - 2;
                    g.inkRight = qCeil(box.right()) + 3;
                }
                continue;
            }
            // A pair: its two single glyphs, the second where the first
            // one's advance, kerned, ends, the pair as wide as that plus
            // the second's own advance.
            const Glyph &ga = s.glyphs[unit[0].unicode()];
            const Glyph &gb = s.glyphs[unit[1].unicode()];
            int kern = Unusable;
            if (ok && ga.usable && gb.usable && glyphs[0] == ga.index && glyphs[1] == gb.index) {
                const int second = fixed(positions[1].x()) - left;
                if (advance - second == gb.advance)
                    kern = second - ga.advance;
            }
            s.setKern(unit[0].unicode(), unit[1].unicode(), kern);
        }
    }

    QFont font_;
    int dpi_;
    bool usable_ = false;
    QRawFont primary_;
    std::array<Script, 2> scripts_;  // Common, Latin
};

// The part of the painter's device coordinates a paint may change (the
// paint engine's system clip, while a widget paints) as the painter's own
// coordinates; null where there is none or the painter is not merely
// moved against its device.
QRect paintedArea(const QPainter &p)
{
    const QPaintEngine *engine = p.paintEngine();
    if (!engine)
        return QRect();
    const QRegion system = engine->systemClip();
    const QTransform t = p.deviceTransform();
    if (system.isEmpty() || t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return QRect();
    return system.boundingRect().translated(-int(t.dx()), -int(t.dy()));
}

// The face of Font on Device (per thread; the last few kept).
GlyphFace &glyphFace(const QFont &font, QPaintDevice *device)
{
    constexpr size_t Kept = 8;
    thread_local std::vector<std::unique_ptr<GlyphFace>> recent;  // the latest first
    const int dpi = device->logicalDpiY();
    for (size_t i = 0; i < recent.size(); ++i) {
        if (recent[i]->matches(font, dpi)) {
            if (i != 0)
                std::rotate(recent.begin(), recent.begin() + qsizetype(i), recent.begin() + qsizetype(i) + 1);
            return *recent.front();
        }
    }
    if (recent.size() == Kept)
        recent.pop_back();
    recent.insert(recent.begin(), std::make_unique<GlyphFace>(font, dpi, device));
    return *recent.front();
}

// Greedy word wrap at blanks; a word wider than the width keeps its own line.
QList<TextLine> wrap(const TextLine &line, int width, const QFontMetrics &fm)
{
    QList<TextLine> out;
    const QString &t = line.text;
    qsizetype start = 0;
    while (true) {
        qsizetype end = t.size();
        if (fm.horizontalAdvance(t.mid(start)) > width) {
            qsizetype lastBreak = -1;
            for (qsizetype i = start; i < t.size(); ++i) {
                if (t[i] != QLatin1Char(' '))
                    continue;
                if (fm.horizontalAdvance(t.mid(start, i - start)) > width)
                    break;
                lastBreak = i;
            }
            if (lastBreak < 0) {
                // The first word alone: up to the next blank.
                lastBreak = t.indexOf(QLatin1Char(' '), start);
                if (lastBreak < 0)
                    lastBreak = t.size();
            }
            end = lastBreak;
        }
        TextLine piece{t.mid(start, end - start), -1};
        if (line.underline >= start && line.underline < end)
            piece.underline = int(line.underline - start);
        out.append(piece);
        start = end;
        while (start < t.size() && t[start] == QLatin1Char(' '))
            ++start;
        if (start >= t.size())
            break;
    }
    return out;
}
} // namespace

bool KitComposesText(const QString &Text, const QFont &Font, QPaintDevice *Device)
{
    TKitCanvas canvas;
    canvas.Font = Font;
    const QFont f = canvas.EffectiveFont();
    GlyphFace::Placement placed;
    int width = 0;
    return !Text.isEmpty() && glyphFace(f, Device).place(Text, Device, placed, width);
}

bool KitTextDifferingColumns(const QString &Old, const QString &New, const QFont &Font, QPaintDevice *Device,
                             int &Left, int &Right)
{
    TKitCanvas canvas;
    canvas.Font = Font;
    return glyphFace(canvas.EffectiveFont(), Device).differingColumns(Old, New, Device, Left, Right);
}

TKitCanvas::TKitCanvas(QPaintDevice *Device) : device_(Device)
{
    if (Device && Device->devType() == QInternal::Image)
        image_ = dynamic_cast<QImage *>(Device);
}

TKitCanvas::TKitCanvas(TKitBitmap &Bitmap)
{
    ownImage_ = std::make_unique<QImage>(Bitmap.imageView());
    const QImage::Format f = ownImage_->format();
    if (!ownImage_->isNull() && f != QImage::Format_Mono && f != QImage::Format_Indexed8) {
        image_ = ownImage_.get();
        device_ = image_;
    }
}

TKitCanvas::TKitCanvas() = default;

TKitCanvas::~TKitCanvas() { Flush(); }

void TKitCanvas::Flush()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

int TKitCanvas::Width() const { return device_ ? device_->width() : 0; }
int TKitCanvas::Height() const { return device_ ? device_->height() : 0; }

QPainter *TKitCanvas::painter()
{
    // An empty clip leaves nothing to draw on.
    if (!device_ || (clip_ && clip_->isEmpty()))
        return nullptr;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(device_);
        if (!painter_->isActive()) {
            painter_.reset();
            return nullptr;
        }
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painterClipKnown_ = false;
        painterTransformed_ = true;
    }
    QPainter *p = painter_.get();
    p->setCompositionMode(Pen.Mode == pmMask ? QPainter::RasterOp_SourceAndDestination
                                             : QPainter::CompositionMode_SourceOver);
    if (painterTransformed_) {
        p->setTransform(QTransform());
        painterTransformed_ = false;
    }
    if (!painterClipKnown_ || painterClip_ != clip_) {
        if (!clip_)
            p->setClipping(false);
        else if (clip_->rectCount() == 1)
            p->setClipRect(clip_->boundingRect());
        else
            p->setClipRegion(*clip_);
        painterClip_ = clip_;
        painterClipKnown_ = true;
    }
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::NoBrush);
    return p;
}

void TKitCanvas::SetClipRect(const TKitRect &R) { clip_ = QRegion(toQ(R)); }
void TKitCanvas::SetClipRegion(const QRegion &Region) { clip_ = Region; }
void TKitCanvas::RemoveClip() { clip_.reset(); }

TKitCanvas::State TKitCanvas::SaveState() const
{
    return {clip_, Pen, Brush, Font, FontColor, FontEscapement, BkColor, CharacterExtra, CopyMode};
}

void TKitCanvas::RestoreState(const State &S)
{
    clip_ = S.Clip;
    Pen = S.Pen;
    Brush = S.Brush;
    Font = S.Font;
    FontColor = S.FontColor;
    FontEscapement = S.FontEscapement;
    BkColor = S.BkColor;
    CharacterExtra = S.CharacterExtra;
    CopyMode = S.CopyMode;
}

// ---------------------------------------------------------------------------
// Shapes

void TKitCanvas::fillWithBrush(const QRect &area)
{
    if (Brush.Style == bsClear && Brush.Bitmap.isNull())
        return;
    QPainter *p = painter();
    if (!p || area.isEmpty())
        return;
    if (!Brush.Bitmap.isNull()) {
        p->setBrushOrigin(0, 0);
        p->fillRect(area, QBrush(Brush.Bitmap));
    } else if (Brush.Style == bsSolid) {
        p->fillRect(area, qc(Brush.Color));
    } else {
        p->fillRect(area, qc(BkColor));
        p->setBrushOrigin(0, 0);
        p->fillRect(area, QBrush(qc(Brush.Color), hatchOf(Brush.Style)));
    }
}

void TKitCanvas::fillWithBrush(const QRegion &area)
{
    for (const QRect &r : area)
        fillWithBrush(r);
}

void TKitCanvas::fillPath(const QPainterPath &path)
{
    if (Brush.Style == bsClear && Brush.Bitmap.isNull())
        return;
    QPainter *p = painter();
    if (!p)
        return;
    if (!Brush.Bitmap.isNull()) {
        p->setBrush(QBrush(Brush.Bitmap));
        p->drawPath(path);
        return;
    }
    if (Brush.Style != bsSolid) {
        p->setBrush(qc(BkColor));
        p->drawPath(path);
        p->setBrush(QBrush(qc(Brush.Color), hatchOf(Brush.Style)));
    } else {
        p->setBrush(qc(Brush.Color));
    }
    p->drawPath(path);
}

void TKitCanvas::FillRect(const TKitRect &R) { fillWithBrush(toQ(R)); }

void TKitCanvas::FrameRect(const TKitRect &R)
{
    QPainter *p = painter();
    if (!p || R.IsEmpty())
        return;
    const QColor c = qc(Brush.Color);
    p->fillRect(QRect(R.Left, R.Top, R.Width(), 1), c);
    p->fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), c);
    p->fillRect(QRect(R.Left, R.Top, 1, R.Height()), c);
    p->fillRect(QRect(R.Right - 1, R.Top, 1, R.Height()), c);
}

void TKitCanvas::Rectangle(const TKitRect &R)
{
    if (Pen.Style == psClear) {
        FillRect(KitRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1));
        return;
    }
    const int w = std::max(1, Pen.Width);
    FillRect(KitRect(R.Left + w, R.Top + w, R.Right - w, R.Bottom - w));
    const TKitCanvasBrush keep = Brush;
    Brush.Color = Pen.Color;
    Brush.Style = bsSolid;
    Brush.Bitmap = QImage();
    TKitRect f = R;
    for (int i = 0; i < w && !f.IsEmpty(); ++i) {
        FrameRect(f);
        f = KitRect(f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1);
    }
    Brush = keep;
}

void TKitCanvas::Ellipse(const TKitRect &R)
{
    if (R.Width() < 2 || R.Height() < 2)
        return;
    QPainterPath path;
    path.addEllipse(QRectF(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
    fillPath(path);
    if (QPainter *p = outlinePainter())
        p->drawEllipse(QRect(R.Left, R.Top, R.Width() - 1, R.Height() - 1));
}

QPainter *TKitCanvas::outlinePainter()
{
    if (Pen.Style == psClear)
        return nullptr;
    QPainter *p = painter();
    if (!p)
        return nullptr;
    QPen pen(qc(Pen.Color));
    pen.setWidth(std::max(1, Pen.Width) == 1 ? 0 : Pen.Width);
    p->setPen(pen);
    return p;
}

void TKitCanvas::RoundRect(const TKitRect &R, int CornerWidth, int CornerHeight)
{
    if (R.Width() < 2 || R.Height() < 2)
        return;
    const QRectF box(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
    const qreal rx = std::min<qreal>(std::max(0, CornerWidth) / 2.0, box.width() / 2);
    const qreal ry = std::min<qreal>(std::max(0, CornerHeight) / 2.0, box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(box, rx, ry);
    fillPath(path);
    if (QPainter *p = outlinePainter())
        p->drawRoundedRect(box, rx, ry);
}

void TKitCanvas::Arc(const TKitRect &R, QPoint Start, QPoint End)
{
    if (R.Width() < 2 || R.Height() < 2)
        return;
    QPainter *p = outlinePainter();
    if (!p)
        return;
    const QRectF box(R.Left, R.Top, R.Width() - 1, R.Height() - 1);
    const QPointF c = box.center();
    const qreal rx = box.width() / 2, ry = box.height() / 2;
    // The angle of a ray as the ellipse's own parameter, counter-clockwise
    // from three o'clock, y growing upwards.
    auto angleOf = [&](QPoint pt) {
        return qRadiansToDegrees(std::atan2(-(pt.y() - c.y()) / ry, (pt.x() - c.x()) / rx));
    };
    const qreal from = angleOf(Start);
    qreal sweep = angleOf(End) - from;
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    path.arcMoveTo(box, from);
    path.arcTo(box, from, sweep);
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
}

void TKitCanvas::Polygon(const QList<QPoint> &Points)
{
    if (Points.size() < 2)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QPolygon(Points)));
    path.closeSubpath();
    fillPath(path);
    if (Pen.Style == psClear)
        return;
    for (qsizetype i = 0; i < Points.size(); ++i)
        line(Points[i], Points[(i + 1) % Points.size()], false);
}

void TKitCanvas::Polyline(const QList<QPoint> &Points)
{
    if (Points.isEmpty())
        return;
    for (qsizetype i = 0; i + 1 < Points.size(); ++i)
        line(Points[i], Points[i + 1], false);
    PenPos = Points.last();
}

void TKitCanvas::LineTo(int X, int Y)
{
    line(PenPos, QPoint(X, Y), false);
    PenPos = QPoint(X, Y);
}

void TKitCanvas::line(QPoint a, QPoint b, bool last)
{
    if (Pen.Style == psClear)
        return;
    QPainter *p = painter();
    if (!p)
        return;
    if (Pen.Width > 1 || (Pen.Style != psSolid && Pen.Style != psInsideFrame)) {
        static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
        QPen pen(qc(Pen.Color), Pen.Width > 1 ? Pen.Width : 0, styles[Pen.Style], Qt::RoundCap, Qt::RoundJoin);
        p->setPen(pen);
        p->drawLine(a, b);
        return;
    }
    const QColor c = qc(Pen.Color);
    // A level or upright line (every bevel and frame) is one rectangle.
    if (a.y() == b.y() || a.x() == b.x()) {
        if (a == b) {
            if (last)
                p->fillRect(QRect(a, QSize(1, 1)), c);
            return;
        }
        // From a up to the point before b, or b itself when asked for.
        const QPoint step(b.x() > a.x() ? 1 : b.x() < a.x() ? -1 : 0, b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0);
        const QPoint end = last ? b : b - step;
        p->fillRect(QRect(QPoint(std::min(a.x(), end.x()), std::min(a.y(), end.y())),
                          QPoint(std::max(a.x(), end.x()), std::max(a.y(), end.y()))),
                    c);
        return;
    }
    // Bresenham from a towards b, b itself only when asked for.
    QList<QPoint> points;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        points.append(QPoint(x, y));
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (last)
        points.append(b);
    for (const QPoint &pt : points)
        p->fillRect(QRect(pt, QSize(1, 1)), c);
}

TKitColor TKitCanvas::Pixel(int X, int Y) const
{
    if (!image_ || !image_->valid(X, Y))
        return -1;
    return KitColorFromQColor(image_->pixelColor(X, Y));
}

void TKitCanvas::SetPixel(int X, int Y, TKitColor Color)
{
    if (QPainter *p = painter())
        p->fillRect(QRect(X, Y, 1, 1), qc(Color));
}

// ---------------------------------------------------------------------------
// Text

QFont TKitCanvas::EffectiveFont() const
{
    QFont f = Font;
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    if (CharacterExtra != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, CharacterExtra);
    return f;
}

QSize TKitCanvas::TextExtent(const QString &Text) const
{
    const QFontMetrics fm(EffectiveFont(), device_ ? device_ : KitMeasureDevice());
    return QSize(fm.horizontalAdvance(Text), fm.height());
}

void TKitCanvas::textCell(QPainter &p, QPoint origin, const QString &text, int underline)
{
    const QFont f = EffectiveFont();
    const QFontMetrics fm(f, device_);
    if (inPath_) {
        QPainterPath glyphs;
        glyphs.addText(origin.x(), origin.y() + fm.ascent(), f, text);
        path_.addPath(p.transform().map(glyphs));
        return;
    }
    if (Brush.Style != bsClear)
        p.fillRect(QRect(origin, QSize(fm.horizontalAdvance(text), fm.height())), qc(Brush.Color));
    p.setFont(f);
    p.setPen(qc(FontColor));
    p.drawText(origin.x(), origin.y() + fm.ascent(), text);
    if (underline >= 0 && underline < text.size()) {
        const int x0 = fm.horizontalAdvance(text.left(underline));
        const int x1 = fm.horizontalAdvance(text.left(underline + 1));
        p.fillRect(QRect(origin.x() + x0, origin.y() + fm.ascent() + std::max(1, fm.underlinePos()), x1 - x0,
                         std::max(1, fm.lineWidth())),
                   qc(FontColor));
    }
}

void TKitCanvas::TextOut(int X, int Y, const QString &Text)
{
    QPainter *p = painter();
    if (!p || Text.isEmpty())
        return;
    painterTransformed_ = true;
    p->translate(X, Y);
    if (FontEscapement != 0)
        p->rotate(-FontEscapement / 10.0);
    textCell(*p, QPoint(0, 0), Text, -1);
}

int TKitCanvas::DrawText(const QString &Text, TKitRect &R, quint32 Flags)
{
    const QFont f = EffectiveFont();
    QPaintDevice *measureOn = device_ ? device_ : KitMeasureDevice();
    // Metrics are made where the text needs more than the face keeps.
    std::optional<QFontMetrics> metrics;
    const auto fm = [&]() -> const QFontMetrics & {
        if (!metrics)
            metrics.emplace(f, measureOn);
        return *metrics;
    };
    GlyphFace &face = glyphFace(f, measureOn);
    int lineHeight = face.height;
    if ((Flags & DT_EXTERNALLEADING) && face.leading > 0)
        lineHeight += face.leading;

    int underline = -1;
    QString text = Text;
    if (!(Flags & DT_NOPREFIX))
        text = stripPrefixes(Text, underline);
    if (Flags & DT_HIDEPREFIX)
        underline = -1;

    QList<TextLine> lines;
    if (Flags & DT_SINGLELINE) {
        QString one = text;
        if (one.contains(QLatin1Char('\n')) || one.contains(QLatin1Char('\r'))) {
            one.replace(QLatin1String("\r\n"), QLatin1String(" "));
            one.replace(QLatin1Char('\n'), QLatin1Char(' '));
            one.replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        lines.append({one, underline});
    } else {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            if (!end && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                continue;
            TextLine l{text.mid(start, i - start), -1};
            if (underline >= start && underline < i)
                l.underline = int(underline - start);
            lines.append(l);
            if (!end && text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (Flags & DT_EXPANDTABS)
        for (TextLine &l : lines)
            if (l.text.contains(QLatin1Char('\t')))
                l.text = expandTabs(l.text, fm());
    if ((Flags & DT_WORDBREAK) && !(Flags & DT_SINGLELINE)) {
        QList<TextLine> wrapped;
        for (const TextLine &l : lines)
            wrapped += l.text.isEmpty() ? QList<TextLine>{l} : wrap(l, R.Width(), fm());
        lines = wrapped;
    }
    if (Flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (TextLine &l : lines)
            if (fm().horizontalAdvance(l.text) > R.Width()) {
                l.text = fm().elidedText(l.text, (Flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight,
                                       std::max(0, R.Width()));
                l.underline = -1;
            }

    const int height = int(lines.size()) * lineHeight;
    if (Flags & DT_CALCRECT) {
        int width = 0;
        for (const TextLine &l : lines)
            width = std::max(width, fm().horizontalAdvance(l.text));
        R.Right = R.Left + width;
        R.Bottom = R.Top + height;
        return height;
    }

    QPainter *p = painter();
    if (!p)
        return height;
    int y = R.Top;
    if (Flags & DT_SINGLELINE) {
        if (Flags & DT_VCENTER)
            y = R.Top + (R.Height() - height) / 2;
        else if (Flags & DT_BOTTOM)
            y = R.Bottom - height;
    }
    // A canvas clip inside R already (a 3D text's own clip) stays as it is.
    if (!(Flags & DT_NOCLIP) && !(clip_ && toQ(R).contains(clip_->boundingRect()))) {
        p->setClipRect(toQ(R), clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
        painterClipKnown_ = false;
    }
    for (const TextLine &l : lines) {
        // A plain line is shaped once for its width and its drawing (as
        // drawText would lay it out, to the pixel); underlined and outlined
        // text goes the longer way.
        // A plain left-to-right line of simple characters is put together
        // from its glyphs without a layout.
        const bool plain = l.underline < 0 && !inPath_ && !l.text.isEmpty();
        const Qt::LayoutDirection direction = p->layoutDirection();
        QGlyphRun glyphs;
        int composedWidth = 0;
        GlyphFace::Placement placed;
        const bool composed =
            plain && direction != Qt::RightToLeft && face.place(l.text, device_, placed, composedWidth);
        const ShapedLine *shaped = plain && !composed ? &shapedLine(l.text, f, device_, direction) : nullptr;
        const int w = composed ? composedWidth : shaped ? shaped->width : fm().horizontalAdvance(l.text);
        int x = R.Left;
        if (Flags & DT_CENTER)
            x = R.Left + (R.Width() - w) / 2;
        else if (Flags & DT_RIGHT)
            x = R.Right - w;
        if (composed) {
            if (Brush.Style != bsClear)
                p->fillRect(QRect(x, y, w, face.height), qc(Brush.Color));
            // Only the glyphs reaching into what this paint may change (the
            // paint engine's system clip) are drawn.
            int from = std::numeric_limits<int>::min(), to = std::numeric_limits<int>::max();
            const QRect area = paintedArea(*p);
            if (!area.isNull()) {
                from = area.left() - x;
                to = area.right() + 1 - x;
            }
            face.run(placed, glyphs, from, to);
            p->setPen(qc(FontColor));
            if (!glyphs.glyphIndexes().isEmpty())
                p->drawGlyphRun(QPointF(x, y + face.ascent), glyphs);
        } else if (!shaped) {
            textCell(*p, QPoint(x, y), l.text, l.underline);
        } else {
            if (Brush.Style != bsClear)
                p->fillRect(QRect(x, y, w, face.height), qc(Brush.Color));
            p->setPen(qc(FontColor));
            shaped->layout->draw(p, QPointF(x, y + face.ascent - shaped->ascent));
        }
        y += lineHeight;
    }
    return height;
}

void TKitCanvas::BeginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
}

void TKitCanvas::EndPath() { inPath_ = false; }

void TKitCanvas::StrokePath()
{
    QPainter *p = painter();
    if (p && Pen.Style != psClear && !path_.isEmpty()) {
        QPen pen(qc(Pen.Color), std::max(1, Pen.Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p->strokePath(path_, pen);
    }
    path_ = QPainterPath();
}

// ---------------------------------------------------------------------------
// Edges

bool TKitCanvas::DrawEdge(TKitRect &R, quint32 Edge, quint32 Flags)
{
    const bool soft = Flags & BF_SOFT;
    struct Ring {
        TKitColor lt, rb;
    };
    QList<Ring> rings;
    const quint32 outer = Edge & 3, inner = (Edge >> 2) & 3;
    auto colours = [&](quint32 kind, bool isOuter) -> Ring {
        if (Flags & BF_MONO)
            return {clWindowFrame, clWindowFrame};
        if (Flags & BF_FLAT)
            return isOuter ? Ring{clBtnShadow, clBtnShadow} : Ring{clBtnFace, clBtnFace};
        const bool raised = kind & 1;
        if (isOuter)
            return raised ? Ring{soft ? clBtnHighlight : cl3DLight, cl3DDkShadow}
                          : Ring{soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight};
        return raised ? Ring{soft ? cl3DLight : clBtnHighlight, clBtnShadow}
                      : Ring{soft ? clBtnShadow : cl3DDkShadow, cl3DLight};
    };
    if (outer)
        rings.append(colours(outer, true));
    if (inner)
        rings.append(colours(inner, false));

    TKitRect r = R;
    for (const Ring &ring : rings) {
        if (r.IsEmpty())
            break;
        const int wLeftTop = r.Width() - ((Flags & BF_RIGHT) ? 1 : 0);
        const int hLeftTop = r.Height() - ((Flags & BF_BOTTOM) ? 1 : 0);
        const TKitCanvasBrush keep = Brush;
        Brush = {ring.lt, bsSolid, QImage()};
        if (Flags & BF_TOP)
            FillRect(KitRect(r.Left, r.Top, r.Left + wLeftTop, r.Top + 1));
        if (Flags & BF_LEFT)
            FillRect(KitRect(r.Left, r.Top, r.Left + 1, r.Top + hLeftTop));
        Brush.Color = ring.rb;
        if (Flags & BF_BOTTOM)
            FillRect(KitRect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        if (Flags & BF_RIGHT)
            FillRect(KitRect(r.Right - 1, r.Top, r.Right, r.Bottom));
        Brush = keep;
        if (Flags & BF_LEFT)
            ++r.Left;
        if (Flags & BF_TOP)
            ++r.Top;
        if (Flags & BF_RIGHT)
            --r.Right;
        if (Flags & BF_BOTTOM)
            --r.Bottom;
    }
    if (Flags & BF_MIDDLE) {
        const TKitCanvasBrush keep = Brush;
        Brush = {clBtnFace, bsSolid, QImage()};
        FillRect(r);
        Brush = keep;
    }
    if (Flags & BF_ADJUST)
        R = r;
    return true;
}

// ---------------------------------------------------------------------------
// Images

void TKitCanvas::CopyRect(const TKitRect &Dest, const QImage &Source, const TKitRect &SourceRect)
{
    QPainter *p = painter();
    if (!p || Dest.IsEmpty())
        return;
    if (CopyMode == cmBlackness || CopyMode == cmWhiteness) {
        p->fillRect(toQ(Dest), CopyMode == cmBlackness ? Qt::black : Qt::white);
        return;
    }
    if (SourceRect.IsEmpty() || Source.isNull())
        return;
    QImage piece = Source.copy(toQ(SourceRect)).convertToFormat(QImage::Format_RGB32);
    if (piece.size() != QSize(Dest.Width(), Dest.Height()))
        piece = piece.scaled(Dest.Width(), Dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p->setCompositionMode(compositionOf(CopyMode));
    p->drawImage(QPoint(Dest.Left, Dest.Top), piece);
}

void TKitCanvas::CopyRect(const TKitRect &Dest, TKitCanvas &Source, const TKitRect &SourceRect)
{
    if (Source.image_)
        CopyRect(Dest, *Source.image_, SourceRect);
}

void TKitCanvas::BrushCopy(const TKitRect &Dest, const QImage &Source, const TKitRect &SourceRect,
                           TKitColor Transparent)
{
    if (SourceRect.IsEmpty() || Source.isNull())
        return;
    QImage piece = Source.copy(toQ(SourceRect)).convertToFormat(QImage::Format_RGB32);
    const QRgb key = qc(Transparent).rgb() | 0xFF000000u;
    const QRgb fill = qc(Brush.Color).rgb() | 0xFF000000u;
    for (int y = 0; y < piece.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(piece.scanLine(y));
        for (int x = 0; x < piece.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = fill;
    }
    const TKitCopyMode keep = CopyMode;
    CopyMode = cmSrcCopy;
    CopyRect(Dest, piece, KitRect(0, 0, piece.width(), piece.height()));
    CopyMode = keep;
}

void TKitCanvas::Draw(int X, int Y, const QImage &Image)
{
    if (QPainter *p = painter(); p && !Image.isNull())
        p->drawImage(QPoint(X, Y), Image);
}
