// Where the page tells its host the caret is: line and column as the
// editor counts them at that moment, however the caret or the text moved.

#include "PageFixture.h"

#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// Records every caret report and checks it against the editor's own count.
class CaretHost : public FakePageHost
{
public:
    void PageCaretMoved(TEd_Child *page, int line, int column) override
    {
        int l = 0, c = 0;
        EditorOps::caretLineColumn(page->SynEdit1, &l, &c);
        ++reports;
        last = {line, column};
        if (line != l + 1 || column != c + 1)
            wrong << QStringLiteral("%1:%2 reported, %3:%4 true").arg(line).arg(column).arg(l + 1).arg(c + 1);
    }
    int reports = 0;
    QPair<int, int> last;
    QStringList wrong;
};

class PageCaret : public PageTest
{
};

} // namespace

TEST_F(PageCaret, ReportsFollowKeysUndoAndChangesBeforeTheCaret)
{
    CaretHost host;
    TEd_Child page(&host);
    page.show();
    page.SynEdit1->setFocus();
    settle();
    type(&page, QString::fromUtf8("ab\xC3\xA4" "c"));
    settle();
    EXPECT_EQ(host.last, qMakePair(1, 5));
    key(&page, Qt::Key_Left);
    key(&page, Qt::Key_Return);
    type(&page, QStringLiteral("x"));
    settle();
    EXPECT_EQ(host.last, qMakePair(2, 2));
    const int before = host.reports;
    page.SynEdit1->undo();
    settle();
    EXPECT_GT(host.reports, before);
    int line = 0, index = 0;
    page.SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(host.last, qMakePair(line + 1, index + 1));
    EXPECT_NE(host.last, qMakePair(2, 2));
    EXPECT_TRUE(host.wrong.isEmpty()) << host.wrong.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(host.reports, 6);
}

// "äbc" with the caret behind "b" (byte 3, column 2); "ä" replaced by "xy"
// leaves the caret at byte 3, now behind the third character.
TEST_F(PageCaret, SamePositionAfterAChangeBeforeItIsCountedAnew)
{
    CaretHost host;
    TEd_Child page(&host);
    page.SynEdit1->setText(QString::fromUtf8("\xC3\xA4" "bc"));
    page.SynEdit1->SendScintilla(QsciScintilla::SCI_GOTOPOS, 3L);
    int line = -1, column = -1;
    page.CaretLineColumn(&line, &column);
    EXPECT_EQ(column, 2);
    page.SynEdit1->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, 0UL, 2L);
    page.SynEdit1->SendScintilla(QsciScintilla::SCI_REPLACETARGET, 2UL, "xy");
    ASSERT_EQ(page.SynEdit1->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), 3L);
    page.CaretLineColumn(&line, &column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 3);
    page.ReportCaret();
    EXPECT_EQ(host.last, qMakePair(1, 4));
    EXPECT_TRUE(host.wrong.isEmpty()) << host.wrong.join(QStringLiteral("; ")).toStdString();
}
