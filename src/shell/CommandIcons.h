#pragma once
// The icons of the main window's commands.  A name of the command table's
// icon column is looked up in the desktop's icon theme; where the theme has
// no such icon (or there is no theme at all, as on a bare system) the
// program draws its own.  Names beginning with "SP_" are the style's
// standard icons.

#include <QIcon>
#include <QString>
#include <QStringList>

class QStyle;

// The icon for a name of the icon column; a null icon for "" and for a
// name that neither the theme nor the program knows.
QIcon CommandIcon(const QStyle *style, const QString &name);

// The program's own drawing of an icon; null for a name it does not draw.
QIcon DrawnCommandIcon(const QString &name);

// Every name the program draws itself.
QStringList DrawnCommandIconNames();

