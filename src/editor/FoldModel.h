#pragma once
// Plain pieces of section folding: the fold store's slot rule, fold entries,
// the texts of the warnings, and the lines of the page that receives folds
// that could not be put back.

#include <QString>
#include <QStringList>
#include <array>

inline constexpr int FoldSlotCount = 51;  // slots 0..50
inline constexpr int MaxFolds = 50;       // slot 50 always stays empty

using FoldStore = std::array<QString, FoldSlotCount>;

// The text up to, not including, its first CR or LF.
QString FirstLineOf(const QString &text);

// Slot rule: the first empty slot, searched from slot 0; -1 when that slot
// is not below 50.
int FreeFoldSlot(const FoldStore &folds);

// True when line begins with "[" and occurs (case counts) inside one of
// the entries of the store.
bool FoldStoreHolds(const FoldStore &folds, const QString &line);

// "[EOF]" in any case.
bool IsEofHeader(const QString &trimmed);

// One fold entry: the trimmed header, then per body line a CR and the line.
QString MakeFoldEntry(const QString &trimmedHeader, const QStringList &bodyLines);
// The entry's lines, split at its carriage returns.
QStringList SplitFoldEntry(const QString &entry);

// Lines of the page that receives the folds that could not be put back:
// per entry its lines, an empty line, "<--------->Cut<--------->" and an
// empty line.
QStringList LostFoldsPageLines(const QStringList &entries);

// Texts shown by folding.
QString FoldLimitHint();         // error list, when "Alles Falten" hits 50
QString FoldsLostWarning();      // "Alles Entfalten" with lost folds
QString SaveRefusedWarning();    // saving with a fold that can't be placed
