#pragma once
// The rule tree of the script highlighter and the one shared highlighter
// object that holds it (the language service's, named "SynUniSyn1").
//
// The tree: a root range holding keyword groups (TSynSymbolGroup) and child
// ranges (TSynRange: comments, strings, <...> expressions).  Groups and
// ranges are addressed by their index (the order of the "[KEYWORD]" and
// "[RANGE]" blocks of "Syntax.dat"); colour profiles and the preferences
// dialog restyle them by that index through SetKeywordStyle/SetRangeStyle
// (or change the attributes directly and call NotifyChanged()).  Every page
// has its own lexer object (TSynUniLexer) that reads this tree and listens
// to its change signals, so a change shows on every open page at once.

#include "base/Settings.h"

class TSettingsStore;

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Font style flags of an attributes object.
enum TFontStyle : unsigned { fsBold = 1u, fsItalic = 2u, fsUnderline = 4u };
using TFontStyles = unsigned;

// The style of three flag values as "Syntax.dat" and the colour profiles
// hold them: a flag is on only when it is exactly 1.
TFontStyles FontStylesOf(int32_t bold, int32_t italic, int32_t underline);

// "No colour": the editor's own text colour or background is used.
constexpr TColor NoColor = 0x1FFFFFFF;

// A TColor (0x00BBGGRR; high byte 0xFF: a system colour index) as QColor.
// NoColor gives an invalid QColor.
QColor SynColorToQColor(TColor c);

class TSynHighlighterAttributes
{
public:
    explicit TSynHighlighterAttributes(const QString &name = QString()) : Name(name) {}
    QString Name;
    TColor Foreground = NoColor;
    TColor Background = NoColor;
    TFontStyles Style = 0;
};

class TSynSymbolGroup
{
public:
    // The group owns its attributes object.
    TSynSymbolGroup(const QString &keywords, std::unique_ptr<TSynHighlighterAttributes> attribs);
    QString Name;
    QStringList KeywordsList;   // lower-case, sorted
    std::unique_ptr<TSynHighlighterAttributes> Attributes;
};

struct TSynSymbol {
    QString Symbol;
    bool AnyTerm = false;   // opens whatever character follows the symbol
};

class TSynRange
{
public:
    TSynRange(const QString &openSymbol = QString(), const QString &closeSymbol = QString());
    ~TSynRange();

    QString Name;
    TSynSymbol OpenSymbol;
    TSynSymbol CloseSymbol;
    bool CaseSensitive = false;
    bool CloseOnTerm = false;   // ends before the first blank or control character
    bool CloseOnEol = false;    // ends at the end of its line
    TSynHighlighterAttributes DefaultAttri{QStringLiteral("Default")};
    TSynHighlighterAttributes NumberAttri{QStringLiteral("Numbers")};

    std::vector<std::unique_ptr<TSynSymbolGroup>> SymbolGroups;
    std::vector<std::unique_ptr<TSynRange>> Ranges;

    void AddSymbolGroup(std::unique_ptr<TSynSymbolGroup> g) { SymbolGroups.push_back(std::move(g)); }
    void AddRange(std::unique_ptr<TSynRange> r) { Ranges.push_back(std::move(r)); }
};

// The highlighter's author information ("[INFO]" of "Syntax.dat").
struct TSynInfo {
    QString Author, Email, Web, Copyright, Company, Remark;
};

// ---------------------------------------------------------------------------
// Lookup tables prepared from the tree for the lexers (one set per document
// encoding).  Scintilla style numbers: 0 plain text; then two styles per
// range (text, numbers), then one per keyword group, skipping the
// predefined styles 32..39.  Groups and ranges beyond the 247 free styles
// share style 0.
struct TSynCompiledRules {
    struct Symbol {
        std::string text;   // lower-case unless case-sensitive
        uint8_t style = 0;
    };
    struct Range {
        std::string open, close;   // lower-case unless CaseSensitive
        bool caseSensitive = false, closeOnTerm = false, closeOnEol = true, anyTerm = true;
        uint8_t style = 0, numberStyle = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Eq {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    };

    bool utf8 = true;
    std::unordered_map<std::string, uint8_t, Hash, Eq> words;   // word keywords
    size_t maxWordLength = 0;
    bool hasNonAsciiWords = false;
    std::array<std::vector<Symbol>, 256> symbols;   // keywords holding non-word characters, by first byte
    bool hasSymbols = false;
    std::vector<Range> ranges;
    std::array<std::vector<int>, 256> openers;      // range indices by lower-case first byte
    bool multiLine = false;                         // some range carries over line ends
};

// Style numbers of the fixed mapping.
int SynStyleCount(int groups, int ranges);   // highest style in use + 1
int SynRangeStyle(int range, int groups, int ranges);
int SynRangeNumberStyle(int range, int groups, int ranges);
int SynGroupStyle(int group, int groups, int ranges);

// Styles one line (its bytes without the line end).  `state` is the index
// of the range carried over from the previous line (-1 none); `styles`
// receives one style number per byte.  Returns the range still open at the
// end of the line (-1 when none carries over).
int SynTokenizeLine(const TSynCompiledRules &rules, const char *text, int length, int state,
                    uint8_t *styles);

// ---------------------------------------------------------------------------
class TSynUniSyn : public QObject
{
    Q_OBJECT
public:
    explicit TSynUniSyn(QObject *parent = nullptr);
    ~TSynUniSyn() override;

    TSynInfo Info;

    // Replaces the whole tree (the loader); lexers re-read it.
    void SetRules(std::unique_ptr<TSynRange> root);
    // Drops every rule.
    void Clear();

    int SymbolGroupCount() const { return int(root_->SymbolGroups.size()); }
    int RangeCount() const { return int(root_->Ranges.size()); }
    // Null when out of range.
    TSynSymbolGroup *SymbolGroup(int i) const;
    TSynRange *Range(int i) const;

    // Restyling by index; out-of-range indices are ignored.  A range's
    // number attributes get the same values as its text.
    void SetKeywordStyle(int i, TColor foreground, TColor background, TFontStyles style);
    void SetRangeStyle(int i, TColor foreground, TColor background, TFontStyles style);
    // Several changes, one signal.
    void BeginUpdate();
    void EndUpdate();
    // After attributes were changed directly, or the editor font or colours
    // of the settings (Fontname, Fontsize, Textfarbe, Hintergrundfarbe)
    // changed.
    void NotifyChanged();

    // Where the lexers take the editor font and colours from (the program's
    // settings store); without one, the defaults of the settings record.
    void SetSettings(const TSettingsStore *settings) { settings_ = settings; }
    const TSettings &EditorSettings() const;

    // Lookup tables for the lexers (built on first use after a change).
    const TSynCompiledRules &Compiled(bool utf8) const;

signals:
    // Colours or styles changed: every page restyles its styles.
    void AttributesChanged();
    // The tree was replaced: every page restyles its text.
    void RulesChanged();

private:
    const TSettingsStore *settings_ = nullptr;
    TSettings defaults_;
    std::unique_ptr<TSynRange> root_;
    mutable std::unique_ptr<TSynCompiledRules> compiled_[2];
    int updateDepth_ = 0;
    bool pending_ = false;
};
