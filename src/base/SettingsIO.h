#pragma once
// Reading and writing "Pendrake.ini": the settings record and the values of
// the main window kept in the file.  Works on a TIniFile only, so it needs no
// window; the main window copies TWindowValues to and from its widgets.

#include "base/Settings.h"

#include <QString>

class TIniFile;

// The main window's values kept in the file (sections Window, Dir, Ansicht).
// The initial values are those of the window's design.
struct TWindowValues {
    int32_t State = 0;       // 1 = maximised
    int32_t Left = 259;      // outer bounds of the main window
    int32_t Top = 110;
    int32_t Width = 717;
    int32_t Height = 550;
    int32_t Splitter1 = 127; // height of the folder list
    int32_t Splitter2 = 137; // width of the side panel
    QString Mask = QStringLiteral("*.scp;*.txt");
    QString Opendir = QStringLiteral("c:");
    bool Baum = true;        // side panel shown
};

class SettingsIO
{
public:
    explicit SettingsIO(TIniFile &ini) : ini_(ini) {}

    // Reads every key; numbers are kept inside SettingsLimits (the window's
    // bounds are made usable by the window itself).  `win` comes in with the window's current values,
    // which are the defaults of Left, Top, Width, Height, Splitter1 and
    // Splitter2.  On the first run (no file yet) the game folder comes from
    // `firstRunUODir` (the registry's, see FirstRunUODir in shell/Routinen.h),
    // else from the file.
    void read(TSettings &s, TWindowValues &win, bool firstRun,
              const QString &firstRunUODir = QStringLiteral("c:\\")) const;

    // Writes every key in the fixed order; false when any write failed (the
    // others are still attempted).
    bool write(const TSettings &s, const TWindowValues &win);

    // Literal defaults.
    static QString DefaultHost();
    static QString DefaultPass();

private:
    TIniFile &ini_;
};
