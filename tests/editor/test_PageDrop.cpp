// Text dropped with the mouse on a page without the main window.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class PageDrop : public PageTest
{
};

} // namespace

// Text dropped on the editor changes the script without a key press; the
// page must still count as modified, or closing it would not ask.
TEST_F(PageDrop, TextDroppedWithTheMouseMarksThePageModified)
{
    TEd_Child *p = newPage("a");
    p->SetFileName(QStringLiteral("a"));
    p->SetText(QStringLiteral("[FUNCTION f]\r\nRETURN 1\r\n"));
    p->SetState(PageState::Saved);
    p->UpdateCaption();
    settle();
    QMimeData md;
    md.setText(QStringLiteral("SRC.SAY Hallo"));
    QWidget *vp = p->SynEdit1->viewport();
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(at, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    settle();
    ASSERT_TRUE(p->Text().contains(QStringLiteral("SRC.SAY Hallo")));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_EQ(p->Caption(), QStringLiteral("a*"));

    // Loading a file is no edit, also right after such a drop.
    p->SetState(PageState::Saved);
    p->UpdateCaption();
    p->SetText(QStringLiteral("x"));
    EXPECT_EQ(p->State(), PageState::Saved);
    p->SetState(PageState::Saved);
}
