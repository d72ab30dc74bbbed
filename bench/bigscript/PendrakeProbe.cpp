// The Pendrake side of the big-script benchmarks: the main window as the
// program builds it (data files, highlighter, side panel, status bar), with
// its pages opened through the document commands.
//
//   bench_pendrake_probe <scenario> <file> [<second file>]

#include "Probe.h"

#include "base/AppPaths.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "check/ScriptJobs.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CrashGuard.h"
#include "shell/DocumentController.h"
#include "shell/FoldJobController.h"
#include "shell/PrintController.h"
#include "shell/StartupLoader.h"
#include "shell/TForm1.h"
#include "shell/TPrintForm.h"
#include "uikit/KitApplication.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMdiArea>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PendrakeApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    TKitApplication kit;

    // A program folder of its own with the shipped data files, so that
    // nothing is written beside the build.
    QTemporaryDir programDir;
    const QDir shipped(QCoreApplication::applicationDirPath());
    for (const QString &name : shipped.entryList({QStringLiteral("*.dat")}, QDir::Files))
        QFile::copy(shipped.filePath(name), QDir(programDir.path()).filePath(name));
    AppPaths::setProgramDir(programDir.path());
    SetStartupArguments({});
    // Every question is answered "No" (the beta notice, "save?" at the end);
    // the print dialog prints every page into a PDF file.
    const QString pdf = QDir(programDir.path()).filePath(QStringLiteral("print.pdf"));
    Dialogs::setResponder([&pdf](const Dialogs::Request &r) {
        if (r.type == Dialogs::Request::Print) {
            r.printer->setOutputFormat(QPrinter::PdfFormat);
            r.printer->setOutputFileName(pdf);
            r.printer->setPrintRange(QPrinter::AllPages);
            r.printer->setCopyCount(1);
            return Dialogs::Answer{Dialogs::Ok, {}};
        }
        return Dialogs::Answer{Dialogs::No, {}};
    });

    TSettingsStore settings;
    TLanguageService language(settings);
    auto form = std::make_unique<TForm1>(settings, language);
    form->resize(1200, 800);
    // The preview window, as the program creates it at start (only where a
    // scenario uses it, so the others measure what they always did).
    QPointer<TPrintForm> preview;
    if (args.at(0).startsWith(QLatin1String("preview"))) {
        TDialogWindows dialogs;
        dialogs.PrintForm = preview = new TPrintForm(form.get());
        form->setDialogWindows(dialogs);
    }
    form->show();
    settings.setInfo(true);
    Probe::idle(200);

    QList<QPointer<TEd_Child>> pages;
    auto front = [&]() { return form->ActiveChild(); };

    Probe::Target t;
    t.open = [&](const QString &path) -> QsciScintilla * {
        TEd_Child *page = form->documents()->OpenPath(path);
        if (!page)
            return nullptr;
        pages << page;
        page->SynEdit1->setFocus();
        return page->SynEdit1;
    };
    t.activate = [&](int n) {
        if (n < pages.size() && pages.at(n))
            form->documents()->activate(pages.at(n));
    };
    t.check = [&] { form->foldJobs()->ScriptCheckExecute(); };
    t.reindent = [&] { form->foldJobs()->ScriptSortExecute(); };
    t.undo = [&] {
        if (TEd_Child *p = front())
            p->SynEdit1->undo();
    };
    t.save = [&] { form->documents()->Save_FileExecute(); };
    t.abortCheck = [&](int afterMs) {
        return Probe::msFromClickToEnd(
            afterMs,
            [&] {
                auto *abort = qobject_cast<QPushButton *>(form->ownObject(QStringLiteral("Button1")));
                if (abort)
                    abort->click();
                return abort != nullptr;
            },
            [&] { form->foldJobs()->ScriptCheckExecute(); });
    };

    t.preview = [&](const std::function<void()> &whileShown) {
        // The preview is modal: act once it shows, from its event loop.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
            if (!preview || !preview->isVisible())
                return;
            poll.stop();
            whileShown();
            preview->reject();
        });
        poll.start();
        form->printController()->DruckVorschauExecute(preview.data());
    };
    t.previewLastPage = [&] {
        if (preview)
            preview->ToolButton4->click();
    };
    t.abortPrint = [&](int afterMs) {
        return Probe::msFromClickToEnd(
            afterMs,
            [&] {
                auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("PrintProgress"));
                auto *button = progress ? progress->findChild<QPushButton *>() : nullptr;
                if (button)
                    button->click();
                return button != nullptr;
            },
            [&] { form->printController()->DruckenExecute(); });
    };

    const bool ok = Probe::run(args.at(0), args.mid(1), t);
    for (TEd_Child *p : form->Pages())
        p->SetState(PageState::Saved);
    form.reset();
    Dialogs::setResponder({});
    return ok ? 0 : 3;
}
