/*
 * Pure helpers for the shell's menus: tool parameter expansion, which tool slots appear, the fixed
 * links table, stepping between tabs and tiling windows. None of them keeps state apart from the
 * link table, which is built once on its first call.
 */
#include "shell/ShellMenus.h"

#include "base/Paths.h"
#include "uikit/KitStarter.h"

namespace ShellMenus {

namespace {
// The placeholders of one argument replaced.
QString expandPlaceholders(const QString &arg, const QString &fileName, const QString &folder, const QString &name)
{
    QString out;
    out.reserve(arg.size() + fileName.size());
    qsizetype i = 0;
    while (i < arg.size()) {
        // The letter after '%' is upper-cased before the compare, so "%f" and "%F" both take the
        // file name. A '%' as the last character fails this test and is copied below.
        if (arg.at(i) == QLatin1Char('%') && i + 1 < arg.size()) {
            const QChar k = arg.at(i + 1).toUpper();
            if (k == QLatin1Char('F')) {
                out += fileName;
                i += 2;
                continue;
            }
            if (k == QLatin1Char('P')) {
                out += folder;
                i += 2;
                continue;
            }
            if (k == QLatin1Char('D')) {
                out += name;
                i += 2;
                continue;
            }
        }
        // An unknown pair such as "%X" copies only the '%' here; the 'X' is copied on the next
        // pass.
        out += arg.at(i);
        ++i;
    }
    return out;
}
} // namespace

QStringList toolArguments(const QString &line, bool pageOpen, const QString &fileName)
{
    if (!pageOpen)
        return {};
    const QString folder = FolderPrefix(fileName);
    const QString name = FilePart(fileName);
    // Splitting before expanding is what keeps a name with blanks or quotes inside one argument.
    QStringList args = KitSplitCommandLine(line);
    for (QString &a : args)
        a = expandPlaceholders(a, fileName, folder, name);
    return args;
}

QString expandToolParams(const QString &line, bool pageOpen, const QString &fileName)
{
    return KitJoinCommandLine(toolArguments(line, pageOpen, fileName));
}

QList<int> toolSlotsToShow(const std::array<QString, 10> &programs,
                           const std::function<bool(const QString &)> &isFile)
{
    QList<int> shown;
    for (int i = 0; i < 10; ++i) {
        const QString &p = programs[size_t(i)];
        // An empty isFile shows no slot at all; programs[0] becomes slot 1.
        if (!p.isEmpty() && isFile && isFile(p))
            shown << i + 1;
    }
    return shown;
}

const QList<LinkRow> &linkTable()
{
    // Help for scripters: the game's own site, a separator, and three
    // community references on items, creatures and the game's mechanics.
    static const QList<LinkRow> rows = {
        {QStringLiteral("Ultima Online Homepage"), QStringLiteral("https://uo.com/")},
        {QStringLiteral("-"), QString()},
        {QStringLiteral("UOGuide Wiki"), QStringLiteral("https://www.uoguide.com/")},
        {QStringLiteral("UO Stratics"), QStringLiteral("https://uo.stratics.com/")},
        {QStringLiteral("UO Wiki (Fandom)"), QStringLiteral("https://ultimaonline.fandom.com/")},
    };
    return rows;
}

int nextTabIndex(int tabIndex, int tabCount)
{
    const int next = tabIndex + 1;
    // With 3 tabs, tabIndex 2 gives -1, and so does tabIndex -1 (nothing selected).
    return (tabIndex >= 0 && next < tabCount) ? next : -1;
}

int previousTabIndex(int tabIndex, int tabCount)
{
    const int prev = tabIndex - 1;
    // tabIndex 0 gives -1; an index past the end, such as 5 with 3 tabs, also gives -1, since 4 is
    // not below 3.
    return (prev >= 0 && prev < tabCount) ? prev : -1;
}

QList<QRect> tileRects(int count, const QRect &area, bool horizontal)
{
    QList<QRect> out;
    if (count <= 0 || area.isEmpty())
        return out;
    const int total = horizontal ? area.height() : area.width();
    // Integer division: a height of 100 in 3 strips gives step 33, so the strips are 33, 33 and 34
    // (the last takes 100 - 66).
    const int step = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        const int len = (i == count - 1) ? total - start : step;
        if (horizontal)
            out << QRect(area.left(), area.top() + start, area.width(), len);
        else
            out << QRect(area.left() + start, area.top(), len, area.height());
    }
    return out;
}

} // namespace ShellMenus
