#pragma once
// The program's settings while it runs: one store, made at the start and
// handed to every part that reads or changes a setting (the window, pages,
// the script check, the FTP dialog, the preferences).  There is no other
// copy to reach: a part without a store has none.
//
// The record has two parts (base/Settings.h).  What the preferences edit
// changes only through apply() (and the line-number box through
// setLineNumbers()), and each change is announced.  The window and session
// values change through their own setters without a signal, on purpose:
// nothing follows them while they change.

#include "base/Settings.h"

#include <QObject>

class TSettingsStore : public QObject
{
    Q_OBJECT
public:
    // Starts with the defaults of the record.
    explicit TSettingsStore(QObject *parent = nullptr);

    // The record as it stands.
    const TSettings &current() const { return current_; }

    // The record read from "Pendrake.ini" when the main window is made,
    // before anything follows it: taken whole, without a signal.
    void load(const TSettings &settings);

    // What the preferences edit (a dialog applies its edited copy): taken,
    // and every reader told once when it differs from what the readers
    // were last told.  A record equal to that announces nothing.
    void apply(const TPrefsSettings &prefs);

    // The preferences' "Zeilennummern" box: its click counts at once and
    // outlasts "Abbrechen", as it always has; open pages take it at their
    // next apply or when they are made (apply() announces it then even
    // when the applied record holds nothing else new).
    void setLineNumbers(bool on);

    // Window and session values, silent (see TSessionSettings).
    void setFtp(const TPendrake_FTP &ftp);           // the FTP dialog closes
    void setInfo(bool accepted);                     // the start-up notice
    void setChildState(TWindowState state);          // the active page's state
    void setArtControlPresent(bool present);         // found at the start

signals:
    // The preferences' part was applied and differs from what the readers
    // were last told: readers that follow settings (open pages, the tools
    // menu, the completion shortcuts) take them anew.
    void changed();
    // setLineNumbers() changed the value (open pages wait for their next
    // apply, see there).
    void lineNumbersChanged(bool on);

private:
    TSettings current_;
    // The preferences' part as the readers were last told it (by load() or
    // changed()).
    TPrefsSettings announced_;
};
