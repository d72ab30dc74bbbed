/*
 * Pure helpers for completion pop-ups and word hints; each works on the caret line or the word
 * lists it is given and keeps no state between calls. TokenBeforeCaret cuts the token that ends at
 * the caret with one of three end-character sets. QuickInsertText, FilterByPrefix, AutoVVAllowed
 * and AllInOneValue look a token or choice up in their lists, and WordHintText builds a hint text
 * from a keyword's entry.
 */
#include "language/CompletionLogic.h"

#include "base/Strings.h"

QString AutoCompleteEndChars()
{
    return QStringLiteral("=<>()[]. ");
}

QString AllInOneEndChars()
{
    return QStringLiteral(".=<>()[] ");
}

QString DefnameEndChars()
{
    return QStringLiteral("=()[]. ");
}

QString TokenBeforeCaret(const QString &line, int caretColumn, const QString &endChars)
{
    // Clamping keeps an out-of-range caret inside the line: column 12 on an 8-character line scans
    // back from 8, and a negative column gives an empty token.
    const int end = qBound(0, caretColumn, int(line.size()));
    int start = end;
    // Example: on "x = foo.ba" with the caret at 10 and AutoCompleteEndChars, the scan stops after
    // the '.' at index 7 and the token is "ba".
    while (start > 0 && !endChars.contains(line.at(start - 1)))
        --start;
    return line.mid(start, end - start);
}

bool QuickInsertText(const QStringList &list, const QString &token, QString *text)
{
    // An empty token never matches, so a caret right after an end character inserts nothing.
    if (token.isEmpty())
        return false;
    for (int i = 0; i < list.size(); ++i) {
        const QString &l = list.at(i);
        // Text lines (leading '=') are never taken as shortcuts; the first shortcut equal to the
        // token in any case wins.
        if (l.startsWith(QLatin1Char('=')) || l.compare(token, Qt::CaseInsensitive) != 0)
            continue;
        QStringList body;
        // Collects the consecutive '=' lines after the shortcut, without their '=', up to the next
        // shortcut or the end; a shortcut with no text lines still returns true with an empty
        // text.
        for (int j = i + 1; j < list.size() && list.at(j).startsWith(QLatin1Char('=')); ++j)
            body << list.at(j).mid(1);
        *text = body.join(QLatin1Char('\n'));
        return true;
    }
    return false;
}

FilteredList FilterByPrefix(const QStringList &items, const QString &prefix)
{
    FilteredList f;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).startsWith(prefix, Qt::CaseInsensitive)) {
            f.items << items.at(i);
            // The original index lets a choice in the filtered list be mapped back to the full
            // list; an empty prefix keeps every item.
            f.indexes << i;
        }
    }
    return f;
}

bool AutoVVAllowed(const QStringList &insertList, const QString &currentInput)
{
    for (const QString &e : insertList) {
        if (e.compare(currentInput, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool AllInOneValue(const QStringList &display, const QStringList &insert, const QString &chosen,
                   QString *value)
{
    // indexOf is case-sensitive and takes the first equal display line; the bound check covers an
    // insert list shorter than the display list.
    const int i = display.indexOf(chosen);
    if (i < 0 || i >= insert.size())
        return false;
    *value = insert.at(i);
    return true;
}

bool WordHintText(const QString &caretLine, int caretX, const QStringList &keywords,
                  const QStringList &texts, const QString &trigger, QString *text)
{
    // The word before the caret is upper-cased here, which the head comparison below relies on
    // because each entry's start is upper-cased too.
    const QString w = TrimBlanksAndControls(GetWordAt(caretLine, caretX - 2).toUpper());
    bool known = false;
    for (const QString &k : keywords) {
        if (k.compare(w, Qt::CaseInsensitive) == 0) {
            known = true;
            break;
        }
    }
    if (!known)
        return false;
    const QString head = w + trigger;
    const QString *entry = nullptr;
    for (const QString &e : texts) {
        // An entry belongs to the word when its first w.size() + 1 characters, upper-cased, equal
        // the word followed by the trigger.
        if (e.left(w.size() + 1).toUpper() == head) {
            entry = &e;
            break;
        }
    }
    if (!entry)
        return false;
    QString s = *entry;
    // Spaces are turned into '^' before words are taken from the entry, and back turns them into
    // spaces again in each piece taken.
    s.replace(QLatin1Char(' '), QLatin1Char('^'));
    auto back = [](QString t) { return t.replace(QLatin1Char('^'), QLatin1Char(' ')); };
    QString result = back(GetWordAt(s, w.size() + 2));
    // Each '&' in the entry starts a new hint line, taken from the entry at 1-based position k +
    // 2.
    for (int k = 1; k <= s.size(); ++k) {
        if (s.at(k - 1) == QLatin1Char('&')) {
            result += QLatin1Char('\n');
            result += back(GetWordAt(s, k + 2));
        }
    }
    *text = result;
    return true;
}
