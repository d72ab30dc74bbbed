/*
 * Checks that FtpListing turns FTP directory listing text into entries. parseLine reads one line
 * in either Unix or DOS style, and parse splits a whole listing into lines and keeps only the
 * files and folders. Each call takes a reference day, and a Unix line that shows a time instead of
 * a year gets its year from that day. Lines that are no file or folder, or that cannot be read,
 * come back with kind Other, and parse drops them.
 */
#include "ftp/FtpListing.h"

#include <gtest/gtest.h>

namespace {

// One table row holds the raw line and what parseLine must return for it. For kind Other only the
// kind is checked, so the name, size and date stay empty in those rows.
struct LineCase {
    const char *line;
    FtpListEntry::Kind kind;
    const char *name;
    qint64 size;
    QDate date;
};

// The reference day is fixed so the year of time-stamped lines does not depend on the clock. Dec
// 24 lies after June 10, so that line falls back to 2023, while Jun 11, one day ahead, still stays
// in 2024.
const QDate Today(2024, 6, 10);

// Sizes are qint64 because 3000000000 exceeds a 32-bit int. Two-digit DOS years map 04 to 2004 and
// 99 to 1999, and a DOS <DIR> line has size 0. A month such as Foo, or a DOS date 13-45, makes the
// line Other rather than giving a guessed date.
const LineCase lineCases[] = {
    // Unix, dates with a year.
    {"drwxr-xr-x   2 user  group     4096 Mar  5  2004 scripts", FtpListEntry::Folder, "scripts", 4096, {2004, 3, 5}},
    {"-rw-r--r--   1 user  group     1536 Mar  5  2004 npc.scp", FtpListEntry::File, "npc.scp", 1536, {2004, 3, 5}},
    // Recent dates carry a time: this year unless that lies ahead.
    {"-rw-r--r--   1 user  group       10 Mar  5 14:30 a.scp", FtpListEntry::File, "a.scp", 10, {2024, 3, 5}},
    {"-rw-r--r--   1 user  group       10 Dec 24 10:00 b.scp", FtpListEntry::File, "b.scp", 10, {2023, 12, 24}},
    {"-rw-r--r--   1 user  group       10 Jun 11 01:00 c.scp", FtpListEntry::File, "c.scp", 10, {2024, 6, 11}},
    // Names keep their blanks; owner and group may be missing or numeric.
    {"-rw-r--r--   1 user  group       7 Jan 01  2020 my  file .scp", FtpListEntry::File, "my  file .scp", 7, {2020, 1, 1}},
    {"-rw-r--r-- 1 ftp 1536 Mar 5 2004 nogroup.scp", FtpListEntry::File, "nogroup.scp", 1536, {2004, 3, 5}},
    {"-rw-r--r--+  1 1000 1000 3000000000 Mar 5 2004 big.scp", FtpListEntry::File, "big.scp", 3000000000LL, {2004, 3, 5}},
    {"drwxr-xr-x   2 user  group     4096 Mar  5  2004 ..", FtpListEntry::Folder, "..", 4096, {2004, 3, 5}},
    // Links and other kinds are no entries.
    {"lrwxrwxrwx   1 user  group        7 Mar  5  2004 link.scp -> npc.scp", FtpListEntry::Other, "", 0, {}},
    {"crw-rw-rw-   1 root  root    1,   3 Mar  5  2004 null", FtpListEntry::Other, "", 0, {}},
    {"prw-r--r--   1 user  group        0 Mar  5  2004 fifo", FtpListEntry::Other, "", 0, {}},
    {"total 12", FtpListEntry::Other, "", 0, {}},
    {"", FtpListEntry::Other, "", 0, {}},
    {"-rw-r--r--   1 user  group     1536 Foo  5  2004 x.scp", FtpListEntry::Other, "", 0, {}},
    // DOS style of Windows servers.
    {"03-05-04  02:30PM       <DIR>          scripts", FtpListEntry::Folder, "scripts", 0, {2004, 3, 5}},
    {"03-05-04  02:30PM                 1536 npc.scp", FtpListEntry::File, "npc.scp", 1536, {2004, 3, 5}},
    {"12-31-99  11:59AM                   12 old file.scp", FtpListEntry::File, "old file.scp", 12, {1999, 12, 31}},
    {"03-05-2004  14:30                 1536 npc2.scp", FtpListEntry::File, "npc2.scp", 1536, {2004, 3, 5}},
    {"13-45-04  02:30PM                 1536 bad.scp", FtpListEntry::Other, "", 0, {}},
};

} // namespace

TEST(FtpListing, LinesOfBothStyles)
{
    for (const LineCase &c : lineCases) {
        SCOPED_TRACE(c.line);
        // Each line is parsed on its own against the fixed day, and SCOPED_TRACE puts the raw line
        // into every failure message of this round.
        const FtpListEntry e = FtpListing::parseLine(QString::fromUtf8(c.line), Today);
        EXPECT_EQ(e.kind, c.kind);
        // An Other entry carries no meaningful fields, so comparing them would test nothing.
        if (c.kind == FtpListEntry::Other)
            continue;
        EXPECT_EQ(e.name, QString::fromUtf8(c.name));
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.date, c.date);
    }
}

TEST(FtpListing, LeapDayWithTimeFindsItsYear)
{
    const FtpListEntry e =
        FtpListing::parseLine(QStringLiteral("-rw-r--r-- 1 u g 5 Feb 29 10:00 leap.scp"), QDate(2023, 6, 1));
    // Feb 29 cannot lie in 2023, 2022 or 2021, so the first earlier year that has that day, 2020,
    // is expected.
    EXPECT_EQ(e.date, QDate(2020, 2, 29));
}

TEST(FtpListing, WholeListingSkipsWhatIsNoEntry)
{
    const QString listing = QStringLiteral(
        "total 3\r\n"
        "drwxr-xr-x   2 u g 4096 Mar  5  2004 scripts\r\n"
        "lrwxrwxrwx   1 u g    7 Mar  5  2004 link.scp -> npc.scp\r\n"
        "-rw-r--r--   1 u g 1536 Mar  5  2004 npc.scp\r\n"
        "\r\n"
        "-rw-r--r--   1 u g   11 Mar  5  2004 last.scp");
    // The last line has no line end and still counts. The total line, the link and the empty line
    // are dropped, and the rest keep their order.
    const QList<FtpListEntry> entries = FtpListing::parse(listing, Today);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].name, QStringLiteral("scripts"));
    EXPECT_EQ(entries[1].name, QStringLiteral("npc.scp"));
    EXPECT_EQ(entries[2].name, QStringLiteral("last.scp"));
}

TEST(FtpListing, LineBreaksInsideNamesStayInTheName)
{
    // Fixed prefixes up to the name, so each case only varies what follows them.
    const QString unix = QStringLiteral("-rw-r--r--   1 u g    5 Mar  5  2004 ");
    const QString dos = QStringLiteral("03-05-04  02:30PM                    5 ");
    struct Case {
        const char *title;
        QString listing;
        QStringList names;
    };
    // With CR LF line ends only the pair ends a line, so cr followed by CR LF gives the name cr,
    // while a lone CR or LF stays inside a name. A NUL stays in the name too. When the listing
    // ends lines with LF alone, CR stays part of the name, even twice in a row.
    const Case cases[] = {
        {"CR LF lines keep a lone CR and a lone LF",
         unix + "cr\rinside.scp\r\n" + unix + "lf\nname.scp\r\n" + unix + "cr\r\n" + dos + "dos\rname.scp\r\n",
         {"cr\rinside.scp", "lf\nname.scp", "cr", "dos\rname.scp"}},
        {"a NUL stays", unix + QStringLiteral("nul") + QChar(0) + QStringLiteral("x.scp\r\n"),
         {QStringLiteral("nul") + QChar(0) + QStringLiteral("x.scp")}},
        {"LF lines keep a CR", unix + "cr\rinside.scp\n" + unix + "end\r\rx\n", {"cr\rinside.scp", "end\r\rx"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QStringList names;
        for (const FtpListEntry &e : FtpListing::parse(c.listing, Today))
            names << e.name;
        EXPECT_EQ(names, c.names);
    }
}
