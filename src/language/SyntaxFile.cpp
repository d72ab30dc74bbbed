/*
 * Turns the lines of "Syntax.dat" into a rule tree. LoadSyntaxDefinition reads the file, and
 * ParseSyntaxLines upper-cases every line once. Each line holding "[KEYWORD]", "[RANGE]" or
 * "[INFO]" hands the block up to the next line starting with "[" to the matching parser. Keyword
 * blocks become symbol groups with sorted, lower-cased word lists, range blocks become ranges that
 * end at their line end, and the info block fills the author record. A bad number adds a message
 * and reads as 0, and parsing goes on.
 */
#include "language/SyntaxFile.h"

#include "language/DataFiles.h"
#include "base/Strings.h"

#include <algorithm>

namespace {

// Present when the upper-cased line holds the key anywhere; the value is the
// line as read from the key's length on.
bool keyValue(const QString &line, const QString &upper, const QString &key, QString &value)
{
    // Matching is case-insensitive through the upper-cased copy, and the key may stand anywhere in
    // the line. The value is cut at the key's length from the line start, so "Color=255" gives
    // "255".
    if (!upper.contains(key))
        return false;
    value = line.mid(key.size());
    return true;
}

int32_t number(const QString &value, int line, QStringList &messages)
{
    // Text that is not a number reads as 0 after a message is added; `line` is the list index as
    // the caller passes it.
    int32_t v = 0;
    if (TryStrToInt(value, v))
        return v;
    messages.append(SyntaxNumberError(line, value));
    return 0;
}

QString upperAt(const TSyntaxParseContext &ctx, int i)
{
    // The cache is used only when it holds every line, so the block parsers also work with an
    // empty Upper list.
    if (ctx.Upper.size() == ctx.Lines.size())
        return ctx.Upper.at(i);
    return ctx.Lines.at(i).toUpper();
}

} // namespace

QString SyntaxNumberError(int line, const QString &value)
{
    return QStringLiteral("Zeile %1: Fehler in der Syntax.dat. - %2 ist keine Zahl").arg(line).arg(value);
}

int SyntaxBlockEnd(const QStringList &lines, int start)
{
    const int n = int(lines.size());
    int j = start + 1;
    while (j < n) {
        // Only the first character matters; upper-casing never makes a "[".
        const QString &l = lines.at(j);
        if (!l.isEmpty() && l.at(0) == QLatin1Char('['))
            break;
        ++j;
    }
    // For the lines "[RANGE]", "From=<", "To=>" and "[KEYWORD]" with start 0, the scan stops at
    // index 3 and returns 2. Without a later header it returns the last index, and a start on the
    // last line returns that line.
    return std::min(j - 1, n - 1);
}

QStringList SplitCommaText(const QString &text)
{
    // For the text a, "b""c", the result is "a", b"c and an empty item, and an empty or all-blank
    // text gives an empty list.
    QStringList out;
    // The text ends at a NUL character, as the class library reads it.
    const qsizetype nul = text.indexOf(QChar(0));
    const int n = int(nul >= 0 ? nul : text.size());
    int p = 0;
    // Blanks are the characters 1..32; the NUL cut above keeps character 0 out.
    auto blank = [&](int i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 32; };
    while (blank(p))
        ++p;
    while (p < n) {
        QString s;
        // Inside quotes a doubled quote gives one quote, and commas and blanks are kept. A missing
        // closing quote runs the item to the end of the text.
        if (text.at(p) == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && text.at(p + 1) == QLatin1Char('"')) {
                        s.append(QLatin1Char('"'));
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s.append(text.at(p));
                ++p;
            }
        } else {
            const int b = p;
            // An unquoted item ends at the first blank or comma.
            while (p < n && text.at(p).unicode() > 32 && text.at(p) != QLatin1Char(','))
                ++p;
            s = text.mid(b, p - b);
        }
        out.append(s);
        while (blank(p))
            ++p;
        if (p < n && text.at(p) == QLatin1Char(',')) {
            // A comma at the very end of the text adds one empty item.
            if (p + 1 >= n)
                out.append(QString());
            do {
                ++p;
            } while (blank(p));
        }
    }
    return out;
}

int ParseInfoBlock(int start, TSyntaxParseContext &ctx)
{
    const int last = SyntaxBlockEnd(ctx.Lines, start);
    static const QString kAuthor = QStringLiteral("AUTHOR="), kEmail = QStringLiteral("EMAIL="),
                         kWeb = QStringLiteral("WEB="), kCopyright = QStringLiteral("COPYRIGHT="),
                         kCompany = QStringLiteral("COMPANY="), kRemark = QStringLiteral("REMARK=");
    // A key may appear on any line of the block, the header included, and a later line overrides
    // an earlier one.
    for (int i = start; i <= last; ++i) {
        const QString &line = ctx.Lines.at(i);
        const QString up = upperAt(ctx, i);
        QString v;
        if (keyValue(line, up, kAuthor, v))
            ctx.Info.Author = v;
        if (keyValue(line, up, kEmail, v))
            ctx.Info.Email = v;
        if (keyValue(line, up, kWeb, v))
            ctx.Info.Web = v;
        if (keyValue(line, up, kCopyright, v))
            ctx.Info.Copyright = v;
        if (keyValue(line, up, kCompany, v))
            ctx.Info.Company = v;
        if (keyValue(line, up, kRemark, v))
            ctx.Info.Remark = v;
    }
    // The caller resumes after this index, so the block's lines are not checked for headers again.
    return last;
}

namespace {

// The keys a keyword group and a range share: name, colour and font style.
struct BlockStyle {
    QString name;
    // A key missing from a block leaves 0, which means colour 0 and no font style.
    int32_t color = 0, bold = 0, italic = 0, underline = 0;
};

void readStyleKeys(const QString &line, const QString &up, int i, TSyntaxParseContext &ctx,
                   BlockStyle &st)
{
    static const QString kName = QStringLiteral("NAME="), kColor = QStringLiteral("COLOR="),
                         kBold = QStringLiteral("BOLD="), kItalic = QStringLiteral("ITALIC="),
                         kUnderline = QStringLiteral("UNDERLINE=");
    QString v;
    // Several keys can match on one line; each match overwrites the value read before.
    if (keyValue(line, up, kName, v))
        st.name = v;
    if (keyValue(line, up, kColor, v))
        st.color = number(v, i, ctx.Messages);
    if (keyValue(line, up, kBold, v))
        st.bold = number(v, i, ctx.Messages);
    if (keyValue(line, up, kItalic, v))
        st.italic = number(v, i, ctx.Messages);
    if (keyValue(line, up, kUnderline, v))
        st.underline = number(v, i, ctx.Messages);
}

} // namespace

int ParseKeywordBlock(int start, TSyntaxParseContext &ctx)
{
    const int last = SyntaxBlockEnd(ctx.Lines, start);
    static const QString kList = QStringLiteral("LIST=");
    BlockStyle st;
    QString list;
    bool anyList = false;
    for (int i = start; i <= last; ++i) {
        const QString &line = ctx.Lines.at(i);
        const QString up = upperAt(ctx, i);
        readStyleKeys(line, up, i, ctx, st);
        QString v;
        // Each LIST= line adds its trimmed value and the values are joined by commas, so a group
        // may spread its words over several lines.
        if (keyValue(line, up, kList, v)) {
            if (anyList)
                list.append(QLatin1Char(','));
            list.append(TrimBlanksAndControls(v));
            anyList = true;
        }
    }
    auto attr = std::make_unique<TSynHighlighterAttributes>(st.name);
    attr->Foreground = st.color;
    attr->Background = ctx.Background;
    attr->Style = FontStylesOf(st.bold, st.italic, st.underline);
    // The keyword text is passed empty so that the constructor splits nothing; the sorted list is
    // set below.
    auto group = std::make_unique<TSynSymbolGroup>(QString(), std::move(attr));
    group->Name = st.name;
    // The text is lowered before splitting, so quoted words come out lower-case too. The stable
    // sort keeps duplicates in file order.
    QStringList words = SplitCommaText(list.toLower());
    std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    group->KeywordsList = words;
    ctx.Root.AddSymbolGroup(std::move(group));
    return last;
}

int ParseRangeBlock(int start, TSyntaxParseContext &ctx)
{
    const int last = SyntaxBlockEnd(ctx.Lines, start);
    static const QString kFrom = QStringLiteral("FROM="), kTo = QStringLiteral("TO="),
                         kCloseOnTerm = QStringLiteral("CLOSEONTERM=");
    BlockStyle st;
    QString from, to;
    // Only a value of exactly 1 turns CloseOnTerm on.
    int32_t closeOnTerm = 0;
    for (int i = start; i <= last; ++i) {
        const QString &line = ctx.Lines.at(i);
        const QString up = upperAt(ctx, i);
        QString v;
        if (keyValue(line, up, kFrom, v))
            from = v;
        if (keyValue(line, up, kTo, v))
            to = v;
        readStyleKeys(line, up, i, ctx, st);
        if (keyValue(line, up, kCloseOnTerm, v))
            closeOnTerm = number(v, i, ctx.Messages);
    }
    auto range = std::make_unique<TSynRange>(from, to);
    range->Name = st.name;
    range->DefaultAttri.Foreground = st.color;
    range->DefaultAttri.Background = ctx.Background;
    range->DefaultAttri.Style = FontStylesOf(st.bold, st.italic, st.underline);
    // The number attributes get the colour and background but keep font style 0.
    range->NumberAttri.Foreground = st.color;
    range->NumberAttri.Background = ctx.Background;
    range->CaseSensitive = false;
    range->CloseOnTerm = closeOnTerm == 1;
    // Every range read from the file is case-insensitive, ends at its line end and opens whatever
    // follows its open symbol.
    range->CloseOnEol = true;
    range->OpenSymbol.AnyTerm = true;
    ctx.Root.AddRange(std::move(range));
    return last;
}

void ParseSyntaxLines(const QStringList &lines, TSynRange &root, TSynInfo &info,
                      QStringList &messages, TColor background,
                      const std::function<void(int, int)> &progress)
{
    // Upper is filled once here, so every block parser reuses the cached upper-case lines through
    // upperAt.
    TSyntaxParseContext ctx{lines, root, info, messages, background, {}};
    const int n = int(lines.size());
    ctx.Upper.reserve(n);
    for (const QString &l : lines)
        ctx.Upper.append(l.toUpper());
    static const QString kKeyword = QStringLiteral("[KEYWORD]"), kRange = QStringLiteral("[RANGE]"),
                         kInfo = QStringLiteral("[INFO]");
    for (int i = 0; i < n; ++i) {
        // Called before each line with its index and the line count.
        if (progress)
            progress(i, n);
        const QString &up = ctx.Upper.at(i);
        // The tags may stand anywhere in a line, and one line may hold several, in which case each
        // matching parser runs.
        if (up.contains(kKeyword))
            ParseKeywordBlock(i, ctx);
        if (up.contains(kRange))
            ParseRangeBlock(i, ctx);
        // Only the info block moves the loop past its lines. After a keyword or range header the
        // loop goes on at the next line and checks that block's lines for tags as well.
        if (up.contains(kInfo))
            i = ParseInfoBlock(i, ctx);
    }
}

TSyntaxLoadResult LoadSyntaxDefinition(const QString &fileName, TColor background,
                                       const std::function<void(int, int)> &progress)
{
    TSyntaxLoadResult r;
    QStringList lines;
    // On a failed read, only the warning is returned; FileFound is not set and no Root is created.
    if (!ReadDataFileLines(fileName, lines)) {
        r.Messages.append(LoadWarning(fileName));
        return r;
    }
    r.FileFound = true;
    r.Root = std::make_unique<TSynRange>();
    r.Root->CaseSensitive = false;
    ParseSyntaxLines(lines, *r.Root, r.Info, r.Messages, background, progress);
    return r;
}
