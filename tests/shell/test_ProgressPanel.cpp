// The progress panel of the main window: it stays in the middle of the
// window whatever its size.

#include "shell/TForm1.h"

#include "FormTest.h"

#include <QFrame>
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
