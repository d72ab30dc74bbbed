// Editor pages in a real main window: loading and saving byte for byte,
// the modified state, saves and failures the window takes part in, the tab
// bar and the document commands.  What a page does with its file alone:
// tests/editor/test_PageFiles.cpp.

#include "FormTest.h"

#include "editor/EditorOps.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "shell/SidePanelController.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/CommandController.h"
#include "shell/StartupLoader.h"
#include "shell/WindowPageHost.h"
#include "shell/DocumentController.h"
#include "shell/WineRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "language/FileListBox.h"

#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for these page tests, built on FormTest; it adds two read helpers that look up the
// window's parts by object name.
class Pages : public FormTest
{
protected:
    // The browser list's model cast to TFileListModel; qobject_cast gives null if the view holds a
    // model of another type.
    TFileListModel *fileModel() const
    {
        return qobject_cast<TFileListModel *>(part<QListView>("JvFileListBox1")->model());
    }

    // The tab texts of the MDITab1 bar in tab order, so a test can check captions and their order,
    // star included, with one comparison.
    QStringList tabTexts() const
    {
        QStringList t;
        for (int i = 0; i < part<TMDITab>("MDITab1")->count(); ++i)
            t << part<TMDITab>("MDITab1")->tabText(i);
        return t;
    }
};

// One round-trip case: the file name to write under, and the exact bytes the saved file must hold
// again.
struct FileCase {
    const char *name;
    // Raw bytes, so every byte reaches the disk untouched; entries with embedded zero bytes pass
    // their length to the constructor, or the literal would stop at the first zero.
    QByteArray bytes;
};

// Bytes of many kinds: line ends of each style, zero bytes, no final line end, bytes that are not
// text, and an empty file. Whatever the loader makes of them, an unchanged save must write them
// back exactly.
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

// Each case is checked twice: once saved straight after loading, and once after MarkModified, so a
// save that really runs the writer must also reproduce the bytes.
TEST_F(Pages, OpenAndSaveUnchangedGivesIdenticalBytes)
{
    for (const FileCase &c : kFiles) {
        // SCOPED_TRACE puts the file name in any failure message, since every case runs through
        // the same assertions.
        SCOPED_TRACE(c.name);
        const QString p = write(QString::fromLatin1(c.name), c.bytes);
        TEd_Child *page = open(p);
        ASSERT_NE(page, nullptr);
        // A freshly loaded file is Saved and comes from a file, and its caption is the bare name
        // without a star.
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Origin(), PageOrigin::File);
        EXPECT_EQ(page->FileName(), p);
        EXPECT_EQ(page->Caption(), QString::fromLatin1(c.name));
        EXPECT_TRUE(TDocumentService::Save(*page->Document()));
        EXPECT_EQ(read(p), c.bytes);
        // Marked modified and saved again: still the same bytes.
        page->MarkModified();
        EXPECT_TRUE(TDocumentService::Save(*page->Document()));
        EXPECT_EQ(read(p), c.bytes);
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Caption(), QString::fromLatin1(c.name));
    }
    // No dialog may appear for any case; if one does, the joined dialog texts go into the failure
    // message.
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

// One page goes through a whole run of edits, and after each one the file must equal the expected
// bytes; `bytes` is updated step by step, so each check builds on the one before.
TEST_F(Pages, InvalidBytesOfAFileWithAByteOrderMarkSurviveEveryEdit)
{
    // UTF-8 with the mark and bytes that are no UTF-8 at all (a stray FF FE,
    // a cut-off sequence, an overlong form).
    QByteArray bytes("\xEF\xBB\xBF[ITEMDEF a]\r\nNAME=Gr\xC3\xB6\xC3\x9F" "e \xFF\xFE bad\r\n"
                     "IF x\r\nwert=1 \xE2\x82\r\nENDIF\r\n[ITEMDEF b]\r\nB=\xC0\xAF\r\n");
    // `saved` marks the page modified before saving, so Save really writes, and then returns what
    // is on disk.
    const QString p = write("bom.scp", bytes);
    TEd_Child *page = open(p);
    ASSERT_NE(page, nullptr);
    auto saved = [&] {
        page->MarkModified();
        EXPECT_TRUE(TDocumentService::Save(*page->Document()));
        return read(p);
    };

    // The mark belongs to the file, the rest is UTF-8 text.
    EXPECT_EQ(page->Format().encoding, TextEncoding::Utf8Bom);
    // The three mark bytes are not in the text, which starts with the section header.
    EXPECT_TRUE(page->Text().startsWith(QStringLiteral("[ITEMDEF a]\r\nNAME=Größe ")));
    EXPECT_EQ(page->Lines().value(1), QStringLiteral("NAME=Größe ") + QChar(0xDCFF) + QChar(0xDCFE)
                                          + QStringLiteral(" bad"));
    // The program's own way through the whole text changes nothing.
    page->SetText(page->Text());
    // Setting the text to itself must still write the invalid bytes back as they were.
    EXPECT_EQ(saved(), bytes);

    // Typed at the start: after the mark.
    page->SynEdit1->setFocus();
    page->SynEdit1->setCursorPosition(0, 0);
    key(page, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    // The mark fills bytes 0 to 2, so the typed Z belongs at offset 3.
    bytes.insert(3, "Z");
    EXPECT_EQ(saved(), bytes);

    // Re-indent rewrites the whole text.
    form_->pageHost()->ReindentPage(page);
    settle();
    // Only the line inside IF ... ENDIF gets four spaces; headers and the other lines keep theirs.
    bytes.replace("\r\nwert=1", "\r\n    wert=1");
    EXPECT_EQ(saved(), bytes);

    // Replacing every ITEMDEF rewrites the stretch between the first and the
    // last match, invalid bytes and all.
    EXPECT_EQ(EditorOps::replaceAll(page->SynEdit1, QStringLiteral("ITEMDEF"), QStringLiteral("itemdef"),
                                    TSearchOptions{}),
              2);
    bytes.replace("ITEMDEF", "itemdef");
    EXPECT_EQ(saved(), bytes);

    // Case conversion of a selection holding them.
    page->SynEdit1->setSelection(1, 0, 1, page->Lines().value(1).size());
    page->SelUpperCase();
    // The expected line upper-cases the letters, keeps ß as it was and leaves the invalid bytes
    // alone.
    bytes.replace("NAME=Gr\xC3\xB6\xC3\x9F" "e \xFF\xFE bad", "NAME=GR\xC3\x96\xC3\x9F" "E \xFF\xFE BAD");
    EXPECT_EQ(saved(), bytes);

    // Folded, saved, unfolded, saved.
    page->FoldAll();
    // The text must have at least one section that can fold, or the folded saves below would test
    // nothing.
    ASSERT_GT(page->FoldCount(), 0);
    // Saving while folded must still write the hidden lines.
    EXPECT_EQ(saved(), bytes);
    page->UnfoldAll();
    EXPECT_EQ(page->FoldCount(), 0);
    EXPECT_EQ(saved(), bytes);
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();

    // A folded section whose header is gone goes to a page of its own, its
    // bytes as they were.
    ASSERT_TRUE(page->FoldAt(6));
    // Columns 0 to 11 span all eleven characters of "[itemdef b]", so the header is replaced by
    // one that names another section.
    page->SynEdit1->setSelection(5, 0, 5, 11);
    page->SynEdit1->replaceSelectedText(QStringLiteral("[itemdef c]"));
    TriggerCommand(*form_, "All_Entfalten");
    settle();
    // The folded text, with no header left to return to, lands in a new page at the end of the
    // list.
    TEd_Child *lost = form_->Pages().last();
    ASSERT_NE(lost, page);
    // The new page must start with the old header and the invalid bytes of the body exactly as
    // they were.
    EXPECT_TRUE(lost->SynEdit1->bytes().startsWith("[itemdef b]\r\nB=\xC0\xAF\r\n"))
        << lost->SynEdit1->bytes().toStdString();
}

// The file has two LF line ends and one CRLF, so a new line gets LF; a new page without a file
// gets CRLF.
TEST_F(Pages, NewLinesTakeTheFilesDominantLineEnd)
{
    const QString p = write("lf.scp", QByteArray("a\nb\r\nc\n"));
    TEd_Child *page = open(p);
    page->SynEdit1->setCursorPosition(0, 1);
    page->SynEdit1->SendScintilla(QsciScintilla::SCI_NEWLINE);
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    // Only the new line end is added; the CRLF after b stays as it was.
    EXPECT_EQ(read(p), QByteArray("a\n\nb\r\nc\n"));

    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *fresh = form_->ActiveChild();
    ASSERT_NE(fresh, nullptr);
    fresh->SynEdit1->SendScintilla(QsciScintilla::SCI_NEWLINE);
    EXPECT_EQ(fresh->SynEdit1->bytes(), QByteArray("\r\n"));
}

TEST_F(Pages, CharactersOutsideCp1252AreKeptAsUtf8)
{
    // The file holds one byte that is not valid UTF-8, so it loads in the single-byte way.
    const QString p = write("x.scp", QByteArray("\xE4"));
    TEd_Child *page = open(p);
    // The second character has no place in cp1252, so the save must switch to UTF-8.
    page->SetText(QString::fromUtf16(u"ä\u4E2D"));
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(QString::fromUtf8(read(p)), QString::fromUtf16(u"ä\u4E2D"));
    // Exactly one entry in the error log goes with the switch.
    EXPECT_EQ(part<QListWidget>("ErrLog")->count(), 1);
}

// Each key is sent to a page first set back to Saved, with caption "k.scp", so every case starts
// the same way and only that key can add the star.
TEST_F(Pages, KeysDecideTheModifiedState)
{
    struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        // The text the key event carries, as a real keyboard would send it.
        bool marks;
    } cases[] = {
        {Qt::Key_Control, Qt::ControlModifier, "", false},
        {Qt::Key_Shift, Qt::ShiftModifier, "", false},
        {Qt::Key_Left, Qt::NoModifier, "", false},
        {Qt::Key_PageDown, Qt::NoModifier, "", false},
        {Qt::Key_F5, Qt::NoModifier, "", false},
        {Qt::Key_Escape, Qt::NoModifier, "", false},
        {Qt::Key_A, Qt::NoModifier, "a", true},
        {Qt::Key_Delete, Qt::NoModifier, "", true},
        {Qt::Key_Backspace, Qt::NoModifier, "", true},
        {Qt::Key_Return, Qt::NoModifier, "\r", true},   // on release
        {Qt::Key_Space, Qt::NoModifier, " ", true},
        {Qt::Key_Tab, Qt::NoModifier, "\t", true},     // it changed the text
    };
    const QString p = write("k.scp", QByteArray("[ITEMDEF 1]\r\nNAME=x\r\n"));
    TEd_Child *page = open(p);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Resetting state and name before each key keeps one case's star from leaking into the
        // next.
        page->SetState(PageState::Saved);
        page->SetUntitledName(QStringLiteral("k.scp"));
        key(page, c.key, c.mods, QString::fromUtf8(c.text));
        EXPECT_EQ(page->State(), c.marks ? PageState::Modified : PageState::Saved);
        EXPECT_EQ(page->Caption(), c.marks ? QStringLiteral("k.scp*") : QStringLiteral("k.scp"));
        // The tab must carry the same caption as the page, so the tab updates with the state.
        EXPECT_EQ(part<TMDITab>("MDITab1")->tabText(part<TMDITab>("MDITab1")->indexOfForm(page)), page->Caption());
    }
}

// Three typed letters undo as one step; the caret move ends that group, so x is a step of its own.
TEST_F(Pages, TypingUndoesTogetherButNotAcrossACaretMove)
{
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    page->SynEdit1->setFocus();
    for (const char *c : {"a", "b", "c"})
        key(page, Qt::Key_A + (c[0] - 'a'), Qt::NoModifier, QString::fromLatin1(c));
    key(page, Qt::Key_Left);
    key(page, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    ASSERT_EQ(page->Text(), QStringLiteral("abxc"));
    // The first undo takes away only the x typed after the caret moved.
    page->SynEdit1->undo();
    EXPECT_EQ(page->Text(), QStringLiteral("abc"));
    page->SynEdit1->undo();
    // The second undo removes all three letters at once.
    EXPECT_EQ(page->Text(), QString());
}

// A ShortcutOverride event that the editor accepts keeps the key for itself; if ignored, the
// window's shortcut runs. Ctrl+L, S and N must be left to the window.
TEST_F(Pages, WindowShortcutsWinOverTheEditorsKeys)
{
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool editorWants;
    } cases[] = {
        {Qt::Key_L, Qt::ControlModifier, false},   // "Öffnen", not the editor's line cut
        {Qt::Key_S, Qt::ControlModifier, false},
        {Qt::Key_N, Qt::ControlModifier, false},
        {Qt::Key_A, Qt::NoModifier, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Text is set only for the plain letter, as a real key event would carry it.
        QKeyEvent ev(QEvent::ShortcutOverride, c.key, c.mods, c.editorWants ? QStringLiteral("a") : QString());
        // Ignored beforehand, so isAccepted afterwards shows only the editor's own choice.
        ev.ignore();
        QApplication::sendEvent(page->SynEdit1, &ev);
        EXPECT_EQ(ev.isAccepted(), c.editorWants);
    }
}

// The state is the one record of a modified page: a "*" in a file's name is
// no sign of one, and saving never cuts the name.
TEST_F(Pages, AStarInTheFileNameIsNoModifiedSign)
{
    // The file name itself contains a star, so the caption must not be taken as showing a modified
    // page.
    const QString p = write("a*b.scp", "[ITEMDEF a]\r\n");
    TEd_Child *page = open(p);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption(), QStringLiteral("a*b.scp"));
    // Activating the page must not read the star in the name as a modified state.
    page->FormActivate();
    EXPECT_EQ(page->State(), PageState::Saved);
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(page->Caption(), QStringLiteral("a*b.scp"));
    EXPECT_EQ(tabTexts(), QStringList({"a*b.scp"}));
    page->MarkModified();
    EXPECT_EQ(page->Caption(), QStringLiteral("a*b.scp*"));
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    // Saving removes only the trailing star added by MarkModified, never the one in the name.
    EXPECT_EQ(page->Caption(), QStringLiteral("a*b.scp"));
    // Status panel 0 shows the saved state after the save.
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("Gespeichert"));
}

// Two is opened last and is selected, at tab index 1; saving one must change tab 0, not the
// selected tab.
TEST_F(Pages, SavingAPageThatIsNotSelectedRefreshesItsOwnTab)
{
    const QString p1 = write("one.scp", "1");
    const QString p2 = write("two.scp", "2");
    TEd_Child *one = open(p1);
    TEd_Child *two = open(p2);
    one->MarkModified();
    two->MarkModified();
    ASSERT_EQ(part<TMDITab>("MDITab1")->TabIndex(), 1);
    ASSERT_TRUE(TDocumentService::Save(*one->Document()));
    // One loses its star, two keeps it.
    EXPECT_EQ(tabTexts(), QStringList({"one.scp", "two.scp*"}));
}

// A page from FTP is saved through the hook in the page host, not written to disk; the hook
// records which pages it got and reports success.
TEST_F(Pages, FtpPagesGoTheFtpWay)
{
    QList<TEd_Child *> sent;
    form_->pageHost()->setFtpSave([&](TEd_Child *p) {
        sent << p;
        return true;
    });
    const QString p = write("remote.scp", "R");
    TEd_Child *page = open(p);
    page->SetOrigin(PageOrigin::FTP);
    page->SetText(QStringLiteral("changed"));
    page->MarkModified();
    EXPECT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(sent, QList<TEd_Child *>({page}));
    // The local file still holds its old byte, so Save did not write to disk for an FTP page.
    EXPECT_EQ(read(p), QByteArray("R"));
    // Saved under a local name it stays an FTP page.
    dialogs_.answerText(path("local.scp"));
    EXPECT_TRUE(TDocumentService::SaveAs(*page->Document()));
    EXPECT_EQ(page->Origin(), PageOrigin::FTP);
    EXPECT_EQ(read(path("local.scp")), QByteArray("changed"));
    // The hook is cleared so later code does not call a lambda whose captured locals are gone.
    form_->pageHost()->setFtpSave(nullptr);
}

// A new page has no file, so Save opens the save dialog; the fake dialogs cancel when no answer is
// queued, and nothing is written.
TEST_F(Pages, SaveOfANewPageAsksForAName)
{
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->State(), PageState::New);
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));  // cancelled dialog: nothing written
    ASSERT_EQ(dialogs_.requests().size(), 1);
    // The one request is the save-file dialog.
    EXPECT_EQ(dialogs_.requests()[0].type, Dialogs::Request::SaveFile);
    // A new page's dialog starts in the file browser's folder.
    EXPECT_EQ(dialogs_.requests()[0].dir,
              QDir(form_->sidePanel()->browserDir()).filePath(QStringLiteral("unbekannt.scp")));
    EXPECT_EQ(dialogs_.requests()[0].title, QStringLiteral("Vandor Script speichern..."));
    // Cancelling leaves the page New.
    EXPECT_EQ(page->State(), PageState::New);

    const QString target = path("neu.scp");
    page->SetText(QStringLiteral("X"));
    // Next time the dialog returns the target path, so Save writes there and the page takes its
    // name.
    dialogs_.answerText(target);
    EXPECT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(target), QByteArray("X"));
    EXPECT_EQ(page->FileName(), target);
    EXPECT_EQ(page->Caption(), QStringLiteral("neu.scp"));
    EXPECT_EQ(page->State(), PageState::Saved);
}

// The first queued answers go to the file dialog (the existing file) and then to the overwrite
// question (No), so nothing may be written and the page keeps its name and star.
TEST_F(Pages, SaveAsOverwriteQuestion)
{
    const QString p = write("a.scp", "A");
    const QString other = write("b.scp", "B");
    TEd_Child *page = open(p);
    page->MarkModified();
    dialogs_.answerText(other).answer(Dialogs::No);
    EXPECT_FALSE(TDocumentService::SaveAs(*page->Document()));
    EXPECT_EQ(read(other), QByteArray("B"));
    EXPECT_EQ(page->FileName(), p);
    EXPECT_EQ(page->Caption(), QStringLiteral("a.scp*"));
    // Request 0 is the file dialog, request 1 the overwrite warning.
    ASSERT_EQ(dialogs_.requests().size(), 2);
    EXPECT_EQ(dialogs_.requests()[1].kind, Dialogs::Kind::Warning);
    EXPECT_EQ(dialogs_.requests()[1].text,
              QStringLiteral("Datei existiert bereits.\nSoll die Datei überschrieben werden?"));

    // Backups are switched on, yet no ".bak" must appear beside the overwritten file.
    setUpSettings()->Backup = true;  // save-as makes no backup
    dialogs_.answerText(other).answer(Dialogs::Yes);
    EXPECT_TRUE(TDocumentService::SaveAs(*page->Document()));
    EXPECT_EQ(read(other), QByteArray("A"));
    EXPECT_FALSE(QFileInfo::exists(other + ".bak"));
    EXPECT_EQ(page->FileName(), other);
    EXPECT_EQ(page->Caption(), QStringLiteral("b.scp"));
    EXPECT_EQ(page->State(), PageState::Saved);
    EXPECT_EQ(tabTexts(), QStringList({"b.scp"}));
}

// A read-only editor stands for a page busy with a job: Save reports success without writing,
// SaveAs and LoadFile refuse, AskSave lets it go, and no dialog appears.
TEST_F(Pages, NothingHappensWhileAJobRunsOnThePage)
{
    const QString p = write("busy.scp", "A");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("B"));
    page->MarkModified();
    page->SynEdit1->setReadOnly(true);
    EXPECT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_FALSE(TDocumentService::SaveAs(*page->Document()));
    EXPECT_TRUE(TDocumentService::AskSave(*page->Document()));
    EXPECT_FALSE(TDocumentService::LoadFile(*page->Document(), p));
    EXPECT_EQ(read(p), QByteArray("A"));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    // While a job runs on it, the busy page refuses to close and asks that
    // job to stop.
    TPageJob job;
    // The job gets its own cancel token, so the test can see the close attempt cancel it.
    job.cancel = std::make_shared<TCancelToken>();
    form_->pageHost()->JobStarted(page, job);
    // Closing is refused while the job is registered, and the refusal cancels the job's token.
    EXPECT_FALSE(page->close());
    EXPECT_TRUE(job.cancel->cancelled());
    // The job is ended and the editor made writable again so the page can close later.
    form_->pageHost()->JobFinished(page);
    page->SynEdit1->setReadOnly(false);
}

// With Yes queued, closing saves the new text first; the question names the caption with its star.
TEST_F(Pages, ClosingAModifiedPageAsks)
{
    const QString p = write("c.scp", "A");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("B"));
    page->MarkModified();
    dialogs_.answer(Dialogs::Yes);
    EXPECT_TRUE(page->close());
    settle();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, QStringLiteral("c.scp* speichern?"));
    EXPECT_EQ(read(p), QByteArray("B"));
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    // With no page left, status panel 0 shows the empty text and panel 3 the empty type.
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("..ooOOoo.."));
    EXPECT_EQ(form_->StatusPanelText(3), QStringLiteral("Typ: Leer"));

    // "No" keeps the file; the page still closes.
    TEd_Child *again = open(p);
    again->SetText(QStringLiteral("C"));
    again->MarkModified();
    dialogs_.answer(Dialogs::No);
    EXPECT_TRUE(again->close());
    settle();
    // No keeps the file's earlier content, "B", and the page still closes.
    EXPECT_EQ(read(p), QByteArray("B"));
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
}

// With Autosave on, a modified page that has a file is written on close without a question.
TEST_F(Pages, AutosaveSavesWithoutAsking)
{
    setUpSettings()->Autosave = true;
    const QString p = write("auto.scp", "A");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("B"));
    page->MarkModified();
    page->close();
    settle();
    EXPECT_EQ(read(p), QByteArray("B"));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    // A new page then opens the save dialog.
    TriggerCommand(*form_, "Neue_Seite");
    form_->ActiveChild()->MarkModified();
    form_->ActiveChild()->close();
    settle();
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].type, Dialogs::Request::SaveFile);
}

// Yes is queued, but no name is given, so the save dialog cancels; the failed save must keep the
// page, its text and its Modified state.
TEST_F(Pages, APageWhoseSaveFailsStaysOpen)
{
    // "Ja", and then the save dialog cancelled: the page and its text stay.
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    page->SetText(QStringLiteral("kept"));
    page->MarkModified();
    dialogs_.answer(Dialogs::Yes);
    EXPECT_FALSE(page->close());
    settle();
    // Request 0 is the save question, request 1 the save dialog.
    ASSERT_EQ(dialogs_.requests().size(), 2);
    EXPECT_EQ(dialogs_.requests()[1].type, Dialogs::Request::SaveFile);
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 1);
    EXPECT_EQ(page->Text(), QStringLiteral("kept"));
    EXPECT_EQ(page->State(), PageState::Modified);
    // "Nein" gives the text up.
    dialogs_.answer(Dialogs::No);
    EXPECT_TRUE(page->close());
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
}

// A missing file, a folder, a 200 MiB file and a device with no end each must give one error
// naming the file, and no page and no recent-files entry.
TEST_F(Pages, BadFilesGiveAMessageAndNoPage)
{
    QFile big(path("big.scp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // resize makes a sparse file that is large on paper without writing 200 MiB.
    ASSERT_TRUE(big.resize(200ll * 1024 * 1024));  // sparse
    big.close();
    QDir(files_.path()).mkdir("folder.scp");
    const QString cases[] = {path("vanished.scp"), path("folder.scp"), path("big.scp"), QStringLiteral("/dev/zero")};
    for (const QString &c : cases) {
        SCOPED_TRACE(c.toStdString());
        const int before = dialogs_.requests().size();
        EXPECT_EQ(open(c), nullptr);
        EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
        // Counting before and after each open shows exactly one new dialog per bad file.
        ASSERT_EQ(dialogs_.requests().size(), before + 1);
        EXPECT_EQ(dialogs_.requests().last().kind, Dialogs::Kind::Error);
        // The error text must contain the file's own name.
        EXPECT_TRUE(dialogs_.requests().last().text.contains(QFileInfo(c).fileName()));
    }
    EXPECT_TRUE(form_->documents()->recentFiles().isEmpty());
}

// After a failed open, the page list and the page in front are as they were before.
TEST_F(Pages, FailedOpenLeavesThePreviousPageInFront)
{
    TEd_Child *a = open(write("a.scp", QByteArray("a\r\n")));
    TEd_Child *b = open(write("b.scp", QByteArray("b\r\n")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(open(path("vanished.scp")), nullptr);
    settle();
    EXPECT_EQ(form_->Pages(), QList<TEd_Child *>({a, b}));
    EXPECT_EQ(form_->ActiveChild(), b);
}

// --- tab bar -------------------------------------------------------------------

TEST_F(Pages, TabBarFollowsThePages)
{
    // An empty bar has no selected tab (-1) and no forms.
    TMDITab *bar = part<TMDITab>("MDITab1");
    EXPECT_EQ(bar->TabIndex(), -1);
    EXPECT_EQ(bar->FormCount(), 0);
    TEd_Child *a = form_->NewChild("a");
    TEd_Child *b = form_->NewChild("b");
    TEd_Child *c = form_->NewChild("c");
    settle();
    EXPECT_EQ(tabTexts(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(bar->TabIndex(), 2);
    EXPECT_EQ(form_->ActiveChild(), c);
    EXPECT_EQ(form_->Pages(), QList<TEd_Child *>({a, b, c}));

    // Adding a page already in the bar leaves the count at three but sets its image to 42.
    bar->AddForm(b, 42);  // twice: still one tab
    EXPECT_EQ(bar->FormCount(), 3);
    EXPECT_EQ(bar->ImageIndex(1), 42);
    // Indexes outside 0..2 give nullptr, and captions set there change nothing.
    EXPECT_EQ(bar->Forms(-1), nullptr);
    EXPECT_EQ(bar->Forms(3), nullptr);
    bar->SetTabCaption(3, "x");
    bar->SetTabCaption(-1, "x");
    EXPECT_EQ(tabTexts(), QStringList({"a", "b", "c"}));

    // Selecting a tab activates its page; activating a page selects its tab.
    bar->setCurrentIndex(0);
    settle();
    EXPECT_EQ(part<QMdiArea>("MdiArea")->currentSubWindow(), a);
    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    EXPECT_EQ(bar->TabIndex(), 1);

    // Closing the middle page keeps the others in order.
    b->close();
    settle();
    EXPECT_EQ(tabTexts(), QStringList({"a", "c"}));
    // Going backward from index 1 to 0 checks that each tab's page still matches after the
    // removal.
    for (int i : {1, 0}) {
        bar->setCurrentIndex(i);
        settle();
        EXPECT_EQ(part<QMdiArea>("MdiArea")->currentSubWindow(), bar->Forms(i));
    }

    // A minimised page comes back when its tab is chosen.
    c->showMinimized();
    settle();
    bar->setCurrentIndex(0);
    settle();
    bar->setCurrentIndex(1);
    settle();
    EXPECT_FALSE(c->isMinimized());
    EXPECT_EQ(part<QMdiArea>("MdiArea")->currentSubWindow(), c);
}

// The page joins the MDI area directly, not through NewChild, and is added to the bar by hand; its
// own OnActivate and OnDestroy must still run, after the bar's own work.
TEST_F(Pages, TabBarChainsThePagesOwnHandlers)
{
    TMDITab *bar = part<TMDITab>("MDITab1");
    TEd_Child *first = form_->NewChild("first");
    auto *page = new TEd_Child;
    part<QMdiArea>("MdiArea")->addSubWindow(page);
    page->SetUntitledName("own");
    QList<int> seenTab;
    int destroyedTabs = -1;
    // Records tab index times ten plus the selected index, so 11 means the page's tab is 1 and tab
    // 1 is selected when it runs.
    page->OnActivate = [&](TEd_Child *) { seenTab << bar->indexOfForm(page) * 10 + bar->TabIndex(); };
    // Records the tab count at the moment of the page's own destroy handler.
    page->OnDestroy = [&](TEd_Child *) { destroyedTabs = bar->FormCount(); };
    page->show();
    bar->AddForm(page, 7);
    settle();
    // Activations from setup are cleared, so only the switch below counts.
    seenTab.clear();
    part<QMdiArea>("MdiArea")->setActiveSubWindow(first);
    settle();
    part<QMdiArea>("MdiArea")->setActiveSubWindow(page);
    settle();
    // The page's own handler ran after its tab (1) was selected.
    ASSERT_FALSE(seenTab.isEmpty());
    EXPECT_EQ(seenTab.last(), 11);
    delete page;
    // Two means the page's tab still existed while its handler ran; it is gone afterwards.
    EXPECT_EQ(destroyedTabs, 2);   // its tab still existed
    EXPECT_EQ(bar->FormCount(), 1);
}

// With ShowOnChange set, a tab change shows a hidden bar; OnGetImageIndex may alter each tab's
// image.
TEST_F(Pages, TabBarChangeEventsAndPopup)
{
    TMDITab *bar = part<TMDITab>("MDITab1");
    form_->NewChild("a");
    form_->NewChild("b");
    settle();
    int changes = 0;
    bar->OnChange = [&](TMDITab *) { ++changes; };
    bar->ShowOnChange = true;
    bar->hide();
    // Changing the index the way a click does must fire OnChange at least once.
    bar->setCurrentIndex(0);   // as a click does
    settle();
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(bar->isVisible());
    // The handler adds the tab index, so tab 1, with image 42, gives 43.
    bar->OnGetImageIndex = [](TMDITab *, int tab, int &img) { img += tab; };
    EXPECT_EQ(bar->ImageIndex(1), 43);
    // Tab 2 lies past the two tabs and gives -1.
    EXPECT_EQ(bar->ImageIndex(2), -1);

    // A right click opens the page pop-up and selects no other tab.
    const QPoint inB = bar->tabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, inB, bar->mapToGlobal(inB), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_TRUE(part<QMenu>("MDIPopUp")->isVisible());
    EXPECT_EQ(bar->TabIndex(), 0);
    part<QMenu>("MDIPopUp")->hide();
    // The handler captures a local counter, so it is cleared before the test ends.
    bar->OnChange = nullptr;
}

// Each wrong attach must throw EMDITabError with its own message: no form, no MDI area, and a
// second bar on a form that has one.
TEST_F(Pages, TabBarCreationChecks)
{
    TMDITab loose;
    try {
        loose.attach(nullptr, part<QMdiArea>("MdiArea"));
        FAIL();
    } catch (const EMDITabError &e) {
        EXPECT_STREQ(e.what(), "MDITab can be put only on Form.");
    }
    QWidget plain;
    try {
        loose.attach(&plain, nullptr);
        FAIL();
    } catch (const EMDITabError &e) {
        EXPECT_STREQ(e.what(), "MDITab can be put only on MDIForm.");
    }
    auto *second = new TMDITab(form_.get());
    try {
        second->attach(form_.get(), part<QMdiArea>("MdiArea"));
        FAIL();
    } catch (const EMDITabError &e) {
        EXPECT_STREQ(e.what(), "Only one MDITab can be put on MDIForm.");
    }
    // The second bar is deleted by hand, as its attach failed.
    delete second;
}

// Three modified pages, each answered No; the bar must close all of them and ask once for each.
TEST_F(Pages, CloseAllGoesThroughEveryPage)
{
    for (const char *n : {"1.scp", "2.scp", "3.scp"}) {
        TEd_Child *p = open(write(n, n));
        p->MarkModified();
    }
    dialogs_.answer(Dialogs::No).answer(Dialogs::No).answer(Dialogs::No);
    part<TMDITab>("MDITab1")->CloseAll();
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    EXPECT_EQ(dialogs_.requests().size(), 3);
    // The window at the front is asked last.
    EXPECT_EQ(dialogs_.requests().last().text, QStringLiteral("3.scp* speichern?"));
}

// --- document commands -------------------------------------------------------------

TEST_F(Pages, CommandsHaveTheirCaptionsAndPlaces)
{
    // Each document command is checked against the command table for its caption and place.
    for (const char *name : {"Neue_Seite", "Open_File", "FTPOpen", "FTPSave", "Save_File", "SaveAs_File",
                             "Close_Seite", "Close_all_ausser_ak_Datei", "Close_All_sides", "Clear_Seite"})
        ExpectActionAsInTable(*form_, name);
    ASSERT_NE(part<QMenu>("NeuOeffnen1"), nullptr);
    // The recent-files submenu is the fourth entry of the file menu.
    EXPECT_EQ(part<QMenu>("Datei1")->actions().value(3), part<QMenu>("NeuOeffnen1")->menuAction());
}

TEST_F(Pages, OpenCommand)
{
    // No answer is queued, so the open dialog cancels and no page opens.
    TriggerCommand(*form_, "Open_File");  // cancelled
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].type, Dialogs::Request::OpenFile);
    EXPECT_EQ(dialogs_.requests()[0].title, QStringLiteral("Vandor Script laden..."));

    const QString missing = path("missing.scp");
    dialogs_.answerText(missing);
    TriggerCommand(*form_, "Open_File");
    // Request 0 is the cancelled dialog, 1 the second open dialog, 2 the error for the missing
    // path.
    ASSERT_EQ(dialogs_.requests().size(), 3);
    EXPECT_EQ(dialogs_.requests()[2].kind, Dialogs::Kind::Error);
    // The error offers only a Cancel button, and its text ends with the full path.
    EXPECT_EQ(dialogs_.requests()[2].buttons, unsigned(Dialogs::Cancel));
    EXPECT_EQ(dialogs_.requests()[2].text,
              QStringLiteral("Die Datei konnte unter dem angegebenen Pfad nicht gefunden werden\n") + missing);
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);

    const QString p = write("Axt.scp", "AXT");
    dialogs_.answerText(p);
    TriggerCommand(*form_, "Open_File");
    settle();
    ASSERT_EQ(part<TMDITab>("MDITab1")->FormCount(), 1);
    EXPECT_EQ(form_->ActiveChild()->Caption(), QStringLiteral("Axt.scp"));
    // The opened file goes to the front of the recent-files list.
    EXPECT_EQ(form_->documents()->recentFiles().value(0), p);
}

// Two files whose names differ in case only are two files on Linux:
// opening the second shows its own text in a page of its own, and typing
// there never reaches the first.
TEST_F(Pages, FilesWhoseNamesDifferInCaseOnlyOpenInPagesOfTheirOwn)
{
    // Two files whose names differ only in case, each with its own text.
    const QString upper = write("Truhe.scp", "[ITEMDEF GROSS]\r\n");
    const QString lower = write("truhe.scp", "[ITEMDEF klein]\r\n");
    TEd_Child *first = open(upper);
    ASSERT_NE(first, nullptr);
    // With both names on disk, the open upper-case file does not count as the lower-case one.
    EXPECT_FALSE(form_->pageHost()->IsFileOpen(lower));
    TEd_Child *second = open(lower);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);
    EXPECT_EQ(second->Text(), QStringLiteral("[ITEMDEF klein]\r\n"));
    EXPECT_EQ(second->Caption(), QStringLiteral("truhe.scp"));
    // Each is found under its own name.
    EXPECT_EQ(open(upper), first);
    EXPECT_EQ(open(lower), second);
}

// Only Axt.scp exists here, so a name in other case leads to the open page instead of a new one;
// its unsaved edits and Modified state stay.
TEST_F(Pages, OpeningAnOpenFileInOtherCaseBringsItsPageForward)
{
    const QString p = write("Axt.scp", "AXT");
    TEd_Child *page = open(p);
    page->SetText(QStringLiteral("edited"));
    page->MarkModified();
    open(write("other.scp", "o"));
    // IsFileOpen matches the whole path in upper case, and a name never opened is not found.
    EXPECT_TRUE(form_->pageHost()->IsFileOpen(p.toUpper()));
    EXPECT_FALSE(form_->pageHost()->IsFileOpen(path("nope.scp")));
    TEd_Child *again = open(QFileInfo(p).path() + "/AXT.SCP");
    EXPECT_EQ(again, page);
    // Still two pages: the other-case open made no third one.
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);
    EXPECT_EQ(form_->ActiveChild(), page);
    EXPECT_EQ(page->Text(), QStringLiteral("edited"));
    EXPECT_EQ(page->State(), PageState::Modified);
}

// Both new pages get the default name; the tab bar does not number them.
TEST_F(Pages, TwoNewPagesAreBothUnbekannt)
{
    TriggerCommand(*form_, "Neue_Seite");
    TriggerCommand(*form_, "Neue_Seite");
    settle();
    EXPECT_EQ(tabTexts(), QStringList({"unbekannt.scp", "unbekannt.scp"}));
    for (TEd_Child *p : form_->Pages()) {
        EXPECT_EQ(p->State(), PageState::New);
        EXPECT_EQ(p->Origin(), PageOrigin::File);
        EXPECT_EQ(p->FileName(), QStringLiteral("unbekannt.scp"));
    }
}

// Clear_Seite empties the page and makes it New, but keeps its FTP origin and port; host, user,
// password, folder, file name, folds, undo history and section tree are cleared.
TEST_F(Pages, ClearPageKeepsOriginAndPort)
{
    TEd_Child *page = form_->NewChild("remote.scp");
    page->SetOrigin(PageOrigin::FTP);
    page->Document()->Ftp.Port = 21;
    page->Document()->Ftp.Host = "host";
    page->Document()->Ftp.User = "user";
    page->Document()->Ftp.Password = "pw";
    page->Document()->Ftp.Dir = "/scripts";
    page->SetFileName("remote.scp");
    // Two folds stored by line, so clearing must empty both.
    page->Document()->SetFold(3, "[ITEMDEF a]\rX");
    page->Document()->SetFold(40, "[ITEMDEF b]\rY");
    ASSERT_EQ(page->FoldCount(), 2);
    page->SetText("some text");
    page->MarkModified();
    // One item in the tree, so the clear must empty it too.
    part<QTreeWidget>("TreeView1")->addTopLevelItem(new QTreeWidgetItem(QStringList("ITEMDEF")));
    TriggerCommand(*form_, "Clear_Seite");
    EXPECT_EQ(page->Origin(), PageOrigin::FTP);
    EXPECT_EQ(page->Document()->Ftp.Port, 21);
    EXPECT_TRUE(page->Document()->Ftp.Host.isEmpty() && page->Document()->Ftp.User.isEmpty() && page->Document()->Ftp.Password.isEmpty()
                && page->Document()->Ftp.Dir.isEmpty() && page->FileName().isEmpty());
    EXPECT_EQ(page->FoldCount(), 0);
    // Every fold slot, even one kept, must be empty.
    for (const QString &f : page->Folds())
        EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(page->SynEdit1->length(), 0);
    EXPECT_FALSE(page->SynEdit1->isUndoAvailable());
    EXPECT_EQ(page->Caption(), QStringLiteral("unbekannt.scp"));
    EXPECT_EQ(page->State(), PageState::New);
    EXPECT_EQ(tabTexts(), QStringList({"unbekannt.scp"}));
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
}

// b is made active and modified, and No is queued for its question; a and c are saved and close
// without asking.
TEST_F(Pages, CloseAllButCurrent)
{
    TEd_Child *a = open(write("a.scp", "a"));
    TEd_Child *b = open(write("b.scp", "b"));
    TEd_Child *c = open(write("c.scp", "c"));
    Q_UNUSED(a);
    Q_UNUSED(c);
    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    b->MarkModified();
    dialogs_.answer(Dialogs::No);
    TriggerCommand(*form_, "Close_all_ausser_ak_Datei");
    settle();
    EXPECT_EQ(tabTexts(), QStringList({"b.scp*"}));
    // The active page is asked about as well, and with No it stays open and modified.
    EXPECT_EQ(dialogs_.requests().size(), 1);  // asked about the active one too
    // Answered No, it stays open with its text unsaved.
    EXPECT_EQ(b->State(), PageState::Modified);

    // With one page the command is disabled, and its handler does nothing.
    form_->commands()->updateActions();
    EXPECT_FALSE(form_->action(QStringLiteral("Close_all_ausser_ak_Datei"))->isEnabled());
    form_->documents()->Close_all_ausser_ak_DateiExecute();
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 1);
}

// Cancel at the first question stops the whole command, and both pages stay.
TEST_F(Pages, CloseAllPagesWithCancelClosesNothing)
{
    for (const char *n : {"a.scp", "b.scp"})
        open(write(n, n))->MarkModified();
    dialogs_.answer(Dialogs::Cancel);
    TriggerCommand(*form_, "Close_All_sides");
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);

    // NoToAll answers every page at once; closing the last page also empties the section tree.
    dialogs_.answer(Dialogs::NoToAll);
    part<QTreeWidget>("TreeView1")->addTopLevelItem(new QTreeWidgetItem(QStringList("ITEMDEF")));
    TriggerCommand(*form_, "Close_All_sides");
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
}

// Closing the only page empties the section tree and resets status panels 0 to 2 to their empty
// values.
TEST_F(Pages, CloseTheLastPageEmptiesTheSectionTree)
{
    open(write("a.scp", "a"));
    part<QTreeWidget>("TreeView1")->addTopLevelItem(new QTreeWidgetItem(QStringList("ITEMDEF")));
    TriggerCommand(*form_, "Close_Seite");
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("..ooOOoo.."));
    EXPECT_EQ(form_->StatusPanelText(1), QStringLiteral("Zeile:0, Spalte:0"));
    EXPECT_EQ(form_->StatusPanelText(2), QStringLiteral("Gefaltet:0"));
}

TEST_F(Pages, RecentFilesKeepTenEntriesNewestFirst)
{
    const QString p = write("r.scp", "r");
    // The same file opened three times gives three entries: the list keeps duplicates.
    for (int i = 0; i < 3; ++i) {
        TEd_Child *page = open(p);
        // Set to Saved so close asks nothing.
        page->SetState(PageState::Saved);
        page->close();
        settle();
    }
    EXPECT_EQ(form_->documents()->recentFiles(), QStringList({p, p, p}));
    // Twelve new files push the list past ten; only the ten newest stay, f11 first.
    for (int i = 0; i < 12; ++i) {
        TEd_Child *page = open(write(QStringLiteral("f%1.scp").arg(i), "x"));
        page->close();
        settle();
    }
    EXPECT_EQ(form_->documents()->recentFiles().size(), 10);
    EXPECT_EQ(form_->documents()->recentFiles().first(), path("f11.scp"));
    ASSERT_EQ(part<QMenu>("NeuOeffnen1")->actions().size(), 10);
    // A menu entry shows only the file name, not the path.
    EXPECT_EQ(part<QMenu>("NeuOeffnen1")->actions().first()->text(), QStringLiteral("f11.scp"));
}

// Opening the same script all day: the list stops at ten entries, and every
// rebuild of "Neu öffnen" frees the entries of the one before, so the menu
// holds no more actions than the list has paths.
TEST_F(Pages, OpeningAgainAndAgainKeepsTenMenuEntriesAndFreesTheOldOnes)
{
    // The same file is loaded 25 times; each load rebuilds the menu, which must delete the old
    // entries.
    const QString p = write("tag.scp", "t");
    QPointer<QAction> first; // the entry of the first load
    for (int i = 0; i < 25; ++i) {
        TEd_Child *page = open(p);
        if (i == 0)
            first = part<QMenu>("NeuOeffnen1")->actions().value(0);
        page->SetState(PageState::Saved);
        page->close();
        settle();
    }
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(form_->documents()->recentFiles(), QStringList(10, p));
    ASSERT_EQ(part<QMenu>("NeuOeffnen1")->actions().size(), 10);
    int entries = 0;
    // Counts all QAction children except the menu's own action; ten shows that no old entries are
    // left.
    for (QAction *a : part<QMenu>("NeuOeffnen1")->findChildren<QAction *>())
        entries += a != part<QMenu>("NeuOeffnen1")->menuAction();
    EXPECT_EQ(entries, 10);
}

// The list is set by hand and the menu rebuilt from it, before any page opens.
TEST_F(Pages, ReopenFromTheRecentFilesMenu)
{
    const QString p = write("Axt.scp", "AXT");
    const QString gone = write("weg.scp", "W");
    form_->documents()->setRecentFiles({p, gone});
    form_->documents()->BuildReopenMenu();
    ASSERT_EQ(part<QMenu>("NeuOeffnen1")->actions().size(), 2);
    EXPECT_EQ(part<QMenu>("NeuOeffnen1")->actions()[0]->text(), QStringLiteral("Axt.scp"));
    TEd_Child *page = open(p);
    open(write("other.scp", "o"));
    // The list is now: other, Axt, Axt, weg.
    ASSERT_EQ(part<QMenu>("NeuOeffnen1")->actions()[2]->text(), QStringLiteral("Axt.scp"));
    // Choosing an entry for a file already open brings its page forward and opens no second one.
    part<QMenu>("NeuOeffnen1")->actions()[2]->trigger();
    settle();
    EXPECT_EQ(form_->ActiveChild(), page);
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);

    QFile::remove(gone);
    const QStringList before = form_->documents()->recentFiles();
    // weg.scp was removed from disk: its entry gives a "not found" message and leaves the list
    // unchanged.
    part<QMenu>("NeuOeffnen1")->actions()[3]->trigger();
    ASSERT_FALSE(dialogs_.requests().isEmpty());
    EXPECT_EQ(dialogs_.requests().last().text, QStringLiteral("%1 nicht gefunden!").arg(gone));
    EXPECT_EQ(form_->documents()->recentFiles(), before);
}

// Dropped files first fill the empty page the drop landed on; each further file gets a new page,
// and folders are skipped.
TEST_F(Pages, DroppedFilesFillTheEmptyPageThenNewOnes)
{
    const QString f1 = write("d1.scp", "1");
    const QString f2 = write("d2.scp", "2");
    const QString f3 = write("d3.scp", "3");
    QDir(files_.path()).mkdir("dir");
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *empty = form_->ActiveChild();
    // The folder comes first in the drop and is skipped, so d1 goes into the empty page.
    empty->SynEdit1DropFiles({path("dir"), f1, f2, f3});
    settle();
    EXPECT_EQ(empty->FileName(), f1);
    EXPECT_EQ(tabTexts(), QStringList({"d1.scp", "d2.scp", "d3.scp"}));
    // Files already open and folders are skipped.
    empty->SynEdit1DropFiles({f2, path("dir")});
    settle();
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 3);

    // An empty first file keeps the page; the next file gets a new one.
    const QString e1 = write("e1.scp", "");
    const QString e2 = write("e2.scp", "2");
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *blank = form_->ActiveChild();
    blank->SynEdit1DropFiles({e1, e2});
    settle();
    EXPECT_EQ(blank->FileName(), e1);
    EXPECT_EQ(tabTexts(), QStringList({"d1.scp", "d2.scp", "d3.scp", "e1.scp", "e2.scp"}));
}

TEST_F(Pages, DoubleClickInTheFileBrowserOpensTheFile)
{
    const QString p = write("browse.scp", "B");
    // With nothing selected, a double-click opens nothing.
    form_->sidePanel()->JvFileListBox1DblClick();  // nothing selected
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 0);
    form_->sidePanel()->setBrowserDir(files_.path());
    QModelIndex idx;
    // The model fills its folder listing asynchronously, so the loop runs events in steps of 10
    // ms, up to 500 rounds, until the file's index is valid and the view's root has rows.
    for (int i = 0; i < 500 && !idx.isValid(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        idx = fileModel()->index(p);
        if (idx.isValid() && fileModel()->rowCount(part<QListView>("JvFileListBox1")->rootIndex()) == 0)
            idx = QModelIndex();
    }
    ASSERT_TRUE(idx.isValid());
    part<QListView>("JvFileListBox1")->setCurrentIndex(idx);
    form_->sidePanel()->JvFileListBox1DblClick();
    settle();
    ASSERT_EQ(part<TMDITab>("MDITab1")->FormCount(), 1);
    EXPECT_EQ(form_->ActiveChild()->FileName(), p);
}

TEST_F(Pages, NewPagesTakeTheWindowStateOfTheSettings)
{
    // The window state in the settings is read for each new page: maximised, then normal.
    setUpSettings()->ChildState = TWindowState::wsMaximized;
    TEd_Child *big = form_->NewChild("big");
    settle();
    EXPECT_TRUE(big->isMaximized());
    setUpSettings()->ChildState = TWindowState::wsNormal;
    TEd_Child *normal = form_->NewChild("normal");
    settle();
    EXPECT_EQ(form_->ActiveChild(), normal);
}

// Runs without the fixture: a hidden window made by hand, with a temporary Wine prefix and the
// loader timer stopped, so the newest page can be checked as active before the window is ever
// shown.
TEST(PagesHidden, NewestPageIsActiveWhileTheWindowIsHidden)
{
    TempProgramDir dir;
    QTemporaryDir prefix;
    // The Wine prefix points to a temporary folder for this window; it is reset at the end.
    WineRegistry::setPrefixOverride(prefix.path());
    TestServices services;
    auto form = std::make_unique<TForm1>(services.settings, services.language);
    form->loader()->timer()->stop();
    TEd_Child *a = form->NewChild("a");
    EXPECT_EQ(form->ActiveChild(), a);
    TEd_Child *b = form->NewChild("b");
    EXPECT_EQ(partOf<TMDITab>(*form, "MDITab1")->TabIndex(), 1);
    EXPECT_EQ(form->ActiveChild(), b);
    TEd_Child *c = form->NewChild("c");
    EXPECT_EQ(form->ActiveChild(), c);
    dir.write("x.scp", "x");
    for (int i = 0; i < 3; ++i) {
        TEd_Child *p = form->NewChild("x.scp");
        // Each loaded page becomes active at once, even though the window is hidden.
        EXPECT_TRUE(TDocumentService::LoadFile(*p->Document(), dir.file("x.scp")));
        EXPECT_EQ(form->ActiveChild(), p) << i;
    }
    form->show();
    QApplication::processEvents();
    // Three plus three pages make six tabs; after showing, the last one, tab 5, must still be in
    // front.
    EXPECT_EQ(form->ActiveChild(), partOf<TMDITab>(*form, "MDITab1")->Forms(5));
    // The window is destroyed before the prefix override is cleared.
    form.reset();
    WineRegistry::setPrefixOverride(QString());
}

TEST_F(Pages, NewPageShowsItsOwnStatus)
{
    open(write("saved.scp", QByteArray("[ITEMDEF i_a]\r\n")));
    // A loaded file shows "Gespeichert"; a new page must replace it with its own status.
    ASSERT_EQ(form_->StatusPanelText(0), QStringLiteral("Gespeichert"));
    TriggerCommand(*form_, "Neue_Seite");
    settle();
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("Neu"));
    EXPECT_EQ(form_->StatusPanelText(2), QStringLiteral("Gefaltet:0"));
}

namespace {
// Texts of the second-level items under every top-level node of the tree.
QStringList treeTexts(QTreeWidget *tree)
{
    QStringList t;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree->topLevelItem(i);
        for (int k = 0; k < root->childCount(); ++k)
            t << root->child(k)->text(0);
    }
    return t;
}
} // namespace

// While the side panel shows its files page, switching pages leaves the
// hidden section tree alone; once the tree shows, it holds the sections of
// the page in front.
TEST_F(Pages, HiddenSectionTreeCatchesUpWhenItShows)
{
    // The window is shown so the side panel's visibility is real.
    form_->show();
    TEd_Child *a = open(write("a.scp", "[ITEMDEF eins]\r\nNAME=x\r\n"));
    TEd_Child *b = open(write("b.scp", "[CHARDEF zwei]\r\n[CHARDEF drei]\r\n"));
    QTabWidget *side = part<QTabWidget>("PageControl_Inspector");
    // Indexes of the files page and the code-explorer page in the side panel, looked up by object
    // name.
    const int files = side->indexOf(side->findChild<QWidget *>(QStringLiteral("TabSheet_Dateien")));
    const int tree = side->indexOf(side->findChild<QWidget *>(QStringLiteral("TabSheet_CodeExplorer")));
    ASSERT_GE(files, 0);
    ASSERT_GE(tree, 0);
    side->setCurrentIndex(tree);
    settle();
    // With the tree shown, it holds b's sections.
    EXPECT_TRUE(treeTexts(part<QTreeWidget>("TreeView1")).join(u' ').contains(QStringLiteral("zwei")));

    side->setCurrentIndex(files);
    settle();
    // Switching to a while the files page shows must leave the hidden tree as it was.
    form_->pageHost()->ActivatePage(a);
    settle();
    // Hidden: still the nodes it had.
    EXPECT_TRUE(treeTexts(part<QTreeWidget>("TreeView1")).join(u' ').contains(QStringLiteral("zwei")));
    side->setCurrentIndex(tree);
    // Two settles, as the tree catches up in a later pass after it shows.
    settle();
    settle();
    EXPECT_TRUE(treeTexts(part<QTreeWidget>("TreeView1")).join(u' ').contains(QStringLiteral("eins")));
    EXPECT_FALSE(treeTexts(part<QTreeWidget>("TreeView1")).join(u' ').contains(QStringLiteral("zwei")));
    // While the tree shows, switching pages updates it to b's sections.
    form_->pageHost()->ActivatePage(b);
    settle();
    settle();
    EXPECT_TRUE(treeTexts(part<QTreeWidget>("TreeView1")).join(u' ').contains(QStringLiteral("drei")));
}
