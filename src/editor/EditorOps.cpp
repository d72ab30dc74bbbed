#include "editor/EditorOps.h"

#include "base/TextCodec.h"

#include "editor/TextSearch.h"
#include "editor/TextTransforms.h"

#include "editor/SynEdit.h"

#include <QTimer>

#include <Qsci/qsciscintilla.h>

namespace EditorOps {

namespace {
using SB = QsciScintillaBase;

// The editor's bytes and the program's text: bytes that are no valid UTF-8
// (from a file with a byte-order mark) travel as U+DC80 + byte and come back
// unchanged, so text put back around them keeps them.
QByteArray encode(QsciScintilla *e, const QString &text)
{
    return e->isUtf8() ? TextCodec::textToUtf8(text) : text.toLatin1();
}

QString decode(QsciScintilla *e, const char *data, qsizetype size)
{
    return e->isUtf8() ? TextCodec::utf8ToText(data, size) : QString::fromLatin1(data, size);
}

QString textBetween(QsciScintilla *e, long from, long to)
{
    if (to <= from)
        return QString();
    const auto *p = reinterpret_cast<const char *>(e->SendScintilla(SB::SCI_GETRANGEPOINTER, from, to - from));
    return p ? decode(e, p, to - from) : QString();
}

QString wholeText(QsciScintilla *e)
{
    return textBetween(e, 0, e->SendScintilla(SB::SCI_GETLENGTH));
}

long lineStart(QsciScintilla *e, int line)
{
    return e->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
}

long lineContentEnd(QsciScintilla *e, int line)
{
    return e->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
}

int lineOf(QsciScintilla *e, long pos)
{
    return int(e->SendScintilla(SB::SCI_LINEFROMPOSITION, pos));
}
} // namespace

namespace {

// Whether the bytes from..to are all ASCII, looked at where the editor holds
// them (asking for a range across the insertion gap would move the gap).
bool asciiOnly(QsciScintilla *e, long from, long to)
{
    if (to <= from)
        return true;
    const long gap = e->SendScintilla(SB::SCI_GETGAPPOSITION);
    auto ascii = [e](long a, long b) {
        if (b <= a)
            return true;
        const auto *p = reinterpret_cast<const unsigned char *>(e->SendScintilla(SB::SCI_GETRANGEPOINTER, a, b - a));
        if (!p)
            return false;
        unsigned char any = 0;
        for (long i = 0; i < b - a; ++i)
            any |= p[i];
        return any < 0x80;
    };
    if (gap <= from || gap >= to)
        return ascii(from, to);
    return ascii(from, gap) && ascii(gap, to);
}

} // namespace

void caretLineColumn(QsciScintilla *e, int *line, int *column)
{
    const long pos = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    const int l = lineOf(e, pos);
    *line = l;
    // Every byte below 128 is a character of its own: such a line's column
    // needs no counting by the editor (which decodes character by character,
    // after every key).
    const long start = lineStart(e, l);
    if (asciiOnly(e, start, pos))
        *column = int(pos - start);
    else
        *column = int(e->SendScintilla(SB::SCI_COUNTCHARACTERS, start, pos));
}

int caretLine(QsciScintilla *e)
{
    return lineOf(e, e->SendScintilla(SB::SCI_GETCURRENTPOS));
}

qsizetype charIndex(QsciScintilla *e, long pos)
{
    return qsizetype(e->SendScintilla(SB::SCI_COUNTCODEUNITS, 0L, pos));
}

long position(QsciScintilla *e, qsizetype index)
{
    return e->SendScintilla(SB::SCI_POSITIONRELATIVECODEUNITS, 0L, long(index));
}

void replaceRange(QsciScintilla *e, long from, long to, const QString &text)
{
    const QByteArray bytes = encode(e, text);
    e->SendScintilla(SB::SCI_SETTARGETSTART, from);
    e->SendScintilla(SB::SCI_SETTARGETEND, to);
    e->SendScintilla(SB::SCI_REPLACETARGET, long(bytes.size()), bytes.constData());
}

QString lineEnd(QsciScintilla *e)
{
    switch (e->eolMode()) {
    case QsciScintilla::EolWindows: return QStringLiteral("\r\n");
    case QsciScintilla::EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\n");
    }
}

bool convertSelection(QsciScintilla *e, const std::function<QString(const QString &)> &convert)
{
    if (!e || e->isReadOnly() || !e->hasSelectedText())
        return false;
    const long anchor = e->SendScintilla(SB::SCI_GETANCHOR);
    const long caret = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    const long from = std::min(anchor, caret);
    const long to = std::max(anchor, caret);
    const QString sel = textBetween(e, from, to);
    const QString conv = convert(sel);
    if (conv == sel)
        return true;
    e->SendScintilla(SB::SCI_BEGINUNDOACTION);
    replaceRange(e, from, to, conv);
    e->SendScintilla(SB::SCI_ENDUNDOACTION);
    const long newTo = from + long(encode(e, conv).size());
    if (anchor <= caret)
        e->SendScintilla(SB::SCI_SETSEL, from, newTo);
    else
        e->SendScintilla(SB::SCI_SETSEL, newTo, from);
    return true;
}

bool replaceSelectionIf(QsciScintilla *e, const std::function<bool(const QString &, QString &)> &convert)
{
    if (!e || e->isReadOnly() || !e->hasSelectedText())
        return false;
    QString out;
    if (!convert(e->selectedText(), out))
        return false;
    e->replaceSelectedText(out);
    return true;
}

LineSpan selectedLines(QsciScintilla *e)
{
    LineSpan span;
    if (!e)
        return span;
    const long length = e->SendScintilla(SB::SCI_GETLENGTH);
    if (length <= 0)
        return span;   // an empty text has no line
    const long anchor = e->SendScintilla(SB::SCI_GETANCHOR);
    const long caret = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    span.first = lineOf(e, std::min(anchor, caret));
    span.last = lineOf(e, std::max(anchor, caret));
    // The editor keeps an empty line after a final line break; the script
    // ends with the line break.
    const int editorLastLine = e->lines() - 1;
    const int afterFinalBreak = lineStart(e, editorLastLine) == length ? editorLastLine : -1;
    if (span.last == afterFinalBreak)
        span.last = afterFinalBreak - 1;
    span.first = std::min(span.first, span.last);
    return span;
}

void commentLines(QsciScintilla *e, bool comment)
{
    if (!e || e->isReadOnly())
        return;
    const LineSpan span = selectedLines(e);
    if (span.isEmpty())
        return;
    const int first = span.first;
    const int last = span.last;
    // Caret afterwards: the selection's end, as line and character column.
    const long selEnd = std::max(e->SendScintilla(SB::SCI_GETANCHOR), e->SendScintilla(SB::SCI_GETCURRENTPOS));
    const int caretLine = lineOf(e, selEnd);
    const long caretCol = e->SendScintilla(SB::SCI_COUNTCHARACTERS, lineStart(e, caretLine), selEnd);

    QStringList lines;
    for (int l = first; l <= last; ++l)
        lines << textBetween(e, lineStart(e, l), lineContentEnd(e, l));
    const QStringList changed = comment ? CommentLines(lines) : UncommentLines(lines);

    e->SendScintilla(SB::SCI_BEGINUNDOACTION);
    if (changed != lines) {
        // Rewrite the block between the first line's start and the last
        // line's end, keeping every line's own line end.
        QString block;
        for (int l = first; l <= last; ++l) {
            block += changed.at(l - first);
            if (l < last)
                block += textBetween(e, lineContentEnd(e, l), lineStart(e, l + 1));
        }
        replaceRange(e, lineStart(e, first), lineContentEnd(e, last), block);
    }
    e->SendScintilla(SB::SCI_ENDUNDOACTION);
    const long ls = lineStart(e, caretLine);
    const long le = lineContentEnd(e, caretLine);
    const long chars = e->SendScintilla(SB::SCI_COUNTCHARACTERS, ls, le);
    const long pos = e->SendScintilla(SB::SCI_POSITIONRELATIVE, ls, std::min(caretCol, chars));
    e->SendScintilla(SB::SCI_SETEMPTYSELECTION, pos);
}

void deleteLine(QsciScintilla *e)
{
    if (!e || e->isReadOnly())
        return;
    e->SendScintilla(SB::SCI_LINEDELETE);
    e->markerDeleteAll(-1);
}

void insertText(QsciScintilla *e, const QString &crlfText)
{
    if (!e || e->isReadOnly())
        return;
    QString t = crlfText;
    const QString eol = lineEnd(e);
    if (eol != QLatin1String("\r\n"))
        t.replace(QStringLiteral("\r\n"), eol);
    e->replaceSelectedText(t);
}

bool findNext(QsciScintilla *e, const QString &pattern, const TSearchOptions &opts)
{
    if (!e || pattern.isEmpty())
        return false;
    const QString text = wholeText(e);
    const long caret = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    const qsizetype from = charIndex(e, caret);
    const qsizetype m = FindInText(text, pattern, from, opts);
    if (m < 0)
        return false;
    const long start = position(e, m);
    const long end = position(e, m + pattern.size());
    const int line = lineOf(e, start);
    e->ensureLineVisible(line);
    e->SendScintilla(SB::SCI_SETSEL, start, end);
    e->SendScintilla(SB::SCI_SCROLLCARET);
    return true;
}

int replaceAll(QsciScintilla *e, const QString &pattern, const QString &replacement,
               const TSearchOptions &opts)
{
    if (!e || e->isReadOnly() || pattern.isEmpty())
        return 0;
    const QString text = wholeText(e);
    const long caret = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    const qsizetype from = charIndex(e, caret);
    const ReplaceAllResult r = ReplaceAllInText(text, from, pattern, replacement, opts);
    if (r.count == 0)
        return 0;
    // Only the stretch from the first to the last occurrence changes.
    const qsizetype tail = text.size() - r.lastMatchEnd;
    const QString segment = r.text.mid(r.firstMatch, r.text.size() - tail - r.firstMatch);
    const long a = position(e, r.firstMatch);
    const long b = position(e, r.lastMatchEnd);
    e->SendScintilla(SB::SCI_BEGINUNDOACTION);
    replaceRange(e, a, b, segment);
    e->SendScintilla(SB::SCI_ENDUNDOACTION);
    const long newCaret = a + long(encode(e, segment).size());
    e->SendScintilla(SB::SCI_SETEMPTYSELECTION, newCaret);
    e->SendScintilla(SB::SCI_SCROLLCARET);
    return r.count;
}

void gotoLine(QsciScintilla *e, int line)
{
    if (!e)
        return;
    const int lines = e->lines();
    line = std::clamp(line, 0, std::max(lines - 1, 0));
    e->ensureLineVisible(line);
    e->SendScintilla(SB::SCI_GOTOLINE, line);
    const long onScreen = e->SendScintilla(SB::SCI_LINESONSCREEN);
    const long visible = e->SendScintilla(SB::SCI_VISIBLEFROMDOCLINE, line);
    e->SendScintilla(SB::SCI_SETFIRSTVISIBLELINE, std::max(0L, visible - onScreen / 2));
}

char firstNonBlankByte(QsciScintilla *e, int line)
{
    // The indentation (blanks and tabs) is skipped by the editor in one
    // step; other control characters one by one.
    long pos = e->SendScintilla(SB::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const long end = e->SendScintilla(SB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    for (; pos < end; ++pos) {
        const char c = char(e->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
        if (uchar(c) > 32)
            return c;
    }
    return 0;
}

void replaceAllKeepingView(TSynEdit *ed, const QByteArray &bytes)
{
    int line = 0;
    int index = 0;
    ed->getCursorPosition(&line, &index);
    const int top = ed->firstVisibleLine();
    ed->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // Undoing the replacement restores the whole text, and the editor would
    // leave the caret at the end of the script: the caret and the view go
    // back to where they were before, once the editor has placed its caret.
    ed->addUndoMarker([ed, line, index, top] {
        QTimer::singleShot(0, ed, [ed, line, index, top] {
            ed->setCursorPosition(qMin(line, ed->lines() - 1), index);
            ed->setFirstVisibleLine(top);
        });
    });
    ed->replaceAllBytes(bytes);
    ed->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    const long start = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const int chars = int(ed->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, end));
    ed->setCursorPosition(line, qMin(index, chars));
    ed->setFirstVisibleLine(top);
}


} // namespace EditorOps
