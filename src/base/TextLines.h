#pragma once
// Lines of a text without copying it.  The check, the re-indent, the section
// tree and the folding scans read an editor's own bytes (UTF-8) this way:
// each line is a view into the bytes, and a line becomes text (QString) only
// where a step needs it, decoded into a buffer the caller reuses.
//
// The lines are those of TextCodec::splitLines: CR LF, LF and a lone CR each
// end a line, a line break at the very end starts no further line, and an
// empty text has no lines.  A line's text is what the page's text holds
// there (TextCodec::utf8ToText: U+FEFF stays wherever it stands, each byte of
// no valid UTF-8 becomes U+DC80 + byte), so decoding line by line gives the
// lines of the whole text decoded.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// What a line-by-line job reads: the lines of an editor's bytes
// (TTextLines) or a list of strings (TStringLines).
class TLineSource
{
public:
    virtual ~TLineSource() = default;
    virtual qsizetype lineCount() const = 0;
    // The line as text, without its line end.  `buffer` may be used to hold
    // it; the view is valid until the buffer or the source changes.
    virtual QStringView lineText(qsizetype i, QString &buffer) const = 0;
    // False when the line certainly holds no `c` (an ASCII character); a
    // cheap test that spares decoding lines a search cannot match.
    virtual bool mayHold(qsizetype i, char c) const = 0;
    // Calls `f` with the index and the text of every line that holds `c`
    // (an ASCII character, no line break), in order.  The text lives in
    // `buffer`.  Without `numbered` the index is -1 (it costs a count of
    // the line breaks in between for the bytes).
    virtual void forEachLineHolding(char c, QString &buffer, const std::function<void(qsizetype, QStringView)> &f,
                                    bool numbered = true) const;
};

// The lines of UTF-8 bytes.  The bytes are not copied: they must stay
// unchanged while the lines are used.  The line index is made on first use
// (forEachLineHolding needs none).
class TTextLines : public TLineSource
{
public:
    TTextLines() = default;
    explicit TTextLines(QByteArrayView utf8) : text_(utf8) {}

    qsizetype lineCount() const override { return qsizetype(index().size()) - 1; }
    QStringView lineText(qsizetype i, QString &buffer) const override;
    bool mayHold(qsizetype i, char c) const override;
    // Finds the lines by searching the bytes for `c` and counting the line
    // breaks in between, without looking at every line.
    void forEachLineHolding(char c, QString &buffer, const std::function<void(qsizetype, QStringView)> &f,
                            bool numbered = true) const override;

    QByteArrayView bytes() const { return text_; }
    // The line's bytes without its line end.
    QByteArrayView line(qsizetype i) const;
    // The line end after the line: CR LF, LF, CR, or nothing (last line).
    QByteArrayView lineEnd(qsizetype i) const;
    // Byte position where the line starts.
    qsizetype lineStart(qsizetype i) const { return index()[size_t(i)]; }

private:
    const std::vector<qsizetype> &index() const;

    QByteArrayView text_;
    // Start of every line, then the end of the text (made on first use).
    mutable std::vector<qsizetype> starts_;
};

// The lines of UTF-8 bytes one after the other, without an index: for a
// single pass over every line.
class TLineCursor
{
public:
    explicit TLineCursor(QByteArrayView utf8) : text_(utf8) {}
    // Moves to the next line; false after the last.
    bool next();
    QByteArrayView line() const { return text_.sliced(start_, contentEnd_ - start_); }
    QByteArrayView lineEnd() const { return text_.sliced(contentEnd_, next_ - contentEnd_); }
    // Byte position where the current line starts.
    qsizetype lineStart() const { return start_; }

private:
    QByteArrayView text_;
    qsizetype start_ = 0, contentEnd_ = 0, next_ = 0;
};

// A list of strings seen as lines (each entry one line, as it is).
class TStringLines : public TLineSource
{
public:
    explicit TStringLines(const QStringList &lines) : lines_(lines) {}
    qsizetype lineCount() const override { return lines_.size(); }
    QStringView lineText(qsizetype i, QString &) const override { return lines_.at(i); }
    bool mayHold(qsizetype i, char c) const override { return lines_.at(i).contains(QLatin1Char(c)); }

private:
    const QStringList &lines_;
};

namespace TextLines {

// UTF-8 bytes as text, as TextCodec::utf8ToText makes it, held in `buffer`:
// ASCII is widened in place (no allocation once the buffer is big enough).
QStringView decode(QByteArrayView utf8, QString &buffer);

// The bytes with leading and trailing bytes up to code 32 removed (the
// blanks and control characters TrimBlanksAndControls removes).
QByteArrayView trimmed(QByteArrayView bytes);

// The line breaks in bytes that start at the start of a line, by kind (a
// CR as the last byte counts as a lone CR).
struct LineBreakCounts {
    qsizetype crlf = 0, lf = 0, cr = 0;
};
LineBreakCounts lineBreakCounts(QByteArrayView bytes);
// Their number: each LF, and each CR not followed by an LF.
qsizetype countLineBreaks(QByteArrayView bytes);

} // namespace TextLines
