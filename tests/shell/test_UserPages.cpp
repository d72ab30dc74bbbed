// Pages as a user drives them: window states and the tab bar (text dropped
// on a page: tests/editor/test_PageDrop.cpp).

#include "FormTest.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/WineRegistry.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserPages : public FormTest
{
};

TEST_F(UserPages, MinimisedPagesStayMinimisedUntilTheirTabIsChosen)
{
    TEd_Child *a = form_->NewChild("a");
    TEd_Child *b = form_->NewChild("b");
    settle();
    ASSERT_EQ(form_->ActiveChild(), b);
    b->showMinimized();
    settle();
    EXPECT_TRUE(b->isMinimized());
    a->showMinimized();
    settle();
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized());
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);

    // Choosing the other tab restores its page ...
    TMDITab *bar = part<TMDITab>("MDITab1");
    const int other = bar->TabIndex() == 0 ? 1 : 0;
    bar->setCurrentIndex(other);
    settle();
    EXPECT_FALSE(bar->Forms(other)->isMinimized());
    // ... and a click on the selected tab of a minimised page does too.
    TEd_Child *cur = bar->Forms(other);
    cur->showMinimized();
    settle();
    ASSERT_TRUE(cur->isMinimized());
    ASSERT_EQ(bar->TabIndex(), other);
    emit bar->tabBarClicked(other);
    settle();
    EXPECT_FALSE(cur->isMinimized());
    EXPECT_EQ(part<QMdiArea>("MdiArea")->activeSubWindow(), cur);
}

} // namespace
