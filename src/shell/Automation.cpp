#include "shell/Automation.h"

#include "base/FileIO.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandController.h"
#include "shell/CommandTable.h"
#include "shell/FoldJobController.h"
#include "shell/ProgressPanelController.h"
#include "shell/TForm1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <QToolBar>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "automation: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(3);
}

void typeText(TForm1 *form, const QString &text)
{
    TEd_Child *page = form->ActiveChild();
    if (!page)
        fail(QStringLiteral("no page to type into"));
    for (const QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        const int key = enter ? int(Qt::Key_Return) : (c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown));
        const QString keyText = enter ? QStringLiteral("\r") : QString(c);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(page->SynEdit1, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(page->SynEdit1, &up);
    }
}

void writeText(const QString &path, const QString &text)
{
    if (!FileIO::writeAtomic(path, text.toUtf8()))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Appends the line (with its line break) to the file, which the test reads
// when the program has ended.
void appendLine(const QString &path, const QByteArray &line)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(line + '\n') < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
}

void writeMenus(TForm1 *form, const QString &path)
{
    QString text;
    QTextStream out(&text);
    std::function<void(QWidget *)> dump = [&](QWidget *bar) {
        for (QAction *a : bar->actions()) {
            const QString entry = a->isSeparator() ? QStringLiteral("-")
                                  : a->menu()      ? a->menu()->objectName()
                                                   : a->objectName();
            out << bar->objectName() << '\t' << entry << '\t' << a->text() << '\t'
                << a->shortcut().toString(QKeySequence::PortableText) << '\n';
            if (a->menu())
                dump(a->menu());
        }
    };
    dump(form->menuBar());
    for (TMenuId place : {TMenuId::EditorPopup, TMenuId::TabPopup, TMenuId::FileListPopup, TMenuId::ToolBar})
        dump(form->commands()->commandBar(place));
    out.flush();
    writeText(path, text);
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void writeActions(TForm1 *form, const QString &path)
{
    QStringList lines;
    for (QAction *a : form->findChildren<QAction *>()) {
        if (a->objectName().isEmpty())
            continue;
        QStringList keys;
        for (const QKeySequence &k : a->shortcuts())
            keys << k.toString(QKeySequence::PortableText);
        lines << QStringList{QStringLiteral("action"), a->objectName(), a->text(), keys.join(QLatin1Char(' ')),
                             a->toolTip(), a->statusTip(), a->property("category").toString(), yesNo(a->isEnabled()),
                             yesNo(a->isCheckable()), yesNo(a->isChecked()), yesNo(a->isVisible()),
                             yesNo(!a->icon().isNull())}
                     .join(QLatin1Char('\t'));
    }
    for (const TWidgetRule &r : WidgetRules()) {
        auto *w = qobject_cast<QWidget *>(form->ownObject(QString::fromLatin1(r.objectName)));
        lines << QStringList{QStringLiteral("widget"), QString::fromLatin1(r.objectName),
                             w ? yesNo(w->isEnabled()) : QStringLiteral("missing")}
                     .join(QLatin1Char('\t'));
    }
    lines.sort();
    writeText(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void writeWidgets(TForm1 *form, const QString &path)
{
    QStringList lines;
    std::function<void(QWidget *, const QString &)> walk = [&](QWidget *w, const QString &where) {
        const QString here = where + QLatin1Char('/') + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (!w->objectName().isEmpty()) {
            const QRect g = w->geometry();
            lines << QStringList{here, QString::fromLatin1(w->metaObject()->className()), w->accessibleName(),
                                 yesNo(w->isVisible()), yesNo(w->isEnabled()),
                                 QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())}
                         .join(QLatin1Char('\t'));
        }
        for (QObject *c : w->children()) {
            if (auto *cw = qobject_cast<QWidget *>(c); cw && !cw->isWindow())
                walk(cw, here);
        }
    };
    walk(form, QString());
    writeText(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void clickButton(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // The one that shows: a hidden dialog of the window may have a
        // button of the same name ("Button1" of the info window and of the
        // progress panel).
        QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>(name);
        if (auto *self = qobject_cast<QAbstractButton *>(window); self && window->objectName() == name)
            buttons.prepend(self);
        const auto shown = std::find_if(buttons.cbegin(), buttons.cend(), [](QAbstractButton *b) { return b->isVisible(); });
        QAbstractButton *b = shown == buttons.cend() ? nullptr : *shown;
        if (b) {
            if (!b->isEnabled())
                fail(QStringLiteral("button %1 is disabled").arg(name));
            b->click();
            return;
        }
    }
    fail(QStringLiteral("no button %1 shows").arg(name));
}

void sendKey(QWidget *to, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &up);
}

// Types the path into the showing file dialog; false while none shows.
bool chooseFile(const QString &path)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();   // QFileDialog::accept, reached as a QDialog slot
            return true;
        }
        // Typed into the name field and confirmed, as the user would.
        name->setFocus();
        name->clear();
        for (const QChar c : path)
            sendKey(name, c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c));
        sendKey(name, Qt::Key_Return, QStringLiteral("\r"));
        return true;
    }
    return false;
}

// Presses the button with the caption ("Ja", "Nein", "OK") of the message
// box that shows, after appending the box's text and a line break to `log`
// (when named); false while no box shows.
bool answerBox(const QString &caption, const QString &log)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box || !box->isVisible())
            continue;
        const QList<QAbstractButton *> buttons = box->buttons();
        const auto b = std::find_if(buttons.cbegin(), buttons.cend(),
                                    [&](QAbstractButton *x) { return x->text() == caption; });
        if (b == buttons.cend())
            fail(QStringLiteral("the box \"%1\" has no button %2").arg(box->text(), caption));
        if (!log.isEmpty())
            appendLine(log, box->text().toUtf8());
        (*b)->click();
        return true;
    }
    return false;
}

// Opens the menu from the menu bar; the entry is chosen once it shows.
QMenu *openMenu(TForm1 *form, const QString &menuName)
{
    QMenu *menu = form->commands()->menu(menuName);
    if (!menu || !form->menuBar()->actions().contains(menu->menuAction()))
        fail(QStringLiteral("no menu %1 in the menu bar").arg(menuName));
    form->menuBar()->setActiveAction(menu->menuAction());
    return menu;
}

// Presses Return on the entry; false while the menu does not show yet or
// the entry is still grey (a busy program enables it a moment later).
bool chooseEntry(QMenu *menu, QAction *entry)
{
    if (!menu->actions().contains(entry))
        fail(QStringLiteral("no entry %1 in %2").arg(entry->objectName(), menu->objectName()));
    if (!menu->isVisible() || !entry->isEnabled())
        return false;
    menu->setActiveAction(entry);
    sendKey(menu, Qt::Key_Return, QStringLiteral("\r"));
    return true;
}

// Resident memory in KB, from the kernel's own count; read without the
// heap, so that marking leaves nothing in what it measures.
long residentKb()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    long size = 0;
    long resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(f);
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    return resident < 0 ? -1 : resident * pageKb;
}

// The heap the program holds in KB: what malloc's main arena has handed out
// and not got back (the main thread's allocations), apart from code pages,
// mapped fonts and the other threads' arenas that also count as resident.
long heapKb()
{
    const struct mallinfo2 mi = mallinfo2();
    return long((mi.uordblks + mi.hblkhd) / 1024);
}

double cpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3
           + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

void mark(const QString &path)
{
    appendLine(path, QByteArray::number(qlonglong(residentKb())) + ' ' + QByteArray::number(cpuMs(), 'f', 1) + ' '
                         + QByteArray::number(qlonglong(heapKb())));
}

void runStep(TForm1 *form, QStringList steps);

// Runs `attempt` now and again every 50 ms until it succeeds, then the next
// steps; after ten seconds without success the program ends with `why`.
void retry(TForm1 *form, std::function<bool()> attempt, QStringList steps, const QString &why, int tries = 200)
{
    if (attempt()) {
        QTimer::singleShot(0, form, [form, steps] { runStep(form, steps); });
        return;
    }
    if (tries <= 0)
        fail(why);
    QTimer::singleShot(50, form, [=] { retry(form, attempt, steps, why, tries - 1); });
}

void runStep(TForm1 *form, QStringList steps)
{
    if (steps.isEmpty())
        return;
    const QString line = steps.takeFirst();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString verb = blank < 0 ? line : line.left(blank);
    QString arg = blank < 0 ? QString() : line.mid(blank + 1);
    if (verb == QLatin1String("trigger") || verb == QLatin1String("open")) {
        QAction *a = form->action(arg);
        if (!a)
            fail(QStringLiteral("no command %1").arg(arg));
        if (!a->isEnabled())
            fail(QStringLiteral("command %1 is disabled").arg(arg));
        if (verb == QLatin1String("open")) {
            // The dialog's own event loop runs the next steps.
            QTimer::singleShot(0, form, [form, steps] { runStep(form, steps); });
            a->trigger();
            return;
        }
        a->trigger();
    } else if (verb == QLatin1String("click")) {
        clickButton(arg);
    } else if (verb == QLatin1String("type")) {
        typeText(form, arg.replace(QLatin1String("\\n"), QLatin1String("\n")));
    } else if (verb == QLatin1String("menus")) {
        writeMenus(form, arg);
    } else if (verb == QLatin1String("actions")) {
        writeActions(form, arg);
    } else if (verb == QLatin1String("widgets")) {
        writeWidgets(form, arg);
    } else if (verb == QLatin1String("status")) {
        QStringList texts;
        for (int panel = 0; panel < 4; ++panel)
            texts << form->StatusPanelText(panel);
        texts << (form->ActiveChild() ? form->ActiveChild()->Caption() : QString());
        writeText(arg, texts.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    } else if (verb == QLatin1String("shot")) {
        if (!form->grab().save(arg, "PNG"))
            fail(QStringLiteral("cannot write %1").arg(arg));
    } else if (verb == QLatin1String("menu")) {
        const QStringList parts = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QAction *entry = parts.size() == 2 ? form->action(parts.at(1)) : nullptr;
        if (!entry)
            fail(QStringLiteral("menu step needs a menu and a command: %1").arg(arg));
        QMenu *menu = openMenu(form, parts.at(0));
        const QString why = QStringLiteral("menu %1 or its entry %2 does not become usable").arg(parts.at(0), parts.at(1));
        // The menu shows and paints first.
        QTimer::singleShot(50, form, [=] { retry(form, [menu, entry] { return chooseEntry(menu, entry); }, steps, why); });
        return;
    } else if (verb == QLatin1String("choose")) {
        retry(form, [arg] { return chooseFile(arg); }, steps, QStringLiteral("no file dialog shows"));
        return;
    } else if (verb == QLatin1String("await")) {
        retry(form, [arg] { return QFile::exists(arg); }, steps, QStringLiteral("%1 does not come").arg(arg), 1200);
        return;
    } else if (verb == QLatin1String("answer")) {
        const qsizetype gap = arg.indexOf(QLatin1Char(' '));
        const QString caption = gap < 0 ? arg : arg.left(gap);
        const QString log = gap < 0 ? QString() : arg.mid(gap + 1);
        retry(form, [caption, log] { return answerBox(caption, log); }, steps, QStringLiteral("no message box shows"));
        return;
    } else if (verb == QLatin1String("idle")) {
        QTimer::singleShot(arg.toInt(), form, [form, steps] { runStep(form, steps); });
        return;
    } else if (verb == QLatin1String("mark")) {
        mark(arg);
    } else if (verb == QLatin1String("quit")) {
        // While a job winds down (its "Abbrechen" was just pressed) the window
        // refuses to close and asks the job to stop, as it does for the user;
        // the step closes it once the job has ended.
        retry(
            form,
            [form] {
                if (form->progressPanel() && form->progressPanel()->isShown()) {
                    form->foldJobs()->StopJob();
                    return false;
                }
                form->close();
                return true;
            },
            steps, QStringLiteral("the window stays busy and does not close"), 1200);
        return;
    } else if (!verb.isEmpty()) {
        fail(QStringLiteral("unknown step %1").arg(line));
    }
    // Let the window catch up (enabling, painting) before the next step.
    QTimer::singleShot(0, form, [form, steps] { runStep(form, steps); });
}

} // namespace

void RunAutomation(TForm1 *form)
{
    const QString path = qEnvironmentVariable("PENDRAKE_AUTOMATION");
    if (path.isEmpty())
        return;
    QByteArray script;
    if (!FileIO::read(path, 16 << 20, script))
        fail(QStringLiteral("cannot read %1").arg(path));
    const QStringList steps = QString::fromUtf8(script).split(QLatin1Char('\n'));
    runStep(form, steps);
}
