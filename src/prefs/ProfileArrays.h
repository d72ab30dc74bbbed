#pragma once
// The eight arrays the profile editor works on: colour and bold, italic and
// underline flag of every keyword group and every range of the highlighter,
// indexed like its groups and ranges.  A flag is 1 for on and 0 for off; a
// value read from a profile stays as read (only 1 counts as on), so saving
// that profile again writes it back.  The keyword arrays have one entry more
// than there are keyword groups, the range arrays one more than there are
// ranges; the last entry is never used.

#include <QString>
#include <cstdint>
#include <vector>

class TSynUniSyn;

// Colours are 32-bit colour values (0x00BBGGRR).
struct TProfileArrays {
    std::vector<int32_t> KeywordColors;
    std::vector<int32_t> KeywordBold;
    std::vector<int32_t> KeywordItalic;
    std::vector<int32_t> KeywordUnderline;
    std::vector<int32_t> RangeColors;
    std::vector<int32_t> RangeBold;
    std::vector<int32_t> RangeItalic;
    std::vector<int32_t> RangeUnderline;

    // Sized for `groups` keyword groups and `ranges` ranges (plus one each),
    // everything 0.
    void Resize(int groups, int ranges);
    int GroupCount() const { return int(KeywordColors.size()) - 1; }
    int RangeCount() const { return int(RangeColors.size()) - 1; }

    // From the highlighter: each group's attributes, each range's default
    // attributes.
    void FillFrom(const TSynUniSyn &syn);
    // The values of the first `groups` keyword groups and `ranges` ranges
    // from a profile file (missing keys: 0).
    void LoadProfile(const QString &fileName, int groups, int ranges);
    // Writes the profile: NAME, then the first `groups` keyword groups and
    // the first `ranges` ranges, key by key into the file.
    bool SaveProfile(const QString &fileName, const QString &name, int groups, int ranges) const;
    // Restyles the highlighter: every group's attributes and every range's
    // default and number attributes get the style (flags exactly 1), the
    // colour and the background.
    void ApplyTo(TSynUniSyn &syn, int32_t background) const;
};
