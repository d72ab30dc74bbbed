// "Hilfe" > "Info": the scrolling highlighter information, its rebuild at
// every showing, scrolling only while the window shows, and the links.

#include "shell/InfoScreen.h"
#include "shell/TForm1.h"
#include "shell/StartupLoader.h"
#include "uikit/KitScrollText.h"
#include "uikit/KitStarter.h"
#include "uikit/KitTimers.h"

#include "FormTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs events in 10 ms slices with 1 ms pauses until done holds or ms pass, then returns done()
// once more so the caller learns whether it held in the end.
bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// A desktop opener of the test's own on PATH (for as long as the object
// lives) that records what it is asked to open.
class FakeOpener
{
public:
    // Writes a shell script named xdg-open into bin that appends its first argument to opened.log,
    // makes it executable for the owner, and sets PATH to bin followed only by /usr/bin and /bin;
    // the destructor restores the old PATH.
    explicit FakeOpener(const QString &bin) : log_(bin + QStringLiteral("/opened.log")), oldPath_(qgetenv("PATH"))
    {
        QDir().mkpath(bin);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        if (opener.open(QIODevice::WriteOnly))
            opener.write("#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(log_) + "\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
    }
    ~FakeOpener() { qputenv("PATH", oldPath_); }

    // What it was asked to open, once it has been asked `count` times (ten
    // seconds at most).
    QStringList opened(int count) const
    {
        QByteArray text;
        // Rereads the whole log on each poll, since each call of the script appends to it; after
        // ten seconds it returns whatever lines are there, even if fewer than count.
        waitFor([&] {
            QFile f(log_);
            text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return text.count('\n') >= count;
        });
        // Empty parts are dropped, so the final newline adds no empty entry.
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString log_;
    QByteArray oldPath_;
};

// Each test writes a Syntax.dat, loads it into the main window's highlighter and opens the Info
// window through its command.
class InfoScreenTest : public FormTest
{
protected:
    TInfoScreen *infoScreen() const { return form_->dialogWindows().InfoScreen; }
    // Loads a "Syntax.dat" made of these lines into the main window's
    // highlighter.
    void loadSyntax(const QByteArray &text)
    {
        // The file goes into the test's folder and is loaded at once, so the next showing of the
        // window sees it.
        form_->loader()->LoadSyntaxFile(write(QStringLiteral("Syntax.dat"), text));
    }
    // Shows the window; While runs inside it, then the window is closed
    // through its title bar.
    void showAndClose(const std::function<void()> &While)
    {
        // ShowInfoScreen does not return until the window closes, so While is queued with a zero
        // timer to run inside the window's loop; the close that follows ends that loop.
        QTimer::singleShot(0, [&] {
            While();
            infoScreen()->close();
        });
        TriggerCommand(*form_, "ShowInfoScreen");
    }
};

} // namespace

TEST_F(InfoScreenTest, EightLinesFromTheInformationBlock)
{
    // Web and company are kept by the highlighter but not shown; keys may
    // be written in any case.
    loadSyntax("[INFO]\r\nAUTHOR=Anna\r\nemail=anna@example.org\r\nWEB=never shown\r\n"
               "COPYRIGHT=(c) 2004\r\nCOMPANY=never shown either\r\nREMARK=F\xc3\xbcr Vandorserver\r\n");
    QStringList shown;
    showAndClose([&] { shown = infoScreen()->KitScrollText1->Lines(); });
    EXPECT_EQ(shown, (QStringList{"Syntax Definition von:", "Name: Anna", "Email: anna@example.org",
                                  "Copyright: (c) 2004", "", QString::fromUtf8("Für Vandorserver"), "", ""}));
}

TEST_F(InfoScreenTest, ADefinitionWithoutEmailLeavesTheLabelAlone)
{
    // With no EMAIL key the label keeps its text with nothing after it, there are still eight
    // lines, and the section after INFO changes nothing.
    loadSyntax("[INFO]\r\nAUTHOR=Bert\r\nCOPYRIGHT=frei\r\nREMARK=Test\r\n[KEYWORD]\r\nNAME=K\r\n");
    QStringList shown;
    showAndClose([&] { shown = infoScreen()->KitScrollText1->Lines(); });
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[1], QStringLiteral("Name: Bert"));
    EXPECT_EQ(shown[2], QStringLiteral("Email: "));
    EXPECT_EQ(shown[3], QStringLiteral("Copyright: frei"));
    EXPECT_EQ(shown[5], QStringLiteral("Test"));
}

TEST_F(InfoScreenTest, TheTextScrollsWhileShownAndStopsWhenClosed)
{
    loadSyntax("[INFO]\r\nAUTHOR=Bert\r\n");
    TKitScrollText *text = nullptr;
    bool shownAndRunning = false;
    int stepsSeen = 0;
    showAndClose([&] {
        text = infoScreen()->KitScrollText1;
        // Checked while shown: modal, scrolling, and the scroll timer running at an interval of
        // 150.
        shownAndRunning = infoScreen()->isVisible() && infoScreen()->isModal() && text->Scroll() &&
                          text->NormalTimer()->Enabled() && text->NormalTimer()->Interval() == 150;
        waitFor([&] { return text->CurrentStep() >= 2; });
        stepsSeen = text->CurrentStep();
    });
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(shownAndRunning);
    EXPECT_GE(stepsSeen, 2);
    EXPECT_FALSE(infoScreen()->isVisible());
    EXPECT_FALSE(text->Scroll());
    EXPECT_FALSE(text->NormalTimer()->Enabled());
    // Nothing moves while the window is closed (two intervals' time).
    waitFor([] { return false; }, 300);
    EXPECT_EQ(text->CurrentStep(), 0);

    // "Ok" closes it as well.
    QTimer::singleShot(0, [&] { infoScreen()->Button1->click(); });
    TriggerCommand(*form_, "ShowInfoScreen");
    EXPECT_FALSE(text->Scroll());
}

TEST_F(InfoScreenTest, EveryShowingTakesTheHighlighterAsItIsNow)
{
    loadSyntax("[INFO]\r\nAUTHOR=Bert\r\nEMAIL=bert@example.org\r\n");
    QStringList first, second;
    showAndClose([&] { first = infoScreen()->KitScrollText1->Lines(); });
    // Only AUTHOR differs between the two loads, and the second showing must show the new name.
    loadSyntax("[INFO]\r\nAUTHOR=Carla\r\nEMAIL=bert@example.org\r\n");
    showAndClose([&] { second = infoScreen()->KitScrollText1->Lines(); });
    EXPECT_EQ(first.value(1), QStringLiteral("Name: Bert"));
    EXPECT_EQ(second.value(1), QStringLiteral("Name: Carla"));
    EXPECT_EQ(second.value(2), QStringLiteral("Email: bert@example.org"));
}

TEST_F(InfoScreenTest, TheWindowShowsNameVersionAndItsLinks)
{
    showAndClose([] {});
    ASSERT_NE(infoScreen(), nullptr);
    EXPECT_EQ(infoScreen()->windowTitle(), QStringLiteral("Info"));
    EXPECT_TRUE(infoScreen()->Label3->text().startsWith(QStringLiteral("Version ")));
    EXPECT_EQ(infoScreen()->Button1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(infoScreen()->JvReversedLabel3->text(), QStringLiteral("QScintilla"));
    // Fixed size of the scrolling text, which is also transparent and left-aligned.
    EXPECT_EQ(infoScreen()->KitScrollText1->size(), QSize(409, 51));
    EXPECT_TRUE(infoScreen()->KitScrollText1->Transparent());
    EXPECT_EQ(infoScreen()->KitScrollText1->Alignment(), taLeftJustify);
    // Both mail targets begin with "Mailto:" with a capital M.
    EXPECT_TRUE(TInfoScreen::Link1Target().startsWith(QStringLiteral("Mailto:")));
    EXPECT_TRUE(TInfoScreen::Link2Target().startsWith(QStringLiteral("Mailto:")));
    EXPECT_EQ(TInfoScreen::Link3Target(), QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/"));
    // In the help menu.
    QAction *info = form_->action(QStringLiteral("ShowInfoScreen"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("Info"));
}

TEST_F(InfoScreenTest, TheLinksOpenThroughTheDesktop)
{
    const FakeOpener opener(path(QStringLiteral("bin")));
    showAndClose([] {});
    infoScreen()->JvReversedLabel1Click();
    // The starter's command holds the target of the last link clicked.
    EXPECT_EQ(infoScreen()->KitStarter1->Command(), TInfoScreen::Link1Target());
    infoScreen()->JvReversedLabel2Click();
    infoScreen()->JvReversedLabel3Click();
    EXPECT_EQ(infoScreen()->KitStarter1->Command(), TInfoScreen::Link3Target());
    // The log receives the mail targets with "mailto:" in lower case: replace swaps the
    // seven-character prefix before comparing.
    const QStringList opened = opener.opened(3);
    EXPECT_TRUE(opened.contains(TInfoScreen::Link1Target().replace(0, 7, QStringLiteral("mailto:"))))
        << opened.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(opened.contains(TInfoScreen::Link2Target().replace(0, 7, QStringLiteral("mailto:"))));
    EXPECT_TRUE(opened.contains(TInfoScreen::Link3Target()));
}

// Without a mouse: Tab reaches each link, Enter or Space opens it (and does
// not close the window as its "Ok" would); a screen reader finds a link
// named with its text whose action "press" opens it.
TEST_F(InfoScreenTest, TheLinksWorkFromTheKeyboardAndForAScreenReader)
{
    const FakeOpener opener(path(QStringLiteral("bin")));
    QList<QWidget *> reached;
    bool stillShown = true;
    QStringList names, roles, actions;
    showAndClose([&] {
        TInfoScreen *w = infoScreen();
        QApplication::setActiveWindow(w);
        w->Button1->setFocus();
        // Up to eight Tab presses from Ok, each time recording where the focus went; the loop
        // stops if no widget holds the focus.
        for (int i = 0; i < 8 && QApplication::focusWidget(); ++i) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &tab);
            reached << QApplication::focusWidget();
        }
        const struct {
            TInfoLinkLabel *link;
            int key;
        } presses[] = {{w->JvReversedLabel1, Qt::Key_Return}, {w->JvReversedLabel2, Qt::Key_Space}};
        for (const auto &p : presses) {
            p.link->setFocus();
            // The key press carries the text that key would type, and a release follows; the
            // window must still be visible after each link is opened.
            QKeyEvent down(QEvent::KeyPress, p.key, Qt::NoModifier, p.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
            QApplication::sendEvent(p.link, &down);
            QKeyEvent up(QEvent::KeyRelease, p.key, Qt::NoModifier);
            QApplication::sendEvent(p.link, &up);
            stillShown = stillShown && w->isVisible();
        }
        for (TInfoLinkLabel *link : {w->JvReversedLabel1, w->JvReversedLabel2, w->JvReversedLabel3}) {
            // Each link must show as an accessible object with a name, a role and a first action.
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(link);
            ASSERT_NE(a, nullptr);
            names << a->text(QAccessible::Name);
            roles << QString::number(int(a->role()));
            ASSERT_NE(a->actionInterface(), nullptr);
            actions << a->actionInterface()->actionNames().value(0);
        }
        // The screen reader's action opens the third.
        QAccessible::queryAccessibleInterface(w->JvReversedLabel3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    // An empty list means no widget had the focus at the start, which this platform does not
    // support.
    if (reached.isEmpty())
        GTEST_SKIP() << "no focus handling on this platform";
    EXPECT_TRUE(reached.contains(infoScreen()->JvReversedLabel1));
    EXPECT_TRUE(reached.contains(infoScreen()->JvReversedLabel2));
    EXPECT_TRUE(reached.contains(infoScreen()->JvReversedLabel3));
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pendrake-Team"), QStringLiteral("Highlighter-Team"), QStringLiteral("QScintilla")}));
    const QString link = QString::number(int(QAccessible::Link));
    EXPECT_EQ(roles, (QStringList{link, link, link}));
    const QString press = QAccessibleActionInterface::pressAction();
    EXPECT_EQ(actions, (QStringList{press, press, press}));
    QStringList opened = opener.opened(3);
    QStringList expected{TInfoScreen::Link1Target().replace(0, 7, QStringLiteral("mailto:")),
                         TInfoScreen::Link2Target().replace(0, 7, QStringLiteral("mailto:")), TInfoScreen::Link3Target()};
    // Both lists are sorted because each link starts its own opener process, and the order in
    // which their lines reach the log is not fixed.
    opened.sort();
    expected.sort();
    EXPECT_EQ(opened, expected);
}
