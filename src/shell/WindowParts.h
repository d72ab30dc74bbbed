#pragma once
// The main window's index of its named things: the parts its controllers
// build (menus, bars, panels, lists ...) by object name, and its commands'
// actions by name.  The command table, automation and the tests find them
// here; a controller that builds a part names it and enters it
// (namedPart).  The command controller keeps the index.

#include <QMenu>
#include <QString>
#include <QWidget>

#include <type_traits>

class QAction;
class QObject;

class TPartIndex
{
public:
    virtual ~TPartIndex() = default;

    // Enters a part under its object name.
    virtual void addPart(QObject *part) = 0;
    // A part of the window itself by its object name (not one of a
    // dialog's), or nullptr.
    virtual QObject *part(const QString &name) const = 0;
    // A command by its name ("Neue_Seite", ...), or nullptr.
    virtual QAction *action(const QString &name) const = 0;
    // A menu, submenu or pop-up menu by name, or nullptr.
    QMenu *menu(const QString &name) const { return qobject_cast<QMenu *>(part(name)); }
};

// Gives a part its name as object name and enters it in the index.  Lists,
// trees and edits, which have no visible text of their own, also get the
// German name a screen reader announces them by.
template <typename T>
T *namedPart(TPartIndex &index, T *part, const QString &name, const QString &accessible = QString())
{
    part->setObjectName(name);
    if constexpr (std::is_base_of_v<QWidget, T>) {
        if (!accessible.isEmpty())
            part->setAccessibleName(accessible);
    }
    index.addPart(part);
    return part;
}
