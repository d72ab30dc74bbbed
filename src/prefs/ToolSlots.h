#pragma once
// The working copy of the ten tool slots that the preferences dialog edits
// (its hidden grid SG1): 11 rows of 4 cells, rows 0 to 9 for the slots 1 to
// 10 (row 10 is never used); columns: menu name, program, working folder,
// parameters.  The settings get the grid's contents when the dialog applies.

#include <QString>
#include <array>

struct TPrefsSettings;

// The four fields of one slot.
struct TToolFields {
    QString Name;      // column 0, the menu caption
    QString Program;   // column 1, the command
    QString WorkDir;   // column 2
    QString Params;    // column 3
    bool operator==(const TToolFields &o) const
    {
        return Name == o.Name && Program == o.Program && WorkDir == o.WorkDir && Params == o.Params;
    }
};

class TToolSlotGrid
{
public:
    static constexpr int ColCount = 4;
    static constexpr int RowCount = 11;
    static constexpr int SlotCount = 10;

    // Empty cells; out-of-range cells read empty and ignore writes.
    QString Cells(int col, int row) const;
    void SetCell(int col, int row, const QString &value);

    TToolFields Row(int row) const;
    // Stores the four fields into the row.
    void Store(int row, const TToolFields &f);

    // Rows 0..9 from the slots 1..10 of the settings.
    void Fill(const TPrefsSettings &s);
    // Slots 1..10 from rows 0..9: first name and program of every slot, then
    // working folder and parameters of every slot.
    void WriteBack(TPrefsSettings &s) const;
    // "Eintrag Löschen": name "Kein Name", program "C:\", the rest empty.
    void Clear(int row);

private:
    std::array<std::array<QString, ColCount>, RowCount> cells_;
};

// The fields after a program was chosen with the browse button: the
// program, its folder (with a trailing separator) as working folder, its
// name without the extension as menu name; the parameters stay.
TToolFields FieldsForProgram(const QString &program, const QString &params);
