// Editor pages without the main window: saving, backups, failed saves and
// caret shapes.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PageFiles : public PageTest
{
};

} // namespace

// Tab and Shift+Tab on a selection shift its lines; like commenting they
// leave the place after a final line break alone (and empty lines too).
TEST_F(PageFiles, BlockIndentLeavesTheFinalLineBreakAlone)
{
    const QString original = QStringLiteral("IF a\r\n\r\nENDIF\r\n");
    TEd_Child *page = open(write("t.scp", original.toUtf8()));
    page->SynEdit1->selectAll();
    // With a selection, Tab indents its lines instead of typing the "\t" the event carries.
    key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    const QStringList lines = page->Text().split(QStringLiteral("\r\n"));
    // Splitting on CRLF gives four parts because of the final break; the fourth must stay empty,
    // with no indent put after that break.
    ASSERT_EQ(lines.size(), 4) << page->Text().toStdString();
    // Only the end is checked, so the test holds for any indent width of one blank or more.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" IF a")));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ENDIF")));
    EXPECT_EQ(lines[3], QString());   // nothing after the final line break
    page->SynEdit1->selectAll();
    key(page, Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab must take back exactly what Tab added, down to the original bytes.
    EXPECT_EQ(page->Text(), original);
}

TEST_F(PageFiles, BackupKeepsTheTextBeforeTheLastSave)
{
    setUpSettings()->Backup = true;
    const QString p = write("Test.scp", "first\r\n");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("second\r\n"));
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    // The backup holds the file as it was on disk before this save, here "first".
    EXPECT_EQ(read(p + ".bak"), QByteArray("first\r\n"));
    page->SetText(QStringLiteral("third\r\n"));
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(p), QByteArray("third\r\n"));
    // Each save replaces the backup, so "first" is gone and "second", the text saved before, is
    // kept.
    EXPECT_EQ(read(p + ".bak"), QByteArray("second\r\n"));
    setUpSettings()->Backup = false;
    page->SetText(QStringLiteral("fourth\r\n"));
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    // With the setting off the backup is left untouched, while the file itself becomes "fourth".
    EXPECT_EQ(read(p + ".bak"), QByteArray("second\r\n"));
}

TEST_F(PageFiles, FoldedTextIsPutBackBeforeWritingOrNothingIsWritten)
{
    const QString p = write("fold.scp", "[ITEMDEF a]\r\nHIDDEN=1\r\n[ITEMDEF b]\r\n");
    TEd_Child *page = open(p);
    // Folding removes "HIDDEN=1" from the editor text, so saving has to put the hidden body back.
    ASSERT_TRUE(page->FoldAt(1));
    ASSERT_EQ(page->FoldCount(), 1);
    ASSERT_FALSE(page->Text().contains(QStringLiteral("HIDDEN")));
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(p), QByteArray("[ITEMDEF a]\r\nHIDDEN=1\r\n[ITEMDEF b]\r\n"));

    // The folded header is gone: its section cannot be put back, so nothing
    // is written, neither to the file nor under a new name.
    page->SetText(QStringLiteral("[ITEMDEF b]\r\n"));
    // The file on disk is set to "old" so that any write, even a partial one, would show.
    write("fold.scp", "old");
    page->MarkModified();
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(p), QByteArray("old"));
    EXPECT_EQ(page->State(), PageState::Modified);
    // The scripted dialog answers the next file request with "other.scp".
    dialogs_.answerText(path("other.scp"));
    EXPECT_FALSE(TDocumentService::SaveAs(*page->Document()));
    EXPECT_FALSE(QFileInfo::exists(path("other.scp")));
    EXPECT_EQ(page->FileName(), p);
}

TEST_F(PageFiles, FailedBackupIsReportedAndTheSaveGoesOn)
{
    setUpSettings()->Backup = true;
    const QString p = write("Test.scp", "old");
    // A folder that holds another folder sits where the backup should go, so it cannot be
    // replaced.
    QDir(files_.path()).mkpath("Test.scp.bak/inner");  // cannot be replaced
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("new"));
    // The save still succeeds and writes; only one error dialog reports the backup.
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(p), QByteArray("new"));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(dialogs_.requests()[0].text, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(p));
}

TEST_F(PageFiles, FailedWriteLeavesFileAndPageAsTheyWere)
{
    setUpSettings()->Backup = true;
    // A file that exists but whose folder nobody can write into.
    TEd_Child *page = newPage(QStringLiteral("version"));
    // The contents are kept to show the failed save wrote nothing there.
    const QByteArray before = read("/proc/version");
    page->SetFileName(QStringLiteral("/proc/version"));
    page->SetText(QStringLiteral("nothing"));
    page->MarkModified();
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(page->State(), PageState::Modified);
    // The caption keeps its "*", as the page is still modified.
    EXPECT_EQ(page->Caption(), QStringLiteral("version*"));
    EXPECT_EQ(read("/proc/version"), before);
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
    // Only the start is fixed, so the message may carry more detail after it.
    EXPECT_TRUE(dialogs_.requests()[0].text.startsWith(
        QStringLiteral("Die Datei \"/proc/version\" konnte nicht gespeichert werden.")));
}

TEST_F(PageFiles, SaveAsToPlacesThatCannotBeWritten)
{
    const QString p = write("keep.scp", "keep");
    const QString targets[] = {
        path("gone/sub.scp"),          // folder does not exist
        p + "/under-a-file.scp",        // "folder" is a file
        QStringLiteral("/proc/pendrake.scp"),
    };
    for (const QString &t : targets) {
        SCOPED_TRACE(t.toStdString());
        // Each target gets a fresh page on the same unchanged file.
        TEd_Child *page = open(p);
        page->SetText(QStringLiteral("changed"));
        page->MarkModified();
        dialogs_.answerText(t);
        EXPECT_FALSE(TDocumentService::SaveAs(*page->Document()));
        EXPECT_EQ(page->FileName(), p);
        EXPECT_EQ(page->State(), PageState::Modified);
        EXPECT_EQ(page->Caption(), QStringLiteral("keep.scp*"));
        EXPECT_FALSE(QFileInfo::exists(t));
        EXPECT_EQ(read(p), QByteArray("keep"));
        // Requests pile up over the loop, so only the latest is checked.
        EXPECT_EQ(dialogs_.requests().last().kind, Dialogs::Kind::Error);
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList({"keep.scp"}));
}

TEST_F(PageFiles, SaveOfAFileDeletedOutsideOpensTheDialogThere)
{
    const QString p = write("weg.scp", "x");
    TEd_Child *page = open(p);
    // The file is removed behind the page's back; saving asks for a file with the vanished path as
    // its folder and writes nothing.
    QFile::remove(p);
    page->MarkModified();
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].dir, p);
    EXPECT_FALSE(QFileInfo::exists(p));
    EXPECT_EQ(page->State(), PageState::Modified);
}

TEST_F(PageFiles, CaretShapes)
{
    struct {
        int setting;
        TSynEdit::CaretShape shape;
        // The low bits of the style Scintilla reports for its own caret.
        long sciStyle;
    } cases[] = {
        {0, TSynEdit::Block, QsciScintilla::CARETSTYLE_BLOCK},
        {1, TSynEdit::HalfBlock, QsciScintilla::CARETSTYLE_INVISIBLE},
        {2, TSynEdit::HorizontalLine, QsciScintilla::CARETSTYLE_INVISIBLE},
        {3, TSynEdit::VerticalLine, QsciScintilla::CARETSTYLE_LINE},
        {7, TSynEdit::VerticalLine, QsciScintilla::CARETSTYLE_LINE},
    };
    for (const auto &c : cases) {
        setUpSettings()->Cursor = c.setting;
        TEd_Child *page = newPage("c");
        EXPECT_EQ(page->SynEdit1->caretShape(), c.shape);
        // The mask keeps the insert-mode style and drops the higher flag bits of Scintilla's caret
        // style.
        EXPECT_EQ(page->SynEdit1->SendScintilla(QsciScintilla::SCI_GETCARETSTYLE) & 0x0F, c.sciStyle);
        // grab() paints the widget into a pixmap, so the shapes the editor draws itself, where
        // Scintilla's caret is invisible, go through a paint too.
        page->SynEdit1->grab();  // paints the drawn carets without trouble
    }
}
