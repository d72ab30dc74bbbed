// The main window's status bar as the kit draws it: panel texts stay
// readable whatever the desktop font, hints never replace the panels, the
// hosted panel holds Num, Roll, Caps and the clock in that order, and a
// status refresh repaints only the panels whose text changed.

#include "base/SettingsStore.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/StatusTexts.h"
#include "shell/TForm1.h"
#include "shell/StartupLoader.h"
#include "shell/StatusBarController.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitStatusBar.h"

#include "PaintLog.h"
#include "FormTest.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class StatusPanels : public FormTest
{
protected:
    TKitStatusBar *bar() const { return partOf<TKitStatusBar>(*form, "KitStatusBar1"); }
    QLabel *label(const char *name) const { return partOf<QLabel>(*form, name); }
    // Lets the texts waiting for the bar's pace show and the pace pass after
    // them, so that the next text shows at once.
    void quietSpell() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !bar()->TextRepaintPending(); }, 2000));
        QTest::qWait(bar()->TextRepaintPace() + 20);
    }
    TKitInformationLabel *clock() const { return partOf<TKitInformationLabel>(*form, "KitInformationLabel1"); }

    // The names these tests give the window and the program folder.
    std::unique_ptr<TForm1> &form = form_;
    TempProgramDir &dir = dir_;
};

} // namespace

TEST_F(StatusPanels, EveryPanelTextFitsInsideItsFrame)
{
    const QStringList texts[4] = {
        {StatusTexts::stateText(PageState::New), StatusTexts::stateText(PageState::Saved),
         StatusTexts::stateText(PageState::Modified),
         StatusTexts::startText(0), StatusTexts::noPageText(0)},
        {StatusTexts::caretText(12345, 678), StatusTexts::startText(1)},
        {StatusTexts::foldText(50), StatusTexts::startText(2), StatusTexts::noPageText(2)},
        {StatusTexts::originText(0), StatusTexts::originText(1), StatusTexts::startText(3),
         StatusTexts::noPageText(3)},
    };
    const int designed[4] = {80, 150, 80, 70};
    ASSERT_EQ(bar()->Panels()->Count(), 5);
    for (int i = 0; i < 4; ++i) {
        const TKitStatusPanel *p = bar()->Panels()->GetItem(i);
        EXPECT_EQ(p->Text(), form->StatusPanelText(i));
        EXPECT_GE(p->Size(), designed[i]) << i;
        const int inside = p->Size() - 2 * p->Bevel()->BevelExtend();
        const QFontMetrics fm(p->Font());
        for (const QString &t : texts[i])
            EXPECT_GE(inside, fm.horizontalAdvance(t)) << "panel " << i << " cuts \"" << t.toStdString() << "\"";
    }
    EXPECT_EQ(bar()->Panels()->GetItem(0)->Alignment(), agCenter);
    EXPECT_EQ(bar()->height(), 19);
    EXPECT_FALSE(bar()->OldStyle());
}

TEST_F(StatusPanels, HintsOfCommandsDoNotHideThePanels)
{
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(bar()->isVisible());

    // Hovering a command with a hint sends its status tip to the window.
    QAction *newPage = form->action(QStringLiteral("Neue_Seite"));
    ASSERT_TRUE(newPage);
    newPage->setStatusTip(QStringLiteral("Neue Seite"));
    newPage->showStatusText(form.get());
    QApplication::processEvents();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FALSE(bar()->SimplePanel());
    EXPECT_TRUE(label("Panel4")->isVisible());
}

TEST_F(StatusPanels, TheHostedPanelHoldsNumRollCapsAndTheClock)
{
    form->resize(1000, 600);
    form->show();
    QApplication::processEvents();
    TKitStatusPanel *host = bar()->Panels()->GetItem(4);
    ASSERT_EQ(host->Style(), spPanel);
    ASSERT_NE(host->HostedPanel(), nullptr);
    EXPECT_EQ(label("Panel4")->parentWidget(), host->HostedPanel());
    EXPECT_EQ(clock()->parentWidget(), host->HostedPanel());
    const int num = label("Panel4")->geometry().left(), roll = label("Panel6")->geometry().left(),
              caps = label("Panel3")->geometry().left(), time = clock()->geometry().left();
    EXPECT_LT(num, roll);
    EXPECT_LT(roll, caps);
    EXPECT_LT(caps, time);
    EXPECT_EQ(clock()->width(), 70);
    EXPECT_GE(label("Panel4")->width(), 60);
    // The clock ends where the hosted panel ends, clear of the grip.
    EXPECT_EQ(clock()->geometry().right(), host->HostedPanel()->width() - 1);
    const QRect hosted = host->HostedPanel()->geometry();
    EXPECT_LE(hosted.right(), bar()->width() - 1 - 13);
}

TEST_F(StatusPanels, ARefreshRepaintsOnlyThePanelsThatChanged)
{
    form->show();
    TEd_Child *page = form->NewChild(QStringLiteral("a.scp"));
    ASSERT_TRUE(page);
    form->statusBar()->Statusbar_AktExecute();
    QApplication::processEvents();
    PaintLog log;
    bar()->installEventFilter(&log);

    form->statusBar()->Statusbar_AktExecute();  // nothing changed
    QApplication::processEvents();
    EXPECT_TRUE(log.rects.isEmpty());

    quietSpell();
    page->MarkModified();  // panel 0 only
    QApplication::processEvents();
    const TKitRect area = bar()->StoredPanelArea();
    EXPECT_EQ(form->StatusPanelText(0), QString::fromUtf8("Verändert"));
    EXPECT_EQ(log.rects, QList<QRect>{bar()->PanelRect(0, area).ToQRect()});
}

// Once the last page is gone and a new one opens at the position the panel
// showed before, the panel shows that position again, not the text for no
// page; a typed key repaints the caret panel once, with the new position.
TEST_F(StatusPanels, TheCaretPanelFollowsPagesThatCloseAndOpenAndTypedKeys)
{
    form->show();
    TEd_Child *first = form->NewChild(QStringLiteral("a.scp"));
    ASSERT_TRUE(first);
    QApplication::processEvents();
    EXPECT_EQ(form->StatusPanelText(1), StatusTexts::caretText(1, 1));
    ASSERT_TRUE(first->close());
    QApplication::processEvents();
    EXPECT_EQ(form->StatusPanelText(1), StatusTexts::noPageText(1));

    TEd_Child *page = form->NewChild(QStringLiteral("b.scp"));
    ASSERT_TRUE(page);
    page->SynEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->StatusPanelText(1), StatusTexts::caretText(1, 1));

    quietSpell();
    PaintLog log;
    bar()->installEventFilter(&log);
    // From before the key that shows at once: the ones after it wait at
    // least the pace from here.
    QElapsedTimer t;
    t.start();
    QTest::keyClick(page->SynEdit1, Qt::Key_X);
    QApplication::processEvents();
    EXPECT_EQ(form->StatusPanelText(1), StatusTexts::caretText(1, 2));
    const TKitRect area = bar()->StoredPanelArea();
    const QRect caretPanel = bar()->PanelRect(1, area).ToQRect();
    const auto caretPaints = [&] {
        int n = 0;
        for (const QRect &r : log.rects)
            n += r.intersects(caretPanel);
        return n;
    };
    EXPECT_EQ(caretPaints(), 1) << log.count();

    // Keys in quick succession: the text follows each at once, the panel
    // shows the last one once the pace has passed.
    log.rects.clear();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(page->SynEdit1, Qt::Key_X);
        QApplication::processEvents();
        EXPECT_EQ(form->StatusPanelText(1), StatusTexts::caretText(1, 3 + i));
    }
    if (t.elapsed() < bar()->TextRepaintPace()) {
        EXPECT_EQ(caretPaints(), 0);
    }
    quietSpell();
    EXPECT_EQ(caretPaints(), 1);
    EXPECT_FALSE(bar()->TextRepaintPending());
}
