// The main window's side of the start-up loader and the template and
// profile loaders: it makes them and wires them to the window's parts.

#include "shell/TForm1.h"
#include "shell/Automation.h"
#include "shell/CommandController.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/InfoScreen.h"
#include "shell/ProfilesController.h"
#include "shell/ProgressPanelController.h"
#include "shell/SearchController.h"
#include "shell/SettingsController.h"
#include "shell/StartupLoader.h"
#include "shell/TemplatesController.h"
#include "shell/ToolsController.h"
#include "shell/WindowPageHost.h"
#include "language/FileListBox.h"

#include <QMenu>
#include <QTimer>

void TForm1::buildLoader()
{
    profiles_ = new TProfilesController(this, *pageHost_, *progress_);
    commands_->addPart(profiles_->fileList());
    templates_ = new TTemplatesController(this, *pageHost_, *profiles_->fileList(), *progress_,
                                          [this] { return commands_->menu(QStringLiteral("ScriptVorlagen1")); });
    commands_->addPart(templates_->popupMenu());
    loader_ = new TStartupLoader(this, settingsStore_, language_, *progress_, *templates_, *profiles_);
    commands_->addPart(loader_->timer());

    // The loader runs once the settings are read.
    connect(settings_, &TSettingsController::settingsRead, loader_->timer(), qOverload<>(&QTimer::start));
    connect(loader_, &TStartupLoader::errorLine, errors_, &TErrorListController::addLine);
    connect(loader_, &TStartupLoader::searchHistoryLoaded, search_, &TSearchController::setQuickSearchHistory);
    connect(loader_, &TStartupLoader::recentFilesLoaded, documents_, &TDocumentController::setRecentFiles);
    connect(loader_, &TStartupLoader::dataLoaded, this, [this] {
        if (TInfoScreen *info = dialogs_.InfoScreen)
            info->Label3->setText(QStringLiteral("Version ") + settings_->versionText());
        tools_->BuildToolsMenu();
        tools_->BuildLinksMenu();
    });
    // The steps of the test that runs the built program, if any, once the
    // start's page is there.
    connect(loader_, &TStartupLoader::loadingDone, this,
            [this] { QTimer::singleShot(0, this, [this] { RunAutomation(this); }); });
    connect(loader_, &TStartupLoader::openFileWanted, documents_, &TDocumentController::OpenPath);
    connect(loader_, &TStartupLoader::newPageWanted, documents_, &TDocumentController::Neue_SeiteExecute);
}

TFileListBox *TForm1::profileFileList()
{
    return profiles_->fileList();
}
