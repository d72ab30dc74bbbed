#include "shell/Application.h"

#include "shell/CrashGuard.h"
#include "shell/DialogWindows.h"
#include "shell/NichtDoppeltStarten.h"
#include "shell/SharedIconStyle.h"
#include "shell/ProgressPanelController.h"
#include "shell/TForm1.h"
#include "uikit/KitApplication.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Qt's own German texts for standard buttons and dialogs.
void installGermanTranslations(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_de", "qt_de"}) {
        auto *t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(name), path))
            app.installTranslator(t);
        else
            delete t;
    }
}

// All threads take their memory from malloc's one arena.  The threads Qt
// starts for every open dialog (its directory readers, the pooled workers)
// would otherwise get an arena of their own, whose freed pages malloc keeps:
// resident memory rose in steps of about 650 KB in whatever cycle of
// opening and closing files first needed them.  The program's few threads
// allocate little, so sharing the arena costs nothing to notice.  An arena
// limit the user set (GLIBC_TUNABLES=glibc.malloc.arena_max=N) stands.
void useOneMallocArena()
{
#if defined(__GLIBC__)
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, "arena_max"))
        mallopt(M_ARENA_MAX, 1);
#endif
}
} // namespace

int RunPendrake(int argc, char **argv)
{
    useOneMallocArena();
    // Exceptions that reach the event dispatch end in the crash handler;
    // fatal signals, signals that ask the program to end and an exit() from
    // inside the event loop leave recovery copies of modified pages.
    PendrakeApplication app(argc, argv);
    CrashGuard::installSignalHandlers();
    CrashGuard::watchStopSignals();
    QApplication::setApplicationName(QStringLiteral("Pendrake"));
    app.setApplicationDisplayName(QString());
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(PENDRAKE_VERSION_MAJOR)
                                            .arg(PENDRAKE_VERSION_MINOR)
                                            .arg(PENDRAKE_VERSION_PATCH)
                                            .arg(PENDRAKE_VERSION_TWEAK));
    installGermanTranslations(app);
    // Standard icons made once, not for every dialog and page frame; the
    // style itself stays the one Qt chose (platform, -style, QT_STYLE_OVERRIDE).
    QApplication::setStyle(new TSharedIconStyle(QStyleFactory::create(QApplication::style()->name())));

    // The UI kit's application object (shared timer pool, settings store,
    // its own instance lock) lives for the whole run; the program itself
    // does not use its lock.
    TKitApplication kit;

    // One instance at a time; a refused start creates no window.
    NichtDoppeltStarten guard;
    if (!CheckSingleInstance(guard))
        return 0;

    // The program's services, handed to the window and through it to the
    // pages and dialogs; they outlive every window.
    TSettingsStore settings;
    TLanguageService language(settings);

    // The windows, in this order: the main window, then the dialogs it shows
    // (hidden until then; they live as long as the main window).
    auto *form1 = new TForm1(settings, language);
    CreateDialogWindows(form1);

    form1->show();
    form1->progressPanel()->centre();   // StartPanel in the middle of the shown window
    CrashGuard::setEventLoopRunning(true);
    app.exec();
    CrashGuard::setEventLoopRunning(false);
    delete form1;
    guard.release();
    return 0;
}
