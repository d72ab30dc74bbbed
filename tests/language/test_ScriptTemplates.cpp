/*
 * Checks how a script template is parsed: an optional INFO= caption line, then an optional SHOT=
 * shortcut line, then the body. It also checks the text and quick-insert lines a template yields,
 * listing a folder's files by mask, and loading a whole template folder. Folder tests use a
 * temporary program directory; `put` writes files into its "Template" subfolder before
 * `LoadTemplateFolder` reads them. The folder result keeps `Files`, `Texts` and `Captions`
 * index-aligned, records the indexes that loaded in `Loaded`, and holds the messages for failed
 * files in `Errors`.
 */
#include "language/FileListBox.h"
#include "language/ScriptTemplates.h"
#include "base/Paths.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a line list from UTF-8 literals so that table rows stay short.
QStringList L(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

struct ParseRow {
    QStringList lines;
    bool ok;
    const char *caption;
    bool hasShortcut;
    const char *shortcut;
    QStringList body;
};

TEST(ParseTemplate, HeaderLines)
{
    // A header value is the line from its sixth character on, that is, after the five characters
    // of "INFO=" or "SHOT=". That is why " INFO=Cap" yields "=Cap". An empty shortcut falls back
    // to the caption, or to "Unbekannt" when there is none. A caption is looked for only on the
    // first line, so an INFO= line after SHOT= stays in the body.
    const ParseRow rows[] = {
        // Caption, shortcut and body.
        {L({"INFO=Waffe", "SHOT=waffe", "[ITEMDEF 0]", "NAME=x"}), true, "Waffe", true, "waffe",
         L({"[ITEMDEF 0]", "NAME=x"})},
        // Keys in any case; the value is the text from the sixth character on.
        {L({"info=Item", "shot=it", "x"}), true, "Item", true, "it", L({"x"})},
        // Empty shortcut: the caption is the shortcut.
        {L({"INFO=Item", "SHOT=", "x"}), true, "Item", true, "Item", L({"x"})},
        // No caption line, shortcut first.
        {L({"SHOT=sc", "x"}), true, "Unbekannt", true, "sc", L({"x"})},
        {L({"SHOT=", "x"}), true, "Unbekannt", true, "Unbekannt", L({"x"})},
        // Shortcut before caption: the caption line becomes body.
        {L({"SHOT=sc", "INFO=Cap", "x"}), true, "Unbekannt", true, "sc", L({"INFO=Cap", "x"})},
        // No header at all.
        {L({"[FUNCTION f]", "RETURN 1"}), true, "Unbekannt", false, "", L({"[FUNCTION f]", "RETURN 1"})},
        // Caption without shortcut.
        {L({"INFO=Cap", "body"}), true, "Cap", false, "", L({"body"})},
        // Header lines only: an empty body.
        {L({"INFO=Cap", "SHOT=c"}), true, "Cap", true, "c", {}},
        // A key further in the line still counts; its value is cut by length.
        {L({" INFO=Cap", "x"}), true, "=Cap", false, "", L({"x"})},
        // Failures: no line left where a header line is looked for.
        {{}, false, "", false, "", {}},
        {L({"INFO=Only"}), false, "", false, "", {}},
    };
    for (const auto &r : rows) {
        TScriptTemplate t;
        const bool ok = ParseTemplate(r.lines, t);
        EXPECT_EQ(ok, r.ok) << r.lines.join('|').toStdString();
        // Fields are compared only when both the parse and the row agree on success.
        if (!ok || !r.ok)
            continue;
        EXPECT_EQ(t.Caption, QString::fromUtf8(r.caption)) << r.lines.join('|').toStdString();
        EXPECT_EQ(t.HasShortcut, r.hasShortcut) << r.lines.join('|').toStdString();
        EXPECT_EQ(t.Shortcut, QString::fromUtf8(r.shortcut)) << r.lines.join('|').toStdString();
        EXPECT_EQ(t.Body, r.body) << r.lines.join('|').toStdString();
    }
}

TEST(ParseTemplate, TextAndCompletionEntry)
{
    TScriptTemplate t;
    // `Text()` ends every body line, the empty one included, with "\r\n". `QuickInsertLines()`
    // gives the shortcut followed by each body line behind "=". This is the layout
    // `QuickInsertText` reads, and a template without a shortcut gives no lines.
    ASSERT_TRUE(ParseTemplate(L({"INFO=Cap", "SHOT=sc", "a", "", "b"}), t));
    EXPECT_EQ(t.Text(), QStringLiteral("a\r\n\r\nb\r\n"));
    EXPECT_EQ(t.QuickInsertLines(), L({"sc", "=a", "=", "=b"}));
    ASSERT_TRUE(ParseTemplate(L({"INFO=Cap", "a"}), t));
    EXPECT_TRUE(t.QuickInsertLines().isEmpty());
}

TEST(FileListBox, MaskAndCaseInsensitiveOrder)
{
    QTemporaryDir dir;
    // The mask matches ".TXT" and ".Txt" as well. The directory "folder.txt" is not listed, and
    // the order ignores case, so "A.TXT" comes before "a2.txt".
    for (const char *n : {"b.txt", "A.TXT", "c.Txt", "a2.txt", "x.scp", "Profil_0.profil"})
        QFile(dir.filePath(QString::fromLatin1(n))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
    EXPECT_EQ(ListFolderFiles(dir.path(), QStringLiteral("*.txt")), L({"A.TXT", "a2.txt", "b.txt", "c.Txt"}));
    // The box reads the folder when the directory is set. A file created later is not counted
    // until `Update()` reads the folder again.
    TFileListBox box;
    box.setMask(QStringLiteral("*.profil"));
    box.setDirectory(dir.path());
    EXPECT_EQ(box.Count(), 1);
    EXPECT_EQ(box.Directory(), dir.path());
    QFile(dir.filePath(QStringLiteral("Profil_1.profil"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(box.Count(), 1);
    box.Update();
    EXPECT_EQ(box.Count(), 2);
    EXPECT_TRUE(ListFolderFiles(dir.filePath(QStringLiteral("missing")), QStringLiteral("*.txt")).isEmpty());
}

class TemplateFolderTest : public ::testing::Test
{
protected:
    TempProgramDir prog;
    QString folder() const { return prog.file(QStringLiteral("Template")); }
    // The folder is created on each call so that the first `put` works. A failing ASSERT here ends
    // only `put`, not the test.
    void put(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(folder());
        QFile f(QDir(folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(TemplateFolderTest, MissingFolderWarnsAndKeepsOneText)
{
    // A missing folder still yields one empty text and a single warning that carries the path with
    // native separators.
    const TTemplateFolder r = LoadTemplateFolder(folder());
    EXPECT_TRUE(r.FolderMissing);
    EXPECT_EQ(r.Texts, QStringList{QString()});
    ASSERT_EQ(r.Errors.size(), 1);
    EXPECT_EQ(r.Errors.first(),
              QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(QDir::toNativeSeparators(folder())));
}

TEST_F(TemplateFolderTest, EmptyFolderIsSilent)
{
    QDir().mkpath(folder());
    // An existing but empty folder gives no message, yet `Texts` still holds one entry and nothing
    // counts as loaded.
    const TTemplateFolder r = LoadTemplateFolder(folder());
    EXPECT_FALSE(r.FolderMissing);
    EXPECT_TRUE(r.Errors.isEmpty());
    EXPECT_EQ(r.Texts.size(), 1);
    EXPECT_TRUE(r.Loaded.isEmpty());
}

TEST_F(TemplateFolderTest, OrderIndicesErrorsAndCompletionEntries)
{
    // `Files` comes out sorted regardless of case, without the .doc file, so the six texts line up
    // with it. c_empty, d_caponly and e_binary fail but keep their empty places, leaving `Loaded`
    // as 0, 1 and 5. A_char has no shortcut, so it adds no quick-insert lines, while f_umlaut's
    // empty SHOT= makes its caption "Größe" the shortcut.
    put(QStringLiteral("b_item.txt"), "INFO=Item\r\nSHOT=itm\r\n[ITEMDEF 0]\r\nNAME=x\r\n");
    put(QStringLiteral("A_char.TXT"), "INFO=Char\r\n[CHARDEF 0]\n");
    put(QStringLiteral("c_empty.txt"), "");
    put(QStringLiteral("d_caponly.txt"), "INFO=Nur\r\n");
    // The length of 13 keeps the bytes after the first NUL. That is 10 bytes for "INFO=Bin\r\n"
    // plus three control bytes.
    put(QStringLiteral("e_binary.txt"), QByteArray("INFO=Bin\r\n\0\1\2", 13));
    put(QStringLiteral("f_umlaut.txt"), "INFO=Gr\xF6\xDF" "e\r\nSHOT=\r\n\xE4\r\n");
    put(QStringLiteral("g_notes.doc"), "INFO=ignored\r\n");
    const TTemplateFolder r = LoadTemplateFolder(folder());
    EXPECT_EQ(r.Files, L({"A_char.TXT", "b_item.txt", "c_empty.txt", "d_caponly.txt", "e_binary.txt",
                          "f_umlaut.txt"}));
    ASSERT_EQ(r.Texts.size(), 6);
    EXPECT_EQ(r.Loaded, (QList<int>{0, 1, 5}));
    EXPECT_EQ(r.Texts.at(0), QStringLiteral("[CHARDEF 0]\r\n"));
    EXPECT_EQ(r.Texts.at(1), QStringLiteral("[ITEMDEF 0]\r\nNAME=x\r\n"));
    EXPECT_EQ(r.Texts.at(2), QString());   // failed ones keep their place, empty
    EXPECT_EQ(r.Texts.at(5), QString::fromUtf8("ä\r\n"));
    EXPECT_EQ(r.Captions.at(0), QStringLiteral("Char"));
    EXPECT_EQ(r.Captions.at(5), QString::fromUtf8("Größe"));
    EXPECT_EQ(r.QuickInsert, L({"itm", "=[ITEMDEF 0]", "=NAME=x", "Größe", "=ä"}));
    // This is the expected error text for a file that failed, built with the file's full native
    // path.
    const auto err = [&](const char *n) {
        return QStringLiteral("Fehler: %1 konnte nicht geladen werden.")
            .arg(QDir::toNativeSeparators(QDir(folder()).filePath(QString::fromLatin1(n))));
    };
    EXPECT_EQ(r.Errors, (QStringList{err("c_empty.txt"), err("d_caponly.txt"), err("e_binary.txt")}));
}

TEST_F(TemplateFolderTest, HugeFileIsRefusedQuickly)
{
    // A 50 MB body behind a valid header is refused with one error naming big.txt. ok.txt still
    // loads, at index 1 because big.txt sorts first.
    put(QStringLiteral("big.txt"), QByteArray("INFO=Big\r\n") + QByteArray(50 * 1024 * 1024, 'x'));
    put(QStringLiteral("ok.txt"), "INFO=Ok\r\nx\r\n");
    const TTemplateFolder r = LoadTemplateFolder(folder());
    EXPECT_EQ(r.Loaded, (QList<int>{1}));
    ASSERT_EQ(r.Errors.size(), 1);
    EXPECT_TRUE(r.Errors.first().contains(QStringLiteral("big.txt")));
}

TEST_F(TemplateFolderTest, ShippedTemplatesAllLoad)
{
    // Every template shipped in the source data folder must load without error, at least five of
    // them. Each must have a real caption rather than "Unbekannt" and a non-empty text.
    const QString shipped = QStringLiteral(PENDRAKE_SOURCE_DATA_DIR "/Template");
    const TTemplateFolder r = LoadTemplateFolder(shipped);
    EXPECT_TRUE(r.Errors.isEmpty()) << r.Errors.join('\n').toStdString();
    EXPECT_GE(r.Loaded.size(), 5);
    for (int i : r.Loaded) {
        EXPECT_NE(r.Captions.at(i), QStringLiteral("Unbekannt")) << r.Files.at(i).toStdString();
        EXPECT_FALSE(r.Texts.at(i).isEmpty()) << r.Files.at(i).toStdString();
    }
}

} // namespace
