// Key releases whose press went to another window (a dialog closed by Enter
// gives the focus back to the page) are not taken as typing in the page, and
// a key that changed no text marks no page.  The sequences below are those an
// X server gives a page (with its key codes and time stamps).

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeyRelease : public PageTest
{
protected:
    TEd_Child *open(const QByteArray &bytes)
    {
        return PageTest::open(write(QStringLiteral("k.scp"), bytes));
    }
    static void send(QWidget *w, QEvent::Type t, int key)
    {
        QKeyEvent e(t, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(w, &e);
    }
    static void focusIn(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w, &e);
    }
    static void focusOut(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // A key as the X server's keyboard gives it: its key code and the
    // server's time stamp; a press comes with its shortcut check first.
    struct XKey {
        int key;
        quint32 code;
        const char *text;
    };
    static constexpr XKey Ctrl{Qt::Key_Control, 37, ""}, Esc{Qt::Key_Escape, 9, "\x1b"},
                          Return{Qt::Key_Return, 36, "\r"}, A{Qt::Key_A, 38, "a"};
    static void x(QWidget *w, QEvent::Type t, const XKey &k, ulong time, Qt::KeyboardModifiers mods = {})
    {
        auto send = [&](QEvent::Type type) {
            QKeyEvent e(type, k.key, mods, k.code, 0, 0, QString::fromUtf8(k.text));
            e.setTimestamp(time);
            QApplication::sendEvent(w, &e);
        };
        if (t == QEvent::KeyPress)
            send(QEvent::ShortcutOverride);
        send(t);
    }
};

} // namespace

TEST_F(KeyRelease, ReleaseOfAKeyPressedElsewhereLeavesThePageUnchanged)
{
    TEd_Child *page = open("[ITEMDEF i_a]\r\nID=1\r\n");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->State(), PageState::Saved);
    // Enter pressed in a dialog, released after the page got the focus back.
    focusIn(page->SynEdit1);
    send(page->SynEdit1, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(page->State(), PageState::Saved);
    EXPECT_FALSE(page->Caption().contains(QLatin1Char('*')));
    // The same when the page only lost the focus to the dialog meanwhile.
    send(page->SynEdit1, QEvent::KeyPress, Qt::Key_Home);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(page->SynEdit1, &out);
    send(page->SynEdit1, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(page->State(), PageState::Saved);
    // Enter typed in the page itself still counts.
    send(page->SynEdit1, QEvent::KeyPress, Qt::Key_Return);
    send(page->SynEdit1, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_TRUE(page->Caption().contains(QLatin1Char('*')));
}

// Without a window manager the page gets no focus event when the find
// dialog (or the print preview) closes, so it cannot tell by the focus that
// the Escape released next was pressed in the dialog: it goes by the keys
// whose press it saw.  (That the main window takes the keyboard back is the
// window's part, tested with the real program.)
TEST_F(KeyRelease, KeysAfterADialogClosedWithoutWindowManagerLeaveThePageUnchanged)
{
    TEd_Child *page = open("[ITEMDEF i_a]\r\nID=1\r\n");
    ASSERT_NE(page, nullptr);
    const QByteArray text = page->Document()->Bytes();
    QWidget *ed = page->SynEdit1;
    focusIn(ed);
    x(ed, QEvent::KeyPress, Ctrl, 1000, Qt::ControlModifier);
    send(ed, QEvent::ShortcutOverride, Qt::Key_F);   // "Suchen" opens its dialog
    focusOut(ed);
    // Escape pressed in the dialog closed it; its release comes here.
    x(ed, QEvent::KeyRelease, Esc, 3000);
    EXPECT_EQ(page->Document()->Bytes(), text);
    EXPECT_EQ(page->State(), PageState::Saved);
    EXPECT_FALSE(page->Caption().contains(QLatin1Char('*')));
    // Typing goes on as usual.
    x(ed, QEvent::KeyPress, A, 6000);
    x(ed, QEvent::KeyRelease, A, 6100);
    EXPECT_EQ(page->State(), PageState::Modified);
}

// Enter held down in "Geh zu": the X server repeats it as a release and a
// press with one time stamp; the release (taken for a real one) jumps and
// gives the page the keyboard, and the repeated presses arrive there looking
// new.  They are no Enter typed into the page.
TEST_F(KeyRelease, EnterHeldInAnotherWidgetTypesNothingIntoThePage)
{
    TEd_Child *page = open("[ITEMDEF i_a]\r\nID=1\r\n");
    ASSERT_NE(page, nullptr);
    const QByteArray text = page->Document()->Bytes();
    QLineEdit box;   // the go-to box
    QWidget *ed = page->SynEdit1;
    x(&box, QEvent::KeyPress, Return, 1000);
    x(&box, QEvent::KeyRelease, Return, 1660);   // the first repeat: it jumped
    focusIn(ed);
    x(ed, QEvent::KeyPress, Return, 1660);
    for (ulong t = 1700; t < 2000; t += 40) {
        x(ed, QEvent::KeyRelease, Return, t);
        x(ed, QEvent::KeyPress, Return, t);
    }
    x(ed, QEvent::KeyRelease, Return, 2100);   // let go
    EXPECT_EQ(page->Document()->Bytes(), text);
    EXPECT_EQ(page->State(), PageState::Saved);
    // A key held down in the page itself repeats as usual, also where the
    // repeats came as a release and a press.
    x(ed, QEvent::KeyPress, A, 3000);
    x(ed, QEvent::KeyRelease, A, 3660);
    x(ed, QEvent::KeyPress, A, 3660);
    x(ed, QEvent::KeyRelease, A, 3700);
    EXPECT_TRUE(page->Document()->Bytes().startsWith("aa[ITEMDEF"));
    EXPECT_EQ(page->State(), PageState::Modified);
}

// A key held with Alt types nothing into the page and leaves it unmarked,
// its release included (Alt+Space would mark it as a space).  AltGr, which
// comes as the group switch (X11) or as Ctrl+Alt, types the characters of
// a German keyboard as usual.
TEST_F(KeyRelease, AltWithALetterTypesNothingAltGrTypesItsCharacter)
{
    const struct {
        const char *name;
        int key;
        quint32 code;
        Qt::KeyboardModifiers mods;
        const char *text;
        const char *typed;   // what the page then begins with
    } cases[] = {
        {"Alt+D", Qt::Key_D, 40, Qt::AltModifier, "d", ""},
        {"Alt+B", Qt::Key_B, 56, Qt::AltModifier, "b", ""},
        {"Alt+S", Qt::Key_S, 39, Qt::AltModifier, "s", ""},
        {"Alt+X", Qt::Key_X, 53, Qt::AltModifier, "x", ""},
        {"Alt+Shift+S", Qt::Key_S, 39, Qt::AltModifier | Qt::ShiftModifier, "S", ""},
        {"Alt+Space", Qt::Key_Space, 65, Qt::AltModifier, " ", ""},
        {"Alt+7", Qt::Key_7, 16, Qt::AltModifier, "7", ""},
        {"AltGr+Q", Qt::Key_At, 24, Qt::GroupSwitchModifier, "@", "@"},
        {"AltGr+7", Qt::Key_BraceLeft, 16, Qt::GroupSwitchModifier, "{", "{"},
        {"AltGr+8", Qt::Key_BracketLeft, 17, Qt::GroupSwitchModifier, "[", "["},
        {"AltGr+ß", Qt::Key_Backslash, 20, Qt::GroupSwitchModifier, "\\", "\\"},
        {"AltGr++", Qt::Key_AsciiTilde, 35, Qt::GroupSwitchModifier, "~", "~"},
        {"AltGr+<", Qt::Key_Bar, 94, Qt::GroupSwitchModifier, "|", "|"},
        {"AltGr+E", 0x20AC, 26, Qt::GroupSwitchModifier, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"Ctrl+Alt+Q", Qt::Key_At, 24, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
        {"Ctrl+Alt+7", Qt::Key_BraceLeft, 16, Qt::ControlModifier | Qt::AltModifier, "{", "{"},
        {"D", Qt::Key_D, 40, Qt::NoModifier, "d", "d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEd_Child *page = open("[ITEMDEF i_a]\r\n");
        ASSERT_NE(page, nullptr);
        QWidget *ed = page->SynEdit1;
        focusIn(ed);
        const XKey k{c.key, c.code, c.text};
        x(ed, QEvent::KeyPress, k, 1000, c.mods);
        x(ed, QEvent::KeyRelease, k, 1100, c.mods);
        const QByteArray typed(c.typed);
        EXPECT_EQ(page->Document()->Bytes(), typed + "[ITEMDEF i_a]\r\n");
        EXPECT_EQ(page->State(), typed.isEmpty() ? PageState::Saved : PageState::Modified);
        EXPECT_EQ(page->Caption().contains(QLatin1Char('*')), !typed.isEmpty());
        page->close();
    }
}
