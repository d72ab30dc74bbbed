#pragma once
// Shortcut values and their German key texts, both directions.
//
// A TShortCut is 16 bits: the virtual-key code in the low byte and the
// flags Shift $2000, Ctrl $4000, Alt $8000.  Texts are the modifier
// prefixes "Umsch+", "Strg+", "Alt+" (in this order) followed by the key's
// name: a letter or digit, "F1".."F12", or a name such as "Leerzeichen",
// "Eingabe", "Rück", "Tab", "Esc", "Bild auf", "Bild ab", "Ende", "Pos1",
// "Links", "Oben", "Rechts", "Unten", "Einfg", "Entf", "Num 0".."Num 9".
// Reading ignores case and also takes the English names ("Shift+",
// "Ctrl+", "Space", "Ins", "Del", ...).

#include <QKeySequence>
#include <QString>
#include <cstdint>

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// 0 when the text names no shortcut (empty, unknown key, modifiers only).
TShortCut TextToShortCut(const QString &text);
// Empty for 0 or a key without a name.
QString ShortCutToText(TShortCut shortcut);

// The same shortcut for Qt; empty for 0 and keys Qt does not know.
QKeySequence ShortCutToKeySequence(TShortCut shortcut);
// The first key of the sequence; 0 when it has no virtual-key equivalent.
TShortCut KeySequenceToShortCut(const QKeySequence &sequence);
