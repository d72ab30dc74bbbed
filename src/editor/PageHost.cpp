#include "editor/PageHost.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "editor/TEd_Child.h"

bool TNullPageHost::SaveToFTP(TEd_Child *page)
{
    Dialogs::error(page, FtpSaveFailedText(page));
    return false;
}

TPageHost *NullPageHost()
{
    static TNullPageHost host;
    return &host;
}

QString FtpSaveFailedText(const QString &name, const QString &host)
{
    return QStringLiteral("Die Datei \"%1\" konnt nicht auf \"%2\" übertragen werden.").arg(name, host);
}

QString FtpSaveFailedText(const TEd_Child *page)
{
    return FtpSaveFailedText(FilePart(page->FileName()), page->Document()->Ftp.Host);
}
