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

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PENDRAKE_AUTOMATION"), steps);
    env.insert(QStringLiteral("PENDRAKE_INSTANCE_LOCK"), dir.filePath(QStringLiteral("pendrake.lock")));
    env.insert(QStringLiteral("WINEPREFIX"), dir.filePath(QStringLiteral("wine")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(dir.filePath(QStringLiteral("pendrake")), {script});
    ASSERT_TRUE(p.waitForStarted(20000));
    ASSERT_TRUE(p.waitForFinished(120000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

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
