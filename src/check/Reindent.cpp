#include "check/Reindent.h"

#include "check/ScriptCheck.h"
#include "base/Strings.h"

namespace {

inline bool begins(QStringView v, const char *kw)
{
    return BeginsWithCI(v, QLatin1String(kw));
}

} // namespace

int TReindenter::levels(QStringView t)
{
    bool opens = false;
    if (begins(t, "IF") || begins(t, "DORAND") || begins(t, "BEGIN") || begins(t, "FOR"))
        opens = true;
    if (begins(t, "FORENSICS"))
        opens = false;
    if (begins(t, "WHILE") || begins(t, "DOSWITCH"))
        opens = true;
    if (begins(t, "END"))
        --depth_;
    if (begins(t, "ELSE") || begins(t, "ELIF") || begins(t, "ELSIF")) {
        --depth_;
        opens = true;
    }
    if (begins(t, "ON") || begins(t, "["))
        depth_ = 0;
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

TReindentedText ReindentText(const TTextLines &lines, int tabWidth, const std::function<bool(qsizetype)> &poll)
{
    TReindentedText r;
    TReindenter reindenter(tabWidth);
    const QByteArrayView text = lines.bytes();
    QByteArray &out = r.bytes;
    out.reserve(text.size() + text.size() / 4 + 64);
    QString buffer;
    const qsizetype count = lines.lineCount();
    for (qsizetype i = 0; i < count; ++i) {
        if (poll && !poll(i)) {
            // The rest stays as it is.
            out.append(text.sliced(lines.lineStart(i)));
            break;
        }
        const QByteArrayView line = lines.line(i);
        // The blanks and control characters at the ends are bytes below
        // 33, so trimming the bytes trims the text.
        const QByteArrayView t = TextLines::trimmed(line);
        const int depth = reindenter.levels(TextLines::decode(t, buffer));
        const qsizetype at = out.size();
        if (depth > 0 && !t.isEmpty())
            out.append(qsizetype(depth) * tabWidth, ' ');
        out.append(t);
        if (!r.changed && QByteArrayView(out).sliced(at) != line)
            r.changed = true;
        out.append(lines.lineEnd(i));
    }
    if (!r.changed)
        r.bytes.clear();
    return r;
}
