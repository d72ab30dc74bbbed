#pragma once
// Naming the main window's parts: a part built by one of the window's
// controllers gets its name as object name and is entered in the window's
// index of parts, where the command table, automation and the tests find it.
// Lists, trees and edits, which have no visible text of their own, also get
// the German name a screen reader announces them by.

#include "shell/TForm1.h"

#include <QString>
#include <QWidget>

#include <type_traits>

template <typename T>
T *namedPart(TForm1 *form, T *part, const QString &name, const QString &accessible = QString())
{
    part->setObjectName(name);
    if constexpr (std::is_base_of_v<QWidget, T>) {
        if (!accessible.isEmpty())
            part->setAccessibleName(accessible);
    }
    form->addPart(part);
    return part;
}
