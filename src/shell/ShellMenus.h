#pragma once
// Plain rules behind the window, tools, links and recent-files menus: no
// window needed, so they are tested on their own.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace ShellMenus {

// --- tools menu -------------------------------------------------------------

// The arguments a tool gets from its parameter line: the line is split into
// arguments first, as the user quoted it (KitSplitCommandLine), then in each
// argument "%F" (full file name), "%P" (folder part, up to and including the
// last "\", "/" or ":") and "%D" (file part after it), each without regard
// to case, are replaced.  Any other character, a lone "%" too, is copied.  A
// name thus stays inside its argument whole, whatever it holds (blanks,
// quotes, "$", backslashes): it never adds or splits arguments.  With no
// page open there are no arguments.
QStringList toolArguments(const QString &line, bool pageOpen, const QString &fileName);
// The tool's arguments as the starter's parameter line, quoted so that the
// starter splits it into exactly toolArguments() again.
QString expandToolParams(const QString &line, bool pageOpen, const QString &fileName);

// The slots (1..10) that get a menu entry: those whose program is an
// existing file according to `isFile`.
QList<int> toolSlotsToShow(const std::array<QString, 10> &programs,
                           const std::function<bool(const QString &)> &isFile);

// --- links menu ------------------------------------------------------------

struct LinkRow {
    QString caption;   // "-" for a separator
    QString url;
};
// The five rows of "Hilfe" > "Links", in menu order.
const QList<LinkRow> &linkTable();

// --- window menu -----------------------------------------------------------

// Next and previous page from the selected tab; -1 when there is none.
int nextTabIndex(int tabIndex, int tabCount);
int previousTabIndex(int tabIndex, int tabCount);

// Tiling of `count` windows in `area`: horizontally they lie one above the
// other, each the full width; vertically side by side, each the full
// height.  The last strip takes what the division leaves over.
QList<QRect> tileRects(int count, const QRect &area, bool horizontal);

} // namespace ShellMenus
