/*
 * Scans script lines for section headers, groups them by kind into tree roots, and finds text
 * without regard to case. BuildSectionTreeEntries checks every "[" of a line with kindAt and
 * collects the children in an array indexed like SectionKeywords. It then returns only the kinds
 * that got children, in table order. FindTextNoCase returns the first hit, reading line by line.
 */
#include "language/SectionTree.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <array>

namespace {

// Which kind's keyword follows the "[" at index i of the line (any case);
// -1 for none.  No keyword is a prefix of another, so at most one fits.
int kindAt(QStringView line, qsizetype i)
{
    // The number of characters after the "[". A keyword longer than this cannot fit, and the check
    // also keeps the comparison below inside the line.
    const qsizetype avail = line.size() - i - 1;
    // ASCII letters are upper-cased by arithmetic; other characters go through QChar::toUpper.
    auto upper = [](char16_t c) -> char16_t {
        if (c < 128)
            return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        return QChar::toUpper(c);
    };
    for (int k = 0; k < SectionKindCount; ++k) {
        const QString &kw = SectionKeywords[k];
        if (kw.size() > avail)
            continue;
        bool ok = true;
        for (qsizetype j = 0; j < kw.size(); ++j) {
            if (upper(line[i + 1 + j].unicode()) != kw[j].unicode()) {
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

QString SectionChildText(QStringView trimmedLine, int kind)
{
    // For "[ITEMDEF i_sword]" (17 characters) the start is 7 + 2 = 9 and the count is 17 - 1 - 9 =
    // 7, giving "i_sword". A bare "[ITEMDEF]" gives a count of -1 and an empty text.
    const qsizetype from = SectionKeywords[kind].size() + 2;   // 0-based start
    const qsizetype count = trimmedLine.size() - 1 - from;     // up to, not incl., the last char
    if (count <= 0)
        return QString();
    return trimmedLine.mid(from, count).toString();
}

QList<SectionTreeRoot> BuildSectionTreeEntries(const QStringList &lines,
                                               const std::function<void()> &onMatch)
{
    return BuildSectionTreeEntries(TStringLines(lines), onMatch);
}

QList<SectionTreeRoot> BuildSectionTreeEntries(const TLineSource &lines,
                                               const std::function<void()> &onMatch, bool lineNumbers)
{
    std::array<QList<SectionTreeChild>, SectionKindCount> perKind;
    QString buffer;
    lines.forEachLineHolding('[', buffer, [&](qsizetype ln, QStringView line) {
        qsizetype i = line.indexOf(QLatin1Char('['));
        const QStringView trimmed = TrimBlanksAndControlsView(line);
        const bool comment = trimmed.startsWith(QLatin1String("//"));
        for (; i >= 0; i = line.indexOf(QLatin1Char('['), i + 1)) {
            const int k = kindAt(line, i);
            if (k < 0)
                continue;
            // onMatch runs before the comment test, so a commented-out header still counts toward
            // it, although it adds no child.
            if (onMatch)
                onMatch();
            if (comment)
                continue;
            perKind[k].append(SectionTreeChild{SectionChildText(trimmed, k), int(ln)});
            // Moving past the keyword makes the next search for "[" start after it.
            i += SectionKeywords[k].size();
        }
    }, lineNumbers);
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
    return FindTextNoCase(TStringLines(lines), text);
}

TextPos FindTextNoCase(const TLineSource &lines, const QString &text)
{
    TextPos p;
    if (text.isEmpty())
        return p;
    // A first character that is no letter matches only itself: lines
    // without it are skipped unread.
    const QChar first = text.at(0);
    // Only a non-letter ASCII character is used to skip lines. A letter could match its other
    // case, and non-ASCII characters are left to the full search.
    const bool skip = first.unicode() < 128 && !first.isLetter();
    QString buffer;
    for (qsizetype ln = 0; ln < lines.lineCount(); ++ln) {
        if (skip && !lines.mayHold(ln, char(first.unicode())))
            continue;
        const qsizetype c = lines.lineText(ln, buffer).indexOf(text, 0, Qt::CaseInsensitive);
        if (c >= 0) {
            p.line = int(ln);
            p.column = int(c);
            return p;
        }
    }
    return p;
}
