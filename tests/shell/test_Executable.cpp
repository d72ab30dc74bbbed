// The built program itself: started as a process, it opens a script, takes
// typed text, re-indents, folds, saves and quits through its own commands,
// and its menus hold every command of the command table in its places.

#include "base/TextCodec.h"
#include "check/Reindent.h"
#include "shell/CommandTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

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
