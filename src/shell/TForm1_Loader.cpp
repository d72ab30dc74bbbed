// The start-up loader: runs once from the first tick of LoadRunner, behind
// the visible StartPanel, and fills the highlighter and the word lists.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"
#include "shell/ProgressPanelController.h"
#include "shell/SearchController.h"
#include "base/Strings.h"
#include "base/Paths.h"

#include "editor/TEd_Child.h"
#include "shell/Automation.h"
#include "language/DataFiles.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"
#include "language/LanguageService.h"
#include "base/AppPaths.h"
#include "shell/CrashGuard.h"
#include "base/Dialogs.h"
#include "shell/HistoryFiles.h"
#include "shell/InfoScreen.h"
#include "base/SettingsStore.h"
#include "shell/StartupLoader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include <optional>

// --- plain pieces ------------------------------------------------------------

namespace {
std::optional<QStringList> &argumentOverride()
{
    static std::optional<QStringList> args;
    return args;
}
} // namespace

QStringList StartupArguments()
{
    if (argumentOverride())
        return *argumentOverride();
    return QCoreApplication::arguments().mid(1);
}

void SetStartupArguments(const QStringList &args) { argumentOverride() = args; }
void ResetStartupArguments() { argumentOverride().reset(); }

QString BetaNoticeText()
{
    return QStringLiteral("Dieses Programm befindet sich im Beta Status. \r\n"
                          "Deshalb  können noch unbekannte sowie als auch bekannte Bugs im Programm sein.\r\n"
                          "Mit dem Klick aus \"Ja\" ist dir das egal, und du benutzt das Programm auf eigenes Risiko.\r\n"
                          "Schau bitte auch in die Datei \"Bugs.doc\" wo bekannte Probleme der aktuellen Beta aufgelistet sind.\r\n"
                          "Viel Spass...");
}

TLoaderPump::TLoaderPump(std::function<void()> onPump, int intervalMs)
    : onPump_(std::move(onPump)), intervalMs_(intervalMs)
{
    timer_.start();
}

bool TLoaderPump::step()
{
    if (!first_ && timer_.elapsed() < intervalMs_)
        return false;
    first_ = false;
    if (onPump_)
        onPump_();
    QCoreApplication::processEvents();
    ++pumps_;
    timer_.restart();
    return true;
}

TProgressBatch::TProgressBatch(QWidget *bar) : bar_(bar)
{
    if (bar_) {
        wasEnabled_ = bar_->updatesEnabled();
        bar_->setUpdatesEnabled(false);
    }
}

TProgressBatch::~TProgressBatch()
{
    if (bar_ && wasEnabled_)
        bar_->setUpdatesEnabled(true);
}

// --- main window -------------------------------------------------------------

namespace {
// Moves the progress bar to `i` whenever the pump lets messages through.
struct ProgressLoop {
    TProgressPanelController *bar;
    int i = 0;
    TLoaderPump pump;
    ProgressLoop(TProgressPanelController *b, int count)
        : bar(b), pump([this] {
              if (bar)
                  bar->setPosition(i);
          })
    {
        if (bar) {
            bar->setMaximum(count);
            bar->setPosition(0);
        }
    }
    void at(int index)
    {
        i = index;
        pump.step();
    }
    void finish(int count)
    {
        if (bar && count > 0)
            bar->setPosition(count - 1);
    }
};
} // namespace

void TForm1::setupLoader()
{
    connect(loadRunner_, &QTimer::timeout, this, &TForm1::LoadRunnerTimer);
}

void TForm1::LoadSyntaxFile(const QString &fileName)
{
    ProgressLoop loop(progress_, 0);
    TSyntaxLoadResult r = LoadSyntaxDefinition(fileName, settings().Hintergrundfarbe, [&](int i, int count) {
        if (i == 0 && progress_)
            progress_->setMaximum(count);
        loop.at(i);
    });
    for (const QString &m : r.Messages)
        AddErrorLine(m);
    if (!r.FileFound)
        return;
    TSynUniSyn *syn = Highlighter();
    syn->Info = r.Info;
    syn->SetRules(std::move(r.Root));
}

void TForm1::LoadHintList(const QString &fileName)
{
    THint &Hints = language_.Hints;
    Hints.Clear();
    QStringList lines;
    ReadDataFileLines(fileName, lines);
    progress_->setTitle(QStringLiteral("Lade Hint Liste..."));
    ProgressLoop loop(progress_, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        loop.at(i);
        AddHintLine(lines.at(i), Hints);
    }
    loop.finish(int(lines.size()));
}

void TForm1::LoadAllInOneList(const QString &fileName)
{
    QStringList lines;
    ReadDataFileLines(fileName, lines);
    progress_->setTitle(QStringLiteral("Lade AllInOne Liste..."));
    ProgressLoop loop(progress_, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        loop.at(i);
        AddAllInOneLine(lines.at(i), language_.AllInOneDisplayList, language_.AllInOneInsertList);
    }
    loop.finish(int(lines.size()));
}

void TForm1::LoadRunnerTimer()
{
    // 1. Never again.
    loadRunner_->stop();
    // 2.
    FormResize();

    // 3. The beta notice until it has been accepted once.  No (or no answer
    // at all) ends the program without writing anything.
    if (!settings().Info) {
        const unsigned answer = Dialogs::messageBox(this, Dialogs::Kind::Information, BetaNoticeText(),
                                                    Dialogs::Yes | Dialogs::No, QString(),
                                                    /*closeButton=*/Dialogs::Yes);
        if (answer == Dialogs::No || answer == Dialogs::None) {
            CrashGuard::terminate();
            return;
        }
        settingsStore_.edit().Info = true;
    }

    // 4. Search history.
    const QString suchSav = AppPaths::file(QStringLiteral("such.sav"));
    if (QFileInfo(suchSav).isFile() && search_)
        search_->setQuickSearchHistory(LoadHistoryFile(suchSav, 100000));
    // 5. Recent files.
    const QString lastSav = AppPaths::file(QStringLiteral("last.sav"));
    if (QFileInfo(lastSav).isFile()) {
        documents_->setRecentFiles(LoadHistoryFile(lastSav, 10));
    }

    // 6.
    progress_->showPanel();
    // 7. (The hint groups start empty as well, so that a missing "Hint.dat"
    // leaves no groups.)
    language_.CreateWordLists();
    language_.Hints.Clear();
    // 8.
    LoadSyntaxFile(AppPaths::file(QStringLiteral("Syntax.dat")));
    // 9.
    {
        QStringList lines;
        if (ReadDataFileLines(AppPaths::file(QStringLiteral("QuickInsert.dat")), lines))
            language_.QuickInsertList = lines;
    }
    // 10., 11.
    LoadTemplates();
    LoadProfiles();

    // 12. Defnames.
    {
        const QString path = AppPaths::file(QStringLiteral("Defnames.dat"));
        QStringList lines;
        if (ReadDataFileLines(path, lines)) {
            progress_->setTitle(QStringLiteral("Lade Defnames..."));
            ProgressLoop loop(progress_, int(lines.size()));
            language_.DefnameInsertList.reserve(lines.size());
            language_.DefnameDisplayList.reserve(lines.size());
            for (int i = 0; i < lines.size(); ++i) {
                loop.at(i);
                AddDefnameLine(lines.at(i), language_.DefnameInsertList, language_.DefnameDisplayList);
            }
            loop.finish(int(lines.size()));
        } else {
            AddErrorLine(LoadWarning(path));
        }
    }
    // 13. Hints.
    {
        const QString path = AppPaths::file(QStringLiteral("Hint.dat"));
        if (QFileInfo(path).isFile())
            LoadHintList(path);
        else
            AddErrorLine(LoadWarning(path));
    }
    // 14. All-in-one list (silently skipped when missing).
    {
        const QString path = AppPaths::file(QStringLiteral("AllInOne.dat"));
        if (QFileInfo(path).isFile())
            LoadAllInOneList(path);
    }

    // 15. Completion shortcuts, all-in-one first.
    language_.DecodeCompletionShortCuts();

    // 16. The version line of the info window.
    if (TInfoScreen *info = dialogs_.InfoScreen)
        info->Label3->setText(QStringLiteral("Version ") + versionText());

    // 17.
    BuildToolsMenu();
    BuildLinksMenu();

    // 18.
    progress_->hidePanel();

    // The steps of the test that runs the built program, if any, once the
    // page is there.
    QTimer::singleShot(0, this, [this] { RunAutomation(this); });

    // 19. The file named on the command line, or one empty page.  A file
    // that is there but cannot be loaded (too big, unreadable) is said so
    // and, like a missing one, leaves no page: an empty page under its name
    // would only offer to save nothing under "unbekannt.scp".
    const QStringList args = StartupArguments();
    if (!args.isEmpty()) {
        const QString arg = args.first();
        const QFileInfo fi(arg);
        if (!arg.isEmpty() && fi.isFile())
            OpenPath(fi.absoluteFilePath());
        return;
    }
    Neue_SeiteExecute();
}
