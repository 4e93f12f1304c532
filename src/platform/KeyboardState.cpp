/*
 * Asks the X server for a keyboard indicator by its name, and answers false where the build or the
 * running session has no X11 display.
 */
#include "platform/KeyboardState.h"

#include <QGuiApplication>

#if defined(QUILLORA_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define QUILLORA_READ_X11_INDICATORS 1
#endif

namespace platform {
namespace {

bool indicatorOn(const char *name)
{
#ifdef QUILLORA_READ_X11_INDICATORS
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // True looks up only an atom that already exists, so a name the server has never heard of
    // gives None.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
#else
    Q_UNUSED(name);
    return false;
#endif
}

} // namespace

bool capsLockOn()
{
    return indicatorOn("Caps Lock");
}

bool numLockOn()
{
    return indicatorOn("Num Lock");
}

} // namespace platform
