// The hue and art pickers in the main window: the game folder comes from
// "Pendrake.ini", the art entry needs the art files, and a picked number
// lands in the active page as an edit.

#include "FormTest.h"
#include "pickers/PickerFixtures.h"

#include "base/SettingsStore.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "pickers/DrawGrid.h"
#include "pickers/THuesForm.h"
#include "pickers/TUOArtForm.h"
#include "shell/DialogWindows.h"
#include "shell/DocumentController.h"
#include "shell/TForm1.h"
#include "shell/StartupLoader.h"
#include "shell/CommandController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture whose tests start from the FormTest window; game_ is a temporary folder that restartWith
// can write into the ini as the game folder.
class PickerWiring : public FormTest
{
protected:
    // The pickers belong to the current window, so both accessors look them up on each call; after
    // restartWith they return the new window's dialogs.
    THuesForm *hues() const { return form_->dialogWindows().HuesForm; }
    TUOArtForm *uoArt() const { return form_->dialogWindows().UOArtForm; }
    // The window started anew, as the program starts it, with the game
    // folder set in "Pendrake.ini".
    void restartWith(const QString &gameFolder)
    {
        // Every page is marked Saved first, so closing the window finds no modified page.
        for (TEd_Child *p : form_->Pages())
            p->SetState(PageState::Saved);
        form_.reset();
        // Pending events, such as deferred deletions, run before the ini is rewritten and the next
        // window reads it.
        settle();
        // The key is written under a [Dir] section with CRLF line ends; FormTest::SetUp then
        // builds a fresh window that reads this file at start.
        dir_.write(QStringLiteral("Pendrake.ini"), "[Dir]\r\nUODir=" + gameFolder.toUtf8() + "\r\n");
        FormTest::SetUp();
    }
    QAction *act(const char *name) const { return form_->action(QString::fromLatin1(name)); }
    bool enabled(const char *name) const
    {
        // Refreshing the actions first makes isEnabled reflect the pages open right now.
        form_->commands()->updateActions();
        return act(name)->isEnabled();
    }

    QTemporaryDir game_;
};

TEST_F(PickerWiring, ArtEntryNeedsBothArtFilesOfTheGameFolder)
{
    const struct {
        QStringList files;
        bool art;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("artidx.mul")}, false},
        {{QStringLiteral("art.mul")}, false},
        {{QStringLiteral("Hues.mul")}, false},
        {{QStringLiteral("artidx.mul"), QStringLiteral("art.mul")}, true},
        {{QStringLiteral("ARTIDX.MUL"), QStringLiteral("Art.mul")}, true},
    };
    // Each case gets its own numbered subfolder, 0 to 5, so files from one case never reach the
    // next.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString());
        const QString folder = QDir(game_.path()).filePath(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &f : c.files)
            ASSERT_TRUE(WriteTestFile(QDir(folder).filePath(f), QByteArray(12, '\0')));
        restartWith(folder);
        EXPECT_EQ(settings().UODir, folder);
        EXPECT_EQ(settings().ArtControlPresent, c.art);
        // With no page open, neither picker entry is enabled; once a page exists, the hue entry
        // always is and the art entry only when both art files are present.
        EXPECT_FALSE(enabled("ArtFormStart"));
        EXPECT_FALSE(enabled("HuesFormStart"));
        form_->NewChild(QStringLiteral("a.scp"));
        EXPECT_EQ(enabled("ArtFormStart"), c.art);
        EXPECT_TRUE(enabled("HuesFormStart"));
    }
}

TEST_F(PickerWiring, EntriesShowTheirPickers)
{
    EXPECT_EQ(act("HuesFormStart")->text(), QStringLiteral("Hues-Farbauswahl"));
    EXPECT_EQ(act("HuesFormStart")->toolTip(), QStringLiteral("Farbauswahl"));
    EXPECT_EQ(act("ArtFormStart")->text(), QStringLiteral("Art-Auswahl"));
    EXPECT_EQ(act("ArtFormStart")->toolTip(), QStringLiteral("Artauswahl"));
    // Created hidden with the window, in their order, as its children.
    ASSERT_TRUE(uoArt() && hues());
    EXPECT_EQ(uoArt()->parent(), form_.get());
    EXPECT_EQ(hues()->parent(), form_.get());
    EXPECT_FALSE(hues()->isVisible());
    const QObjectList kids = form_->children();
    // Order among the window's children shows the art picker was created before the hue picker.
    EXPECT_LT(kids.indexOf(uoArt()), kids.indexOf(hues()));
}

TEST_F(PickerWiring, PickedNumberReplacesTheSelectionAndMarksThePageModified)
{
    // The folder gets a hue file and item art for number 17, so both pickers have data after the
    // restart.
    ASSERT_TRUE(WriteTestFile(QDir(game_.path()).filePath(QStringLiteral("hues.mul")), huesFile(5)));
    writeItemArt(game_.path(), {{17, encodeTile({{0x7C00, 0x03E0}})}});
    restartWith(game_.path());
    ASSERT_TRUE(settings().ArtControlPresent);

    enum Picker { Hue, Art };
    const struct {
        Picker picker;
        bool dec;
        const char *text;
    } cases[] = {
        {Hue, false, "COLOR=0021"},   // the 33rd hue
        {Hue, true, "COLOR=33"},
        {Art, false, "COLOR=11"},     // cell (5, 2)
        {Art, true, "COLOR=17"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString file = write(QStringLiteral("a.scp"), "COLOR=XXXX\r\n");
        TEd_Child *page = form_->documents()->OpenPath(file);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->State(), PageState::Saved);
        page->SynEdit1->setSelection(0, 6, 0, 10);

        bool picked = false;
        // The two pickers swap radio buttons: decimal is RadioButton2 for hues but RadioButton1
        // for art. Row 32 gives hue 33, written as 0021 in hex; the art cell gives item 17,
        // written as 11 in hex.
        PickerDialog *dialog = c.picker == Hue ? static_cast<PickerDialog *>(hues()) : uoArt();
        ASSERT_TRUE(dialog);
        // The lambda runs while the dialog is shown modally, and trigger below returns only after
        // it closes; picked records that Insert closed it.
        OnModalDialog(dialog, [&] {
            if (c.picker == Hue) {
                hues()->ListBox1->setCurrentRow(32);
                (c.dec ? hues()->RadioButton2 : hues()->RadioButton1)->click();
                hues()->InsertButton->click();
            } else {
                uoArt()->DrawGrid1->setCurrentCell(5, 2);
                (c.dec ? uoArt()->RadioButton1 : uoArt()->RadioButton2)->click();
                uoArt()->InsertButton->click();
            }
            picked = !dialog->isVisible();
        });
        act(c.picker == Hue ? "HuesFormStart" : "ArtFormStart")->trigger();
        EXPECT_TRUE(picked);
        EXPECT_EQ(page->Text(), QString::fromLatin1(c.text) + QStringLiteral("\r\n"));
        EXPECT_EQ(page->State(), PageState::Modified);
        EXPECT_TRUE(page->Caption().endsWith(QLatin1Char('*')));
        // Marking the page Saved lets it close without a prompt, and settle lets the close finish
        // before the next case opens the file again.
        page->SetState(PageState::Saved);
        page->close();
        settle();
    }
    // None of the four picks asked for a message box.
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PickerWiring, ReadOnlyPageTakesNoNumber)
{
    const QString file = write(QStringLiteral("a.scp"), "COLOR=\r\n");
    TEd_Child *page = form_->documents()->OpenPath(file);
    ASSERT_TRUE(page);
    page->SynEdit1->setReadOnly(true);
    // No selection exists, so the number goes in at the caret at the start of the page; the
    // read-only page keeps its text and its Saved state.
    form_->insertIntoActivePage(QStringLiteral("0021"));
    EXPECT_EQ(page->Text(), QStringLiteral("COLOR=\r\n"));
    EXPECT_EQ(page->State(), PageState::Saved);
    page->SynEdit1->setReadOnly(false);
    form_->insertIntoActivePage(QStringLiteral("0021"));
    EXPECT_EQ(page->Text(), QStringLiteral("0021COLOR=\r\n"));
    EXPECT_EQ(page->State(), PageState::Modified);
}

TEST_F(PickerWiring, MissingHueFileNamesThePathOfTheGameFolder)
{
    // The folder has no hue file, so opening the hue picker requests exactly one message, whose
    // text ends with the expected path, and leaves Insert disabled.
    restartWith(game_.path());
    form_->NewChild(QStringLiteral("a.scp"));
    ASSERT_TRUE(hues());
    OnModalDialog(hues(), [] {});
    act("HuesFormStart")->trigger();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_TRUE(dialogs_.requests()[0].text.endsWith(QDir(game_.path()).filePath(QStringLiteral("Hues.mul"))))
        << dialogs_.requests()[0].text.toStdString();
    EXPECT_FALSE(hues()->InsertButton->isEnabled());
}

} // namespace
