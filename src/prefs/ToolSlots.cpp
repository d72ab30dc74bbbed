/*
 * Holds the tool slots as a fixed grid of strings and converts between it and the settings. Fill
 * copies the settings' four per-slot arrays into rows 0 to 9, the page edits cells through
 * SetCell, Store and Clear, and WriteBack copies rows 0 to 9 back. Every accessor goes through
 * Cells or SetCell, so a bad row or column reads as an empty string and is not written.
 */
#include "prefs/ToolSlots.h"

#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>

QString TToolSlotGrid::Cells(int col, int row) const
{
    // Both bounds are checked against the grid size, so row 10 can be read and written although no
    // slot maps to it.
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount)
        return QString();
    return cells_[size_t(row)][size_t(col)];
}

void TToolSlotGrid::SetCell(int col, int row, const QString &value)
{
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount)
        return;
    cells_[size_t(row)][size_t(col)] = value;
}

TToolFields TToolSlotGrid::Row(int row) const
{
    return TToolFields{Cells(0, row), Cells(1, row), Cells(2, row), Cells(3, row)};
}

void TToolSlotGrid::Store(int row, const TToolFields &f)
{
    SetCell(0, row, f.Name);
    SetCell(1, row, f.Program);
    SetCell(2, row, f.WorkDir);
    SetCell(3, row, f.Params);
}

void TToolSlotGrid::Fill(const TPrefsSettings &s)
{
    for (int r = 0; r < SlotCount; ++r)
        Store(r, TToolFields{s.PrgName[size_t(r)], s.Prg[size_t(r)], s.PrgWorkDir[size_t(r)], s.PrgParam[size_t(r)]});
}

void TToolSlotGrid::WriteBack(TPrefsSettings &s) const
{
    for (int r = 0; r < SlotCount; ++r) {
        s.PrgName[size_t(r)] = Cells(0, r);
        s.Prg[size_t(r)] = Cells(1, r);
    }
    for (int r = 0; r < SlotCount; ++r) {
        s.PrgWorkDir[size_t(r)] = Cells(2, r);
        s.PrgParam[size_t(r)] = Cells(3, r);
    }
}

void TToolSlotGrid::Clear(int row)
{
    Store(row, TToolFields{QStringLiteral("Kein Name"), QStringLiteral("C:\\"), QString(), QString()});
}

TToolFields FieldsForProgram(const QString &program, const QString &params)
{
    const QFileInfo fi(program);
    QString dir = QDir::toNativeSeparators(fi.absolutePath());
    // absolutePath has no trailing separator except at the root: "/usr/bin/gedit" gives "/usr/bin"
    // and becomes "/usr/bin/", while "/gedit" gives "/" and stays so.
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return TToolFields{fi.completeBaseName(), program, dir, params};
}
