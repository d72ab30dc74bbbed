/*
 * Checks the completion helpers against tables of inputs and expected results: the token before
 * the caret, quick-insert expansion, prefix filtering, all-in-one value lookup, the auto-VV check
 * and the word hint shown after a trigger. Each table row is checked in its own loop pass, and its
 * text is streamed into the failure message so that a failing row names itself.
 */
#include "language/CompletionLogic.h"

#include <gtest/gtest.h>

TEST(CompletionLogic, TokenBeforeCaret)
{
    // The token runs back from the caret column to the last character found in `chars`. For "abc
    // def" at column 5 with " ", that gives "d". A caret past the end, such as 99 on "abc", takes
    // the whole line.
    struct { const char *line; int col; const char *chars; const char *token; } cases[] = {
        {"SERV.NEWITEM i_go", 17, " .", "i_go"},
        {"SERV.", 5, ".=<>()[] ", ""},
        {"SERV.NE", 7, ".=<>()[] ", "NE"},
        {"abc", 3, " ", "abc"},
        {"abc def", 5, " ", "d"},
        {"x=i_", 4, "=()[]. ", "i_"},
        {"", 0, " ", ""},
        {"abc", 99, " ", "abc"},  // caret beyond the line
    };
    for (const auto &c : cases)
        EXPECT_EQ(TokenBeforeCaret(QString::fromLatin1(c.line), c.col, QString::fromLatin1(c.chars)),
                  QString::fromLatin1(c.token)) << c.line;
}

TEST(CompletionLogic, QuickInsertTable)
{
    // Each shortcut is followed by its text lines, each marked by a leading "=". For "ife", the
    // two lines after it lose their "=" and are joined by a newline into "IF <ARGN>\nENDIF".
    // "empty" has no "=" line after it, so it is found with empty text.
    const QStringList list = {"ife", "=IF <ARGN>", "=ENDIF", "itm", "=[ITEMDEF i_]", "=ID=", "empty", "other",
                              "=x"};
    struct { const char *token; bool ok; const char *text; } cases[] = {
        {"ife", true, "IF <ARGN>\nENDIF"},
        {"IFE", true, "IF <ARGN>\nENDIF"},  // any case
        {"itm", true, "[ITEMDEF i_]\nID="},
        {"empty", true, ""},                // entry without text lines
        {"if", false, ""},                  // no lookup when not exact
        {"=ENDIF", false, ""},              // text lines are no shortcuts
        {"", false, ""},
    };
    for (const auto &c : cases) {
        QString t;
        EXPECT_EQ(QuickInsertText(list, QString::fromLatin1(c.token), &t), c.ok) << c.token;
        // The text is compared only for hits, because the table makes no claim about `t` after a
        // miss.
        if (c.ok) {
            EXPECT_EQ(t, QString::fromLatin1(c.text)) << c.token;
        }
    }
}

TEST(CompletionLogic, FilterAndValues)
{
    const QStringList keys = {"NAME", "name2", "ID", "NEWITEM"};
    // The prefix is matched regardless of case, so "na" picks "NAME" and "name2". `indexes` gives
    // their positions 0 and 1 in `keys`, and an empty prefix keeps every key.
    const FilteredList f = FilterByPrefix(keys, QStringLiteral("na"));
    EXPECT_EQ(f.items, QStringList({"NAME", "name2"}));
    EXPECT_EQ(f.indexes, QList<int>({0, 1}));
    EXPECT_EQ(FilterByPrefix(keys, QString()).items, keys);

    // `display` and `insert` are parallel lists. "NAME" appears twice, and the lookup returns the
    // insert text of the first one, not "second".
    const QStringList display = {"NAME", "ID", "NAME"};
    const QStringList insert = {"NAME=<SRC.NAME>", "ID=0x", "second"};
    QString v;
    EXPECT_TRUE(AllInOneValue(display, insert, QStringLiteral("ID"), &v));
    EXPECT_EQ(v, QStringLiteral("ID=0x"));
    EXPECT_TRUE(AllInOneValue(display, insert, QStringLiteral("NAME"), &v));
    EXPECT_EQ(v, QStringLiteral("NAME=<SRC.NAME>"));
    EXPECT_FALSE(AllInOneValue(display, insert, QStringLiteral("NOPE"), &v));
    // "B" sits at index 1 of the display list, but the insert list has no entry there, so the
    // lookup fails.
    EXPECT_FALSE(AllInOneValue({"A", "B"}, {"a"}, QStringLiteral("B"), &v));  // lists out of step

    // A token is allowed only when it equals one of the entries, ignoring case. "i" is not enough
    // to match "i_", and an empty list allows nothing.
    const QStringList defs = {"i_", "c_", "spell_"};
    EXPECT_TRUE(AutoVVAllowed(defs, QStringLiteral("I_")));
    EXPECT_TRUE(AutoVVAllowed(defs, QStringLiteral("spell_")));
    EXPECT_FALSE(AutoVVAllowed(defs, QStringLiteral("x_")));
    EXPECT_FALSE(AutoVVAllowed(defs, QStringLiteral("i")));
    EXPECT_FALSE(AutoVVAllowed({}, QStringLiteral("i_")));
}

struct HintCase {
    const char *name;
    const char *line;     // caret line, caret right behind it
    QStringList keywords;
    QStringList texts;
    bool shown;
    const char *text;
};

TEST(CompletionLogic, WordHintTable)
{
    // Each hint entry starts with the keyword and the trigger. The text between the first
    // parentheses becomes the first hint line, and each "&(...)" adds a further line without its
    // parentheses. An entry with a blank before "(" or a word in front of the keyword is not used.
    const HintCase cases[] = {
        {"two lines", "  x func(", {"FUNC"}, {"FUNC(a,b)&(Does a thing)"}, true, "a,b\nDoes a thing"},
        {"& text not in parentheses", " func(", {"FUNC"}, {"FUNC(a,b)&Does thing"}, true, "a,b\n&Does thing"},
        {"empty parentheses", " func(", {"FUNC"}, {"FUNC()&(x)"}, true, "&\nx"},
        {"no & at all", "func(", {"FUNC"}, {"FUNC(a, b)"}, true, "a, b"},
        {"several & lines", "x=func(", {"FUNC"}, {"FUNC(a)&(one)&(two)"}, true, "a\none\ntwo"},
        {"unknown word", " funk(", {"FUNC"}, {"FUNC(a)"}, false, ""},
        {"entry does not start with keyword and trigger", " func(", {"FUNC"}, {"FUNC (a)", "X FUNC(a)"},
         false, ""},
        {"first matching entry wins", " f(", {"F", "F"}, {"F(first)", "F(second)"}, true, "first"},
        {"entry of an empty keyword at line start", "(", {""}, {"(x)"}, true, "x"},
        {"empty lists", "func(", {}, {}, false, ""},
    };
    for (const auto &c : cases) {
        const QString line = QString::fromLatin1(c.line);
        QString t;
        // `line.size() + 1` is the caret column right behind the line, so the word just before the
        // trailing "(" is the one looked up.
        EXPECT_EQ(WordHintText(line, line.size() + 1, c.keywords, c.texts, QStringLiteral("("), &t), c.shown)
            << c.name;
        if (c.shown) {
            EXPECT_EQ(t, QString::fromLatin1(c.text)) << c.name;
        }
    }
}
