/*
 * Drives the main window's settings round trip: each test writes a "Pendrake.ini" into a temporary
 * program folder, builds a TForm1 that reads it, checks the window, splitters, browser and
 * settings record it applied, then calls WriteSettings and reads the file back through TIniFile.
 * The fixture points the Wine registry at an empty temporary prefix for each test and clears it
 * afterwards, and stops the startup loader's timer on each new form so only the settings path
 * runs. Cases cover first run, stored and maximised layouts, absurd numbers, junk, UTF-16,
 * unreadable, oversized and read-only files.
 */
#include "PageFixture.h"
#include "TestSupport.h"

#include "base/IniFile.h"
#include "shell/ErrorListController.h"
#include "shell/SidePanelController.h"
#include "base/SettingsStore.h"
#include "base/TextCodec.h"
#include "shell/TForm1.h"
#include "shell/SettingsController.h"
#include "shell/StartupLoader.h"
#include "shell/WineRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A program folder and an empty Wine prefix for one test.
class WindowSettings : public ::testing::Test
{
protected:
    // Every test sees an empty prefix, so no real Wine registry can feed values into the defaults.
    void SetUp() override { WineRegistry::setPrefixOverride(prefix_.path()); }
    // Clearing the override keeps one test's prefix from reaching the next.
    void TearDown() override { WineRegistry::setPrefixOverride(QString()); }

    // The settings file the form reads and writes lives in the program folder.
    QString ini() const { return dir_.file(QStringLiteral("Pendrake.ini")); }

    TestServices services_;
    // The record the form applied; the tests read it right after building the form.
    const TSettings &settings() const { return services_.settings.current(); }
    // Changes the record for the test, as if read from "Pendrake.ini".
    SetUpSettings setUpSettings() { return SetUpSettings(services_.settings); }
    TLanguageService &language() { return services_.language; }

    // The form is built on the fixture's services, so settings() and setUpSettings() see the same
    // record it uses. The loader's timer is expected to be running after construction and is
    // stopped at once.
    std::unique_ptr<TForm1> makeForm()
    {
        auto f = std::make_unique<TForm1>(services_.settings, services_.language);
        EXPECT_TRUE(f->loader()->timer()->isActive());
        f->loader()->timer()->stop();  // the loader is not part of these tests
        return f;
    }

    static void settle()
    {
        // Several passes let queued show, move and resize events, and the layout work they post,
        // run before geometry is checked.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    int readInt(const char *section, const char *key)
    {
        // -9999 as the default marks a key that was not written, which none of the checked values
        // are.
        return TIniFile(ini()).ReadInteger(QString::fromLatin1(section), QString::fromLatin1(key), -9999);
    }

    TempProgramDir dir_;
    QTemporaryDir prefix_;
};

} // namespace

TEST_F(WindowSettings, FirstRunAppliesTheDefaultsAndWritesEveryKey)
{
    auto f = makeForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Pendrake (Beta Version)"));
    EXPECT_FALSE(partOf<QPushButton>(*f, "Button1")->isEnabled());
    EXPECT_EQ(partOf<QTabWidget>(*f, "PageControl_Inspector")->currentIndex(), 0);
    EXPECT_FALSE(f->settingsController()->versionText().isEmpty());
    EXPECT_EQ(f->settingsController()->iniPath(), ini());
    ASSERT_NE(f->settingsController()->iniFile(), nullptr);
    EXPECT_EQ(settings().UODir, QStringLiteral("c:\\"));
    EXPECT_FALSE(settings().ArtControlPresent);
    // With no file the window takes this default position and size; the same numbers come back as
    // Left and Width below.
    EXPECT_EQ(f->pos(), QPoint(259, 110));
    EXPECT_EQ(f->size(), QSize(717, 550));

    QAction *tree = f->action(QStringLiteral("ShowTreeview"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->text(), QStringLiteral("Baum Menü"));
    EXPECT_TRUE(tree->isCheckable());
    EXPECT_TRUE(tree->isChecked());
    EXPECT_TRUE(partOf<QMenu>(*f, "Ansicht1")->actions().contains(tree));

    // Building the form must not create the file; only WriteSettings does.
    ASSERT_FALSE(QFile::exists(ini()));
    EXPECT_TRUE(f->settingsController()->WriteSettings());
    // After writing, the controller gives up its open file, so iniFile is null again.
    EXPECT_EQ(f->settingsController()->iniFile(), nullptr);
    TIniFile file(ini());
    // Sections come out in this fixed order, and Window's keys in the order listed below.
    const QStringList order{QStringLiteral("Window"), QStringLiteral("Dir"), QStringLiteral("Editor"),
                            QStringLiteral("Ansicht"), QStringLiteral("Allgemein"), QStringLiteral("FTP")};
    EXPECT_EQ(file.ReadSections(), order);
    EXPECT_EQ(file.ReadSection(QStringLiteral("Window")),
              (QStringList{"State", "Left", "Top", "Width", "Height", "Splitter1", "Splitter2", "ChildState"}));
    // The key counts check that every Dir, Editor and FTP key is written on first run, not only
    // those that were read.
    EXPECT_EQ(file.ReadSection(QStringLiteral("Dir")).size(), 43);
    EXPECT_EQ(file.ReadSection(QStringLiteral("Editor")).size(), 15);
    EXPECT_EQ(file.ReadSection(QStringLiteral("FTP")).size(), 8);
    EXPECT_EQ(readInt("Window", "Left"), 259);
    EXPECT_EQ(readInt("Window", "Width"), 717);
    // The splitter defaults 127 and 137 are written though no file set them.
    EXPECT_EQ(readInt("Window", "Splitter1"), 127);
    EXPECT_EQ(readInt("Window", "Splitter2"), 137);
    EXPECT_EQ(readInt("Ansicht", "Baum"), 1);
    // "c:" does not exist here: the browser stays at home and says so.
    EXPECT_EQ(file.ReadString(QStringLiteral("Dir"), QStringLiteral("Opendir"), QString()), f->sidePanel()->browserDir());
    EXPECT_EQ(file.ReadString(QStringLiteral("Dir"), QStringLiteral("Mask"), QString()), QStringLiteral("*.scp;*.txt"));
}

TEST_F(WindowSettings, StoredLayoutIsAppliedAndWrittenBackUnchanged)
{
    // A real temporary folder, since an Opendir that does not exist leaves the browser at home, as
    // the first test shows.
    QTemporaryDir browse;
    dir_.write(QStringLiteral("Pendrake.ini"),
               "[Window]\r\nLeft=40\r\nTop=30\r\nWidth=600\r\nHeight=450\r\nSplitter1=150\r\n"
               "Splitter2=210\r\n[Dir]\r\nMask=*.txt\r\nOpendir=" + QFile::encodeName(browse.path()) +
                   "\r\nUODir=/games/uo\r\n[Ansicht]\r\nBaum=1\r\n");
    auto f = makeForm();
    EXPECT_EQ(settings().UODir, QStringLiteral("/games/uo"));
    // The browser holds the cleaned path, and that cleaned form is what Opendir is written back
    // as.
    EXPECT_EQ(f->sidePanel()->browserDir(), QDir::cleanPath(browse.path()));
    EXPECT_EQ(partOf<QLineEdit>(*f, "MaskEdit")->text(), QStringLiteral("*.txt"));
    EXPECT_EQ(f->sidePanel()->browserMask(), QStringLiteral("*.txt"));
    f->show();
    settle();
    // Left, Top, Width and Height set the outer frame, not the client area.
    EXPECT_EQ(f->frameGeometry(), QRect(40, 30, 600, 450));
    // Splitter1 sets the height of the directory tree and Splitter2 the width of the Inspector.
    EXPECT_EQ(partOf<QTreeView>(*f, "JvDirectoryListBox1")->height(), 150);
    EXPECT_EQ(partOf<QWidget>(*f, "Inspector")->width(), 210);

    ASSERT_TRUE(f->settingsController()->WriteSettings());
    EXPECT_EQ(readInt("Window", "Left"), 40);
    EXPECT_EQ(readInt("Window", "Top"), 30);
    EXPECT_EQ(readInt("Window", "Width"), 600);
    EXPECT_EQ(readInt("Window", "Height"), 450);
    EXPECT_EQ(readInt("Window", "Splitter1"), 150);
    EXPECT_EQ(readInt("Window", "Splitter2"), 210);
    EXPECT_EQ(TIniFile(ini()).ReadString(QStringLiteral("Dir"), QStringLiteral("Opendir"), QString()),
              QDir::cleanPath(browse.path()));
}

TEST_F(WindowSettings, MaximisedWindowStoresStateAndNormalBounds)
{
    // State=1 opens the window maximised, while the stored bounds stay the normal ones.
    dir_.write(QStringLiteral("Pendrake.ini"),
               "[Window]\r\nState=1\r\nLeft=10\r\nTop=20\r\nWidth=500\r\nHeight=400\r\n");
    auto f = makeForm();
    f->show();
    settle();
    EXPECT_TRUE(f->isMaximized());
    // Writing while maximised keeps State=1 and the normal bounds from the file, not the maximised
    // geometry.
    ASSERT_TRUE(f->settingsController()->WriteSettings());
    EXPECT_EQ(readInt("Window", "State"), 1);
    EXPECT_EQ(readInt("Window", "Left"), 10);
    EXPECT_EQ(readInt("Window", "Top"), 20);
    EXPECT_EQ(readInt("Window", "Width"), 500);
    EXPECT_EQ(readInt("Window", "Height"), 400);
}

TEST_F(WindowSettings, MaximisedLaterStoresTheBoundsBeforeMaximising)
{
    dir_.write(QStringLiteral("Pendrake.ini"), "[Window]\r\nLeft=15\r\nTop=25\r\nWidth=520\r\nHeight=410\r\n");
    auto f = makeForm();
    f->show();
    settle();
    f->move(30, 35);
    f->resize(530, 420);
    settle();
    // The geometry after the move and resize is what must be stored, not the file's 15,25,520,410
    // nor the maximised size.
    const QRect normal = f->frameGeometry();
    EXPECT_EQ(normal.topLeft(), QPoint(30, 35));
    f->showMaximized();
    settle();
    EXPECT_NE(f->frameGeometry(), normal);
    ASSERT_TRUE(f->settingsController()->WriteSettings());
    EXPECT_EQ(readInt("Window", "State"), 1);
    EXPECT_EQ(readInt("Window", "Left"), normal.x());
    EXPECT_EQ(readInt("Window", "Top"), normal.y());
    EXPECT_EQ(readInt("Window", "Width"), normal.width());
    EXPECT_EQ(readInt("Window", "Height"), normal.height());
}

TEST_F(WindowSettings, AbsurdNumbersLeaveAUsableWindow)
{
    // One file with negative and zero values, one at the ends of int, where adding position and
    // size would overflow.
    const QByteArray files[] = {
        "[Window]\r\nLeft=-50000\r\nTop=99999\r\nWidth=-5\r\nHeight=0\r\nSplitter1=-100\r\nSplitter2=-3\r\n",
        "[Window]\r\nLeft=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=99999999\r\n"
        "Splitter1=99999999\r\nSplitter2=2147483647\r\n",
    };
    // availableGeometry leaves out the desktop's own panels, so it is the area the window must
    // meet.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (const QByteArray &content : files) {
        dir_.write(QStringLiteral("Pendrake.ini"), content);
        auto f = makeForm();
        f->show();
        settle();
        const QRect g = f->frameGeometry();
        // Whatever the numbers, the window is at least 320 by 240, no wider than the screen, and
        // overlaps it.
        EXPECT_GE(g.width(), 320);
        EXPECT_GE(g.height(), 240);
        EXPECT_TRUE(screen.intersects(g)) << g.x() << "," << g.y();
        EXPECT_LE(g.width(), screen.width());
        EXPECT_GE(partOf<QTreeView>(*f, "JvDirectoryListBox1")->height(), 0);
        EXPECT_TRUE(partOf<QWidget>(*f, "Inspector")->isVisible());
        ASSERT_TRUE(f->settingsController()->WriteSettings());
        EXPECT_GE(readInt("Window", "Width"), 320);
        // The written Splitter2 is positive even when the file gave -3 or int's maximum.
        EXPECT_GT(readInt("Window", "Splitter2"), 0);
    }
}

// Bytes that read as Windows-1252, however odd, are a settings file of
// sorts: its lines stay and the keys are added.
TEST_F(WindowSettings, GarbageFileStartsWithDefaults)
{
    // A fixed byte series, so the test reads the same bytes on every run.
    QByteArray junk;
    for (int i = 0; i < 3000; ++i)
        junk.append(char((i * 97 + 5) % 256));
    // With NUL bytes removed the file is still read; the same series with them left in is reported
    // as unreadable in a later test.
    junk.replace('\0', "");
    dir_.write(QStringLiteral("Pendrake.ini"), junk);
    auto f = makeForm();
    EXPECT_EQ(f->pos(), QPoint(259, 110));
    EXPECT_EQ(settings().Fontsize, 10);
    EXPECT_EQ(settings().UODir, QStringLiteral("c:\\"));  // file exists: no registry
    EXPECT_TRUE(f->settingsController()->WriteSettings());
    EXPECT_EQ(TIniFile(ini()).ReadInteger(QStringLiteral("Editor"), QStringLiteral("Fontsize"), 0), 10);
}

TEST_F(WindowSettings, HiddenSidePanelKeepsItsWidth)
{
    // Baum=0 hides the side panel, yet its Splitter2 width must survive while hidden.
    dir_.write(QStringLiteral("Pendrake.ini"), "[Window]\r\nSplitter2=180\r\n[Ansicht]\r\nBaum=0\r\n");
    auto f = makeForm();
    QAction *tree = f->action(QStringLiteral("ShowTreeview"));
    EXPECT_FALSE(tree->isChecked());
    f->show();
    settle();
    EXPECT_FALSE(partOf<QWidget>(*f, "Inspector")->isVisible());
    ASSERT_TRUE(f->settingsController()->WriteSettings());
    EXPECT_EQ(readInt("Ansicht", "Baum"), 0);
    EXPECT_EQ(readInt("Window", "Splitter2"), 180);

    // Showing it again gives it back its width.
    tree->trigger();
    settle();
    EXPECT_TRUE(partOf<QWidget>(*f, "Inspector")->isVisible());
    EXPECT_EQ(partOf<QWidget>(*f, "Inspector")->width(), 180);
    tree->trigger();
    EXPECT_FALSE(partOf<QWidget>(*f, "Inspector")->isVisible());
}

TEST_F(WindowSettings, UnwritableFileIsReported)
{
    dir_.write(QStringLiteral("Pendrake.ini"), "[Editor]\r\nFontsize=12\r\n");
    // Read-only permissions let the form read the file while the write fails.
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    auto f = makeForm();
    EXPECT_EQ(settings().Fontsize, 12);
    EXPECT_FALSE(f->settingsController()->WriteSettings());
    // A failed write leaves the file's bytes exactly as they were.
    EXPECT_EQ(dir_.read(QStringLiteral("Pendrake.ini")), QByteArray("[Editor]\r\nFontsize=12\r\n"));
}

namespace {
// The text as UTF-16 with the byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian)
{
    // The mark is written first, in the chosen byte order; the test below shows a file without it
    // is refused.
    return TextCodec::encodeUtf16(text, bigEndian ? TextCodec::Utf16::BigEndian : TextCodec::Utf16::LittleEndian);
}
} // namespace

// "Pendrake.ini" saved as UTF-16 by a Windows editor is read, and the exit
// writes it back in UTF-16, keys added by hand in their place.
TEST_F(WindowSettings, Utf16FileIsReadAndWrittenBackInIt)
{
    // The comment line and the unknown key MeinSchluessel must survive the write in place, and the
    // characters beyond Latin-1 show the text is not narrowed.
    const QString hand = QStringLiteral("[Editor]\r\nFontname=Gr\u00FC\u00DFe \u2713\r\nFontsize=12\r\n"
                                        "; von Hand\r\nMeinSchluessel=bleibt\r\n[Allgemein]\r\nInfo=1\r\n");
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        dir_.write(QStringLiteral("Pendrake.ini"), utf16(hand, bigEndian));
        auto f = makeForm();
        EXPECT_EQ(settings().Fontname, QStringLiteral("Gr\u00FC\u00DFe \u2713"));
        EXPECT_EQ(settings().Fontsize, 12);
        EXPECT_TRUE(settings().Info);
        EXPECT_EQ(f->errorList()->lineCount(), 0);
        // Changing Tabweite makes the write add a key to the existing Editor section, which must
        // stay a single section as counted below.
        setUpSettings()->Tabweite = 6;
        ASSERT_TRUE(f->settingsController()->WriteSettings());

        const QByteArray bytes = dir_.read(QStringLiteral("Pendrake.ini"));
        QString text;
        // The written file keeps the byte order it was read with.
        ASSERT_EQ(TextCodec::utf16Mark(bytes),
                  bigEndian ? TextCodec::Utf16::BigEndian : TextCodec::Utf16::LittleEndian);
        ASSERT_TRUE(TextCodec::decodeUtf16(bytes, TextCodec::utf16Mark(bytes), text));
        // Window may come first or after other sections, since it is added to a file that lacked
        // it.
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Window]\r\n")) || text.contains(QStringLiteral("\r\n[Window]\r\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("[Editor]\r\nFontname=Gr\u00FC\u00DFe \u2713\r\nFontsize=12\r\n"
                                                 "; von Hand\r\nMeinSchluessel=bleibt\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nTabweite=6\r\n")));
        EXPECT_EQ(text.count(QStringLiteral("[Editor]")), 1);
        // A NUL in the decoded text would mean bytes were written in the wrong width or order.
        EXPECT_FALSE(text.contains(QChar(u'\0')));
        // Reading through TIniFile again shows the written UTF-16 is read back by the same path
        // the form uses.
        EXPECT_EQ(readInt("Editor", "Tabweite"), 6);
        EXPECT_EQ(readInt("Allgemein", "Info"), 1);
    }
}

// A file that holds no text the settings are read from is reported,
// not read and never written over.
TEST_F(WindowSettings, UnreadableFileIsReportedAndLeftAsItIs)
{
    const QString text = QStringLiteral("[Editor]\r\nFontsize=12\r\n[Allgemein]\r\nInfo=1\r\n");
    // UTF-32 little-endian with its mark: every character here is ASCII, so each is one byte
    // followed by three zero bytes.
    QByteArray utf32("\xFF\xFE\0\0", 4);
    for (QChar c : text)
        utf32.append(char(c.unicode())).append(3, '\0');
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary.append(char((i * 97 + 5) % 256));
    const struct {
        const char *title;
        QByteArray bytes;
    } cases[] = {
        {"utf-16 without mark", utf16(text, false).mid(2)},
        {"utf-32", utf32},
        {"binary", binary},
    };
    // Each case holds the same settings or junk, and each must fall back to defaults rather than
    // partial values.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        dir_.write(QStringLiteral("Pendrake.ini"), c.bytes);
        auto f = makeForm();
        // The defaults hold: Fontsize 10 and Info off, though readable text would have set 12 and
        // 1.
        EXPECT_EQ(settings().Fontsize, 10);
        EXPECT_FALSE(settings().Info);
        // Exactly one warning goes to the error list, naming the full file path.
        ASSERT_EQ(f->errorList()->lineCount(), 1);
        const QString line = f->errorList()->lines().at(0);
        EXPECT_EQ(line, QStringLiteral("Warnung: \"%1\" ist keine lesbare Textdatei (ANSI, UTF-8 oder UTF-16 mit "
                                       "Byte-Order-Mark) und wurde nicht gelesen. Es gelten die Standardwerte; die "
                                       "Datei bleibt unverändert.")
                            .arg(ini()));
        // The record is changed so a write would have something to store; the file must still be
        // left alone.
        setUpSettings()->Fontsize = 14;
        EXPECT_TRUE(f->settingsController()->WriteSettings());   // said at the start: no box at exit
        EXPECT_EQ(dir_.read(QStringLiteral("Pendrake.ini")), c.bytes);
    }
}

TEST_F(WindowSettings, OversizedFileIsReportedAndLeftAsItIs)
{
    // Larger than any settings file: not read, said so, never written over.
    dir_.write(QStringLiteral("Pendrake.ini"), "[Editor]\r\nFontsize=12\r\n[Allgemein]\r\nInfo=1\r\n");
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // MaxFileSize + 1 is the smallest size the reader must refuse.
        ASSERT_TRUE(f.resize(TIniFile::MaxFileSize + 1));  // sparse
    }
    const QByteArray before = dir_.read(QStringLiteral("Pendrake.ini"));
    // The modification time shows the file was not even rewritten with the same bytes.
    const QDateTime stamp = QFileInfo(ini()).lastModified();
    auto f = makeForm();
    EXPECT_EQ(settings().Fontsize, 10);
    EXPECT_FALSE(settings().Info);
    ASSERT_EQ(f->errorList()->lineCount(), 1);
    const QString line = f->errorList()->lines().at(0);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Warnung: \"%1\"").arg(ini()))) << line.toStdString();
    // The warning names the size limit in megabytes.
    EXPECT_TRUE(line.contains(QStringLiteral("16 MB"))) << line.toStdString();
    // The error log is shown at startup, so the report is seen before exit.
    EXPECT_TRUE(f->action(QStringLiteral("ShowErrLog"))->isChecked());

    setUpSettings()->Fontsize = 14;
    EXPECT_TRUE(f->settingsController()->WriteSettings());  // already said at the start: no box at exit
    EXPECT_EQ(QFileInfo(ini()).lastModified(), stamp);
    EXPECT_EQ(dir_.read(QStringLiteral("Pendrake.ini")), before);
}
