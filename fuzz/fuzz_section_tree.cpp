// The section tree on any bytes.  Built from the editor's bytes (with line
// numbers or without) it has the roots, children and matches it has built
// from the same text as a list of lines; every child points at a line that
// holds its header.  The search for a node's header in the bytes finds what
// the search in the lines finds.
#include "FuzzSupport.h"

#include "base/Strings.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"
#include "language/SectionKeywords.h"
#include "language/SectionTree.h"

namespace {

bool sameTree(const QList<SectionTreeRoot> &a, const QList<SectionTreeRoot> &b, bool lineNumbers)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].kind != b[r].kind || a[r].children.size() != b[r].children.size())
            return false;
        for (qsizetype c = 0; c < a[r].children.size(); ++c) {
            const SectionTreeChild &x = a[r].children[c];
            const SectionTreeChild &y = b[r].children[c];
            if (x.text != y.text || (lineNumbers ? x.line != y.line : x.line != -1))
                return false;
        }
    }
    return true;
}

// True when a "[" in the line is followed by the keyword, each character
// upper-cased on its own.
bool holdsHeader(const QString &line, const QString &keyword)
{
    for (qsizetype i = line.indexOf(u'['); i >= 0; i = line.indexOf(u'[', i + 1)) {
        qsizetype j = 0;
        while (j < keyword.size() && i + 1 + j < line.size() && line[i + 1 + j].toUpper() == keyword[j])
            ++j;
        if (j == keyword.size())
            return true;
    }
    return false;
}

void sameFind(const TTextLines &bytes, const QStringList &list, const QString &needle)
{
    const TextPos a = FindTextNoCase(bytes, needle);
    const TextPos b = FindTextNoCase(list, needle);
    FUZZ_CHECK(a.line == b.line && a.column == b.column);
    if (needle.isEmpty())
        FUZZ_CHECK(a.line == -1);
    if (a.line >= 0)
        FUZZ_CHECK(QStringView(list.at(a.line)).mid(a.column, needle.size()).compare(needle, Qt::CaseInsensitive) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const TTextLines lines(bytes);
    const QStringList list = TextCodec::splitLines(FuzzPageText(bytes));
    FUZZ_CHECK(lines.lineCount() == list.size());

    int fromList = 0;
    int fromBytes = 0;
    int fromBytesUnnumbered = 0;
    const QList<SectionTreeRoot> tree = BuildSectionTreeEntries(list, [&] { ++fromList; });
    FUZZ_CHECK(sameTree(BuildSectionTreeEntries(lines, [&] { ++fromBytes; }, true), tree, true));
    FUZZ_CHECK(sameTree(BuildSectionTreeEntries(lines, [&] { ++fromBytesUnnumbered; }, false), tree, false));
    FUZZ_CHECK(fromBytes == fromList && fromBytesUnnumbered == fromList);

    // Roots in table order, none empty; children in text order, each on a
    // line that holds "[" and its keyword and is no comment.
    int children = 0;
    for (qsizetype r = 0; r < tree.size(); ++r) {
        const SectionTreeRoot &root = tree[r];
        FUZZ_CHECK(root.kind >= 0 && root.kind < SectionKindCount);
        FUZZ_CHECK(r == 0 || tree[r - 1].kind < root.kind);
        FUZZ_CHECK(!root.children.isEmpty());
        int previous = 0;
        for (const SectionTreeChild &c : root.children) {
            FUZZ_CHECK(c.line >= previous && c.line < list.size());
            previous = c.line;
            const QString &line = list.at(c.line);
            FUZZ_CHECK(holdsHeader(line, SectionKeywords[root.kind]));
            FUZZ_CHECK(!TrimBlanksAndControls(line).startsWith(QLatin1String("//")));
            FUZZ_CHECK(c.text == SectionChildText(TrimBlanksAndControls(line), root.kind));
            ++children;
        }
    }
    FUZZ_CHECK(children <= fromList);

    // The search for headers: each node's jump text and header, pieces of
    // the text, and texts that start with a character that is no letter.
    for (const SectionTreeRoot &root : tree) {
        for (const SectionTreeChild &c : root.children) {
            sameFind(lines, list, SectionJumpText(SectionCaptions[root.kind], c.text));
            sameFind(lines, list, QLatin1Char('[') + SectionKeywords[root.kind] + QLatin1Char(' ') + c.text);
        }
    }
    sameFind(lines, list, QString());
    for (qsizetype i = 0; i < list.size() && i < 4; ++i) {
        const QString &l = list.at(i);
        const qsizetype from = l.isEmpty() ? 0 : data[i % size] % l.size();
        sameFind(lines, list, l.mid(from, 1 + data[(i + 1) % size] % 16));
        sameFind(lines, list, l.mid(from).toUpper());
    }
    return 0;
}
