#include "editor/BracketBalance.h"

#include "language/SectionKeywords.h"
#include "base/Strings.h"

#include <QStringView>
#include <algorithm>
#include <cstdlib>

std::function<void(int step)> GutterStepProbe;

namespace {

bool startsAt(const QString &s, int i, QLatin1String what)
{
    return QStringView(s).mid(i).startsWith(what);
}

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
    int o = 0;
    int c = 0;
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        if (startsAt(line, i, QLatin1String("//")))
            break;
        if (cond) {
            if (o != c && (startsAt(line, i, QLatin1String("==")) || startsAt(line, i, QLatin1String("<="))
                           || startsAt(line, i, QLatin1String("<>")) || startsAt(line, i, QLatin1String("!="))))
                return false;
            if (o != c && startsAt(line, i, QLatin1String(">=")) && !startsAt(line, i + 2, QLatin1String("=")))
                return false;
            if (o != c && (startsAt(line, i, QLatin1String(" > ")) || startsAt(line, i, QLatin1String(" < "))))
                return false;
            if (startsAt(line, i, QLatin1String("&&")) || startsAt(line, i, QLatin1String("||"))) {
                if (std::abs(o - c) > 1)
                    return false;
                o = c = std::max(o, c);
            }
        }
        const QStringView ch = QStringView(line).mid(i, 1);
        if (ch == open)
            ++o;
        else if (ch == close)
            ++c;
        if (!cond && c > o)
            return false;
    }
    if (cond)
        return o == c || o == c + 1 || o == c - 1;
    return o == c;
}

int GutterGlyphFor(const QString &trimmed, const std::function<bool()> &folded,
                   const std::function<void(int step)> &onError)
{
    int glyph = GlyphNone;
    auto guarded = [&](int step, auto &&body) {
        try {
            if (GutterStepProbe)
                GutterStepProbe(step);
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
        static const char *const pairs[4][2] = {{"[", "]"}, {"(", ")"}, {"<", ">"}, {"{", "}"}};
        for (const auto &p : pairs) {
            if (!BracketsBalanced(trimmed, QString::fromLatin1(p[0]), QString::fromLatin1(p[1]))) {
                glyph = GlyphUnbalanced;
                break;
            }
        }
    });
    return glyph;
}
