// Recovery copies: the text of every modified page is kept as a snapshot
// that the fatal-signal handler can write without touching any object.

#include "shell/RecoveryController.h"

#include "editor/TEd_Child.h"
#include "base/TextCodec.h"
#include "shell/CrashGuard.h"
#include "editor/PageDocument.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

namespace {
QElapsedTimer clock_ = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

qint64 now()
{
    return clock_.isValid() ? clock_.elapsed() : 0;
}

// Folded sections are not in the editor: their text follows the visible
// text behind a cut line each, so nothing is missing from the copy.
QByteArray foldAppendix(TEd_Child *page, bool textEndsOpen)
{
    QByteArray out;
    if (page->FoldCount() <= 0)
        return out;
    const QByteArray eol = TextCodec::lineEndBytes(page->Format().lineEnd);
    for (const QString &fold : page->Folds()) {
        if (fold.isEmpty())
            continue;
        if (textEndsOpen && out.isEmpty())
            out += eol;
        out += eol + "<--------->Cut<--------->" + eol + eol;
        QByteArray body = TextCodec::textToUtf8(fold);
        body.replace("\r", eol);
        out += body + eol;
    }
    return out;
}

// Writes the page's text as its file would hold it into `out` (at most `max`
// bytes) straight from where the editor keeps it; returns the size.
// Characters the page's code page cannot hold keep it UTF-8.
qsizetype writeRecoveryBytes(TEd_Child *page, const TPageDocument::Parts &text, const QByteArray &appendix, char *out,
                             qsizetype max)
{
    auto write = [&](TextEncoding encoding, bool &lossless) {
        qsizetype n = 0;
        auto sink = [&](const char *d, qsizetype k) {
            if (n + k > max)
                return false;
            std::memcpy(out + n, d, size_t(k));
            n += k;
            return true;
        };
        // The byte-order mark once, in front.
        const TextEncoding rest = encoding == TextEncoding::Utf8Bom ? TextEncoding::Utf8 : encoding;
        bool a = true, b = true, c = true;
        TextCodec::writeEncoded(text.first.data(), text.first.size(), encoding, sink, &a)
            && TextCodec::writeEncoded(text.second.data(), text.second.size(), rest, sink, &b)
            && TextCodec::writeEncoded(appendix.constData(), appendix.size(), rest, sink, &c);
        lossless = a && b && c;
        return n;
    };
    bool lossless = true;
    const qsizetype n = write(page->Format().encoding, lossless);
    return lossless ? n : write(TextEncoding::Utf8, lossless);
}

} // namespace

TRecoveryController::TRecoveryController(QObject *parent, std::function<QList<TEd_Child *>()> pages)
    : QObject(parent), pages_(std::move(pages))
{
    // A program that ends without asking (an ending signal, a lost X
    // connection) takes its copies from the live text.
    CrashGuard::setLiveSnapshots([this] { RefreshRecoveryCopies(true); });
}

TRecoveryController::~TRecoveryController()
{
    CrashGuard::setLiveSnapshots({});
    for (const PageSnapshot &s : std::as_const(snapshots_))
        RecoveryStore::release(s.slot);
}

void TRecoveryController::SnapshotPage(TEd_Child *page, bool force)
{
    auto it = snapshots_.find(page);
    if (it == snapshots_.end()) {
        PageSnapshot s;
        s.slot = RecoveryStore::acquire();
        it = snapshots_.insert(page, s);
        connect(page->Document(), &TPageDocument::textChanged, this, [this, page] {
            auto i = snapshots_.find(page);
            if (i == snapshots_.end())
                return;
            if (!i->dirty)
                i->dirtySince = now();
            i->dirty = true;
            i->changedAt = now();
        });
        connect(page, &QObject::destroyed, this, [this, page] {
            auto i = snapshots_.find(page);
            if (i == snapshots_.end())
                return;
            RecoveryStore::release(i->slot);
            snapshots_.erase(i);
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
    // copy while the user keeps typing (20 MB: every ten seconds), and it
    // waits for a pause in the typing (for ten seconds at most).
    const qint64 t = now();
    if (!force && it->held) {
        const qint64 gap = 500 * std::max<qint64>(1, it->size / (1 << 20));
        if (t - it->takenAt < gap)
            return;
    }
    if (!force && t - it->changedAt < 400 && t - it->dirtySince < 10000)
        return;
    const QString name = page->FileName().isEmpty() ? page->Caption() : page->FileName();
    const TPageDocument::Parts text = page->Document()->BytesInPlace();
    const QByteArrayView tail = text.second.isEmpty() ? text.first : text.second;
    const bool endsOpen = !tail.isEmpty() && tail.back() != '\n' && tail.back() != '\r';
    const QByteArray appendix = foldAppendix(page, endsOpen);
    qint64 size = 0;
    // One copy: the bytes go straight into the snapshot.
    RecoveryStore::updateWith(it->slot, name, text.first.size() + text.second.size() + appendix.size() + 3,
                              [&](char *data, qsizetype max) {
                                  size = writeRecoveryBytes(page, text, appendix, data, max);
                                  return size;
                              });
    it->held = true;
    it->dirty = false;
    it->takenAt = t;
    it->size = size;
}

bool TRecoveryController::hasSlot(const TEd_Child *page) const
{
    return snapshots_.contains(const_cast<TEd_Child *>(page));
}

void TRecoveryController::RefreshRecoveryCopies(bool force)
{
    for (TEd_Child *p : pages_ ? pages_() : QList<TEd_Child *>()) {
        if (p)
            SnapshotPage(p, force);
    }
}
