#pragma once
// The main window's hidden file list box (JvFileListBox2): lists the files
// of one folder that match a mask, sorted by name without regard to case.
// The template loader uses it first, the profile loader then lists the
// profiles with it and leaves it on the profile folder with the mask
// "*.profil"; the profile editor takes the profile folder from its
// directory.

#include <QAbstractListModel>
#include <QFile>
#include <QIcon>
#include <QList>
#include <QListView>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

class TFileListBox : public QObject
{
    Q_OBJECT
public:
    explicit TFileListBox(QObject *parent = nullptr);

    QString Mask() const { return mask_; }
    void setMask(const QString &mask);
    QString Directory() const { return dir_; }
    void setDirectory(const QString &dir);
    // Lists the folder again.
    void Update();

    const QStringList &Items() const { return items_; }
    int Count() const { return int(items_.size()); }

private:
    QString mask_ = QStringLiteral("*.*");
    QString dir_;
    QStringList items_;
};

// The file browser's list (JvFileListBox1): the files of one folder that
// match a mask, sorted by name without regard to case.  The names are read
// once with the folder's own entry types (no per-file look-ups), the view
// gets them in chunks as it scrolls, and the folder is watched: on Linux
// each created, deleted or renamed name is put in or taken out by itself;
// elsewhere a change reads the folder again after a short pause.
//
// While the view has not fetched every row, a name that comes or goes among
// the fetched rows moves the rows after it by one and keeps the number of
// rows.  When no persistent index (current file, selection, hover) lies
// there, this is told as rowsAboutToShift() and then dataChanged() over the
// moved rows, which TFileListView answers by moving the pixels of the rows
// and painting the one row that is new; otherwise as a row removed and one
// inserted, so that those indexes follow their files.

class TFileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TFileListModel(QObject *parent = nullptr);
    ~TFileListModel() override;

    // The folder (cleaned, absolute); empty before the first one is set.
    QString rootPath() const { return dir_; }
    // Lists and watches `dir`; returns the list's root index (the invalid one).
    QModelIndex setRootPath(const QString &dir);
    // Reads the folder again when the patterns differ from the current ones.
    void setNameFilters(const QStringList &patterns);
    QStringList nameFilters() const { return patterns_; }
    // The icon every entry shows.
    void setFileIcon(const QIcon &icon) { icon_ = icon; }
    // Reads the folder again.
    void refresh();

    // The row of that file (fetched into the view when it was not yet).
    QModelIndex index(const QString &path);
    using QAbstractListModel::index;
    QString fileName(const QModelIndex &index) const;
    QString filePath(const QModelIndex &index) const;
    bool isDir(const QModelIndex &) const { return false; }
    // All matching names (also those the view has not fetched yet).
    int fileCount() const { return int(names_.size()); }
    // Takes a name out of the list (the file may still exist).
    void removeRow(int row);
    // Gives the entry at `row` the name `name` (kept in order).
    void renameRow(int row, const QString &name);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // How many rows the view gets at a time.
    static constexpr int Chunk = 150;

    // Whether `name` matches `pattern` (without regard to case; "*" and "?"
    // as wildcards).
    static bool matchesPattern(QStringView name, QStringView pattern);

signals:
    // Rows first..last are about to show what rows first - by .. last - by
    // show now (by = 1: a name comes in at first, the last row's name goes
    // out of the fetched rows; by = -1: the name at first goes, the next
    // unfetched name comes in at last).  dataChanged(first..last) follows.
    void rowsAboutToShift(int first, int last, int by);

private:
    // One entry: the case-folded name in UTF-8, a NUL, then the name as the
    // file system has it.  Plain byte order of these is the list's order
    // (without regard to case, equal ones by their own bytes), and only the
    // rows shown are ever decoded.
    using Entry = QByteArray;
    static Entry entryFor(const QByteArray &raw);
    static Entry entryFor(const QString &name) { return entryFor(QFile::encodeName(name)); }
    static QString nameOf(const Entry &e);
    static QByteArrayView rawOf(const Entry &e);
    bool matches(const QByteArray &raw) const;
    void listFolder();
    void watch();
    void unwatch();
    void readEvents();
    void nameAppeared(const QByteArray &raw);
    void nameGone(const QByteArray &raw);
    int lowerBound(const Entry &e) const;
    void insertEntry(Entry e);
    void eraseRow(int row);
    // Whether a persistent index lies on row `from` or after it.
    bool persistentFrom(int from) const;

    QString dir_;
    QStringList patterns_{QStringLiteral("*")};
    bool everything_ = true;
    std::vector<QRegularExpression> complex_;  // patterns with "[" ... "]"
    // A list: a name put in or taken out moves the others as plain memory.
    QList<Entry> names_;
    int fetched_ = 0;
    QIcon icon_;
    // The watch: inotify where there is one, QFileSystemWatcher elsewhere.
    int inotify_ = -1;
    int watchId_ = -1;
    class QSocketNotifier *notifier_ = nullptr;
    class QFileSystemWatcher *watcher_ = nullptr;
    class QTimer *relist_ = nullptr;
};

// The view of the file browser's list: a QListView that answers a shift of
// TFileListModel's fetched rows (see there) by moving the rows' pixels and
// painting the row that is new, instead of laying out and painting every
// shown row again.  Anything else (another model, wrapping, icon mode,
// alternating row colours, a changed row size, an active screen reader) goes
// the QListView way.
class TFileListView : public QListView
{
    Q_OBJECT
public:
    explicit TFileListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void changeEvent(QEvent *event) override;

private:
    void aboutToShift(int first, int last, int by);
    // The size QListView gives every row with uniform sizes: its last row's.
    QSize sampleSize();

    struct Shift {
        int first = -1, last = -1, by = 0;
        QSize sample;
    };
    Shift shift_;
    // The last rows measured: the size of a row with that text and icon
    // (while font, style, delegate and icon size stay).
    struct Measured {
        QString text;
        qint64 icon = 0;
        QSize size;
    };
    QList<Measured> measured_;
    const void *measuredDelegate_ = nullptr;
    QSize measuredIconSize_;
};
