#pragma once
// The picture of a tool program.  Linux programs carry no icon of their
// own: a program gets the icon of the desktop entry that starts it (or of
// the desktop entry it is), else the icon theme's icon of its name.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace ProgramIcon {

// The program's icon; a null icon when it has none or is no existing file.
QIcon forProgram(const QString &program);

// The program's icon, or the default picture when it has none.
QIcon forProgramOrDefault(const QString &program);

// The folders searched for desktop entries: the "applications" folders of
// the XDG data folders, the user's first.
QStringList desktopEntryFolders();

// The hidden 32 x 32 picture shown for a program without an icon (the
// preferences dialog's DefaultImage; the tools menu uses it too).
QPixmap defaultImage();

} // namespace ProgramIcon
