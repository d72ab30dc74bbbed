// The tool slots on the page "Werkzeuge": the working copy, the Enter
// rules, browsing, clearing, the icon, and the write-back on apply.

#include "PrefsFixture.h"

#include "prefs/ProgramIcon.h"
#include "prefs/ToolSlots.h"
#include "base/IniFile.h"
#include "base/SettingsIO.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Fixture for the dialog tests of this file. On top of PrefsTest it points XDG_DATA_HOME and
// XDG_DATA_DIRS at folders inside the test's temporary directory, so the only desktop entries
// looked at for program icons are those a test writes itself. TearDown puts both variables back.
class ToolSlots : public PrefsTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because dir_ is used below to build the two folder paths.
        PrefsTest::SetUp();
        // Desktop entries of the test's own only.
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        // Both values are saved before either is overwritten, so TearDown can restore what the
        // process had before this test.
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.file(QStringLiteral("share"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir_.file(QStringLiteral("system-share"))));
    }
    void TearDown() override
    {
        // Restored in the reverse order of SetUp: the two variables first, then the base fixture.
        qputenv("XDG_DATA_HOME", savedDataHome_);
        qputenv("XDG_DATA_DIRS", savedDataDirs_);
        PrefsTest::TearDown();
    }

    // Writes a tiny shell script under tools/ in the test folder and adds the owner's execute bit,
    // giving the tests a program path that exists on disk. The browse, Enter and icon tests need
    // such a path, because a missing file gives an error box or no picture.
    QString script(const QString &name)
    {
        const QString path = dir_.file(QStringLiteral("tools/") + name);
        dir_.write(QStringLiteral("tools/") + name, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    QStringList listLines() const { return lines(dlg_->ListBox4); }

    // Opens the dialog and switches to the page "Werkzeuge". Which page is current matters to
    // Apply (see ApplyStoresPendingFieldsOnlyFromItsOwnPage).
    void openTools()
    {
        open();
        dlg_->PageControl1->setCurrentWidget(dlg_->TabWerkzeuge);
    }

    // Converts the label's pixmap to ARGB32, the same format defaultImage is converted to below,
    // so the two compare pixel by pixel.
    static QImage shown(QLabel *l) { return l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

    // The two variables as the process had them before SetUp.
    QByteArray savedDataHome_, savedDataDirs_;
};

} // namespace

// The grid is used here without the dialog. Fill copies the ten settings slots into rows 0 to 9,
// and WriteBack copies the rows back into a settings object. Row 10 can be read and stored, but
// Fill leaves it empty.
TEST(ToolSlotGrid, FillWriteBackAndClear)
{
    TSettings s;
    for (int i = 0; i < 10; ++i) {
        s.PrgName[size_t(i)] = QStringLiteral("Name%1").arg(i + 1);
        s.Prg[size_t(i)] = QStringLiteral("/bin/prg%1").arg(i + 1);
        s.PrgWorkDir[size_t(i)] = QStringLiteral("/w%1").arg(i + 1);
        s.PrgParam[size_t(i)] = QStringLiteral("-p%1").arg(i + 1);
    }
    TToolSlotGrid g;
    g.Fill(s);
    EXPECT_EQ(g.Row(0), (TToolFields{"Name1", "/bin/prg1", "/w1", "-p1"}));
    EXPECT_EQ(g.Row(9), (TToolFields{"Name10", "/bin/prg10", "/w10", "-p10"}));
    EXPECT_EQ(g.Row(10), TToolFields{});   // never used
    // Column 4 is past the four fields and row 11 is past the last row, so both writes are
    // expected to do nothing; reading column 4 back gives an empty string.
    g.SetCell(4, 0, QStringLiteral("x"));  // outside: ignored
    g.SetCell(0, 11, QStringLiteral("x"));
    EXPECT_EQ(g.Cells(4, 0), QString());

    // Clear puts the slot's defaults in: the name "Kein Name", the program "C:\\" and an empty
    // folder and parameters.
    g.Clear(3);
    EXPECT_EQ(g.Row(3), (TToolFields{"Kein Name", "C:\\", "", ""}));
    // Row 10 gets values, yet slot index 9 still reads back "-p10" from row 9, so the extra row
    // neither shifts nor overwrites the ten slots on WriteBack.
    g.Store(10, TToolFields{"R", "/r", "", ""});
    // A fresh TSettings, so each value checked after WriteBack can only have come from the grid.
    TSettings back;
    g.WriteBack(back);
    EXPECT_EQ(back.PrgName[3], QStringLiteral("Kein Name"));
    EXPECT_EQ(back.Prg[3], QStringLiteral("C:\\"));
    EXPECT_EQ(back.PrgWorkDir[3], QString());
    EXPECT_EQ(back.PrgParam[9], QStringLiteral("-p10"));
    EXPECT_EQ(back.Prg[0], QStringLiteral("/bin/prg1"));
}

// FieldsForProgram builds a slot from a chosen file. The name is the file name without its last
// suffix, the folder is the directory with a trailing slash, the program is the path as given, and
// the parameters are passed through.
TEST(ToolSlotGrid, FieldsForAChosenProgram)
{
    struct Case {
        const char *program, *name, *dir;
    };
    // "archive.tar.gz" gives "archive.tar" because only the last suffix is dropped. "/prg" has the
    // root as its folder, which comes out as "/" and not "//".
    const Case cases[] = {
        {"/opt/tools/Packer.exe", "Packer", "/opt/tools/"},
        {"/opt/tools/archive.tar.gz", "archive.tar", "/opt/tools/"},
        {"/usr/bin/scriptcheck", "scriptcheck", "/usr/bin/"},
        {"/prg", "prg", "/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const TToolFields f = FieldsForProgram(QString::fromUtf8(c.program), QStringLiteral("-f %F"));
        EXPECT_EQ(f, (TToolFields{c.name, c.program, c.dir, "-f %F"}));
    }
}

// The list has ten lines, one per slot. An unset slot shows "Kein Name", and the first row is
// selected when the page opens.
TEST_F(ToolSlots, FillShowsTheTenSlots)
{
    host_->setUp()->PrgName[1] = QStringLiteral("Prüfer");
    host_->setUp()->Prg[1] = QStringLiteral("/usr/bin/pruefer");
    host_->setUp()->PrgWorkDir[1] = QStringLiteral("/tmp/");
    host_->setUp()->PrgParam[1] = QStringLiteral("-n %D");
    openTools();
    QStringList expected(10, QStringLiteral("Kein Name"));
    expected[1] = QStringLiteral("Prüfer");
    EXPECT_EQ(listLines(), expected);
    EXPECT_EQ(dlg_->ListBox4->currentRow(), 0);
    // An untouched slot shows "c:\\" in lower case, unlike the "C:\\" that Clear writes.
    EXPECT_EQ(dlg_->JvFilenameEdit1->text(), QStringLiteral("c:\\"));
    // Selecting a row loads its four stored fields into the editors.
    dlg_->ListBox4->setCurrentRow(1);
    EXPECT_EQ(dlg_->Edit1->text(), QStringLiteral("Prüfer"));
    EXPECT_EQ(dlg_->JvFilenameEdit1->text(), QStringLiteral("/usr/bin/pruefer"));
    EXPECT_EQ(dlg_->Edit2->text(), QStringLiteral("/tmp/"));
    EXPECT_EQ(dlg_->Edit3->text(), QStringLiteral("-n %D"));
    EXPECT_EQ(dlg_->ListBox4->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

// Text typed into a field reaches the working copy (SG1) only on Enter. Selecting another slot
// reloads the editors from the working copy, so any unstored text is gone.
TEST_F(ToolSlots, EnterStoresTheFieldsAnythingElseIsLost)
{
    openTools();
    // a new name without Enter is lost when another slot is selected
    dlg_->Edit1->setText(QStringLiteral("Vergessen"));
    dlg_->ListBox4->setCurrentRow(1);
    dlg_->ListBox4->setCurrentRow(0);
    EXPECT_EQ(dlg_->Edit1->text(), QStringLiteral("Kein Name"));

    // Enter in the name: stored, and the list shows it at once
    dlg_->Edit1->setText(QStringLiteral("Packer"));
    // Return stores the name and rewrites that list line at once, while the selection stays on the
    // same row.
    pressKey(dlg_->Edit1, Qt::Key_Return);
    EXPECT_EQ(listLines().at(0), QStringLiteral("Packer"));
    EXPECT_EQ(dlg_->ListBox4->currentRow(), 0);
    // Enter in the working folder and the parameters: stored
    dlg_->Edit2->setText(QStringLiteral("/arbeit/"));
    // Keypad Enter (Key_Enter with the keypad modifier) counts the same as Return.
    pressKey(dlg_->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    dlg_->Edit3->setText(QStringLiteral("-f %F"));
    pressKey(dlg_->Edit3, Qt::Key_Return);
    // Enter in the program: stored, and the slot shows again with its icon
    const QString prg = script(QStringLiteral("packer.sh"));
    dlg_->JvFilenameEdit1->setText(prg);
    // There is no picture yet because the slot still holds its untouched program, which has no
    // file on disk.
    EXPECT_FALSE(dlg_->Image1->isVisible());
    // Enter in the program field stores the program and shows the slot again; because the script
    // exists, the picture appears.
    pressKey(dlg_->JvFilenameEdit1, Qt::Key_Return);
    EXPECT_TRUE(dlg_->Image1->isVisible());
    EXPECT_TRUE(dlg_->isVisible());   // Enter is no "OK"

    // Leaving row 0 and selecting it again reloads it from SG1, which now holds all four fields
    // from the four separate Enters.
    dlg_->ListBox4->setCurrentRow(5);
    dlg_->ListBox4->setCurrentRow(0);
    EXPECT_EQ(dlg_->SG1.Row(0), (TToolFields{"Packer", prg, "/arbeit/", "-f %F"}));
    EXPECT_EQ(dlg_->Edit3->text(), QStringLiteral("-f %F"));
    // Enter only changes the dialog's working copy, so the host sees no call.
    EXPECT_TRUE(host_->Calls.isEmpty());
}

// The button opens a file dialog, answered here with the script. The chosen file fills the slot
// through FieldsForProgram, while the parameters come from the editor, even though "-x" was never
// stored with Enter.
TEST_F(ToolSlots, BrowseFillsTheSlot)
{
    const QString prg = script(QStringLiteral("Packer.sh"));
    openTools();
    dlg_->ListBox4->setCurrentRow(2);
    dlg_->Edit3->setText(QStringLiteral("-x"));
    dialogs_.answerText(prg, Dialogs::Ok);
    dlg_->JvFilenameEdit1Button->click();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    const Dialogs::Request &r = dialogs_.requests()[0];
    EXPECT_EQ(r.type, Dialogs::Request::OpenFile);
    EXPECT_EQ(r.title, QStringLiteral("Datei wählen"));
    // The filter list starts with "All files (*)", so that filter is the one preselected; it also
    // offers "Programm (*.exe)".
    EXPECT_TRUE(r.filter.startsWith(QStringLiteral("All files (*)")));   // preselected
    EXPECT_TRUE(r.filter.contains(QStringLiteral("Programm (*.exe)")));

    EXPECT_EQ(listLines().at(2), QStringLiteral("Packer"));
    // The folder is the script's directory with a trailing slash, and the name "Packer" is
    // "Packer.sh" without its suffix.
    EXPECT_EQ(dlg_->SG1.Row(2), (TToolFields{"Packer", prg, dir_.file(QStringLiteral("tools")) + "/", "-x"}));
    EXPECT_EQ(dlg_->Edit1->text(), QStringLiteral("Packer"));
    EXPECT_EQ(dlg_->JvFilenameEdit1->text(), prg);
    EXPECT_TRUE(dlg_->Image1->isVisible());

    // a file that does not exist: an error box with "Abbrechen" only
    dlg_->JvFilenameEdit1AfterDialog(dir_.file(QStringLiteral("tools/weg.sh")));
    ASSERT_EQ(dialogs_.requests().size(), 2);
    EXPECT_EQ(dialogs_.requests()[1].kind, Dialogs::Kind::Error);
    EXPECT_EQ(dialogs_.requests()[1].buttons, unsigned(Dialogs::Cancel));
    EXPECT_EQ(dialogs_.requests()[1].text,
              QStringLiteral("Die Datei \"%1\" konnte nicht geladen werden").arg(dir_.file(QStringLiteral("tools/weg.sh"))));
    EXPECT_EQ(dlg_->SG1.Row(2).Program, prg);

    // the browse dialog cancelled: nothing changes
    dlg_->JvFilenameEdit1Button->click();
    EXPECT_EQ(dlg_->SG1.Row(2).Program, prg);
}

// The list's context menu has a single action. It resets the selected slot to the Clear defaults,
// keeps the selection and reloads the editors; the cleared values reach the host's live settings
// on Apply.
TEST_F(ToolSlots, EintragLoeschenClearsTheSlot)
{
    host_->setUp()->PrgName[3] = QStringLiteral("Vier");
    host_->setUp()->Prg[3] = QStringLiteral("/bin/true");
    host_->setUp()->PrgParam[3] = QStringLiteral("-v");
    openTools();
    dlg_->ListBox4->setCurrentRow(3);
    ASSERT_EQ(dlg_->ListBox4->actions(), QList<QAction *>{dlg_->EintragLschen1});
    dlg_->EintragLschen1->trigger();
    EXPECT_EQ(listLines().at(3), QStringLiteral("Kein Name"));
    EXPECT_EQ(dlg_->ListBox4->currentRow(), 3);
    EXPECT_EQ(dlg_->JvFilenameEdit1->text(), QStringLiteral("C:\\"));
    EXPECT_EQ(dlg_->Edit3->text(), QString());
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.PrgName[3], QStringLiteral("Kein Name"));
    EXPECT_EQ(host_->Live.Prg[3], QStringLiteral("C:\\"));
    EXPECT_EQ(host_->Live.PrgParam[3], QString());
}

// Apply first stores the pending editor text into the slot, but only when "Werkzeuge" is the
// current page. From another page the unstored text is not written, and the refresh after Apply
// keeps the selected row.
TEST_F(ToolSlots, ApplyStoresPendingFieldsOnlyFromItsOwnPage)
{
    openTools();
    dlg_->ListBox4->setCurrentRow(1);
    dlg_->Edit1->setText(QStringLiteral("Offen"));
    dlg_->PageControl1->setCurrentWidget(dlg_->TabAllgemein);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.PrgName[1], QStringLiteral("Kein Name"));
    EXPECT_EQ(dlg_->ListBox4->currentRow(), 1);   // kept by the refresh

    // The texts are typed again, so the second Apply (from the tools page) has pending text to
    // store whatever the refresh left in the editors.
    dlg_->Edit1->setText(QStringLiteral("Offen"));
    dlg_->Edit2->setText(QStringLiteral("/arbeit/"));
    dlg_->PageControl1->setCurrentWidget(dlg_->TabWerkzeuge);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.PrgName[1], QStringLiteral("Offen"));
    EXPECT_EQ(host_->Live.PrgWorkDir[1], QStringLiteral("/arbeit/"));
    EXPECT_EQ(listLines().at(1), QStringLiteral("Offen"));
    // One "changed" call is made per Apply, whether or not a tool slot changed.
    EXPECT_EQ(host_->Calls, (QStringList{"changed", "changed"}));
}

TEST_F(ToolSlots, IconFromTheDesktopOrTheDefaultImage)
{
    const QString plain = script(QStringLiteral("plain.sh"));
    const QString known = script(QStringLiteral("known.sh"));
    // an icon file and a desktop entry that starts `known`
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const QString iconFile = dir_.file(QStringLiteral("rot.png"));
    ASSERT_TRUE(red.save(iconFile));
    // Written under share/, which the fixture made XDG_DATA_HOME, so the lookup finds this entry;
    // its Exec quotes the script's path.
    dir_.write(QStringLiteral("share/applications/known.desktop"),
               QStringLiteral("[Desktop Entry]\nType=Application\nName=Known\nExec=\"%1\" %F\nIcon=%2\n")
                   .arg(known, iconFile).toUtf8());
    const QString entry = dir_.file(QStringLiteral("tools/eigen.desktop"));
    // Exec here names nothing real; only Icon matters when the entry file itself is the program.
    dir_.write(QStringLiteral("tools/eigen.desktop"),
               QStringLiteral("[Desktop Entry]\nType=Application\nExec=irgendwas\nIcon=%1\n").arg(iconFile).toUtf8());

    EXPECT_TRUE(ProgramIcon::forProgram(plain).isNull());
    EXPECT_FALSE(ProgramIcon::forProgram(known).isNull());
    EXPECT_FALSE(ProgramIcon::forProgram(entry).isNull());
    EXPECT_TRUE(ProgramIcon::forProgram(dir_.file(QStringLiteral("tools/weg.sh"))).isNull());

    host_->setUp()->Prg[0] = plain;
    host_->setUp()->Prg[1] = known;
    host_->setUp()->Prg[2] = entry;
    host_->setUp()->Prg[3] = dir_.file(QStringLiteral("tools/weg.sh"));
    openTools();
    const QImage defaultImage = ProgramIcon::defaultImage().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(dlg_->Image1->isVisible());
    EXPECT_EQ(shown(dlg_->Image1), defaultImage);
    EXPECT_EQ(shown(dlg_->DefaultImage), defaultImage);
    // DefaultImage is a hidden 32x32 label holding the default picture, while Image1 shows the
    // slot's picture at 21x21.
    EXPECT_FALSE(dlg_->DefaultImage->isVisible());
    EXPECT_EQ(dlg_->DefaultImage->size(), QSize(32, 32));
    EXPECT_EQ(dlg_->Image1->size(), QSize(21, 21));
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        dlg_->ListBox4->setCurrentRow(row);
        EXPECT_TRUE(dlg_->Image1->isVisible());
        const QImage img = shown(dlg_->Image1);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(255, 0, 0));
    }
    dlg_->ListBox4->setCurrentRow(3);   // no such program: no picture
    EXPECT_FALSE(dlg_->Image1->isVisible());
}

// Line breaks typed into a field end up as spaces in the settings file: "\n" gives one space and
// "\r\n" gives two. So "-a\r\n[Editor]\r\nFontsize=99" stays one value and cannot open an [Editor]
// section or set Fontsize.
TEST_F(ToolSlots, LineBreaksInFieldsDoNotBreakTheSettingsFile)
{
    openTools();
    dlg_->Edit1->setText(QStringLiteral("Zwei\nZeilen"));
    dlg_->Edit3->setText(QStringLiteral("-a\r\n[Editor]\r\nFontsize=99"));
    dlg_->ApplyButton->click();
    const QString path = dir_.file(QStringLiteral("Pendrake.ini"));
    {
        TIniFile ini(path);
        TWindowValues w;
        ASSERT_TRUE(SettingsIO(ini).write(host_->Live, w));
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dir"), QStringLiteral("Prg1Name"), QString()),
              QStringLiteral("Zwei Zeilen"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dir"), QStringLiteral("Prg1Param"), QString()),
              QStringLiteral("-a  [Editor]  Fontsize=99"));
    // Fontsize stays 10, not the 99 from the parameter text, and the section list holds only the
    // six sections the write produces.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Fontsize"), 0), 10);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Window", "Dir", "Editor", "Ansicht", "Allgemein", "FTP"}));
}
