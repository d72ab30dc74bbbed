// The controllers of the main window built without it: each gets only the
// few parts it works with (the list of pages, the index of parts, the
// progress panel, sibling controllers), so a test can make them on a plain
// widget and watch what they do.

#include "TestSupport.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandController.h"
#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/FoldJobController.h"
#include "shell/PageList.h"
#include "shell/ProgressPanelController.h"
#include "shell/WindowParts.h"

#include <QAction>
#include <QHash>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// An index of parts and commands kept in two tables.
class FakeIndex : public TPartIndex
{
public:
    void addPart(QObject *part) override { parts.insert(part->objectName(), part); }
    QObject *part(const QString &name) const override { return parts.value(name).data(); }
    QAction *action(const QString &name) const override { return actions.value(name); }

    QHash<QString, QPointer<QObject>> parts;
    QHash<QString, QAction *> actions;
};

// The pages of the test's own page area; the active one is the area's.
class AreaPages : public TPageList
{
public:
    explicit AreaPages(QMdiArea *area) : area_(area) {}
    TEd_Child *ActiveChild() const override { return qobject_cast<TEd_Child *>(area_->activeSubWindow()); }
    QList<TEd_Child *> Pages() const override
    {
        QList<TEd_Child *> out;
        for (QMdiSubWindow *w : area_->subWindowList())
            out << qobject_cast<TEd_Child *>(w);
        return out;
    }
    void activate(TEd_Child *page) override { area_->setActiveSubWindow(page); }

private:
    QMdiArea *area_;
};

class ControllersAlone : public PageTest
{
protected:
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    FakeIndex index;
};

} // namespace

// The error list needs no window: a line opens its panel and checks its
// view command, a finding "Zeile %d:" moves the active page's caret.
TEST_F(ControllersAlone, ErrorListWithTheListOfPagesAndAnIndex)
{
    AreaPages pages(area());
    QAction view;
    view.setCheckable(true);
    index.actions.insert(QStringLiteral("ShowErrLog"), &view);
    TErrorListController errors(&window, index, pages, layout);
    window.show();
    ASSERT_NE(index.part(QStringLiteral("ErrLog")), nullptr);
    EXPECT_FALSE(errors.isShown());

    TEd_Child *p = newPage(QStringLiteral("a.scp"));
    p->SynEdit1->setText(QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    errors.addLine(QStringLiteral("Zeile 3: fehlerhafte IF Konstruktion - x"));
    EXPECT_TRUE(errors.isShown());
    EXPECT_TRUE(view.isChecked());

    auto *list = qobject_cast<QListWidget *>(index.part(QStringLiteral("ErrLog")));
    list->setCurrentRow(0);
    errors.ErrLogDblClick();
    int line = -1, column = -1;
    p->SynEdit1->getCursorPosition(&line, &column);
    EXPECT_EQ(line, 2);

    errors.SpeedButton1Click();
    EXPECT_FALSE(errors.isShown());
    EXPECT_FALSE(view.isChecked());
}

// A long job shows on the progress panel it is given, locks the window
// through its signal, and "Abbrechen" reaches the job's token.
TEST_F(ControllersAlone, JobsWithTheirProgressPanelAndErrorList)
{
    AreaPages pages(area());
    TProgressPanelController progress(&window);
    TErrorListController errors(&window, index, pages, layout);
    TFoldJobController jobs(&window, pages, progress, &errors, nullptr, nullptr);
    progress.hidePanel();
    window.show();
    errors.addLine(QStringLiteral("alt"));
    QSignalSpy locks(&jobs, &TFoldJobController::locksChanged);

    TPageJob job;
    job.title = QStringLiteral("Prüfe Script a.scp");
    job.lineCount = 11;
    job.clearsErrors = true;
    job.locksTabs = true;
    job.cancel = std::make_shared<TCancelToken>();
    jobs.JobStarted(nullptr, job);
    EXPECT_TRUE(progress.isShown());
    EXPECT_TRUE(jobs.JobRunning());
    EXPECT_TRUE(jobs.JobLocksWindow());
    EXPECT_TRUE(jobs.JobLocksTabs());
    EXPECT_EQ(progress.maximum(), 10);
    EXPECT_EQ(errors.lineCount(), 0);
    EXPECT_EQ(locks.size(), 1);

    jobs.StopJob();
    EXPECT_TRUE(job.cancel->cancelled());
    jobs.JobFinished(nullptr);
    EXPECT_FALSE(progress.isShown());
    EXPECT_FALSE(jobs.JobLocksWindow());
    EXPECT_EQ(locks.size(), 2);
}

// The documents and the commands on a plain widget: "Neue Seite" from the
// table makes a page, and the enabling follows the pages the documents
// hold.
TEST_F(ControllersAlone, DocumentsAndCommandsOnAPlainWidget)
{
    TSettingsStore settings;
    TCommandController commands(&window, settings);
    TDocumentController documents(&window, commands, settings);
    documents.buildPageArea(layout);
    TCommandOwners owners;
    owners.window = &window;
    owners.documents = &documents;
    commands.createCommands(owners);
    documents.setupDocuments({});
    commands.setupEnabling();
    window.show();

    QAction *save = commands.action(QStringLiteral("Save_File"));
    ASSERT_NE(save, nullptr);
    commands.updateActions();
    EXPECT_FALSE(save->isEnabled());

    commands.action(QStringLiteral("Neue_Seite"))->trigger();
    ASSERT_EQ(documents.Pages().size(), 1);
    EXPECT_EQ(documents.ActiveChild(), documents.Pages().first());
    EXPECT_EQ(documents.ActiveChild()->Caption(), QStringLiteral("unbekannt.scp"));
    commands.updateActions();
    EXPECT_TRUE(save->isEnabled());
    commands.stop();
}
