#include "editor/BracketBalance.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <QStringView>
#include <algorithm>
#include <cstdlib>


namespace {

bool isConditionLine(const QString &line)
{
    // The longest head has seven characters, and upper-casing never
    // shortens: the first seven decide.
    const QString up = UpperCased(QStringView(line).left(7));
    static const char *const heads[] = {"IF ", "ELSEIF ", "ELIF ", "WHILE ", "QVAL "};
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
        static const QString pairs[4][2] = {{QStringLiteral("["), QStringLiteral("]")},
                                            {QStringLiteral("("), QStringLiteral(")")},
                                            {QStringLiteral("<"), QStringLiteral(">")},
                                            {QStringLiteral("{"), QStringLiteral("}")}};
        for (const auto &p : pairs) {
            if (!BracketsBalanced(trimmed, p[0], p[1])) {
                glyph = GlyphUnbalanced;
                break;
            }
        }
    });
    return glyph;
}
