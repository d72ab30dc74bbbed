#include "language/SectionTree.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <array>

namespace {

// Which kind's keyword follows the "[" at index i of the line (any case);
// -1 for none.  No keyword is a prefix of another, so at most one fits.
int kindAt(const QString &line, int i)
{
    const int avail = line.size() - i - 1;
    for (int k = 0; k < SectionKindCount; ++k) {
        const QString &kw = SectionKeywords[k];
        if (kw.size() > avail)
            continue;
        bool ok = true;
        for (int j = 0; j < kw.size(); ++j) {
            if (line.at(i + 1 + j).toUpper() != kw.at(j)) {
                ok = false;
                break;
            }
        }
        if (ok)
            return k;
    }
    return -1;
}

} // namespace

QString SectionChildText(const QString &trimmedLine, int kind)
{
    const int from = SectionKeywords[kind].size() + 2;     // 0-based start
    const int count = trimmedLine.size() - 1 - from;       // up to, not incl., the last char
    if (count <= 0)
        return QString();
    return trimmedLine.mid(from, count);
}

QList<SectionTreeRoot> BuildSectionTreeEntries(const QStringList &lines,
                                               const std::function<void()> &onMatch)
{
    std::array<QList<SectionTreeChild>, SectionKindCount> perKind;
    for (int ln = 0; ln < lines.size(); ++ln) {
        const QString &line = lines.at(ln);
        int i = line.indexOf(QLatin1Char('['));
        if (i < 0)
            continue;
        QString trimmed;
        bool haveTrimmed = false;
        for (; i >= 0; i = line.indexOf(QLatin1Char('['), i + 1)) {
            const int k = kindAt(line, i);
            if (k < 0)
                continue;
            if (onMatch)
                onMatch();
            if (!haveTrimmed) {
                trimmed = TrimBlanksAndControls(line);
                haveTrimmed = true;
            }
            if (trimmed.startsWith(QLatin1String("//")))
                continue;
            perKind[k].append(SectionTreeChild{SectionChildText(trimmed, k), ln});
            i += SectionKeywords[k].size();
        }
    }
    QList<SectionTreeRoot> roots;
    for (int k = 0; k < SectionKindCount; ++k) {
        if (!perKind[k].isEmpty())
            roots.append(SectionTreeRoot{k, std::move(perKind[k])});
    }
    return roots;
}

QString SectionJumpText(const QString &rootCaption, const QString &childText)
{
    return QStringLiteral("[%1 %2]").arg(rootCaption, childText);
}

TextPos FindTextNoCase(const QStringList &lines, const QString &text)
{
    TextPos p;
    if (text.isEmpty())
        return p;
    for (int ln = 0; ln < lines.size(); ++ln) {
        const int c = lines.at(ln).indexOf(text, 0, Qt::CaseInsensitive);
        if (c >= 0) {
            p.line = ln;
            p.column = c;
            return p;
        }
    }
    return p;
}
