/*
 * Converts component trees to and from a text form of nested objects. Writing walks each
 * component's class property list and its DefineProperties hooks into a TKitStreamObject tree,
 * which printObject renders as indented CR LF lines; Parser reads such text back into the same
 * tree shape. Reading goes through ComponentReader: readObject and readProperties apply values and
 * create missing child components. Reference properties are only queued, and are set in finish
 * once every object exists; each loaded component then gets Loaded. On an exception, abort clears
 * the loading flags and deletes the components the reader created.
 */
#include "uikit/KitStreaming.h"

#include "uikit/KitCollection.h"
#include "uikit/KitComponent.h"
#include "uikit/KitErrors.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QLocale>
#include <QPointer>

#include <charconv>
#include <cctype>

// ---------------------------------------------------------------------------
// TKitStreamObject

const TKitStreamProperty *TKitStreamObject::Find(const QString &name) const
{
    // Names match case-insensitively and the first match wins, so if two entries share a name the
    // later one is never returned.
    for (const TKitStreamProperty &p : Properties)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

bool TKitStreamObject::operator==(const TKitStreamObject &o) const
{
    // Properties and children compare in order, so the same properties listed in another order
    // make two objects unequal. Keyword takes part too, so object and inherited entries differ.
    return Keyword == o.Keyword && Name == o.Name && ClassName == o.ClassName && Properties == o.Properties
           && Children == o.Children;
}

// ---------------------------------------------------------------------------
// Printing the text form

namespace {
// Every printed line ends in CR LF; the parser treats both characters as blanks.
const QString Eol = QStringLiteral("\r\n");
constexpr int StringChunk = 64;  // characters of a string per line
constexpr int BinaryChunk = 32;  // bytes of a block per line

// Two spaces per nesting level, so level 3 gives six spaces.
QString indentOf(int level) { return QString(level * 2, QLatin1Char(' ')); }

// One piece of a string: quoted printable characters, #n for the others.
QString quotePiece(const QString &s)
{
    // Example: the text a'b followed by a tab prints as 'a''b'#9. The quote is doubled inside the
    // quotes, and the tab (code 9) closes them and is written as a decimal code.
    QString out;
    bool inQuotes = false;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (u >= 32 && u <= 126) {
            if (!inQuotes) {
                out += QLatin1Char('\'');
                inQuotes = true;
            }
            out += ch;
            if (ch == QLatin1Char('\''))
                out += ch;
        } else {
            if (inQuotes) {
                out += QLatin1Char('\'');
                inQuotes = false;
            }
            // Each UTF-16 unit is written on its own, so a character outside the basic plane
            // becomes two #n codes, which stringParts joins back.
            out += QLatin1Char('#') + QString::number(u);
        }
    }
    if (inQuotes)
        out += QLatin1Char('\'');
    return out;
}

QString quoteString(const QString &s, int level)
{
    // An empty string needs the explicit pair of quotes, since quotePiece of nothing yields no
    // text at all and the parser would find no value.
    if (s.isEmpty())
        return QStringLiteral("''");
    QString out;
    // Pieces of 64 characters are joined by ' +' and a line break indented one level deeper, so a
    // 130-character string prints as three pieces starting at 0, 64 and 128. The split is made on
    // characters before quoting, so a line with many #n codes runs longer.
    for (qsizetype i = 0; i < s.size(); i += StringChunk) {
        if (i > 0)
            out += QStringLiteral(" +") + Eol + indentOf(level + 1);
        out += quotePiece(s.mid(i, StringChunk));
    }
    return out;
}

QString formatFloat(double v, bool single)
{
    // A single's shortest digits are those of the float: as a double it
    // would print as 0.11999999731779099 for 0.12, which reads back as
    // another number.
    QString s;
    if (single) {
        char digits[64];
        // to_chars on the float value gives the fewest digits that read back as that float.
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, float(v));
        s = QString::fromLatin1(digits, r.ptr - digits);
    } else if (v == 0 && std::signbit(v)) {
        s = QStringLiteral("-0");   // QString::number drops the sign of a zero
    } else {
        s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    // Text without a point, an exponent, or the n and i of nan and inf gets '.0', so it reads back
    // as a float rather than an integer: 3.0 prints as '3' and becomes '3.0'.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('n'))
        && !s.contains(QLatin1Char('i')))
        s += QStringLiteral(".0");
    // A single whose digits, read as a double, are another number than the
    // float they stand for ("1.2345679" for the float 1.23456788...) keeps
    // its kind, so that it reads back as the same float; one that a double
    // holds exactly ("0.25") is written as before.  A negative zero keeps
    // its mark too: the sign is all it has, and a reader that takes the
    // text for a double's has dropped it before.
    if (single) {
        const double asDouble = s.toDouble();
        // Example: 0.25f gives '0.25', which as a double is exactly the float, so it gets no mark.
        // 0.12f gives '0.12', whose double differs from the float's 0.1199999973..., so it becomes
        // '0.12S'. A negative zero single prints as '-0.0S'.
        if (asDouble != double(float(v)) || std::signbit(asDouble) != std::signbit(v) || (v == 0 && std::signbit(v)))
            s += QLatin1Char('S');
    }
    return s;
}

// Declared ahead because collection values print their items' properties, which print values in
// turn.
void printProperties(const std::vector<TKitStreamProperty> &props, int level, QString &out);

QString printValue(const TKitStreamValue &v, int level)
{
    switch (v.Kind) {
    case TKitStreamValue::vaNull:
        return QStringLiteral("nil");
    case TKitStreamValue::vaInteger:
        return QString::number(v.Integer);
    case TKitStreamValue::vaFloat:
        return formatFloat(v.Float, v.SinglePrecision);
    case TKitStreamValue::vaString:
        return quoteString(v.Text, level);
    case TKitStreamValue::vaIdent:
        return v.Text;
    case TKitStreamValue::vaSet:
        // A set prints as [a, b], and an empty one as [].
        return QLatin1Char('[') + v.Names.join(QStringLiteral(", ")) + QLatin1Char(']');
    case TKitStreamValue::vaBinary: {
        QString out = QStringLiteral("{");
        // Binary data prints as upper-case hex, 32 bytes (64 digits) per line, each line one level
        // deeper than the property; an empty block is just {}.
        for (qsizetype i = 0; i < v.Binary.size(); i += BinaryChunk)
            out += Eol + indentOf(level + 1)
                   + QString::fromLatin1(v.Binary.mid(i, BinaryChunk).toHex().toUpper());
        return out + QLatin1Char('}');
    }
    case TKitStreamValue::vaList: {
        QString out = QStringLiteral("(");
        for (const TKitStreamValue &item : v.List)
            out += Eol + indentOf(level + 1) + printValue(item, level + 1);
        return out + QLatin1Char(')');
    }
    case TKitStreamValue::vaCollection: {
        QString out = QStringLiteral("<");
        for (const std::vector<TKitStreamProperty> &item : v.Items) {
            // Each collection item is an item line, then its properties two levels deeper, then an
            // end line one level deeper than the property, all inside < and >.
            out += Eol + indentOf(level + 1) + QStringLiteral("item") + Eol;
            printProperties(item, level + 2, out);
            out += indentOf(level + 1) + QStringLiteral("end");
        }
        return out + QLatin1Char('>');
    }
    }
    // Reached only for a Kind outside the listed cases; such a value prints as nothing.
    return QString();
}

void printProperties(const std::vector<TKitStreamProperty> &props, int level, QString &out)
{
    for (const TKitStreamProperty &p : props)
        out += indentOf(level) + p.Name + QStringLiteral(" = ") + printValue(p.Value, level) + Eol;
}

void printObject(const TKitStreamObject &o, int level, QString &out)
{
    // The header is 'object Button1: TButton', or 'object TButton' when the name is empty. The
    // keyword is whatever the entry holds, such as inherited.
    out += indentOf(level) + o.Keyword + QLatin1Char(' ');
    if (!o.Name.isEmpty())
        out += o.Name + QStringLiteral(": ");
    out += o.ClassName + Eol;
    // Properties come before children, which is the order parseObject requires when reading back.
    printProperties(o.Properties, level + 1, out);
    for (const TKitStreamObject &child : o.Children)
        printObject(child, level + 1, out);
    out += indentOf(level) + QStringLiteral("end") + Eol;
}
} // namespace

QString KitObjectToText(const TKitStreamObject &Object)
{
    QString out;
    // The root starts at column zero, and the result ends with its closing end line and CR LF.
    printObject(Object, 0, out);
    return out;
}

// ---------------------------------------------------------------------------
// Parsing the text form

namespace {
// Recursive descent over one string. pos_ is the read position and line_ the line it is on, and
// both only move forward; every error is thrown with the current line number and never returns.
class Parser
{
public:
    explicit Parser(const QString &text) : s_(text) {}

    // Exactly one root object is allowed; anything but blanks after its end is an error.
    TKitStreamObject parseRoot()
    {
        skipBlanks();
        TKitStreamObject o = parseObject();
        skipBlanks();
        if (pos_ < s_.size())
            fail(QStringLiteral("Dateiende erwartet"));
        return o;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw EKitParseError(KitMessages::ParseError().arg(what).arg(line_));
    }

    // Objects, lists and collections nest; far deeper than any form does,
    // the text is refused before the reading runs out of stack.
    static constexpr int kMaxNesting = 200;
    // Counts one nesting level for the scope it lives in. The destructor also runs while an error
    // unwinds, so depth_ stays balanced. With 200 levels open, opening another fails before it is
    // counted.
    class Nested
    {
    public:
        explicit Nested(Parser &p) : p_(p)
        {
            if (p_.depth_ >= kMaxNesting)
                p_.fail(QStringLiteral("Zu tief verschachtelt"));
            ++p_.depth_;
        }
        ~Nested() { --p_.depth_; }
        // Not copyable, since a copy would decrement depth_ a second time.
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Parser &p_;
    };

    QChar peek(qsizetype ahead = 0) const
    {
        // Past the end this gives a null QChar, which matches none of the characters the parser
        // tests for, so callers need no bounds check.
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar();
    }

    void skipBlanks()
    {
        // Every character with a code of 32 or less counts as blank, and newlines also advance
        // line_. There is no comment syntax.
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c == QLatin1Char('\n'))
                ++line_;
            else if (c.unicode() > 32)
                break;
            ++pos_;
        }
    }

    static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isIdentChar(QChar c)
    {
        // A dot may continue a name, so Font.Size or Form2.Button1 reads as one identifier; a name
        // can only start with a letter or an underscore.
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
    }

    bool atIdent() const { return pos_ < s_.size() && isIdentStart(s_[pos_]); }

    QString ident()
    {
        skipBlanks();
        if (!atIdent())
            fail(QStringLiteral("Bezeichner erwartet"));
        const qsizetype start = pos_;
        while (pos_ < s_.size() && isIdentChar(s_[pos_]))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // The next word without consuming it.
    QString peekWord()
    {
        // Blanks are consumed but the word is not. When the next character cannot be part of a
        // name (punctuation or end of text), the result is empty.
        skipBlanks();
        qsizetype p = pos_;
        while (p < s_.size() && isIdentChar(s_[p]))
            ++p;
        return s_.mid(pos_, p - pos_);
    }

    void expect(QChar c)
    {
        skipBlanks();
        if (peek() != c)
            fail(QStringLiteral("'%1' erwartet").arg(c));
        ++pos_;
    }

    bool accept(QChar c)
    {
        skipBlanks();
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    static bool isKeyword(const QString &w)
    {
        // Compared without case, so OBJECT and Object also open an entry; parseObject stores the
        // keyword in lower case.
        return w.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0
               || w.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0
               || w.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0;
    }

    static bool isEnd(const QString &w) { return w.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0; }

    TKitStreamObject parseObject()
    {
        const Nested nested(*this);
        TKitStreamObject o;
        const QString keyword = ident();
        if (!isKeyword(keyword))
            fail(QStringLiteral("'object' erwartet"));
        o.Keyword = keyword.toLower();
        // The first name is the object's name if a colon follows, and otherwise its class: compare
        // 'object A: TB' with 'object TB'.
        const QString first = ident();
        if (accept(QLatin1Char(':'))) {
            o.Name = first;
            o.ClassName = ident();
        } else {
            o.ClassName = first;
        }
        for (;;) {
            const QString w = peekWord();
            // An empty word means end of text, or a character that starts neither a name nor a
            // keyword, so the object is unterminated.
            if (w.isEmpty())
                fail(QStringLiteral("'end' erwartet"));
            if (isEnd(w)) {
                ident();
                break;
            }
            if (isKeyword(w)) {
                o.Children.push_back(parseObject());
                continue;
            }
            // Once a child object has been read, no more properties may follow in this object.
            if (!o.Children.empty())
                fail(QStringLiteral("'end' erwartet"));
            o.Properties.push_back(parseProperty());
        }
        return o;
    }

    TKitStreamProperty parseProperty()
    {
        TKitStreamProperty p;
        p.Name = ident();
        expect(QLatin1Char('='));
        p.Value = parseValue();
        return p;
    }

    TKitStreamValue parseValue()
    {
        const Nested nested(*this);
        skipBlanks();
        const QChar c = peek();
        // A string is one or more runs of adjacent pieces joined by '+', possibly across lines, as
        // quoteString prints them; after a '+', another piece must follow.
        if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            QString text = stringParts();
            while (accept(QLatin1Char('+'))) {
                skipBlanks();
                if (peek() != QLatin1Char('\'') && peek() != QLatin1Char('#'))
                    fail(QStringLiteral("Zeichenkette erwartet"));
                text += stringParts();
            }
            return TKitStreamValue::FromString(text);
        }
        // A sign, a $ for hex or a digit starts a number. A '+' here belongs to the number, since
        // string joining was handled above.
        if (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('$') || c.isDigit())
            return number();
        if (c == QLatin1Char('[')) {
            // A set is either [] for empty or identifiers separated by commas, so [a,] fails on
            // the missing name.
            ++pos_;
            QStringList names;
            if (!accept(QLatin1Char(']'))) {
                do {
                    names << ident();
                } while (accept(QLatin1Char(',')));
                expect(QLatin1Char(']'));
            }
            return TKitStreamValue::FromSet(names);
        }
        if (c == QLatin1Char('(')) {
            ++pos_;
            std::vector<TKitStreamValue> values;
            // Items follow without separators until ')'; at end of text the list is unterminated
            // and fails.
            while (!accept(QLatin1Char(')'))) {
                if (pos_ >= s_.size())
                    fail(QStringLiteral("')' erwartet"));
                values.push_back(parseValue());
            }
            return TKitStreamValue::FromList(std::move(values));
        }
        if (c == QLatin1Char('{')) {
            ++pos_;
            QByteArray hex;
            // Blanks and line breaks may split the hex digits anywhere, and any other non-hex
            // character fails. Example: '{0A 1B}' gives the two bytes 0x0A and 0x1B, while '{0A1}'
            // fails for its odd digit count.
            while (pos_ < s_.size() && s_[pos_] != QLatin1Char('}')) {
                const QChar h = s_[pos_++];
                if (h == QLatin1Char('\n'))
                    ++line_;
                if (h.unicode() <= 32)
                    continue;
                if (!isxdigit(h.toLatin1()) || h.unicode() > 127)
                    fail(QStringLiteral("Binärwert erwartet"));
                hex += h.toLatin1();
            }
            if (pos_ >= s_.size())
                fail(QStringLiteral("'}' erwartet"));
            ++pos_;
            if (hex.size() % 2)
                fail(QStringLiteral("Binärwert erwartet"));
            return TKitStreamValue::FromBinary(QByteArray::fromHex(hex));
        }
        if (c == QLatin1Char('<')) {
            // A collection is '<', then any number of 'item ... end' blocks, each a list of
            // properties, then '>'; '<>' is an empty collection.
            ++pos_;
            TKitStreamValue v;
            v.Kind = TKitStreamValue::vaCollection;
            while (!accept(QLatin1Char('>'))) {
                const QString w = ident();
                if (w.compare(QLatin1String("item"), Qt::CaseInsensitive) != 0)
                    fail(QStringLiteral("'item' erwartet"));
                std::vector<TKitStreamProperty> item;
                while (!isEnd(peekWord())) {
                    // At end of text peekWord returns an empty word, which is not end, so this
                    // check stops the loop with an error.
                    if (pos_ >= s_.size())
                        fail(QStringLiteral("'end' erwartet"));
                    item.push_back(parseProperty());
                }
                // Consumes the end word that closed the item.
                ident();
                v.Items.push_back(std::move(item));
            }
            return v;
        }
        if (atIdent()) {
            // A bare word is nil, in any case, for a null value, and otherwise an identifier such
            // as an enum name, a boolean or a reference name.
            const QString w = ident();
            if (w.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
                return TKitStreamValue();
            return TKitStreamValue::FromIdent(w);
        }
        // fail throws, so no value is returned here.
        fail(QStringLiteral("Wert erwartet"));
    }

    // Adjacent quoted pieces and #n characters.
    QString stringParts()
    {
        // Reads pieces that touch without '+': 'it''s'#33 gives it's!. A quoted piece may not
        // cross a line end, and two quotes inside it stand for one quote.
        QString out;
        for (;;) {
            const QChar c = peek();
            if (c == QLatin1Char('\'')) {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || s_[pos_] == QLatin1Char('\n'))
                        fail(QStringLiteral("Zeichenkette nicht abgeschlossen"));
                    const QChar ch = s_[pos_++];
                    if (ch == QLatin1Char('\'')) {
                        if (peek() == QLatin1Char('\'')) {
                            out += ch;
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    out += ch;
                }
            } else if (c == QLatin1Char('#')) {
                ++pos_;
                int base = 10;
                // '#$41' is read in hex and '#65' in decimal; no digits, or a code above 0xFFFF,
                // fails.
                if (peek() == QLatin1Char('$')) {
                    base = 16;
                    ++pos_;
                }
                const qsizetype start = pos_;
                while (pos_ < s_.size() && (base == 16 ? isxdigit(s_[pos_].toLatin1()) : s_[pos_].isDigit()))
                    ++pos_;
                bool ok = false;
                const uint code = s_.mid(start, pos_ - start).toUInt(&ok, base);
                if (!ok || code > 0xFFFF)
                    fail(QStringLiteral("Zahl erwartet"));
                out += QChar(char16_t(code));
            } else {
                return out;
            }
        }
    }

    TKitStreamValue number()
    {
        // A sign may lead. '$' switches to hex: the digits are read as an unsigned 64-bit value
        // and the sign is applied afterwards, so '-$10' gives -16.
        const qsizetype start = pos_;
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+'))
            ++pos_;
        if (peek() == QLatin1Char('$')) {
            ++pos_;
            const qsizetype digits = pos_;
            while (pos_ < s_.size() && isxdigit(s_[pos_].toLatin1()))
                ++pos_;
            bool ok = false;
            qint64 v = qint64(s_.mid(digits, pos_ - digits).toULongLong(&ok, 16));
            if (!ok)
                fail(QStringLiteral("Zahl erwartet"));
            if (s_[start] == QLatin1Char('-'))
                v = -v;
            return TKitStreamValue::FromInteger(v);
        }
        bool isFloat = false;
        // Digits, points and an exponent with its optional sign make up the number; a point or an
        // exponent makes it a float.
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c.isDigit()) {
                ++pos_;
            } else if (c == QLatin1Char('.')) {
                isFloat = true;
                ++pos_;
            } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && pos_ > start) {
                isFloat = true;
                ++pos_;
                if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+'))
                    ++pos_;
            } else {
                break;
            }
        }
        const QString text = s_.mid(start, pos_ - start);
        bool single = false;
        // A float may carry its kind: s(ingle), c(urrency), d(ate).
        const QChar suffix = peek().toLower();
        if (suffix == QLatin1Char('s') || suffix == QLatin1Char('c') || suffix == QLatin1Char('d')) {
            // The letter counts as a suffix only when it ends the word: '2d' is the float 2.0 and
            // '1.5s' a single, while in '2sx' the letter is left unread. Only s marks a single; c
            // and d just force a float.
            if (!isIdentChar(peek(1))) {
                isFloat = true;
                single = suffix == QLatin1Char('s');
                ++pos_;
            }
        }
        bool ok = false;
        if (isFloat) {
            double v = text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("Zahl erwartet"));
            if (single) {
                // A single holds what a float holds: beyond its range it is
                // no number (it would print as "inf"), inside it the value
                // is the float's, as it is when written, so that printing
                // and reading it back gives the same tree.
                const float f = static_cast<float>(v);
                if (std::isinf(f))
                    fail(QStringLiteral("Zahl erwartet"));
                v = double(f);
            }
            return TKitStreamValue::FromFloat(v, single);
        }
        // Without a point, exponent or suffix, the text must fit a signed 64-bit integer; a lone
        // sign or a value beyond that range fails.
        const qint64 v = text.toLongLong(&ok);
        if (!ok)
            fail(QStringLiteral("Zahl erwartet"));
        return TKitStreamValue::FromInteger(v);
    }

    // Refers to the caller's string, which must outlive the parser; KitParseObjectText keeps it
    // alive for the whole parse.
    const QString &s_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int depth_ = 0;   // objects, lists and collections open at pos_
};
} // namespace

TKitStreamObject KitParseObjectText(const QString &Text)
{
    // Throws EKitParseError on the first error; nothing partial is returned.
    return Parser(Text).parseRoot();
}

// ---------------------------------------------------------------------------
// Writing the object model

namespace {
// Collects the properties an object declares through DefineProperties into the output list under
// the current prefix. Read callbacks are ignored, and a property with no data or no writer adds
// nothing.
class WritingFiler : public TKitFiler
{
public:
    WritingFiler(TKitComponent *root, const QString &prefix, std::vector<TKitStreamProperty> &out)
        : prefix_(prefix), out_(out)
    {
        root_ = root;
    }

    void DefineProperty(const QString &Name, const std::function<void(TKitReader &)> &,
                        const std::function<void(TKitWriter &)> &WriteData, bool HasData) override
    {
        if (!HasData || !WriteData)
            return;
        // Each property is written by its own writer and stored as the single value that writer
        // produced.
        TKitWriter w(root_);
        WriteData(w);
        out_.push_back({prefix_ + Name, w.Result()});
    }

    void DefineBinaryProperty(const QString &Name, const std::function<void(QIODevice &)> &,
                              const std::function<void(QIODevice &)> &WriteData, bool HasData) override
    {
        if (!HasData || !WriteData)
            return;
        // Binary data is gathered in memory and stored as one binary value; for a stored bitmap
        // this is the four-byte size followed by the file bytes.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteData(buffer);
        buffer.close();
        out_.push_back({prefix_ + Name, TKitStreamValue::FromBinary(bytes)});
    }

private:
    QString prefix_;
    std::vector<TKitStreamProperty> &out_;
};

QString referenceName(TKitComponent *target, TKitComponent *root)
{
    // The bare name is used when the target is the root itself or the root finds it by that name.
    // Otherwise a named owner is put in front, as in Frame2.Button1, which resolve splits at its
    // last dot. With no named owner, the bare name is used all the same.
    if (root && (target == root || root->FindComponent(target->Name()) == target))
        return target->Name();
    if (TKitComponent *owner = target->Owner(); owner && !owner->Name().isEmpty())
        return owner->Name() + QLatin1Char('.') + target->Name();
    return target->Name();
}

void writeProperties(TKitPersistent *instance, TKitComponent *root, const QString &prefix,
                     std::vector<TKitStreamProperty> &out)
{
    // Walks the class's property list, then lets the object add its own properties through
    // DefineProperties with the same prefix. A sub-object is flattened into dotted names, so a
    // stored bitmap under a property Glyph yields Glyph.Data. A collection becomes one collection
    // value whose items are written with no prefix.
    for (const TKitPropInfo *p : instance->KitClass().Properties()) {
        // A property whose stored-check says no is skipped, whatever its kind.
        if (p->StoredFn && !p->StoredFn(instance))
            continue;
        switch (p->Kind) {
        case TKitPropKind::Object: {
            TKitPersistent *obj = p->GetObject(instance);
            if (!obj)
                break;
            if (auto *coll = dynamic_cast<TKitCollection *>(obj)) {
                // An empty collection and a null sub-object are left out, so reading them back
                // changes nothing.
                if (coll->Count() == 0)
                    break;
                TKitStreamValue v;
                v.Kind = TKitStreamValue::vaCollection;
                for (int i = 0; i < coll->Count(); ++i) {
                    std::vector<TKitStreamProperty> item;
                    writeProperties(coll->Items(i), root, QString(), item);
                    v.Items.push_back(std::move(item));
                }
                out.push_back({prefix + p->Name, std::move(v)});
            } else {
                writeProperties(obj, root, prefix + p->Name + QLatin1Char('.'), out);
            }
            break;
        }
        case TKitPropKind::Reference: {
            TKitComponent *target = p->GetReference(instance);
            // A null reference is not written at all.
            if (target)
                out.push_back({prefix + p->Name, TKitStreamValue::FromIdent(referenceName(target, root))});
            break;
        }
        default:
            if (p->IsStored(instance))
                out.push_back({prefix + p->Name, p->ReadValue(instance)});
        }
    }
    WritingFiler filer(root, prefix, out);
    instance->DefineProperties(filer);
}

TKitStreamObject writeComponent(TKitComponent *c, TKitComponent *root)
{
    TKitStreamObject o;
    o.Name = c->Name();
    o.ClassName = c->ClassName();
    // csWriting is set while the component's own properties and children are written, and is
    // cleared both on success and before an exception passes on.
    c->SetComponentStateFlag(csWriting, true);
    try {
        writeProperties(c, root, QString(), o.Properties);
        // Children are whatever the component enumerates for this root; each is written
        // recursively with the same root, so all references resolve against one namespace.
        c->GetChildren([&](TKitComponent *child) { o.Children.push_back(writeComponent(child, root)); }, root);
    } catch (...) {
        c->SetComponentStateFlag(csWriting, false);
        throw;
    }
    c->SetComponentStateFlag(csWriting, false);
    return o;
}
} // namespace

std::vector<TKitStreamProperty> KitWriteProperties(TKitPersistent *Instance, TKitComponent *Root)
{
    // Only the property list is produced, with no object header and no children.
    std::vector<TKitStreamProperty> out;
    writeProperties(Instance, Root, QString(), out);
    return out;
}

// The root is both the object written and the scope that reference names are made relative to.
TKitStreamObject KitWriteComponent(TKitComponent *Root) { return writeComponent(Root, Root); }

QString KitWriteComponentText(TKitComponent *Root) { return KitObjectToText(KitWriteComponent(Root)); }

// ---------------------------------------------------------------------------
// Reading the object model

namespace {
// Looks for one named property among those an object declares through DefineProperties. Only the
// first case-insensitive match reads, and found() tells the caller whether any did.
class ReadingFiler : public TKitFiler
{
public:
    ReadingFiler(TKitComponent *root, const QString &name, const TKitStreamValue &value)
        : name_(name), value_(value)
    {
        root_ = root;
    }

    bool found() const { return found_; }

    void DefineProperty(const QString &Name, const std::function<void(TKitReader &)> &ReadData,
                        const std::function<void(TKitWriter &)> &, bool) override
    {
        if (found_ || !ReadData || Name.compare(name_, Qt::CaseInsensitive) != 0)
            return;
        found_ = true;
        TKitReader r(value_, root_);
        ReadData(r);
    }

    void DefineBinaryProperty(const QString &Name, const std::function<void(QIODevice &)> &ReadData,
                              const std::function<void(QIODevice &)> &, bool) override
    {
        if (found_ || !ReadData || Name.compare(name_, Qt::CaseInsensitive) != 0)
            return;
        found_ = true;
        // A binary property accepts only a binary value; the bytes are copied so the reader works
        // on its own buffer.
        if (value_.Kind != TKitStreamValue::vaBinary)
            throw EKitReadError(KitMessages::InvalidPropertyValue());
        QByteArray bytes = value_.Binary;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ReadData(buffer);
    }

private:
    QString name_;
    const TKitStreamValue &value_;
    bool found_ = false;
};

// Applies a parsed tree to live objects. loaded_ holds components in loading state, and created_
// the ones it made, as QPointers that turn null if an owner deletes them. fixups_ holds reference
// values still to be set, and reading_ the objects whose property read has begun but not ended.
class ComponentReader
{
public:
    explicit ComponentReader(TKitComponent *root) : root_(root) {}

    void readProperties(TKitPersistent *instance, const std::vector<TKitStreamProperty> &props)
    {
        // Every object written to (the instance and its sub-objects) is told
        // when its properties have all been read.
        const size_t mark = reading_.size();
        auto end = [&](bool apply) {
            std::vector<TKitPersistent *> done(reading_.begin() + qsizetype(mark), reading_.end());
            reading_.resize(mark);
            for (TKitPersistent *o : done)
                o->EndPropertyRead(apply);
        };
        try {
            for (const TKitStreamProperty &p : props)
                applyProperty(instance, p.Name, p.Value);
        } catch (...) {
            // On failure the objects still get EndPropertyRead, with false, before the error
            // passes on.
            end(false);
            throw;
        }
        end(true);
    }

    void beginRead(TKitPersistent *instance)
    {
        // An object gets BeginPropertyRead once per pending read, however many of its properties
        // follow.
        if (std::find(reading_.begin(), reading_.end(), instance) != reading_.end())
            return;
        instance->BeginPropertyRead();
        reading_.push_back(instance);
    }

    // Parent is set for a component the reader created inside Parent's entry.
    void readObject(const TKitStreamObject &o, TKitComponent *c, TKitComponent *parent = nullptr)
    {
        // csReading covers only this component's own properties; csLoading stays set, and the
        // component goes into loaded_ for finish or abort.
        c->SetComponentStateFlag(csLoading | csReading, true);
        loaded_.push_back(c);
        if (!o.Name.isEmpty() && c->Name() != o.Name)
            c->SetName(o.Name);
        if (parent)
            c->SetParentComponent(parent);
        readProperties(c, o.Properties);
        c->SetComponentStateFlag(csReading, false);
        for (const TKitStreamObject &childEntry : o.Children) {
            // A named child that the root already finds is reused. An unnamed child, or a name not
            // found, is created from the class registry, owned by this component, recorded in
            // created_ and given this component as parent. This inner parent shadows the
            // parameter.
            TKitComponent *child = childEntry.Name.isEmpty() ? nullptr : root_->FindComponent(childEntry.Name);
            TKitComponent *parent = nullptr;
            if (!child) {
                const TKitClass *cls = KitFindClass(childEntry.ClassName);
                if (!cls || !cls->CanCreate())
                    throw EKitReadError(KitMessages::ClassNotFound().arg(childEntry.ClassName));
                TKitPersistent *made = cls->Create(c->ComponentObject());
                // A class that creates something other than a component is refused, and the object
                // is deleted.
                child = dynamic_cast<TKitComponent *>(made);
                if (!child) {
                    delete made;
                    throw EKitReadError(KitMessages::ClassNotFound().arg(childEntry.ClassName));
                }
                created_.push_back(child->ComponentObject());
                parent = c;
            }
            readObject(childEntry, child, parent);
        }
    }

    void finish()
    {
        // References are set only now, when every object of the tree exists, so a property may
        // name a component that comes later in the text. A name that resolves to nothing sets the
        // reference to null.
        for (const Fixup &f : fixups_) {
            TKitComponent *target = resolve(f.name);
            f.prop->SetReference(f.instance, target);
        }
        fixups_.clear();
        // The lists are emptied before any Loaded runs. Loaded is called in the order the
        // components were read, root first.
        const std::vector<TKitComponent *> loaded = loaded_;
        loaded_.clear();
        created_.clear();
        for (TKitComponent *c : loaded)
            c->Loaded();
    }

    void abort()
    {
        // Clears the flags on every component read so far; none of them gets a Loaded call.
        for (TKitComponent *c : loaded_)
            c->SetComponentStateFlag(csLoading | csReading, false);
        loaded_.clear();
        // Newest first; a component deleted with its owner is already gone.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            delete it->data();
        created_.clear();
    }

private:
    struct Fixup {
        TKitPersistent *instance;
        const TKitPropInfo *prop;
        QString name;
    };

    TKitComponent *resolve(const QString &name) const
    {
        // Lookup order: the root's own name, then a component the root finds by the name, then
        // Owner.Name split at the last dot. Example: Frame2.Button1 finds Frame2 among the root's
        // components and then Button1 within Frame2.
        if (!root_ || name.isEmpty())
            return nullptr;
        if (root_->Name().compare(name, Qt::CaseInsensitive) == 0)
            return root_;
        if (TKitComponent *c = root_->FindComponent(name))
            return c;
        // "Owner.Name": the owner must be this form or one of its components.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString ownerName = name.left(dot);
            TKitComponent *owner = root_->Name().compare(ownerName, Qt::CaseInsensitive) == 0
                                       ? root_
                                       : root_->FindComponent(ownerName);
            if (owner)
                return owner->FindComponent(name.mid(dot + 1));
        }
        return nullptr;
    }

    void applyProperty(TKitPersistent *instance, const QString &path, const TKitStreamValue &value)
    {
        // A dotted path walks into object properties: Font.Size looks up Font, takes its object
        // and applies Size to it. A missing or non-object head fails.
        const qsizetype dot = path.indexOf(QLatin1Char('.'));
        const QString head = dot < 0 ? path : path.left(dot);
        const TKitPropInfo *prop = instance->KitClass().FindProperty(head);
        if (dot >= 0) {
            if (!prop || prop->Kind != TKitPropKind::Object)
                throw EKitReadError(KitMessages::UnknownProperty().arg(path));
            TKitPersistent *obj = prop->GetObject(instance);
            if (!obj)
                throw EKitReadError(KitMessages::InvalidPropertyValue());
            applyProperty(obj, path.mid(dot + 1), value);
            return;
        }
        // Reading begins on the object that finally receives the value, which for a dotted path is
        // the sub-object.
        beginRead(instance);
        if (!prop) {
            // A name the class does not list is looked for among the DefineProperties entries,
            // such as the bitmap's Data; if none matches, it is an unknown property.
            ReadingFiler filer(root_, head, value);
            instance->DefineProperties(filer);
            if (!filer.found())
                throw EKitReadError(KitMessages::UnknownProperty().arg(head));
            return;
        }
        switch (prop->Kind) {
        case TKitPropKind::Object: {
            // Without a dot, an object property can only take a collection value; other
            // sub-objects are set through dotted names.
            auto *coll = dynamic_cast<TKitCollection *>(prop->GetObject(instance));
            if (!coll || value.Kind != TKitStreamValue::vaCollection)
                throw EKitReadError(KitMessages::InvalidPropertyValue());
            readCollection(coll, value);
            return;
        }
        case TKitPropKind::Reference:
            // nil clears the reference at once, a name is kept as a fixup for finish, and any
            // other kind fails.
            if (value.Kind == TKitStreamValue::vaNull)
                prop->SetReference(instance, nullptr);
            else if (value.Kind == TKitStreamValue::vaIdent)
                fixups_.push_back({instance, prop, value.Text});
            else
                throw EKitReadError(KitMessages::InvalidPropertyValue());
            return;
        default:
            prop->WriteValue(instance, value);
        }
    }

    void readCollection(TKitCollection *coll, const TKitStreamValue &value)
    {
        // The collection is cleared and refilled with one new item per entry; EndUpdate runs
        // whether or not reading fails.
        coll->BeginUpdate();
        try {
            coll->Clear();
            for (const std::vector<TKitStreamProperty> &item : value.Items)
                readProperties(coll->Add(), item);
        } catch (...) {
            coll->EndUpdate();
            throw;
        }
        coll->EndUpdate();
    }

    TKitComponent *root_;
    std::vector<TKitComponent *> loaded_;
    std::vector<QPointer<QObject>> created_;
    std::vector<Fixup> fixups_;
    std::vector<TKitPersistent *> reading_;
};
} // namespace

void KitReadProperties(TKitPersistent *Instance, const std::vector<TKitStreamProperty> &Properties,
                       TKitComponent *Root)
{
    // Reads onto an existing object without component flags. References are resolved in finish,
    // and on failure the properties already set stay set.
    ComponentReader reader(Root);
    reader.readProperties(Instance, Properties);
    reader.finish();
}

void KitReadComponent(const TKitStreamObject &Object, TKitComponent *Root)
{
    ComponentReader reader(Root);
    // On any failure, abort clears the loading state and deletes the created children before the
    // error passes on.
    try {
        reader.readObject(Object, Root);
        reader.finish();
    } catch (...) {
        reader.abort();
        throw;
    }
}

TKitComponent *KitCreateComponent(const TKitStreamObject &Object, QObject *Owner)
{
    // The root's class comes from the registry and must create a component. Its object is deleted
    // if reading fails, after KitReadComponent has already deleted the children it created.
    const TKitClass *cls = KitFindClass(Object.ClassName);
    if (!cls || !cls->CanCreate())
        throw EKitReadError(KitMessages::ClassNotFound().arg(Object.ClassName));
    TKitPersistent *made = cls->Create(Owner);
    auto *root = dynamic_cast<TKitComponent *>(made);
    if (!root) {
        delete made;
        throw EKitReadError(KitMessages::ClassNotFound().arg(Object.ClassName));
    }
    try {
        KitReadComponent(Object, root);
    } catch (...) {
        delete root->ComponentObject();
        throw;
    }
    return root;
}

void KitReadComponentText(const QString &Text, TKitComponent *Root)
{
    // Parsing completes before any component is touched, so a text error changes nothing.
    KitReadComponent(KitParseObjectText(Text), Root);
}

TKitComponent *KitCreateComponentFromText(const QString &Text, QObject *Owner)
{
    // Same as KitCreateComponent, except that a parse error is thrown before any object is
    // created.
    return KitCreateComponent(KitParseObjectText(Text), Owner);
}
