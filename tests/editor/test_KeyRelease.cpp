// Key releases whose press went to another window (a dialog closed by Enter
// gives the focus back to the page) are not taken as typing in the page.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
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
