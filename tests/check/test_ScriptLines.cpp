// Splitting editor text into the lines the script jobs work on.

#include "check/ScriptLines.h"

#include <gtest/gtest.h>

// SplitScriptLines returns the Lines and Ends lists side by side. Each of CRLF, LF and CR ends a
// line, and a last line without an end gets "". A line end at the very end adds no empty line, so
// "" gives no lines at all.
TEST(ScriptLines, SplitKeepsEveryLineEnd)
{
    struct Case {
        QString text;
        QStringList lines;
        QStringList ends;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {""}},
        {"a\r\n", {"a"}, {"\r\n"}},
        {"\n", {""}, {"\n"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"\r\n", "\n", "\r", ""}},
        {"a\n\r\nb\n", {"a", "", "b"}, {"\n", "\r\n", "\n"}},
        {"\r\r", {"", ""}, {"\r", "\r"}},
        {"a\r", {"a"}, {"\r"}},
        {"\r\n\r", {"", ""}, {"\r\n", "\r"}},
    };
    for (const Case &c : cases) {
        const TScriptLines r = SplitScriptLines(c.text);
        EXPECT_EQ(r.Lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(r.Ends, c.ends) << c.text.toStdString();
        // Joining each line with its end must give back the input exactly, which proves no
        // character is lost or added.
        QString joined;
        for (qsizetype i = 0; i < r.Lines.size(); ++i)
            joined += r.Lines[i] + r.Ends[i];
        EXPECT_EQ(joined, c.text);
    }
}
