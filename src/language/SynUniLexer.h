#pragma once
// The lexer of one editor page.  It colours the page from the shared rule
// tree (TSynUniSyn) and styles only the text Scintilla asks for.
//
// Ranges (comments, strings, <...> expressions) open at their open symbol
// and close at their close symbol, at a blank (CloseOnTerm) or at the end of
// the line (CloseOnEol; every range built from "Syntax.dat" has it).  A
// range without CloseOnEol carries over to the next line; that state is
// kept as the line state of each line.  Plain text takes the editor font
// and colours of the settings (Fontname, Fontsize, Textfarbe,
// Hintergrundfarbe) the rule tree was given.

#include "language/SynUniSyn.h"

#include <Qsci/qscilexercustom.h>

#include <QPointer>
#include <vector>

class QsciScintilla;

class TSynUniLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit TSynUniLexer(TSynUniSyn *rules, QObject *parent = nullptr);
    ~TSynUniLexer() override;

    const char *language() const override;
    QString description(int style) const override;
    // Lines longer than this are shown in the plain style: the editor lays
    // out a line as a whole, and a line cut into many coloured runs costs
    // it about twice the time (seconds for a line of megabytes).  Blocks
    // open before such a line stay open after it.
    static constexpr long LongLineBytes = 10000;
    void styleText(int start, int end) override;
    bool caseSensitive() const override { return false; }
    int styleBitsNeeded() const override { return 8; }

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    using QsciLexer::defaultColor;
    using QsciLexer::defaultFont;
    using QsciLexer::defaultPaper;

    TSynUniSyn *rules() const { return rules_; }

    // Re-reads every style from the tree and the settings.
    void refreshStyles();
    // Drops all styling so the text is coloured again from the top.
    void restyleAll();

private:
    enum class Kind { None, Plain, Range, RangeNumber, Group };
    struct StyleInfo {
        Kind kind = Kind::None;
        int index = -1;
    };
    StyleInfo styleInfo(int style) const;
    const class TSynHighlighterAttributes *attributes(int style) const;
    void rulesChanged();

    // The font and colours of plain text.
    const TSettings &editorSettings() const;
    QPointer<TSynUniSyn> rules_;
    std::vector<uint8_t> buffer_;
};

// Puts a lexer for the highlighter on the editor (nothing without one).
TSynUniLexer *InstallLexer(QsciScintilla *editor, TSynUniSyn *rules);
