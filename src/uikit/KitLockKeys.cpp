/*
 * Reads the Caps, Num and Scroll Lock states and whether those keys are held, either from a reader
 * installed with KitSetLockKeyReader or from the X server through XKB. KitCachedLockKeys keeps one
 * reading for at most a second; an application-wide event filter drops it sooner on a lock-key
 * press or release or on an activation change, and installing a reader drops it too. Without X11
 * support or an xcb session, readings report Valid false.
 */
#include "uikit/KitLockKeys.h"

#include "uikit/KitX11.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#ifdef PENDRAKE_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// Names Qt's event types use too.
#undef KeyPress
#undef KeyRelease
#endif

#ifdef PENDRAKE_HAVE_X11
// Qt's connection is preferred; the fallback connection is opened on first need and, if that
// fails, stays null for the rest of the run.
Display *KitX11Display()
{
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
#endif

namespace {
TKitLockKeyReader g_reader = nullptr;

// The last state read and when; `fresh` goes when it may have changed.
struct LockKeyCache {
    TKitLockKeys state;
    QElapsedTimer age;
    bool fresh = false;
};
LockKeyCache g_cache;

// Watches the program's events for what can change the lock keys.
class LockKeyWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_CapsLock:
            case Qt::Key_NumLock:
            case Qt::Key_ScrollLock:
                g_cache.fresh = false;
                break;
            default:
                break;
            }
            break;
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationStateChange:
            g_cache.fresh = false;
            break;
        default:
            break;
        }
        // Events are only watched, never consumed.
        return QObject::eventFilter(o, e);
    }
};

#ifdef PENDRAKE_HAVE_X11
// Indicator numbers and key codes do not change during a run: look them up
// once, so a read costs two requests to the server.
struct X11Keys {
    int capsNdx = -1, numNdx = -1, scrollNdx = -1;
    KeyCode capsCode = 0, numCode = 0, scrollCode = 0;
    unsigned numMask = 0;
};

int indicatorIndex(Display *d, const char *name)
{
    // With only_if_exists set, an indicator name the server never defined gives None, and so the
    // index -1.
    Atom atom = XInternAtom(d, name, True);
    if (atom == None)
        return -1;
    int ndx = -1;
    if (!XkbGetNamedIndicator(d, atom, &ndx, nullptr, nullptr, nullptr))
        return -1;
    return ndx;
}

const X11Keys &x11Keys(Display *d)
{
    static Display *forDisplay = nullptr;
    static X11Keys k;
    // Cached per display pointer; a different display fills the table again.
    if (forDisplay != d) {
        forDisplay = d;
        k.capsNdx = indicatorIndex(d, "Caps Lock");
        k.numNdx = indicatorIndex(d, "Num Lock");
        k.scrollNdx = indicatorIndex(d, "Scroll Lock");
        k.capsCode = XKeysymToKeycode(d, XK_Caps_Lock);
        k.numCode = XKeysymToKeycode(d, XK_Num_Lock);
        k.scrollCode = XKeysymToKeycode(d, XK_Scroll_Lock);
        k.numMask = XkbKeysymToModifiers(d, XK_Num_Lock);
    }
    return k;
}

bool bitOn(unsigned state, int ndx)
{
    // The indicator state is a 32-bit mask, so indexes outside 0 … 31, including -1 for unnamed
    // indicators, read as off.
    return ndx >= 0 && ndx < 32 && ((state >> ndx) & 1u);
}

bool keyHeld(const char keys[32], KeyCode code)
{
    // The keymap holds one bit per key code: code 66 is bit 2 of byte 8. Code 0 means the keysym
    // has no key, and it reads as not held.
    return code != 0 && ((keys[code / 8] >> (code % 8)) & 1);
}

bool readX11(TKitLockKeys &s)
{
    Display *d = KitX11Display();
    if (!d)
        return false;
    const X11Keys &k = x11Keys(d);
    unsigned state = 0;
    // If this request fails, the lock fields keep the values s held on entry.
    if (XkbGetIndicatorState(d, XkbUseCoreKbd, &state) == Success) {
        s.CapsLock = bitOn(state, k.capsNdx);
        s.NumLock = bitOn(state, k.numNdx);
        s.ScrollLock = bitOn(state, k.scrollNdx);
    }
    // Servers that name no indicators: the locked modifiers tell Caps and Num.
    if (k.capsNdx < 0 || k.numNdx < 0) {
        XkbStateRec st;
        if (XkbGetState(d, XkbUseCoreKbd, &st) == Success) {
            if (k.capsNdx < 0)
                s.CapsLock = st.locked_mods & LockMask;
            if (k.numNdx < 0)
                s.NumLock = k.numMask && (st.locked_mods & k.numMask);
        }
    }
    char keys[32] = {};
    XQueryKeymap(d, keys);
    s.CapsHeld = keyHeld(keys, k.capsCode);
    s.NumHeld = keyHeld(keys, k.numCode);
    s.ScrollHeld = keyHeld(keys, k.scrollCode);
    return true;
}
#endif
} // namespace

TKitLockKeys KitReadLockKeys(bool *Valid)
{
    // An installed reader always counts as valid.
    if (g_reader) {
        if (Valid)
            *Valid = true;
        return g_reader();
    }
    TKitLockKeys s;
    bool ok = false;
#ifdef PENDRAKE_HAVE_X11
    ok = readX11(s);
#endif
    if (Valid)
        *Valid = ok;
    return s;
}

TKitLockKeys KitCachedLockKeys()
{
    static LockKeyWatch *watch = nullptr;
    // The watcher is created on the first call made while qApp exists, and qApp owns it.
    if (!watch && qApp) {
        watch = new LockKeyWatch(qApp);
        qApp->installEventFilter(watch);
    }
    // A reading older than 1000 ms is refreshed even without an event, so a label polling every
    // 250 ms reaches the server about once a second while nothing changes.
    if (!g_cache.fresh || !g_cache.age.isValid() || g_cache.age.elapsed() > 1000) {
        g_cache.state = KitReadLockKeys();
        g_cache.age.start();
        g_cache.fresh = true;
    }
    return g_cache.state;
}

void KitSetLockKeyReader(TKitLockKeyReader Reader)
{
    g_reader = Reader;
    // The cached reading came from the previous source, so it is dropped.
    g_cache.fresh = false;
}
