// The start-up loader and its plain pieces.

#include "shell/StartupLoader.h"

#include "base/AppPaths.h"
#include "base/Dialogs.h"
#include "base/FileIO.h"
#include "base/SettingsStore.h"
#include "language/DataFiles.h"
#include "language/LanguageService.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"
#include "language/WordLists.h"
#include "shell/CrashGuard.h"
#include "shell/HistoryFiles.h"
#include "shell/ProfilesController.h"
#include "shell/TemplatesController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <optional>

// --- plain pieces ------------------------------------------------------------

namespace {
// A function-local static, made on first use; an empty optional means no override is set, so the
// application's own arguments apply.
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
// Empties the optional, so the next StartupArguments call reads the application's arguments again.
void ResetStartupArguments() { argumentOverride().reset(); }

QString KeptCopyLine(const QString &file, const QString &copy)
{
    return QStringLiteral("Hinweis: Das Speichern von \"%1\" wurde unterbrochen; eine Kopie des alten Inhalts liegt in "
                          "\"%2\".")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(copy));
}

QString BetaNoticeText()
{
    return QStringLiteral("Dieses Programm befindet sich im Beta Status. \r\n"
                          "Deshalb  können noch unbekannte sowie als auch bekannte Bugs im Programm sein.\r\n"
                          "Mit dem Klick aus \"Ja\" ist dir das egal, und du benutzt das Programm auf eigenes Risiko.\r\n"
                          "Schau bitte auch in die Datei \"Bugs.doc\" wo bekannte Probleme der aktuellen Beta aufgelistet sind.\r\n"
                          "Viel Spass...");
}

// The clock starts here, but the first step pumps whatever time has passed, because first_ is
// still true.
TLoaderPump::TLoaderPump(std::function<void()> onPump, int intervalMs)
    : onPump_(std::move(onPump)), intervalMs_(intervalMs)
{
    timer_.start();
}

// Pumps on the first call, then only once intervalMs_ has passed since the last pump. With 16 ms,
// a step 5 ms after a pump returns false and one 17 ms after pumps. The clock restarts after
// processEvents, so the time spent handling messages is not counted toward the next interval.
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

// Remembers whether the bar's updates were on before turning them off. The destructor turns them
// back on only in that case, so a bar already held back by someone else stays held back. A null
// bar does nothing.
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

// --- the loader --------------------------------------------------------------

namespace {
// Moves the progress bar to `i` whenever the pump lets messages through.
struct ProgressLoop {
    // The pump's callback reads i when it fires, so the bar shows the index of the latest at()
    // that let messages through, not every index.
    TLoaderProgress &bar;
    int i = 0;
    TLoaderPump pump;
    // The bar starts at 0 of count. The pump's first step always fires, so the bar moves at the
    // first at().
    ProgressLoop(TLoaderProgress &b, int count) : bar(b), pump([this] { bar.setPosition(i); })
    {
        bar.setMaximum(count);
        bar.setPosition(0);
    }
    void at(int index)
    {
        i = index;
        pump.step();
    }
    // Puts the bar on its last index, since at() may have skipped the final ones. With 500 lines
    // the position becomes 499. With no lines the position stays 0.
    void finish(int count)
    {
        if (count > 0)
            bar.setPosition(count - 1);
    }
};
} // namespace

TStartupLoader::TStartupLoader(QWidget *window, TSettingsStore &settings, TLanguageService &language,
                               TLoaderProgress &progress, TTemplatesController &templates,
                               TProfilesController &profiles)
    : QObject(window), window_(window), settings_(settings), language_(language), progress_(progress),
      templates_(templates), profiles_(profiles)
{
    // Single-shot and not started here. The owner starts it through timer(), so the loader runs
    // after the window's event loop is going.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("LoadRunner"));
    timer_->setInterval(10);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TStartupLoader::LoadRunnerTimer);
}

void TStartupLoader::LoadSyntaxFile(const QString &fileName)
{
    // The loop starts with a maximum of 0. The callback sets the real maximum from the count
    // reported with the first index.
    ProgressLoop loop(progress_, 0);
    TSyntaxLoadResult r = LoadSyntaxDefinition(fileName, settings_.current().Hintergrundfarbe, [&](int i, int count) {
        if (i == 0)
            progress_.setMaximum(count);
        loop.at(i);
    });
    // Messages go to the error list even when the file was not found. In that case the highlighter
    // keeps its old rules and info.
    for (const QString &m : r.Messages)
        emit errorLine(m);
    if (!r.FileFound)
        return;
    // The rule tree is moved out of the result, so r.Root must not be used after this.
    TSynUniSyn *syn = language_.highlighter();
    syn->Info = r.Info;
    syn->SetRules(std::move(r.Root));
}

void TStartupLoader::LoadHintList(const QString &fileName)
{
    // The groups are gathered in a local THint and handed over in one call. That call replaces the
    // empty groups set before by LoadRunnerTimer.
    THint hints;
    QStringList lines;
    ReadDataFileLines(fileName, lines);
    progress_.setTitle(QStringLiteral("Lade Hint Liste..."));
    ProgressLoop loop(progress_, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        loop.at(i);
        AddHintLine(lines.at(i), hints);
    }
    loop.finish(int(lines.size()));
    language_.setHints(hints);
}

void TStartupLoader::LoadAllInOneList(const QString &fileName)
{
    QStringList lines;
    ReadDataFileLines(fileName, lines);
    progress_.setTitle(QStringLiteral("Lade AllInOne Liste..."));
    // Starts from the service's current lists, so the file's entries are appended to them and
    // stored back together.
    QStringList display = language_.AllInOneDisplayList();
    QStringList insert = language_.AllInOneInsertList();
    ProgressLoop loop(progress_, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        loop.at(i);
        AddAllInOneLine(lines.at(i), display, insert);
    }
    loop.finish(int(lines.size()));
    language_.setAllInOneLists(insert, display);
}

void TStartupLoader::LoadRunnerTimer()
{
    // 1. Never again.
    timer_->stop();
    // 2.
    progress_.centre();

    // 3. The beta notice until it has been accepted once.  No (or no answer
    // at all) ends the program without writing anything.
    if (!settings_.current().Info) {
        // Closing the box counts as Yes. Only an explicit No, or no answer, ends the program.
        const unsigned answer = Dialogs::messageBox(window_, Dialogs::Kind::Information, BetaNoticeText(),
                                                    Dialogs::Yes | Dialogs::No, QString(),
                                                    /*closeButton=*/Dialogs::Yes);
        if (answer == Dialogs::No || answer == Dialogs::None) {
            CrashGuard::terminate();
            return;
        }
        // Stored so that later starts skip the notice.
        settings_.setInfo(true);
    }

    // 4. Search history.
    const QString suchSav = AppPaths::file(QStringLiteral("such.sav"));
    if (QFileInfo(suchSav).isFile())
        emit searchHistoryLoaded(LoadHistoryFile(suchSav, 100000));
    // 5. Recent files.
    const QString lastSav = AppPaths::file(QStringLiteral("last.sav"));
    if (QFileInfo(lastSav).isFile())
        emit recentFilesLoaded(LoadHistoryFile(lastSav, 10));

    // 6.
    progress_.showPanel();
    // 7. (The hint groups start empty as well, so that a missing "Hint.dat"
    // leaves no groups.)
    language_.CreateWordLists();
    language_.setHints(THint());
    // 8.
    LoadSyntaxFile(AppPaths::file(QStringLiteral("Syntax.dat")));
    // 9.
    {
        QStringList lines;
        // The quick-insert list is replaced only when the file could be read. Otherwise the old
        // list stays and nothing goes to the error list.
        if (ReadDataFileLines(AppPaths::file(QStringLiteral("QuickInsert.dat")), lines))
            language_.setQuickInsertList(lines);
    }
    // 10., 11.
    templates_.LoadTemplates();
    profiles_.LoadProfiles();

    // 12. Defnames.
    {
        const QString path = AppPaths::file(QStringLiteral("Defnames.dat"));
        QStringList lines;
        if (ReadDataFileLines(path, lines)) {
            progress_.setTitle(QStringLiteral("Lade Defnames..."));
            ProgressLoop loop(progress_, int(lines.size()));
            // Like the all-in-one lists, defnames are appended to the lists already held. Room is
            // reserved for all the file's lines at once.
            QStringList insert = language_.DefnameInsertList();
            QStringList display = language_.DefnameDisplayList();
            insert.reserve(insert.size() + lines.size());
            display.reserve(display.size() + lines.size());
            for (int i = 0; i < lines.size(); ++i) {
                loop.at(i);
                AddDefnameLine(lines.at(i), insert, display);
            }
            loop.finish(int(lines.size()));
            language_.setDefnameLists(insert, display);
        } else {
            // A missing or unreadable Defnames.dat only adds a warning line; loading goes on with
            // the next file.
            emit errorLine(LoadWarning(path));
        }
    }
    // 13. Hints.
    {
        const QString path = AppPaths::file(QStringLiteral("Hint.dat"));
        // Hint.dat is checked for existence only. Reading it, and any failure, is left to
        // LoadHintList.
        if (QFileInfo(path).isFile())
            LoadHintList(path);
        else
            emit errorLine(LoadWarning(path));
    }
    // 14. All-in-one list (silently skipped when missing).
    {
        const QString path = AppPaths::file(QStringLiteral("AllInOne.dat"));
        if (QFileInfo(path).isFile())
            LoadAllInOneList(path);
    }

    // 15. Completion shortcuts, all-in-one first.
    language_.DecodeCompletionShortCuts();

    // 16., 17. The info window's version line, the tools and links menus.
    emit dataLoaded();

    // The old bytes of files whose write in place did not finish (the
    // program was killed meanwhile): where their copies are.
    for (const FileIO::KeptCopy &k : FileIO::keptCopies())
        emit errorLine(KeptCopyLine(k.original, k.copy));

    // 18.
    progress_.hidePanel();
    emit loadingDone();

    // 19. The file named on the command line, or one empty page.  A file
    // that is there but cannot be loaded (too big, unreadable) is said so
    // and, like a missing one, leaves no page: an empty page under its name
    // would only offer to save nothing under "unbekannt.scp".
    const QStringList args = StartupArguments();
    // Any argument list ends here without an empty page, even if its first entry is empty or not a
    // file. Only the first entry is used; the rest are ignored.
    if (!args.isEmpty()) {
        const QString arg = args.first();
        const QFileInfo fi(arg);
        if (!arg.isEmpty() && fi.isFile())
            emit openFileWanted(fi.absoluteFilePath());
        return;
    }
    // Reached only when no arguments were given at all.
    emit newPageWanted();
}
