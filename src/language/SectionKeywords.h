#pragma once
// The twelve section kinds of a script.  A section header is a line that
// begins with "[" followed by one of the keywords.  The section tree, the
// gutter marks and folding share this table.

#include <QString>
#include <array>

inline constexpr int SectionKindCount = 12;

// "ITEMDEF", "CHARDEF", ... in table order (index 0 to 11).
extern const std::array<QString, SectionKindCount> SectionKeywords;
// Caption of each kind's root node in the section tree ("Itemdef", ...).
extern const std::array<QString, SectionKindCount> SectionCaptions;
// Image index of each kind's nodes in the tree's image list.
extern const std::array<int, SectionKindCount> SectionImageIndexes;

// True when the upper-cased text holds one of the keywords anywhere.
bool ContainsSectionKeyword(const QString &upperText);
