// The page document without a page or a main window: an editor control
// holding its text, the fold engine working on it, real files in a
// temporary folder.

#include "TestSupport.h"

#include "editor/DocumentService.h"
#include "editor/FoldEngine.h"
#include "editor/PageDocument.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Doc {
    TSynEdit ed;
    TPageDocument doc;
    std::unique_ptr<TFoldEngine> folds;
    Doc()
    {
        ed.setUtf8(true);
        doc.Attach(&ed);
        folds = std::make_unique<TFoldEngine>(&ed, &doc);
    }
    // Loads the bytes as a file's text.
    void load(const QByteArray &utf8)
    {
        doc.SetBytes(utf8);
        doc.SetState(PageState::Saved);
    }
    void type(int line, int col, const char *text) { ed.insertAt(QString::fromUtf8(text), line, col); }
};

} // namespace

TEST(PageDocument, ModifiedStateFollowsTheText)
{
    Doc d;
    d.doc.SetFileName(QStringLiteral("/x/t.scp"));
    EXPECT_EQ(d.doc.State(), PageState::New);
    d.load("[ITEMDEF a]\nNAME=a\n[ITEMDEF b]\nNAME=b\n");
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    QSignalSpy states(&d.doc, &TPageDocument::stateChanged);

    // Edit: modified, announced once.
    d.type(1, 6, "x");
    EXPECT_EQ(d.doc.State(), PageState::Modified);
    EXPECT_EQ(d.doc.Caption(), QStringLiteral("t.scp*"));
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0][0].value<PageState>(), PageState::Modified);

    // Undo to the save point: as loaded again.
    d.ed.undo();
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    EXPECT_EQ(d.doc.Caption(), QStringLiteral("t.scp"));
    EXPECT_EQ(states.size(), 2);

    // Folding and unfolding an unchanged text change nothing.
    ASSERT_TRUE(d.folds->FoldAt(1));
    EXPECT_EQ(d.doc.FoldCount(), 1);
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    d.folds->UnfoldAt(1);
    EXPECT_EQ(d.doc.FoldCount(), 0);
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    EXPECT_EQ(states.size(), 2);

    // A modified text stays modified through folding, though folding drops
    // the undo history with its save point.
    d.type(3, 6, "y");
    ASSERT_TRUE(d.folds->FoldAt(3));
    EXPECT_EQ(d.doc.State(), PageState::Modified);
    d.folds->UnfoldAll();
    EXPECT_EQ(d.doc.State(), PageState::Modified);
    EXPECT_EQ(states.size(), 3);

    // Saved: unchanged from here; an undo step leaves that point again.
    d.doc.SetState(PageState::Saved);
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    d.type(0, 0, "z");
    d.doc.SetState(PageState::Saved);
    d.ed.undo();
    EXPECT_EQ(d.doc.State(), PageState::Modified);

    // Marked modified outright: stays so whatever the text does.
    d.ed.redo();
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    d.doc.MarkModified();
    d.type(0, 0, "q");
    d.ed.undo();
    EXPECT_EQ(d.doc.State(), PageState::Modified);
}

TEST(PageDocument, EditsThatKeepTheStateLeaveItAlone)
{
    Doc d;
    d.load("a\nb\n");
    {
        const TPageDocument::KeepStateEdit keep(&d.doc);
        d.type(0, 0, "x");
    }
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    d.type(0, 0, "y");
    EXPECT_EQ(d.doc.State(), PageState::Modified);
    {
        const TPageDocument::KeepStateEdit keep(&d.doc);
        d.ed.undo();
    }
    EXPECT_EQ(d.doc.State(), PageState::Modified);
}

TEST(PageDocument, SaveAndFailedSave)
{
    QTemporaryDir dir;
    DialogScript dialogs;
    Doc d;
    const QString p = QDir(dir.path()).filePath(QStringLiteral("t.scp"));
    ASSERT_TRUE(WriteTestFile(p, "[EOF]\r\n"));
    ASSERT_TRUE(TDocumentService::ReadText(d.doc, p));
    d.doc.SetState(PageState::Saved);
    d.doc.SetFileName(p);
    d.type(0, 0, "[ITEMDEF a]\r\n");
    ASSERT_EQ(d.doc.State(), PageState::Modified);

    // A failed save (a folder in the way) leaves the file and the state.
    EXPECT_FALSE(TDocumentService::WriteTo(d.doc, dir.path(), false));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(d.doc.State(), PageState::Modified);

    ASSERT_TRUE(TDocumentService::Save(d.doc));
    EXPECT_EQ(ReadTestFile(p), QByteArray("[ITEMDEF a]\r\n[EOF]\r\n"));
    EXPECT_EQ(d.doc.State(), PageState::Saved);
    EXPECT_EQ(dialogs.requests().size(), 1);
}

// Each kind of script comes back byte for byte through the document.
TEST(PageDocument, LoadSaveRoundTrip)
{
    const QByteArray cases[] = {
        QByteArray("[ITEMDEF m\xFC" "nze]\r\nNAME=\x80\r\n"),      // Windows-1252
        QByteArray("[ITEMDEF m\xC3\xBCnze]\nNAME=\xE2\x82\xAC\n"),   // UTF-8
        QByteArray("\xEF\xBB\xBFok \xFF\r\n"),                       // mark, invalid byte
        QByteArray("a\rb\nc\r\nd"),                                  // mixed, no final break
        QByteArray(),                                                // empty
    };
    QTemporaryDir dir;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString in = QDir(dir.path()).filePath(QStringLiteral("in.scp"));
        const QString out = QDir(dir.path()).filePath(QStringLiteral("out.scp"));
        ASSERT_TRUE(WriteTestFile(in, bytes));
        Doc d;
        QSignalSpy loaded(&d.doc, &TPageDocument::loaded);
        ASSERT_TRUE(TDocumentService::LoadFile(d.doc, in));
        EXPECT_EQ(loaded.size(), 1);
        EXPECT_EQ(d.doc.FileName(), in);
        EXPECT_EQ(d.doc.State(), PageState::Saved);
        EXPECT_EQ(d.doc.Lines().lineCount(), TextCodec::decodeLines(bytes).size());
        ASSERT_TRUE(TDocumentService::WriteTo(d.doc, out, false));
        EXPECT_EQ(ReadTestFile(out), bytes);
    }
}

TEST(PageDocument, CaptionRules)
{
    TPageDocument doc;
    doc.SetUntitledName(QStringLiteral("x"));
    EXPECT_EQ(doc.Caption(), QStringLiteral("x"));
    doc.SetFileName(QStringLiteral("/some/where/Test.scp"));
    doc.SetState(PageState::Modified);
    EXPECT_EQ(doc.Caption(), QStringLiteral("Test.scp*"));
    doc.MarkModified();  // one "*" only
    EXPECT_EQ(doc.Caption(), QStringLiteral("Test.scp*"));
    doc.SetState(PageState::Saved);
    EXPECT_EQ(doc.Caption(), QStringLiteral("Test.scp"));
}

TEST(PageDocument, UmlautsShowForBothEncodings)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {"a.scp", QByteArray("Gr\xF6\xDF" "e"), TextEncoding::Ansi},
        {"b.scp", QByteArray("Gr\xC3\xB6\xC3\x9F" "e"), TextEncoding::Utf8},
    };
    for (const auto &c : cases) {
        const QString p = QDir(dir.path()).filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteTestFile(p, c.bytes));
        Doc d;
        ASSERT_TRUE(TDocumentService::ReadText(d.doc, p));
        const QByteArray shown = d.doc.Bytes();
        EXPECT_EQ(TextCodec::utf8ToText(shown.constData(), shown.size()), QStringLiteral("Größe")) << c.name;
        EXPECT_EQ(d.doc.Format().encoding, c.encoding) << c.name;
    }
}

// A page on its own (no window): its lines, as loaded and as set.
TEST(PageDocument, PageLinesAndSetLines)
{
    QTemporaryDir dir;
    const QString p = QDir(dir.path()).filePath(QStringLiteral("l.scp"));
    ASSERT_TRUE(WriteTestFile(p, "a\nb\n"));
    TEd_Child page;
    ASSERT_TRUE(TDocumentService::LoadFile(*page.Document(), p));
    EXPECT_EQ(page.Lines(), QStringList({"a", "b"}));
    EXPECT_EQ(page.LineCount(), 2);
    page.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(page.LineCount(), 2);
    page.SetText(QString());
    EXPECT_EQ(page.LineCount(), 0);
    EXPECT_EQ(page.Lines(), QStringList());
    page.SetLines({"x", "", "y"});
    EXPECT_EQ(page.SynEdit1->bytes(), QByteArray("x\n\ny\n"));
    EXPECT_TRUE(page.SynEdit1->isUndoAvailable());
    EXPECT_EQ(page.State(), PageState::Saved);  // the caller marks the page
}
