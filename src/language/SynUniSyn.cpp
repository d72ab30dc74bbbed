/*
 * Converts stored colours and font flags, maps keyword groups and ranges onto Scintilla style
 * numbers, and styles one line at a time from byte lookup tables compiled from the rule tree.
 * TSynUniSyn owns the tree and keeps two compiled tables, one per document encoding, built lazily
 * by Compiled and dropped by SetRules. A lexer passes those tables, the line's bytes and the range
 * index carried from the previous line to SynTokenizeLine, and feeds the returned index into the
 * next line. Attribute changes go through NotifyChanged, which BeginUpdate/EndUpdate fold into one
 * AttributesChanged signal.
 */
#include "language/SynUniSyn.h"

#include "base/SettingsStore.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// Colours

TFontStyles FontStylesOf(int32_t bold, int32_t italic, int32_t underline)
{
    // Example: FontStylesOf(1, 2, 1) gives fsBold | fsUnderline = 5, because the italic value 2
    // counts as off.
    TFontStyles s = 0;
    if (bold == 1)
        s |= fsBold;
    if (italic == 1)
        s |= fsItalic;
    if (underline == 1)
        s |= fsUnderline;
    return s;
}

QColor SynColorToQColor(TColor c)
{
    // NoColor is tested first because its high byte is not 0xFF; otherwise it would fall through
    // to the RGB branch and come out as a real colour.
    if (c == NoColor)
        return QColor();
    const uint32_t u = uint32_t(c);
    if ((u >> 24) == 0xFF) {
        // System colours of the Windows palette we care about.
        switch (u & 0xFF) {
        case 5: return QColor(255, 255, 255);    // window background
        case 8: return QColor(0, 0, 0);          // window text
        case 15: return QColor(240, 240, 240);   // button face
        case 13: return QColor(0, 120, 215);     // highlight
        case 14: return QColor(255, 255, 255);   // highlight text
        case 17: return QColor(109, 109, 109);   // grey text
        default: return QColor(0, 0, 0);
        }
    }
    // The low byte is red, the next byte green and the third blue, and any other high byte is
    // ignored; 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------
// Tree

TSynSymbolGroup::TSynSymbolGroup(const QString &keywords, std::unique_ptr<TSynHighlighterAttributes> attribs)
    : Attributes(std::move(attribs))
{
    // A group is never left without attributes, so readers of Attributes need no null check.
    if (!Attributes)
        Attributes = std::make_unique<TSynHighlighterAttributes>();
    // Empty pieces are dropped, so "a,,b" gives two keywords.
    if (!keywords.isEmpty())
        KeywordsList = keywords.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

TSynRange::TSynRange(const QString &openSymbol, const QString &closeSymbol)
{
    OpenSymbol.Symbol = openSymbol;
    CloseSymbol.Symbol = closeSymbol;
}

TSynRange::~TSynRange() = default;

// ---------------------------------------------------------------------------
// Style numbers

namespace {
constexpr int kFreeStyles = 247;   // 1..31 and 40..255

// Maps the k-th free slot to a style number and jumps over 32..39: slot 0 is style 1, slot 30 is
// style 31, slot 31 is style 40 and slot 246 is style 255. Any slot outside 0..246 falls back to
// plain style 0.
int slotStyle(int k)
{
    if (k < 0 || k >= kFreeStyles)
        return 0;
    return k < 31 ? k + 1 : k + 9;
}
} // namespace

// Range r takes slot 2r for its text and 2r+1 for its numbers. Groups follow all ranges, so with 3
// ranges group g takes slot 6+g, which is style 7+g. The group count is not used.
int SynRangeStyle(int range, int, int) { return slotStyle(2 * range); }
int SynRangeNumberStyle(int range, int, int) { return slotStyle(2 * range + 1); }
int SynGroupStyle(int group, int, int ranges) { return slotStyle(2 * ranges + group); }

int SynStyleCount(int groups, int ranges)
{
    // With 3 ranges and 2 groups, 8 slots are used; the last one, slot 7, is style 8, so the count
    // is 9. Past 247 slots the count stays at 256, and an empty tree still reports one style.
    const int used = 2 * ranges + groups;
    if (used <= 0)
        return 1;
    return slotStyle(std::min(used, kFreeStyles) - 1) + 1;
}

// ---------------------------------------------------------------------------
// Tokenizer

namespace {

// Built once during static initialisation and shared by every line and every highlighter.
struct ByteTables {
    uint8_t lowerAscii[256];
    uint8_t lowerLatin1[256];
    bool word[256];
    ByteTables()
    {
        for (int i = 0; i < 256; ++i) {
            // Both tables lower ASCII letters. The Latin-1 table also moves the capitals
            // 0xC0..0xDE, except 0xD7, up by 32. In UTF-8 mode, bytes above 0x7F are left alone
            // because they are parts of multi-byte characters.
            lowerAscii[i] = uint8_t((i >= 'A' && i <= 'Z') ? i + 32 : i);
            lowerLatin1[i] = lowerAscii[i];
            if (i >= 0xC0 && i <= 0xDE && i != 0xD7)
                lowerLatin1[i] = uint8_t(i + 32);
            // Every byte of 0x80 or above counts as a word byte, so UTF-8 sequences and Latin-1
            // letters never split a word.
            word[i] = (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || (i >= '0' && i <= '9')
                      || i == '_' || i >= 0x80;
        }
    }
};

const ByteTables kTables;

inline const ByteTables &tables() { return kTables; }

inline bool isWordByte(uint8_t c) { return tables().word[c]; }
inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

inline const uint8_t *lowerTable(bool utf8)
{
    return utf8 ? tables().lowerAscii : tables().lowerLatin1;
}

// Does `sym` (lower-case unless cs) stand at text[p..]?
inline bool matchAt(const uint8_t *text, int length, int p, const std::string &sym, bool cs,
                    const uint8_t *lower)
{
    const int n = int(sym.size());
    // An empty symbol never matches, and a symbol that would run past the line end is rejected
    // before any byte is read.
    if (n == 0 || p + n > length)
        return false;
    const auto *s = reinterpret_cast<const uint8_t *>(sym.data());
    if (cs)
        return std::memcmp(text + p, s, size_t(n)) == 0;
    // Only the text side is lowered, so sym must already be lower-case, as Compiled stores it.
    for (int i = 0; i < n; ++i) {
        if (lower[text[p + i]] != s[i])
            return false;
    }
    return true;
}

std::string encode(const QString &s, bool utf8)
{
    const QByteArray b = utf8 ? s.toUtf8() : s.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

// Looks a word up in the keyword table.  Returns -1 when it is none.
int lookupWord(const TSynCompiledRules &rules, const uint8_t *w, int n)
{
    // No match is possible when there are no word keywords, or when the run is longer than four
    // times the byte length of the longest keyword plus four. With a longest keyword of 6 bytes,
    // runs over 28 bytes are skipped without being lowered.
    if (rules.words.empty() || size_t(n) > rules.maxWordLength * 4 + 4)
        return -1;
    char buf[256];
    bool ascii = true;
    std::string big;
    char *out = buf;
    // Runs of up to 256 bytes are lowered into the stack buffer; longer runs use a heap string.
    if (n > int(sizeof buf)) {
        big.resize(size_t(n));
        out = big.data();
    }
    const uint8_t *lower = lowerTable(rules.utf8);
    for (int i = 0; i < n; ++i) {
        if (w[i] >= 0x80)
            ascii = false;
        out[i] = char(lower[w[i]]);
    }
    std::string_view key(out, size_t(n));
    // In UTF-8 mode the byte table lowers only ASCII, so a non-ASCII word is lowered again through
    // QString, but only when some keyword holds non-ASCII bytes. Otherwise every key is ASCII and
    // the byte-lowered key is looked up as it is.
    if (!ascii && rules.utf8 && rules.hasNonAsciiWords) {
        // Full lower-casing for words with umlauts and the like.
        const QString q = QString::fromUtf8(reinterpret_cast<const char *>(w), n).toLower();
        const QByteArray b = q.toUtf8();
        auto it = rules.words.find(std::string_view(b.constData(), size_t(b.size())));
        return it == rules.words.end() ? -1 : it->second;
    }
    auto it = rules.words.find(key);
    return it == rules.words.end() ? -1 : it->second;
}

// Inside a range from position q: styles up to its end.  Returns the
// position after the range, or -1 when the line ended with the range open.
int scanRange(const TSynCompiledRules::Range &r, const uint8_t *text, int length, int q,
              uint8_t *styles, const uint8_t *lower)
{
    // number is true while the current word run began with a digit. A run that starts at column 0
    // or after a non-word byte decides it afresh.
    bool number = false;
    const int closeLen = int(r.close.size());
    const uint8_t first = closeLen ? uint8_t(r.close[0]) : 0;
    while (q < length) {
        const uint8_t c = text[q];
        // Comparing the first byte first skips the full compare at most positions. Unless the
        // range is case sensitive, the text byte is lowered, because close was lowered at compile
        // time.
        if (closeLen && (r.caseSensitive ? c : lower[c]) == first
            && matchAt(text, length, q, r.close, r.caseSensitive, lower)) {
            // The close symbol takes the range's text style and is consumed together with the
            // range.
            std::memset(styles + q, r.style, size_t(closeLen));
            return q + closeLen;
        }
        // A blank or control byte ends a CloseOnTerm range without being styled here; the caller's
        // main loop styles it.
        if (r.closeOnTerm && c <= ' ')
            return q;
        if (isWordByte(c)) {
            // A digit right after a word byte of the open symbol continues that word and is not a
            // number. With open symbol "<", the "12" in "<12" is styled as a number.
            if (q == 0 || !isWordByte(text[q - 1]))
                number = isDigit(c);
            styles[q] = number ? r.numberStyle : r.style;
        } else {
            number = false;
            styles[q] = r.style;
        }
        ++q;
    }
    // An empty close symbol never matches, so such a range ends only at a blank (with CloseOnTerm)
    // or at the line end.
    return -1;
}

} // namespace

// Every byte of styles[0..length) gets written, so the buffer needs no clearing beforehand but
// must hold length bytes.
int SynTokenizeLine(const TSynCompiledRules &rules, const char *chars, int length, int state,
                    uint8_t *styles)
{
    const auto *text = reinterpret_cast<const uint8_t *>(chars);
    const uint8_t *lower = lowerTable(rules.utf8);
    int p = 0;
    // A state outside the range table, such as -1 or an index from a replaced tree, starts the
    // line in plain text.
    if (state >= 0 && state < int(rules.ranges.size())) {
        const auto &r = rules.ranges[size_t(state)];
        p = scanRange(r, text, length, 0, styles, lower);
        // A range stays open into the next line only when it lacks CloseOnEol; the same holds
        // below for a range opened later in this line.
        if (p < 0)
            return r.closeOnEol ? -1 : state;
    }
    while (p < length) {
        const uint8_t c = text[p];
        const uint8_t lc = lower[c];
        // The longest match wins: a range's open symbol, or a keyword made
        // of (or holding) symbol characters such as "<=" or "serv.newitem".
        // On equal length the range wins.
        int rangeIdx = -1;
        // Buckets are keyed by the lowered first byte and sorted longest first, so the first hit
        // is the longest open symbol that starts here.
        for (int idx : rules.openers[lc]) {
            const auto &r = rules.ranges[size_t(idx)];
            if (!matchAt(text, length, p, r.open, r.caseSensitive, lower))
                continue;
            const int after = p + int(r.open.size());
            // Unless AnyTerm is set, an open symbol that ends in a word byte must not run into a
            // further word byte, so "rem" does not open a range inside "remark".
            if (!r.anyTerm && after < length && isWordByte(uint8_t(r.open.back()))
                && isWordByte(text[after]))
                continue;
            rangeIdx = idx;
            break;
        }
        const TSynCompiledRules::Symbol *symbol = nullptr;
        // Symbol keywords always match case-insensitively and always need this word boundary.
        if (rules.hasSymbols) {
            for (const auto &s : rules.symbols[lc]) {
                if (!matchAt(text, length, p, s.text, false, lower))
                    continue;
                const int after = p + int(s.text.size());
                if (after < length && isWordByte(uint8_t(s.text.back())) && isWordByte(text[after]))
                    continue;
                symbol = &s;
                break;
            }
        }
        // "<=" listed as a keyword beats an opener "<", while a keyword of the same length as the
        // open symbol loses to the range.
        if (symbol && (rangeIdx < 0 || symbol->text.size() > rules.ranges[size_t(rangeIdx)].open.size())) {
            std::memset(styles + p, symbol->style, symbol->text.size());
            p += int(symbol->text.size());
            continue;
        }
        if (rangeIdx >= 0) {
            const auto &r = rules.ranges[size_t(rangeIdx)];
            std::memset(styles + p, r.style, r.open.size());
            const int rangeEnd = scanRange(r, text, length, p + int(r.open.size()), styles, lower);
            if (rangeEnd < 0)
                return r.closeOnEol ? -1 : rangeIdx;
            p = rangeEnd;
            continue;
        }
        // A word run is consumed whole, so a keyword is found only at a word start. A run that
        // begins with a digit is never looked up and stays plain.
        if (isWordByte(c)) {
            int q = p + 1;
            while (q < length && isWordByte(text[q]))
                ++q;
            int style = 0;
            if (!isDigit(c)) {
                const int found = lookupWord(rules, text + p, q - p);
                if (found > 0)
                    style = found;
            }
            std::memset(styles + p, style, size_t(q - p));
            p = q;
        } else {
            styles[p] = 0;
            ++p;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The shared highlighter

TSynUniSyn::TSynUniSyn(QObject *parent) : QObject(parent), root_(std::make_unique<TSynRange>())
{
    setObjectName(QStringLiteral("SynUniSyn1"));
}

TSynUniSyn::~TSynUniSyn() = default;

void TSynUniSyn::SetRules(std::unique_ptr<TSynRange> root)
{
    // root_ is never null, so the count and lookup methods need no check.
    root_ = root ? std::move(root) : std::make_unique<TSynRange>();
    // Both cached tables are dropped before the signal, so lexers that answer RulesChanged rebuild
    // them from the new tree.
    compiled_[0].reset();
    compiled_[1].reset();
    emit RulesChanged();
}

void TSynUniSyn::Clear()
{
    // Clear also forgets the author information, which SetRules alone keeps.
    Info = TSynInfo();
    SetRules(nullptr);
}

TSynSymbolGroup *TSynUniSyn::SymbolGroup(int i) const
{
    return (i >= 0 && i < SymbolGroupCount()) ? root_->SymbolGroups[size_t(i)].get() : nullptr;
}

TSynRange *TSynUniSyn::Range(int i) const
{
    return (i >= 0 && i < RangeCount()) ? root_->Ranges[size_t(i)].get() : nullptr;
}

void TSynUniSyn::SetKeywordStyle(int i, TColor foreground, TColor background, TFontStyles style)
{
    TSynSymbolGroup *g = SymbolGroup(i);
    if (!g)
        return;
    // Only attributes change here. Style numbers depend on indices alone, so the compiled tables
    // stay valid and only AttributesChanged is sent.
    g->Attributes->Foreground = foreground;
    g->Attributes->Background = background;
    g->Attributes->Style = style;
    NotifyChanged();
}

void TSynUniSyn::SetRangeStyle(int i, TColor foreground, TColor background, TFontStyles style)
{
    TSynRange *r = Range(i);
    if (!r)
        return;
    for (TSynHighlighterAttributes *a : {&r->DefaultAttri, &r->NumberAttri}) {
        a->Foreground = foreground;
        a->Background = background;
        a->Style = style;
    }
    NotifyChanged();
}

void TSynUniSyn::BeginUpdate() { ++updateDepth_; }

void TSynUniSyn::EndUpdate()
{
    // Only the outermost EndUpdate emits, and only when some NotifyChanged came in between. An
    // EndUpdate without a matching BeginUpdate is ignored.
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        pending_ = false;
        emit AttributesChanged();
    }
}

void TSynUniSyn::NotifyChanged()
{
    if (updateDepth_ > 0) {
        pending_ = true;
        return;
    }
    emit AttributesChanged();
}

const TSynCompiledRules &TSynUniSyn::Compiled(bool utf8) const
{
    // Slot 1 holds the UTF-8 tables and slot 0 the Latin-1 ones. Each is built on first request
    // and kept until SetRules.
    auto &slot = compiled_[utf8 ? 1 : 0];
    if (slot)
        return *slot;
    auto c = std::make_unique<TSynCompiledRules>();
    c->utf8 = utf8;
    const int groups = SymbolGroupCount();
    const int ranges = RangeCount();
    const uint8_t *lower = lowerTable(utf8);

    for (int r = 0; r < ranges; ++r) {
        const TSynRange &src = *root_->Ranges[size_t(r)];
        TSynCompiledRules::Range cr;
        cr.caseSensitive = src.CaseSensitive;
        cr.closeOnTerm = src.CloseOnTerm;
        cr.closeOnEol = src.CloseOnEol;
        cr.anyTerm = src.OpenSymbol.AnyTerm;
        cr.style = uint8_t(SynRangeStyle(r, groups, ranges));
        cr.numberStyle = uint8_t(SynRangeNumberStyle(r, groups, ranges));
        // Case-insensitive symbols are stored lower-case to suit matchAt's lowered text.
        // Case-sensitive ones keep their case but are still bucketed by their lowered first byte,
        // which is also the key the tokenizer looks them up by.
        cr.open = encode(src.CaseSensitive ? src.OpenSymbol.Symbol : src.OpenSymbol.Symbol.toLower(), utf8);
        cr.close = encode(src.CaseSensitive ? src.CloseSymbol.Symbol : src.CloseSymbol.Symbol.toLower(), utf8);
        // A single range without CloseOnEol is enough to mark the tables as carrying state across
        // lines.
        if (!cr.closeOnEol)
            c->multiLine = true;
        c->ranges.push_back(std::move(cr));
        // An empty open symbol never opens its range.
        const std::string &open = c->ranges.back().open;
        if (!open.empty())
            c->openers[lower[uint8_t(open[0])]].push_back(r);
    }
    // Longer open symbols first; equal lengths keep file order.
    for (auto &bucket : c->openers) {
        // The stable sort keeps file order among equal lengths, and that order decides which range
        // the tokenizer tries first.
        std::stable_sort(bucket.begin(), bucket.end(), [&](int a, int b) {
            return c->ranges[size_t(a)].open.size() > c->ranges[size_t(b)].open.size();
        });
    }

    for (int g = 0; g < groups; ++g) {
        const int style = SynGroupStyle(g, groups, ranges);
        for (const QString &kw : root_->SymbolGroups[size_t(g)]->KeywordsList) {
            if (kw.isEmpty())
                continue;
            const std::string k = encode(kw.toLower(), utf8);
            if (k.empty())
                continue;
            // A keyword made only of word bytes goes into the hash table. One holding any other
            // byte, such as "<=" or "serv.newitem", goes into the symbol bucket of its lowered
            // first byte.
            bool allWord = true;
            bool ascii = true;
            for (char ch : k) {
                if (!isWordByte(uint8_t(ch)))
                    allWord = false;
                if (uint8_t(ch) >= 0x80)
                    ascii = false;
            }
            if (allWord) {
                // The first group that names a word wins.
                if (c->words.emplace(k, uint8_t(style)).second) {
                    c->maxWordLength = std::max(c->maxWordLength, k.size());
                    if (!ascii)
                        c->hasNonAsciiWords = true;
                }
            } else {
                // Duplicate symbols stay in the bucket; after the stable sort the earlier group's
                // entry comes first and wins, as it does for words.
                c->symbols[lower[uint8_t(k[0])]].push_back({k, uint8_t(style)});
                c->hasSymbols = true;
            }
        }
    }
    for (auto &bucket : c->symbols) {
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const auto &a, const auto &b) { return a.text.size() > b.text.size(); });
    }
    slot = std::move(c);
    return *slot;
}

const TSettings &TSynUniSyn::EditorSettings() const
{
    // Without a settings store, the defaults_ record supplies the font and colours.
    return settings_ ? settings_->current() : defaults_;
}
