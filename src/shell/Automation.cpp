#include "shell/Automation.h"

#include "base/FileIO.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/TForm1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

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
    for (QWidget *bar : {static_cast<QWidget *>(form->EditFeldPopup), static_cast<QWidget *>(form->MDIPopUp),
                         static_cast<QWidget *>(form->FileListPopup), static_cast<QWidget *>(form->ToolBar1)})
        dump(bar);
    out.flush();
    if (!FileIO::writeAtomic(path, text.toUtf8()))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void clickButton(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        auto *b = window->objectName() == name ? qobject_cast<QAbstractButton *>(window)
                                               : window->findChild<QAbstractButton *>(name);
        if (b && b->isVisible()) {
            if (!b->isEnabled())
                fail(QStringLiteral("button %1 is disabled").arg(name));
            b->click();
            return;
        }
    }
    fail(QStringLiteral("no button %1 shows").arg(name));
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
    } else if (verb == QLatin1String("quit")) {
        form->close();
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
