#pragma once
// Key codes of the page's modified-state rules.  Qt keys are turned into the
// virtual key numbers the rules are written in (8 backspace, 13 enter,
// 33..40 navigation, 45 insert, 46 delete, 112..123 F1..F12 ...).

#include <Qt>
#include <QString>

// The virtual key number of a Qt key; `text` is the key event's text, used
// for keys Qt does not name (dead keys, composed characters).  0 when the
// key has no number.
int QtKeyToVirtualKey(int qtKey, const QString &text = QString());

// True when pressing the key marks the page modified: every key except
// 33..40, 45, 91..93, 112..123, 144, 145 and the codes below 32 other than
// backspace (8).
bool KeyDownMarksModified(int vk);

// True for a key held with Alt that would type a character (Alt+D, Alt+Space):
// such a key types nothing into a page; the window's menus may answer it.
// AltGr, with which German keyboards type "@", "{", "\" or "€", comes as
// the group switch or as Ctrl+Alt and types as usual.
bool AltKeyTypesNothing(Qt::KeyboardModifiers mods, const QString &text);

namespace VK {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Snapshot = 44, Insert = 45, Delete = 46,
              LWin = 91, RWin = 92, Apps = 93, F1 = 112, F3 = 114, F12 = 123, NumLock = 144,
              Scroll = 145;
}
