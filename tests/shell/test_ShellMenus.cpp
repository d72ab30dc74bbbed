// Rules behind the tools, links and window menus, without a window.

#include "shell/ShellMenus.h"
#include "uikit/KitStarter.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ShellMenus;

TEST(ToolArguments, Placeholders)
{
    struct Case {
        const char *line;
        const char *file;
        QStringList expected;
    };
    const Case cases[] = {
        // Upper and lower case placeholders.
        {"-f %F -d %P -n %d", "/scripts/items.scp", {"-f", "/scripts/items.scp", "-d", "/scripts/", "-n", "items.scp"}},
        {"%f|%p|%D", "/scripts/items.scp", {"/scripts/items.scp|/scripts/|items.scp"}},
        // A backslash is part of a Linux name, never a folder's end.
        {"[%P][%D]", "/home/u/back\\slash.scp", {"[/home/u/][back\\slash.scp]"}},
        {"[%P][%D]", "/home/u/ord\\ner/a.scp", {"[/home/u/ord\\ner/][a.scp]"}},
        {"[%P][%D]", "C:\\scripts\\items.scp", {"[][C:\\scripts\\items.scp]"}},
        {"%P%D", "/home/u/scp/npc.scp", {"/home/u/scp/npc.scp"}},
        {"%p", "/home/u/scp/npc.scp", {"/home/u/scp/"}},
        // ":" belongs to the name (Linux names may hold it).
        {"[%P][%D]", "C:items.scp", {"[][C:items.scp]"}},
        // No folder at all.
        {"[%P][%D]", "unbekannt.scp", {"[][unbekannt.scp]"}},
        // A lone "%" at the end, and "%" before other characters, stay.
        {"100%", "a.scp", {"100%"}},
        {"%x %% %", "a.scp", {"%x", "%%", "%"}},
        {"%%F", "a.scp", {"%a.scp"}},
        // The user's own quoting groups; a name stays one argument with or
        // without quotes around it.
        {"\"%F\" %F", "/a b/c d.scp", {"/a b/c d.scp", "/a b/c d.scp"}},
        {"\"-o %P\" --name=%D", "/a b/c d.scp", {"-o /a b/", "--name=c d.scp"}},
        {"", "a.scp", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolArguments(QString::fromUtf8(c.line), true, QString::fromUtf8(c.file)), c.expected)
            << c.line << " / " << c.file;
}

// Whatever a file name holds, it reaches the tool as the one argument its
// placeholder stands in: quotes, blanks, "$", backslashes and names from a
// server's listing never add, drop or split arguments.
TEST(ToolArguments, NamesStayWhole)
{
    const char *names[] = {
        "/home/u/x\" --evil \"y.scp",
        "/srv/a\" -x \"b.scp",
        "a\" -x \"b.scp",                 // a name from an FTP listing, no folder
        "/home/u/mein script.scp",
        "/home/u/$(rm -rf ~).scp",
        "/home/u/$HOME `id` ;|&.scp",
        "/home/u/back\\slash\\.scp",
        "/home/u/ends in backslash\\",
        "/home/u/quote at end\"",
        "/home/u/\\\"mixed\\\\\"\\ \t tab.scp",
        "/home/u/'single' \"\"double\"\".scp",
        "/home/u/\u00fcml\u00e4ut \u20ac.scp",
        "/home/u/  leading and trailing  ",
        "/\"/\" \"",
    };
    for (const char *n : names) {
        const QString file = QString::fromUtf8(n);
        // Only "/" ends a folder; a backslash is part of the name.
        const QString folder = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
        const QString name = file.mid(folder.size());
        const QStringList args = toolArguments(QStringLiteral("-f \"%F\" -d %P -n %D --x=\"%d\" -v"), true, file);
        EXPECT_EQ(args, (QStringList{QStringLiteral("-f"), file, QStringLiteral("-d"), folder, QStringLiteral("-n"), name,
                                     QStringLiteral("--x=") + name, QStringLiteral("-v")}))
            << n;
        // The starter splits the parameter line into the same arguments.
        EXPECT_EQ(KitSplitCommandLine(expandToolParams(QStringLiteral("-f \"%F\" -d %P -n %D --x=\"%d\" -v"), true, file)),
                  args)
            << n;
    }
}

TEST(ToolArguments, PlainNamesGiveThePlainLine)
{
    EXPECT_EQ(expandToolParams(QStringLiteral("-f %F -d %P -n %d"), true, QStringLiteral("/scripts/items.scp")),
              QStringLiteral("-f /scripts/items.scp -d /scripts/ -n items.scp"));
    EXPECT_EQ(expandToolParams(QStringLiteral("%F"), true, QStringLiteral("/a b/c.scp")), QStringLiteral("\"/a b/c.scp\""));
}

TEST(ToolArguments, NoPageGivesNothing)
{
    EXPECT_TRUE(toolArguments(QStringLiteral("%F"), false, QString()).isEmpty());
    EXPECT_EQ(expandToolParams(QStringLiteral("%F"), false, QString()), QString());
    EXPECT_EQ(expandToolParams(QStringLiteral("-v --fest"), false, QStringLiteral("/x/a.scp")), QString());
}

TEST(ToolSlots, OnlyExistingProgramsKeepTheirNumbers)
{
    std::array<QString, 10> prg;
    prg[0] = QStringLiteral("/bin/eins");
    prg[1] = QString();                       // empty slot
    prg[2] = QStringLiteral("/bin/drei");
    prg[3] = QStringLiteral("C:\\");          // a folder: no file
    prg[9] = QStringLiteral("/bin/zehn");
    const QSet<QString> files = {QStringLiteral("/bin/eins"), QStringLiteral("/bin/drei"), QStringLiteral("/bin/zehn")};
    const QList<int> slots_ = toolSlotsToShow(prg, [&](const QString &p) { return files.contains(p); });
    EXPECT_EQ(slots_, (QList<int>{1, 3, 10}));
    EXPECT_TRUE(toolSlotsToShow(std::array<QString, 10>{}, [](const QString &) { return true; }).isEmpty());
}

TEST(LinkTable, FiveRowsWithSeparatorSecond)
{
    const QList<LinkRow> &rows = linkTable();
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 1) {
            EXPECT_EQ(rows[i].caption, QStringLiteral("-"));
            continue;
        }
        EXPECT_FALSE(rows[i].caption.isEmpty());
        EXPECT_NE(rows[i].caption, QStringLiteral("-"));
        EXPECT_TRUE(rows[i].url.startsWith(QStringLiteral("https://"))) << rows[i].url.toStdString();
    }
}

TEST(TabNavigation, NextAndPrevious)
{
    struct Case {
        int index, count, next, prev;
    };
    const Case cases[] = {
        {-1, 0, -1, -1}, {0, 1, -1, -1}, {0, 3, 1, -1}, {1, 3, 2, 0}, {2, 3, -1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(nextTabIndex(c.index, c.count), c.next) << c.index << "/" << c.count;
        EXPECT_EQ(previousTabIndex(c.index, c.count), c.prev) << c.index << "/" << c.count;
    }
}

TEST(TileRects, StripsCoverTheArea)
{
    const QRect area(0, 0, 100, 50);
    const QList<QRect> h = tileRects(3, area, true);
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0], QRect(0, 0, 100, 16));
    EXPECT_EQ(h[1], QRect(0, 16, 100, 16));
    EXPECT_EQ(h[2], QRect(0, 32, 100, 18));  // the rest goes to the last
    const QList<QRect> v = tileRects(2, area, false);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0], QRect(0, 0, 50, 50));
    EXPECT_EQ(v[1], QRect(50, 0, 50, 50));
    EXPECT_TRUE(tileRects(0, area, true).isEmpty());
    EXPECT_TRUE(tileRects(2, QRect(), true).isEmpty());
}
