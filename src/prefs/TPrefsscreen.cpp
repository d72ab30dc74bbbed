#include "prefs/TPrefsscreen.h"

TPrefsscreen *Prefsscreen = nullptr;

TPrefsscreen::TPrefsscreen(QWidget *parent) : QDialog(parent)
{
    Prefsscreen = this;
    setObjectName(QStringLiteral("Prefsscreen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);
}
