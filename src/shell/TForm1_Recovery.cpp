// Recovery copies: the text of every modified page is kept as a snapshot
// that the fatal-signal handler can write without touching any object.

#include "shell/TForm1.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/TextCodec.h"
#include "shell/CrashGuard.h"
#include "shell/StatusExitState.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
QElapsedTimer clock_ = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

// The page's text as its file would hold it.  Folded sections are not in the
// editor: their text follows the visible text behind a cut line each, so
// nothing is missing from the copy.
QByteArray recoveryBytes(TEd_Child *page)
{
    QByteArray utf8 = page->SynEdit1 ? page->SynEdit1->bytes() : QByteArray();
    if (page->FoldCount() > 0) {
        const QByteArray eol = TextCodec::lineEndBytes(page->Format().lineEnd);
        for (const QString &fold : page->Folds()) {
            if (fold.isEmpty())
                continue;
            if (!utf8.isEmpty() && !utf8.endsWith('\n') && !utf8.endsWith('\r'))
                utf8 += eol;
            utf8 += eol + "<--------->Cut<--------->" + eol + eol;
            QByteArray body = TextCodec::textToUtf8(fold);
            body.replace("\r", eol);
            utf8 += body + eol;
        }
    }
    bool lossless = true;
    const QByteArray bytes = TextCodec::encode(utf8, page->Format().encoding, &lossless);
    // Characters the page's code page cannot hold: keep them as UTF-8.
    return lossless ? bytes : utf8;
}
} // namespace

void TForm1::SnapshotPage(TEd_Child *page, bool force)
{
    TStatusExitState *st = statusExitState(this);
    auto it = st->snapshots.find(page);
    if (it == st->snapshots.end()) {
        TStatusExitState::PageSnapshot s;
        s.slot = RecoveryStore::acquire();
        it = st->snapshots.insert(page, s);
        if (page->SynEdit1) {
            connect(page->SynEdit1, &QsciScintilla::textChanged, st, [st, page] {
                auto i = st->snapshots.find(page);
                if (i != st->snapshots.end())
                    i->dirty = true;
            });
        }
        connect(page, &QObject::destroyed, st, [st, page] {
            auto i = st->snapshots.find(page);
            if (i == st->snapshots.end())
                return;
            RecoveryStore::release(i->slot);
            st->snapshots.erase(i);
        });
    }
    if (it->slot < 0)
        return;
    const bool modified = page->State() == PageState::Modified;
    if (!modified) {
        if (it->held)
            RecoveryStore::update(it->slot, QString(), QByteArray(), false);
        it->held = false;
        it->dirty = true;
        return;
    }
    if (!it->dirty && it->held && !force)
        return;
    // Copying a big text costs time: the bigger the page, the rarer the
    // copy while the user keeps typing (20 MB: every ten seconds).
    const qint64 now = clock_.isValid() ? clock_.elapsed() : 0;
    if (!force && it->held) {
        const qint64 gap = 500 * std::max<qint64>(1, it->size / (1 << 20));
        if (now - it->takenAt < gap)
            return;
    }
    const QString name = page->FileName().isEmpty() ? page->Caption() : page->FileName();
    const QByteArray bytes = recoveryBytes(page);
    RecoveryStore::update(it->slot, name, bytes, true);
    it->held = true;
    it->dirty = false;
    it->takenAt = now;
    it->size = bytes.size();
}

void TForm1::RefreshRecoveryCopies()
{
    for (TEd_Child *p : allPages(this)) {
        if (p)
            SnapshotPage(p, false);
    }
}
