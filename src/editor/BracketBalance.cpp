#include "editor/BracketBalance.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>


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
    const QChar *s = line.constData();
    auto at = [&](int i) { return i < n ? s[i] : QChar(); };
    for (int i = 0; i < n; ++i) {
        const QChar ch = s[i];
        const QChar next = at(i + 1);
        if (ch == u'/' && next == u'/')
            break;
        if (cond) {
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
        }
        if (single) {
            if (ch == openCh)
                ++o;
            else if (ch == closeCh)
                ++c;
        } else {
            const QStringView one(s + i, 1);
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
    int so = 0, sc = 0;   // [ ]
    int ro = 0, rc = 0;   // ( )
    int ao = 0, ac = 0;   // < >
    int co = 0, cc = 0;   // { }
    // The characters that count: brackets and "/" always, on a condition
    // line also the signs of comparisons and "&&", "||" (and the blank
    // before " < ", " > "); every other character is passed over.
    static constexpr auto counts = [] {
        std::array<unsigned char, 128> t{};
        for (char c : {'[', ']', '(', ')', '<', '>', '{', '}', '/'})
            t[size_t(c)] = 3;
        for (char c : {'=', '!', '&', '|', ' '})
            t[size_t(c)] = 2;
        return t;
    }();
    const unsigned char mask = cond ? 2 : 1;
    const qsizetype n = line.size();
    const char16_t *s = line.utf16();
    auto at = [&](qsizetype i) { return i < n ? s[i] : char16_t(0); };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u >= 128 || !(counts[u] & mask))
            continue;
        if (u == u'/' && at(i + 1) == u'/')
            break;
        if (cond) {
            const char16_t next = at(i + 1);
            if (ao != ac) {
                if ((u == u'=' && next == u'=') || (u == u'<' && (next == u'=' || next == u'>'))
                    || (u == u'!' && next == u'='))
                    return false;
                if (u == u'>' && next == u'=' && at(i + 2) != u'=')
                    return false;
                if (u == u' ' && (next == u'>' || next == u'<') && at(i + 2) == u' ')
                    return false;
            }
            if ((u == u'&' && next == u'&') || (u == u'|' && next == u'|')) {
                if (std::abs(ao - ac) > 1)
                    return false;
                ao = ac = std::max(ao, ac);
            }
        }
        switch (u) {
        case u'[': ++so; break;
        case u']':
            if (++sc > so)
                return false;
            break;
        case u'(': ++ro; break;
        case u')':
            if (++rc > ro)
                return false;
            break;
        case u'{': ++co; break;
        case u'}':
            if (++cc > co)
                return false;
            break;
        case u'<': ++ao; break;
        case u'>':
            if (++ac > ao && !cond)
                return false;
            break;
        default: break;
        }
    }
    if (so != sc || ro != rc || co != cc)
        return false;
    if (cond)
        return ao == ac || ao == ac + 1 || ao == ac - 1;
    return ao == ac;
}

int GutterGlyphFor(const QString &trimmed, const std::function<bool()> &folded,
                   const std::function<void(int step)> &onError,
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
        if (trimmed.startsWith(QLatin1Char('[')) && ContainsSectionKeyword(UpperCased(trimmed)))
            glyph = GlyphSection;
    });
    guarded(3, [&] {
        if (folded && folded())
            glyph = GlyphFolded;
    });
    guarded(4, [&] {
        if (!AllBracketsBalanced(trimmed))
            glyph = GlyphUnbalanced;
    });
    return glyph;
}
