#pragma once
// Colour profiles: the files "Profil_<n>.profil" of the folder "Profile"
// beside the program.  At start their names are listed (the language
// service's profile box, which the preferences dialog shows) and the chosen
// one restyles the shared highlighter.  It owns the hidden file list
// "JvFileListBox2" that lists the template folder first and then stays on
// the profile folder, where the profile editor finds it.

#include <QObject>
#include <QString>

class QWidget;
class TFileListBox;
class TLoaderProgress;
class TPageHost;

class TProfilesController : public QObject
{
    Q_OBJECT
public:
    // `host` gives the settings, the language service, the highlighter and
    // the error list.
    TProfilesController(QObject *parent, TPageHost &host, TLoaderProgress &progress);

    // The hidden file list ("JvFileListBox2").
    TFileListBox *fileList() const { return files_; }

    // Lists the profiles in number order and applies the one the settings
    // choose; a missing folder is two lines for the error list and leaves
    // the profile box disabled.
    void LoadProfiles();
    // Restyles the highlighter from one profile file (nothing when the
    // settings choose no profile).
    void ApplyProfile(const QString &fileName);

private:
    TPageHost &host_;
    TLoaderProgress &progress_;
    TFileListBox *files_ = nullptr;
};
