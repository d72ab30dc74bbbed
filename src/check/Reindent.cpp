#include "check/Reindent.h"

#include "check/ScriptCheck.h"
#include "base/Strings.h"

#include <algorithm>
#include <cstring>

namespace {

inline bool begins(QStringView v, const char *kw)
{
    return BeginsWithCI(v, QLatin1String(kw));
}

} // namespace

int TReindenter::levels(QStringView t)
{
    // Every test asks for a keyword at the start: the first letter (as the
    // tests compare it) picks the few that can match.
    const char32_t first = t.isEmpty() ? 0 : UpperForKeywords(t[0].unicode());
    bool opens = false;
    switch (first) {
    case 'I':
        opens = begins(t, "IF");
        break;
    case 'D':
        opens = begins(t, "DORAND") || begins(t, "DOSWITCH");
        break;
    case 'B':
        opens = begins(t, "BEGIN");
        break;
    case 'F':
        opens = begins(t, "FOR") && !begins(t, "FORENSICS");
        break;
    case 'W':
        opens = begins(t, "WHILE");
        break;
    case 'E':
        if (begins(t, "END"))
            --depth_;
        if (begins(t, "ELSE") || begins(t, "ELIF") || begins(t, "ELSIF")) {
            --depth_;
            opens = true;
        }
        break;
    case 'O':
        if (begins(t, "ON"))
            depth_ = 0;
        break;
    case '[':
        depth_ = 0;
        break;
    default:
        break;
    }
    if (depth_ < 0)
        depth_ = 0;
    const int here = depth_;
    if (opens)
        ++depth_;
    return here;
}

QString TReindenter::step(const QString &line)
{
    const QStringView t = TrimBlanksAndControlsView(line);
    const int depth = levels(t);
    QString out;
    if (depth > 0 && !t.isEmpty()) {
        out = RepeatString(QStringLiteral(" "), depth * tabWidth_);
        out.append(t);
    } else if (t.size() == line.size()) {
        out = line; // unchanged: share the data
    } else {
        out = t.toString();
    }
    return out;
}

QStringList ReindentLines(const QStringList &lines, int tabWidth)
{
    TReindenter s(tabWidth);
    QStringList out;
    out.reserve(lines.size());
    for (const QString &l : lines)
        out << s.step(l);
    return out;
}

TReindentedText ReindentText(QByteArrayView text, int tabWidth, const std::function<bool(qsizetype)> &poll)
{
    TReindentedText r;
    TReindenter reindenter(tabWidth);
    QByteArray &out = r.bytes;
    out.reserve(text.size() + text.size() / 4 + 64);
    qsizetype used = 0;
    // Room for n more bytes at the end of `out`.
    auto room = [&out, &used](qsizetype n) {
        if (used + n > out.size())
            out.resize(std::max(used + n, out.size() + out.size() / 2 + 64));
        return out.data() + used;
    };
    QString buffer;
    TLineCursor cursor(text);
    for (qsizetype i = 0; cursor.next(); ++i) {
        if (poll && !poll(i)) {
            // The rest stays as it is.
            const QByteArrayView rest = text.sliced(cursor.lineStart());
            std::memcpy(room(rest.size()), rest.data(), size_t(rest.size()));
            used += rest.size();
            break;
        }
        const QByteArrayView line = cursor.line();
        // The blanks and control characters at the ends are bytes below
        // 33, so trimming the bytes trims the text.  The keywords are
        // looked for at its start, and the longest has nine characters:
        // sixteen bytes of ASCII or forty of anything hold them.
        const QByteArrayView t = TextLines::trimmed(line);
        QByteArrayView head = t.first(std::min<qsizetype>(t.size(), 16));
        for (char c : head) {
            if (uchar(c) >= 0x80) {
                head = t.first(std::min<qsizetype>(t.size(), 40));
                break;
            }
        }
        const int depth = reindenter.levels(TextLines::decode(head, buffer));
        const qsizetype indent = depth > 0 && !t.isEmpty() ? qsizetype(depth) * tabWidth : 0;
        const QByteArrayView end = cursor.lineEnd();
        char *p = room(indent + t.size() + end.size());
        std::memset(p, ' ', size_t(indent));
        std::memcpy(p + indent, t.data(), size_t(t.size()));
        if (!r.changed && QByteArrayView(p, indent + t.size()) != line)
            r.changed = true;
        std::memcpy(p + indent + t.size(), end.data(), size_t(end.size()));
        used += indent + t.size() + end.size();
    }
    if (r.changed)
        out.truncate(used);
    else
        out.clear();
    return r;
}
