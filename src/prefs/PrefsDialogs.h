#pragma once
// The colour and font dialogs of the preferences dialog.  In the running
// program they are Qt's dialogs; tests install a responder that answers
// them, as they do for the message boxes and file dialogs.

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

class QWidget;

namespace PrefsDialogs {

// Answers a colour request: the chosen colour, or nothing for "Abbrechen".
using ColorResponder = std::function<std::optional<QColor>(const QColor &initial)>;
// Answers a font request, likewise.  Only fixed-pitch fonts are offered.
using FontResponder = std::function<std::optional<QFont>(const QFont &initial)>;

// An empty function restores the real dialog.
void setColorResponder(ColorResponder r);
void setFontResponder(FontResponder r);

// Any colour ("Andere..." of a colour button).
std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial);
// A fixed-pitch font that exists on this machine.
std::optional<QFont> chooseFixedPitchFont(QWidget *parent, const QFont &initial);

} // namespace PrefsDialogs
