/*
 * Checks the text helpers behind the status bar and the error log by calling them directly with
 * fixed inputs, so no window or event loop is needed. It covers the panel texts for page state,
 * caret, fold count and origin, the start and no-page texts, the lock-key words with their panel
 * prefixes, reading the lock keys off screen, and the line-number parse that lets an error-log
 * line jump to its line.
 */
#include "uikit/KitLockKeys.h"
#include "shell/StatusTexts.h"

#include <gtest/gtest.h>

using namespace StatusTexts;

TEST(StatusTexts, PanelTexts)
{
    EXPECT_EQ(stateText(PageState::New), QStringLiteral("Neu"));
    EXPECT_EQ(stateText(PageState::Saved), QStringLiteral("Gespeichert"));
    EXPECT_EQ(stateText(PageState::Modified), QString::fromUtf8("Verändert"));
    // Values outside the three named states give an empty text, on both sides of the range.
    EXPECT_EQ(stateText(PageState(3)), QString());
    EXPECT_EQ(stateText(PageState(-1)), QString());
    EXPECT_EQ(caretText(12, 5), QStringLiteral("Zeile:12, Spalte:5"));
    EXPECT_EQ(foldText(0), QStringLiteral("Gefaltet:0"));
    EXPECT_EQ(foldText(50), QStringLiteral("Gefaltet:50"));
    EXPECT_EQ(originText(0), QStringLiteral("Type: Datei"));
    EXPECT_EQ(originText(1), QStringLiteral("Type: FTP"));
    // Any origin other than 1 reads as a file, as 7 shows here.
    EXPECT_EQ(originText(7), QStringLiteral("Type: Datei"));
}

// The caret and fold texts read as the patterns "Zeile:%1, Spalte:%2" and
// "Gefaltet:%1" filled in with the numbers, whatever the numbers.
TEST(StatusTexts, CaretAndFoldTextsForAnyNumber)
{
    // The list reaches both ends of int, so the texts must carry the sign and every digit with no
    // clipping.
    const int numbers[] = {0, 1, 9, 10, 99, 100, 12345, 600013, -1, -42, 2147483647, -2147483647 - 1};
    for (int a : numbers) {
        EXPECT_EQ(foldText(a), QStringLiteral("Gefaltet:%1").arg(a)) << a;
        for (int b : numbers)
            EXPECT_EQ(caretText(a, b), QStringLiteral("Zeile:%1, Spalte:%2").arg(a).arg(b)) << a << " " << b;
    }
}

TEST(StatusTexts, StartAndNoPageTextsUseTyp)
{
    // The start and no-page texts say "Typ:" while originText says "Type:", so the two families
    // are checked apart.
    const char *start[4] = {"Verändert", "Zeile:0, Spalte:0", "Gefaltet:100", "Typ: Datei"};
    const char *none[4] = {"..ooOOoo..", "Zeile:0, Spalte:0", "Gefaltet:0", "Typ: Leer"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(startText(i), QString::fromUtf8(start[i])) << i;
        EXPECT_EQ(noPageText(i), QString::fromUtf8(none[i])) << i;
    }
}

TEST(StatusTexts, LockWordOnlyWhenToggledAndNotHeld)
{
    // A lock reads "Ein" only when it is toggled on and its key is not held; a held key gives
    // "Aus" even when toggled on.
    EXPECT_EQ(lockWord(true, false), QStringLiteral("Ein"));
    EXPECT_EQ(lockWord(true, true), QStringLiteral("Aus"));
    EXPECT_EQ(lockWord(false, false), QStringLiteral("Aus"));
    EXPECT_EQ(lockWord(false, true), QStringLiteral("Aus"));
    EXPECT_EQ(numText(QStringLiteral("Ein")), QStringLiteral("Num:Ein"));
    EXPECT_EQ(scrollText(QStringLiteral("Aus")), QStringLiteral("Roll:Aus"));
    EXPECT_EQ(capsText(QStringLiteral("Ein")), QStringLiteral("Caps:Ein"));
}

TEST(LockKeys, OffscreenReadsNothing)
{
    // valid starts true so the test shows the reader sets it false when it cannot read the keys,
    // with all three keys reported off.
    bool valid = true;
    const TKitLockKeys s = KitReadLockKeys(&valid);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(s.CapsLock || s.NumLock || s.ScrollLock);
}

// One error-log line, whether it should jump, and the line number expected when it does.
struct JumpCase {
    const char *line;
    bool jumps;
    int lineNo;
};

TEST(ErrLogJump, ParseTable)
{
    // The table pins the parse: the word is matched without regard to case, the sixth character is
    // skipped, the number runs from the seventh character to the first colon with leading blanks
    // allowed, may be negative or hex with a dollar sign ($1F gives 31), and must fit an int.
    const JumpCase cases[] = {
        {"Zeile 12: fehlerhafte IF Konstruktion - ENDIF", true, 12},
        {"Zeile 3: Fehler in der Syntax.dat. - abc ist keine Zahl", true, 3},
        {"zeile 7: klein geschrieben", true, 7},
        {"ZEILE 1:", true, 1},
        {"Zeile 12345:x", true, 12345},
        {"Zeile  9: zwei Blanks", true, 9},        // 7th char is a blank: leading blanks are allowed
        {"ZeileX9: anderes Trennzeichen", true, 9}, // the 6th character is not looked at
        {"Zeile $1F: hex", true, 31},
        {"Zeile -4: negativ", true, -4},
        {"Warnung: \"x\" konnte nicht geladen werden!", false, 0},
        {"Zeile 12 ohne Doppelpunkt", false, 0},
        {"Zeile", false, 0},
        {"Zeile ", false, 0},
        {"Zeile :", false, 0},                      // nothing between 7th char and ":"
        {"Zeile 12 : Blank vor Doppelpunkt", false, 0},
        {"Zeile abc: keine Zahl", false, 0},
        {"Zeil 12: zu kurz", false, 0},
        {" Zeile 12: Blank davor", false, 0},
        {"Zeile 99999999999: zu gross", false, 0},
        {"Hinweis: falten ist auf maximal 50 pro Seite beschränkt.", false, 0},
        {"", false, 0},
    };
    for (const JumpCase &c : cases) {
        // n starts at a marker value so a line that does not jump is shown to leave the
        // out-parameter untouched.
        int n = -777;
        const bool ok = ErrLogLineNumber(QString::fromUtf8(c.line), n);
        EXPECT_EQ(ok, c.jumps) << c.line;
        if (c.jumps)
            EXPECT_EQ(n, c.lineNo) << c.line;
        else
            EXPECT_EQ(n, -777) << c.line;
    }
}
