#pragma once
// The state of the three lock keys (Num, Caps, Scroll): the program's one
// reader.  Read from the X server where the program runs on X11; elsewhere
// (no display, offscreen, Wayland without X) nothing can be read and every
// key counts as off.

struct TKitLockKeys {
    bool NumLock = false, NumHeld = false;
    bool CapsLock = false, CapsHeld = false;
    bool ScrollLock = false, ScrollHeld = false;
};

// Reads the current state (toggle state, and whether the key is held down
// right now).  `Valid` (optional) tells whether it could be read.
TKitLockKeys KitReadLockKeys(bool *Valid = nullptr);

// The state as last read; read again (a round trip to the X server) only
// when it may have changed: after a lock key went down or up in the
// program, when the program became active, after the reader changed, or
// when the last read is more than a second old.  Typing costs no reads.
TKitLockKeys KitCachedLockKeys();

// Tests may install their own reader; nullptr restores the keyboard.
using TKitLockKeyReader = TKitLockKeys (*)();
void KitSetLockKeyReader(TKitLockKeyReader Reader);
