// The profile editor on the page "Syntax Highlight": showing and editing
// the eight arrays, loading a profile, saving it key by key, new profiles
// and their numbers, the name rules.

#include "PrefsFixture.h"

#include "base/Paths.h"

#include "prefs/ColorButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ProfileEditor : public PrefsTest
{
protected:
    QString profile(int n) const { return ProfileFileName(ProfileFolder(), n); }

    void writeProfile(int n, const QByteArray &bytes) { ASSERT_TRUE(WriteTestFile(profile(n), bytes)); }

    // What the start-up loader leaves: the names and numbers of the listed
    // profiles.
    void listProfiles()
    {
        host_->Files.Update();
        host_->Language.setProfileBox(ListProfiles(ProfileFolder(), host_->Files.Items()));
    }

    QStringList boxItems() const
    {
        QStringList items;
        for (int i = 0; i < dlg_->ComboBox1->count(); ++i)
            items << dlg_->ComboBox1->itemText(i);
        return items;
    }

    QStringList sample() const { return lines(dlg_->ListBox2); }

    // A click on a line of a list.
    static void clickRow(QListWidget *list, int row)
    {
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }

    void chooseProfile(int n)
    {
        dlg_->ComboBox1->setCurrentIndex(n);
        emit dlg_->ComboBox1->activated(n);
    }

    void pick(TColorButton *b, const QString &caption)
    {
        for (QAction *a : b->menu()->actions()) {
            if (a->text() == caption) {
                a->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no palette entry " << caption.toStdString();
    }

    // "Speichern als..." with a name typed and confirmed with Enter.
    void saveAs(const QString &name)
    {
        dlg_->BitBtn1->click();
        dlg_->LabeledEdit1->setText(name);
        pressKey(dlg_->LabeledEdit1, Qt::Key_Return);
    }
};

} // namespace

TEST_F(ProfileEditor, FillShowsGroupsRangesAndTheirSamples)
{
    open();
    QStringList groups, ranges;
    for (int i = 0; i < dlg_->ListBox1->count(); ++i)
        groups << dlg_->ListBox1->item(i)->text();
    for (int i = 0; i < dlg_->ListBox3->count(); ++i)
        ranges << dlg_->ListBox3->item(i)->text();
    EXPECT_EQ(groups, (QStringList{"Befehle", "Sektionen", "Eigenschaften", "Leer"}));
    EXPECT_EQ(ranges, (QStringList{"Kommentar", "Text", "Ausdruck"}));
    // one entry more than there are groups and ranges
    EXPECT_EQ(dlg_->Arrays.KeywordColors.size(), 5u);
    EXPECT_EQ(dlg_->Arrays.RangeUnderline.size(), 4u);
    EXPECT_EQ(dlg_->Arrays.RangeUnderline[2], 1);

    // the first group shows, its keywords in its colour and style
    EXPECT_EQ(dlg_->ListBox1->currentRow(), 0);
    EXPECT_EQ(dlg_->ListBox3->currentRow(), 0);
    EXPECT_EQ(dlg_->JvColorButton1->colorValue(), 255);
    EXPECT_TRUE(dlg_->CheckBox1->isChecked());
    EXPECT_FALSE(dlg_->CheckBox2->isChecked());
    EXPECT_EQ(sample(), (QStringList{"else", "endif", "if"}));
    EXPECT_TRUE(dlg_->ListBox2->font().bold());
    EXPECT_EQ(dlg_->ListBox2->palette().color(QPalette::Text), QColor(255, 0, 0));

    // a range: its open and close symbols around "Mustertext"
    struct Case {
        int range;
        const char *line;
        bool italic, underline;
    };
    const Case cases[] = {
        {0, "//Mustertext", true, false},
        {1, "\"Mustertext\"", false, false},
        {2, "<Mustertext>", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        clickRow(dlg_->ListBox3, c.range);
        EXPECT_EQ(sample(), QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(dlg_->CheckBox5->isChecked(), c.italic);
        EXPECT_EQ(dlg_->CheckBox6->isChecked(), c.underline);
        EXPECT_EQ(dlg_->ListBox2->font().italic(), c.italic);
        EXPECT_EQ(dlg_->JvColorButton2->colorValue(), dlg_->Arrays.RangeColors[size_t(c.range)]);
    }
}

TEST_F(ProfileEditor, EditsChangeTheArraysAndTheSampleTheHighlighterOnApply)
{
    open();
    dlg_->PageControl1->setCurrentWidget(dlg_->TabSyntax);
    clickRow(dlg_->ListBox1, 2);   // "Eigenschaften", plain
    dlg_->CheckBox1->click();
    EXPECT_EQ(dlg_->Arrays.KeywordBold[2], 1);
    EXPECT_TRUE(dlg_->ListBox2->font().bold());   // the sample at once
    pick(dlg_->JvColorButton1, QStringLiteral("Blau"));
    EXPECT_EQ(dlg_->Arrays.KeywordColors[2], 0xFF0000);
    EXPECT_EQ(dlg_->ListBox2->palette().color(QPalette::Text), QColor(0, 0, 255));
    clickRow(dlg_->ListBox3, 1);
    dlg_->CheckBox4->click();
    dlg_->CheckBox5->click();
    EXPECT_EQ(dlg_->Arrays.RangeBold[1], 1);
    EXPECT_EQ(dlg_->Arrays.RangeItalic[1], 1);
    dlg_->CheckBox5->click();
    EXPECT_EQ(dlg_->Arrays.RangeItalic[1], 0);

    // the highlighter is untouched until the dialog applies
    EXPECT_EQ(host_->Syn.SymbolGroup(2)->Attributes->Style, 0u);
    EXPECT_EQ(host_->Syn.SymbolGroup(2)->Attributes->Foreground, 32768);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Syn.SymbolGroup(2)->Attributes->Style, TFontStyles(fsBold));
    EXPECT_EQ(host_->Syn.SymbolGroup(2)->Attributes->Foreground, 0xFF0000);
    EXPECT_EQ(host_->Syn.Range(1)->DefaultAttri.Style, TFontStyles(fsBold));
    EXPECT_EQ(host_->Syn.Range(1)->NumberAttri.Style, TFontStyles(fsBold));

    // the next opening starts again from the highlighter
    open();
    EXPECT_EQ(dlg_->Arrays.KeywordBold[2], 1);
}

TEST_F(ProfileEditor, ChoosingAProfileLoadsItsValuesAsRead)
{
    writeProfile(0, "[INFO]\r\nNAME=Hell\r\n");
    writeProfile(1, "[INFO]\r\nNAME=Dunkel\r\n"
                    "[KEYWORD]\r\nCOLOR_0=65280\r\nBOLD_0=2\r\nITALIC_0=1\r\n"
                    "COLOR_1=4711\r\nUNDERLINE_1=1\r\n"
                    "[RANGE]\r\nCOLOR_2=99\r\nBOLD_2=1\r\n");
    listProfiles();
    open();
    chooseProfile(1);
    EXPECT_EQ(host_->Language.ProfileBox().ItemIndex, 1);
    const TProfileArrays &a = dlg_->Arrays;
    EXPECT_EQ(a.KeywordBold[0], 2);
    EXPECT_EQ(a.KeywordItalic[0], 1);
    EXPECT_EQ(a.KeywordColors[0], 65280);
    EXPECT_EQ(a.KeywordUnderline[1], 1);
    // groups and ranges the file lacks: black and plain
    EXPECT_EQ(a.KeywordColors[3], 0);
    EXPECT_EQ(a.KeywordItalic[2], 0);
    EXPECT_EQ(a.RangeColors[0], 0);
    EXPECT_EQ(a.RangeItalic[0], 0);
    EXPECT_EQ(a.RangeColors[2], 99);
    // BOLD 2 is no bold; the first group shows again
    EXPECT_EQ(dlg_->ListBox1->currentRow(), 0);
    EXPECT_FALSE(dlg_->CheckBox1->isChecked());
    EXPECT_TRUE(dlg_->CheckBox2->isChecked());
    EXPECT_EQ(dlg_->JvColorButton1->colorValue(), 65280);
    EXPECT_EQ(dlg_->ListBox2->item(0)->text(), QStringLiteral("else"));
    // so does the selected range, with the values of the profile
    EXPECT_EQ(dlg_->ListBox3->currentRow(), 0);
    EXPECT_EQ(dlg_->JvColorButton2->colorValue(), 0);
    EXPECT_FALSE(dlg_->CheckBox5->isChecked());
    // the highlighter changes only on apply
    EXPECT_EQ(host_->Syn.SymbolGroup(0)->Attributes->Foreground, 255);

    // saving it again writes the 2 back
    dlg_->BitBtn2->click();
    EXPECT_TRUE(ReadTestFile(profile(1)).contains("BOLD_0=2\r\n"));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
}

TEST_F(ProfileEditor, SpeichernKeepsCommentsOddCaseAndForeignKeys)
{
    writeProfile(0, "; mein Profil\r\n"
                    "[info]\r\nname=Hell\r\nAutor=ich\r\n"
                    "\r\n"
                    "[keyword]\r\n"
                    "; Befehle\r\n"
                    "color_0=123\r\nBold_0=0\r\nITALIC_0=0\r\nUNDERLINE_0=0\r\n"
                    "COLOR_9=77\r\n"
                    "\r\n"
                    "[Eigenes]\r\nWert=1\r\n");
    listProfiles();
    open();
    chooseProfile(0);
    clickRow(dlg_->ListBox1, 0);
    dlg_->CheckBox1->click();   // bold for "Befehle"
    dlg_->BitBtn2->click();
    // Existing lines are replaced in place with the spelling of their names,
    // new keys go to the end of their section, a new section to the end.
    QByteArray expected = "; mein Profil\r\n[info]\r\nname=Hell\r\nAutor=ich\r\n\r\n"
                          "[keyword]\r\n; Befehle\r\n"
                          "color_0=123\r\nBold_0=1\r\nITALIC_0=0\r\nUNDERLINE_0=0\r\nCOLOR_9=77\r\n";
    for (int i = 1; i < 4; ++i)
        expected += QStringLiteral("COLOR_%1=0\r\nBOLD_%1=0\r\nITALIC_%1=0\r\nUNDERLINE_%1=0\r\n").arg(i).toLatin1();
    expected += "\r\n[Eigenes]\r\nWert=1\r\n[RANGE]\r\n";
    for (int i = 0; i < 3; ++i)
        expected += QStringLiteral("COLOR_%1=0\r\nBOLD_%1=0\r\nITALIC_%1=0\r\nUNDERLINE_%1=0\r\n").arg(i).toLatin1();
    EXPECT_EQ(QString::fromLatin1(ReadTestFile(profile(0))).toStdString(), QString::fromLatin1(expected).toStdString());
    EXPECT_EQ(dlg_->Label6->text(), QStringLiteral("Profil gespeichert."));
}

TEST_F(ProfileEditor, SpeichernAlsGivesTheNextNumber)
{
    writeProfile(0, "[INFO]\r\nNAME=Hell\r\n");
    writeProfile(1, "[INFO]\r\nNAME=Dunkel\r\n");
    writeProfile(2, "[INFO]\r\nNAME=Grau\r\n");
    listProfiles();
    open();
    dlg_->PageControl1->setCurrentWidget(dlg_->TabSyntax);
    saveAs(QStringLiteral("Dark"));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_EQ(ReadProfileName(profile(3)), QStringLiteral("Dark"));
    EXPECT_EQ(ReadProfileValues(profile(3), 4, 3).Keywords[0], (TProfileValues{255, 1, 0, 0}));
    EXPECT_EQ(boxItems(), (QStringList{"Hell", "Dunkel", "Grau", "Dark"}));
    EXPECT_EQ(dlg_->ComboBox1->currentIndex(), 3);
    EXPECT_FALSE(dlg_->Panel3->isVisible());
    EXPECT_TRUE(dlg_->BitBtn2->isEnabled());
    EXPECT_EQ(host_->Files.Count(), 4);

    // the notice goes after five seconds
    EXPECT_EQ(dlg_->Label6->text(), QStringLiteral("Profil gespeichert."));
    EXPECT_TRUE(dlg_->Timer1->isActive());
    EXPECT_TRUE(dlg_->Timer1->isSingleShot());
    EXPECT_EQ(dlg_->Timer1->interval(), 5000);
    ASSERT_TRUE(QMetaObject::invokeMethod(dlg_->Timer1, "timeout"));
    EXPECT_EQ(dlg_->Label6->text(), QString());

    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Profil, 3);
}

TEST_F(ProfileEditor, SpeichernAlsNeverOverwritesWhenTheNumberingHasGaps)
{
    writeProfile(0, "[INFO]\r\nNAME=Null\r\n");
    writeProfile(2, "[INFO]\r\nNAME=Zwei\r\n[KEYWORD]\r\nCOLOR_0=4711\r\n");
    const QByteArray two = ReadTestFile(profile(2));
    listProfiles();   // the profiles there are: 0 and 2
    open();
    ASSERT_EQ(boxItems(), (QStringList{"Null", "Zwei"}));
    // An entry stands for its own profile, whatever its place.
    chooseProfile(1);
    EXPECT_EQ(dlg_->Arrays.KeywordColors[0], 4711);
    saveAs(QStringLiteral("Neues"));
    EXPECT_EQ(ReadTestFile(profile(2)), two);
    EXPECT_EQ(ReadProfileName(profile(3)), QStringLiteral("Neues"));
    EXPECT_EQ(boxItems(), (QStringList{"Null", "Zwei", "Neues"}));
    EXPECT_EQ(dlg_->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(host_->Language.ProfileBox().Items, boxItems());
    EXPECT_EQ(host_->Language.ProfileBox().Numbers, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(host_->Language.ProfileBox().ItemIndex, 2);
    // "Speichern" writes the selected entry's own profile.
    dlg_->ComboBox1->setCurrentIndex(1);
    dlg_->BitBtn2->click();
    EXPECT_EQ(ReadProfileName(profile(2)), QStringLiteral("Zwei"));
    EXPECT_FALSE(QFile::exists(profile(1)));
    // The start-up profile is the number, not the place in the box.
    dlg_->ComboBox1->setCurrentIndex(2);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Profil, 3);
}

// A profile numbered far above the others is listed like any other, and
// listing costs one look at each file there is, not one per number below
// the highest.
TEST_F(ProfileEditor, HighNumbersAreListedAndContinued)
{
    writeProfile(999999999, "[INFO]\r\nNAME=Hoch\r\n");
    writeProfile(1, "[INFO]\r\nNAME=Eins\r\n");
    listProfiles();
    EXPECT_EQ(host_->Language.ProfileBox().Items, (QStringList{"Eins", "Hoch"}));
    EXPECT_EQ(host_->Language.ProfileBox().Numbers, (std::vector<int>{1, 999999999}));
    open();
    saveAs(QStringLiteral("Neues Profil"));
    // Above the highest there is no number left: the lowest free one.
    EXPECT_EQ(ReadProfileName(profile(0)), QStringLiteral("Neues Profil"));
    EXPECT_EQ(boxItems(), (QStringList{"Neues Profil", "Eins", "Hoch"}));
    EXPECT_EQ(dlg_->ComboBox1->currentIndex(), 0);
    dlg_->ComboBox1->setCurrentIndex(2);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Live.Profil, 999999999);
}

TEST_F(ProfileEditor, ShortNamesAreRefused)
{
    writeProfile(0, "[INFO]\r\nNAME=Hell\r\n");
    listProfiles();
    open();
    saveAs(QStringLiteral("Abc"));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    const Dialogs::Request &r = dialogs_.requests()[0];
    EXPECT_EQ(r.kind, Dialogs::Kind::Warning);
    EXPECT_EQ(r.text, QStringLiteral("Der Profil Name muß mindestans aus 4 Zeichen bestehen"));
    EXPECT_EQ(r.buttons, unsigned(Dialogs::Cancel));
    EXPECT_FALSE(QFile::exists(profile(1)));
    EXPECT_EQ(boxItems(), QStringList{"Hell"});
    EXPECT_FALSE(dlg_->Panel3->isVisible());
    EXPECT_TRUE(dlg_->PageControl1->isEnabled());
    EXPECT_EQ(dlg_->Label6->text(), QString());

    // "Speichern" with no profile selected: its empty name is refused too
    dlg_->ComboBox1->setCurrentIndex(-1);
    dlg_->BitBtn2->click();
    EXPECT_EQ(dialogs_.requests().size(), 2);
    EXPECT_EQ(ListFolderFiles(ProfileFolder(), QStringLiteral("*.profil")).size(), 1);
}

TEST_F(ProfileEditor, UnwritableFilesAndFoldersAreReported)
{
    writeProfile(0, "[INFO]\r\nNAME=Hell\r\n");
    QFile::setPermissions(profile(0), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = ReadTestFile(profile(0));
    listProfiles();
    open();
    chooseProfile(0);
    dlg_->BitBtn2->click();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(dialogs_.requests()[0].text.contains(QStringLiteral("Hell")));
    EXPECT_EQ(ReadTestFile(profile(0)), before);
    EXPECT_EQ(dlg_->Label6->text(), QString());

    // the folder went away after the start
    QFile::setPermissions(profile(0), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QDir(ProfileFolder()).removeRecursively());
    saveAs(QStringLiteral("Neues Profil"));
    EXPECT_EQ(dialogs_.requests().size(), 2);
    EXPECT_EQ(dialogs_.requests()[1].kind, Dialogs::Kind::Error);
    EXPECT_EQ(boxItems(), QStringList{"Hell"});
    EXPECT_EQ(dlg_->Label6->text(), QString());
}

TEST_F(ProfileEditor, NamePanelHoldsTheDialogWhileItShows)
{
    open();
    dlg_->PageControl1->setCurrentWidget(dlg_->TabSyntax);
    dlg_->BitBtn1->click();
    EXPECT_TRUE(dlg_->Panel3->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{dlg_->PageControl1, dlg_->OKButton, dlg_->ApplyButton,
                                                       dlg_->CancelButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    const QRect r = dlg_->Panel3->geometry();
    EXPECT_LE(std::abs(r.center().x() - dlg_->rect().center().x()), 1);
    EXPECT_LE(std::abs(r.center().y() - dlg_->rect().center().y()), 1);
    // Escape closes the panel, not the dialog
    pressKey(dlg_->LabeledEdit1, Qt::Key_Escape);
    EXPECT_FALSE(dlg_->Panel3->isVisible());
    EXPECT_TRUE(dlg_->isVisible());
    EXPECT_TRUE(dlg_->OKButton->isEnabled());
    dlg_->BitBtn1->click();
    dlg_->SpeedButton1->click();
    EXPECT_FALSE(dlg_->Panel3->isVisible());
    EXPECT_TRUE(dlg_->PageControl1->isEnabled());
    EXPECT_FALSE(QDir(ProfileFolder()).exists());
}

TEST_F(ProfileEditor, ControlsWithoutGroupsOrProfilesAreDisabled)
{
    // no profile folder: the loader marks the box unusable
    TProfileBoxState unusable;
    unusable.Enabled = false;
    host_->Language.setProfileBox(unusable);
    open();
    EXPECT_FALSE(dlg_->ComboBox1->isEnabled());
    EXPECT_FALSE(dlg_->Label21->isEnabled());
    EXPECT_FALSE(dlg_->BitBtn1->isEnabled());
    EXPECT_FALSE(dlg_->BitBtn2->isEnabled());   // the box is empty
    EXPECT_TRUE(dlg_->CheckBox1->isEnabled());

    // a highlighter without rules
    host_->Language.setProfileBox(TProfileBoxState{});
    host_->Syn.Clear();
    dlg_ = std::make_unique<TPrefsscreen>();
    dlg_->setHost(host_.get());
    open();
    for (QWidget *w : std::initializer_list<QWidget *>{dlg_->CheckBox1, dlg_->CheckBox4, dlg_->JvColorButton1,
                                                       dlg_->JvColorButton2, dlg_->BitBtn1, dlg_->ComboBox1,
                                                       dlg_->Label2, dlg_->Label4})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    dlg_->CheckBox1->click();   // changes nothing, breaks nothing
    EXPECT_EQ(dlg_->Arrays.KeywordBold.size(), 1u);
    dlg_->ApplyButton->click();
    EXPECT_EQ(host_->Calls, (QStringList{"changed"}));
}

TEST_F(ProfileEditor, LineBreaksInANameDoNotBreakTheFile)
{
    QDir().mkpath(ProfileFolder());
    host_->Files.Update();
    open();
    dlg_->BitBtn1->click();
    dlg_->LabeledEdit1->setText(QStringLiteral("Zwei\r\nZeilen"));
    dlg_->SpeedButton2->click();
    const QByteArray file = ReadTestFile(profile(0));
    EXPECT_TRUE(file.startsWith("[INFO]\r\nNAME=Zwei  Zeilen\r\n[KEYWORD]\r\nCOLOR_0=255\r\n")) << file.constData();
    EXPECT_EQ(ReadProfileValues(profile(0), 4, 3).Ranges[2].Underline, 1);
}
