// The built program itself: started as a process, it opens a script, takes
// typed text, re-indents, folds, saves and quits through its own commands,
// and its menus hold every command of the command table in its places; on a
// bare X server it takes keys through the server as a user types them.

#include "base/TextCodec.h"
#include "check/Reindent.h"
#include "shell/CommandTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The program with its data files in a folder of its own, so that its
// settings file and history files stay there.
void installProgram(const QString &dir)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(PENDRAKE_EXECUTABLE), dir + QStringLiteral("/pendrake")));
    const QString data = QStringLiteral(PENDRAKE_SOURCE_DATA_DIR);
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        writeFile(dir + QLatin1Char('/') + QDir(data).relativeFilePath(from), readFile(from));
    }
    // Started before: no beta notice, no question at the end.
    writeFile(dir + QStringLiteral("/Pendrake.ini"),
              "[Editor]\r\nTabweite=4\r\nClose=0\r\n[Allgemein]\r\nInfo=1\r\n[Ansicht]\r\nObjins=1\r\n");
}

// Runs the installed program offscreen with the steps file and its
// arguments until it ends by itself.
void runProgram(const QString &dir, const QString &steps, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PENDRAKE_AUTOMATION"), steps);
    env.insert(QStringLiteral("PENDRAKE_INSTANCE_LOCK"), dir + QStringLiteral("/pendrake.lock"));
    env.insert(QStringLiteral("WINEPREFIX"), dir + QStringLiteral("/wine"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir + QStringLiteral("/pendrake"), args);
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(p.waitForFinished(120000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

} // namespace

TEST(Executable, OpenEditFoldReindentSaveAndQuit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    installProgram(dir.path());
    const QString script = dir.filePath(QStringLiteral("scripts/truhe.scp"));
    // Windows-1252, CR LF.
    writeFile(script, "[ITEMDEF i_truhe]\r\nNAME=Gr\xFC\xDF" "e\r\nIF a\r\nx\r\nENDIF\r\n");
    const QString menus = dir.filePath(QStringLiteral("menus.txt"));
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    writeFile(steps, QStringLiteral("type // neu\\n\n"
                                    "trigger ScriptSort\n"
                                    "trigger All_Falten\n"
                                    "trigger Save_File\n"
                                    "menus %1\n"
                                    "quit\n")
                         .arg(menus)
                         .toUtf8());

    runProgram(dir.path(), steps, {script});

    // The typed line, the re-indented block and the folded section all
    // reach the file, which keeps its code page and line ends.
    const QStringList lines = {"// neu", "[ITEMDEF i_truhe]", QString::fromUtf8("NAME=Grüße"), "IF a", "x", "ENDIF"};
    const QString expected = TextCodec::joinLines(ReindentLines(lines, 4), LineEnd::CRLF);
    EXPECT_EQ(readFile(script), TextCodec::encodeText(expected, TextEncoding::Ansi));
    EXPECT_TRUE(readFile(script).contains("\r\n    x\r\n"));
    // The settings were written at the end.
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("Pendrake.ini"))).contains("Tabweite=4"));

    // Every command of the table sits in its menus with its caption and
    // shortcut: a command lost on the way to the window shows here.
    QSet<QString> entries;
    for (const QString &l : QString::fromUtf8(readFile(menus)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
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
        writeFile(steps, "quit\n");
        runProgram(dir.path(), steps, {});
        QByteArray edited = readFile(ini);
        ASSERT_TRUE(edited.contains("Hintergrundfarbe=16777215\r\n"));
        edited.replace("Hintergrundfarbe=16777215", "Hintergrundfarbe=-16777211");
        edited.replace("[Editor]\r\n", "[Editor]\r\n; von Hand\r\nMeinSchluessel=bleibt\r\n");
        edited.replace("[Ansicht]\r\n", "[Ansicht]\r\nNOPM=1\r\n");
        writeFile(ini, edited);

        writeFile(steps, QByteArray(c.steps) + "quit\n");
        runProgram(dir.path(), steps, {});
        QByteArray expected = edited;
        for (const auto &change : c.changed) {
            ASSERT_TRUE(expected.contains("\n" + change.first + "\r\n")) << change.first.constData();
            expected.replace("\n" + change.first + "\r\n", "\n" + change.second + "\r\n");
        }
        EXPECT_EQ(readFile(ini).toStdString(), expected.toStdString());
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
        writeFile(ini, TextCodec::encodeUtf16(hand, order));
        const QString steps = dir.filePath(QStringLiteral("steps.txt"));
        writeFile(steps, "open Open_Settings\nclick CheckBox12\nclick OKButton\nquit\n");
        runProgram(dir.path(), steps, {});

        const QByteArray bytes = readFile(ini);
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
    writeFile(script, text);
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    writeFile(steps, "open ScriptCheck\nclick Button1\nquit\n");

    // A step that cannot be done ends the program with exit code 3.
    runProgram(dir.path(), steps, {script});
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
    ~BareXServer()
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
    writeFile(script, text);
    const QString steps = dir.filePath(QStringLiteral("steps.txt"));
    // Time for the keys, then the end (a modified page would be asked about).
    writeFile(steps, "idle 20000\nquit\n");
    QDir(dir.path()).mkpath(QStringLiteral("home"));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("PENDRAKE_AUTOMATION"), steps);
    env.insert(QStringLiteral("PENDRAKE_INSTANCE_LOCK"), dir.path() + QStringLiteral("/pendrake.lock"));
    env.insert(QStringLiteral("WINEPREFIX"), dir.path() + QStringLiteral("/wine"));
    // In the sanitizer build: what the system's D-Bus library keeps for the
    // life of a program on an X display (Qt asks it for the accessibility
    // bus) is no leak of the program's.
    const QString suppressions = dir.filePath(QStringLiteral("lsan.supp"));
    writeFile(suppressions, "leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':'))
                                                   + QStringLiteral("suppressions=") + suppressions);
    p.setProcessEnvironment(env);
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
    EXPECT_EQ(readFile(script), text);
}
