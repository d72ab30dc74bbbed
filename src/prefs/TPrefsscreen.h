#pragma once
#include <QDialog>

// The preferences dialog.
class TPrefsscreen : public QDialog
{
    Q_OBJECT
public:
    explicit TPrefsscreen(QWidget *parent = nullptr);
};

extern TPrefsscreen *Prefsscreen;
