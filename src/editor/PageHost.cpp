#include "editor/PageHost.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "editor/TEd_Child.h"

namespace {
// A page on its own: nothing around it to tell or to lock.
class TNullPageHost final : public TPageHost
{
public:
    void PageStatusChanged(TEd_Child *) override {}
    void PageCaretMoved(TEd_Child *, int, int) override {}
    void PageCaptionChanged(TEd_Child *) override {}
    void PageKeyReleased(TEd_Child *) override {}
    void AddErrorLine(const QString &) override {}
    TEd_Child *NewPage(const QString &) override { return nullptr; }
    TEd_Child *ActivePage() const override { return nullptr; }
    void ActivatePage(TEd_Child *) override {}
    bool IsFileOpen(const QString &) const override { return false; }
    void PageClosing(TEd_Child *) override {}
    QMenu *PageContextMenu() const override { return nullptr; }
    void AddRecentFile(const QString &) override {}
    QString StartFolder() const override { return QString(); }
    bool SaveToFTP(TEd_Child *page) override
    {
        Dialogs::error(page, FtpSaveFailedText(page));
        return false;
    }
    TSynUniSyn *Highlighter() const override { return nullptr; }
    void RebuildSectionTree() override {}
    void ReindentPage(TEd_Child *) override {}
    bool JobRunning() const override { return false; }
    void JobStarted(TEd_Child *, const TPageJob &) override {}
    void JobProgress(int) override {}
    void JobFinished(TEd_Child *) override {}
    void StopJob() override {}
};
} // namespace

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
