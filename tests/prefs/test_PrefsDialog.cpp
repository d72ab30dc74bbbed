// The preferences dialog's page "Allgemein", filling, applying and
// cancelling, through its widgets with a host of the test's own.

#include "PrefsFixture.h"

#include "language/ShortCutText.h"
#include "language/WordLists.h"
#include "prefs/ColorButton.h"
#include "prefs/HotKeyEdit.h"
#include "base/IniFile.h"
#include "base/SettingsIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// Adds the tests that start from a settings file edited by hand.
class PrefsDialog : public PrefsTest
{
protected:
    QString iniPath() const { return dir_.file(QStringLiteral("Pendrake.ini")); }
    // Starts as the program does with the hand-written file: reads it into
    // the settings; the loader lists one profile and selects it.
    QByteArray startWithHandWrittenIni(TWindowValues &win);

};

// The palette entry of a colour button with that caption.
QAction *paletteEntry(TColorButton *b, const QString &caption)
{
    // A linear search by caption. It returns null when no entry matches, and callers that chain
    // ->trigger() rely on the caption existing.
    for (QAction *a : b->menu()->actions()) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

// A settings file as a user keeps it: written once by the program, then
// edited by hand: a system colour as background (0xFF000005, the window
// colour), a key of the user's own, NOPM, a comment.
QByteArray handWrittenIni()
{
    // Writes the defaults through SettingsIO to a temporary file, then edits the bytes. Each
    // replace needs the exact line with CRLF; if the line is absent, that replace does nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pendrake.ini"));
    {
        TIniFile ini(path);
        TWindowValues w;
        SettingsIO(ini).write(DefaultSettings(), w);
    }
    QByteArray bytes = ReadTestFile(path);
    // As a signed 32-bit value, 0xFF000005 is 4278190085 - 4294967296 = -16777211.
    bytes.replace("Hintergrundfarbe=16777215", "Hintergrundfarbe=-16777211");
    bytes.replace("[Editor]\r\n", "[Editor]\r\n; von Hand\r\nMeinSchluessel=bleibt\r\n");
    bytes.replace("[Ansicht]\r\n", "[Ansicht]\r\nNOPM=1\r\n");
    return bytes;
}

} // namespace

QByteArray PrefsDialog::startWithHandWrittenIni(TWindowValues &win)
{
    const QByteArray original = handWrittenIni();
    EXPECT_TRUE(WriteTestFile(iniPath(), original));
    TIniFile ini(iniPath());
    TSettings read;
    SettingsIO(ini).read(read, win, false);
    // The store takes the values just read, including the system colour and NOPM.
    host_->Store.load(read);
    dlg_->setHost(host_.get());   // the dialog is made after the settings are read
    // One profile, "Hell", with the number 0, selected.
    TProfileBoxState box;
    box.Items = {QStringLiteral("Hell")};
    box.Numbers = {0};
    box.ItemIndex = 0;
    host_->Language.setProfileBox(box);
    return original;
}

TEST_F(PrefsDialog, CaptionsHintsAndEntries)
{
    open();
    struct Row {
        const char *name;
        const char *text;
        const char *hint;
    };
    // Each row lists an object name, its caption and its tooltip, written exactly as the dialog
    // shows them. Widgets that are neither buttons nor labels are checked for an empty caption.
    const Row rows[] = {
        {"OKButton", "OK", "Übernehmen und Schließen"},
        {"ApplyButton", "Übernehmen", ""},
        {"CancelButton", "Abbrechen", "Schließen"},
        {"FontWahl", "Zeichensatz", "Schriftart für das Editorfeld"},
        {"CheckBox7", "Zeilennummern", ""},
        {"CheckBox9", "Farbe für akt. Zeile", ""},
        {"CheckBox8", "Code Explorer", ""},
        {"CheckBox11", "Beim beenden alles automatisch Speichern", ""},
        {"CheckBox12", "Backup beim speichen anlegen", ""},
        {"CheckBox10", "Nachrfragen vor dem beenden", ""},
        {"Label15", "(*) nur Auswirkung auf Zeichen die nicht vom Highlighter erfast werden.", ""},
        {"BitBtn1", "Speichern als...", "Speichert die Einstellungen unter einen neuen Profil ab."},
        {"BitBtn2", "Speichern", "Speichert die Einstellungen unter dem aktuell ausgewählten Profil ab."},
        {"Label21", "Highlight Profile", ""},
        {"CheckBox1", "Fett", ""},
        {"CheckBox2", "Schräg", ""},
        {"CheckBox3", "Unterstrichen", ""},
        {"SpeedButton2", "Weiter", ""},
        {"SpeedButton1", "Abbrechen", ""},
        {"Edit1", "", "Dieser Text erscheint im Tool's Menü"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Looked up by object name, so a renamed control fails here.
        QWidget *w = dlg_->findChild<QWidget *>(QString::fromLatin1(r.name));
        ASSERT_NE(w, nullptr);
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        EXPECT_EQ(text, QString::fromUtf8(r.text));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(r.hint));
    }
    EXPECT_EQ(dlg_->ComboBox1->toolTip(), QStringLiteral("Auswählen einen Farbprofil's"));
    EXPECT_EQ(dlg_->GroupBox1->title(), QStringLiteral("Editor Einstellungen"));
    QStringList tabs;
    for (int i = 0; i < dlg_->PageControl1->count(); ++i)
        tabs << dlg_->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Allgemein", "Syntax Highlight", "Werkzeuge"}));
    QStringList shapes;
    for (int i = 0; i < dlg_->ComboBox2->count(); ++i)
        shapes << dlg_->ComboBox2->itemText(i);
    EXPECT_EQ(shapes, (QStringList{"Quadtrat", "kleines Quadtrat", "Horizontale Line", "Vertikale Linie"}));
    // the labels in front of the editors
    QStringList labels;
    for (QLabel *l : dlg_->GroupBox1->findChildren<QLabel *>())
        labels << l->text();
    for (const char *t : {"Cursor Form", "Autokomplett Shortkey", "Befehle Shortkey", "Ultima Online Ordner",
                          "Undo Puffer", "Hintergrundfarbe", "Textfarbe (*)", "Tabweite"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(dlg_->SpinEdit1->isEnabled());
    EXPECT_EQ(dlg_->SpinEdit1->value(), 1024);
    EXPECT_EQ(dlg_->EintragLschen1->text(), QStringLiteral("Eintrag Löschen"));
}

// 421 x 358, or the smallest size at which every control of every page
// shows whole in the system's font.
TEST_F(PrefsDialog, SmallestFixedSizeThatShowsEveryControl)
{
    open();
    const QSize size = dlg_->size();
    // The size is fixed: the minimum and maximum both equal the current size.
    EXPECT_EQ(dlg_->minimumSize(), size);
    EXPECT_EQ(dlg_->maximumSize(), size);
    // This is the layout's least size, grown to at least 421 x 358 in each direction.
    EXPECT_EQ(size, dlg_->minimumSizeHint().expandedTo(QSize(421, 358)));
    for (int page = 0; page < dlg_->PageControl1->count(); ++page) {
        dlg_->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        QWidget *p = dlg_->PageControl1->currentWidget();
        for (QWidget *w : p->findChildren<QWidget *>()) {
            // Hidden widgets, separate windows and widgets whose parent is hidden are skipped.
            if (!w->isVisible() || w->isWindow() || !w->parentWidget()->isVisible())
                continue;
            const QRect inParent(QPoint(0, 0), w->parentWidget()->size());
            EXPECT_TRUE(inParent.contains(w->geometry())) << w->objectName().toStdString() << " on page " << page;
            const QSize least = w->minimumSizeHint();
            // Widgets with an Ignored horizontal policy may be narrower than their hint.
            if (least.isValid() && w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored) {
                EXPECT_GE(w->width(), least.width()) << w->objectName().toStdString() << " on page " << page;
            }
        }
    }
}

TEST_F(PrefsDialog, CaptionFollowsTheOwner)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Pendrake (Beta Version)"));
    TPrefsscreen d(&owner);
    // The caption is the owner's title followed by " - Einstellungen".
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pendrake (Beta Version) - Einstellungen"));
}

TEST_F(PrefsDialog, FillShowsTheSettings)
{
    TSettings s = host_->Live;
    s.Fontname = QStringLiteral("DejaVu Sans Mono");
    s.Fontsize = 13;
    s.UODir = QStringLiteral("/spiele/uo");
    s.Zeilennum = true;
    s.Cursor = 1;
    s.Hintergrundfarbe = 0x202020;
    s.Linecolor = 0x00FFFF;
    s.Linestate = false;
    s.Tabweite = 7;
    s.Textfarbe = 0x0000FF;
    s.Objins = false;
    s.Backup = true;
    s.Close = false;
    s.Autosave = true;
    s.ShortkeyAC = QStringLiteral("Strg+J");
    s.ShortkeyAIO = QStringLiteral("Alt+F2");
    host_->Store.load(s);
    // The settings are loaded and the host is set again, because the shortcut edits take their
    // text in setHost, not in Fill.
    dlg_->setHost(host_.get());   // the shortcut edits are filled at start
    open();
    EXPECT_EQ(dlg_->PageControl1->currentIndex(), 0);
    EXPECT_EQ(dlg_->Label25->text(), QStringLiteral("DejaVu Sans Mono,13"));
    EXPECT_EQ(dlg_->FontDialog1.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(dlg_->FontDialog1.pointSize(), 13);
    EXPECT_EQ(dlg_->JvDirectoryEdit1->text(), QStringLiteral("/spiele/uo"));
    EXPECT_TRUE(dlg_->CheckBox7->isChecked());
    // Caret shape 1 selects the second entry, "kleines Quadtrat".
    EXPECT_EQ(dlg_->ComboBox2->currentIndex(), 1);
    EXPECT_EQ(dlg_->JvColorButton3->colorValue(), 0x202020);
    EXPECT_EQ(dlg_->JvColorButton4->colorValue(), 0x00FFFF);
    EXPECT_FALSE(dlg_->CheckBox9->isChecked());
    // With the active line off (Linestate false), its colour button is disabled as well.
    EXPECT_FALSE(dlg_->JvColorButton4->isEnabled());
    EXPECT_EQ(dlg_->SpinEdit2->value(), 7);
    EXPECT_EQ(dlg_->TextColor->colorValue(), 0x0000FF);
    EXPECT_FALSE(dlg_->CheckBox8->isChecked());
    EXPECT_TRUE(dlg_->CheckBox12->isChecked());
    EXPECT_FALSE(dlg_->CheckBox10->isChecked());
    EXPECT_TRUE(dlg_->CheckBox11->isChecked());
    EXPECT_EQ(dlg_->JvHotKeyEx1->text(), QStringLiteral("Strg+J"));
    EXPECT_EQ(dlg_->JvHotKeyEx2->text(), QStringLiteral("Alt+F2"));

    // ticking the active line enables its colour
    dlg_->CheckBox9->click();
    EXPECT_TRUE(dlg_->JvColorButton4->isEnabled());
    dlg_->CheckBox9->click();
    EXPECT_FALSE(dlg_->JvColorButton4->isEnabled());
}

TEST_F(PrefsDialog, UebernehmenChangesOnlyTheChangedKeysOfTheFile)
{
    TWindowValues win;
    // The returned bytes are the file as written, used as the expected text after the exit's
    // write.
    const QByteArray original = startWithHandWrittenIni(win);
    ASSERT_EQ(host_->Live.Hintergrundfarbe, TColor(0xFF000005));
    ASSERT_TRUE(host_->Live.NOPM);

    open();
    dlg_->SpinEdit2->setValue(6);
    // "Übernehmen" applies and leaves the dialog open; "OK" then applies and closes it.
    dlg_->ApplyButton->click();
    EXPECT_TRUE(dlg_->isVisible());
    dlg_->OKButton->click();
    EXPECT_FALSE(dlg_->isVisible());
    TIniFile ini(iniPath());
    ASSERT_TRUE(SettingsIO(ini).write(host_->Live, win));   // the exit

    QByteArray expected = original;
    // Of the whole file, only the tab width line changes. The comment, the user's own key, NOPM
    // and the system colour stay byte for byte.
    expected.replace("Tabweite=4\r\n", "Tabweite=6\r\n");
    EXPECT_EQ(QString::fromLatin1(ReadTestFile(iniPath())).toStdString(), QString::fromLatin1(expected).toStdString());
}

TEST_F(PrefsDialog, AbbrechenWritesNothingButZeilennummern)
{
    TWindowValues win;
    const QByteArray original = startWithHandWrittenIni(win);
    const TSettings before = host_->Live;

    open();
    dlg_->SpinEdit2->setValue(9);
    dlg_->CheckBox8->click();
    dlg_->CheckBox10->click();
    dlg_->ComboBox2->setCurrentIndex(0);
    dlg_->JvDirectoryEdit1->setText(QStringLiteral("/anderswo"));
    paletteEntry(dlg_->JvColorButton3, QStringLiteral("Schwarz"))->trigger();
    dlg_->JvHotKeyEx1->setFocus();
    pressKey(dlg_->JvHotKeyEx1, Qt::Key_K, Qt::ControlModifier);
    dlg_->PageControl1->setCurrentWidget(dlg_->TabWerkzeuge);
    dlg_->Edit1->setText(QStringLiteral("Packer"));
    pressKey(dlg_->Edit1, Qt::Key_Return);
    // "Zeilennummern" goes into the settings when clicked, so "Abbrechen" cannot undo it.
    dlg_->CheckBox7->click();   // written at once
    EXPECT_TRUE(host_->Live.Zeilennum);
    dlg_->CancelButton->click();
    EXPECT_FALSE(dlg_->isVisible());
    // The store announced no change, so the pages are not told anything.
    EXPECT_TRUE(host_->Calls.isEmpty());

    TIniFile ini(iniPath());
    ASSERT_TRUE(SettingsIO(ini).write(host_->Live, win));
    QByteArray expected = original;
    expected.replace("Zeilennum=0\r\n", "Zeilennum=1\r\n");
    EXPECT_EQ(QString::fromLatin1(ReadTestFile(iniPath())).toStdString(), QString::fromLatin1(expected).toStdString());
    TSettings after = host_->Live;
    after.Zeilennum = before.Zeilennum;
    EXPECT_EQ(after.Tabweite, before.Tabweite);
    EXPECT_EQ(after.PrgName, before.PrgName);

    // the next opening shows the stored values again, but the shortcut
    // edits are not refilled: they keep the last edit
    open();
    // The tab width is refilled from the store. The shortcut edits keep their last keys: "Strg+K"
    // from the Ctrl+K press and the unchanged "Strg+Y".
    EXPECT_EQ(dlg_->SpinEdit2->value(), 4);
    EXPECT_EQ(dlg_->JvHotKeyEx1->text(), QStringLiteral("Strg+K"));
    EXPECT_EQ(dlg_->JvHotKeyEx2->text(), QStringLiteral("Strg+Y"));
    EXPECT_TRUE(dlg_->CheckBox7->isChecked());
    // Escape is "Abbrechen" too
    dlg_->SpinEdit2->setValue(12);
    pressKey(dlg_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg_->isVisible());
    EXPECT_EQ(host_->Live.Tabweite, 4);
    // The stored shortcut is still the default "Umsch+Leerzeichen", because the Escape press
    // cancelled.
    EXPECT_EQ(host_->Live.ShortkeyAC, QStringLiteral("Umsch+Leerzeichen"));

    // so the next "OK" applies the cancelled shortcut
    open();
    dlg_->OKButton->click();
    // On "OK" the shortcut edits' text becomes the setting, even though it was typed in a
    // cancelled session.
    EXPECT_EQ(host_->Live.ShortkeyAC, QStringLiteral("Strg+K"));
    EXPECT_EQ(host_->Live.ShortkeyAIO, QStringLiteral("Strg+Y"));
}

TEST_F(PrefsDialog, ApplyWritesBackThenRebuildsRestylesAndAppliesToPages)
{
    // Two profiles exist. Picking the second one below must store its number, 1.
    host_->setUp()->Profil = 0;
    TProfileBoxState box;
    box.Items = {QStringLiteral("Hell"), QStringLiteral("Dunkel")};
    box.Numbers = {0, 1};
    box.ItemIndex = 0;
    host_->Language.setProfileBox(box);
    open();
    dlg_->JvDirectoryEdit1->setText(QStringLiteral("/spiele/uo"));
    paletteEntry(dlg_->JvColorButton3, QStringLiteral("Marineblau"))->trigger();
    paletteEntry(dlg_->TextColor, QStringLiteral("Weiß"))->trigger();
    dlg_->CheckBox9->click();   // active line off
    dlg_->SpinEdit2->setValue(2);
    dlg_->CheckBox8->click();
    dlg_->CheckBox10->click();
    dlg_->CheckBox11->click();
    dlg_->CheckBox12->click();
    dlg_->ComboBox2->setCurrentIndex(2);
    dlg_->ComboBox1->setCurrentIndex(1);
    dlg_->JvHotKeyEx1->setFocus();
    pressKey(dlg_->JvHotKeyEx1, Qt::Key_J, Qt::ControlModifier);
    dlg_->JvHotKeyEx2->setFocus();
    pressKey(dlg_->JvHotKeyEx2, Qt::Key_F5, Qt::AltModifier | Qt::ShiftModifier);
    // a keyword colour edited in the profile editor
    dlg_->PageControl1->setCurrentWidget(dlg_->TabSyntax);
    paletteEntry(dlg_->JvColorButton1, QStringLiteral("Oliv"))->trigger();
    dlg_->ApplyButton->click();

    const TSettings &s = host_->Live;
    EXPECT_EQ(s.UODir, QStringLiteral("/spiele/uo"));
    // "Marineblau" is stored as 0x800000, with red in the low byte as TColor keeps it.
    EXPECT_EQ(s.Hintergrundfarbe, 0x800000);
    EXPECT_EQ(s.Textfarbe, 0xFFFFFF);
    EXPECT_FALSE(s.Linestate);
    EXPECT_EQ(s.Tabweite, 2);
    // Each checkbox click above inverts its default, so Objins and Close end off and Autosave and
    // Backup end on.
    EXPECT_FALSE(s.Objins);
    EXPECT_FALSE(s.Close);
    EXPECT_TRUE(s.Autosave);
    EXPECT_TRUE(s.Backup);
    // ComboBox2 index 2 becomes Cursor 2, and ComboBox1 index 1 maps to profile number 1.
    EXPECT_EQ(s.Cursor, 2);
    EXPECT_EQ(s.Profil, 1);
    EXPECT_EQ(s.ShortkeyAC, QStringLiteral("Strg+J"));
    // Alt and Shift held with F5 are named with Umsch before Alt.
    EXPECT_EQ(s.ShortkeyAIO, QStringLiteral("Umsch+Alt+F5"));
    // The font was not touched, so the defaults Courier New and 10 stay.
    EXPECT_EQ(s.Fontname, QStringLiteral("Courier New"));
    EXPECT_EQ(s.Fontsize, 10);

    // one change of the store, with everything written and the
    // highlighter restyled by then
    EXPECT_EQ(host_->Calls, (QStringList{"changed"}));
    // When the store announced the change, the tab width was already written and group 0 already
    // had the new colour.
    EXPECT_EQ(host_->SettingsAtPages.Tabweite, 2);
    EXPECT_EQ(host_->FirstGroupColorAtPages, 0x008080);
    const TSynHighlighterAttributes &a = *host_->Syn.SymbolGroup(0)->Attributes;
    // The highlighter's backgrounds follow the new background colour. The styles from the syntax
    // lines stay: bold on the first group and underline on Range(2).
    EXPECT_EQ(a.Background, 0x800000);
    EXPECT_EQ(a.Style, TFontStyles(fsBold));
    EXPECT_EQ(host_->Syn.Range(2)->NumberAttri.Background, 0x800000);
    EXPECT_EQ(host_->Syn.Range(2)->NumberAttri.Style, TFontStyles(fsUnderline));
    // pages opened from now on get the new completion shortcuts
    EXPECT_EQ(host_->Language.AcShortCut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    EXPECT_EQ(host_->Language.AioShortCut(), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F5));
}

// Return confirms the dialog as "OK" does: with the focus where it starts
// (the page tabs) and in the fields without an Enter of their own; on a
// focused button it presses that button; in the shortcut edits it is a key.
TEST_F(PrefsDialog, ReturnIsOK)
{
    const struct {
        const char *name;
        std::function<QWidget *(TPrefsscreen &)> focus;
        bool applied, closed;
    } cases[] = {
        {"page tabs", [](TPrefsscreen &d) { return d.PageControl1->tabBar(); }, true, true},
        {"Ultima Online Ordner", [](TPrefsscreen &d) { return d.JvDirectoryEdit1; }, true, true},
        {"Tabweite", [](TPrefsscreen &d) { return d.SpinEdit2; }, true, true},
        {"Code Explorer", [](TPrefsscreen &d) { return d.CheckBox8; }, true, true},
        {"Abbrechen", [](TPrefsscreen &d) { return d.CancelButton; }, false, true},
        {"Autokomplett Shortkey", [](TPrefsscreen &d) { return d.JvHotKeyEx1; }, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a tab width of 4 and sets the spin box to 7. So 7 afterwards means
        // the dialog applied, and 4 means it did not.
        host_->setUp()->Tabweite = 4;
        open();
        ASSERT_TRUE(dlg_->isVisible());
        if (std::string_view(c.name) == "page tabs") {
            // Where the keyboard is when the dialog opens.
            EXPECT_TRUE(dlg_->PageControl1->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget();
        }
        dlg_->SpinEdit2->setValue(7);
        QWidget *w = c.focus(*dlg_);
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
        // The Return key's text is "\r", as a real key press carries.
        pressKey(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(host_->Live.Tabweite, c.applied ? 7 : 4);
        EXPECT_EQ(dlg_->isVisible(), !c.closed);
        // Hidden again, so the next case's open() starts from a closed dialog.
        dlg_->hide();
    }
}

TEST_F(PrefsDialog, NoProfileSelectedStoresMinusOne)
{
    // No entry in the profile list carries the number 2, so nothing is selected.
    host_->setUp()->Profil = 2;
    open();
    ASSERT_EQ(dlg_->ComboBox1->currentIndex(), -1);
    dlg_->ApplyButton->click();
    // With nothing selected in ComboBox1, the dialog stores -1 and does not keep the old number 2.
    EXPECT_EQ(host_->Live.Profil, -1);
}

TEST_F(PrefsDialog, ValuesOutsideTheControlsStayUnlessChanged)
{
    // A caret value the list does not have and a tab width outside the
    // spin box are written back as they were when left alone.
    host_->setUp()->Cursor = 7;
    host_->setUp()->Tabweite = 0;
    open();
    EXPECT_EQ(dlg_->ComboBox2->currentIndex(), -1);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Cursor, 7);
    // Left alone, both values come back unchanged on apply.
    EXPECT_EQ(host_->Live.Tabweite, 0);

    dlg_->ComboBox2->setCurrentIndex(2);   // "Horizontale Line"
    dlg_->SpinEdit2->setValue(3);
    dlg_->OKButton->click();
    EXPECT_EQ(host_->Live.Cursor, 2);
    EXPECT_EQ(host_->Live.Tabweite, 3);
    open();
    EXPECT_EQ(dlg_->ComboBox2->currentText(), QStringLiteral("Horizontale Line"));
}

TEST_F(PrefsDialog, ColourButtonsKeepTheRawValue)
{
    // A value with the high byte set is kept as it stands, without being turned into an RGB
    // colour.
    host_->setUp()->Hintergrundfarbe = TColor(0xFF000005);   // the system's window colour
    host_->setUp()->Linecolor = 0x00FFFF;
    open();
    TColorButton *bg = dlg_->JvColorButton3;
    EXPECT_EQ(bg->colorValue(), TColor(0xFF000005));

    // the palette: the sixteen basic colours, then "Andere..."
    QStringList entries;
    for (QAction *a : bg->menu()->actions()) {
        if (!a->isSeparator())
            entries << a->text();
    }
    // Sixteen basic colours and "Andere...", not counting separators.
    ASSERT_EQ(entries.size(), 17);
    EXPECT_EQ(entries.first(), QStringLiteral("Schwarz"));
    EXPECT_EQ(entries.last(), QStringLiteral("Andere..."));

    // "Andere..." cancelled: nothing changes
    QAction *other = paletteEntry(bg, QStringLiteral("Andere..."));
    other->trigger();
    const QList<Dialogs::Request> asked = dialogs_.requestsOf(Dialogs::Request::Color);
    ASSERT_EQ(asked.size(), 1);
    // The colour dialog opens on white for the system colour.
    EXPECT_EQ(asked.first().color, QColor(255, 255, 255));
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Hintergrundfarbe, TColor(0xFF000005));

    // "Andere..." with a colour: red in the low byte
    dialogs_.answerColor(QColor(0x12, 0x34, 0x56));
    other->trigger();
    // QColor(0x12, 0x34, 0x56) becomes 0x563412: red 0x12 in the low byte, blue 0x56 in the high
    // byte.
    EXPECT_EQ(bg->colorValue(), 0x563412);
    paletteEntry(dlg_->JvColorButton4, QStringLiteral("Rot"))->trigger();
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Hintergrundfarbe, 0x563412);
    EXPECT_EQ(host_->Live.Linecolor, 0x0000FF);
}

TEST_F(PrefsDialog, FontDialogGivesNameAndSizeOnApply)
{
    open();
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    // The answers are used in turn: the first click is cancelled and the second returns the chosen
    // font.
    dialogs_.answer(Dialogs::Cancel);   // cancelled first
    dialogs_.answerFont(chosen);
    dlg_->FontWahl->click();
    // The cancel leaves the label at the stored "Courier New,10".
    EXPECT_EQ(dlg_->Label25->text(), QStringLiteral("Courier New,10"));
    dlg_->FontWahl->click();
    const QList<Dialogs::Request> asked = dialogs_.requestsOf(Dialogs::Request::Font);
    ASSERT_EQ(asked.size(), 2);
    // The font dialog is asked for fixed-pitch fonts.
    EXPECT_TRUE(asked.first().fixedPitch);
    EXPECT_EQ(dlg_->Label25->text(), QStringLiteral("DejaVu Sans Mono,14"));
    EXPECT_EQ(host_->Live.Fontname, QStringLiteral("Courier New"));   // only on apply
    // Only family and size are taken from the chosen font; its bold flag is dropped.
    EXPECT_FALSE(dlg_->FontDialog1.bold());                           // name and size only
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Fontname, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(host_->Live.Fontsize, 14);
}

TEST_F(PrefsDialog, HotKeyEditShowsAndReadsGermanKeyTexts)
{
    open();
    THotKeyEdit *e = dlg_->JvHotKeyEx1;
    e->setFocus();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
    };
    // Modifiers are named in the order Umsch, Strg, Alt. Shift+Tab arrives as Backtab and is shown
    // as Tab, so the decode check below compares against Key_Tab.
    const Case cases[] = {
        {Qt::Key_Space, Qt::ShiftModifier, "Umsch+Leerzeichen"},
        {Qt::Key_Y, Qt::ControlModifier, "Strg+Y"},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, "Umsch+Strg+Alt+F5"},
        {Qt::Key_Return, Qt::ControlModifier, "Strg+Eingabe"},
        {Qt::Key_PageDown, Qt::AltModifier, "Alt+Bild ab"},
        {Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier, "Umsch+Strg+Tab"},
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, "Strg+Num 1"},
        {Qt::Key_Delete, Qt::ControlModifier, "Strg+Entf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        pressKey(e, c.key, c.mods);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.text));
        // what the edit shows, the start-up decoder reads back
        EXPECT_EQ(ShortCutToKeySequence(TextToShortCut(e->text())),
                  QKeySequence(QKeyCombination(c.mods, Qt::Key(c.key == Qt::Key_Backtab ? Qt::Key_Tab : c.key))));
    }
    // a key the settings cannot name leaves the text alone
    pressKey(e, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
    // Shift+1 has no name in the settings, so the edit keeps "Strg+Entf".
    EXPECT_EQ(e->text(), QStringLiteral("Strg+Entf"));
    // modifiers alone show while held and go again on release
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(e, &ctrlDown);
    EXPECT_EQ(e->text(), QStringLiteral("Strg+"));
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(e, &ctrlUp);
    EXPECT_EQ(e->text(), QStringLiteral("Strg+Entf"));
    // Backspace alone: no shortcut
    pressKey(e, Qt::Key_Backspace);
    // Backspace with no modifier clears the edit, which means no shortcut.
    EXPECT_EQ(e->text(), QString());
    // Tab alone moves on
    ASSERT_TRUE(e->hasFocus());
    pressKey(e, Qt::Key_Tab);
    EXPECT_EQ(e->text(), QString());
    // Tab with no modifier is not recorded. It passes the focus on.
    EXPECT_FALSE(e->hasFocus());
}

TEST_F(PrefsDialog, ShortcutRoundTripsThroughTheFile)
{
    const QString path = dir_.file(QStringLiteral("Pendrake.ini"));
    open();
    dlg_->JvHotKeyEx2->setFocus();
    // Ctrl and Alt held with Space are written in the file as "Strg+Alt+Leerzeichen".
    pressKey(dlg_->JvHotKeyEx2, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    dlg_->OKButton->click();
    {
        TIniFile ini(path);
        TWindowValues w;
        ASSERT_TRUE(SettingsIO(ini).write(host_->Live, w));
    }
    EXPECT_TRUE(ReadTestFile(path).contains("ShortkeyAIO=Strg+Alt+Leerzeichen\r\n"));
    // the next start reads and decodes it
    TSettings next;
    TWindowValues w;
    TIniFile ini(path);
    SettingsIO(ini).read(next, w, false);
    TSettingsStore store;
    // A fresh store and language service stand for the next start. The completion shortcut keeps
    // its default, Shift+Space.
    TLanguageService language(store);
    language.DecodeCompletionShortCuts(next.ShortkeyAC, next.ShortkeyAIO);
    EXPECT_EQ(language.AioShortCut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space));
    EXPECT_EQ(language.AcShortCut(), QKeySequence(Qt::SHIFT | Qt::Key_Space));
}

TEST_F(PrefsDialog, GameFolderBrowse)
{
    open();
    dialogs_.answerText(QStringLiteral("/spiele/ultima"), Dialogs::Ok);
    dlg_->JvDirectoryEdit1Button->click();
    EXPECT_EQ(dlg_->JvDirectoryEdit1->text(), QStringLiteral("/spiele/ultima"));
    // No answer is queued for the second browse, so it counts as cancelled and the folder stays.
    dlg_->JvDirectoryEdit1Button->click();   // cancelled: stays
    EXPECT_EQ(dlg_->JvDirectoryEdit1->text(), QStringLiteral("/spiele/ultima"));
    ASSERT_EQ(dialogs_.requests().size(), 2);
    // Both clicks asked for a dialog, and the first asked for a directory.
    EXPECT_EQ(dialogs_.requests()[0].type, Dialogs::Request::Directory);
}
