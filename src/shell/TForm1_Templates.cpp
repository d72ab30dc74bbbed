// Script templates: loaded at start into the two "Script Vorlagen" menus
// and the template auto-completion list; a menu entry inserts its text.

#include "shell/TForm1.h"
#include "shell/ProgressPanelController.h"

#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/DataFiles.h"
#include "language/FileListBox.h"
#include "language/ScriptTemplates.h"
#include "language/LanguageService.h"
#include "base/AppPaths.h"
#include "shell/StartupLoader.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QProgressBar>

namespace {

const QString kTemplateMenu = QStringLiteral("Script Vorlagen");

} // namespace

// Creates the file list box through which LoadTemplates reads the template folder, and the context
// submenu whose object name LoadTemplates later looks up with menu("ScriptVorlagen2").
void TForm1::setupTemplates()
{
    JvFileListBox2 = new TFileListBox(this);
    addPart(JvFileListBox2);
    // The editor's context menu carries its own "Script Vorlagen" submenu
    // (placed by the command table).
    auto *m = new QMenu(kTemplateMenu, this);
    m->setObjectName(QStringLiteral("ScriptVorlagen2"));
    addPart(m);
}

void TForm1::LoadTemplates()
{
    // Reset before any check, so a missing or empty folder leaves a single empty text in the list.
    language_.TemplateTexts = QStringList{QString()};
    const QString folder = AppPaths::file(QStringLiteral("Template"));
    // A missing folder is reported as an error line and nothing is loaded.
    if (!QFileInfo(folder).isDir()) {
        AddErrorLine(LoadWarning(QDir::toNativeSeparators(folder)));
        return;
    }
    JvFileListBox2->setMask(QStringLiteral("*.txt"));
    JvFileListBox2->setDirectory(folder);
    const QStringList files = JvFileListBox2->Items();
    if (files.isEmpty())
        return;
    // Reached only with at least one file, so the progress title never appears for an empty
    // folder.
    progress_->setTitle(QStringLiteral("Lade Templates..."));
    QMenu *mainParent = menu(QStringLiteral("ScriptVorlagen1"));
    QMenu *popupParent = menu(QStringLiteral("ScriptVorlagen2"));

    // The batch object lives only inside this lambda. The maximum is the last file index: 5 files
    // give 4, since positions run from 0.
    const TTemplateFolder r = [&] {
        const TProgressBatch batch = progress_->batchPainting();
        progress_->setMaximum(std::max(int(files.size()) - 1, 0));
        return LoadTemplateFiles(folder, files, [this](int i) { progress_->setPosition(i); });
    }();
    language_.TemplateTexts = r.Texts;
    // Appended to, not replaced, unlike TemplateTexts.
    language_.QuickInsertList << r.QuickInsert;
    int err = 0;
    int loaded = 0;
    // Walks two sequences in step. r.Loaded is read front to back as indexes into r.Files, and
    // every other file takes the next entry of r.Errors. With 3 files and Loaded {0, 2}, files 0
    // and 2 get menu items and Errors[0] is reported for file 1.
    for (int i = 0; i < r.Files.size(); ++i) {
        if (loaded < r.Loaded.size() && r.Loaded.at(loaded) == i) {
            ++loaded;
            QString caption = r.Captions.at(i);
            // Doubled so the menu shows a literal "&" instead of taking it as a shortcut marker.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            for (QMenu *parent : {mainParent, popupParent}) {
                if (!parent)
                    continue;
                auto *item = new QAction(caption, this);
                item->setObjectName(QStringLiteral("Template%1").arg(i));
                // TempClickExecute reads this tag as an index into TemplateTexts, so it relies on
                // r.Texts being indexed like r.Files.
                item->setProperty("Tag", i);
                connect(item, &QAction::triggered, this, [this, item] { TempClickExecute(item); });
                parent->addAction(item);
            }
        } else if (err < r.Errors.size()) {
            AddErrorLine(r.Errors.at(err++));
        }
    }
}

// Inserts the template text of the clicked item into the active page, then rebuilds the section
// tree so the tree includes the inserted text.
void TForm1::TempClickExecute(QObject *sender)
{
    TEd_Child *page = ActiveChild();
    if (!page || !sender)
        return;
    const int index = sender->property("Tag").toInt();
    // Rejects tags outside TemplateTexts, for example from an item that was built before the list
    // was reset.
    if (index < 0 || index >= language_.TemplateTexts.size())
        return;
    page->InsertText(language_.TemplateTexts.at(index));
    page->FocusEditor();
    BuildSectionTree();
}
