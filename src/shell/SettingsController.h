#pragma once
// Settings I/O of the main window: reading "Pendrake.ini" when the window is
// created and writing it when the program ends.  The file work itself is in
// SettingsIO; here the values are moved to and from the window and its
// side panel.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TErrorListController;
class TIniFile;
class TPartIndex;
class TProgressPanelController;
class TSettingsState;
class TSettingsStore;
class TSidePanelController;

class TSettingsController : public QObject
{
    Q_OBJECT
public:
    // What the settings are read into and written from.
    struct Parts {
        QWidget *window = nullptr;                   // its bounds and state
        TSettingsStore *store = nullptr;             // the record
        TPartIndex *index = nullptr;                 // "Baum Menü" (ShowTreeview)
        TSidePanelController *sidePanel = nullptr;   // pane sizes, browser folder and mask
        TProgressPanelController *progress = nullptr; // "Abbrechen" off at start
        TErrorListController *errors = nullptr;      // why a file was not read is told there
    };
    explicit TSettingsController(const Parts &parts);

    // Reads "Pendrake.ini" into the settings and the window; then the
    // start-up loader may run (`settingsRead`).
    void FormCreate();
    // Writes the settings and the window's values to "Pendrake.ini", then
    // releases the file.  False when the file could not be written.
    bool WriteSettings();

    // The program's version text (read by FormCreate), "Pendrake.ini"
    // beside the program, and the file while it is open (from FormCreate
    // until WriteSettings; else null).
    QString versionText() const { return versionText_; }
    QString iniPath() const { return iniPath_; }
    TIniFile *iniFile() const;

signals:
    // The settings are read: the start-up loader's timer may start.
    void settingsRead();

private:
    // What the settings code keeps for the window (made on first use).
    TSettingsState *state();

    Parts p_;
    QPointer<TSettingsState> state_;
    QString versionText_;
    QString iniPath_;
};
