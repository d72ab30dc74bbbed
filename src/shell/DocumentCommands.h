#pragma once
// Helpers of the document commands that need no window of their own.

#include <QList>
#include <QString>
#include <QStringList>

class TEd_Child;

namespace DocumentCommands {

// True when two file names are the same without regard to case - unless
// both name existing files that are two files on the disk ("Truhe.scp" and
// "truhe.scp" side by side).
bool sameFileName(const QString &a, const QString &b);
// The first page whose FileName equals the name (as sameFileName), or null.
TEd_Child *findPage(const QList<TEd_Child *> &pages, const QString &fileName);
// Inserts the path first; more than ten entries drop the eleventh.  No
// search for an equal entry is made.
void addRecent(QStringList &list, const QString &path);

} // namespace DocumentCommands
