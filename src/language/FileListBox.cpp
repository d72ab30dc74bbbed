/*
 * TFileListBox keeps a mask and a folder and lists them again through ListFolderFiles whenever
 * either is set. TFileListModel reads the folder's matching regular files into names_, a sorted
 * list of case-folded keys that each carry the raw name, and hands rows to the view Chunk at a
 * time through fetched_. The watch set up by setRootPath feeds created, deleted and moved names
 * into insertEntry and eraseRow, or reads the whole folder again on overflow and, off Linux, after
 * a pause. Those two keep the fetched row count steady with rowsAboutToShift followed by
 * dataChanged, which TFileListView turns into a pixel scroll of the moved rows.
 */
#include "language/FileListBox.h"

#include "base/Paths.h"

#include <QAccessible>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

TFileListBox::TFileListBox(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("JvFileListBox2"));
}

void TFileListBox::setMask(const QString &mask)
{
    mask_ = mask;
    // The list follows the mask and the folder at once, so setting both lists the folder twice.
    Update();
}

void TFileListBox::setDirectory(const QString &dir)
{
    dir_ = dir;
    Update();
}

void TFileListBox::Update()
{
    items_ = ListFolderFiles(dir_, mask_);
}

// --- the file browser's list ------------------------------------------------


TFileListModel::TFileListModel(QObject *parent) : QAbstractListModel(parent) {}

TFileListModel::~TFileListModel()
{
    // Closes the inotify descriptor and deletes the notifier and watcher before the model goes.
    unwatch();
}

namespace {

// Iterative wildcard match; a "*" that failed takes one more character.
// `Name` is a QStringView or a view of ASCII bytes.
template <class Name>
bool globMatch(const Name &name, QStringView pattern)
{
    // starP and starN remember the last '*' and the name position it began at; on a mismatch that
    // star takes one more character and matching resumes after it. Example: "a*c" against "abbc":
    // the star first takes nothing, 'c' fails on 'b' at 1 and at 2, then n = 3 matches 'c' and the
    // pattern ends.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    // Case is ignored by comparing case-folded characters; an ASCII byte arrives here as its QChar
    // through AsciiName.
    auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == QLatin1Char('?') || same(pattern[p], QChar(name[n])))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// Presents a raw ASCII name as UTF-16 units so globMatch can run on the bytes without decoding
// them.
struct AsciiName {
    QByteArrayView bytes;
    qsizetype size() const { return bytes.size(); }
    char16_t operator[](qsizetype i) const { return char16_t(uchar(bytes[i])); }
};

bool isAscii(QByteArrayView b)
{
    for (const char c : b) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool TFileListModel::matchesPattern(QStringView name, QStringView pattern)
{
    return globMatch(name, pattern);
}

bool TFileListModel::matches(const QByteArray &raw) const
{
    if (everything_)
        return true;
    const bool ascii = isAscii(raw);
    // Only non-ASCII names are decoded; ASCII bytes are matched as they are.
    const QString decoded = ascii ? QString() : QFile::decodeName(raw);
    for (const QString &p : patterns_) {
        // Bracket patterns are matched by the regular expressions in complex_ instead.
        if (p.contains(QLatin1Char('[')))
            continue;
        if (ascii ? globMatch(AsciiName{raw}, p) : globMatch(QStringView(decoded), p))
            return true;
    }
    for (const QRegularExpression &re : complex_) {
        // For ASCII, reading the bytes as Latin-1 gives the same text as decoding them.
        if (re.match(ascii ? QString::fromLatin1(raw) : decoded).hasMatch())
            return true;
    }
    return false;
}

TFileListModel::Entry TFileListModel::entryFor(const QByteArray &raw)
{
    Entry e;
    // ASCII names are lowered byte by byte, which for ASCII equals case folding, so both branches
    // give the same key. Example: "Readme.TXT" becomes "readme.txt", a NUL, then "Readme.TXT".
    if (isAscii(raw)) {
        e.reserve(raw.size() * 2 + 1);
        e += raw.toLower();
    } else {
        e += QFile::decodeName(raw).toCaseFolded().toUtf8();
    }
    // The NUL ends the key and sorts below every other byte, so "ab" sorts before "abc" whatever
    // follows; equal keys are ordered by their raw bytes.
    e += '\0';
    e += raw;
    return e;
}

QByteArrayView TFileListModel::rawOf(const Entry &e)
{
    // File names hold no NUL, so the first one is the separator.
    const qsizetype nul = e.indexOf('\0');
    return QByteArrayView(e).sliced(nul + 1);
}

QString TFileListModel::nameOf(const Entry &e)
{
    return QFile::decodeName(rawOf(e).toByteArray());
}

void TFileListModel::setNameFilters(const QStringList &patterns)
{
    // An empty list means every file; unchanged patterns skip the reread.
    const QStringList next = patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
    if (next == patterns_)
        return;
    patterns_ = next;
    // A "*" anywhere in the list lets every name match, so matches() returns without testing.
    everything_ = patterns_.contains(QStringLiteral("*"));
    complex_.clear();
    for (const QString &p : std::as_const(patterns_)) {
        if (p.contains(QLatin1Char('[')))
            complex_.emplace_back(QRegularExpression::wildcardToRegularExpression(p),
                                  QRegularExpression::CaseInsensitiveOption);
    }
    // Before a folder is set there is nothing to read.
    if (!dir_.isEmpty())
        refresh();
}

QModelIndex TFileListModel::setRootPath(const QString &dir)
{
    // The path is cleaned so index(path) can compare folders as strings; setting the same folder
    // again does nothing, not even a reread.
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    if (clean != dir_) {
        unwatch();
        dir_ = clean;
        refresh();
        watch();
    }
    return QModelIndex();
}

void TFileListModel::refresh()
{
    beginResetModel();
    listFolder();
    // After a reset the view sees only the first Chunk rows and fetchMore adds the rest; 400 names
    // give 150 rows at first.
    fetched_ = std::min(int(names_.size()), Chunk);
    endResetModel();
}

void TFileListModel::listFolder()
{
    names_.clear();
    if (dir_.isEmpty())
        return;
#ifdef Q_OS_UNIX
    // The entry types come with the names; only links and file systems that
    // do not tell are looked at one by one.
    const QByteArray folder = QFile::encodeName(dir_);
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d)) {
            // Names starting with '.' are left out here and in readEvents alike.
            if (e->d_name[0] == '.')
                continue;   // hidden, "." and ".."
            bool file = e->d_type == DT_REG;
            // stat follows a link, so a link counts when its target is a regular file; DT_UNKNOWN
            // comes from file systems that do not fill d_type.
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                struct stat st{};
                file = ::stat((folder + '/' + e->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode);
            }
            if (!file)
                continue;
            const QByteArray raw(e->d_name);
            if (matches(raw))
                names_.push_back(entryFor(raw));
        }
        ::closedir(d);
    }
#else
    QDirIterator it(dir_, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QByteArray raw = QFile::encodeName(it.fileName());
        if (matches(raw))
            names_.push_back(entryFor(raw));
    }
#endif
    // Plain byte order of the entries is the case-insensitive order that lowerBound relies on.
    std::sort(names_.begin(), names_.end());
}

void TFileListModel::watch()
{
    if (dir_.isEmpty())
        return;
#ifdef Q_OS_LINUX
    // Non-blocking so readEvents can read until the queue is empty; IN_ONLYDIR makes the watch
    // fail when the path is not a folder.
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        watchId_ = ::inotify_add_watch(inotify_, QFile::encodeName(dir_).constData(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                           | IN_MOVE_SELF | IN_ONLYDIR);
        // When the watch cannot be added, the descriptor is closed and the QFileSystemWatcher path
        // is used instead.
        if (watchId_ >= 0) {
            notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &TFileListModel::readEvents);
            return;
        }
        ::close(inotify_);
        inotify_ = -1;
    }
#endif
    // Only "something changed" is known here: read the folder again once the
    // changes have paused.
    if (!relist_) {
        // The timer is kept across folders; each change restarts it, so a burst of changes less
        // than 200 ms apart gives one refresh.
        relist_ = new QTimer(this);
        relist_->setSingleShot(true);
        relist_->setInterval(200);
        connect(relist_, &QTimer::timeout, this, &TFileListModel::refresh);
    }
    watcher_ = new QFileSystemWatcher(QStringList{dir_}, this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, relist_, qOverload<>(&QTimer::start));
}

void TFileListModel::unwatch()
{
    // Every handle is reset after it is released, so unwatch can run again, as setRootPath and the
    // destructor do; the timer is only stopped because the next watch reuses it.
    delete notifier_;
    notifier_ = nullptr;
#ifdef Q_OS_LINUX
    if (inotify_ >= 0)
        ::close(inotify_);
#endif
    inotify_ = -1;
    watchId_ = -1;
    delete watcher_;
    watcher_ = nullptr;
    if (relist_)
        relist_->stop();
}

void TFileListModel::readEvents()
{
#ifdef Q_OS_LINUX
    // Aligned so the events can be read in place; the loop reads until the non-blocking descriptor
    // has nothing left.
    alignas(inotify_event) char buf[16384];
    bool again = false;
    for (;;) {
        const ssize_t n = ::read(inotify_, buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
            // Each event is its header followed by len bytes of name.
            at += ssize_t(sizeof(inotify_event) + e->len);
            // An overflow, or the folder itself going away, means the events do not cover every
            // change, so the whole folder is read once after the loop.
            if (e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                again = true;
                continue;
            }
            // Folders, events without a name and hidden names are ignored, as listFolder ignores
            // them.
            if ((e->mask & IN_ISDIR) || e->len == 0 || e->name[0] == '.')
                continue;
            const QByteArray raw(e->name);
            if (e->mask & (IN_CREATE | IN_MOVED_TO))
                nameAppeared(raw);
            else if (e->mask & (IN_DELETE | IN_MOVED_FROM))
                nameGone(raw);
        }
    }
    if (again)
        refresh();
#endif
}

void TFileListModel::nameAppeared(const QByteArray &raw)
{
    if (!matches(raw))
        return;
#ifdef Q_OS_UNIX
    struct stat st{};
    // A new name is added only when it is a regular file by now; stat follows links, so a link to
    // one counts as well.
    if (::stat((QFile::encodeName(dir_) + '/' + raw).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
#endif
    insertEntry(entryFor(raw));
}

void TFileListModel::nameGone(const QByteArray &raw)
{
    const Entry e = entryFor(raw);
    const int row = lowerBound(e);
    // Only an entry with exactly these raw bytes is removed; a name that was not listed is
    // ignored.
    if (row < int(names_.size()) && names_[row] == e)
        eraseRow(row);
}

int TFileListModel::lowerBound(const Entry &e) const
{
    return int(std::lower_bound(names_.begin(), names_.end(), e) - names_.begin());
}

// While the view has not fetched every row, a row that comes or goes among
// the fetched ones is traded against the last fetched one: the view keeps
// its number of rows, and so its scroll bar stays as it is.
void TFileListModel::insertEntry(Entry e)
{
    const int row = lowerBound(e);
    // A name already listed is not added twice.
    if (row < int(names_.size()) && names_[row] == e)
        return;
    const bool more = fetched_ < int(names_.size());
    // Past the fetched rows only the list changes, since the view does not have those rows yet.
    if (more && row >= fetched_) {
        names_.insert(names_.begin() + row, std::move(e));
        return;
    }
    // With unfetched rows left and no persistent index from this row on, the fetched rows shift
    // down by one and the last fetched name drops out of view; the row count stays and the view
    // learns of it through rowsAboutToShift and dataChanged.
    if (more && !persistentFrom(row)) {
        emit rowsAboutToShift(row, fetched_ - 1, 1);
        names_.insert(names_.begin() + row, std::move(e));
        emit dataChanged(createIndex(row, 0), createIndex(fetched_ - 1, 0));
        return;
    }
    // Otherwise the last fetched row is removed and the new row inserted, so persistent indexes
    // follow their files and the fetched count ends where it began; with every row fetched, only a
    // row is added.
    if (more && fetched_ > 0) {
        beginRemoveRows(QModelIndex(), fetched_ - 1, fetched_ - 1);
        --fetched_;
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), row, row);
    names_.insert(names_.begin() + row, std::move(e));
    ++fetched_;
    endInsertRows();
}

void TFileListModel::eraseRow(int row)
{
    // A row the view has not fetched is just dropped from the list.
    if (row >= fetched_) {
        names_.erase(names_.begin() + row);
        return;
    }
    // The mirror of insertEntry's shift: the first unfetched name moves up into the last fetched
    // row.
    if (fetched_ < int(names_.size()) && !persistentFrom(row)) {
        emit rowsAboutToShift(row, fetched_ - 1, -1);
        names_.erase(names_.begin() + row);
        emit dataChanged(createIndex(row, 0), createIndex(fetched_ - 1, 0));
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    names_.erase(names_.begin() + row);
    --fetched_;
    endRemoveRows();
    // Refills the fetched count from the unfetched names, so the view keeps its row count while
    // more remain.
    if (fetched_ < int(names_.size())) {
        beginInsertRows(QModelIndex(), fetched_, fetched_);
        ++fetched_;
        endInsertRows();
    }
}

bool TFileListModel::persistentFrom(int from) const
{
    const QModelIndexList held = persistentIndexList();
    // A persistent index at or after the row would point at another file after a shift, so finding
    // one forces the remove-and-insert path.
    return std::any_of(held.cbegin(), held.cend(), [from](const QModelIndex &i) { return i.row() >= from; });
}

void TFileListModel::removeRow(int row)
{
    if (row >= 0 && row < int(names_.size()))
        eraseRow(row);
}

void TFileListModel::renameRow(int row, const QString &name)
{
    // Renaming to the same name does nothing; otherwise the entry is removed and the new one
    // inserted at its sorted place, which may be another row.
    const Entry e = entryFor(name);
    if (row < 0 || row >= int(names_.size()) || names_[row] == e)
        return;
    eraseRow(row);
    insertEntry(e);
}

QModelIndex TFileListModel::index(const QString &path)
{
    const QFileInfo fi(path);
    // Only files directly in the current folder have rows.
    if (dir_.isEmpty() || QDir::cleanPath(fi.absolutePath()) != dir_)
        return QModelIndex();
    const Entry e = entryFor(fi.fileName());
    const int row = lowerBound(e);
    if (row >= int(names_.size()) || names_[row] != e)
        return QModelIndex();
    // Fetches every row up to this one so the index lies within rowCount; with 150 fetched and row
    // 400, rows 150 to 400 are inserted.
    if (row >= fetched_) {
        beginInsertRows(QModelIndex(), fetched_, row);
        fetched_ = row + 1;
        endInsertRows();
    }
    return createIndex(row, 0);
}

QString TFileListModel::fileName(const QModelIndex &index) const
{
    // Rows beyond fetched_ are not known to the view yet and give an empty name.
    if (!index.isValid() || index.row() >= fetched_)
        return QString();
    return nameOf(names_[index.row()]);
}

QString TFileListModel::filePath(const QModelIndex &index) const
{
    const QString name = fileName(index);
    if (name.isEmpty())
        return QString();
    // The root folder "/" already ends in a slash after cleaning.
    return dir_.endsWith(QLatin1Char('/')) ? dir_ + name : dir_ + QLatin1Char('/') + name;
}

int TFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fetched_;
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= fetched_)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return nameOf(names_[index.row()]);
    case Qt::DecorationRole:
        return icon_.isNull() ? QVariant() : QVariant(icon_);
    default:
        return QVariant();
    }
}

bool TFileListModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the flat root has rows.
    return !parent.isValid() && fetched_ < int(names_.size());
}

void TFileListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Example: 400 names with 300 fetched add rows 300 to 399.
    const int to = std::min(int(names_.size()), fetched_ + Chunk);
    beginInsertRows(QModelIndex(), fetched_, to - 1);
    fetched_ = to;
    endInsertRows();
}

// --- its view ------------------------------------------------------------------

TFileListView::TFileListView(QWidget *parent) : QListView(parent) {}

void TFileListView::setModel(QAbstractItemModel *model)
{
    // The shift signal is taken off the old model and connected only when the new one is a
    // TFileListModel; cached sizes belonged to the old rows.
    if (auto *old = qobject_cast<TFileListModel *>(this->model()))
        disconnect(old, &TFileListModel::rowsAboutToShift, this, nullptr);
    QListView::setModel(model);
    measured_.clear();
    if (auto *files = qobject_cast<TFileListModel *>(model))
        connect(files, &TFileListModel::rowsAboutToShift, this, &TFileListView::aboutToShift);
}

QSize TFileListView::sampleSize()
{
    // With uniform sizes QListView measures rows by its last row, so that row's size is what a
    // pixel shift needs to stay unchanged.
    const int rows = model()->rowCount(rootIndex());
    if (rows <= 0)
        return QSize();
    const QModelIndex sample = model()->index(rows - 1, modelColumn(), rootIndex());
    // A different delegate or icon size drops every cached measurement.
    if (measuredDelegate_ != itemDelegateForIndex(sample) || measuredIconSize_ != iconSize()) {
        measured_.clear();
        measuredDelegate_ = itemDelegateForIndex(sample);
        measuredIconSize_ = iconSize();
    }
    const QString text = sample.data(Qt::DisplayRole).toString();
    // The icon is compared by its cache key, not by value.
    const qint64 icon = qvariant_cast<QIcon>(sample.data(Qt::DecorationRole)).cacheKey();
    for (const Measured &m : std::as_const(measured_)) {
        if (m.text == text && m.icon == icon)
            return m.size;
    }
    const QSize size = sizeHintForIndex(sample);
    // Keeps at most four measurements, newest first.
    if (measured_.size() == 4)
        measured_.removeLast();
    measured_.prepend({text, icon, size});
    return size;
}

void TFileListView::changeEvent(QEvent *event)
{
    // Font, style and the like: rows measured before may measure otherwise.
    measured_.clear();
    QListView::changeEvent(event);
}

void TFileListView::aboutToShift(int first, int last, int by)
{
    // Measured before the model changes, so dataChanged can tell whether the row size stayed.
    shift_ = {first, last, by, sampleSize()};
}

void TFileListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The pending shift is used up in every case, so a later unrelated dataChanged repaints the
    // QListView way.
    const Shift s = std::exchange(shift_, Shift());
    // Only visible, idle rows of one size laid out in a single column, top to bottom without
    // wrapping, can be moved by scrolling pixels.
    const bool plain = s.by != 0 && topLeft.row() == s.first && bottomRight.row() == s.last
                       && topLeft.parent() == rootIndex() && uniformItemSizes() && viewMode() == ListMode
                       && flow() == TopToBottom && !isWrapping() && !alternatingRowColors()
                       && state() == NoState && !QAccessible::isActive() && isVisible();
    // The rows keep their size only while the row QListView measures all
    // rows by keeps it.
    if (!plain || sampleSize() != s.sample) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QRect top = visualRect(topLeft);
    // When one row is shifted, only that row changes, so repainting it is enough.
    if (s.first == s.last) {
        viewport()->update(top);
        return;
    }
    const QRect bottom = visualRect(bottomRight);
    // pitch is the distance between two row tops, spacing included: tops at 40 and 58 give 18.
    const int pitch = visualRect(model()->index(s.first + 1, modelColumn(), rootIndex())).top() - top.top();
    // The band from the first shifted row's top to the last one's bottom, clipped to the viewport;
    // it is scrolled by one pitch, down for by = 1 and up for -1, and the strip it uncovers, the
    // new row, is repainted.
    const QRect moved = QRect(0, top.top(), viewport()->width(), bottom.bottom() + 1 - top.top())
                            .intersected(viewport()->rect());
    // An empty first-row rect or a pitch that is not positive falls back to QListView's own
    // handling.
    if (top.isEmpty() || pitch <= 0) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The rows below move by a row; the row that comes in is painted.
    if (!moved.isEmpty())
        viewport()->scroll(0, s.by * pitch, moved);
}
