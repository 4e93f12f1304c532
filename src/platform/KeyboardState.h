#pragma once
// The keyboard's lock indicators, for the status bar. False where the
// windowing system does not tell (no X11 display).
namespace platform {

bool capsLockOn();
bool numLockOn();

} // namespace platform
