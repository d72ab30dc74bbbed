/*
 * Tests how TKitStarter splits and quotes command lines, starts programs and documents, reports
 * failures and watches started programs until they end. A fixture builds a temporary folder tree
 * with scripts, a fake desktop opener that logs each call, and a PATH chosen per case, then
 * restores PATH afterwards. Each test configures a starter, calls Execute and checks three things:
 * the result number, the order of the OnBeforeStart, OnError, OnAfterStart and OnFinished events,
 * and what the started script or opener wrote. Further tests cover the end-of-process watch,
 * handle cleanup, timed auto start and storing the settings as component text.
 */
#include "KitEventWait.h"

#include "uikit/KitDateTime.h"
#include "uikit/KitStarter.h"
#include "uikit/KitStreaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process handles this test process holds open.
int openProcessHandles()
{
    // Counts entries of /proc/self/fd whose link target names a pidfd, so a test can see how many
    // process handles are open. readlink does not terminate its output, so the buffer starts
    // zeroed and the length it returns bounds the text.
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char target[256] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        const ssize_t len = ::readlink(link.constData(), target, sizeof target - 1);
        if (len > 0 && QByteArray(target, int(len)).contains("pidfd"))
            ++n;
    }
    return n;
}

// A process keeps its /proc entry until it is reaped, even as a zombie, so a missing entry means
// it has ended and been collected.
bool processExists(qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

// A temporary folder with a few files, a fake desktop opener and a PATH
// the test chooses.  The opener writes the number of its arguments, the
// first of them and its working folder to opened.log.
class KitStarterTest : public ::testing::Test
{
protected:
    // An ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // PATH is saved before usePath changes it, so TearDown can restore the original.
        oldPath = qgetenv("PATH");
        // The canonical path is used so folder names built here match the working folders the
        // scripts print.
        root = QDir(dir.path()).canonicalPath();
        QDir(root).mkpath(QStringLiteral("bin"));
        QDir(root).mkpath(QStringLiteral("work/sub"));
        QDir(root).mkpath(QStringLiteral("empty"));
        write(QStringLiteral("work/plain.txt"), "just text\n", false);
        // A document with the execute bit, as files on a Windows partition have.
        write(QStringLiteral("work/notes.scp"), "[ITEM 1]\n", true);
        // ELF magic followed by zeros: an executable the system cannot load, expected to give
        // result 11.
        write(QStringLiteral("work/broken"), QByteArray("\x7f" "ELF", 4) + QByteArray(60, '\0'), true);
        // The script names an interpreter that does not exist; starting it is expected to give
        // result 2.
        write(QStringLiteral("work/badinterp.sh"), "#!/nonexistent/shell\n", true);
        // Each call of the fake opener appends one line "$#|$1|$(pwd)" to the log, so a test sees
        // the argument count, the first argument and the folder it ran in.
        write(QStringLiteral("bin/xdg-open"),
              "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$1\" \"$(pwd)\" >> \"$FAKE_OPEN_LOG\"\n", true);
        // Writes where it runs and what it received to received.txt.
        write(QStringLiteral("work/sub/tool.sh"),
              "#!/bin/sh\n"
              "pwd > received.txt\n"
              "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> received.txt; done\n"
              "echo \"pid=$$\" >> received.txt\n"
              "echo \"sid=$(cut -d' ' -f6 /proc/$$/stat)\" >> received.txt\n"
              "echo \"stdin=$(readlink /proc/$$/fd/0)\" >> received.txt\n",
              true);
        // Set in the environment before any start, so every child, including the fake opener,
        // inherits the log location.
        qputenv("FAKE_OPEN_LOG", QFile::encodeName(path(QStringLiteral("opened.log"))));
        // By default PATH holds only an empty folder, so no opener or program is found unless a
        // test chooses otherwise.
        usePath(QStringLiteral("empty"));
    }
    // Only PATH is put back; the temporary folder is removed when dir is destroyed.
    void TearDown() override { qputenv("PATH", oldPath); }

    // An empty relative path yields the root itself.
    QString path(const QString &rel) const { return rel.isEmpty() ? root : root + QLatin1Char('/') + rel; }

    // A failed ASSERT here returns only from this helper, not from the test.
    void write(const QString &rel, const QByteArray &content, bool executable)
    {
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The execute bits are added after closing, on top of the permissions the new file already
        // has.
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup);
    }

    // A file that cannot be opened yields an empty list; blank lines are dropped, so a trailing
    // newline adds no empty entry.
    QStringList lines(const QString &rel) const
    {
        QFile f(path(rel));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // PATH = the given folder of the test, then the system's.
    void usePath(const QString &rel, bool withSystem = false)
    {
        QByteArray p = QFile::encodeName(path(rel));
        if (withSystem)
            p += ':' + oldPath;
        qputenv("PATH", p);
    }

    // Removes the whole tree, including files the tests create, when the fixture is destroyed.
    QTemporaryDir dir;
    // Canonical path of the temporary folder; every path() result starts with it.
    QString root;
    QByteArray oldPath;
};

// ---------------------------------------------------------------------------

TEST(KitStartResult, EveryResultUpTo32IsAFailure)
{
    // 0 (out of resources) and 11 (bad format) included.
    for (int r = -1; r <= 32; ++r)
        EXPECT_FALSE(KitStartSucceeded(r)) << r;
    // Anything above 32 counts as success, up to the largest int.
    for (int r : {33, 42, 100, 0x7fffffff})
        EXPECT_TRUE(KitStartSucceeded(r)) << r;
}

TEST(KitSplitCommandLine, SplitsAsToolLinesAlwaysWere)
{
    struct Case {
        const char *line;
        QStringList args;
    } cases[] = {
        {"", {}},
        {" \t  ", {}},
        {"-a  -b\t-c ", {"-a", "-b", "-c"}},
        {"-f \"/home/me/my scripts/items.scp\" -n", {"-f", "/home/me/my scripts/items.scp", "-n"}},
        {"pre\"mid dle\"post", {"premid dlepost"}},
        {"\"\" x \"\"", {"", "x", ""}},
        // Backslashes and single quotes are plain characters ...
        {"C:\\Tools\\x.exe /home/me/Bob's\\ files", {"C:\\Tools\\x.exe", "/home/me/Bob's\\", "files"}},
        {"'a b'", {"'a", "b'"}},
        {"end\\", {"end\\"}},
        // ... except backslashes before a double quote: pairs halve, an odd
        // one makes the quote literal.
        {"\\\"x\\\"", {"\"x\""}},
        {"\"C:\\Dir\\\\\" next", {"C:\\Dir\\", "next"}},
        {"\"C:\\Dir\\\" still", {"C:\\Dir\" still"}},
        {"a\\\\\\\\\"b c\"", {"a\\\\b c"}},
        // "" inside quotes is a quote.
        {"\"say \"\"hi\"\"\" there", {"say \"hi\"", "there"}},
        {"\"open to the end", {"open to the end"}},
        {"$HOME ~ *.scp", {"$HOME", "~", "*.scp"}},
    };
    // The input line is printed with a failure so the failing case can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(KitSplitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
}

TEST(KitJoinCommandLine, SplitsBackIntoTheSameArguments)
{
    // These arguments hold quotes, trailing backslashes, leading and trailing blanks, a tab, a
    // newline, shell characters and non-ASCII text.
    const QStringList hostile = {
        "", "plain", "two words", "tab\there", "\"", "\"\"", "a\"b", "x\" --evil \"y.scp", "\\", "end\\",
        "end\\\\", "\\\"", "\\\\\"", "C:\\Dir\\", "C:\\My Dir\\", "$HOME", "`id`", "'quoted'",
        " lead", "trail ", "line\nbreak", "\u00fcml\u00e4ut \u20ac", "-", "\"start", "mid\"dle\\\"x",
    };
    // Each argument, once quoted, must split back to exactly itself and nothing more.
    for (const QString &a : hostile)
        EXPECT_EQ(KitSplitCommandLine(KitQuoteArgument(a)), QStringList{a}) << a.toStdString() << " -> " << KitQuoteArgument(a).toStdString();
    // The joined list must split back to the whole list, keeping empty arguments and order.
    EXPECT_EQ(KitSplitCommandLine(KitJoinCommandLine(hostile)), hostile);
    // What needs no quotes stays as it is.
    for (const char *a : {"plain", "C:\\Tools\\x.exe", "/home/me/Bob's\\", "$HOME", "100%"})
        EXPECT_EQ(KitQuoteArgument(QString::fromUtf8(a)), QString::fromUtf8(a));
    // An empty argument becomes a pair of quotes, so it survives as an argument of its own.
    EXPECT_EQ(KitQuoteArgument(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(KitQuoteArgument(QStringLiteral("a b\\")), QStringLiteral("\"a b\\\\\""));
}

TEST_F(KitStarterTest, FailedStartsGiveTheirResultNumbers)
{
    struct Case {
        TKitStarterOperation op;
        QString command;  // relative to the test folder unless absolute or an address
        QString defaultDir;
        bool opener;  // the fake xdg-open on PATH
        // The ErrorCode the starter must report, and the argument OnError sees.
        int expected;
    } cases[] = {
        {smOpen, QString(), QString(), true, 2},
        {smOpen, QStringLiteral("work/missing.txt"), QString(), true, 2},
        {smOpen, QStringLiteral("nofolder/tool.sh"), QString(), true, 3},
        {smOpen, QStringLiteral("work/plain.txt/below"), QString(), true, 3},
        {smOpen, QStringLiteral("work/broken"), QString(), true, 11},
        {smOpen, QStringLiteral("work/badinterp.sh"), QString(), true, 2},
        {smOpen, QStringLiteral("no-such-program-anywhere"), QString(), true, 2},
        {smOpen, QStringLiteral("work/sub/tool.sh"), QStringLiteral("nofolder"), true, 3},
        {smOpen, QStringLiteral("work/sub/tool.sh"), QStringLiteral("work/plain.txt"), true, 3},
        {smOpen, QStringLiteral("work/plain.txt"), QString(), false, 31},
        {smOpen, QStringLiteral("work/sub"), QString(), false, 31},
        {smOpen, QStringLiteral("https://example.org/"), QString(), false, 31},
        {smPrint, QStringLiteral("work/plain.txt"), QString(), true, 31},
        {smEdit, QStringLiteral("work/plain.txt"), QString(), true, 31},
        {smProperties, QStringLiteral("work/plain.txt"), QString(), true, 31},
        {smPrint, QStringLiteral("https://example.org/"), QString(), true, 31},
        {smPrint, QStringLiteral("work/missing.txt"), QString(), true, 2},
        {smExplore, QStringLiteral("tool.sh"), QString(), true, 2},
        {smExplore, QStringLiteral("nofolder/tool.sh"), QString(), true, 3},
        {smExplore, QStringLiteral("work/sub/tool.sh"), QString(), false, 31},
    };
    // Every case gets a new starter and its own PATH, so nothing carries over between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString() + " op " + std::to_string(c.op));
        usePath(c.opener ? QStringLiteral("bin") : QStringLiteral("empty"));
        // Non-empty commands without a colon and with a slash are made absolute under the test
        // folder; addresses and bare names pass unchanged. For example, "work/plain.txt/below"
        // becomes a path under a file and gives 3, while the bare "tool.sh" for smExplore stays
        // bare and gives 2.
        const bool local = !c.command.isEmpty() && !c.command.contains(QLatin1Char(':'))
                           && c.command.contains(QLatin1Char('/'));
        TKitStarter s;
        s.SetStartOperation(c.op);
        s.SetCommand(local ? path(c.command) : c.command);
        s.SetDefaultDir(c.defaultDir.isEmpty() ? QString() : path(c.defaultDir));
        QStringList events;
        // OnBeforeStart gets the starter as sender, while OnError below gets a null sender.
        s.OnBeforeStart = [&](TKitPersistent *sender) { events << QStringLiteral("before") ; EXPECT_EQ(sender, &s); };
        s.OnError = [&](TKitPersistent *sender) {
            events << QStringLiteral("error");
            EXPECT_EQ(sender, nullptr);
            // The code is already set when OnError runs, not only after Execute returns.
            EXPECT_EQ(s.ErrorCode(), c.expected);
        };
        s.OnAfterStart = [&](TKitPersistent *) { events << QStringLiteral("after"); };
        s.OnFinished = [&](TKitPersistent *) { events << QStringLiteral("finished"); };
        EXPECT_FALSE(s.Execute());
        EXPECT_EQ(s.ErrorCode(), c.expected);
        // A failed start keeps no process handle.
        EXPECT_EQ(s.ProcessHandle(), 0);
        // Events are processed briefly so a finished report queued in error would show up in the
        // check below.
        KitSpinEvents(30);
        // A failure reports before, error and after, in that order, and never finished.
        EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("error"), QStringLiteral("after")}));
    }
    // The opener never ran, even in the cases where it was on PATH.
    EXPECT_TRUE(lines(QStringLiteral("opened.log")).isEmpty());
}

TEST_F(KitStarterTest, AFolderThatCannotBeEnteredIsAccessDenied)
{
    // root ignores folder permissions, so the failure cannot happen there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root enters every folder";
    QDir(root).mkpath(QStringLiteral("locked"));
    write(QStringLiteral("locked/tool.sh"), "#!/bin/sh\n", true);
    ::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0);
    TKitStarter s;
    s.SetCommand(path(QStringLiteral("locked/tool.sh")));
    EXPECT_FALSE(s.Execute());
    ::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0700);
    // A folder that cannot be entered gives result 5, unlike a missing folder, which gives 3.
    EXPECT_EQ(s.ErrorCode(), 5);
}

TEST_F(KitStarterTest, StartsAProgramWithItsParametersInItsWorkingFolder)
{
    // The same script reached by its full path, by a path relative to the
    // working folder and by its bare name on PATH.
    const struct {
        QString command;
        QString pathFolder;
    } forms[] = {
        {path(QStringLiteral("work/sub/tool.sh")), QStringLiteral("empty")},
        {QStringLiteral("sub/tool.sh"), QStringLiteral("empty")},
        {QStringLiteral("tool.sh"), QStringLiteral("work/sub")},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.command.toStdString());
        // The system PATH is appended because the script uses cut and readlink. With the third
        // form, PATH is also how tool.sh itself is found.
        usePath(form.pathFolder, true);
        // Removed first so an old file from the previous form cannot satisfy the check.
        QFile::remove(path(QStringLiteral("work/received.txt")));
        TKitStarter s;
        s.SetCommand(form.command);
        // Quoted words, an empty pair and an escaped quote, plus $HOME, a Windows path and an
        // apostrophe that must arrive unchanged.
        s.SetParameters(QStringLiteral("one \"two words\" $HOME C:\\Tools\\x.exe Bob's \"\" \"quote\\\"inside\""));
        s.SetDefaultDir(path(QStringLiteral("work")));
        // With Wait set, Execute returns only after the script has ended, so received.txt is
        // complete when read below.
        s.SetWait(true);
        ASSERT_TRUE(s.Execute());
        EXPECT_EQ(s.ErrorCode(), 0);
        // The handle equals the script's $$, so it is the process id.
        const qint64 pid = s.ProcessHandle();
        EXPECT_GT(pid, 0);
        // The first line is the working folder. Each following bracketed line is one argument,
        // unexpanded, with "" arriving as an empty argument.
        EXPECT_EQ(lines(QStringLiteral("work/received.txt")),
                  (QStringList{path(QStringLiteral("work")), QStringLiteral("[one]"), QStringLiteral("[two words]"),
                               QStringLiteral("[$HOME]"), QStringLiteral("[C:\\Tools\\x.exe]"),
                               QStringLiteral("[Bob's]"), QStringLiteral("[]"),
                               QStringLiteral("[quote\"inside]"), QStringLiteral("pid=%1").arg(pid),
                               // detached: leads a session of its own, reads nothing of ours
                               QStringLiteral("sid=%1").arg(pid), QStringLiteral("stdin=/dev/null")}));
    }
}

TEST_F(KitStarterTest, OpensDocumentsFoldersAndAddressesThroughTheDesktop)
{
    // The fake opener comes first on PATH; the system part supplies the shell the opener runs in.
    usePath(QStringLiteral("bin"), true);
    const QString work = path(QStringLiteral("work"));
    struct Case {
        TKitStarterOperation op;
        QString command;
        QString expected;  // what the opener received
    } cases[] = {
        {smOpen, QStringLiteral("https://example.org/a b?x=1"), QStringLiteral("https://example.org/a b?x=1")},
        {smOpen, QStringLiteral("Mailto:author@example.org"), QStringLiteral("mailto:author@example.org")},
        {smOpen, QStringLiteral("plain.txt"), work + QStringLiteral("/plain.txt")},
        {smOpen, QStringLiteral("notes.scp"), work + QStringLiteral("/notes.scp")},
        {smOpen, QStringLiteral("sub"), work + QStringLiteral("/sub")},
        {smOpen, QStringLiteral("file://") + work + QStringLiteral("/plain.txt"), work + QStringLiteral("/plain.txt")},
        {smExplore, work + QStringLiteral("/sub/tool.sh"), work + QStringLiteral("/sub/")},
        {smExplore, QStringLiteral("HTTPS://example.org/docs/page.html"), QStringLiteral("https://example.org/docs/")},
    };
    // Each case is checked with a fresh starter and an emptied log, so exactly one opener call is
    // expected.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        QFile::remove(path(QStringLiteral("opened.log")));
        TKitStarter s;
        s.SetStartOperation(c.op);
        s.SetCommand(c.command);
        // These parameters must not reach the opener: the log records an argument count of 1.
        s.SetParameters(QStringLiteral("--not-for-documents"));
        s.SetDefaultDir(work);
        s.SetWait(true);
        ASSERT_TRUE(s.Execute());
        // One argument only; the opener runs in the working folder, except
        // for a folder opened as such.
        const QString dirSeen = c.op == smExplore ? QDir::currentPath() : work;
        EXPECT_EQ(lines(QStringLiteral("opened.log")),
                  QStringList{QStringLiteral("1|%1|%2").arg(c.expected, dirSeen)});
    }
}

TEST_F(KitStarterTest, TheWatchReportsTheEndOnce)
{
    // Creates done only after its pause, so done exists only if the program has really ended.
    write(QStringLiteral("work/slow.sh"), "#!/bin/sh\nsleep 0.3\n: > done\n", true);
    usePath(QStringLiteral("empty"), true);
    // Both ways of timing the watch must behave the same.
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled" : "own timer");
        QFile::remove(path(QStringLiteral("work/done")));
        TKitStarter s;
        s.SetUseGlobalTimer(pooled);
        s.SetCommand(path(QStringLiteral("work/slow.sh")));
        s.SetDefaultDir(path(QStringLiteral("work")));
        QStringList events;
        s.OnBeforeStart = [&](TKitPersistent *) { events << QStringLiteral("before"); };
        s.OnAfterStart = [&](TKitPersistent *) { events << QStringLiteral("after"); };
        s.OnFinished = [&](TKitPersistent *sender) {
            EXPECT_EQ(sender, &s);
            // Reported only once the process has really ended.
            EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/done"))));
            events << QStringLiteral("finished");
        };
        // Without Wait, Execute returns at once: before and after have fired, finished has not.
        ASSERT_TRUE(s.Execute());
        EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
        EXPECT_GT(s.ProcessHandle(), 0);
        // Event processing continues until the finished report arrives, the third event.
        ASSERT_TRUE(KitWaitFor([&] { return events.size() == 3; }));
        EXPECT_EQ(events.last(), QStringLiteral("finished"));
        // Once the end is reported the handle is dropped.
        EXPECT_EQ(s.ProcessHandle(), 0);
        KitSpinEvents(1200);  // two more periods of the watch: it has ended
        EXPECT_EQ(events.size(), 3);
    }
}

TEST_F(KitStarterTest, ASecondStartReplacesTheWatchOfTheFirst)
{
    // exec makes the sleeping process keep the started pid, so killing that pid below ends it.
    write(QStringLiteral("work/long.sh"), "#!/bin/sh\nexec sleep 30\n", true);
    write(QStringLiteral("work/quick.sh"), "#!/bin/sh\nsleep 0.2\n: > quick-done\n", true);
    usePath(QStringLiteral("empty"), true);
    // The second start succeeds (its end is reported, once) or fails
    // (nothing is reported: the first program has not ended).
    for (bool secondStarts : {true, false}) {
        SCOPED_TRACE(secondStarts ? "second starts" : "second fails");
        QFile::remove(path(QStringLiteral("work/quick-done")));
        TKitStarter s;
        s.SetDefaultDir(path(QStringLiteral("work")));
        // Counts reports. The flag below records whether quick.sh had finished when the report
        // came, which tells that the report was for the second program.
        int finished = 0;
        bool quickDoneWhenReported = false;
        s.OnFinished = [&](TKitPersistent *) {
            ++finished;
            quickDoneWhenReported = QFile::exists(path(QStringLiteral("work/quick-done")));
        };
        s.SetCommand(path(QStringLiteral("work/long.sh")));
        ASSERT_TRUE(s.Execute());
        const qint64 first = s.ProcessHandle();
        KitSpinEvents(600);  // the first watch has ticked at least once
        // missing.sh does not exist, so in the second pass the new start fails.
        s.SetCommand(path(secondStarts ? QStringLiteral("work/quick.sh") : QStringLiteral("work/missing.sh")));
        EXPECT_EQ(s.Execute(), secondStarts);
        // The handle is then either the new program's pid or 0 after the failed start, never the
        // first one's.
        EXPECT_NE(s.ProcessHandle(), first);
        if (secondStarts) {
            ASSERT_TRUE(KitWaitFor([&] { return finished > 0; }));
            EXPECT_TRUE(quickDoneWhenReported);
        }
        // Gives a watch still attached to the first program time to report, which must not happen.
        KitSpinEvents(1200);
        EXPECT_EQ(finished, secondStarts ? 1 : 0);
        // The first program runs on, unwatched.
        EXPECT_TRUE(processExists(first));
        ::kill(pid_t(first), SIGKILL);
    }
}

TEST_F(KitStarterTest, TheKeptHandleIsClosedOnDestructionAndNoZombieStays)
{
    write(QStringLiteral("work/quick.sh"), "#!/bin/sh\nexit 0\n", true);
    usePath(QStringLiteral("empty"), true);
    // Baseline of pidfds open before the starter exists.
    const int before = openProcessHandles();
    qint64 pid = 0;
    {
        TKitStarter s;
        s.SetCommand(path(QStringLiteral("work/quick.sh")));
        s.SetWait(true);
        ASSERT_TRUE(s.Execute());
        // The first program has ended by now, since Wait is set.
        ASSERT_TRUE(s.Execute());  // the second start closes the first handle
        pid = s.ProcessHandle();
        // Exactly one more pidfd than before: the starter keeps only the handle of its latest
        // start.
        EXPECT_EQ(openProcessHandles(), before + 1);
    }
    EXPECT_EQ(openProcessHandles(), before);
    // The /proc entry vanishing means the ended program was reaped, not left as a zombie.
    EXPECT_TRUE(KitWaitFor([&] { return !processExists(pid); }, 5000));
}

TEST_F(KitStarterTest, AutoStartStartsOnceWhenItsSecondHasCome)
{
    TKitStarter s;
    int starts = 0;
    s.OnBeforeStart = [&](TKitPersistent *) { ++starts; };
    // KitNow counts in days, so one second is 1/86400.
    const double second = 1.0 / 86400;
    // Ten seconds ahead, so the starter's own timer cannot start it while these checks run.
    const double base = KitNow() + 10 * second;
    s.StartTime()->SetValue(base + 2 * second);

    // The check is given the time to compare against, so nothing here waits on a real clock.
    s.AutoStartCheck(base + 3 * second);
    EXPECT_EQ(starts, 0);  // switched off
    s.SetAutoStart(true);
    s.AutoStartCheck(base + 1 * second);
    EXPECT_EQ(starts, 0);
    // A check that comes late still starts, and only once.
    s.AutoStartCheck(base + 3.5 * second);
    EXPECT_EQ(starts, 1);
    s.AutoStartCheck(base + 3.9 * second);
    s.AutoStartCheck(base + 4 * second);
    EXPECT_EQ(starts, 1);

    // A time that has passed when the check is switched on never starts.
    TKitStarter past;
    int pastStarts = 0;
    past.OnBeforeStart = [&](TKitPersistent *) { ++pastStarts; };
    past.StartTime()->SetValue(KitNow() - 60 * second);
    past.SetAutoStart(true);
    past.AutoStartCheck(KitNow() + second);
    // Even a check two minutes later does not start it.
    past.AutoStartCheck(KitNow() + 120 * second);
    EXPECT_EQ(pastStarts, 0);
}

TEST_F(KitStarterTest, AutoStartRunsByItsTimer)
{
    write(QStringLiteral("work/quick.sh"), "#!/bin/sh\n: > auto-done\n", true);
    usePath(QStringLiteral("empty"), true);
    TKitStarter s;
    s.SetCommand(path(QStringLiteral("work/quick.sh")));
    s.SetDefaultDir(path(QStringLiteral("work")));
    int starts = 0;
    s.OnAfterStart = [&](TKitPersistent *) { ++starts; };
    // One second ahead; only the starter's own timer can start it, since the test makes no checks
    // itself.
    s.StartTime()->SetValue(KitNow() + 1.0 / 86400);
    s.SetAutoStart(true);
    // Up to six seconds for the timer to reach the start time.
    ASSERT_TRUE(KitWaitFor([&] { return starts > 0; }, 6000));
    EXPECT_TRUE(KitWaitFor([&] { return QFile::exists(path(QStringLiteral("work/auto-done"))); }, 5000));
    // Further timer periods must not start it again.
    KitSpinEvents(1500);
    EXPECT_EQ(starts, 1);
}

TEST(KitStarter, StoresItsSettingsInAForm)
{
    TKitStarter s;
    s.SetName(QStringLiteral("KitStarter1"));
    EXPECT_EQ(s.StartOperation(), smOpen);
    EXPECT_EQ(s.StartOption(), soSW_SHOW);
    s.SetStartOperation(smExplore);
    s.SetStartOption(soSW_SHOWMINNOACTIVE);
    // Index 0 sets Command, 1 Parameters and 2 DefaultDir, as the read-back shows; index 3 changes
    // nothing stored.
    s.SetString(0, QStringLiteral("/opt/tool"));
    s.SetString(1, QStringLiteral("-v \"a b\""));
    s.SetString(2, QStringLiteral("/tmp"));
    s.SetString(3, QStringLiteral("ignored"));
    s.SetWait(true);
    s.SetUseGlobalTimer(true);
    // A leap day: its day, month and year are stored in that order.
    s.StartTime()->SetValue(KitEncodeDate(2024, 2, 29) + KitEncodeTime(8, 30, 15, 0));
    // Properties appear as "Name = value" lines, and StartTime as sub-properties such as
    // StartTime.Year.
    const QString text = KitWriteComponentText(&s);
    for (const char *line : {"StartOperation = smExplore", "StartOption = soSW_SHOWMINNOACTIVE",
                             "Command = '/opt/tool'", "Wait = True", "UseGlobalTimer = True", "StartTime.Year = 2024"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // AutoStart was never switched on and is not written.
    EXPECT_FALSE(text.contains(QLatin1String("AutoStart")));

    TKitStarter t;
    // Read into a fresh starter, so every value checked below comes from the text.
    KitReadComponentText(text, &t);
    EXPECT_EQ(t.StartOperation(), smExplore);
    EXPECT_EQ(t.StartOption(), soSW_SHOWMINNOACTIVE);
    EXPECT_EQ(t.Command(), QStringLiteral("/opt/tool"));
    EXPECT_EQ(t.Parameters(), QStringLiteral("-v \"a b\""));
    EXPECT_EQ(t.DefaultDir(), QStringLiteral("/tmp"));
    EXPECT_TRUE(t.Wait());
    EXPECT_TRUE(t.UseGlobalTimer());
    EXPECT_EQ(t.StartTime()->Value(), s.StartTime()->Value());
    // The day survives the round trip, not only the raw value.
    EXPECT_EQ(t.StartTime()->Day(), 29);
    // Writing the read-back starter gives identical text, so the round trip loses nothing.
    EXPECT_EQ(KitWriteComponentText(&t), text);
}

} // namespace
