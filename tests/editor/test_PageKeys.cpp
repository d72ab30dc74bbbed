// Which keys mark a page modified, and how Qt keys map to key codes.

#include "editor/PageKeys.h"

#include <QString>

#include <gtest/gtest.h>

// Each row pairs a Qt key and the text its event carries with the expected key code and with
// whether pressing it marks the page modified; a code of -1 means any code is accepted.
TEST(PageKeys, WhichKeysMarkThePageModified)
{
    struct {
        int qtKey;
        const char *text;
        int vk;
        bool marks;
    } cases[] = {
        {Qt::Key_A, "a", 'A', true},
        {Qt::Key_5, "5", '5', true},
        {Qt::Key_Space, " ", 32, true},
        {Qt::Key_Backspace, "", 8, true},
        {Qt::Key_Delete, "", 46, true},
        {Qt::Key_Return, "\r", 13, false},
        {Qt::Key_Tab, "\t", 9, false},
        {Qt::Key_Escape, "", 27, false},
        {Qt::Key_Shift, "", 16, false},
        {Qt::Key_Control, "", 17, false},
        {Qt::Key_Alt, "", 18, false},
        {Qt::Key_CapsLock, "", 20, false},
        {Qt::Key_PageUp, "", 33, false},
        {Qt::Key_Down, "", 40, false},
        {Qt::Key_Home, "", 36, false},
        {Qt::Key_Insert, "", 45, false},
        {Qt::Key_Menu, "", 93, false},
        {Qt::Key_F1, "", 112, false},
        {Qt::Key_F12, "", 123, false},
        {Qt::Key_NumLock, "", 144, false},
        {Qt::Key_ScrollLock, "", 145, false},
        {Qt::Key_Adiaeresis, "ä", -1, true},
        {Qt::Key_Period, ".", -1, true},
        {Qt::Key_unknown, "´", -1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qtKey);
        // The code comes from both the Qt key and its text. Return and Tab carry text, yet they do
        // not mark the page, while Backspace and Delete carry none and still do.
        const int vk = QtKeyToVirtualKey(c.qtKey, QString::fromUtf8(c.text));
        // For ä, the period and an unknown key typed as "´", only the marking is checked: whatever
        // code comes back must count as typing.
        if (c.vk >= 0) {
            EXPECT_EQ(vk, c.vk);
        }
        EXPECT_EQ(KeyDownMarksModified(vk), c.marks);
    }
}
