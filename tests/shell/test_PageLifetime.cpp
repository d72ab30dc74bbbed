// A closed page leaves nothing behind: its editor, lexer, completion, macro
// recorder, gutter, section-tree nodes, recovery slot and accessible
// interfaces go with it, and a
// day of opening and closing scripts ends with the same objects under the
// main window as it began.

#include "TestSupport.h"

#include "base/SettingsStore.h"
#include "editor/Completion.h"
#include "editor/MacroRecorder.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/RecoveryController.h"
#include "shell/TForm1.h"
#include "shell/SidePanelController.h"
#include "shell/DocumentController.h"

#include <QAccessible>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <Qsci/qscilexer.h>

#include <gtest/gtest.h>

namespace {

// How many objects of each class (and name) live under the windows and
// the application.
void countTree(const QObject *o, QMap<QString, int> &m)
{
    ++m[QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName()];
    for (const QObject *c : o->children())
        countTree(c, m);
}

QMap<QString, int> census()
{
    QMap<QString, int> m;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->parent())
            countTree(w, m);
    }
    countTree(qApp, m);
    return m;
}

QString differences(const QMap<QString, int> &before, const QMap<QString, int> &after)
{
    QString out;
    QMap<QString, int> all = before;
    all.insert(after);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (before.value(it.key()) != after.value(it.key()))
            out += QStringLiteral("%1: %2 -> %3\n").arg(it.key()).arg(before.value(it.key())).arg(after.value(it.key()));
    }
    return out;
}

class PageLifetime : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        setUpSettings()->Objins = true;   // the section tree is built for every page
        // ... that "Code Explorer" shows (a hidden tree catches up when it shows)
        part<QTabWidget>("PageControl_Inspector")->setCurrentWidget(part<QPushButton>("SpeedButton5")->parentWidget());
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "[ITEMDEF i_" + QByteArray::number(i) + "]\r\nNAME=Ding " + QByteArray::number(i)
                    + "\r\nIF <SRC.ISGM>\r\n\tSAY hallo\r\nENDIF\r\n\r\n[DEFNAME d_" + QByteArray::number(i)
                    + "]\r\nd_x 1\r\n";
        text += "[EOF]\r\n";
        file_ = write(QStringLiteral("gross.scp"), text);
    }
    // Opens the script, works with the page a little (paint, tree, folds),
    // and closes it with "Seite Schließen".
    void cycle()
    {
        TEd_Child *p = open(file_);
        ASSERT_NE(p, nullptr);
        p->SynEdit1->repaint();
        form_->sidePanel()->BuildSectionTree();
        settle();
        TriggerCommand(*form_, "Close_Seite");
        settle();
    }

    QString file_;
};

} // namespace

TEST_F(PageLifetime, EverythingAPageMadeGoesWithIt)
{
    TEd_Child *p = open(file_);
    ASSERT_NE(p, nullptr);
    p->SynEdit1->repaint();
    form_->sidePanel()->BuildSectionTree();
    settle();
    ASSERT_GT(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    // A snapshot slot is taken for the page, and an assistive tool has
    // asked for the editor's and the page's accessible interfaces.
    form_->recovery()->SnapshotPage(p, true);
    QAccessibleInterface *editorAccess = QAccessible::queryAccessibleInterface(p->SynEdit1);
    QAccessibleInterface *pageAccess = QAccessible::queryAccessibleInterface(p);
    ASSERT_NE(editorAccess, nullptr);
    ASSERT_NE(pageAccess, nullptr);
    const QAccessible::Id editorAccessId = QAccessible::uniqueId(editorAccess);
    const QAccessible::Id pageAccessId = QAccessible::uniqueId(pageAccess);

    QPointer<TEd_Child> page = p;
    QPointer<QObject> editor = p->SynEdit1;
    QPointer<QObject> lexer = p->SynEdit1->lexer();
    QPointer<QObject> completion = CompletionOf(p);
    QPointer<QObject> macro = p->findChild<TSynMacroRecorder *>();
    QPointer<QObject> treeNodes = p->findChild<QObject *>(QStringLiteral("PageSectionNodes"));
    QPointer<QObject> folds = p->findChild<QObject *>(QStringLiteral("PageFolds"));
    QList<QPointer<QObject>> hints;
    for (QObject *h : p->HintProposals)
        hints << h;
    ASSERT_TRUE(lexer);
    ASSERT_TRUE(completion);
    ASSERT_TRUE(macro);
    ASSERT_TRUE(treeNodes);
    ASSERT_TRUE(folds);
    ASSERT_TRUE(form_->recovery()->hasSlot(p));

    TriggerCommand(*form_, "Close_Seite");
    settle();

    EXPECT_FALSE(page);
    EXPECT_FALSE(editor);
    EXPECT_FALSE(lexer);
    EXPECT_FALSE(completion);
    EXPECT_FALSE(macro);
    EXPECT_FALSE(treeNodes);
    EXPECT_FALSE(folds);
    for (const auto &h : hints)
        EXPECT_FALSE(h);
    EXPECT_EQ(form_->recovery()->slotCount(), 0);
    EXPECT_EQ(QAccessible::accessibleInterface(editorAccessId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(pageAccessId), nullptr);
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    EXPECT_TRUE(form_->Pages().isEmpty());
}

TEST_F(PageLifetime, ManyOpenAndCloseCyclesEndWhereTheyBegan)
{
    // The recent-files list fills up to its ten entries first; from then on
    // nothing may pile up.
    for (int i = 0; i < 10; ++i)
        cycle();
    const QMap<QString, int> before = census();
    for (int i = 0; i < 10; ++i)
        cycle();
    EXPECT_EQ(differences(before, census()), QString());
    EXPECT_EQ(form_->documents()->recentFiles().size(), 10);
}
