/*
 * Profile arrays hold per-group and per-range colour and style flags. Columns views join the
 * colour, bold, italic and underline arrays of one kind, either keywords or ranges. Resize sets
 * the sizes, FillFrom copies the highlighter's attributes in, and LoadProfile and SaveProfile pass
 * the first entries to and from the profile file functions. ApplyTo pushes the values into the
 * highlighter inside one update bracket.
 */
#include "prefs/ProfileArrays.h"

#include "language/ColourProfiles.h"
#include "language/SynUniSyn.h"

#include <algorithm>
#include <type_traits>

namespace {
// The four arrays of the keyword groups or of the ranges.
template <class Array>
struct Columns {
    // References into the owner's vectors, so a Columns lives only as long as the arrays do; its
    // const methods still write through them.
    Array &Colors, &Bold, &Italic, &Underline;

    TProfileValues at(int i) const
    {
        // No bounds check: i must be below the arrays' size.
        const size_t k = size_t(i);
        return TProfileValues{Colors[k], Bold[k], Italic[k], Underline[k]};
    }
    void set(int i, const TProfileValues &v) const
    {
        const size_t k = size_t(i);
        Colors[k] = v.Color;
        Bold[k] = v.Bold;
        Italic[k] = v.Italic;
        Underline[k] = v.Underline;
    }
    // Each style bit becomes a flag of exactly 1 or 0.
    void set(int i, const TSynHighlighterAttributes &a) const
    {
        set(i, TProfileValues{a.Foreground, (a.Style & fsBold) ? 1 : 0, (a.Style & fsItalic) ? 1 : 0,
                              (a.Style & fsUnderline) ? 1 : 0});
    }
    TFontStyles style(int i) const
    {
        const size_t k = size_t(i);
        return FontStylesOf(Bold[k], Italic[k], Underline[k]);
    }
};

template <class Arrays>
auto keywords(Arrays &a)
{
    // decltype of the parenthesised member gives a reference type that keeps const. A const
    // TProfileArrays therefore yields Columns over const vectors, and only at and style compile
    // for it.
    return Columns<std::remove_reference_t<decltype((a.KeywordBold))>>{a.KeywordColors, a.KeywordBold, a.KeywordItalic,
                                                                    a.KeywordUnderline};
}
template <class Arrays>
auto ranges(Arrays &a)
{
    return Columns<std::remove_reference_t<decltype((a.RangeBold))>>{a.RangeColors, a.RangeBold, a.RangeItalic,
                                                                  a.RangeUnderline};
}
} // namespace

void TProfileArrays::Resize(int groups, int ranges)
{
    // One extra entry each, and a negative count becomes zero: groups 3 gives 4 entries, groups -2
    // gives 1.
    const size_t g = size_t(std::max(groups, 0)) + 1;
    const size_t r = size_t(std::max(ranges, 0)) + 1;
    for (auto *v : {&KeywordColors, &KeywordBold, &KeywordItalic, &KeywordUnderline})
        v->assign(g, 0);
    for (auto *v : {&RangeColors, &RangeBold, &RangeItalic, &RangeUnderline})
        v->assign(r, 0);
}

void TProfileArrays::FillFrom(const TSynUniSyn &syn)
{
    // Resize zeroes everything first, so no value from an earlier profile survives.
    Resize(syn.SymbolGroupCount(), syn.RangeCount());
    for (int i = 0; i < syn.SymbolGroupCount(); ++i)
        keywords(*this).set(i, *syn.SymbolGroup(i)->Attributes);
    for (int i = 0; i < syn.RangeCount(); ++i)
        ranges(*this).set(i, syn.Range(i)->DefaultAttri);
}

void TProfileArrays::LoadProfile(const QString &fileName, int groups, int ranges)
{
    // Requests are cut to the arrays' sizes: with GroupCount 4, groups 10 reads 4 and groups -1
    // reads none.
    groups = std::max(0, std::min(groups, GroupCount()));
    ranges = std::max(0, std::min(ranges, RangeCount()));
    const TProfileValueData p = ReadProfileValues(fileName, groups, ranges);
    for (int i = 0; i < groups; ++i)
        keywords(*this).set(i, p.Keywords[size_t(i)]);
    for (int i = 0; i < ranges; ++i)
        ::ranges(*this).set(i, p.Ranges[size_t(i)]);
}

bool TProfileArrays::SaveProfile(const QString &fileName, const QString &name, int groups, int ranges) const
{
    groups = std::max(0, std::min(groups, GroupCount()));
    ranges = std::max(0, std::min(ranges, RangeCount()));
    TProfileValueData p;
    p.Name = name;
    for (int i = 0; i < groups; ++i)
        p.Keywords.push_back(keywords(*this).at(i));
    for (int i = 0; i < ranges; ++i)
        p.Ranges.push_back(::ranges(*this).at(i));
    return WriteProfileValues(fileName, p);
}

void TProfileArrays::ApplyTo(TSynUniSyn &syn, int32_t background) const
{
    // The restyling is bracketed by BeginUpdate and EndUpdate.
    syn.BeginUpdate();
    // Only indices that both the highlighter and the arrays have are styled; extra entries on
    // either side are skipped.
    const int groups = std::min(syn.SymbolGroupCount(), GroupCount());
    for (int i = 0; i < groups; ++i)
        syn.SetKeywordStyle(i, KeywordColors[size_t(i)], background, keywords(*this).style(i));
    const int ranges = std::min(syn.RangeCount(), RangeCount());
    for (int i = 0; i < ranges; ++i)
        syn.SetRangeStyle(i, RangeColors[size_t(i)], background, ::ranges(*this).style(i));
    syn.EndUpdate();
}
