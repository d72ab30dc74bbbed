#include "shell/SettingsController.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/SettingsStore.h"
#include "base/Strings.h"
#include "pickers/TUOArt.h"
#include "shell/ProgressPanelController.h"
#include "shell/Routinen.h"
#include "shell/ErrorListController.h"
#include "shell/SidePanelController.h"
#include "shell/WindowParts.h"
#include "base/SettingsIO.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {

constexpr int kMinWidth = 320;   // smallest main window that stays usable
constexpr int kMinHeight = 240;
constexpr int kMinPane = 30;     // smallest folder list / side panel
constexpr int kMaxCoord = 100000;

} // namespace

// What the settings code keeps per main window: the INI object and the
// bounds it applied, so that a window the user did not move or size writes
// back exactly what was read, whatever frame the window manager adds.
class TSettingsState : public QObject
{
public:
    TSettingsState(QWidget *form, TSidePanelController *sidePanel) : QObject(form), form_(form), sidePanel_(sidePanel)
    {
        setObjectName(QStringLiteral("SettingsState"));
        form->installEventFilter(this);
    }

    std::unique_ptr<TIniFile> ini;
    QRect appliedFrame;      // outer bounds applied at start
    QSize appliedClient;     // client size set for them
    bool iniUnreadable = false;  // the file was not read and is not written
    bool frameAdjusted = false;
    QMargins margins;        // last frame seen in the normal state
    bool shown = false;

    // Once the window manager reports the frame, the client is made smaller
    // so the outer bounds are those read from the file.
    void adjustToFrame()
    {
        if (frameAdjusted || !form_->isVisible() ||
            (form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            return;
        const QRect fg = form_->frameGeometry(), g = form_->geometry();
        const QMargins m(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                         fg.bottom() - g.bottom());
        if (m.isNull())
            return;
        frameAdjusted = true;
        if (form_->size() != appliedClient)
            return;  // the user has sized it already
        const QSize client(appliedFrame.width() - m.left() - m.right(),
                           appliedFrame.height() - m.top() - m.bottom());
        form_->resize(client);
        appliedClient = form_->size();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == form_) {
            switch (e->type()) {
            case QEvent::Show:
                if (!shown) {
                    shown = true;
                    // Sizes given before the first layout are only a hint.
                    QTimer::singleShot(0, this, [this] {
                        if (sidePanel_)
                            sidePanel_->reapplyPaneSizes();
                        adjustToFrame();
                    });
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (shown && !(form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                       Qt::WindowFullScreen))) {
                    adjustToFrame();
                    const QRect fg = form_->frameGeometry(), g = form_->geometry();
                    margins = QMargins(g.left() - fg.left(), g.top() - fg.top(),
                                       fg.right() - g.right(), fg.bottom() - g.bottom());
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget *form_;
    QPointer<TSidePanelController> sidePanel_;
};

namespace {

// Bounds that keep the window usable: at least the minimum size, no larger
// than the desktop, and its title bar on a screen.
QRect usableFrame(int left, int top, int width, int height)
{
    left = std::clamp(left, -kMaxCoord, kMaxCoord);
    top = std::clamp(top, -kMaxCoord, kMaxCoord);
    width = std::clamp(width, kMinWidth, kMaxCoord);
    height = std::clamp(height, kMinHeight, kMaxCoord);
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QRect(left, top, width, height);
    const QRect desktop = primary->availableVirtualGeometry();
    width = std::min(width, std::max(desktop.width(), kMinWidth));
    height = std::min(height, std::max(desktop.height(), kMinHeight));

    const QRect titleBar(left, top, width, 30);
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect seen = titleBar & s->availableGeometry();
        if (seen.width() >= 100 && seen.height() >= 10 && top >= s->availableGeometry().top())
            return QRect(left, top, width, height);
    }
    // Off every screen: into the primary screen.
    const QRect a = primary->availableGeometry();
    width = std::min(width, std::max(a.width(), kMinWidth));
    height = std::min(height, std::max(a.height(), kMinHeight));
    left = std::clamp(left, a.left(), std::max(a.left(), a.right() + 1 - width));
    top = std::clamp(top, a.top(), std::max(a.top(), a.bottom() + 1 - height));
    return QRect(left, top, width, height);
}

void applyWindowValues(const TSettingsController::Parts &p, TSettingsState *st, const TWindowValues &w)
{
    QWidget *f = p.window;
    // Bounds: the window is not shown yet, so the client gets the outer size;
    // the frame is taken off once it is known.
    const QRect r = usableFrame(w.Left, w.Top, w.Width, w.Height);
    f->move(r.topLeft());
    f->resize(r.size());
    st->appliedFrame = QRect(f->pos(), r.size());
    st->appliedClient = f->size();

    // Pane sizes: the folder list's height and the side panel's width; the
    // rest goes to the neighbours.
    TSidePanelController *side = p.sidePanel;
    side->setPaneSizes(std::clamp(w.Splitter1, kMinPane, kMaxCoord), std::clamp(w.Splitter2, kMinPane, kMaxCoord));

    if (w.State == 1)
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
    else
        f->setWindowState(f->windowState() & ~Qt::WindowMaximized);

    // File browser: a folder that doesn't exist here (a Windows path such as
    // "c:") leaves the browser where it is.
    const QFileInfo dir(w.Opendir);
    if (!w.Opendir.isEmpty() && dir.isAbsolute() && dir.isDir())
        side->setBrowserDir(w.Opendir);
    side->setBrowserMask(w.Mask);

    // Side panel.
    QAction *tree = p.index->action(QStringLiteral("ShowTreeview"));
    tree->setChecked(w.Baum);
    side->setShown(w.Baum);
}

TWindowValues currentWindowValues(const TSettingsController::Parts &p, TSettingsState *st)
{
    QWidget *f = p.window;
    TWindowValues w;
    const Qt::WindowStates ws = f->windowState();
    w.State = (ws & Qt::WindowMaximized) ? 1 : 0;

    // Normal bounds, also when the window is maximised or minimised.
    QRect client;
    QPoint outerPos;
    if (ws & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        client = f->normalGeometry();
        outerPos = client.topLeft() - QPoint(st->margins.left(), st->margins.top());
    } else {
        client = f->geometry();
        outerPos = f->frameGeometry().topLeft();
    }
    QSize outer;
    if (!st->frameAdjusted && client.size() == st->appliedClient)
        outer = st->appliedFrame.size();
    else
        outer = client.size().grownBy(st->margins);
    w.Left = outerPos.x();
    w.Top = outerPos.y();
    w.Width = outer.width();
    w.Height = outer.height();

    TSidePanelController *side = p.sidePanel;
    w.Splitter1 = side->folderListHeight();
    w.Splitter2 = side->panelWidth();

    w.Mask = side->browserMask();
    w.Opendir = side->browserDir();
    QAction *tree = p.index->action(QStringLiteral("ShowTreeview"));
    w.Baum = tree && tree->isChecked();
    return w;
}

} // namespace

TSettingsState *TSettingsController::state()
{
    if (!state_)
        state_ = new TSettingsState(p_.window, p_.sidePanel);
    return state_;
}

TSettingsController::TSettingsController(const Parts &parts) : QObject(parts.window), p_(parts)
{
    setObjectName(QStringLiteral("SettingsController"));
}

void TSettingsController::FormCreate()
{
    p_.window->setWindowTitle(QStringLiteral("Pendrake (Beta Version)"));
    p_.progress->setAbortEnabled(false);
    p_.sidePanel->showFilesPage();

    if (QCoreApplication::instance())
        versionText_ = GetFileVersionString(QCoreApplication::applicationFilePath());

    TSettingsState *st = state();
    p_.index->action(QStringLiteral("ShowTreeview"))->setChecked(true);

    iniPath_ = AppPaths::file(QStringLiteral("Pendrake.ini"));
    st->ini = std::make_unique<TIniFile>(iniPath_);
    const bool firstRun = !QFileInfo::exists(iniPath_);
    // A file that large, or one that holds no text the settings are read
    // from (UTF-16 without its byte-order mark, UTF-32, binary data), is no
    // settings file of ours: it is neither read nor written over, and the
    // user learns why the settings are the defaults.
    st->iniUnreadable = st->ini->Unreadable();
    if (st->ini->TooLarge() && p_.errors) {
        p_.errors->addLine(QStringLiteral("Warnung: \"%1\" ist größer als %2 MB und wurde nicht gelesen. "
                                        "Es gelten die Standardwerte; die Datei bleibt unverändert.")
                             .arg(iniPath_)
                             .arg(TIniFile::MaxFileSize / (1024 * 1024)));
    } else if (st->iniUnreadable && p_.errors) {
        p_.errors->addLine(QStringLiteral("Warnung: \"%1\" ist keine lesbare Textdatei (ANSI, UTF-8 oder UTF-16 "
                                        "mit Byte-Order-Mark) und wurde nicht gelesen. "
                                        "Es gelten die Standardwerte; die Datei bleibt unverändert.")
                             .arg(iniPath_));
    }

    // The window's design values are the defaults of its keys.
    TWindowValues w;
    w.Left = p_.window->x();
    w.Top = p_.window->y();
    w.Width = p_.window->frameGeometry().width();
    w.Height = p_.window->frameGeometry().height();
    // The panes are not laid out yet: their design sizes are the defaults.

    TSettings settings;
    SettingsIO(*st->ini).read(settings, w, firstRun,
                              firstRun ? FirstRunUODir() : QString());
    TSettingsStore &store = *p_.store;
    store.load(settings);
    applyWindowValues(p_, st, w);

    emit settingsRead();
    // The art picker needs the game folder's art files.
    store.setArtControlPresent(ArtControlAvailable(settings.UODir));
}

bool TSettingsController::WriteSettings()
{
    TSettingsState *st = state();
    if (st->iniUnreadable) {
        // Said at the start: the file stays as it is.
        st->ini.reset();
        return true;
    }
    if (!st->ini) {
        if (iniPath_.isEmpty())
            iniPath_ = AppPaths::file(QStringLiteral("Pendrake.ini"));
        st->ini = std::make_unique<TIniFile>(iniPath_);
    }
    const bool ok = SettingsIO(*st->ini).write(p_.store->current(), currentWindowValues(p_, st));
    st->ini.reset();
    return ok;
}

TIniFile *TSettingsController::iniFile() const
{
    return state_ ? state_->ini.get() : nullptr;
}
