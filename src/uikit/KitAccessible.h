#pragma once
// What assistive technology (a screen reader, automation over the
// accessibility bus) finds of the kit's controls that paint their text:
//
//   TKitStatusBar         role status bar; one child per panel as painted:
//                         a static text named with the panel's text, at the
//                         panel's rectangle, or for an spPanel panel its
//                         hosted panel (whose controls are its children);
//                         with SimplePanel one static text, the simple
//                         text; then any other child control of the bar
//   TKitInformationLabel  a static text named with the text it shows
//   TKitScrollText        a static text named with its lines, one per
//                         line, without the bold markup
//
// KitInstallAccessibility() installs the factory that gives these; the kit
// application object calls it when it is made, and a second call does
// nothing.
//
// A status panel's new text is announced (name changed) to assistive
// technology that is active; while none is, the announcement costs one
// check and makes no accessibility object.

class TKitStatusBar;
class TKitStatusPanel;

void KitInstallAccessibility();

// Called by the status bar when a panel's text changed, and when its
// simple text changed.
void KitAccessibleTextChanged(const TKitStatusPanel *Panel);
void KitAccessibleTextChanged(TKitStatusBar *Bar);
