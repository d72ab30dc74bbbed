/*
 * Converts shortcuts between three forms: the 16-bit TShortCut value, the key text (German names
 * written, German or English names read) and Qt's QKeySequence. Each direction goes through the
 * virtual-key code in the low byte. Letters, digits, F-keys and numeric-pad digits are computed
 * from that code; every other key is looked up in kNames, where the first entry of a code gives
 * its written name and its Qt key. Modifiers are the three flag bits, read from the text prefixes
 * in kModifiers.
 */
#include "language/ShortCutText.h"

#include <QStringList>

namespace {

struct KeyName {
    uint8_t vk;
    const char *name;   // UTF-8; the first entry of a key is the one written
    Qt::Key qt;
};

// Named keys.  Several names may read as the same key; the first is the
// German name written back.
const KeyName kNames[] = {
    {0x08, "Rück", Qt::Key_Backspace},
    {0x08, "Rücktaste", Qt::Key_Backspace},
    {0x08, "BkSp", Qt::Key_Backspace},
    {0x09, "Tab", Qt::Key_Tab},
    {0x0D, "Eingabe", Qt::Key_Return},
    {0x0D, "Enter", Qt::Key_Return},
    {0x1B, "Esc", Qt::Key_Escape},
    {0x20, "Leerzeichen", Qt::Key_Space},
    {0x20, "Leer", Qt::Key_Space},
    {0x20, "Leertaste", Qt::Key_Space},
    {0x20, "Space", Qt::Key_Space},
    {0x21, "Bild auf", Qt::Key_PageUp},
    {0x21, "Bild-auf", Qt::Key_PageUp},
    {0x21, "PgUp", Qt::Key_PageUp},
    {0x22, "Bild ab", Qt::Key_PageDown},
    {0x22, "Bild-ab", Qt::Key_PageDown},
    {0x22, "PgDn", Qt::Key_PageDown},
    {0x23, "Ende", Qt::Key_End},
    {0x23, "End", Qt::Key_End},
    {0x24, "Pos1", Qt::Key_Home},
    {0x24, "Home", Qt::Key_Home},
    {0x25, "Links", Qt::Key_Left},
    {0x25, "Left", Qt::Key_Left},
    {0x26, "Oben", Qt::Key_Up},
    {0x26, "Up", Qt::Key_Up},
    {0x27, "Rechts", Qt::Key_Right},
    {0x27, "Right", Qt::Key_Right},
    {0x28, "Unten", Qt::Key_Down},
    {0x28, "Down", Qt::Key_Down},
    {0x2D, "Einfg", Qt::Key_Insert},
    {0x2D, "Einfügen", Qt::Key_Insert},
    {0x2D, "Ins", Qt::Key_Insert},
    {0x2E, "Entf", Qt::Key_Delete},
    {0x2E, "Entfernen", Qt::Key_Delete},
    {0x2E, "Del", Qt::Key_Delete},
    {0x6A, "Num *", Qt::Key_Asterisk},
    {0x6B, "Num +", Qt::Key_Plus},
    {0x6D, "Num -", Qt::Key_Minus},
    {0x6E, "Num ,", Qt::Key_Comma},
    {0x6F, "Num /", Qt::Key_Slash},
    {0xBB, "+", Qt::Key_Plus},
    {0xBC, ",", Qt::Key_Comma},
    {0xBD, "-", Qt::Key_Minus},
    {0xBE, ".", Qt::Key_Period},
    {0xBF, "#", Qt::Key_NumberSign},
};

struct Modifier {
    TShortCut flag;
    const char *name;
};
const Modifier kModifiers[] = {
    {scShift, "Umsch+"}, {scCtrl, "Strg+"}, {scAlt, "Alt+"},
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scShift, "Umschalt+"},
};

// The key part of a text: its virtual-key code, 0 when unknown.
uint8_t keyFromName(const QString &name)
{
    if (name.isEmpty())
        return 0;
    if (name.size() == 1) {
        const QChar c = name.at(0).toUpper();
        // A single letter or digit is its own code in either case: "y" gives 0x59.
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return uint8_t(c.unicode());
    }
    // F1..F24
    if (name.size() >= 2 && name.at(0).toUpper() == QLatin1Char('F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // "F5" gives 0x6F + 5 = 0x74. A leading zero, as in "F05", and numbers outside 1..24 are
        // refused.
        if (ok && n >= 1 && n <= 24 && !name.mid(1).startsWith(QLatin1Char('0')))
            return uint8_t(0x6F + n);
    }
    // Num 0..Num 9
    if (name.size() == 5 && name.startsWith(QStringLiteral("Num "), Qt::CaseInsensitive)) {
        // "Num 3" gives 0x60 + 3 = 0x63. "Num *" and the like have no digit here and are found in
        // kNames.
        const QChar d = name.at(4);
        if (d >= QLatin1Char('0') && d <= QLatin1Char('9'))
            return uint8_t(0x60 + (d.unicode() - '0'));
    }
    for (const KeyName &k : kNames) {
        if (QString::compare(name, QString::fromUtf8(k.name), Qt::CaseInsensitive) == 0)
            return k.vk;
    }
    return 0;
}

QString nameOfKey(uint8_t vk)
{
    // The tests run in the same order as when reading. For table keys the first entry wins, so
    // 0x20 comes back as "Leerzeichen" whatever name was read.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QLatin1Char(char(vk)));
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x6F);
    if (vk >= 0x60 && vk <= 0x69)
        return QStringLiteral("Num %1").arg(vk - 0x60);
    for (const KeyName &k : kNames) {
        if (k.vk == vk)
            return QString::fromUtf8(k.name);
    }
    return QString();
}

} // namespace

TShortCut TextToShortCut(const QString &text)
{
    QString rest = text;
    TShortCut flags = 0;
    bool again = true;
    // Prefixes are peeled off one at a time until none fits, in any order and any case:
    // "ctrl+Umsch+A" gives Ctrl, Shift and 0x41. Another example: "Strg++" loses "Strg+" and
    // leaves "+", which kNames maps to 0xBB, so the result is 0x40BB.
    while (again) {
        again = false;
        for (const Modifier &m : kModifiers) {
            const QString prefix = QString::fromUtf8(m.name);
            // "Strg++" is Ctrl with the plus key: keep at least one character.
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                flags |= m.flag;
                rest = rest.mid(prefix.size());
                again = true;
                break;
            }
            if (rest.size() == prefix.size() && rest.compare(prefix, Qt::CaseInsensitive) == 0)
                return 0;   // modifiers without a key
        }
    }
    const uint8_t vk = keyFromName(rest);
    if (vk == 0)
        return 0;
    return TShortCut(flags | vk);
}

QString ShortCutToText(TShortCut shortcut)
{
    // An unknown low byte yields an empty text even when flags are set: 0x4000 writes nothing,
    // while 0x4059 writes "Strg+Y".
    const QString key = nameOfKey(uint8_t(shortcut & 0xFF));
    if (key.isEmpty())
        return QString();
    QString s;
    if (shortcut & scShift)
        s += QStringLiteral("Umsch+");
    if (shortcut & scCtrl)
        s += QStringLiteral("Strg+");
    if (shortcut & scAlt)
        s += QStringLiteral("Alt+");
    return s + key;
}

namespace {
// Maps a virtual-key code to Qt's key. Numeric-pad digits become the plain digit keys, and the pad
// is marked by a modifier instead.
int qtKeyOf(uint8_t vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;   // Qt::Key_A.. and Key_0.. share the codes
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60);
    for (const KeyName &k : kNames) {
        if (k.vk == vk)
            return k.qt;
    }
    return 0;
}
} // namespace

QKeySequence ShortCutToKeySequence(TShortCut shortcut)
{
    const int key = qtKeyOf(uint8_t(shortcut & 0xFF));
    if (key == 0)
        return QKeySequence();
    int mods = 0;
    if (shortcut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortcut & scCtrl)
        mods |= Qt::ControlModifier;
    if (shortcut & scAlt)
        mods |= Qt::AltModifier;
    // Codes 0x60 to 0x6F are the numeric pad, so "Umsch+Num 3" (0x2063) becomes Shift, Keypad and
    // Key_3.
    const bool numpad = (shortcut & 0xFF) >= 0x60 && (shortcut & 0xFF) <= 0x6F;
    if (numpad)
        mods |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(mods), Qt::Key(key)));
}

TShortCut KeySequenceToShortCut(const QKeySequence &sequence)
{
    if (sequence.isEmpty())
        return 0;
    // Only the first key combination of the sequence is read; any later keys are ignored.
    const QKeyCombination kc = sequence[0];
    const int key = kc.key();
    const Qt::KeyboardModifiers m = kc.keyboardModifiers();
    uint8_t vk = 0;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        vk = uint8_t(key);
        // A keypad digit maps back to its Num code, which keeps the pad apart from the top-row
        // digit.
        if ((m & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
            vk = uint8_t(0x60 + (key - Qt::Key_0));
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        vk = uint8_t(0x70 + (key - Qt::Key_F1));
    } else {
        const bool numpad = m & Qt::KeypadModifier;
        for (const KeyName &k : kNames) {
            // Pad entries (0x6A to 0x6F) fit only with the keypad modifier, codes above 0x6F only
            // without it, and codes below 0x6A either way. So Key_Plus gives 0x6B on the pad and
            // 0xBB elsewhere.
            if (k.qt == key && ((k.vk >= 0x6A && k.vk <= 0x6F) == numpad || k.vk < 0x6A)) {
                vk = k.vk;
                break;
            }
        }
    }
    if (vk == 0)
        return 0;
    TShortCut s = vk;
    if (m & Qt::ShiftModifier)
        s |= scShift;
    if (m & Qt::ControlModifier)
        s |= scCtrl;
    if (m & Qt::AltModifier)
        s |= scAlt;
    return s;
}
