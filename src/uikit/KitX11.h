#pragma once
// The kit's one way to the X server, for the few reads Qt offers no call
// for (lock keys, screen saver).  Only inside the kit, where X11 was found.

#ifdef PENDRAKE_HAVE_X11
typedef struct _XDisplay Display;

// Qt's connection where the program runs on X11 (else a connection of our
// own, opened once for the run); nullptr on another platform.
Display *KitX11Display();
#endif
