#include "check/Reindent.h"

#include "check/ScriptCheck.h"
#include "base/Strings.h"

namespace {

inline bool begins(QStringView v, const char *kw)
{
    return BeginsWithCI(v, QLatin1String(kw));
}

} // namespace

QString TReindenter::step(const QString &line)
{
    const QStringView t = TrimBlanksAndControlsView(line);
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

    QString out;
    if (depth_ > 0 && !t.isEmpty()) {
        out = RepeatString(QStringLiteral(" "), depth_ * tabWidth_);
        out.append(t);
    } else if (t.size() == line.size()) {
        out = line; // unchanged: share the data
    } else {
        out = t.toString();
    }
    if (opens)
        ++depth_;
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
