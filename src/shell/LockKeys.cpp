/*
 * Reads the Caps, Num and Scroll Lock states and whether each key is held, from the X11 server
 * when built with X11 support, or from a reader installed with SetLockKeyReader, which then
 * replaces the X11 query.
 */
#include "shell/LockKeys.h"

#include <QGuiApplication>

#ifdef PENDRAKE_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace {
LockKeyReader g_reader = nullptr;

#ifdef PENDRAKE_HAVE_X11
Display *x11Display()
{
    // Only under the xcb platform; any other platform gives no display and so no reading.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display *d = x11->display())
            return d;
    }
    // Our own connection, opened once and kept for the run.
    static Display *own = XOpenDisplay(nullptr);
    return own;
}

bool indicatorOn(Display *d, const char *name)
{
    // True asks only for an existing atom, so an indicator the server does not name gives None and
    // reads as off.
    Atom atom = XInternAtom(d, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(d, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}

bool keyHeld(Display *d, const char keys[32], KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        return false;
    // The keymap holds one bit per keycode: keycode 66 is bit 2 of byte 8.
    return (keys[code / 8] >> (code % 8)) & 1;
}

bool readX11(LockKeyState &s)
{
    Display *d = x11Display();
    if (!d)
        return false;
    s.capsOn = indicatorOn(d, "Caps Lock");
    s.numOn = indicatorOn(d, "Num Lock");
    s.scrollOn = indicatorOn(d, "Scroll Lock");
    // Fall back on the modifier state where the server names no indicators.
    XkbStateRec st;
    // This fallback can only turn states on, never clear what the indicators reported.
    if (XkbGetState(d, XkbUseCoreKbd, &st) == Success) {
        if (st.locked_mods & LockMask)
            s.capsOn = true;
        const unsigned numMask = XkbKeysymToModifiers(d, XK_Num_Lock);
        if (numMask && (st.locked_mods & numMask))
            s.numOn = true;
    }
    char keys[32] = {};
    XQueryKeymap(d, keys);
    s.capsHeld = keyHeld(d, keys, XK_Caps_Lock);
    s.numHeld = keyHeld(d, keys, XK_Num_Lock);
    s.scrollHeld = keyHeld(d, keys, XK_Scroll_Lock);
    return true;
}
#endif
} // namespace

LockKeyState ReadLockKeyState(bool *valid)
{
    if (g_reader) {
        if (valid)
            *valid = true;
        return g_reader();
    }
    LockKeyState s;
    bool ok = false;
#ifdef PENDRAKE_HAVE_X11
    ok = readX11(s);
#endif
    if (valid)
        *valid = ok;
    return s;
}

void SetLockKeyReader(LockKeyReader reader) { g_reader = reader; }
