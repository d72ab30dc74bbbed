#pragma once
// The program's settings while it runs: one store, made at the start and
// handed to every part that reads or changes a setting (the window, pages,
// the script check, the FTP dialog, the preferences).  There is no other
// copy to reach: a part without a store has none.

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
    // The record for values nobody follows while they change (the window
    // state given to new pages, the FTP login, the beta notice, reading the
    // file at the start): changed in place, no signal.
    TSettings &edit() { return current_; }

    // Replaces the whole record (a dialog applies its edited copy) and
    // tells every reader.
    void apply(const TSettings &settings);

signals:
    // The record was replaced by apply(): readers that follow settings
    // (open pages, the tools menu, the completion shortcuts) take them anew.
    void changed();

private:
    TSettings current_;
};
