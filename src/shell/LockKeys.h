#pragma once
// The state of the three lock keys (Num, Scroll, Caps) from the keyboard.
// Read from the X server where the program runs on X11; elsewhere (no
// display, offscreen, Wayland without X) nothing can be read and every key
// counts as off.

struct LockKeyState {
    bool numOn = false, numHeld = false;
    bool scrollOn = false, scrollHeld = false;
    bool capsOn = false, capsHeld = false;
};

// Reads the current state.  `valid` (optional) tells whether it could be read.
LockKeyState ReadLockKeyState(bool *valid = nullptr);

// Tests replace the reader; an empty function restores the keyboard.
using LockKeyReader = LockKeyState (*)();
void SetLockKeyReader(LockKeyReader reader);
