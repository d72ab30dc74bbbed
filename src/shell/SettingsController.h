#pragma once
// Settings I/O of the main window: reading "Pendrake.ini" when the window is
// created and writing it when the program ends.  The file work itself is in
// SettingsIO; here the values are moved to and from the widgets.  The main
// window's handlers forward here.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class TEd_Child;
class TForm1;
class TSettingsState;
class TIniFile;

class TSettingsController : public QObject
{
    Q_OBJECT
public:
    explicit TSettingsController(TForm1 *form);

    void FormCreate();
    bool WriteSettings();

    // The program's version text (read by FormCreate), "Pendrake.ini"
    // beside the program, and the file while it is open (from FormCreate
    // until WriteSettings; else null).
    QString versionText() const { return versionText_; }
    QString iniPath() const { return iniPath_; }
    TIniFile *iniFile() const;

private:
    // What the settings code keeps for the window (made on first use).
    TSettingsState *state();

    TForm1 *f_;
    QPointer<TSettingsState> state_;
    QString versionText_;
    QString iniPath_;
};
