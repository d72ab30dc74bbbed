/*
 * Gives a page without a window a host holding its own settings and language service, whose FTP
 * save always fails with an error message, and builds that message.
 */
#include "editor/PageHost.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "editor/TEd_Child.h"

bool TNullPageHost::SaveToFTP(TEd_Child *page)
{
    Dialogs::error(page, FtpSaveFailedText(page));
    return false;
}

// The language service is built from the settings store, so settings_ has to be constructed first.
TNullPageHost::TNullPageHost()
    : settings_(std::make_unique<TSettingsStore>()), language_(std::make_unique<TLanguageService>(*settings_))
{
}

TNullPageHost::~TNullPageHost() = default;

QString FtpSaveFailedText(const QString &name, const QString &host)
{
    return QStringLiteral("Die Datei \"%1\" konnt nicht auf \"%2\" übertragen werden.").arg(name, host);
}

QString FtpSaveFailedText(const TEd_Child *page)
{
    return FtpSaveFailedText(FilePart(page->FileName()), page->Document()->Ftp.Host);
}
