/*
 * Holds the running record and, apart from it, the preferences' part last announced; apply
 * compares against that copy rather than current_, so a setLineNumbers change made since still
 * makes changed() fire.
 */
#include "base/SettingsStore.h"

TSettingsStore::TSettingsStore(QObject *parent) : QObject(parent) {}

void TSettingsStore::load(const TSettings &settings)
{
    current_ = settings;
    announced_ = settings;
}

void TSettingsStore::apply(const TPrefsSettings &prefs)
{
    // Assigns only the preferences' base part; session values stay as they were.
    static_cast<TPrefsSettings &>(current_) = prefs;
    if (prefs == announced_)
        return;
    announced_ = prefs;
    emit changed();
}

void TSettingsStore::setLineNumbers(bool on)
{
    if (current_.Zeilennum == on)
        return;
    current_.Zeilennum = on;
    emit lineNumbersChanged(on);
}

void TSettingsStore::setFtp(const TPendrake_FTP &ftp)
{
    current_.FTP = ftp;
}

void TSettingsStore::setInfo(bool accepted)
{
    current_.Info = accepted;
}

void TSettingsStore::setChildState(TWindowState state)
{
    current_.ChildState = state;
}

void TSettingsStore::setArtControlPresent(bool present)
{
    current_.ArtControlPresent = present;
}
