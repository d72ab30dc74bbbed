// The main window's side of the start-up loader, the template and profile
// loaders and the recovery copies: it makes them, wires them to the window's
// parts, and its handlers forward to them.

#include "shell/TForm1.h"
#include "shell/Automation.h"
#include "shell/DocumentController.h"
#include "shell/InfoScreen.h"
#include "shell/ProfilesController.h"
#include "shell/ProgressPanelController.h"
#include "shell/RecoveryController.h"
#include "shell/SearchController.h"
#include "shell/StartupLoader.h"
#include "shell/TemplatesController.h"
#include "language/FileListBox.h"

#include <QMenu>
#include <QTimer>

void TForm1::buildLoader()
{
    profiles_ = new TProfilesController(this, *this, *progress_);
    addPart(profiles_->fileList());
    templates_ = new TTemplatesController(this, *this, *profiles_->fileList(), *progress_,
                                          [this] { return menu(QStringLiteral("ScriptVorlagen1")); });
    addPart(templates_->popupMenu());
    loader_ = new TStartupLoader(this, settingsStore_, language_, *progress_, *templates_, *profiles_);
    addPart(loader_->timer());

    connect(loader_, &TStartupLoader::errorLine, this, &TForm1::AddErrorLine);
    connect(loader_, &TStartupLoader::searchHistoryLoaded, search_, &TSearchController::setQuickSearchHistory);
    connect(loader_, &TStartupLoader::recentFilesLoaded, documents_, &TDocumentController::setRecentFiles);
    connect(loader_, &TStartupLoader::dataLoaded, this, [this] {
        if (TInfoScreen *info = dialogs_.InfoScreen)
            info->Label3->setText(QStringLiteral("Version ") + versionText());
        BuildToolsMenu();
        BuildLinksMenu();
    });
    // The steps of the test that runs the built program, if any, once the
    // start's page is there.
    connect(loader_, &TStartupLoader::loadingDone, this,
            [this] { QTimer::singleShot(0, this, [this] { RunAutomation(this); }); });
    connect(loader_, &TStartupLoader::openFileWanted, this, [this](const QString &path) { OpenPath(path); });
    connect(loader_, &TStartupLoader::newPageWanted, this, &TForm1::Neue_SeiteExecute);
}

QTimer *TForm1::loadRunner() const
{
    return loader_->timer();
}

TRecoveryController *TForm1::recovery() const
{
    return recovery_;
}

TFileListBox *TForm1::profileFileList()
{
    return profiles_->fileList();
}

void TForm1::LoadRunnerTimer() { loader_->LoadRunnerTimer(); }
void TForm1::LoadSyntaxFile(const QString &fileName) { loader_->LoadSyntaxFile(fileName); }
void TForm1::LoadTemplates() { templates_->LoadTemplates(); }
void TForm1::TempClickExecute(QObject *sender) { templates_->TempClickExecute(sender); }
void TForm1::LoadProfiles() { profiles_->LoadProfiles(); }
