/*
 * Styles a QScintilla document with the compiled rules of a TSynUniSyn highlighter. Through
 * styleInfo, each style number maps to plain text, a range, a range's numbers or a symbol group.
 * Colours and fonts come from that item's attributes and fall back to the editor settings.
 * refreshStyles pushes them to the editor, and styleText tokenizes whole lines, carrying an open
 * multi-line range from line to line in Scintilla's line state.
 */
#include "language/SynUniLexer.h"

#include <algorithm>
#include <cstring>

#include "base/Settings.h"
#include "language/SynUniSyn.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>

TSynUniLexer::TSynUniLexer(TSynUniSyn *rules, QObject *parent) : QsciLexerCustom(parent), rules_(rules)
{
    setObjectName(QStringLiteral("SynUniLexer"));
    if (rules) {
        connect(rules, &TSynUniSyn::AttributesChanged, this, &TSynUniLexer::refreshStyles);
        connect(rules, &TSynUniSyn::RulesChanged, this, &TSynUniLexer::rulesChanged);
    }
    // This runs even without rules, so the editor still gets the font and colours of the settings.
    refreshStyles();
}

TSynUniLexer::~TSynUniLexer() = default;

const char *TSynUniLexer::language() const { return "Vandorserver"; }

TSynUniLexer::StyleInfo TSynUniLexer::styleInfo(int style) const
{
    // Style 0 and the editor's default style are plain text. Plain text has no attributes, so both
    // take the colours of the editor settings.
    if (style == 0 || style == QsciScintillaBase::STYLE_DEFAULT)
        return {Kind::Plain, -1};
    if (!rules_)
        return {};
    const int groups = rules_->SymbolGroupCount();
    const int ranges = rules_->RangeCount();
    if (style <= 0 || style >= SynStyleCount(groups, ranges))
        return {};
    // Small tables: a linear walk is fine (at most 247 styles).
    for (int r = 0; r < ranges; ++r) {
        const int s = SynRangeStyle(r, groups, ranges);
        // The walk stops at the first range, or the first group, whose style number is 0, so no
        // item after it is matched.
        if (s == 0)
            break;
        if (s == style)
            return {Kind::Range, r};
        if (SynRangeNumberStyle(r, groups, ranges) == style)
            return {Kind::RangeNumber, r};
    }
    for (int g = 0; g < groups; ++g) {
        const int s = SynGroupStyle(g, groups, ranges);
        if (s == 0)
            break;
        if (s == style)
            return {Kind::Group, g};
    }
    return {};
}

QString TSynUniLexer::description(int style) const
{
    const StyleInfo si = styleInfo(style);
    switch (si.kind) {
    case Kind::Plain: return QStringLiteral("Text");
    case Kind::Range: {
        const QString n = rules_->Range(si.index)->Name;
        return n.isEmpty() ? QStringLiteral("Bereich %1").arg(si.index) : n;
    }
    case Kind::RangeNumber: {
        const QString n = rules_->Range(si.index)->Name;
        return (n.isEmpty() ? QStringLiteral("Bereich %1").arg(si.index) : n) + QStringLiteral(" (Zahlen)");
    }
    case Kind::Group: {
        const QString n = rules_->SymbolGroup(si.index)->Name;
        return n.isEmpty() ? QStringLiteral("Gruppe %1").arg(si.index) : n;
    }
    case Kind::None: break;
    }
    return QString();
}

const TSynHighlighterAttributes *TSynUniLexer::attributes(int style) const
{
    const StyleInfo si = styleInfo(style);
    switch (si.kind) {
    case Kind::Range: return &rules_->Range(si.index)->DefaultAttri;
    case Kind::RangeNumber: return &rules_->Range(si.index)->NumberAttri;
    case Kind::Group: return rules_->SymbolGroup(si.index)->Attributes.get();
    default: break;
    }
    // Plain and unknown styles return null, which the default* methods take as a sign to use the
    // settings.
    return nullptr;
}

const TSettings &TSynUniLexer::editorSettings() const
{
    static const TSettings defaults;
    return rules_ ? rules_->EditorSettings() : defaults;
}

QColor TSynUniLexer::defaultColor(int style) const
{
    if (const TSynHighlighterAttributes *a = attributes(style)) {
        const QColor c = SynColorToQColor(a->Foreground);
        if (c.isValid())
            return c;
    }
    return SynColorToQColor(editorSettings().Textfarbe);
}

QColor TSynUniLexer::defaultPaper(int style) const
{
    if (const TSynHighlighterAttributes *a = attributes(style)) {
        const QColor c = SynColorToQColor(a->Background);
        if (c.isValid())
            return c;
    }
    return SynColorToQColor(editorSettings().Hintergrundfarbe);
}

QFont TSynUniLexer::defaultFont(int style) const
{
    const TSettings &s = editorSettings();
    // An empty font name falls back to Courier New, and a size of 0 or less to 10 points. Bold,
    // italic and underline come only from the style's attributes.
    QFont f(s.Fontname.isEmpty() ? QStringLiteral("Courier New") : s.Fontname);
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(s.Fontsize > 0 ? s.Fontsize : 10);
    if (const TSynHighlighterAttributes *a = attributes(style)) {
        f.setBold(a->Style & fsBold);
        f.setItalic(a->Style & fsItalic);
        f.setUnderline(a->Style & fsUnderline);
    }
    return f;
}

void TSynUniLexer::refreshStyles()
{
    const int groups = rules_ ? rules_->SymbolGroupCount() : 0;
    const int ranges = rules_ ? rules_->RangeCount() : 0;
    const int count = SynStyleCount(groups, ranges);
    // The editor's default style first: margins and empty areas follow it.
    setDefaultColor(defaultColor(0));
    setDefaultPaper(defaultPaper(0));
    setDefaultFont(defaultFont(0));
    for (int s = 0; s < count; ++s) {
        // Scintilla's predefined style numbers are skipped in the loop; only the default style is
        // set again below.
        if (s >= QsciScintillaBase::STYLE_DEFAULT && s <= QsciScintillaBase::STYLE_LASTPREDEFINED)
            continue;
        setColor(defaultColor(s), s);
        setPaper(defaultPaper(s), s);
        setFont(defaultFont(s), s);
    }
    const int def = QsciScintillaBase::STYLE_DEFAULT;
    setColor(defaultColor(def), def);
    setPaper(defaultPaper(def), def);
    setFont(defaultFont(def), def);
}

void TSynUniLexer::restyleAll()
{
    if (QsciScintilla *ed = editor()) {
        // Moves the styling position back to the document start and repaints the view.
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0ul, 0l);
        ed->viewport()->update();
    }
}

void TSynUniLexer::rulesChanged()
{
    // Styles are refreshed first, because the set of style numbers follows the group and range
    // counts and restyling needs them in place.
    refreshStyles();
    restyleAll();
}

void TSynUniLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || !rules_)
        return;
    const long docLen = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (end > docLen)
        end = int(docLen);
    if (start < 0)
        start = 0;
    if (end <= start)
        return;
    const TSynCompiledRules &rules = rules_->Compiled(ed->isUtf8());

    const long firstLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)start);
    // Styling always begins at a line start, so the tokenizer never starts mid-line: start 15 in a
    // line that begins at 10 gives from 10.
    const long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)firstLine);
    // Style whole lines: up to the start of the line after `end`.
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)(end - 1));
    long to = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)(lastLine + 1));
    if (to < 0 || to > docLen || lastLine + 1 >= ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT))
        to = docLen;
    const long len = to - from;
    if (len <= 0)
        return;
    const char *text = reinterpret_cast<const char *>(
        ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)from, len));
    if (!text)
        return;
    // The styles go to the editor a stretch at a time: a long line as one
    // run of the plain style, the lines between through a buffer of at most
    // about kStretch bytes, so styling a file of megabytes takes no copy of
    // its size.
    constexpr long kStretch = 1 << 20;
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, (unsigned long)from, 0l);
    long flushed = 0;   // the styles before this are with the editor
    auto room = [&](long upTo) {
        // Grows the reused member buffer to hold styles up to upTo. It grows by at least the rest
        // of the range, capped at kStretch, so it is resized rarely.
        if (upTo - flushed > long(buffer_.size()))
            buffer_.resize(size_t(std::max(upTo - flushed, std::min(len - flushed, kStretch))));
    };
    // SCI_SETSTYLINGEX writes at the styling position, which then advances, so the flushes must go
    // in text order.
    auto flush = [&](long upTo) {
        if (upTo > flushed)
            ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, (unsigned long)(upTo - flushed),
                              reinterpret_cast<const char *>(buffer_.data()));
        flushed = upTo;
    };

    int state = -1;
    if (rules.multiLine && firstLine > 0)
        state = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, (unsigned long)(firstLine - 1))) - 1;
    long line = firstLine;
    long p = 0;
    while (p < len) {
        long e = p;
        while (e < len && text[e] != '\n' && text[e] != '\r')
            ++e;
        // Lines longer than LongLineBytes are not tokenized. The buffered styles before such a
        // line are flushed first so its plain run lands in place, and the state passes through
        // unchanged.
        if (e - p > LongLineBytes) {
            flush(p);
            ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLING, (unsigned long)(e - p), 0l);
            flushed = e;
        } else {
            room(e);
            // The tokenizer writes one style byte per character at the line's offset in the
            // buffer. It returns the range still open at the line end, or -1.
            state = SynTokenizeLine(rules, text + p, int(e - p), state, buffer_.data() + (p - flushed));
        }
        long next = e;
        if (next < len) {
            if (text[next] == '\r' && next + 1 < len && text[next + 1] == '\n')
                next += 2;
            else
                ++next;
        }
        // The line-break bytes take the style of the range left open, or plain style 0 when none
        // is open.
        const uint8_t eolStyle = state >= 0 ? rules.ranges[size_t(state)].style : 0;
        room(next);
        for (long k = e; k < next; ++k)
            buffer_[size_t(k - flushed)] = eolStyle;
        if (rules.multiLine)
            ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, (unsigned long)line, long(state + 1));
        ++line;
        p = next;
        if (p - flushed >= kStretch)
            flush(p);
        if (e == len)
            break;
    }
    flush(p);
}

TSynUniLexer *InstallLexer(QsciScintilla *editor, TSynUniSyn *rules)
{
    if (!editor || !rules)
        return nullptr;
    // The lexer is parented to the editor, so Qt deletes it together with the editor.
    auto *lexer = new TSynUniLexer(rules, editor);
    editor->setLexer(lexer);
    return lexer;
}
