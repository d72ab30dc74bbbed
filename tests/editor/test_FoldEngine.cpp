/*
 * Tests bracket-header section folding in a Scintilla editor. FoldEngine cuts a section's body out
 * of the editor text into a slot of the page document's fold store and leaves only the header
 * line. It puts the body back through UnfoldAt or UnfoldAll, or rebuilds the full text for saving
 * through UnfoldedBytes. The Page fixture wires an editor, a TPageDocument and an engine together
 * and records the engine's callbacks. The tests edit through the editor and check that bytes come
 * back exactly, that folds follow their header lines, and that bodies whose header no longer
 * matches are reported as lost rather than put at the wrong place.
 */
#include "editor/FoldEngine.h"
#include "editor/FoldModel.h"
#include "editor/PageDocument.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An editor with a fold store, as a page holds them.
struct Page {
    // Declared before eng, so it is destroyed after the engine that holds a pointer to it.
    QsciScintilla ed;
    // Holds the fold store the engine writes entries into; tests read it through Folds() and
    // FoldCount().
    TPageDocument doc;
    // Counts onStatusChanged calls; tests only check that at least one happened.
    int statusCalls = 0;
    // Zero-based header lines reported by onFolded and onUnfolded, in call order.
    QList<int> foldedLines, unfoldedLines;
    // Declared last, so it is destroyed first, while ed and doc are still alive.
    std::unique_ptr<TFoldEngine> eng;

    explicit Page(const QByteArray &text)
    {
        // Lets QString-based calls like insertAt and text() convert as UTF-8, which the multibyte
        // scripts below rely on.
        ed.setUtf8(true);
        // The text is loaded before the engine exists, so the engine starts on a filled editor.
        setBytes(text);
        eng = std::make_unique<TFoldEngine>(&ed, &doc);
        eng->onStatusChanged = [this] { ++statusCalls; };
        eng->onFolded = [this](int l) { foldedLines << l; };
        eng->onUnfolded = [this](int l) { unfoldedLines << l; };
    }
    void setBytes(const QByteArray &b)
    {
        // Raw Scintilla messages with an explicit length keep NUL bytes and every kind of line end
        // exactly as given.
        ed.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        ed.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(b.size()), b.constData());
    }
    QByteArray bytes() const
    {
        // SCI_GETTEXT writes n bytes plus a terminating NUL, so the buffer takes n+1 and chop
        // drops the NUL; for "ab\n", n is 3 and the buffer 4.
        const long n = ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray b(int(n) + 1, '\0');
        ed.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), b.data());
        b.chop(1);
        return b;
    }
    QString line(int l) const
    {
        // text() includes the line end; both \r and \n are stripped so "[A]\r\n" compares equal to
        // "[A]".
        QString t = ed.text(l);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        return t;
    }
    int lineOf(const QString &text) const
    {
        // Returns the first zero-based line whose text matches exactly, or -1 if none does.
        for (int l = 0; l < ed.lines(); ++l)
            if (line(l) == text)
                return l;
        return -1;
    }
    QByteArray unfolded() const
    {
        QByteArray b;
        // UnfoldedBytes returns false when it will not rebuild the text; the marker lets table
        // cases compare a single byte string either way.
        return eng->UnfoldedBytes(&b) ? b : QByteArray("<refused>");
    }
    // User edits, going through the editor like typing does.
    void insertAt(int line0, int col, const char *text) { ed.insertAt(QString::fromUtf8(text), line0, col); }
    void deleteLine(int line0)
    {
        // SCI_LINEDELETE removes the caret's whole line including its line end, so the caret is
        // moved there first.
        ed.setCursorPosition(line0, 0);
        ed.SendScintilla(QsciScintillaBase::SCI_LINEDELETE);
    }
    void replaceLine(int line0, const char *text)
    {
        // The selection stops before the line end: for "[A]\r\n", lineLength is 5, minus 1 for
        // "\n" and 1 for "\r\n", giving column 3.
        ed.setSelection(line0, 0, line0, ed.lineLength(line0) - int(ed.text(line0).endsWith('\n'))
                                               - int(ed.text(line0).endsWith("\r\n")));
        ed.replaceSelectedText(QString::fromUtf8(text));
    }
};

} // namespace

TEST(FoldModel, Basics)
{
    struct { const char *in, *out; } firsts[] = {
        {"", ""}, {"abc", "abc"}, {"ab\rcd", "ab"}, {"ab\ncd", "ab"}, {"\rx", ""}, {"[A]\r\nx", "[A]"}};
    for (const auto &f : firsts)
        EXPECT_EQ(FirstLineOf(QString::fromLatin1(f.in)), QString::fromLatin1(f.out)) << f.in;

    FoldStore s;
    // FreeFoldSlot gives the lowest empty slot: 0 on an empty store, 1 once slots 0 and 2 are
    // taken.
    EXPECT_EQ(FreeFoldSlot(s), 0);
    s[0] = QStringLiteral("[A]");
    s[2] = QStringLiteral("[B]");
    EXPECT_EQ(FreeFoldSlot(s), 1);
    for (int i = 0; i < 50; ++i)
        s[i] = QStringLiteral("[X%1]").arg(i);
    // With slots 0 to 49 filled no slot is free, so only 50 entries fit.
    EXPECT_EQ(FreeFoldSlot(s), -1);  // slot 50 is never used
    s[49].clear();
    EXPECT_EQ(FreeFoldSlot(s), 49);

    FoldStore t;
    // Entries join lines with \r; the header lookup also finds a "[" line further inside the
    // entry, here behind a blank.
    t[3] = QStringLiteral("[ITEMDEF a]\rID=1\r [ITEMDEF inner]");
    EXPECT_TRUE(FoldStoreHolds(t, QStringLiteral("[ITEMDEF a]")));
    EXPECT_TRUE(FoldStoreHolds(t, QStringLiteral("[ITEMDEF inner]")));
    EXPECT_FALSE(FoldStoreHolds(t, QStringLiteral("[itemdef a]")));  // case counts
    EXPECT_FALSE(FoldStoreHolds(t, QStringLiteral("ID=1")));         // must begin with "["

    FoldStore u;
    u[0] = QStringLiteral("[ITEMDEF i_gold]\rTYPE=t_gold");
    u[2] = QStringLiteral("[CHARDEF c_man]\rNAME=Mann");
    EXPECT_TRUE(FoldStoreHolds(u, QStringLiteral("[CHARDEF c_man]")));
    // The lookup is a plain case-sensitive substring match, so a partial header is enough.
    EXPECT_TRUE(FoldStoreHolds(u, QStringLiteral("[CHARDEF")));         // any exact substring
    EXPECT_FALSE(FoldStoreHolds(u, QStringLiteral("TYPE=t_gold")));     // no "[" header
    EXPECT_FALSE(FoldStoreHolds(u, QStringLiteral("[EVENTS e_x]")));
    EXPECT_FALSE(FoldStoreHolds(FoldStore{}, QStringLiteral("[")));

    EXPECT_TRUE(IsEofHeader(QStringLiteral("[eof]")));
    EXPECT_FALSE(IsEofHeader(QStringLiteral("[EOF] x")));
    // MakeFoldEntry puts \r after the header and between body lines; the empty last body line
    // yields the trailing \r.
    EXPECT_EQ(MakeFoldEntry(QStringLiteral("[A]"), {QStringLiteral(" x"), QString()}), QStringLiteral("[A]\r x\r"));
    // Each lost entry is split at \r and followed by an empty line, a cut marker and another empty
    // line.
    EXPECT_EQ(LostFoldsPageLines({QStringLiteral("[A]\rx"), QStringLiteral("[B]")}),
              QStringList({"[A]", "x", "", "<--------->Cut<--------->", "", "[B]", "", "<--------->Cut<--------->", ""}));
    EXPECT_EQ(FoldLimitHint(), QString::fromUtf8("Hinweis: falten ist auf maximal 50 pro Seite beschränkt."));
    EXPECT_TRUE(FoldsLostWarning().startsWith(QString::fromUtf8("Es wurden nicht alle gefalteten Blöcke gefunden.\nMögl")));
    EXPECT_TRUE(FoldsLostWarning().endsWith(QStringLiteral("werden.\n\nAlle nicht entfaltbaren Blöcke werden nach dem "
                                                           "klick auf OK in ein Extra Editor Fenster geschrieben")));
    EXPECT_TRUE(SaveRefusedWarning().contains(QStringLiteral("mittels \"Alles Entfalten\" wieder herstellen")));
    EXPECT_TRUE(SaveRefusedWarning().endsWith(QString::fromUtf8("\n\nDer Speicher-Vorgang wurde NICHT ausgeführt!")));
}

TEST(FoldEngine, FoldStoresEntryAndLeavesHeader)
{
    // The indented " [NOT A HEADER]" does not end the body; only "[ITEMDEF i_y]" in column 1 does.
    Page p("[ITEMDEF i_x]\r\nID=1\r\n [NOT A HEADER]\r\nNAME=x\r\n[ITEMDEF i_y]\r\n");
    EXPECT_TRUE(p.eng->FoldAt(1));
    // The entry holds the header and body joined by \r, without the body's final line end.
    EXPECT_EQ(p.doc.Folds()[0], QStringLiteral("[ITEMDEF i_x]\rID=1\r [NOT A HEADER]\rNAME=x"));
    EXPECT_EQ(p.doc.FoldCount(), 1);
    // The header keeps its own \r\n, so the next section follows directly.
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_x]\r\n[ITEMDEF i_y]\r\n"));
    EXPECT_EQ(p.foldedLines, QList<int>{0});
    EXPECT_GE(p.statusCalls, 1);
    EXPECT_TRUE(p.eng->IsLineFolded(0));
    EXPECT_FALSE(p.eng->IsLineFolded(1));
    EXPECT_TRUE(p.eng->IsFolded(QStringLiteral("[ITEMDEF i_x]")));
    int l, c;
    // The caret is left at the start of the folded header line.
    p.ed.getCursorPosition(&l, &c);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(c, 0);
    // folding is no undoable edit
    p.ed.undo();
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_x]\r\n[ITEMDEF i_y]\r\n"));
}

struct FoldAtCase {
    const char *name;
    const char *text;
    int line;
    bool result;
    int count;
    const char *entry;
    const char *after;
};

TEST(FoldEngine, FoldAtTable)
{
    const FoldAtCase cases[] = {
        {"last section without EOF folds to the end", "[A]\nx\n[B]\ny\nz", 3, true, 1, "[B]\ry\rz", "[A]\nx\n[B]"},
        {"final line break stays", "[B]\ny\n", 1, true, 1, "[B]\ry", "[B]\n"},
        {"empty lines belong to the body", "[B]\n\n\n[C]", 1, true, 1, "[B]\r\r", "[B]\n[C]"},
        {"header alone: stored, result false", "[A]\n[B]\nx", 1, false, 1, "[A]", "[A]\n[B]\nx"},
        {"header as last line", "x\n[A]", 2, false, 1, "[A]", "x\n[A]"},
        {"EOF never folded", "[EOF]\nx", 1, false, 0, "", "[EOF]\nx"},
        {"eof lower case never folded", "[eof]\nx", 1, false, 0, "", "[eof]\nx"},
        {"plain line refused", "x\n[A]\ny", 1, false, 0, "", "x\n[A]\ny"},
        {"any [ line folds", "[COMMENT c]\nbla\n[A]", 1, true, 1, "[COMMENT c]\rbla", "[COMMENT c]\n[A]"},
        {"leading blanks: stored trimmed", "  [A] \t\nx\n[B]", 1, true, 1, "[A]\rx", "  [A] \t\n[B]"},
        {"line out of range", "[A]\nx", 5, false, 0, "", "[A]\nx"},
        {"line 0", "[A]\nx", 0, false, 0, "", "[A]\nx"},
    };
    for (const auto &c : cases) {
        Page p(c.text);
        EXPECT_EQ(p.eng->FoldAt(c.line), c.result) << c.name;
        EXPECT_EQ(p.doc.FoldCount(), c.count) << c.name;
        // With no fold stored, slot 0 is empty and equals the empty entry string.
        EXPECT_EQ(p.doc.Folds()[0], QString::fromLatin1(c.entry)) << c.name;
        EXPECT_EQ(p.bytes(), QByteArray(c.after)) << c.name;
        // UnfoldedBytes must rebuild the exact input whether or not a fold was made.
        EXPECT_EQ(p.unfolded(), QByteArray(c.text)) << c.name;
        // folding twice does nothing more
        p.eng->FoldAt(c.line);
        EXPECT_EQ(p.doc.FoldCount(), c.count) << c.name;
    }
}

// Scripts that must come back byte for byte after folding, through saving
// (UnfoldedBytes) and through "Alles Entfalten".
TEST(FoldEngine, RoundTripsAreExact)
{
    const char *scripts[] = {
        "[ITEMDEF i_a]\r\nID=1\r\n[ITEMDEF i_a]\r\nID=2\r\n[EOF]\r\n",                      // duplicates
        "[ITEMDEF i_a]  \t\r\nID=1\r\n[ITEMDEF i_b] // sword\r\nID=2\r\n",                   // trailing text
        "  [CHARDEF c_1]\nA\n  [CHARDEF c_1]\nB\n",                                            // leading blanks
        "header\r\n[A]\nmixed\r\nends\rhere\n[A]\r\nlast",                                     // mixed line ends
        "[A]\n[A]\n[A]\nx\n",                                                                  // empty bodies
        "[FUNCTION f]\nIF <A> > 1\n  [not col 1]\nENDIF\n\n\n[EOF]\nafter eof\n[x]\n",
        "[DIALOG d]\n\xc3\xa4\xc3\xb6\xc3\xbc \x00 NUL\n[DIALOG d]\n",                         // UTF-8 and NUL
        "",
        "no headers at all\n",
    };
    for (const char *s : scripts) {
        // The NUL script goes on after its NUL byte: take it whole.
        const qsizetype len = qsizetype(strlen(s));
        // strlen stops at the NUL: "[DIALOG d]\n" (11) plus six UTF-8 bytes and a blank gives 18,
        // with \xc3 at index 11. The whole script is 18 + 1 NUL + " NUL\n" (5) + "[DIALOG d]\n"
        // (11) = 35 bytes, hence len + 17.
        const QByteArray orig = len == 18 && s[11] == '\xc3' ? QByteArray(s, len + 17) : QByteArray(s, len);
        Page p(orig);
        EXPECT_TRUE(p.eng->FoldAll()) << s;
        EXPECT_EQ(p.unfolded(), orig) << s;
        // UnfoldAll returns the entries it could not place; empty means every body went back.
        EXPECT_TRUE(p.eng->UnfoldAll().isEmpty()) << s;
        EXPECT_EQ(p.bytes(), orig) << s;
        // After a full unfold every slot must be empty again, not just the count zero.
        EXPECT_EQ(p.doc.FoldCount(), 0);
        for (const QString &f : p.doc.Folds())
            EXPECT_TRUE(f.isEmpty());
    }
}

TEST(FoldEngine, DuplicateHeadersGoBackToTheirOwnLine)
{
    const QByteArray orig("[ITEMDEF i_a]\nfirst body\n[ITEMDEF i_b]\nb\n[ITEMDEF i_a]\nsecond body\n");
    Page p(orig);
    EXPECT_TRUE(p.eng->FoldAt(5));  // the second i_a only
    EXPECT_FALSE(p.eng->IsLineFolded(0));
    EXPECT_TRUE(p.eng->IsLineFolded(4));
    // the first duplicate can be folded on its own
    EXPECT_TRUE(p.eng->FoldAt(1));
    EXPECT_EQ(p.doc.FoldCount(), 2);
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_a]\n[ITEMDEF i_b]\nb\n[ITEMDEF i_a]\n"));
    EXPECT_EQ(p.unfolded(), orig);
    // unfold the second one by its line: the body goes behind line 4
    p.eng->UnfoldAt(4);
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_a]\n[ITEMDEF i_b]\nb\n[ITEMDEF i_a]\nsecond body\n"));
    EXPECT_EQ(p.doc.FoldCount(), 1);
    EXPECT_EQ(p.unfoldedLines, QList<int>{3});
    p.eng->UnfoldAt(1);
    EXPECT_EQ(p.bytes(), orig);
}

TEST(FoldEngine, EditsAroundFoldsKeepEverything)
{
    Page p("[A]\na1\na2\n[B]\nb1\n[A]\na3\n");
    EXPECT_TRUE(p.eng->FoldAll());
    // All three headers fold, duplicates included, leaving one line each.
    ASSERT_EQ(p.bytes(), QByteArray("[A]\n[B]\n[A]\n"));
    p.insertAt(0, 0, "new top\n");        // Enter-like insert at a header's start
    p.insertAt(2, 3, "  // c");            // text behind the second header
    p.insertAt(3, 0, "   ");               // blanks before the last header
    p.insertAt(3, 6, "\nnew line");        // a new line after it
    EXPECT_EQ(p.bytes(), QByteArray("new top\n[A]\n[B]  // c\n   [A]\nnew line\n"));
    // The folds moved with their headers, and only their lines carry one.
    const bool folded[] = {false, true, true, true, false, false};
    for (int l = 0; l < 6; ++l)
        EXPECT_EQ(p.eng->IsLineFolded(l), folded[l]) << l;
    EXPECT_FALSE(p.eng->IsLineFolded(-1));
    const QByteArray want("new top\n[A]\na1\na2\n[B]  // c\nb1\n   [A]\na3\nnew line\n");
    // Bodies are put behind their header lines as edited, including the appended comment and the
    // leading blanks.
    EXPECT_EQ(p.unfolded(), want);
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), want);
}

// Edits made while no fold is left are no concern of the engine; a fold
// made after them follows the edits that come after it.
TEST(FoldEngine, FoldAfterEditsWithoutFoldsFollowsLaterEdits)
{
    Page p("[A]\nx\n[B]\ny\n");
    ASSERT_TRUE(p.eng->FoldAt(1));
    // Every fold is undone, so the edits below happen with an empty fold store.
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    p.insertAt(0, 0, "top\n");
    p.insertAt(3, 1, "z");
    ASSERT_EQ(p.bytes(), QByteArray("top\n[A]\nx\n[zB]\ny\n"));
    // One-based 4 is "[zB]", the header as edited before the fold was made.
    ASSERT_TRUE(p.eng->FoldAt(4));
    EXPECT_TRUE(p.eng->IsLineFolded(3));
    p.insertAt(0, 0, "more\n");
    EXPECT_FALSE(p.eng->IsLineFolded(3));
    EXPECT_TRUE(p.eng->IsLineFolded(4));
    EXPECT_EQ(p.unfolded(), QByteArray("more\ntop\n[A]\nx\n[zB]\ny\n"));
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), QByteArray("more\ntop\n[A]\nx\n[zB]\ny\n"));
}

TEST(FoldEngine, JoinedAndSplitHeaderLines)
{
    Page p("x\n[A]\nbody\n");
    p.eng->FoldAt(2);
    // backspace at the start of the header joins it to a blank-free line:
    p.ed.setSelection(0, 1, 1, 0);
    p.ed.removeSelectedText();
    EXPECT_EQ(p.bytes(), QByteArray("x[A]\n"));
    // the header text is still there: the body goes behind the whole line
    EXPECT_EQ(p.unfolded(), QByteArray("x[A]\nbody\n"));
}

// savedOrRefused is either the expected UnfoldedBytes text or the fixture's refusal marker; lost
// is the expected LostCount.
struct LostCase {
    const char *name;
    std::function<void(Page &)> edit;
    const char *savedOrRefused;
    int lost;
};

TEST(FoldEngine, EditedOrDeletedHeadersAreLostNotMisplaced)
{
    const QByteArray orig("[ITEMDEF i_a]\nbody a\n[ITEMDEF i_a]\nbody b\n[X]\nx\n");
    const LostCase cases[] = {
        {"header renamed", [](Page &p) { p.replaceLine(0, "[ITEMDEF i_z]"); }, "<refused>", 1},
        {"header case changed still found", [](Page &p) { p.replaceLine(0, "[itemdef I_A]"); },
         "[itemdef I_A]\nbody a\n[ITEMDEF i_a]\nbody b\n[X]\nx\n", 0},
        {"first duplicate deleted: its body must not land behind the second",
         [](Page &p) { p.deleteLine(0); }, "<refused>", 1},
        {"header typed then removed again",
         [](Page &p) {
             p.insertAt(0, 13, "x");
             p.ed.setSelection(0, 13, 0, 14);
             p.ed.removeSelectedText();
         },
         "[ITEMDEF i_a]\nbody a\n[ITEMDEF i_a]\nbody b\n[X]\nx\n", 0},
        {"all text deleted", [](Page &p) { p.ed.selectAll(); p.ed.removeSelectedText(); }, "<refused>", 3},
    };
    for (const auto &c : cases) {
        Page p(orig);
        EXPECT_TRUE(p.eng->FoldAll()) << c.name;
        ASSERT_EQ(p.bytes(), QByteArray("[ITEMDEF i_a]\n[ITEMDEF i_a]\n[X]\n")) << c.name;
        c.edit(p);
        EXPECT_EQ(p.unfolded(), QByteArray(c.savedOrRefused)) << c.name;
        // LostCount must agree with the number of entries UnfoldAll then returns.
        EXPECT_EQ(p.eng->LostCount(), c.lost) << c.name;
        const QByteArray before = p.bytes();
        const QStringList lost = p.eng->UnfoldAll();
        EXPECT_EQ(lost.size(), c.lost) << c.name;
        EXPECT_EQ(p.doc.FoldCount(), 0) << c.name;
        // every body is either back in the text or in a lost entry
        const QString all = QString::fromUtf8(p.bytes()) + lost.join(QLatin1Char('\n'));
        for (const char *b : {"body a", "body b", "x"})
            EXPECT_TRUE(all.contains(QLatin1String(b))) << c.name << b;
        if (c.lost == 0) {
            EXPECT_EQ(p.bytes(), QByteArray(c.savedOrRefused)) << c.name;
        }
        Q_UNUSED(before);
    }
}

TEST(FoldEngine, DeletingFirstDuplicateKeepsSecondInPlace)
{
    Page p("[ITEMDEF i_a]\nbody a\n[ITEMDEF i_a]\nbody b\n");
    p.eng->FoldAll();
    p.deleteLine(0);
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_a]\n"));
    const QStringList lost = p.eng->UnfoldAll();
    EXPECT_EQ(p.bytes(), QByteArray("[ITEMDEF i_a]\nbody b\n"));
    // The surviving header gets its own body back; the other body is returned lost, as its
    // \r-joined entry.
    EXPECT_EQ(lost, QStringList{QStringLiteral("[ITEMDEF i_a]\rbody a")});
}

TEST(FoldEngine, WholeTextReplacedKeepsFoldsAtTheirLines)
{
    // A re-indent that sets the whole text anew leaves headers at their lines.
    Page p("[A]\n  x\n[B]\n    y\n[C]\n");
    p.eng->FoldAt(3);
    ASSERT_EQ(p.bytes(), QByteArray("[A]\n  x\n[B]\n[C]\n"));
    p.ed.setText(QStringLiteral("[A]\nx\n[B]\n[C]\n"));
    EXPECT_TRUE(p.eng->IsLineFolded(2));
    EXPECT_EQ(p.unfolded(), QByteArray("[A]\nx\n[B]\n    y\n[C]\n"));
    // replaced by a text where that line reads differently: lost, not moved
    p.ed.setText(QStringLiteral("[Q]\nx\n[C]\n[D]\n[B]\n"));
    EXPECT_FALSE(p.eng->IsLineFolded(4));
    EXPECT_EQ(p.eng->LostCount(), 1);
}

TEST(FoldEngine, FiftyFoldLimit)
{
    QByteArray text;
    // 52 sections, two more than the 50 slots.
    for (int i = 0; i < 52; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i) + "]\nID=" + QByteArray::number(i) + "\n";
    Page p(text);
    // FoldAll returns false because headers stayed unfolded once the 50 slots were full.
    EXPECT_FALSE(p.eng->FoldAll());  // headers remained: the caller shows the hint
    EXPECT_EQ(p.doc.FoldCount(), 50);
    EXPECT_TRUE(p.doc.Folds()[50].isEmpty());
    // lineOf is zero-based, so +1 gives FoldAt's one-based number; with no slot left it refuses.
    EXPECT_FALSE(p.eng->FoldAt(p.lineOf(QStringLiteral("[ITEMDEF i_51]")) + 1));
    EXPECT_EQ(p.doc.FoldCount(), 50);
    EXPECT_EQ(p.unfolded(), text);
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), text);

    // exactly 50 headers: no hint
    QByteArray fifty;
    // Exactly 50 headers with empty bodies fill every slot, and FoldAll reports success.
    for (int i = 0; i < 50; ++i)
        fifty += "[A" + QByteArray::number(i) + "]\n";
    Page q(fifty);
    EXPECT_TRUE(q.eng->FoldAll());
    EXPECT_EQ(q.doc.FoldCount(), 50);
}

TEST(FoldEngine, SlotRefilledFromOutsideLeavesTheLineUnfolded)
{
    Page p("[A]\nx\n[B]\ny\n");
    ASSERT_TRUE(p.eng->FoldAt(1));
    ASSERT_TRUE(p.eng->IsLineFolded(0));
    // Another entry in the slot (a settings file read anew): the anchor on
    // the line belongs to the old one.
    p.doc.SetFold(0, QStringLiteral("[C]\rz"));
    EXPECT_FALSE(p.eng->IsLineFolded(0));
    EXPECT_FALSE(p.eng->IsLineFolded(1));
}

TEST(FoldEngine, SlotClearedFromOutsideDropsItsAnchor)
{
    Page p("[A]\nx\n[B]\ny\n");
    p.eng->FoldAll();
    // the clear-page command empties the slots itself
    p.doc.ClearFolds();
    EXPECT_FALSE(p.eng->IsLineFolded(0));
    EXPECT_FALSE(p.eng->IsLineFolded(1));
    EXPECT_EQ(p.eng->LostCount(), 0);
    QByteArray b;
    EXPECT_TRUE(p.eng->UnfoldedBytes(&b));
    // With the slots empty, only the header lines remain in the rebuilt text.
    EXPECT_EQ(b, QByteArray("[A]\n[B]\n"));
}

TEST(FoldEngine, FoldedLineStopsAnOuterBody)
{
    // A header with leading blanks folded on its own is not swallowed by the
    // section above it.
    const QByteArray orig("[A]\na\n  [B]\nb\n[C]\n");
    Page p(orig);
    // The indented "  [B]" (one-based 3) is folded first, so folding "[A]" afterwards stops at it
    // instead of taking it into its body.
    EXPECT_TRUE(p.eng->FoldAt(3));
    EXPECT_TRUE(p.eng->FoldAt(1));
    EXPECT_EQ(p.bytes(), QByteArray("[A]\n  [B]\n[C]\n"));
    EXPECT_EQ(p.unfolded(), orig);
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), orig);
}

TEST(FoldEngine, MarkerWorkOfOthersDoesNotDisturbFolds)
{
    // The delete-line command removes every editor marker.
    Page p("[A]\nx\n[B]\ny\n");
    p.eng->FoldAll();
    p.ed.markerDeleteAll(-1);
    p.insertAt(0, 0, "top\n");
    EXPECT_TRUE(p.eng->IsLineFolded(1));
    EXPECT_TRUE(p.eng->IsLineFolded(2));
    EXPECT_EQ(p.unfolded(), QByteArray("top\n[A]\nx\n[B]\ny\n"));
}

TEST(FoldEngine, ReadOnlyEditorIsLeftAlone)
{
    Page p("[A]\nx\n");
    p.ed.setReadOnly(true);
    // A read-only editor is not changed: the fold is refused and no slot filled.
    EXPECT_FALSE(p.eng->FoldAt(1));
    EXPECT_EQ(p.doc.FoldCount(), 0);
    p.ed.setReadOnly(false);
    p.eng->FoldAt(1);
    p.ed.setReadOnly(true);
    QByteArray b;
    // The fold is made while writable; rebuilding for saving only reads, so it works read-only.
    EXPECT_TRUE(p.eng->UnfoldedBytes(&b));  // saving still works
    EXPECT_EQ(b, QByteArray("[A]\nx\n"));
}

TEST(FoldEngine, BigScriptFoldAllUnfoldAll)
{
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i % 7) + "] \nID=1\n\tNAME=x [y]\n";
    Page p(text);
    // With 2000 headers the 50 slots run out, so FoldAll reports false but the text still
    // round-trips.
    EXPECT_FALSE(p.eng->FoldAll());
    EXPECT_EQ(p.unfolded(), text);
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), text);
}

TEST(FoldEngine, HugeHeaderLinesAndManySections)
{
    // A "[" line of 1 MB without a closing bracket as header, then 10,000
    // sections.
    QByteArray text = "[" + QByteArray(1 << 20, 'x') + "\nbody 1\nbody 2\n";
    for (int i = 0; i < 10000; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i) + "]\nID=" + QByteArray::number(i) + "\n";
    Page p(text);
    // The 1 MB "[" line with no closing bracket still counts as a header and folds.
    EXPECT_TRUE(p.eng->FoldAt(1));
    EXPECT_TRUE(p.eng->IsLineFolded(0));
    // The earlier fold uses one slot, so FoldAll adds 49 and stops at 50.
    EXPECT_FALSE(p.eng->FoldAll());  // stops at 50 folds
    EXPECT_EQ(p.doc.FoldCount(), 50);
    EXPECT_EQ(p.unfolded(), text);
    EXPECT_TRUE(p.eng->UnfoldAll().isEmpty());
    EXPECT_EQ(p.bytes(), text);
}
