#include "editor/FoldEngine.h"

#include "base/Strings.h"
#include "base/TextCodec.h"
#include "editor/PageDocument.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <map>
#include <vector>

TFoldEngine::TFoldEngine(QsciScintilla *editor, TPageDocument *document, QObject *parent)
    : QObject(parent), ed_(editor), doc_(document)
{
    pendingLines_.fill(-1);
    const long mask = ed_->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    ed_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                       static_cast<unsigned long>(mask | QsciScintillaBase::SC_MOD_INSERTTEXT
                                                  | QsciScintillaBase::SC_MOD_DELETETEXT
                                                  | QsciScintillaBase::SC_MOD_BEFOREDELETE));
    connect(ed_, &QsciScintillaBase::SCN_MODIFIED, this, &TFoldEngine::onModified);
}

TFoldEngine::~TFoldEngine() = default;

// --- editor access ------------------------------------------------------------

int TFoldEngine::lineCount() const
{
    return int(ed_->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

long TFoldEngine::lineStart(int line) const
{
    return ed_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long TFoldEngine::lineEnd(int line) const
{
    return ed_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

QByteArray TFoldEngine::bytes(long from, long to) const
{
    if (to <= from)
        return QByteArray();
    const auto *p = reinterpret_cast<const char *>(
        ed_->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return p ? QByteArray(p, int(to - from)) : QByteArray();
}

QString TFoldEngine::toText(const QByteArray &b) const
{
    return ed_->isUtf8() ? TextCodec::utf8ToText(b.constData(), b.size()) : QString::fromLatin1(b);
}

QString TFoldEngine::lineText(int line) const
{
    return toText(bytes(lineStart(line), lineEnd(line)));
}

void TFoldEngine::replaceRange(long from, long to, const QByteArray &with)
{
    ed_->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    ed_->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    ed_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(with.size()),
                       with.constData());
}

bool TFoldEngine::editable() const
{
    return !ed_->isReadOnly();
}

void TFoldEngine::afterEdit()
{
    // Folding is no edit the user could undo: an undo step that brought the
    // body back into the text while the fold still holds it would double it.
    ed_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

// --- anchors ------------------------------------------------------------------

void TFoldEngine::dropAnchor(int slot) const
{
    anchors_[slot] = Anchor();
    pendingLines_[slot] = -1;
}

// Entries can be large: compare the shared text first, the characters only
// when the slot holds a copy of its own (which is then shared from here on).
static bool sameEntry(QString &mine, const QString &store)
{
    if (mine.size() != store.size())
        return false;
    if (mine.constData() == store.constData())
        return true;
    if (mine != store)
        return false;
    mine = store;
    return true;
}

void TFoldEngine::sync() const
{
    for (int s = 0; s < FoldSlotCount; ++s) {
        const QString &e = doc_->Folds()[s];
        Anchor &a = anchors_[s];
        if (e.isEmpty()) {
            if (a.line >= 0 || !a.entry.isEmpty())
                dropAnchor(s);
        } else if (a.line >= 0 && !sameEntry(a.entry, e)) {
            // The slot was refilled from outside: its old anchor is void.
            dropAnchor(s);
        }
    }
}

int TFoldEngine::placeLine(int slot) const
{
    const QString &e = doc_->Folds()[slot];
    Anchor &a = anchors_[slot];
    if (e.isEmpty() || a.line < 0 || a.broken || !sameEntry(a.entry, e))
        return -1;
    const int line = a.line;
    if (line >= lineCount())
        return -1;
    if (!lineText(line).contains(a.key, Qt::CaseInsensitive))
        return -1;
    return line;
}

bool TFoldEngine::IsFolded(const QString &line) const
{
    return FoldStoreHolds(doc_->Folds(), line);
}

bool TFoldEngine::IsLineFolded(int line0) const
{
    // Asked about the caret line after every key: a line no anchor stands
    // on carries no fold (the sync below only ever drops anchors), which
    // needs no look at the store, and with no anchor at all not even the
    // anchors need a look.
    if (!mayHaveAnchors_)
        return false;
    if (std::none_of(anchors_.begin(), anchors_.end(), [line0](const Anchor &a) { return a.line == line0; }))
        return false;
    if (line0 < 0 || line0 >= lineCount())
        return false;
    sync();
    for (int s = 0; s < FoldSlotCount; ++s) {
        if (anchors_[s].line == line0 && placeLine(s) == line0)
            return true;
    }
    return false;
}

int TFoldEngine::LostCount() const
{
    sync();
    int n = 0;
    for (int s = 0; s < FoldSlotCount; ++s) {
        if (!doc_->Folds()[s].isEmpty() && placeLine(s) < 0)
            ++n;
    }
    return n;
}

void TFoldEngine::onModified(int pos, int type, const char *, int len, int added, int, int, int, int, int)
{
    // Every change of the text passes here: once no anchor stands on a
    // line, none is looked for again until a fold places one.
    if (!mayHaveAnchors_)
        return;
    if (std::none_of(anchors_.begin(), anchors_.end(), [](const Anchor &a) { return a.line >= 0; })) {
        mayHaveAnchors_ = false;
        return;
    }
    if (type & QsciScintillaBase::SC_MOD_BEFOREDELETE) {
        pendingReplace_ = false;
        const long docLen = ed_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (pos == 0 && len == docLen && len > 0) {
            // The whole text is being replaced (set anew): remember where
            // the anchors stood, to find them again at the same lines.
            for (int s = 0; s < FoldSlotCount; ++s)
                pendingLines_[s] = anchors_[s].line;
            pendingReplace_ = true;
            return;
        }
        const int first = int(ed_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
        const int last = int(ed_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos + len)));
        if (last == first)
            return;  // no line goes away: the header text itself tells
        // Lines first+1..last disappear and join line first.  A header whose
        // own text lies in the deleted range is gone, even if the line its
        // anchor lands on happens to read the same.
        for (Anchor &a : anchors_) {
            const int l = a.line;
            if (l < first || l > last || a.broken)
                continue;
            const long ls = lineStart(l);
            const QByteArray t = bytes(ls, lineEnd(l));
            int b = 0;
            while (b < t.size() && uchar(t.at(b)) <= 32)
                ++b;
            int e = t.size();
            while (e > b && uchar(t.at(e - 1)) <= 32)
                --e;
            if (e == b || (pos < ls + e && pos + len > ls + b))
                a.broken = true;
        }
        return;
    }
    if ((type & QsciScintillaBase::SC_MOD_DELETETEXT) && added < 0) {
        const int L = int(ed_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
        const int k = -added;
        for (Anchor &a : anchors_) {
            if (a.line > L + k)
                a.line -= k;
            else if (a.line > L)
                a.line = L;
        }
    }
    if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) && added > 0) {
        const int L = int(ed_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
        const bool atLineStart = pos == lineStart(L);
        for (Anchor &a : anchors_) {
            if (a.line > L || (a.line == L && atLineStart))
                a.line += added;
        }
    }
    if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) && pendingReplace_) {
        pendingReplace_ = false;
        const int n = lineCount();
        for (int s = 0; s < FoldSlotCount; ++s) {
            Anchor &a = anchors_[s];
            const int l = pendingLines_[s];
            pendingLines_[s] = -1;
            if (a.line < 0)
                continue;
            if (l >= 0 && l < n && lineText(l).contains(a.key, Qt::CaseInsensitive)) {
                a.line = l;
            } else {
                a.broken = true;  // lost, but its entry stays in the store
            }
        }
    }
}

// --- folding ------------------------------------------------------------------

bool TFoldEngine::FoldAt(int lineNo)
{
    const TPageDocument::KeepStateEdit noChange(doc_);
    sync();
    const int n = lineCount();
    if (lineNo < 1 || lineNo > n || !editable())
        return false;
    const int L = lineNo - 1;
    int line = 0, col = 0;
    ed_->getCursorPosition(&line, &col);
    if (!inFoldAll_)
        ed_->setCursorPosition(L, col);
    const QString H = TrimBlanksAndControls(lineText(L));
    if (IsEofHeader(H))
        return false;
    if (!H.startsWith(QLatin1Char('[')) || IsLineFolded(L))
        return false;
    if (!inFoldAll_)
        ed_->setCursorPosition(L, 0);
    const int slot = FreeFoldSlot(doc_->Folds());
    if (slot < 0)
        return false;

    // The body: up to a line with "[" in its first column, or a line that
    // carries a fold of its own, or the end of the text.
    int j = L + 1;
    while (j < n) {
        const long s = lineStart(j);
        if (lineEnd(j) > s && bytes(s, s + 1).at(0) == '[')
            break;
        if (IsLineFolded(j))
            break;
        ++j;
    }
    int last = j - 1;
    // The empty line behind a final line break is no line of the script.
    if (last == n - 1 && last > L && lineStart(last) == lineEnd(last))
        --last;

    QStringList body;
    body.reserve(last - L);
    for (int k = L + 1; k <= last; ++k)
        body << lineText(k);
    const QString entry = MakeFoldEntry(H, body);

    Anchor a;
    if (last > L) {
        const long from = lineEnd(L);
        const long to = lineEnd(last);
        a.raw = bytes(from, to);
        replaceRange(from, to, QByteArray());
    }
    a.line = L;
    a.entry = entry;
    a.key = H;
    a.order = ++sequence_;
    anchors_[slot] = a;
    mayHaveAnchors_ = true;
    doc_->SetFold(slot, entry);
    if (!inFoldAll_)
        ed_->setCursorPosition(L, 0);
    afterEdit();
    if (onFolded)
        onFolded(L);
    if (onStatusChanged)
        onStatusChanged();
    return last > L;
}

void TFoldEngine::UnfoldAt(int lineNo)
{
    const TPageDocument::KeepStateEdit noChange(doc_);
    sync();
    const int n = lineCount();
    if (lineNo < 1 || lineNo > n || !editable())
        return;
    const int L = lineNo - 1;
    ed_->setCursorPosition(L, 0);
    std::vector<int> group;
    for (int s = 0; s < FoldSlotCount; ++s) {
        if (placeLine(s) == L)
            group.push_back(s);
    }
    if (group.empty())
        return;
    std::sort(group.begin(), group.end(),
              [this](int x, int y) { return anchors_[x].order < anchors_[y].order; });
    if (onUnfolded)
        onUnfolded(L);
    QByteArray raw;
    for (int s : group)
        raw += anchors_[s].raw;
    const long at = lineEnd(L);
    replaceRange(at, at, raw);
    for (int s : group) {
        dropAnchor(s);
        doc_->ClearFold(s);
    }
    ed_->setCursorPosition(L, 0);
    afterEdit();
    if (onStatusChanged)
        onStatusChanged();
}

bool TFoldEngine::FoldCurrent()
{
    int line = 0, col = 0;
    ed_->getCursorPosition(&line, &col);
    return FoldAt(line + 1);
}

void TFoldEngine::UnfoldCurrent()
{
    int line = 0, col = 0;
    ed_->getCursorPosition(&line, &col);
    UnfoldAt(line + 1);
}

bool TFoldEngine::FoldAll()
{
    const TPageDocument::KeepStateEdit noChange(doc_);
    sync();
    if (!editable())
        return true;
    const int top = ed_->firstVisibleLine();
    int cl = 0, cc = 0;
    ed_->getCursorPosition(&cl, &cc);
    bool complete = true;
    // The caret comes back to where it was at the end: it need not visit
    // every header on the way.
    inFoldAll_ = true;
    for (int i = 0; i < lineCount(); ++i) {
        const long s = lineStart(i);
        const long e = lineEnd(i);
        if (e <= s)
            continue;
        const auto *p = reinterpret_cast<const char *>(
            ed_->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(s), e - s));
        if (!p || !memchr(p, '[', size_t(e - s)))
            continue;
        const QString H = TrimBlanksAndControls(lineText(i));
        if (!H.startsWith(QLatin1Char('[')) || IsEofHeader(H) || IsLineFolded(i))
            continue;
        if (FreeFoldSlot(doc_->Folds()) < 0) {
            complete = false;
            break;
        }
        FoldAt(i + 1);
    }
    inFoldAll_ = false;
    ed_->setFirstVisibleLine(top);
    ed_->setCursorPosition(cl, cc);
    if (onStatusChanged)
        onStatusChanged();
    return complete;
}

QStringList TFoldEngine::UnfoldAll()
{
    const TPageDocument::KeepStateEdit noChange(doc_);
    sync();
    if (doc_->FoldCount() == 0 || !editable())
        return {};
    const int top = ed_->firstVisibleLine();
    int cl = 0, cc = 0;
    ed_->getCursorPosition(&cl, &cc);

    std::map<int, std::vector<int>> byLine;
    for (int s = 0; s < FoldSlotCount; ++s) {
        const int l = placeLine(s);
        if (l >= 0)
            byLine[l].push_back(s);
    }
    // From the bottom up, so the lines above keep their positions.
    for (auto it = byLine.rbegin(); it != byLine.rend(); ++it) {
        auto &group = it->second;
        std::sort(group.begin(), group.end(),
                  [this](int x, int y) { return anchors_[x].order < anchors_[y].order; });
        if (onUnfolded)
            onUnfolded(it->first);
        QByteArray raw;
        for (int s : group)
            raw += anchors_[s].raw;
        const long at = lineEnd(it->first);
        replaceRange(at, at, raw);
        for (int s : group) {
            dropAnchor(s);
            doc_->ClearFold(s);
        }
    }
    QStringList lost;
    for (int s = 0; s < FoldSlotCount; ++s) {
        if (!doc_->Folds()[s].isEmpty())
            lost << doc_->Folds()[s];
        dropAnchor(s);
    }
    doc_->ClearFolds();
    ed_->setFirstVisibleLine(top);
    ed_->setCursorPosition(cl, cc);
    afterEdit();
    if (onStatusChanged)
        onStatusChanged();
    return lost;
}

bool TFoldEngine::UnfoldedBytes(QByteArray *out) const
{
    sync();
    std::map<int, std::vector<int>> byLine;
    for (int s = 0; s < FoldSlotCount; ++s) {
        if (doc_->Folds()[s].isEmpty())
            continue;
        const int l = placeLine(s);
        if (l < 0)
            return false;
        byLine[l].push_back(s);
    }
    const long docLen = ed_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QByteArray result;
    long pos = 0;
    for (auto &[line, group] : byLine) {
        std::sort(group.begin(), group.end(),
                  [this](int x, int y) { return anchors_[x].order < anchors_[y].order; });
        const long e = lineEnd(line);
        result += bytes(pos, e);
        for (int s : group)
            result += anchors_[s].raw;
        pos = e;
    }
    result += bytes(pos, docLen);
    *out = result;
    return true;
}
