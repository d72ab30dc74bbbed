#include "language/FileListBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList shown(const TFileListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, 0)).toString();
    return out;
}

// Waits until `done` holds or two seconds have passed.
template <class F>
bool waitFor(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QTest::qWait(10);
    return done();
}

TEST(FileListModel, WildcardPatterns)
{
    struct Row {
        const char *name, *pattern;
        bool match;
    } rows[] = {
        {"a.scp", "*.scp", true},     {"A.SCP", "*.scp", true},  {"a.scpx", "*.scp", false},
        {"scp", "*.scp", false},      {"ab.txt", "a?.txt", true}, {"a.txt", "a?.txt", false},
        {"noext", "*", true},         {"x.y.scp", "*.*", true},  {"Größe.scp", "GRÖSSE.scp", false},
        {"größe.scp", "GRÖßE.*", true}, {"aXbXc", "a*b*c", true}, {"aXbXd", "a*b*c", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TFileListModel::matchesPattern(QString::fromUtf8(r.name), QString::fromUtf8(r.pattern)), r.match)
            << r.name << " ~ " << r.pattern;
}

TEST(FileListModel, ListsMatchingFilesSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    for (const char *n : {"b.scp", "A.txt", "c.SCP", "d.dat", ".hidden.scp", "a.scp"})
        touch(dir.filePath(QString::fromUtf8(n)));
    QDir(dir.path()).mkdir(QStringLiteral("folder.scp"));
    QFile::link(dir.filePath(QStringLiteral("b.scp")), dir.filePath(QStringLiteral("link.scp")));
    QFile::link(dir.filePath(QStringLiteral("folder.scp")), dir.filePath(QStringLiteral("dirlink.scp")));

    TFileListModel m;
    m.setNameFilters({QStringLiteral("*.scp"), QStringLiteral("*.txt")});
    m.setRootPath(dir.path());
    EXPECT_EQ(shown(m), (QStringList{QStringLiteral("a.scp"), QStringLiteral("A.txt"), QStringLiteral("b.scp"),
                                     QStringLiteral("c.SCP"), QStringLiteral("link.scp")}));
    const QModelIndex i = m.index(dir.filePath(QStringLiteral("b.scp")));
    ASSERT_TRUE(i.isValid());
    EXPECT_EQ(m.filePath(i), dir.filePath(QStringLiteral("b.scp")));
    EXPECT_FALSE(m.index(dir.filePath(QStringLiteral("d.dat"))).isValid());

    m.setNameFilters({QStringLiteral("*.dat")});
    EXPECT_EQ(shown(m), QStringList{QStringLiteral("d.dat")});
}

TEST(FileListModel, HandsOutRowsInChunks)
{
    QTemporaryDir dir;
    const int n = TFileListModel::Chunk * 2 + 7;
    for (int i = 0; i < n; ++i)
        touch(dir.filePath(QStringLiteral("f%1.scp").arg(i, 5, 10, QLatin1Char('0'))));
    TFileListModel m;
    m.setRootPath(dir.path());
    EXPECT_EQ(m.fileCount(), n);
    EXPECT_EQ(m.rowCount(), TFileListModel::Chunk);
    ASSERT_TRUE(m.canFetchMore(QModelIndex()));
    m.fetchMore(QModelIndex());
    EXPECT_EQ(m.rowCount(), TFileListModel::Chunk * 2);
    // Asking for a file beyond the fetched rows fetches up to it.
    const QModelIndex last = m.index(dir.filePath(QStringLiteral("f%1.scp").arg(n - 1, 5, 10, QLatin1Char('0'))));
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.row(), n - 1);
    EXPECT_EQ(m.rowCount(), n);
    EXPECT_FALSE(m.canFetchMore(QModelIndex()));
}

// A file that comes or goes among the rows the view has keeps the view's
// number of rows while more are still to fetch; the list stays in order.
TEST(FileListModel, ChangesAmongFetchedRowsKeepTheRowCount)
{
    QTemporaryDir dir;
    const int n = TFileListModel::Chunk + 50;
    for (int i = 0; i < n; ++i)
        touch(dir.filePath(QStringLiteral("m%1.scp").arg(i, 5, 10, QLatin1Char('0'))));
    TFileListModel m;
    m.setRootPath(dir.path());
    ASSERT_EQ(m.rowCount(), TFileListModel::Chunk);
    touch(dir.filePath(QStringLiteral("a.scp")));
    touch(dir.filePath(QStringLiteral("z.scp")));   // beyond the fetched rows
    ASSERT_TRUE(waitFor([&] { return m.fileCount() == n + 2; }));
    EXPECT_EQ(m.rowCount(), TFileListModel::Chunk);
    EXPECT_EQ(shown(m).value(0), QStringLiteral("a.scp"));
    EXPECT_EQ(shown(m).value(1), QStringLiteral("m00000.scp"));
    QFile::remove(dir.filePath(QStringLiteral("m00000.scp")));
    ASSERT_TRUE(waitFor([&] { return m.fileCount() == n + 1; }));
    EXPECT_EQ(m.rowCount(), TFileListModel::Chunk);
    EXPECT_EQ(shown(m).value(1), QStringLiteral("m00001.scp"));
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
    const QStringList all = shown(m);
    ASSERT_EQ(all.size(), n + 1);
    EXPECT_EQ(all.last(), QStringLiteral("z.scp"));
    QStringList sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(all, sorted);
}

TEST(FileListModel, FollowsCreatedDeletedAndRenamedFiles)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("b.scp")));
    touch(dir.filePath(QStringLiteral("d.scp")));
    TFileListModel m;
    m.setNameFilters({QStringLiteral("*.scp")});
    m.setRootPath(dir.path());
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);

    touch(dir.filePath(QStringLiteral("c.scp")));
    touch(dir.filePath(QStringLiteral("ignored.txt")));
    QDir(dir.path()).mkdir(QStringLiteral("sub.scp"));
    ASSERT_TRUE(waitFor([&] { return m.rowCount() == 3; }));
    EXPECT_EQ(shown(m), (QStringList{QStringLiteral("b.scp"), QStringLiteral("c.scp"), QStringLiteral("d.scp")}));

    QFile::remove(dir.filePath(QStringLiteral("b.scp")));
    QFile::rename(dir.filePath(QStringLiteral("d.scp")), dir.filePath(QStringLiteral("a.scp")));
    ASSERT_TRUE(waitFor([&] { return shown(m).value(0) == QLatin1String("a.scp") && m.rowCount() == 2; }));
    EXPECT_EQ(shown(m), (QStringList{QStringLiteral("a.scp"), QStringLiteral("c.scp")}));
#ifdef Q_OS_LINUX
    // Each change touched its own row; the list was not built anew.
    EXPECT_EQ(resets.count(), 0);
#endif
}

TEST(FileListModel, RemoveAndRenameRowsKeepTheOrder)
{
    QTemporaryDir dir;
    for (const char *n : {"a.scp", "b.scp", "c.scp"})
        touch(dir.filePath(QString::fromUtf8(n)));
    TFileListModel m;
    m.setRootPath(dir.path());
    m.renameRow(0, QStringLiteral("z.scp"));   // the list only, not the disk
    EXPECT_EQ(shown(m), (QStringList{QStringLiteral("b.scp"), QStringLiteral("c.scp"), QStringLiteral("z.scp")}));
    m.removeRow(1);
    EXPECT_EQ(shown(m), (QStringList{QStringLiteral("b.scp"), QStringLiteral("z.scp")}));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("c.scp"))));
}

TEST(FileListModel, MissingFolderListsNothing)
{
    TFileListModel m;
    m.setRootPath(QStringLiteral("/nonexistent/folder/of/pendrake"));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.index(QStringLiteral("/nonexistent/folder/of/pendrake/a.scp")).isValid());
}

} // namespace

namespace {

// A folder of `n` scripts m00000.scp ... for the shift tests.
void fill(const QTemporaryDir &dir, int n)
{
    for (int i = 0; i < n; ++i)
        touch(dir.filePath(QStringLiteral("m%1.scp").arg(i, 5, 10, QLatin1Char('0'))));
}

// What the screen shows of a window (its backing store, not a fresh paint).
QImage onScreen(QWidget &w)
{
    return QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage();
}

// Collects the regions painted in a widget.
class PaintRecorder : public QObject
{
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

} // namespace

// A name that comes or goes among the fetched rows while more are to fetch
// moves the rows after it in place; indexes held on those rows (the
// current file, a selection) make it a row removed and one inserted, so
// that they follow their files.
TEST(FileListModel, ShiftsAmongFetchedRowsKeepHeldIndexesOnTheirFiles)
{
    QTemporaryDir dir;
    fill(dir, TFileListModel::Chunk + 50);
    TFileListModel m;
    m.setRootPath(dir.path());
    QSignalSpy shifts(&m, &TFileListModel::rowsAboutToShift);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    const int last = TFileListModel::Chunk - 1;

    touch(dir.filePath(QStringLiteral("a.scp")));
    ASSERT_TRUE(waitFor([&] { return shifts.count() == 1; }));
    EXPECT_EQ(shifts.at(0), (QList<QVariant>{0, last, 1}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), last);
    EXPECT_EQ(inserted.count() + removed.count(), 0);
    EXPECT_EQ(shown(m).mid(0, 2), (QStringList{QStringLiteral("a.scp"), QStringLiteral("m00000.scp")}));

    // Held on m00004 (row 5): a name before it moves it down, one that goes moves it up.
    QPersistentModelIndex held = m.index(dir.filePath(QStringLiteral("m00004.scp")));
    ASSERT_EQ(held.row(), 5);
    touch(dir.filePath(QStringLiteral("b.scp")));
    ASSERT_TRUE(waitFor([&] { return inserted.count() == 1; }));
    EXPECT_EQ(held.row(), 6);
    EXPECT_EQ(m.fileName(held), QStringLiteral("m00004.scp"));
    QFile::remove(dir.filePath(QStringLiteral("a.scp")));
    ASSERT_TRUE(waitFor([&] { return removed.count() == 2; }));   // a.scp, and the traded last row
    EXPECT_EQ(held.row(), 5);
    EXPECT_EQ(m.fileName(held), QStringLiteral("m00004.scp"));
    EXPECT_EQ(m.rowCount(), TFileListModel::Chunk);
    // One after the held row does not touch it.
    // Rows now: b.scp, m00000 ... (m00010 on row 11).
    QFile::remove(dir.filePath(QStringLiteral("m00010.scp")));
    ASSERT_TRUE(waitFor([&] { return shifts.count() == 2; }));
    EXPECT_EQ(shifts.at(1), (QList<QVariant>{11, last, -1}));
    EXPECT_EQ(held.row(), 5);
    EXPECT_EQ(shown(m).value(11), QStringLiteral("m00011.scp"));
    EXPECT_EQ(shown(m).value(last), QStringLiteral("m%1.scp").arg(last, 5, 10, QLatin1Char('0')));
}

// The view moves the shown rows' pixels and paints only the row that came
// in: what it shows is what a view opened afresh on the folder shows.
TEST(FileListView, AFileComingOrGoingPaintsOneRowAndShowsTheFreshList)
{
    auto open = [](const QTemporaryDir &dir, TFileListModel &m, TFileListView &v, int scrolled) {
        m.setFileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        m.setRootPath(dir.path());
        v.setUniformItemSizes(true);
        // As in the main window, where the editor has the focus: the list
        // has no current row of its own (one would make every shift below
        // it a row removed and inserted), and the two windows compared
        // look alike.
        v.setFocusPolicy(Qt::NoFocus);
        v.setModel(&m);
        v.resize(220, 300);
        v.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
        v.verticalScrollBar()->setValue(scrolled);
        // The mouse away from the list: a hovered row is held too.
        QCursor::setPos(v.geometry().bottomRight() + QPoint(200, 200));
        QTest::qWait(50);
    };
    for (const int scrolled : {0, 7}) {
        SCOPED_TRACE(scrolled);
        QTemporaryDir dir;
        fill(dir, TFileListModel::Chunk + 50);
        const QString first = dir.filePath(QStringLiteral("m%1.scp").arg(TFileListModel::Chunk, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::rename(first, first.chopped(4) + QStringLiteral(" mit einem Namen, breiter als die Liste.scp")));
        TFileListModel m;
        TFileListView v;
        open(dir, m, v, scrolled);
        const int rowHeight = v.visualRect(m.index(0, 0)).height();
        PaintRecorder paints;
        v.viewport()->installEventFilter(&paints);
        // The rows are measured by the last fetched one: the long name
        // beyond them that slides in and out changes every row's size, and
        // the list is laid out again.
        const struct {
            const char *name;
            bool create;
            bool oneRow;
        } steps[] = {{"a.scp", true, true},
                     {"m00009.scp", false, true},
                     {"m00020.scp", false, false},   // the long name comes in
                     {"m00015x.scp", true, false},   // and goes again
                     {"m00030.scp", false, false},   // in again
                     {"m00031.scp", false, false},   // out, towards the end
                     {"m00032.scp", false, true}};
        for (const auto &step : steps) {
            SCOPED_TRACE(step.name);
            const QString path = dir.filePath(QString::fromLatin1(step.name));
            const int files = m.fileCount() + (step.create ? 1 : -1);
            paints.painted = QRegion();
            if (step.create)
                touch(path);
            else
                QFile::remove(path);
            ASSERT_TRUE(waitFor([&] { return m.fileCount() == files; }));
            QTest::qWait(50);
            if (step.oneRow) {
                EXPECT_LE(paints.painted.boundingRect().height(), rowHeight);
            }
            TFileListModel freshModel;
            TFileListView fresh;
            open(dir, freshModel, fresh, scrolled);
            EXPECT_EQ(onScreen(v), onScreen(fresh));
        }
    }
}
