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

// The state as last read; read again (a round trip to the X server) only
// when it may have changed: after a lock key went down or up in the
// program, when the program became active, after the reader changed, or
// when the last read is more than a second old.  Typing costs no reads.
LockKeyState CachedLockKeyState();

// Tests replace the reader; an empty function restores the keyboard.
using LockKeyReader = LockKeyState (*)();
void SetLockKeyReader(LockKeyReader reader);
