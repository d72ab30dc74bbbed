// Editor pages without the main window: loading and saving byte for byte,
// encodings, backups, failed saves, captions, lines and caret shapes.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class PageFiles : public PageTest
{
};

struct FileCase {
    const char *name;
    QByteArray bytes;
};

const FileCase kFiles[] = {
    {"cp1252.scp", QByteArray("[ITEMDEF 0f51]\r\nNAME=Gr\xF6\xDF" "e \x80\r\n")},
    {"utf8.scp", QByteArray("NAME=Gr\xC3\xB6\xC3\x9F" "e\nTEXT=\xE2\x82\xAC\n")},
    {"bom.scp", QByteArray("\xEF\xBB\xBF[DEFNAME x]\r\nA=\xC3\xA4")},
    {"bom-invalid.scp", QByteArray("\xEF\xBB\xBF[DEFNAME x]\r\nA=\xC3\xA4 \xFF\xC3\x28 \xE2\x82\r\nB=\xED\xA0\x80\xC0\xAF")},
    {"mixed.scp", QByteArray("a\r\nb\nc\rd\r\n")},
    {"nul.scp", QByteArray("A\0B\r\n\0\0\r\n", 9)},
    {"nofinal.scp", QByteArray("ONE\r\nTWO")},
    {"binary.bin", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\xFF\xFE\x80\x81\x8D\r\r\n\n", 19)},
    {"empty.scp", QByteArray()},
};

} // namespace

TEST_F(PageFiles, OpenAndSaveUnchangedGivesIdenticalBytes)
{
    for (const FileCase &c : kFiles) {
        SCOPED_TRACE(c.name);
        const QString p = write(QString::fromLatin1(c.name), c.bytes);
        TEd_Child *page = open(p);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Origin(), PageOrigin::File);
        EXPECT_EQ(page->FileName(), p);
        EXPECT_EQ(page->Caption(), QString::fromLatin1(c.name));
        EXPECT_TRUE(page->Save());
        EXPECT_EQ(read(p), c.bytes);
        // Marked modified and saved again: still the same bytes.
        page->MarkModified();
        EXPECT_TRUE(page->Save());
        EXPECT_EQ(read(p), c.bytes);
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Caption(), QString::fromLatin1(c.name));
    }
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PageFiles, UmlautsShowForBothEncodings)
{
    TEd_Child *a = open(write("a.scp", QByteArray("Gr\xF6\xDF" "e")));
    TEd_Child *b = open(write("b.scp", QByteArray("Gr\xC3\xB6\xC3\x9F" "e")));
    EXPECT_EQ(a->Text(), QStringLiteral("Größe"));
    EXPECT_EQ(b->Text(), QStringLiteral("Größe"));
    EXPECT_EQ(a->Format().encoding, TextEncoding::Ansi);
    EXPECT_EQ(b->Format().encoding, TextEncoding::Utf8);
}

// Tab and Shift+Tab on a selection shift its lines; like commenting they
// leave the place after a final line break alone (and empty lines too).
TEST_F(PageFiles, BlockIndentLeavesTheFinalLineBreakAlone)
{
    const QString original = QStringLiteral("IF a\r\n\r\nENDIF\r\n");
    TEd_Child *page = open(write("t.scp", original.toUtf8()));
    page->SynEdit1->selectAll();
    key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    const QStringList lines = page->Text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << page->Text().toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" IF a")));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ENDIF")));
    EXPECT_EQ(lines[3], QString());   // nothing after the final line break
    page->SynEdit1->selectAll();
    key(page, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(page->Text(), original);
}

TEST_F(PageFiles, CaptionRules)
{
    TEd_Child *page = newPage(QStringLiteral("x"));
    page->SetFileName(QStringLiteral("/some/where/Test.scp"));
    page->SetState(PageState::Modified);
    page->UpdateCaption();
    EXPECT_EQ(page->Caption(), QStringLiteral("Test.scp*"));
    page->MarkModified();  // one "*" only
    EXPECT_EQ(page->Caption(), QStringLiteral("Test.scp*"));
    page->SetState(PageState::Saved);
    page->UpdateCaption();
    EXPECT_EQ(page->Caption(), QStringLiteral("Test.scp"));
}

TEST_F(PageFiles, BackupKeepsTheTextBeforeTheLastSave)
{
    Settings.Backup = true;
    const QString p = write("Test.scp", "first\r\n");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("second\r\n"));
    page->MarkModified();
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p + ".bak"), QByteArray("first\r\n"));
    page->SetText(QStringLiteral("third\r\n"));
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("third\r\n"));
    EXPECT_EQ(read(p + ".bak"), QByteArray("second\r\n"));
    Settings.Backup = false;
    page->SetText(QStringLiteral("fourth\r\n"));
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p + ".bak"), QByteArray("second\r\n"));
}

TEST_F(PageFiles, FoldedTextIsPutBackBeforeWritingOrNothingIsWritten)
{
    const QString p = write("fold.scp", "[ITEMDEF a]\r\nHIDDEN=1\r\n[ITEMDEF b]\r\n");
    TEd_Child *page = open(p);
    ASSERT_TRUE(page->FoldAt(1));
    ASSERT_EQ(page->FoldCount(), 1);
    ASSERT_FALSE(page->Text().contains(QStringLiteral("HIDDEN")));
    page->MarkModified();
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("[ITEMDEF a]\r\nHIDDEN=1\r\n[ITEMDEF b]\r\n"));

    // The folded header is gone: its section cannot be put back, so nothing
    // is written, neither to the file nor under a new name.
    page->SetText(QStringLiteral("[ITEMDEF b]\r\n"));
    write("fold.scp", "old");
    page->MarkModified();
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(read(p), QByteArray("old"));
    EXPECT_EQ(page->State(), PageState::Modified);
    dialogs_.answerText(path("other.scp"));
    EXPECT_FALSE(page->SaveAs());
    EXPECT_FALSE(QFileInfo::exists(path("other.scp")));
    EXPECT_EQ(page->FileName(), p);
}

TEST_F(PageFiles, SaveKeepsTheFilesPermissions)
{
    const QString p = write("perm.scp", "A");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(p, perms));
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("B"));
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("B"));
    EXPECT_EQ(QFile::permissions(p) & 0x7077, perms & 0x7077);  // owner, group, others
}

TEST_F(PageFiles, FailedBackupIsReportedAndTheSaveGoesOn)
{
    Settings.Backup = true;
    const QString p = write("Test.scp", "old");
    QDir(files_.path()).mkpath("Test.scp.bak/inner");  // cannot be replaced
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("new"));
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(read(p), QByteArray("new"));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(dialogs_.requests()[0].text, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(p));
}

TEST_F(PageFiles, FailedWriteLeavesFileAndPageAsTheyWere)
{
    Settings.Backup = true;
    // A file that exists but whose folder nobody can write into.
    TEd_Child *page = newPage(QStringLiteral("version"));
    const QByteArray before = read("/proc/version");
    page->SetFileName(QStringLiteral("/proc/version"));
    page->SetText(QStringLiteral("nothing"));
    page->MarkModified();
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_EQ(page->Caption(), QStringLiteral("version*"));
    EXPECT_EQ(read("/proc/version"), before);
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Error);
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
        TEd_Child *page = open(p);
        page->SetText(QStringLiteral("changed"));
        page->MarkModified();
        dialogs_.answerText(t);
        EXPECT_FALSE(page->SaveAs());
        EXPECT_EQ(page->FileName(), p);
        EXPECT_EQ(page->State(), PageState::Modified);
        EXPECT_EQ(page->Caption(), QStringLiteral("keep.scp*"));
        EXPECT_FALSE(QFileInfo::exists(t));
        EXPECT_EQ(read(p), QByteArray("keep"));
        EXPECT_EQ(dialogs_.requests().last().kind, Dialogs::Kind::Error);
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList({"keep.scp"}));
}

TEST_F(PageFiles, SaveOfAFileDeletedOutsideOpensTheDialogThere)
{
    const QString p = write("weg.scp", "x");
    TEd_Child *page = open(p);
    QFile::remove(p);
    page->MarkModified();
    EXPECT_FALSE(page->Save());
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].dir, p);
    EXPECT_FALSE(QFileInfo::exists(p));
    EXPECT_EQ(page->State(), PageState::Modified);
}

TEST_F(PageFiles, LinesAndSetLines)
{
    TEd_Child *page = open(write("l.scp", "a\nb\n"));
    EXPECT_EQ(page->Lines(), QStringList({"a", "b"}));
    EXPECT_EQ(page->LineCount(), 2);
    page->SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(page->LineCount(), 2);
    page->SetText(QString());
    EXPECT_EQ(page->LineCount(), 0);
    EXPECT_EQ(page->Lines(), QStringList());
    page->SetLines({"x", "", "y"});
    EXPECT_EQ(page->SynEdit1->bytes(), QByteArray("x\n\ny\n"));
    EXPECT_TRUE(page->SynEdit1->isUndoAvailable());
    EXPECT_EQ(page->State(), PageState::Saved);  // the caller marks the page
}

TEST_F(PageFiles, CaretShapes)
{
    struct {
        int setting;
        TSynEdit::CaretShape shape;
        long sciStyle;
    } cases[] = {
        {0, TSynEdit::Block, QsciScintilla::CARETSTYLE_BLOCK},
        {1, TSynEdit::HalfBlock, QsciScintilla::CARETSTYLE_INVISIBLE},
        {2, TSynEdit::HorizontalLine, QsciScintilla::CARETSTYLE_INVISIBLE},
        {3, TSynEdit::VerticalLine, QsciScintilla::CARETSTYLE_LINE},
        {7, TSynEdit::VerticalLine, QsciScintilla::CARETSTYLE_LINE},
    };
    for (const auto &c : cases) {
        Settings.Cursor = c.setting;
        TEd_Child *page = newPage("c");
        EXPECT_EQ(page->SynEdit1->caretShape(), c.shape);
        EXPECT_EQ(page->SynEdit1->SendScintilla(QsciScintilla::SCI_GETCARETSTYLE) & 0x0F, c.sciStyle);
        page->SynEdit1->grab();  // paints the drawn carets without trouble
    }
}
