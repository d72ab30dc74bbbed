// The menu "Makro" and the keystroke macro recorder of every page.  The
// four menu commands are present but never available; recording and
// playback work through the recorder's own keys inside a page.

#include "shell/TForm1.h"


#include <QAction>
#include <QMenu>

void TForm1::setupMacros()
{
    struct Cmd {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
    };
    const Cmd cmds[] = {
        {"MacroStart", "Aufzeichnen", QKeySequence()},
        {"MacroEnd", "Aufzeichnung beenden", QKeySequence()},
        {"MacroPlay", "Ausführen", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"ShowMacroList", "Macro Liste", QKeySequence()},
    };
    for (const Cmd &c : cmds) {
        const QString name = QString::fromLatin1(c.name);
        QAction *act = addAction_(name, QString::fromUtf8(c.caption), c.shortcut);
        act->setEnabled(false);   // and kept so by the command enabling
        if (name == QLatin1String("ShowMacroList"))
            Makro1->addSeparator();
        Makro1->addAction(act);
    }
}
