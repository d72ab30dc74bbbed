/*
 * Translates Qt key codes into the virtual key numbers that the page's modified-state rules use,
 * then decides from such a number whether a key press marks the page modified. A separate check
 * picks out Alt combinations that would otherwise type a character. Letters, digits and F keys are
 * mapped arithmetically, named keys through a switch, and any remaining printable key falls back
 * to one shared code.
 */
#include "editor/PageKeys.h"

#include <Qt>

int QtKeyToVirtualKey(int k, const QString &text)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    // Qt numbers F1..F24 consecutively, so F13 becomes 112 + 12 = 124, past the F1..F12 range that
    // KeyDownMarksModified exempts.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Shift: return VK::Shift;
    case Qt::Key_Control: return VK::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK::Menu;
    case Qt::Key_Pause: return VK::Pause;
    case Qt::Key_CapsLock: return VK::Capital;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_Space: return VK::Space;
    case Qt::Key_PageUp: return VK::Prior;
    case Qt::Key_PageDown: return VK::Next;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    case Qt::Key_Print: return VK::Snapshot;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return VK::LWin;
    case Qt::Key_Super_R: return VK::RWin;
    case Qt::Key_Menu: return VK::Apps;
    case Qt::Key_NumLock: return VK::NumLock;
    case Qt::Key_ScrollLock: return VK::Scroll;
    // The punctuation keys of a keyboard ("OEM" keys).
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    default:
        break;
    }
    // Any other key that types a character.
    if (!text.isEmpty() && text.at(0).unicode() >= 32)
        return 0xDE;
    // For printable ASCII, Qt key codes equal the character codes, so this catches such keys even
    // when the event carries no text.
    if (k > 0x20 && k < 0x7F)
        return 0xDE;
    if (k >= 0xA0 && k <= 0xFF)  // Latin-1 keys (umlauts, sharp s ...)
        return 0xDE;
    return 0;
}

// Unmapped keys arrive as 0, which falls under the below-32 rule and returns false; backspace (8)
// is the only code below 32 that returns true, and delete (46) also returns true.
bool KeyDownMarksModified(int vk)
{
    if (vk >= 33 && vk <= 40)
        return false;
    if (vk == 45)
        return false;
    if (vk >= 91 && vk <= 93)
        return false;
    if (vk >= 112 && vk <= 123)
        return false;
    if (vk == 144 || vk == 145)
        return false;
    if (vk < 32 && vk != 8)
        return false;
    return true;
}

bool AltKeyTypesNothing(Qt::KeyboardModifiers mods, const QString &text)
{
    // With Ctrl or the group switch also held, the combination is treated as AltGr, which types
    // normally, so the result is false.
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    return !text.isEmpty() && text.at(0).isPrint();
}
