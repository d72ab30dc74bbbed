// "Hilfe" > "Info": the info window.

#include "shell/TForm1.h"

#include "language/SynUniSyn.h"
#include "shell/InfoScreen.h"

QStringList InfoScrollLines(const TSynInfo &Info)
{
    return {QStringLiteral("Syntax Definition von:"),
            QStringLiteral("Name: ") + Info.Author,
            QStringLiteral("Email: ") + Info.Email,
            QStringLiteral("Copyright: ") + Info.Copyright,
            QString(),
            Info.Remark,
            QString(),
            QString()};
}

void TForm1::ShowInfoScreenExecute()
{
    TInfoScreen *info = dialogs_.InfoScreen;
    if (!info)
        return;
    // Rebuilt at every showing, from the highlighter as it is now.
    info->ShowScrolling(InfoScrollLines(Highlighter()->Info));
}
