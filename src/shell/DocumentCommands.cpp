#include "shell/DocumentCommands.h"

#include "base/FileIO.h"
#include "editor/TEd_Child.h"

namespace DocumentCommands {

bool sameFileName(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (a.compare(b, Qt::CaseInsensitive) != 0 && QString::localeAwareCompare(a.toLower(), b.toLower()) != 0)
        return false;
    // Names that differ in case only may be two files here: two that both
    // exist are the same only where they are one file on the disk (a folder
    // mounted without regard to case).
    const FileIO::FileStamp sa = FileIO::stampOf(a);
    const FileIO::FileStamp sb = FileIO::stampOf(b);
    return !sa.exists || !sb.exists || (sa.device == sb.device && sa.inode == sb.inode);
}

TEd_Child *findPage(const QList<TEd_Child *> &pages, const QString &fileName)
{
    for (TEd_Child *p : pages) {
        if (p && !p->isClosing() && sameFileName(p->FileName(), fileName))
            return p;
    }
    return nullptr;
}

void addRecent(QStringList &list, const QString &path)
{
    list.insert(0, path);
    while (list.size() > 10)
        list.removeAt(10);
}

} // namespace DocumentCommands
