#include "editor/TextSearch.h"

namespace {

// Finds the next candidate at or after `from` that also satisfies the whole
// word rule.  `before(i)` gives the character in front of index i as the
// caller sees it (the replace-all pass sees its already rewritten output).
template <typename Before>
qsizetype findWith(const QString &text, const QString &pattern, qsizetype from,
                   const TSearchOptions &opts, Before before)
{
    if (pattern.isEmpty() || from < 0)
        return -1;
    const Qt::CaseSensitivity cs = opts.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype n = text.size();
    const qsizetype len = pattern.size();
    qsizetype p = from;
    while (p <= n - len) {
        const qsizetype m = text.indexOf(pattern, p, cs);
        if (m < 0)
            return -1;
        if (!opts.WholeWord)
            return m;
        QChar b;
        const bool hasBefore = before(m, b);
        const bool okBefore = !hasBefore || !IsSearchWordChar(b);
        const bool okAfter = m + len >= n || !IsSearchWordChar(text.at(m + len));
        if (okBefore && okAfter)
            return m;
        p = m + 1;
    }
    return -1;
}

} // namespace

bool IsSearchWordChar(QChar c)
{
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}

qsizetype FindInText(const QString &text, const QString &pattern, qsizetype from,
                     const TSearchOptions &opts)
{
    return findWith(text, pattern, from, opts, [&](qsizetype i, QChar &c) {
        if (i == 0)
            return false;
        c = text.at(i - 1);
        return true;
    });
}

int CountInText(const QString &text, const QString &pattern, const TSearchOptions &opts)
{
    int count = 0;
    qsizetype p = 0;
    while (true) {
        const qsizetype m = FindInText(text, pattern, p, opts);
        if (m < 0)
            break;
        ++count;
        p = m + pattern.size();
    }
    return count;
}

ReplaceAllResult ReplaceAllInText(const QString &text, qsizetype from, const QString &pattern,
                                  const QString &replacement, const TSearchOptions &opts)
{
    ReplaceAllResult r;
    from = qBound<qsizetype>(0, from, text.size());
    if (pattern.isEmpty()) {
        r.text = text;
        return r;
    }
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text).left(from));
    qsizetype p = from;     // next unread index of the input
    while (true) {
        // The character in front of a candidate is what the rewritten text
        // holds there: the output's last character when the candidate
        // directly follows the part already copied.
        const qsizetype m = findWith(text, pattern, p, opts, [&](qsizetype i, QChar &c) {
            if (i == p) {
                if (out.isEmpty())
                    return false;
                c = out.back();
                return true;
            }
            c = text.at(i - 1);
            return true;
        });
        if (m < 0)
            break;
        out.append(QStringView(text).mid(p, m - p));
        out.append(replacement);
        if (r.firstMatch < 0)
            r.firstMatch = m;
        p = m + pattern.size();
        r.lastMatchEnd = p;
        ++r.count;
        r.caret = out.size();
    }
    if (r.count == 0) {
        r.text = text;
        return r;
    }
    out.append(QStringView(text).mid(p));
    r.text = std::move(out);
    return r;
}

void PushSearchHistory(QStringList &history, const QString &entry, int maxEntries)
{
    history.prepend(entry);
    while (history.size() > maxEntries)
        history.removeLast();
}
