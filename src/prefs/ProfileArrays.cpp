#include "prefs/ProfileArrays.h"

#include "language/ColourProfiles.h"
#include "language/SynUniSyn.h"

#include <algorithm>

namespace {
TFontStyles styleOf(int32_t bold, int32_t italic, int32_t underline)
{
    TFontStyles s = 0;
    if (bold == 1)
        s |= fsBold;
    if (italic == 1)
        s |= fsItalic;
    if (underline == 1)
        s |= fsUnderline;
    return s;
}

int32_t flag(TFontStyles style, TFontStyle f)
{
    return (style & f) ? 1 : 0;
}
} // namespace

void TProfileArrays::Resize(int groups, int ranges)
{
    const size_t g = size_t(std::max(groups, 0)) + 1;
    const size_t r = size_t(std::max(ranges, 0)) + 1;
    for (auto *v : {&KeywordColors, &KeywordBold, &KeywordItalic, &KeywordUnderline})
        v->assign(g, 0);
    for (auto *v : {&RangeColors, &RangeBold, &RangeItalic, &RangeUnderline})
        v->assign(r, 0);
}

void TProfileArrays::FillFrom(const TSynUniSyn &syn)
{
    Resize(syn.SymbolGroupCount(), syn.RangeCount());
    for (int i = 0; i < syn.SymbolGroupCount(); ++i) {
        const TSynHighlighterAttributes &a = *syn.SymbolGroup(i)->Attributes;
        const size_t k = size_t(i);
        KeywordColors[k] = a.Foreground;
        KeywordBold[k] = flag(a.Style, fsBold);
        KeywordItalic[k] = flag(a.Style, fsItalic);
        KeywordUnderline[k] = flag(a.Style, fsUnderline);
    }
    for (int i = 0; i < syn.RangeCount(); ++i) {
        const TSynHighlighterAttributes &a = syn.Range(i)->DefaultAttri;
        const size_t k = size_t(i);
        RangeColors[k] = a.Foreground;
        RangeBold[k] = flag(a.Style, fsBold);
        RangeItalic[k] = flag(a.Style, fsItalic);
        RangeUnderline[k] = flag(a.Style, fsUnderline);
    }
}

void TProfileArrays::LoadProfile(const QString &fileName, int groups, int ranges)
{
    groups = std::max(0, std::min(groups, GroupCount()));
    ranges = std::max(0, std::min(ranges, RangeCount()));
    const TProfileValueData p = ReadProfileValues(fileName, groups, ranges);
    for (int i = 0; i < groups; ++i) {
        const TProfileValues &v = p.Keywords[size_t(i)];
        const size_t k = size_t(i);
        KeywordBold[k] = v.Bold;
        KeywordItalic[k] = v.Italic;
        KeywordUnderline[k] = v.Underline;
        KeywordColors[k] = v.Color;
    }
    for (int i = 0; i < ranges; ++i) {
        const TProfileValues &v = p.Ranges[size_t(i)];
        const size_t k = size_t(i);
        RangeBold[k] = v.Bold;
        RangeItalic[k] = v.Italic;
        RangeUnderline[k] = v.Underline;
        RangeColors[k] = v.Color;
    }
}

bool TProfileArrays::SaveProfile(const QString &fileName, const QString &name, int groups, int ranges) const
{
    groups = std::max(0, std::min(groups, GroupCount()));
    ranges = std::max(0, std::min(ranges, RangeCount()));
    TProfileValueData p;
    p.Name = name;
    for (int i = 0; i < groups; ++i) {
        const size_t k = size_t(i);
        p.Keywords.push_back(TProfileValues{KeywordColors[k], KeywordBold[k], KeywordItalic[k], KeywordUnderline[k]});
    }
    for (int i = 0; i < ranges; ++i) {
        const size_t k = size_t(i);
        p.Ranges.push_back(TProfileValues{RangeColors[k], RangeBold[k], RangeItalic[k], RangeUnderline[k]});
    }
    return WriteProfileValues(fileName, p);
}

void TProfileArrays::ApplyTo(TSynUniSyn &syn, int32_t background) const
{
    syn.BeginUpdate();
    const int groups = std::min(syn.SymbolGroupCount(), GroupCount());
    for (int i = 0; i < groups; ++i) {
        const size_t k = size_t(i);
        syn.SetKeywordStyle(i, KeywordColors[k], background,
                            styleOf(KeywordBold[k], KeywordItalic[k], KeywordUnderline[k]));
    }
    const int ranges = std::min(syn.RangeCount(), RangeCount());
    for (int i = 0; i < ranges; ++i) {
        const size_t k = size_t(i);
        syn.SetRangeStyle(i, RangeColors[k], background, styleOf(RangeBold[k], RangeItalic[k], RangeUnderline[k]));
    }
    syn.EndUpdate();
}
