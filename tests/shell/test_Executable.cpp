// The built program itself: started as a process, it opens a script, takes
// typed text, re-indents, folds, saves and quits through its own commands,
// and its menus hold every command of the command table in its places; on a
// bare X server it takes keys through the server as a user types them.

#include "base/TextCodec.h"
#include "check/Reindent.h"
#include "shell/CommandTable.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>

namespace {

// The program with its data files in a folder of its own, so that its
// settings file and history files stay there.
void installProgram(const QString &dir)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(PENDRAKE_EXECUTABLE), dir + QStringLiteral("/pendrake")));
    const QString data = QStringLiteral(PENDRAKE_SOURCE_DATA_DIR);
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        ASSERT_TRUE(WriteTestFile(dir + QLatin1Char('/') + QDir(data).relativeFilePath(from), ReadTestFile(from)));
    }
    // Started before: no beta notice, no question at the end.
    ASSERT_TRUE(WriteTestFile(dir + QStringLiteral("/Pendrake.ini"),
                              "[Editor]\r\nTabweite=4\r\nClose=0\r\n[Allgemein]\r\nInfo=1\r\n[Ansicht]\r\nObjins=1\r\n"));
}

// The environment of the installed program with the steps file: offscreen,
// or on the X display named.
QProcessEnvironment programEnvironment(const QString &dir, const QString &steps, const QString &display = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENDRAKE_AUTOMATION"), steps);
    env.insert(QStringLiteral("PENDRAKE_INSTANCE_LOCK"), dir + QStringLiteral("/pendrake.lock"));
    env.insert(QStringLiteral("WINEPREFIX"), dir + QStringLiteral("/wine"));
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    QDir(dir).mkpath(QStringLiteral("home"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), dir + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/home/.config"));
    // In the sanitizer build: what the system's D-Bus library keeps for the
    // life of a program on an X display (Qt asks it for the accessibility
    // bus) is no leak of the program's.
    const QString suppressions = dir + QStringLiteral("/lsan.supp");
    EXPECT_TRUE(WriteTestFile(suppressions, "leak:libdbus-1.so\n"));
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':'))
                                                   + QStringLiteral("suppressions=") + suppressions);
    return env;
}

// Runs the installed program offscreen with the steps file and its
// arguments until it ends by itself.  `inChild` runs in the program's
// process before it starts (limits, say), `meanwhile` in the test once it
// has started.
void runProgram(const QString &dir, const QString &steps, const QStringList &args,
                const std::function<void()> &inChild = {}, const std::function<void(QProcess &)> &meanwhile = {})
{
    QProcess p;
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.setProcessEnvironment(programEnvironment(dir, steps));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir + QStringLiteral("/pendrake"), args);
    ASSERT_TRUE(p.waitForStarted(20000));
    if (meanwhile)
        meanwhile(p);
    ASSERT_TRUE(p.waitForFinished(120000)) << p.readAll().toStdString();
    const std::string said = p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(p.exitCode(), 0) << said;
}

} // namespace

TEST(Executable, OpenEditFoldReindentSaveAndQuit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/truhe.scp"));
    // Windows-1252, CR LF.
    ASSERT_TRUE(WriteTestFile(script, "[ITEMDEF i_truhe]\r\nNAME=Gr\xFC\xDF" "e\r\nIF a\r\nx\r\nENDIF\r\n"));
    const QString menus = dir.filePath(QStringLiteral("menus.txt"));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    ASSERT_TRUE(WriteTestFile(steps, QStringLiteral("type // neu\\n\n"
                                                                "trigger ScriptSort\n"
                                                                "trigger All_Falten\n"
                                                                "trigger Save_File\n"
                                                                "menus %1\n"
                                                                "quit\n")
                                                     .arg(menus)
                                                     .toUtf8()));

    runProgram(dir.path(), steps, {script});

    // The typed line, the re-indented block and the folded section all
    // reach the file, which keeps its code page and line ends.
    const QStringList lines = {"// neu", "[ITEMDEF i_truhe]", QString::fromUtf8("NAME=Grüße"), "IF a", "x", "ENDIF"};
    const QString expected = TextCodec::joinLines(ReindentLines(lines, 4), LineEnd::CRLF);
    EXPECT_EQ(ReadTestFile(script), TextCodec::encodeText(expected, TextEncoding::Ansi));
    EXPECT_TRUE(ReadTestFile(script).contains("\r\n    x\r\n"));
    // The settings were written at the end.
    EXPECT_TRUE(ReadTestFile(dir.filePath(QStringLiteral("Pendrake.ini"))).contains("Tabweite=4"));

    // Every command of the table sits in its menus with its caption and
    // shortcut: a command lost on the way to the window shows here.
    QSet<QString> entries;
    for (const QString &l : QString::fromUtf8(ReadTestFile(menus)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entries.insert(l);
    ASSERT_FALSE(entries.isEmpty());
    int placed = 0;
    for (const TCommand &c : CommandTable()) {
        for (const TMenuPlace &place : c.places) {
            const QString line = QStringLiteral("%1\t%2\t%3\t%4")
                                     .arg(QString::fromLatin1(MenuObjectName(place.menu)), QString::fromLatin1(c.name),
                                          QString::fromUtf8(c.caption),
                                          c.shortcut.toString(QKeySequence::PortableText));
            EXPECT_TRUE(entries.contains(line)) << line.toStdString();
            ++placed;
        }
    }
    EXPECT_GT(placed, 50);
}

// "Zeile löschen" chosen in the menu "Bearbeiten" of the running program
// marks the page modified, as every other change of the text does: the
// status bar says so, the caption has its "*", and the deletion reaches the
// file when it is saved.
TEST(Executable, DeleteLineFromTheMenuMarksThePageModified)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/zeilen.scp"));
    ASSERT_TRUE(WriteTestFile(script, "[ITEMDEF a]\r\nb\r\nc\r\n"));
    const QString before = dir.filePath(QStringLiteral("before.txt"));
    const QString after = dir.filePath(QStringLiteral("after.txt"));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    ASSERT_TRUE(WriteTestFile(steps, QStringLiteral("status %1\n"
                                                "menu Bearbeiten1 EditDeleteLine\n"
                                                "status %2\n"
                                                "trigger Save_File\n"
                                                "quit\n")
                                     .arg(before, after)
                                     .toUtf8()));

    runProgram(dir.path(), steps, {script});

    EXPECT_EQ(QString::fromUtf8(ReadTestFile(before)).section(QLatin1Char('\t'), 0, 0), QStringLiteral("Gespeichert"));
    const QStringList now = QString::fromUtf8(ReadTestFile(after)).trimmed().split(QLatin1Char('\t'));
    ASSERT_EQ(now.size(), 5) << now.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(now.at(0), QString::fromUtf8("Verändert"));
    EXPECT_EQ(now.at(4), QStringLiteral("zeilen.scp*"));
    // The caret stood on the first line.
    EXPECT_EQ(ReadTestFile(script), QByteArray("b\r\nc\r\n"));
}

// A settings file the user has edited by hand - a system colour as
// background, a key of his own with a comment, NOPM - goes through the
// preferences dialog and the exit with only the keys changed that the
// dialog changed.
TEST(Executable, PreferencesChangeOnlyTheirKeysOfAHandEditedSettingsFile)
{
    struct Case {
        const char *name;
        const char *steps;
        QList<QPair<QByteArray, QByteArray>> changed;
    };
    const Case cases[] = {
        {"Übernehmen, then OK", "open Open_Settings\nclick CheckBox12\nclick ApplyButton\nclick CheckBox11\nclick OKButton\n",
         {{"Backup=0", "Backup=1"}, {"Autosave=0", "Autosave=1"}}},
        {"Abbrechen keeps only Zeilennummern",
         "open Open_Settings\nclick CheckBox12\nclick CheckBox7\nclick CheckBox11\nclick CancelButton\n",
         {{"Zeilennum=0", "Zeilennum=1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        installProgram(dir.path());
        const QString steps = dir.filePath(QStringLiteral("steps.txt"));
        const QString ini = dir.filePath(QStringLiteral("Pendrake.ini"));
        // A first run writes every key; then the user edits the file.
        ASSERT_TRUE(WriteTestFile(steps, "quit\n"));
        runProgram(dir.path(), steps, {});
        QByteArray edited = ReadTestFile(ini);
        ASSERT_TRUE(edited.contains("Hintergrundfarbe=16777215\r\n"));
        edited.replace("Hintergrundfarbe=16777215", "Hintergrundfarbe=-16777211");
        edited.replace("[Editor]\r\n", "[Editor]\r\n; von Hand\r\nMeinSchluessel=bleibt\r\n");
        edited.replace("[Ansicht]\r\n", "[Ansicht]\r\nNOPM=1\r\n");
        ASSERT_TRUE(WriteTestFile(ini, edited));

        ASSERT_TRUE(WriteTestFile(steps, QByteArray(c.steps) + "quit\n"));
        runProgram(dir.path(), steps, {});
        QByteArray expected = edited;
        for (const auto &change : c.changed) {
            ASSERT_TRUE(expected.contains("\n" + change.first + "\r\n")) << change.first.constData();
            expected.replace("\n" + change.first + "\r\n", "\n" + change.second + "\r\n");
        }
        EXPECT_EQ(ReadTestFile(ini).toStdString(), expected.toStdString());
    }
}

// "Pendrake.ini" saved as UTF-16 by a Windows editor, either byte order:
// the program reads it (no beta notice, the tab width and font of the file)
// and the exit writes it back in UTF-16, the hand-made key in its place.
TEST(Executable, Utf16SettingsFileIsReadAndStaysUtf16)
{
    const QString hand = QStringLiteral("[Editor]\r\nTabweite=7\r\nFontname=Gr\u00FC\u00DFe \u2713\r\n"
                                        "; von Hand\r\nMeinSchluessel=bleibt\r\nBackup=0\r\nClose=0\r\n"
                                        "[Allgemein]\r\nInfo=1\r\n[Ansicht]\r\nObjins=1\r\n");
    for (const TextCodec::Utf16 order : {TextCodec::Utf16::LittleEndian, TextCodec::Utf16::BigEndian}) {
        SCOPED_TRACE(order == TextCodec::Utf16::BigEndian ? "big-endian" : "little-endian");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        installProgram(dir.path());
        const QString ini = dir.filePath(QStringLiteral("Pendrake.ini"));
        ASSERT_TRUE(WriteTestFile(ini, TextCodec::encodeUtf16(hand, order)));
        const QString steps = dir.filePath(QStringLiteral("steps.txt"));
        ASSERT_TRUE(WriteTestFile(steps, "open Open_Settings\nclick CheckBox12\nclick OKButton\nquit\n"));
        runProgram(dir.path(), steps, {});

        const QByteArray bytes = ReadTestFile(ini);
        ASSERT_EQ(TextCodec::utf16Mark(bytes), order);
        QString text;
        ASSERT_TRUE(TextCodec::decodeUtf16(bytes, order, text));
        EXPECT_FALSE(text.contains(QChar(u'\0')));
        EXPECT_EQ(text.count(QStringLiteral("[Editor]")), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[Editor]\r\nTabweite=7\r\nFontname=Gr\u00FC\u00DFe \u2713\r\n"
                                                 "; von Hand\r\nMeinSchluessel=bleibt\r\nBackup=1\r\nClose=0\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n[Allgemein]\r\nInfo=1\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n[Window]\r\n"))) << text.toStdString();
    }
}

// A step can press "Abbrechen" of the progress panel while the check runs,
// although the hidden info window has a button of the same name.
TEST(Executable, AbbrechenOfARunningCheckCanBeClicked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/lang.scp"));
    QByteArray text = "[ITEMDEF 1]\r\nON=@Create\r\n  IF (a)\r\n";
    for (int i = 0; i < 200000; ++i)
        text += "    COLOR=01\r\n";
    text += "  ENDIF\r\n[EOF]\r\n";
    ASSERT_TRUE(WriteTestFile(script, text));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    ASSERT_TRUE(WriteTestFile(steps, "open ScriptCheck\nclick Button1\nquit\n"));

    // A step that cannot be done ends the program with exit code 3.
    runProgram(dir.path(), steps, {script});
}

// Under a limit on the size of the files it writes ("ulimit -f"), a save
// that would go beyond it fails like one on a full disk: the program goes
// on, says why, leaves the old file and nothing beside it, and the page
// stays modified (the question at the end shows that).
TEST(Executable, SaveBeyondTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/gross.scp"));
    QByteArray text;
    for (int i = 0; text.size() < 300 * 1024; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i) + "]\r\nNAME=Truhe\r\n";
    ASSERT_TRUE(WriteTestFile(script, text));
    const QString said = dir.filePath(QStringLiteral("boxes.txt"));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    ASSERT_TRUE(WriteTestFile(steps, QStringLiteral("type // neu\\n\n"
                                                "open Save_File\n"
                                                "answer OK %1\n"
                                                "open Pendrake_Close\n"
                                                "answer Nein %1\n")
                                     .arg(said)
                                     .toUtf8()));

    // Every file the program writes at most 256 KB: the settings and the
    // history files fit, the script does not.
    runProgram(dir.path(), steps, {script}, [] {
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });

    EXPECT_EQ(ReadTestFile(script), text);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("scripts"))).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char('|')),
              QStringLiteral("gross.scp"));
    // The failed save names the cause; the question at the end shows the
    // page still modified.
    const QString boxes = QString::fromUtf8(ReadTestFile(said));
    EXPECT_TRUE(boxes.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n").arg(script)))
        << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("262.144 Bytes"))) << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("Die Datei auf dem Datenträger ist unverändert.\n"))) << boxes.toStdString();
    EXPECT_TRUE(boxes.endsWith(QStringLiteral("\ngross.scp* speichern?\n"))) << boxes.toStdString();
}

// Another program writes the script while it is open: "Speichern" asks
// before overwriting it, and "Nein" leaves the other program's bytes and the
// page modified (the question at the end shows that).
TEST(Executable, SavingOverAFileChangedByAnotherProgramAsks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/truhe.scp"));
    ASSERT_TRUE(WriteTestFile(script, "[ITEMDEF i_truhe]\r\nNAME=Truhe\r\n"));
    const QString ready = dir.filePath(QStringLiteral("ready.txt"));
    const QString said = dir.filePath(QStringLiteral("boxes.txt"));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    ASSERT_TRUE(WriteTestFile(steps, QStringLiteral("type // neu\\n\n"
                                                "mark %1\n"
                                                "idle 4000\n"
                                                "open Save_File\n"
                                                "answer Nein %2\n"
                                                "open Pendrake_Close\n"
                                                "answer Nein %2\n")
                                     .arg(ready, said)
                                     .toUtf8()));
    // Once the text is typed, the other program writes.
    const QByteArray theirs = "[ITEMDEF i_truhe]\r\nNAME=Truhe von nebenan\r\n";
    runProgram(dir.path(), steps, {script}, {}, [&](QProcess &p) {
        while (!QFileInfo::exists(ready) && p.state() == QProcess::Running)
            p.waitForFinished(50);
        EXPECT_TRUE(WriteTestFile(script, theirs));
    });

    EXPECT_EQ(ReadTestFile(script), theirs);
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(said)).toStdString(),
              QStringLiteral("Die Datei \"%1\" wurde außerhalb von Pendrake geändert. Trotzdem überschreiben?\n"
                             "truhe.scp* speichern?\n")
                  .arg(script)
                  .toStdString());
}

namespace {

// A private X server (Xvfb) without a window manager, for as long as the
// object lives; ok() is false where Xvfb is missing.
class BareXServer
{
public:
    BareXServer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // The server picks a free display and tells its number.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000))
            return;
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n') && server_.state() == QProcess::Running; ++i) {
            server_.waitForReadyRead(100);
            out += server_.readAllStandardOutput();
        }
        if (out.contains('\n'))
            name_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    }
    ~BareXServer() { stop(); }
    // Ends the server (as when the X session ends).
    void stop()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished();
        }
    }
    bool ok() const { return !name_.isEmpty(); }
    QString name() const { return name_; }

    // xdotool on this display; its output.
    QString xdotool(const QStringList &args) const
    {
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        x.waitForFinished(30000);
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    }
    // The visible windows of a process whose names match `name`.
    QStringList windows(qint64 pid, const QString &name) const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(pid), QStringLiteral("--name"), name})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits (at most 30 s) until such windows show (or, `shown` false, are gone).
    bool waitFor(qint64 pid, const QString &name, bool shown = true) const
    {
        for (int i = 0; i < 300; ++i) {
            if (windows(pid, name).isEmpty() != shown)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    QProcess server_;
    QString name_;
};

} // namespace

// Without a window manager nobody gives the main window the keyboard back
// when the find dialog closes: its shortcuts stay dead and the keys reach the
// page.  Escape that closed the dialog, and Ctrl+F pressed once more (typed
// into the page now), leave the saved page unmodified: the program quits
// without asking to save.
TEST(Executable, EscapeFromTheFindDialogLeavesTheSavedPageUnmodifiedOnABareXServer)
{
    BareXServer x;
    if (!x.ok() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/a.scp"));
    const QByteArray text = "[ITEMDEF i_a]\r\nID=1\r\nNAME=Truhe\r\n";
    ASSERT_TRUE(WriteTestFile(script, text));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    // Time for the keys, then the end (a modified page would be asked about).
    ASSERT_TRUE(WriteTestFile(steps, "idle 20000\nquit\n"));

    QProcess p;
    p.setProcessEnvironment(programEnvironment(dir.path(), steps, x.name()));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir.path() + QStringLiteral("/pendrake"), {script});
    ASSERT_TRUE(p.waitForStarted(20000));
    const qint64 pid = p.processId();
    ASSERT_TRUE(x.waitFor(pid, QStringLiteral("Pendrake"))) << "no main window";
    const QString window = x.windows(pid, QStringLiteral("Pendrake")).constLast();
    // The keyboard goes to the window, and the pointer rests on it (where the
    // server sends the keys when no window has the focus).
    bool onWindow = false;
    for (int i = 0; i < 100 && !onWindow; ++i) {
        x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("200"), QStringLiteral("200")});
        onWindow = x.xdotool({QStringLiteral("getmouselocation")}).endsWith(QStringLiteral("window:") + window);
        if (!onWindow)
            QThread::msleep(100);
    }
    ASSERT_TRUE(onWindow) << "the pointer does not get onto the main window";
    QThread::msleep(500);

    x.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
    EXPECT_TRUE(x.waitFor(pid, QStringLiteral("^Suchen$"))) << "the find dialog did not show";
    x.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(x.waitFor(pid, QStringLiteral("^Suchen$"), false)) << "the find dialog did not close";
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
    QThread::msleep(300);
    x.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});

    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the program asked to save the page: it was left modified";
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    EXPECT_EQ(ReadTestFile(script), text);
}

namespace {

// The installed program started on a bare X server with a script and the
// automation steps, its main window holding the keyboard and the pointer.
class ProgramOnBareX
{
public:
    ProgramOnBareX(const BareXServer &x, const QString &dir) : x_(x), dir_(dir) {}
    ~ProgramOnBareX()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }

    // Starts the program; false (with the reason in `why`) when its window
    // does not come up or take the keyboard.
    bool start(const QString &script, const QByteArray &steps, QString *why)
    {
        const QString stepsFile = dir_ + QStringLiteral("/steps.txt");
        if (!WriteTestFile(stepsFile, steps)) {
            *why = QStringLiteral("the steps cannot be written");
            return false;
        }
        p_.setProcessEnvironment(programEnvironment(dir_, stepsFile, x_.name()));
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(dir_ + QStringLiteral("/pendrake"), {script});
        if (!p_.waitForStarted(20000)) {
            *why = QStringLiteral("the program does not start");
            return false;
        }
        if (!x_.waitFor(pid(), QStringLiteral("Pendrake"))) {
            *why = QStringLiteral("no main window");
            return false;
        }
        if (!takeKeyboard(x_.windows(pid(), QStringLiteral("Pendrake")).constLast())) {
            *why = QStringLiteral("the pointer does not get onto the main window");
            return false;
        }
        QThread::msleep(500);
        return true;
    }

    // The keyboard goes to the window, and the pointer rests on it (where the
    // server sends the keys when no window has the focus).
    bool takeKeyboard(const QString &window) const
    {
        for (int i = 0; i < 100; ++i) {
            x_.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            x_.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("20"), QStringLiteral("20")});
            if (x_.xdotool({QStringLiteral("getmouselocation")}).endsWith(QStringLiteral("window:") + window))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Each key (xdotool's names, "ctrl+g") pressed and let go, with a pause.
    void keys(const QStringList &keys) const
    {
        for (const QString &k : keys) {
            x_.xdotool({QStringLiteral("key"), k});
            QThread::msleep(300);
        }
    }

    // The steps "await <done()>" wait for this: the test's keys were typed.
    QString done() const { return dir_ + QStringLiteral("/keys-done"); }
    void finish() const { WriteTestFile(done(), "1"); }

    qint64 pid() const { return p_.processId(); }

    // Waits (60 s at most) for the program to end by itself; a modified page
    // would be asked about, and the program would not end.
    bool ended()
    {
        const bool done = p_.waitForFinished(60000);
        if (!done) {
            p_.kill();
            p_.waitForFinished();
        }
        return done;
    }
    int exitCode() const { return p_.exitCode(); }
    QString output() { return QString::fromLocal8Bit(p_.readAll()); }

private:
    const BareXServer &x_;
    QString dir_;
    QProcess p_;
};

// A test of the program on a bare X server, with a script "a.scp" of its
// own; skipped where Xvfb or xdotool is missing.
class ExecutableOnBareX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!x_.ok() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(dir_.isValid());
        installProgram(dir_.path());
        script_ = dir_.filePath(QStringLiteral("scripts/a.scp"));
    }

    // Writes the script and starts the program with it and the steps, in
    // which "await" followed by program_.done() waits for the test's keys.
    void start(const QByteArray &text, const QByteArray &steps)
    {
        ASSERT_TRUE(WriteTestFile(script_, text));
        QString why;
        ASSERT_TRUE(program_.start(script_, QByteArray(steps).replace("await\n", "await " + program_.done().toUtf8() + "\n"),
                                   &why))
            << why.toStdString();
    }

    BareXServer x_;
    QTemporaryDir dir_;
    ProgramOnBareX program_{x_, dir_.path()};
    QString script_;
};

} // namespace

// Alt with a letter, where no menu answers it, types nothing: the saved page
// stays unmodified, and the program quits without asking.
TEST_F(ExecutableOnBareX, AltWithALetterLeavesTheSavedPageUnmodified)
{
    const QByteArray text = "[ITEMDEF i_a]\r\nID=1\r\n";
    start(text, "await\nquit\n");

    program_.keys({QStringLiteral("alt+d"), QStringLiteral("alt+b"), QStringLiteral("alt+s"), QStringLiteral("alt+x"),
                   QStringLiteral("alt+space")});
    program_.finish();

    EXPECT_TRUE(program_.ended()) << "the program asked to save the page: it was left modified";
    EXPECT_EQ(program_.exitCode(), 0) << program_.output().toStdString();
    EXPECT_EQ(ReadTestFile(script_), text);
}

// Ctrl+G shows the go-to panel, Escape hides it, and the page has the
// keyboard again: the next keys are typed into it, also one held with AltGr
// (the level-three shift of a German keyboard, which comes as the group
// switch; this server's keymap gives the key's own character with it).
TEST_F(ExecutableOnBareX, AfterTheGoToPanelsEscapeKeysReachThePage)
{
    start("[ITEMDEF i_a]\r\nID=1\r\n", "await\nquit\n");

    program_.keys({QStringLiteral("ctrl+g"), QStringLiteral("Escape"), QStringLiteral("x"),
                   QStringLiteral("ISO_Level3_Shift+q"), QStringLiteral("ctrl+s")});
    program_.finish();

    EXPECT_TRUE(program_.ended()) << "the page was left modified";
    EXPECT_EQ(program_.exitCode(), 0) << program_.output().toStdString();
    EXPECT_EQ(ReadTestFile(script_), QByteArray("xq[ITEMDEF i_a]\r\nID=1\r\n"));
}

// Return in the preferences dialog, where the keyboard is when it opens,
// confirms it as "OK" does: the box ticked meanwhile ("Backup beim speichen
// anlegen") reaches the settings file.
TEST_F(ExecutableOnBareX, ReturnConfirmsThePreferences)
{
    start("[ITEMDEF i_a]\r\n", "open Open_Settings\nclick CheckBox12\nawait\nquit\n");

    const qint64 pid = program_.pid();
    const QString title = QStringLiteral("Einstellungen$");
    ASSERT_TRUE(x_.waitFor(pid, title)) << "the preferences dialog did not show";
    ASSERT_TRUE(program_.takeKeyboard(x_.windows(pid, title).constLast()));
    QThread::msleep(300);
    program_.keys({QStringLiteral("Return")});
    EXPECT_TRUE(x_.waitFor(pid, title, false)) << "Return did not close the dialog";
    program_.finish();

    EXPECT_TRUE(program_.ended());
    EXPECT_EQ(program_.exitCode(), 0) << program_.output().toStdString();
    EXPECT_TRUE(ReadTestFile(dir_.filePath(QStringLiteral("Pendrake.ini"))).contains("\r\nBackup=1\r\n"));
}

namespace {

// Text typed into a page, a pause in which the page's snapshot catches up
// with the first part, more text, then a mark, and the typing goes on
// (snapshots wait for a pause): what ends the program after the mark must
// keep both parts, and what came after.
struct EndedRun {
    QString dir;
    QString script;
    QString ready;
    QByteArray settings;
};

void prepareEndedRun(const QTemporaryDir &dir, const char *beforeMark, EndedRun &run)
{
    installProgram(dir.path());
    run.dir = dir.path();
    run.script = dir.filePath(QStringLiteral("scripts/a.scp"));
    ASSERT_TRUE(WriteTestFile(run.script, "[ITEMDEF i_a]\r\nID=1\r\n"));
    run.ready = dir.filePath(QStringLiteral("ready.txt"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("steps.txt")),
                              QStringLiteral("type eins\nidle 1500\ntype zwei\n%1mark %2\n%3quit\n")
                                  .arg(QString::fromLatin1(beforeMark), run.ready, QStringLiteral("type x\nidle 100\n").repeated(300))
                                  .toUtf8()));
    run.settings = ReadTestFile(dir.filePath(QStringLiteral("Pendrake.ini")));
}

bool waitForFile(const QString &path, const QProcess &p)
{
    for (int i = 0; i < 6000 && p.state() == QProcess::Running; ++i) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The program has ended without asking anything and without writing its
// settings; the page's typed text is in its recovery copy, the script as
// it was.
void expectRecoveryCopy(const EndedRun &run, QProcess &p)
{
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the program did not end";
    const QString out = QString::fromLocal8Bit(p.readAll());
    const QDir copies(run.dir + QStringLiteral("/Wiederherstellung"));
    const QStringList files = copies.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << out.toStdString();
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("a."))) << files.first().toStdString();
    const QString copy = QString::fromLatin1(ReadTestFile(copies.filePath(files.first())));
    static const QRegularExpression typed(QStringLiteral("^einszweix*\\[ITEMDEF i_a\\]\r\nID=1\r\n$"));
    EXPECT_TRUE(typed.match(copy).hasMatch()) << copy.toStdString() << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1 veraenderte Seite(n) nach %1 geschrieben").arg(copies.path())))
        << out.toStdString();
    EXPECT_EQ(ReadTestFile(run.script), QByteArray("[ITEMDEF i_a]\r\nID=1\r\n"));
    EXPECT_EQ(ReadTestFile(run.dir + QStringLiteral("/Pendrake.ini")), run.settings);
}

} // namespace

// A log-out, kill, Ctrl+C or a closed terminal ends the program with a
// recovery copy of every modified page that holds what was typed just
// before, also while a modal dialog shows; the program then ends by the
// signal, without its questions.
TEST(Executable, EndingSignalsLeaveRecoveryCopiesOfWhatWasJustTyped)
{
    struct Case {
        int signal;
        const char *name;
        const char *beforeMark;
    };
    const Case cases[] = {
        {SIGTERM, "SIGTERM", ""},
        {SIGHUP, "SIGHUP", ""},
        {SIGINT, "SIGINT", ""},
        {SIGQUIT, "SIGQUIT", ""},
        {SIGTERM, "SIGTERM with the settings dialog open", "open Open_Settings\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        EndedRun run;
        prepareEndedRun(dir, c.beforeMark, run);
        QProcess p;
        p.setProcessEnvironment(programEnvironment(run.dir, dir.filePath(QStringLiteral("steps.txt"))));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(run.dir);   // where a SIGQUIT's core file would go
        p.start(dir.filePath(QStringLiteral("pendrake")), {run.script});
        ASSERT_TRUE(p.waitForStarted(20000));
        ASSERT_TRUE(waitForFile(run.ready, p)) << p.readAll().toStdString();
        ::kill(pid_t(p.processId()), c.signal);
        expectRecoveryCopy(run, p);
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(p.exitCode(), c.signal);
    }
}

// The session ends while the program asks its questions at the end: the
// page answered "Nein" before is no less kept than the page asked about,
// as the program has not ended by the user's answers.
TEST(Executable, EndingSignalDuringTheQuestionsAtTheEndKeepsThePagesAnsweredNo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/t.scp"));
    ASSERT_TRUE(WriteTestFile(script, "[ITEMDEF t]\r\n"));
    const QString ready = dir.filePath(QStringLiteral("ready.txt"));
    const QString said = dir.filePath(QStringLiteral("boxes.txt"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("steps.txt")),
                              QStringLiteral("type eins\\n\ntrigger Neue_Seite\ntype zwei\\n\n"
                                             "open Pendrake_Close\nanswer Nein %1\nmark %2\nidle 60000\nquit\n")
                                  .arg(said, ready)
                                  .toUtf8()));
    QProcess p;
    p.setProcessEnvironment(programEnvironment(dir.path(), dir.filePath(QStringLiteral("steps.txt"))));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir.filePath(QStringLiteral("pendrake")), {script});
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(waitForFile(ready, p)) << p.readAll().toStdString();
    // The second question shows.
    QThread::msleep(300);
    ::kill(pid_t(p.processId()), SIGTERM);
    const bool ended = p.waitForFinished(30000);
    if (!ended)
        p.kill();
    ASSERT_TRUE(ended) << "the program did not end";
    const QString out = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(said)), QStringLiteral("t.scp* speichern?\n"));
    QStringList copies;
    const QDir folder(dir.filePath(QStringLiteral("Wiederherstellung")));
    for (const QString &f : folder.entryList(QDir::Files, QDir::Name))
        copies << f.section(QLatin1Char('.'), 0, 0) + QLatin1Char('=') + QString::fromLatin1(ReadTestFile(folder.filePath(f)));
    EXPECT_EQ(copies.join(QLatin1Char('|')).toStdString(), "t=eins\r\n[ITEMDEF t]\r\n|unbekannt=zwei\r\n") << out.toStdString();
    EXPECT_EQ(ReadTestFile(script), QByteArray("[ITEMDEF t]\r\n"));
}

// The X server goes away under the program (the session ends, the server
// dies): Qt ends the program, and the copies hold the typed text.
TEST(Executable, LostXConnectionLeavesRecoveryCopiesOfWhatWasJustTyped)
{
    BareXServer x;
    if (!x.ok())
        GTEST_SKIP() << "needs Xvfb";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EndedRun run;
    prepareEndedRun(dir, "", run);
    QProcess p;
    p.setProcessEnvironment(programEnvironment(run.dir, dir.filePath(QStringLiteral("steps.txt")), x.name()));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir.filePath(QStringLiteral("pendrake")), {run.script});
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(waitForFile(run.ready, p)) << p.readAll().toStdString();
    x.stop();
    expectRecoveryCopy(run, p);
}
