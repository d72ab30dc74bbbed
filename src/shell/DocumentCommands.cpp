#include "shell/DocumentCommands.h"

#include "editor/TEd_Child.h"

namespace DocumentCommands {

bool sameFileName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0
           || QString::localeAwareCompare(a.toLower(), b.toLower()) == 0;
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
