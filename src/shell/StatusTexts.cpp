/*
 * Builds the status bar's panel texts and reads line numbers from error-list lines, all as plain
 * functions over strings and numbers with no widget or shared state.
 */
#include "shell/StatusTexts.h"

#include "base/Strings.h"

#include <QLocale>

#include <charconv>

namespace StatusTexts {

QString stateText(PageState state)
{
    switch (state) {
    case PageState::New: return QStringLiteral("Neu");
    case PageState::Saved: return QStringLiteral("Gespeichert");
    case PageState::Modified: return QStringLiteral("Verändert");
    }
    return QString();
}

namespace {

// The decimal digits of n (a "-" before negative ones), as QString::number
// writes them.
void appendNumber(QString &s, int n)
{
    // An int takes at most 11 characters ("-2147483648"), so 16 always fits and to_chars cannot
    // fail here.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    s.append(QLatin1StringView(digits, end - digits));
}

} // namespace

// Both texts change with a key: put together in one string, without
// parsing a pattern.
QString caretText(int line, int column)
{
    QString s;
    // "Zeile:" (6) plus ", Spalte:" (9) plus two numbers of up to 11 characters each is at most
    // 37, so the string never grows past this reserve.
    s.reserve(40);
    s.append(QLatin1StringView("Zeile:"));
    appendNumber(s, line);
    s.append(QLatin1StringView(", Spalte:"));
    appendNumber(s, column);
    return s;
}

QString foldText(int foldCount)
{
    QString s;
    // "Gefaltet:" (9) plus at most 11 digits stays within 24.
    s.reserve(24);
    s.append(QLatin1StringView("Gefaltet:"));
    appendNumber(s, foldCount);
    return s;
}

QString originText(int origin)
{
    return origin == 1 ? QStringLiteral("Type: FTP") : QStringLiteral("Type: Datei");
}

QString startText(int panel)
{
    switch (panel) {
    case 0: return QStringLiteral("Verändert");
    case 1: return QStringLiteral("Zeile:0, Spalte:0");
    case 2: return QStringLiteral("Gefaltet:100");
    case 3: return QStringLiteral("Typ: Datei");
    default: return QString();
    }
}

QString noPageText(int panel)
{
    switch (panel) {
    case 0: return QStringLiteral("..ooOOoo..");
    case 1: return QStringLiteral("Zeile:0, Spalte:0");
    case 2: return QStringLiteral("Gefaltet:0");
    case 3: return QStringLiteral("Typ: Leer");
    default: return QString();
    }
}

QString lockWord(bool toggledOn, bool heldDown)
{
    return toggledOn && !heldDown ? QStringLiteral("Ein") : QStringLiteral("Aus");
}

QString numText(const QString &word) { return QStringLiteral("Num:") + word; }
QString scrollText(const QString &word) { return QStringLiteral("Roll:") + word; }
QString capsText(const QString &word) { return QStringLiteral("Caps:") + word; }

} // namespace StatusTexts

bool ErrLogLineNumber(const QString &line, int &lineNo)
{
    // Upper-casing lets "zeile", "Zeile" and "ZEILE" all pass the prefix test.
    const QString up = QLocale().toUpper(line);
    if (!up.startsWith(QLatin1String("ZEILE")))
        return false;
    // Characters are counted from 1: the number starts at the 7th (index 6),
    // and the ":" is looked for from there on.
    if (up.size() < 7)
        return false;
    // Example: "Zeile 12: Fehler" has its colon at index 8, so mid(6, 2) gives "12" and lineNo
    // becomes 12; "Zeile 12" without a colon returns false.
    const int colon = up.indexOf(QLatin1Char(':'), 6);
    if (colon < 0)
        return false;
    int32_t n = 0;
    if (!TryStrToInt(up.mid(6, colon - 6), n))
        return false;
    // lineNo is written only on this path, so every false return leaves the caller's value
    // unchanged.
    lineNo = n;
    return true;
}
