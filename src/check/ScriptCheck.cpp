/*
 * Checks a script's block structure one line at a time. CheckView trims each line and cuts it at a
 * NUL, and keyword tests compare its start without regard to case through BeginsWithCI.
 * TScriptChecker::begin binds a line source, each step examines one line and updates the
 * IF/FOR/WHILE counts of the current block, and a DORAND line hands its whole block to
 * CheckDoRand. At each "[" or "ON" line BlockSummary reports the block and the counts start again;
 * finish reports the last block and counts "[EOF]" through CountOccurrences. Every finding is a
 * German message, mostly prefixed with the 1-based line number.
 */
#include "check/ScriptCheck.h"

#include "editor/TextSearch.h"
#include "base/Strings.h"

#include <cstring>

// A line can begin with several entries at once: "FORCONTTYPE x" begins with FOR, FORCONT and
// FORCONTTYPE, and step takes the longest (11). FORENSICS has length 0, so a line beginning with
// it is not counted as a loop.
const TForKeyword ForKeywords[12] = {
    {"FOR", 3, "For"},
    {"FORCHARLAYER", 12, "ForCharLayer"},
    {"FORCHARS", 8, "ForChars"},
    {"FORCLIENTS", 10, "ForClients"},
    {"FORCONTID", 9, "ForContUID"},
    {"FORCONTTYPE", 11, "ForContType"},
    {"FORITEMS", 8, "ForItems"},
    {"FOROBJS", 7, "ForObjs"},
    {"FORPLAYERS", 10, "ForPlayers"},
    {"FORCHARMEMORYTYPE", 17, "ForCharMemoryType"},
    {"FORCONT", 7, "ForCont"},
    {"FORENSICS", 0, ""},
};

QStringView CheckView(QStringView line)
{
    const QStringView t = TrimBlanksAndControlsView(line);
    const qsizetype nul = t.indexOf(QChar(0));
    return nul < 0 ? t : t.left(nul);
}

char32_t UpperForKeywords(char32_t c)
{
    // ASCII lower case moves down by 32 and non-ASCII goes through QChar::toUpper, while digits
    // and punctuation stay as they are. Because BeginsWithCI compares the result with the
    // keyword's raw bytes, keywords must be written in upper-case ASCII.
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 128)
        return QChar::toUpper(c);
    return c;
}

bool BeginsWithCI(QStringView v, QLatin1String keyword)
{
    const qsizetype n = keyword.size();
    // This length test also keeps the loop below from indexing past the end of the view.
    if (v.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (UpperForKeywords(v[i].unicode()) != char32_t(uchar(keyword.data()[i])))
            return false;
    }
    return true;
}

namespace {

inline bool begins(QStringView v, const char *kw)
{
    return BeginsWithCI(v, QLatin1String(kw));
}

inline bool isBlockEnd(QStringView u)
{
    return begins(u, "[") || begins(u, "ON");
}

QString zeile(int line, const QString &rest)
{
    // The number is passed 1-based, so callers add one to a 0-based index.
    return QStringLiteral("Zeile %1: ").arg(line) + rest;
}

} // namespace

namespace {

// The examined form of line i (CheckView), decoded into `buffer`.
QStringView examined(const TLineSource &lines, qsizetype i, QString &buffer)
{
    return CheckView(lines.lineText(i, buffer));
}

// A character that only matches itself in every search (no letter, whose
// other case may lie outside ASCII), usable to skip lines quickly.
bool isPlainAscii(QChar c)
{
    return c.unicode() < 128 && !c.isLetter();
}

} // namespace

int CheckDoRand(const QStringList &lines, int index, QStringList &findings)
{
    return CheckDoRand(TStringLines(lines), index, findings);
}

int CheckDoRand(const TLineSource &lines, int index, QStringList &findings)
{
    const int d = index + 1;
    QString headBuffer;
    QString buffer;
    const QStringView head = examined(lines, index, headBuffer);
    // "DORAND" has six characters, so a separator and at least one digit need eight, as in "DORAND
    // 3".
    if (head.size() < 8) {
        findings << zeile(d, QStringLiteral("DoRand Befehl besitzt keine Angabe über Größe der Schleife"));
        return index;
    }
    int32_t expected = 0;
    // mid(7) skips "DORAND" and one separator, so "DORAND 3" yields "3".
    if (!TryStrToInt(head.mid(7).toString(), expected)) {
        findings << zeile(d, QStringLiteral("Der Wert hinter DoRand ist keine Zahl. DoRand Anweisung kann nicht geprüft werden"));
        return index;
    }

    const int last = int(lines.lineCount()) - 1;
    int depth = 0;
    int statements = 0;
    int j = index;
    QStringView cur = head;
    for (;;) {
        if (isBlockEnd(cur)) {
            // The scan ran into the next section or trigger.
            findings << zeile(d, QStringLiteral("Kein ENDDO bei Zeile %1 für diese DORAND Schleife gefunden").arg(j + 1 - 2));
            return j;
        }
        // There is no further line to read, and returning `last` makes step end the run.
        if (j >= last) {
            findings << zeile(d, QStringLiteral("Kein ENDDO bei Zeile %1 für diese DORAND Schleife gefunden").arg(last + 1));
            return last;
        }
        ++j;
        cur = examined(lines, j, buffer);
        // ENDDO is tested before END, because "ENDDO" also begins with "END" and would otherwise
        // count as a block close.
        if (begins(cur, "ENDDO")) {
            if (statements > expected)
                findings << zeile(d, QStringLiteral("Zu viele Anweisungen innerhalb der DORAND Schleife (%1/%2)")
                                         .arg(statements).arg(expected));
            else if (statements < expected)
                findings << zeile(d, QStringLiteral("Zu wenig Anweisungen innerhalb der DORAND Schleife (%1/%2)")
                                         .arg(statements).arg(expected));
            return j;
        }
        // A BEGIN..END group counts as one statement, and lines inside it (depth > 0) are not
        // counted. For example, "DORAND 2 / a / BEGIN / b / END / ENDDO" counts a and BEGIN, which
        // gives 2/2.
        if (begins(cur, "BEGIN")) {
            ++depth;
            ++statements;
        } else if (begins(cur, "END")) {
            --depth;
            if (depth < 0)
                findings << zeile(j + 1, QStringLiteral("Keine BEGIN Anweisung für dieses END."));
        } else if (depth == 0) {
            // An empty line at depth 0 is reported and still counted as a statement.
            if (cur.isEmpty())
                findings << zeile(j + 1, QStringLiteral("leere Zeile innerhalb einer DORAND Schleife."));
            ++statements;
        }
    }
}

int CountOccurrences(const QStringList &lines, const QString &what, const TSearchOptions &options)
{
    return CountOccurrences(TStringLines(lines), what, options);
}

int CountOccurrences(const TLineSource &lines, const QString &what, const TSearchOptions &options)
{
    // A line break is no word character and the text searched for holds
    // none, so counting line by line gives the count over the whole text.
    // Lines without the first character cannot hold a match.
    if (what.isEmpty())
        return 0;
    QString buffer;
    int count = 0;
    // CR and LF are excluded because no line holds them. For "[EOF]" the fast path decodes only
    // the lines holding '[' and, with `numbered` false, it skips counting line breaks.
    if (isPlainAscii(what.at(0)) && what.at(0) != u'\n' && what.at(0) != u'\r') {
        lines.forEachLineHolding(
            char(what.at(0).unicode()), buffer,
            [&](qsizetype, QStringView line) { count += CountInText(line.toString(), what, options); }, false);
        return count;
    }
    for (qsizetype i = 0; i < lines.lineCount(); ++i)
        count += CountInText(lines.lineText(i, buffer).toString(), what, options);
    return count;
}

void TScriptChecker::begin(const TLineSource &lines)
{
    ownLines_.reset();
    lines_ = &lines;
    count_ = int(lines.lineCount());
    next_ = 0;
    block_ = TCheckBlock();
}

void TScriptChecker::begin(const QStringList &lines)
{
    auto own = std::make_unique<TStringLines>(lines);
    begin(*own);
    // Moving the unique_ptr keeps the object it points to, so lines_ stays valid. The QStringList
    // itself is still referenced and must outlive the run.
    ownLines_ = std::move(own);
}

QStringList TScriptChecker::BlockSummary(const TCheckBlock &b)
{
    QStringList out;
    // step undoes every surplus ENDIF, so EndIfCount never exceeds IfCount, and a mismatch here
    // can only mean too few ENDIFs.
    if (b.IfCount != b.EndIfCount)
        out << zeile(b.IfLine, QStringLiteral("fehlerhafte IF Konstruktion - Zu wenig Endif"));
    if (b.ForCount != b.EndForCount)
        out << zeile(b.ForLine, b.ForCount > b.EndForCount
                                    ? QStringLiteral("fehlerhafte For Konstruktion - EndFor nicht gefunden")
                                    : QStringLiteral("fehlerhafte For Konstruktion - EndFor ohne For"));
    if (b.WhileCount != b.EndWhileCount)
        out << zeile(b.WhileLine, b.WhileCount > b.EndWhileCount
                                      ? QStringLiteral("fehlerhafte While Konstruktion - EndWhile nicht gefunden")
                                      : QStringLiteral("fehlerhafte While Konstruktion - EndWhile ohne While"));
    return out;
}

QStringList TScriptChecker::step()
{
    QStringList out;
    if (atEnd())
        return out;
    int i = next_;
    const int ln = i + 1;
    const QStringView u = examined(*lines_, i, buffer_);
    TCheckBlock &b = block_;

    // The first letter, as the tests compare it, rules out most of them.
    const char32_t first = u.isEmpty() ? 0 : UpperForKeywords(u[0].unicode());
    if (first == 'I' && begins(u, "IF")) {
        // The run line is taken only when no IF is open. After an ENDIF clears the flag, the next
        // IF records its line again.
        if (b.IfOpen == 0)
            b.IfLine = ln;
        ++b.IfCount;
        b.IfOpen = 1;
    }
    if (first == 'E' && begins(u, "ENDIF")) {
        ++b.EndIfCount;
        b.IfOpen = 0;
        // A surplus ENDIF is reported at once and then taken back, so later IFs still pair up
        // correctly.
        if (b.EndIfCount > b.IfCount) {
            out << zeile(ln, QStringLiteral("fehlerhafte IF Konstruktion - ENDIF ohne IF"));
            --b.EndIfCount;
        }
    }
    // Every FOR-prefixed line is counted first and uncounted afterwards if it is no loop. For
    // example, "FORMAT" gives l = 3 and u[3] = 'M'.
    if (first == 'F' && begins(u, "FOR")) {
        if (b.ForOpen == 0)
            b.ForLine = ln;
        ++b.ForCount;
        b.ForOpen = 1;
        const TForKeyword *kw = &ForKeywords[0];
        size_t best = 0;
        for (const TForKeyword &k : ForKeywords) {
            const size_t len = std::strlen(k.Keyword);
            if (len > best && begins(u, k.Keyword)) {
                best = len;
                kw = &k;
            }
        }
        const int l = kw->Length;
        if (l == 0) {
            --b.ForCount;
            if (b.ForCount == 0)
                b.ForOpen = 0;
        } else if (u.size() < l + 2) {
            out << zeile(ln, QStringLiteral("%1 Anweisung hat kein Argument").arg(QLatin1String(kw->Name)));
        } else if (u[l] != QLatin1Char(' ')) {
            --b.ForCount;
            if (b.ForCount == 0)
                b.ForOpen = 0;
        }
    }
    if (first == 'E' && begins(u, "ENDFOR")) {
        ++b.EndForCount;
        // An ENDFOR with no FOR open takes the run line itself, so a stray ENDFOR is the line that
        // gets reported.
        if (b.ForOpen == 0)
            b.ForLine = ln;
        b.ForOpen = 0;
    }
    if (first == 'W' && begins(u, "WHILE")) {
        if (b.WhileOpen == 0)
            b.WhileLine = ln;
        ++b.WhileCount;
        b.WhileOpen = 1;
        // "WHILE" plus a separator and an argument needs at least seven characters.
        if (u.size() < 7)
            out << zeile(ln, QStringLiteral("While Anweisung hat kein Argument"));
    }
    if (first == 'E' && begins(u, "ENDWHILE")) {
        ++b.EndWhileCount;
        if (b.WhileOpen == 0)
            b.WhileLine = ln;
        b.WhileOpen = 0;
    }
    if (first == 'D' && begins(u, "DORAND"))
        i = CheckDoRand(*lines_, i, out);
    // The summary is appended to this line's findings, and the block is reset for the next section
    // or trigger.
    if (isBlockEnd(u)) {
        out << BlockSummary(b);
        b = TCheckBlock();
    }
    next_ = i + 1;
    return out;
}

QStringList TScriptChecker::finish(const TSearchOptions &options)
{
    // block_ is reported but not reset. Without a prior begin, lines_ is null and only this
    // summary is returned.
    QStringList out = BlockSummary(block_);
    if (lines_) {
        const int eof = CountOccurrences(*lines_, QStringLiteral("[EOF]"), options);
        if (eof == 0)
            out << QStringLiteral("Kein [EOF] am Dateiende gefunden.");
        else if (eof > 1)
            out << QStringLiteral("Hinweis: Zu viel [EOF]. (%1)").arg(eof);
    }
    return out;
}

QStringList CheckScriptLines(const QStringList &lines, const TSearchOptions &options)
{
    return CheckScriptLines(TStringLines(lines), options);
}

QStringList CheckScriptLines(const TLineSource &lines, const TSearchOptions &options)
{
    QStringList findings;
    TScriptChecker c;
    c.begin(lines);
    while (!c.atEnd())
        findings << c.step();
    findings << c.finish(options);
    return findings;
}
