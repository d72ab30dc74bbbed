// The progress panel of the main window: it stays in the middle of the
// window whatever its size, over the pages.

#include "shell/StartupLoader.h"
#include "shell/ProgressPanelController.h"
#include "shell/TForm1.h"

#include "FormTest.h"

#include <QAction>
#include <QFrame>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
class ProgressPanel : public FormTest
{
};
} // namespace

TEST_F(ProgressPanel, StaysInTheMiddleOfTheWindow)
{
    QFrame *panel = part<QFrame>("StartPanel");
    ASSERT_TRUE(panel);
    panel->show();
    // Odd sizes: the halves are rounded toward zero.
    for (const QSize size : {QSize(900, 640), QSize(701, 533), QSize(717, 550)}) {
        form_->resize(size);
        settle();
        const QSize outer = form_->frameGeometry().size();
        EXPECT_EQ(panel->pos(), QPoint(outer.width() / 2 - panel->width() / 2, outer.height() / 2 - panel->height() / 2))
            << size.width() << "x" << size.height();
        EXPECT_EQ(panel->size(), QSize(353, 137));
    }
}

// The panel shows over the client area (pages, side panel, status bar) as
// the window starts and whenever it shows again; the window's other
// children (commands, controllers, dialogs) are stacked below that area.
TEST_F(ProgressPanel, ShowsOverThePagesThatStandAboveTheOtherChildren)
{
    const auto onTop = [](QWidget &window, QWidget *panel) {
        QWidget *at = window.childAt(panel->geometry().center());
        return at && (at == panel || panel->isAncestorOf(at));
    };
    {
        TForm1 starting(host_.SettingsStore(), host_.Language());
        starting.loader()->timer()->stop();
        starting.show();
        settle();
        QFrame *panel = partOf<QFrame>(starting, "StartPanel");
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->isVisibleTo(&starting));
        EXPECT_TRUE(onTop(starting, panel));
    }
    QFrame *panel = part<QFrame>("StartPanel");
    form_->progressPanel()->showPanel();
    settle();
    EXPECT_TRUE(onTop(*form_, panel));

    const QObjectList &children = form_->children();
    const qsizetype client = children.indexOf(form_->centralWidget());
    ASSERT_GE(client, 0);
    for (qsizetype i = client + 1; i < children.size(); ++i)
        EXPECT_FALSE(qobject_cast<QAction *>(children.at(i))) << qPrintable(children.at(i)->objectName());
}
