// The word-list and hint-group formats and the shortcut key texts.

#include "language/DataFiles.h"
#include "language/ShortCutText.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "language/SynUniSyn.h"
#include "language/WordLists.h"
#include "base/Strings.h"

#include <QDir>
#include <functional>
#include <QSignalSpy>
#include <gtest/gtest.h>

// A line whose first character is "[" adds to the insert list with that first and its last
// character cut off, so "[ab" gives "a" and "[" gives an empty entry. Any other non-empty line
// goes unchanged into the display list, and an empty line adds nothing.
TEST(Defnames, LinesGoToTheirList)
{
    const struct {
        const char *line;
        const char *insert;    // nullptr: nothing added
        const char *display;
    } cases[] = {
        {"[i_sword]", "i_sword", nullptr},
        {"[ab", "a", nullptr},          // the last character goes whatever it is
        {"[]", "", nullptr},
        {"[", "", nullptr},
        {"[i_]", "i_", nullptr},
        {"i_gold", nullptr, "i_gold"},
        {"  i_gold  ", nullptr, "  i_gold  "},   // not trimmed
        {" [x]", nullptr, " [x]"},               // "[" must be the first character
        {"", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        QStringList insert, display;
        AddDefnameLine(QString::fromUtf8(c.line), insert, display);
        EXPECT_EQ(insert, c.insert ? QStringList{QString::fromUtf8(c.insert)} : QStringList()) << c.line;
        EXPECT_EQ(display, c.display ? QStringList{QString::fromUtf8(c.display)} : QStringList()) << c.line;
    }
}

// Each line splits at its first colon, and both sides are trimmed. Without a colon the key is
// empty and the value is the line minus its last character. Every line, even an empty one, adds
// exactly one entry to each list, so the lists keep the same length.
TEST(AllInOne, KeyAndValueStayParallel)
{
    const struct {
        const char *line;
        const char *key;
        const char *value;
    } cases[] = {
        {"NAME - Name : NAME", "NAME - Name", "NAME"},
        {"a:b:c", "a", "b:c"},            // value keeps the second colon
        {"", "", ""},                     // empty line: one empty entry each
        {"ohne Doppelpunkt", "", "ohne Doppelpunk"},   // last character cut
        {"  x  :  y  ", "x", "y"},
        {":", "", ""},
        {"\tk\t:\tv\t", "k", "v"},
    };
    for (const auto &c : cases) {
        QStringList display, insert;
        AddAllInOneLine(QString::fromUtf8(c.line), display, insert);
        EXPECT_EQ(display, QStringList{QString::fromUtf8(c.key)}) << c.line;
        EXPECT_EQ(insert, QStringList{QString::fromUtf8(c.value)}) << c.line;
    }
}

TEST(HintGroups, GroupsAndEntries)
{
    THint h;
    // Entries before the first "[" header are dropped, entries are trimmed, and empty or "//"
    // lines (indented or not) are skipped. A header's second character is the group's letter, so
    // "[]" gives "]" and "[" gives an empty letter.
    ParseHintLines(QStringList{QStringLiteral("VOR(x)&(ignoriert)"), QStringLiteral("[(]"),
                               QStringLiteral("  SYSMESSAGE(text)&(Nachricht)  "), QStringLiteral(""),
                               QStringLiteral("// Kommentar"), QStringLiteral("   // eingerückter Kommentar"),
                               QStringLiteral("SAY(text)"), QStringLiteral("[]"), QStringLiteral("X]"),
                               QStringLiteral("["), QStringLiteral("(a)&(b)")},
                   h);
    // GroupCount is the index of the last group, so three groups give 2.
    ASSERT_EQ(h.GroupCount, 2);
    ASSERT_EQ(h.Keywords.size(), 3);
    ASSERT_EQ(h.Texts.size(), 3);
    ASSERT_EQ(h.Letters.size(), 3);
    EXPECT_EQ(h.Letters, (QStringList{QStringLiteral("("), QStringLiteral("]"), QString()}));
    EXPECT_EQ(h.Keywords[0], (QStringList{QStringLiteral("SYSMESSAGE"), QStringLiteral("SAY")}));
    EXPECT_EQ(h.Texts[0], (QStringList{QStringLiteral("SYSMESSAGE(text)&(Nachricht)"), QStringLiteral("SAY(text)")}));
    EXPECT_EQ(h.Keywords[1], QStringList{QStringLiteral("X")});
    // "X]" goes to group 1 and its keyword stops at the "]".
    EXPECT_EQ(h.Texts[1], QStringList{QStringLiteral("X]")});
    EXPECT_EQ(h.Texts[2], QStringList{QStringLiteral("(a)&(b)")});
}

TEST(HintGroups, KeywordIsTheFirstWordOfTheEntry)
{
    THint h;
    ParseHintLines(QStringList{QStringLiteral("[(]"), QStringLiteral("SERV.NEWITEM(x)"), QStringLiteral("(a)&(b)")}, h);
    ASSERT_EQ(h.GroupCount, 0);
    // The keyword is GetWordAt(entry, 0), so the full stop ends it and "SERV.NEWITEM(x)" gives
    // "SERV".
    EXPECT_EQ(h.Keywords[0],
              (QStringList{QStringLiteral("SERV"), GetWordAt(QStringLiteral("(a)&(b)"), 0)}));
}

// GetWordAt(line, 0) stops at a delimiter in the first position.
TEST(HintGroups, EntryStartingWithAParenthesisHasAnEmptyKeyword)
{
    THint h;
    ParseHintLines(QStringList{QStringLiteral("[(]"), QStringLiteral("(a)&(b)")}, h);
    ASSERT_EQ(h.GroupCount, 0);
    EXPECT_EQ(h.Keywords[0], QStringList{QString()});
}

TEST(HintGroups, ParsingStartsFromNoGroup)
{
    THint h;
    ParseHintLines(QStringList{QStringLiteral("[(]"), QStringLiteral("A(b)")}, h);
    // Each call starts over. These lines hold no header, so the groups of the first call are gone
    // and their only line is dropped.
    ParseHintLines(QStringList{QStringLiteral("nur Text")}, h);
    EXPECT_EQ(h.GroupCount, -1);
    EXPECT_TRUE(h.Keywords.isEmpty());
    EXPECT_TRUE(h.Letters.isEmpty());
}

TEST(WordLists, CreateEmptiesTheFiveLists)
{
    TSettingsStore store;
    TLanguageService lang(store);
    lang.setQuickInsertList({QStringLiteral("a")});
    lang.setDefnameLists({QStringLiteral("a")}, {QStringLiteral("a")});
    lang.setAllInOneLists({QStringLiteral("a")}, {QStringLiteral("a")});
    lang.setTemplateTexts({QStringLiteral("t")});
    // Empties the quick-insert, defname and all-in-one lists but keeps the template texts.
    lang.CreateWordLists();
    EXPECT_TRUE(lang.QuickInsertList().isEmpty());
    EXPECT_TRUE(lang.DefnameInsertList().isEmpty());
    EXPECT_TRUE(lang.DefnameDisplayList().isEmpty());
    EXPECT_TRUE(lang.AllInOneInsertList().isEmpty());
    EXPECT_TRUE(lang.AllInOneDisplayList().isEmpty());
    EXPECT_EQ(lang.TemplateTexts(), QStringList{QStringLiteral("t")});   // the templates' own
}

// Whatever the loader or the templates set announces itself once, and the
// lists read back as set; the two lists of a pop-up are set together.
TEST(LanguageService, EverySetterAnnouncesTheLists)
{
    TSettingsStore store;
    TLanguageService lang(store);
    // Counts the listsLoaded signals; each step clears the spy first, so its own emissions are
    // counted alone.
    QSignalSpy loaded(&lang, &TLanguageService::listsLoaded);
    const QStringList a{QStringLiteral("a")}, b{QStringLiteral("b"), QStringLiteral("c")};
    THint hints;
    ParseHintLines(QStringList{QStringLiteral("[(]"), QStringLiteral("A(b)")}, hints);
    TProfileBoxState box;
    box.Items = a;
    box.Numbers = {4};
    box.ItemIndex = 0;
    TSettings keys;
    // Only the AC text is set; the AIO text keeps the record's default, which the last check
    // expects to give no shortcut.
    keys.ShortkeyAC = QStringLiteral("Strg+J");

    struct Step {
        const char *what;
        std::function<void()> set;
        std::function<bool()> holds;
    };
    // Each step pairs a setter with a check that the lists read back as set. Applying settings
    // through the store and CreateWordLists count as announcements too.
    const Step steps[] = {
        {"quick insert", [&] { lang.setQuickInsertList(a); }, [&] { return lang.QuickInsertList() == a; }},
        {"defnames", [&] { lang.setDefnameLists(a, b); },
         [&] { return lang.DefnameInsertList() == a && lang.DefnameDisplayList() == b; }},
        {"all-in-one", [&] { lang.setAllInOneLists(b, a); },
         [&] { return lang.AllInOneInsertList() == b && lang.AllInOneDisplayList() == a; }},
        {"templates", [&] { lang.setTemplateTexts(b); }, [&] { return lang.TemplateTexts() == b; }},
        {"hints", [&] { lang.setHints(hints); },
         [&] { return lang.Hints().GroupCount == 0 && lang.Hints().Letters == QStringList{QStringLiteral("(")}; }},
        {"profile box", [&] { lang.setProfileBox(box); },
         [&] { return lang.ProfileBox().Items == a && lang.ProfileBox().NumberAt(0) == 4; }},
        {"shortcuts", [&] { lang.setCompletionShortCuts(QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_F3)); },
         [&] { return lang.AcShortCut() == QKeySequence(Qt::Key_F2) && lang.AioShortCut() == QKeySequence(Qt::Key_F3); }},
        {"shortcuts of applied settings", [&] { store.apply(keys); },
         [&] { return lang.AcShortCut() == QKeySequence(Qt::CTRL | Qt::Key_J) && lang.AioShortCut().isEmpty(); }},
        {"word lists emptied", [&] { lang.CreateWordLists(); },
         [&] { return lang.QuickInsertList().isEmpty() && lang.DefnameDisplayList().isEmpty() &&
                      lang.AllInOneInsertList().isEmpty() && lang.TemplateTexts() == b; }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        loaded.clear();
        step.set();
        // Exactly one signal per step, even for setters that change two lists.
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_TRUE(step.holds());
    }
}

// The shortcuts follow the settings whenever a record is applied; the
// record the start loads (no signal) reaches them only when asked.
TEST(LanguageService, ShortcutsFollowTheAppliedSettings)
{
    TSettingsStore store;
    TLanguageService lang(store);
    // Before any settings are applied, both shortcuts are empty.
    EXPECT_TRUE(lang.AcShortCut().isEmpty());
    EXPECT_TRUE(lang.AioShortCut().isEmpty());

    TSettings s = store.current();
    s.ShortkeyAC = QStringLiteral("Umsch+Leerzeichen");
    s.ShortkeyAIO = QStringLiteral("Strg+Y");
    // Applying the record decodes both key texts at once.
    store.apply(s);
    EXPECT_EQ(lang.AcShortCut(), QKeySequence(Qt::SHIFT | Qt::Key_Space));
    EXPECT_EQ(lang.AioShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    TSettings loaded = store.current();
    loaded.ShortkeyAC = QStringLiteral("Strg+J");
    // load sends no signal, so the shortcuts keep the applied values until
    // DecodeCompletionShortCuts reads the current record.
    store.load(loaded);
    EXPECT_EQ(lang.AcShortCut(), QKeySequence(Qt::SHIFT | Qt::Key_Space));
    lang.DecodeCompletionShortCuts();
    EXPECT_EQ(lang.AcShortCut(), QKeySequence(Qt::CTRL | Qt::Key_J));

    s.ShortkeyAC = QStringLiteral("Quatsch");
    s.ShortkeyAIO.clear();
    // A text that does not decode, or an empty one, leaves that shortcut empty.
    store.apply(s);
    EXPECT_TRUE(lang.AcShortCut().isEmpty());
    EXPECT_TRUE(lang.AioShortCut().isEmpty());
}

// Two services know nothing of each other: a test, a page on its own and
// the program each have their own word lists and shortcuts.
TEST(LanguageService, ServicesAreIndependent)
{
    TSettingsStore a, b;
    TLanguageService la(a), lb(b);
    la.setQuickInsertList({QStringLiteral("x")});
    TSettings s;
    s.ShortkeyAC = QStringLiteral("Strg+J");
    a.apply(s);
    EXPECT_TRUE(lb.QuickInsertList().isEmpty());
    EXPECT_TRUE(lb.AcShortCut().isEmpty());
    // Each service owns a highlighter of its own.
    EXPECT_NE(la.highlighter(), lb.highlighter());
}

// The highlighter's plain text takes the font and colours of its store.
TEST(LanguageService, HighlighterReadsTheEditorLookOfItsStore)
{
    TSettingsStore store;
    TLanguageService lang(store);
    // The highlighter refers to its store's current record by address rather than holding a copy,
    // so every later apply shows through.
    EXPECT_EQ(&lang.highlighter()->EditorSettings(), &store.current());
    TSettings s;
    s.Fontname = QStringLiteral("Liberation Mono");
    s.Hintergrundfarbe = 0x123456;
    store.apply(s);
    EXPECT_EQ(lang.highlighter()->EditorSettings().Fontname, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(lang.highlighter()->EditorSettings().Hintergrundfarbe, 0x123456);
    TSynUniSyn alone;   // without a store: the record's defaults
    EXPECT_EQ(alone.EditorSettings().Hintergrundfarbe, TSettings().Hintergrundfarbe);
}

TEST(WordLists, ShippedFilesAreUsable)
{
    const QDir data(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR));
    QStringList lines;
    // ReadDataFileLines returns false when a file cannot be read, which ends the test here.
    ASSERT_TRUE(ReadDataFileLines(data.filePath(QStringLiteral("Defnames.dat")), lines));
    QStringList insert, display;
    for (const QString &l : lines)
        AddDefnameLine(l, insert, display);
    EXPECT_TRUE(insert.contains(QStringLiteral("i_")));
    EXPECT_TRUE(insert.contains(QStringLiteral("c_")));
    EXPECT_TRUE(display.contains(QStringLiteral("i_gold")));
    // The shipped list must hold at least 300 display entries.
    EXPECT_GE(display.size(), 300);

    ASSERT_TRUE(ReadDataFileLines(data.filePath(QStringLiteral("Hint.dat")), lines));
    THint h;
    ParseHintLines(lines, h);
    // At least one group must exist before Letters[0] and Keywords[0] are read.
    ASSERT_GE(h.GroupCount, 0);
    EXPECT_EQ(h.Letters[0], QStringLiteral("("));
    EXPECT_TRUE(h.Keywords[0].contains(QStringLiteral("SYSMESSAGE")));
    for (int g = 0; g <= h.GroupCount; ++g) {
        for (int i = 0; i < h.Texts[g].size(); ++i) {
            // Each entry begins with its keyword and the trigger character.
            EXPECT_TRUE(h.Texts[g][i].startsWith(h.Keywords[g][i] + h.Letters[g])) << h.Texts[g][i].toStdString();
            EXPECT_FALSE(h.Keywords[g][i].isEmpty());
        }
    }

    ASSERT_TRUE(ReadDataFileLines(data.filePath(QStringLiteral("AllInOne.dat")), lines));
    QStringList keys, values;
    for (const QString &l : lines)
        AddAllInOneLine(l, keys, values);
    EXPECT_GE(keys.size(), 100);
    EXPECT_EQ(keys.size(), values.size());
    // Every line of the shipped file has a value after its colon.
    EXPECT_FALSE(values.contains(QString()));
    EXPECT_TRUE(keys.contains(QString::fromUtf8("STR - Stärke")));   // Windows-1252 umlaut read right

    ASSERT_TRUE(ReadDataFileLines(data.filePath(QStringLiteral("QuickInsert.dat")), lines));
    EXPECT_TRUE(lines.contains(QStringLiteral("itemdef")));
    EXPECT_TRUE(lines.contains(QStringLiteral("=[ITEMDEF i_]")));
}

// --- shortcut texts ---------------------------------------------------------

TEST(ShortCutText, TextToShortCut)
{
    // A shortcut is its modifier flags ORed with a key code. Names are matched in any case and in
    // German or English, and the order of the modifiers does not matter. A text whose key part is
    // missing, unknown, too long or outside F1..F12 decodes to 0.
    const struct {
        const char *text;
        TShortCut value;
    } cases[] = {
        {"Umsch+Leerzeichen", TShortCut(scShift | 0x20)},
        {"Strg+Y", TShortCut(scCtrl | 'Y')},
        {"strg+y", TShortCut(scCtrl | 'Y')},
        {"Alt+F4", TShortCut(scAlt | 0x73)},
        {"Umsch+Strg+Alt+A", TShortCut(scShift | scCtrl | scAlt | 'A')},
        {"Strg+Umsch+A", TShortCut(scShift | scCtrl | 'A')},
        {"Einfg", 0x2D},
        {"Umsch+Entf", TShortCut(scShift | 0x2E)},
        {"Strg+Bild auf", TShortCut(scCtrl | 0x21)},
        {"Bild ab", 0x22},
        {"Ende", 0x23},
        {"Pos1", 0x24},
        {"Strg+Leer", TShortCut(scCtrl | 0x20)},
        {"Ctrl+Space", TShortCut(scCtrl | 0x20)},
        {"Shift+Ins", TShortCut(scShift | 0x2D)},
        {"Rück", 0x08},
        {"Eingabe", 0x0D},
        {"Esc", 0x1B},
        {"Tab", 0x09},
        {"Links", 0x25},
        {"Oben", 0x26},
        {"Rechts", 0x27},
        {"Unten", 0x28},
        {"F12", 0x7B},
        {"Strg+7", TShortCut(scCtrl | '7')},
        {"Num 5", 0x65},
        {"Strg++", TShortCut(scCtrl | 0xBB)},
        {"Alt+", 0},
        {"Umsch+Strg+", 0},
        {"", 0},
        {"Strg+", 0},
        {"Quatsch", 0},
        {"Strg+Quatsch", 0},
        {"F0", 0},
        {"F99", 0},
        {"AB", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToShortCut(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ShortCutText, RoundTrips)
{
    const char *texts[] = {"Umsch+Leerzeichen", "Strg+Y", "Alt+Einfg", "Umsch+Strg+Entf", "Strg+Bild auf",
                           "F5", "Umsch+Strg+Alt+Z", "Rück", "Num 0", "Strg+Pos1"};
    for (const char *t : texts) {
        // Every text in the list decodes to a shortcut other than 0.
        const TShortCut s = TextToShortCut(QString::fromUtf8(t));
        ASSERT_NE(s, 0) << t;
        // Encoding gives back the same spelling, with modifiers in the order Umsch, Strg, Alt.
        EXPECT_EQ(ShortCutToText(s), QString::fromUtf8(t));
        // A shortcut must also survive a round trip through QKeySequence unchanged.
        EXPECT_EQ(KeySequenceToShortCut(ShortCutToKeySequence(s)), s) << t;
    }
    EXPECT_EQ(ShortCutToText(0), QString());
    // Ctrl with key code 0xFF has no name, so the whole text is empty rather than "Strg+" alone.
    EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | 0xFF)), QString());
}

TEST(ShortCutText, DefaultsGiveShiftSpaceAndCtrlY)
{
    EXPECT_EQ(ShortCutToKeySequence(TextToShortCut(QStringLiteral("Umsch+Leerzeichen"))),
              QKeySequence(Qt::SHIFT | Qt::Key_Space));
    EXPECT_EQ(ShortCutToKeySequence(TextToShortCut(QStringLiteral("Strg+Y"))), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // 0 and the empty key sequence stand for each other in both directions.
    EXPECT_TRUE(ShortCutToKeySequence(0).isEmpty());
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence()), 0);
}
