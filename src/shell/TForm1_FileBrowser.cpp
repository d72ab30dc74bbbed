// Commands of the side panel's file browser (rename and delete through its
// pop-up menu, the mask edit) and the entries of the recent-files menu.

#include "shell/TForm1.h"

#include "editor/TEd_Child.h"
#include "base/Dialogs.h"
#include "base/Strings.h"
#include "base/Paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>

namespace {
// Shared first line of both rename error messages; each caller appends its own reason after the
// line break.
QString renameFailedText()
{
    return QStringLiteral("Die Datei konnte nicht umbenannt werden\n");
}
} // namespace

// The custom policy makes a right-click emit customContextMenuRequested, so the lambda below
// decides what the pop-up acts on before it appears.
void TForm1::setupFileBrowser()
{
    FileListPopup = new QMenu(this);
    FileListPopup->setObjectName(QStringLiteral("FileListPopup"));
    JvFileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(JvFileListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // A right-click on a row makes that row current, so rename and delete act on the clicked
        // file; a click on empty space keeps the earlier current entry.
        const QModelIndex idx = JvFileListBox1->indexAt(p);
        if (idx.isValid())
            JvFileListBox1->setCurrentIndex(idx);
        // Refreshing the actions first lets the pop-up's entries show the enabled state for the
        // entry just selected.
        UpdateActions();
        FileListPopup->popup(JvFileListBox1->viewport()->mapToGlobal(p));
    });
}

void TForm1::MaskEditKeyUp(int key)
{
    // Only key code 13 applies the typed mask; every other key just edits the text and leaves the
    // browser's filter as it was.
    if (key == 13)
        setBrowserMask(MaskEdit->text());
}

void TForm1::FileRenameExecute()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString oldName = FileModel->fileName(idx);
    QString newName = oldName;
    // A cancelled dialog puts the old name back, which passes the validity check and then stops at
    // the comparison below, so cancelling renames nothing.
    if (!Dialogs::inputBox(this, QStringLiteral("Datei umbennenen"), QStringLiteral("Neuen Namen eingeben"), newName))
        newName = oldName;
    if (!IsValidFileName(newName)) {
        Dialogs::messageBox(this, Dialogs::Kind::Error,
                            renameFailedText()
                                + QStringLiteral("Der neue Dateiname enthält min. ein nicht erlaubtes Zeichen\n"
                                                 "Nicht erlaubt Zeichen sind \\ / : * ? \" < > |"),
                            Dialogs::Cancel);
        return;
    }
    // The comparison ignores case: renaming "a.txt" to "A.TXT" counts as no change and leaves the
    // file alone.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    // absolutePath normally has no trailing slash; adding one lets dir + name form a full path for
    // both the old and the new name.
    QString dir = QFileInfo(FileModel->filePath(idx)).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // QFile::rename never replaces another file of that name.
    if (!QFile::rename(dir + oldName, dir + newName)) {
        Dialogs::messageBox(this, Dialogs::Kind::Error,
                            renameFailedText()
                                + QStringLiteral("Möglicherweise greift ein anderes Programm auf diese Datei zu"),
                            Dialogs::Cancel);
        return;
    }
    // The model may not list the new name yet; then the index is invalid and the selection stays
    // as it is.
    const QModelIndex renamed = FileModel->index(dir + newName);
    if (renamed.isValid())
        JvFileListBox1->setCurrentIndex(renamed);
}

void TForm1::FileDeleteExecute()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString path = FileModel->filePath(idx);
    if (Dialogs::messageBox(this, Dialogs::Kind::Warning, QStringLiteral("Diese Datei wirklich Löschen?"),
                            Dialogs::Yes | Dialogs::No)
        == Dialogs::No)
        return;
    // The result of remove is not checked; the existence test below decides what happens to the
    // row.
    QFile::remove(path);
    // The entry leaves the list also when the file could not be deleted.
    if (QFileInfo::exists(path))
        JvFileListBox1->setRowHidden(idx.row(), true);
    // Clearing the current index keeps later commands off the removed or hidden row; UpdateActions
    // then refreshes which commands are enabled.
    JvFileListBox1->setCurrentIndex(QModelIndex());
    UpdateActions();
}

void TForm1::ReopenClick(QAction *entry)
{
    // Each recent-files action stores its position in RecentFiles as data; a null action gives -1,
    // and QList::value returns an empty string for any out-of-range index, so the method returns
    // silently.
    const int i = entry ? entry->data().toInt() : -1;
    const QString path = RecentFiles.value(i);
    if (path.isEmpty())
        return;
    // A path that is gone or now names a folder gets an error message instead of being opened.
    if (!QFileInfo(path).isFile()) {
        Dialogs::error(this, QStringLiteral("%1 nicht gefunden!").arg(path));
        return;
    }
    OpenPath(path);
}
