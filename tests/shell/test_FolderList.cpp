// The file browser's folder list shows the folder it starts in, even though
// the folder model reads the folders in the background.

#include "shell/SidePanelController.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/StartupLoader.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileSystemModel>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

TEST(FolderList, StartFolderIsSelectedAndScrolledIntoView)
{
    TempProgramDir dir;
    // Deep enough that the folder cannot be in view without scrolling.
    const QString deep = dir.path() + QStringLiteral("/a/b/c/d/e/f/g/h/skripte");
    ASSERT_TRUE(QDir().mkpath(deep));

    TestServices services;
    auto form = std::make_unique<TForm1>(services.settings, services.language);
    auto *tree = qobject_cast<QTreeView *>(form->ownObject(QStringLiteral("JvDirectoryListBox1")));
    ASSERT_NE(tree, nullptr);
    auto *folders = qobject_cast<QFileSystemModel *>(tree->model());
    ASSERT_NE(folders, nullptr);
    QStringList loaded;
    QObject::connect(folders, &QFileSystemModel::directoryLoaded,
                     [&loaded](const QString &path) { loaded << QDir::cleanPath(path); });
    form->loader()->timer()->stop();
    form->resize(717, 550);
    form->sidePanel()->setBrowserDir(deep);
    form->show();

    auto inView = [&] {
        const QModelIndex cur = tree->currentIndex();
        if (!cur.isValid() || folders->filePath(cur) != QDir(deep).absolutePath())
            return false;
        const QRect r = tree->visualRect(cur);
        // Deep folders may sit right of the column; only the rows count here.
        return r.height() > 0 && r.top() >= 0 && r.top() < tree->viewport()->height();
    };
    // The model reads in a thread: wait (bounded) until every folder on the
    // way has been read, since each read moves the rows below it.
    QStringList ancestors;
    for (QDir d(deep); ; ) {
        ancestors << QDir::cleanPath(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    auto allLoaded = [&] {
        for (const QString &a : ancestors.mid(1))
            if (!loaded.contains(a))
                return false;
        return true;
    };
    QDeadlineTimer deadline(10000);
    while (!allLoaded() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(allLoaded()) << loaded.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(inView()) << tree->visualRect(tree->currentIndex()).top();
}
