/*
 * Declares the info dialog and the global InfoScreen pointer that its constructor sets.
 */
#pragma once
#include <QDialog>

// The info window.
class TInfoScreen : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoScreen(QWidget *parent = nullptr);
};

// Stays null until a TInfoScreen is constructed.
extern TInfoScreen *InfoScreen;
