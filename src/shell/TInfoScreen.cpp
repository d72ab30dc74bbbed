/*
 * Constructs the modal "Info" dialog and stores the dialog most recently built in the global
 * InfoScreen pointer.
 */
#include "shell/TInfoScreen.h"

TInfoScreen *InfoScreen = nullptr;

TInfoScreen::TInfoScreen(QWidget *parent) : QDialog(parent)
{
    InfoScreen = this;
    setObjectName(QStringLiteral("InfoScreen"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
}
