// Script templates: loaded at start into the two "Script Vorlagen" menus
// and the template auto-completion list; a menu entry inserts its text.

#include "shell/TemplatesController.h"

#include "base/AppPaths.h"
#include "editor/PageHost.h"
#include "editor/TEd_Child.h"
#include "language/DataFiles.h"
#include "language/FileListBox.h"
#include "language/LanguageService.h"
#include "language/ScriptTemplates.h"
#include "shell/StartupLoader.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace {
const QString kTemplateMenu = QStringLiteral("Script Vorlagen");
} // namespace

TTemplatesController::TTemplatesController(QWidget *window, TPageHost &host, TFileListBox &files,
                                           TLoaderProgress &progress, std::function<QMenu *()> mainMenu)
    : QObject(window), window_(window), host_(host), files_(files), progress_(progress),
      mainMenu_(std::move(mainMenu))
{
    // The editor's context menu carries its own "Script Vorlagen" submenu.
    popup_ = new QMenu(kTemplateMenu, window);
    popup_->setObjectName(QStringLiteral("ScriptVorlagen2"));
}

void TTemplatesController::LoadTemplates()
{
    TLanguageService &language = host_.Language();
    // The template texts are reset to a single empty entry first, so a missing or empty folder
    // leaves only that entry and an earlier load's texts are gone.
    language.setTemplateTexts(QStringList{QString()});
    const QString folder = AppPaths::file(QStringLiteral("Template"));
    if (!QFileInfo(folder).isDir()) {
        // A missing folder is reported once in the error list, and no menu entry is made.
        host_.AddErrorLine(LoadWarning(QDir::toNativeSeparators(folder)));
        return;
    }
    files_.setMask(QStringLiteral("*.txt"));
    files_.setDirectory(folder);
    const QStringList files = files_.Items();
    if (files.isEmpty())
        return;
    progress_.setTitle(QStringLiteral("Lade Templates..."));
    // The main menu is looked up only now; when the callback is empty or returns nullptr, entries
    // go only into the context submenu.
    QMenu *mainParent = mainMenu_ ? mainMenu_() : nullptr;
    QMenu *popupParent = popup_;

    // The immediately called lambda ends the paint batch as soon as the files are loaded, before
    // the menus are filled, and keeps r const.
    const TTemplateFolder r = [&] {
        const TProgressBatch batch = progress_.batchPainting();
        // Positions run from 0 to count - 1, so 5 files give a maximum of 4 and one file gives 0.
        progress_.setMaximum(std::max(int(files.size()) - 1, 0));
        return LoadTemplateFiles(folder, files, [this](int i) { progress_.setPosition(i); });
    }();
    language.setTemplateTexts(r.Texts);
    // Quick-insert entries are appended to the list already there.
    language.setQuickInsertList(language.QuickInsertList() + r.QuickInsert);
    int err = 0;
    int loaded = 0;
    // The walk relies on r.Loaded holding the loaded file indexes in ascending order and on
    // r.Errors holding one line per failed file, in file order: with 3 files and Loaded {0, 2},
    // files 0 and 2 get entries and file 1 takes Errors[0].
    for (int i = 0; i < r.Files.size(); ++i) {
        if (loaded < r.Loaded.size() && r.Loaded.at(loaded) == i) {
            ++loaded;
            QString caption = r.Captions.at(i);
            // A single '&' would become a mnemonic marker in a Qt menu; doubled, it shows as
            // written.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            for (QMenu *parent : {mainParent, popupParent}) {
                if (!parent)
                    continue;
                auto *item = new QAction(caption, window_);
                item->setObjectName(QStringLiteral("Template%1").arg(i));
                // The tag is the file index, which TempClickExecute uses to pick the text from the
                // template texts.
                item->setProperty("Tag", i);
                connect(item, &QAction::triggered, this, [this, item] { TempClickExecute(item); });
                parent->addAction(item);
            }
        } else if (err < r.Errors.size()) {
            host_.AddErrorLine(r.Errors.at(err++));
        }
    }
}

void TTemplatesController::TempClickExecute(QObject *sender)
{
    TEd_Child *page = host_.ActivePage();
    if (!page || !sender)
        return;
    const QStringList &texts = host_.Language().TemplateTexts();
    const int index = sender->property("Tag").toInt();
    if (index < 0 || index >= texts.size())
        return;
    page->InsertText(texts.at(index));
    page->FocusEditor();
    host_.RebuildSectionTree();
}
