#include "editor/BracketBalance.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <type_traits>


namespace {

bool isConditionLine(const QString &line)
{
    static const char *const heads[] = {"IF ", "ELSEIF ", "ELIF ", "WHILE ", "QVAL "};
    // The longest head has seven characters, and upper-casing never
    // shortens: the first seven decide.  ASCII letters are upper-cased here
    // (the caret line is looked at after every key); any other character
    // among them goes the long way.
    const QStringView head = QStringView(line).left(7);
    char ascii[8] = {};
    bool plain = true;
    for (qsizetype i = 0; i < head.size() && plain; ++i) {
        const char16_t u = head[i].unicode();
        plain = u < 128;
        ascii[i] = char(u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u);
    }
    if (plain) {
        const std::string_view up(ascii, size_t(head.size()));
        for (const char *h : heads) {
            if (up.starts_with(h))
                return true;
        }
        return false;
    }
    const QString up = UpperCased(head);
    for (const char *h : heads) {
        if (up.startsWith(QLatin1String(h)))
            return true;
    }
    return false;
}

// One character of a condition line for the counters o and c of "<" and
// ">": false when the line fails there (a comparison sign while they do
// not pair up, or "&&" / "||" with them two or more apart, which else
// levels them).
template <class C>
bool conditionStep(const C *s, qsizetype n, qsizetype i, int &o, int &c)
{
    auto at = [&](qsizetype k) { return k < n ? char16_t(std::make_unsigned_t<C>(s[k])) : char16_t(0); };
    const char16_t ch = at(i);
    const char16_t next = at(i + 1);
    if (o != c) {
        // "==", "<=", "<>", "!=", ">=" (not ">=="), " > " and " < ".
        if ((ch == u'=' && next == u'=') || (ch == u'<' && (next == u'=' || next == u'>'))
            || (ch == u'!' && next == u'='))
            return false;
        if (ch == u'>' && next == u'=' && at(i + 2) != u'=')
            return false;
        if (ch == u' ' && (next == u'>' || next == u'<') && at(i + 2) == u' ')
            return false;
    }
    if ((ch == u'&' && next == u'&') || (ch == u'|' && next == u'|')) {
        if (std::abs(o - c) > 1)
            return false;
        o = c = std::max(o, c);
    }
    return true;
}

} // namespace

bool BracketsBalanced(const QString &lineIn, const QString &open, const QString &close)
{
    const bool cond = open == QLatin1String("<") && isConditionLine(lineIn);
    const QString line = TrimBlanksAndControls(lineIn);
    if (line.isEmpty() || line.startsWith(QLatin1String("//")))
        return true;
    // One-character brackets (all the gutter asks about) compare as
    // characters; this runs on the caret line after every key.
    const bool single = open.size() == 1 && close.size() == 1;
    const QChar openCh = single ? open.at(0) : QChar();
    const QChar closeCh = single ? close.at(0) : QChar();
    int o = 0;
    int c = 0;
    const int n = line.size();
    const char16_t *s = QStringView(line).utf16();
    for (int i = 0; i < n; ++i) {
        const char16_t ch = s[i];
        if (ch == u'/' && i + 1 < n && s[i + 1] == u'/')
            break;
        if (cond && !conditionStep(s, n, i, o, c))
            return false;
        if (single) {
            if (ch == openCh.unicode())
                ++o;
            else if (ch == closeCh.unicode())
                ++c;
        } else {
            const QStringView one(line.constData() + i, 1);
            if (one == open)
                ++o;
            else if (one == close)
                ++c;
        }
        if (!cond && c > o)
            return false;
    }
    if (cond)
        return o == c || o == c + 1 || o == c - 1;
    return o == c;
}

namespace {
// The pass of AllBracketsBalanced over the trimmed line s[0, n): code units
// of UTF-16 or bytes of UTF-8, whose non-ASCII characters are passed over
// alike (in UTF-8 every byte of one is 128 or above).
template <class C>
bool allPairsBalanced(const C *s, qsizetype n, bool cond)
{
    // Per character: bit 0 counts on any line, bit 1 on a condition line
    // (the signs of comparisons and "&&", "||", and the blank of " < ");
    // a bracket also names its pair (bits 2-3: "[", "(", "<", "{") and
    // whether it closes (bit 4).  Every other character is passed over.
    static constexpr auto kinds = [] {
        std::array<unsigned char, 128> t{};
        const char pairs[4][2] = {{'[', ']'}, {'(', ')'}, {'<', '>'}, {'{', '}'}};
        for (unsigned char k = 0; k < 4; ++k) {
            t[size_t(pairs[k][0])] = 3 | k << 2;
            t[size_t(pairs[k][1])] = 3 | k << 2 | 16;
        }
        t['/'] = 3;
        for (char c : {'=', '!', '&', '|', ' '})
            t[size_t(c)] = 2;
        return t;
    }();
    constexpr int Angle = 2;
    int opened[4] = {};
    int closed[4] = {};
    const unsigned char mask = cond ? 2 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = char16_t(std::make_unsigned_t<C>(s[i]));
        if (u >= 128 || !(kinds[u] & mask))
            continue;
        if (u == u'/') {
            if (i + 1 < n && s[i + 1] == C('/'))
                break;
            continue;
        }
        if (cond && !conditionStep(s, n, i, opened[Angle], closed[Angle]))
            return false;
        if (!(kinds[u] & 1))
            continue;   // a sign, no bracket
        const int k = (kinds[u] >> 2) & 3;
        if (!(kinds[u] & 16))
            ++opened[k];
        else if (++closed[k] > opened[k] && !(cond && k == Angle))
            return false;
    }
    for (int k = 0; k < 4; ++k) {
        if (cond && k == Angle) {
            if (std::abs(opened[k] - closed[k]) > 1)
                return false;
        } else if (opened[k] != closed[k]) {
            return false;
        }
    }
    return true;
}
} // namespace

bool AllBracketsBalanced(const QString &lineIn)
{
    // The caret line's glyph is worked out after every key: one pass over
    // the line for the four pairs, each counted as BracketsBalanced counts
    // it (a pair that fails makes the answer false, so the first failure of
    // any pair ends the pass).
    const bool cond = isConditionLine(lineIn);
    const QStringView line = TrimBlanksAndControlsView(lineIn);
    if (line.isEmpty() || line.startsWith(QLatin1String("//")))
        return true;
    return allPairsBalanced(line.utf16(), line.size(), cond);
}

namespace {
// A UTF-8 line without the blanks and control characters at its ends.
QByteArrayView trimmedUtf8(QByteArrayView line)
{
    qsizetype b = 0;
    qsizetype e = line.size();
    while (b < e && static_cast<unsigned char>(line[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= 32)
        --e;
    return line.sliced(b, e - b);
}
} // namespace

bool AllBracketsBalancedUtf8(QByteArrayView lineIn)
{
    // The condition heads lie in the first seven characters: 28 bytes hold
    // them whatever they are.
    const bool cond = isConditionLine(QString::fromUtf8(lineIn.first(std::min<qsizetype>(lineIn.size(), 28))));
    const QByteArrayView line = trimmedUtf8(lineIn);
    if (line.isEmpty() || line.startsWith("//"))
        return true;
    return allPairsBalanced(line.data(), line.size(), cond);
}

namespace {
int glyphOf(const std::function<bool()> &isSection, const std::function<bool()> &balanced,
            const std::function<bool()> &folded, const std::function<void(int step)> &onError,
            const std::function<void(int step)> &probe)
{
    int glyph = GlyphNone;
    auto guarded = [&](int step, auto &&body) {
        try {
            if (probe)
                probe(step);
            body();
        } catch (...) {
            if (onError)
                onError(step);
        }
    };
    guarded(2, [&] {
        if (isSection())
            glyph = GlyphSection;
    });
    guarded(3, [&] {
        if (folded && folded())
            glyph = GlyphFolded;
    });
    guarded(4, [&] {
        if (!balanced())
            glyph = GlyphUnbalanced;
    });
    return glyph;
}
} // namespace

int GutterGlyphFor(const QString &trimmed, const std::function<bool()> &folded,
                   const std::function<void(int step)> &onError,
                   const std::function<void(int step)> &probe)
{
    return glyphOf([&] { return trimmed.startsWith(QLatin1Char('[')) && ContainsSectionKeyword(UpperCased(trimmed)); },
                   [&] { return AllBracketsBalanced(trimmed); }, folded, onError, probe);
}

int GutterGlyphForUtf8(const std::function<QByteArrayView()> &line, const std::function<bool()> &folded,
                       const std::function<void(int step)> &onError,
                       const std::function<void(int step)> &probe)
{
    return glyphOf(
        [&] {
            // Only a header is decoded: the keyword may stand anywhere in it.
            const QByteArrayView trimmed = trimmedUtf8(line());
            return trimmed.startsWith('[') && ContainsSectionKeyword(UpperCased(QString::fromUtf8(trimmed)));
        },
        [&] { return AllBracketsBalancedUtf8(trimmedUtf8(line())); }, folded, onError, probe);
}
