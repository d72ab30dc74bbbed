/*
 * Defines the three parallel tables of section kinds, one entry per kind at the same index, and
 * tests a text for any of the keywords.
 */
#include "language/SectionKeywords.h"

const std::array<QString, SectionKindCount> SectionKeywords = {
    QStringLiteral("ITEMDEF"),        QStringLiteral("CHARDEF"),    QStringLiteral("FUNCTION"),
    QStringLiteral("TYPEDEF"),        QStringLiteral("DEFNAME"),    QStringLiteral("DIALOG"),
    QStringLiteral("SPAWN"),          QStringLiteral("EVENTS"),     QStringLiteral("REGIONRESOURCE"),
    QStringLiteral("REGIONTYPE"),     QStringLiteral("SKILLMENU"),  QStringLiteral("TEMPLATE"),
};

const std::array<QString, SectionKindCount> SectionCaptions = {
    QStringLiteral("Itemdef"),        QStringLiteral("Chardef"),    QStringLiteral("Function"),
    QStringLiteral("Typedef"),        QStringLiteral("Defname"),    QStringLiteral("Dialog"),
    QStringLiteral("Spawn"),          QStringLiteral("Events"),     QStringLiteral("RegionResource"),
    QStringLiteral("RegionType"),     QStringLiteral("SkillMenu"),  QStringLiteral("Template"),
};

// The value at each kind's index picks its tree image; several kinds share image 1.
const std::array<int, SectionKindCount> SectionImageIndexes = {5, 6, 1, 4, 1, 3, 1, 1, 2, 1, 1, 1};

// The caller upper-cases the text. The test is a plain substring search, so a keyword inside a
// longer word, such as "ITEMDEFS", also counts.
bool ContainsSectionKeyword(const QString &upperText)
{
    for (const QString &k : SectionKeywords) {
        if (upperText.contains(k))
            return true;
    }
    return false;
}
