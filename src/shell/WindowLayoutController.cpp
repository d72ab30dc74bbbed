/*
 * Arranges the editor pages of the document controller's MDI area and runs page navigation.
 * Cascading and tiling first return every page to the normal state, next and previous go through
 * the tab bar, and a window-list menu shows one entry per tab. setupWindows must run once, after
 * the tab bar sits in a layout and the index holds the MDI_Next and MDI_Back commands. It puts the
 * list button, the tab bar and the two buttons in one row where the tab bar was, and it starts the
 * keyboard watch. Choosing a page from the list, next and previous all end in bringToFront, which
 * prefers switching the tab.
 */
#include "shell/WindowLayoutController.h"

#include "shell/DocumentController.h"
#include "shell/WindowParts.h"
#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "shell/ShellMenus.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QHBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The buttons take no focus, so clicking them leaves the keyboard with the page.
QToolButton *flatButton(const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 18);
    return b;
}

// Pages that take part in an arrangement: all but the minimised ones, the
// front page first.
QList<QMdiSubWindow *> arrangedWindows(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
    // StackingOrder lists the bottom page first, so walking it backwards puts the front page
    // first: stack A, B, C with C on top gives C, B, A.
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (!(*it)->isMinimized() && (*it)->isVisible())
            out << *it;
    }
    return out;
}
} // namespace

namespace {
// Arranging leaves no page maximised, and new pages open normal.
void unmaximiseAll(TSettingsStore &settings, QMdiArea *area)
{
    settings.setChildState(TWindowState::wsNormal);
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isMaximized())
            w->showNormal();
    }
}
} // namespace

TWindowLayoutController::TWindowLayoutController(QWidget *window, TPartIndex &index, TDocumentController &documents,
                                                 TSettingsStore &settings)
    : QObject(window), window_(window), index_(index), docs_(&documents), settings_(settings)
{
    setObjectName(QStringLiteral("WindowLayoutController"));
}

void TWindowLayoutController::bringToFront(TEd_Child *page)
{
    if (!page)
        return;
    TMDITab *tabs = docs_->tabBar();
    const int tab = tabs->indexOfForm(page);
    // A tab other than the current one is switched, and the tab bar then activates the page; with
    // no tab (-1) or the current tab, the page is activated and raised directly.
    if (tab >= 0 && tab != tabs->currentIndex()) {
        tabs->setCurrentIndex(tab);   // activates the page
    } else {
        docs_->pageArea()->setActiveSubWindow(page);
        page->raise();
    }
}

void TWindowLayoutController::tile(bool horizontal)
{
    QMdiArea *area = docs_->pageArea();
    unmaximiseAll(settings_, area);
    const QList<QMdiSubWindow *> windows = arrangedWindows(area);
    const QList<QRect> rects = ShellMenus::tileRects(int(windows.size()), area->viewport()->rect(), horizontal);
    // The loop stops at the shorter of the two lists in case fewer rectangles come back than there
    // are pages.
    for (int i = 0; i < windows.size() && i < rects.size(); ++i)
        windows[i]->setGeometry(rects[i]);
}

// A dialog of the window (find, replace, print preview, info) that closes
// hands the keyboard back to the main window.  A window manager does that by
// itself; without one no window of the program would have the keyboard, the
// window's shortcuts would be dead and Ctrl+F typed next would reach the page
// as a key.  Leaving the program for another one keeps its window visible and
// changes nothing here.
void TWindowLayoutController::keepKeyboardAfterDialogs()
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        // Only one window is watched at a time: the watch on the previous focus window is removed
        // before a new one starts.
        if (lastFocusWindow_)
            disconnect(lastFocusWindow_, &QWindow::visibleChanged, this, nullptr);
        lastFocusWindow_ = now;
        // The main window itself, or a focus loss to no window, starts no watch.
        if (!now || now == window_->windowHandle())
            return;
        connect(now, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                return;
            // The check is queued so that any focus change caused by the hiding happens first;
            // because it is tied to window_, it is dropped if that window is gone.
            QTimer::singleShot(0, window_, [f = window_] {
                // Still the closed window, or none: nobody handed the keyboard on.
                QWindow *has = QGuiApplication::focusWindow();
                // The main window is activated only if no visible window has the keyboard and the
                // main window is shown and not minimised.
                if ((!has || !has->isVisible()) && f->isVisible() && !f->isMinimized())
                    f->activateWindow();
            });
        });
    });
}

void TWindowLayoutController::setupWindows()
{
    keepKeyboardAfterDialogs();
    // The tab bar's row: window list button left, next and previous right.
    windowList_ = new QMenu(window_);
    windowList_->setObjectName(QStringLiteral("MDIShortMenu_Popup"));
    index_.addPart(windowList_);
    TMDITab *tabs = docs_->tabBar();
    // The row has no parent yet; replaceWidget gives it the tab bar's place and parent.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("MDITabRow"));
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(1);
    windowListButton_ = flatButton(QStringLiteral("MDIShort"), row);
    windowListButton_->setText(QStringLiteral("▾"));
    windowListButton_->setToolTip(QStringLiteral("Fensterliste"));
    windowListButton_->setAccessibleName(QStringLiteral("Fensterliste"));
    connect(windowListButton_, &QToolButton::clicked, this, [this] { BuildWindowMenu(); });
    nextButton_ = flatButton(QStringLiteral("SpeedButton2"), row);
    nextButton_->setDefaultAction(index_.action(QStringLiteral("MDI_Next")));
    backButton_ = flatButton(QStringLiteral("SpeedButton3"), row);
    backButton_->setDefaultAction(index_.action(QStringLiteral("MDI_Back")));
    if (QLayout *host = tabs->parentWidget() ? tabs->parentWidget()->layout() : nullptr) {
        // replaceWidget returns the layout item that held the tab bar; only that item is deleted,
        // and the tab bar moves into the row.
        delete host->replaceWidget(tabs, row);
        rl->addWidget(windowListButton_);
        rl->addWidget(tabs, 1);
        rl->addWidget(backButton_);
        rl->addWidget(nextButton_);
        for (QObject *part : {windowListButton_, nextButton_, backButton_})
            index_.addPart(part);
    } else {
        // Without a layout around the tab bar, the row and its three child buttons go, and the
        // null pointers make BuildWindowMenu fill the list without showing it.
        delete row;
        windowListButton_ = nextButton_ = backButton_ = nullptr;
    }
}

void TWindowLayoutController::BuildWindowMenu()
{
    windowList_->clear();
    const QList<TEd_Child *> pages = docs_->Pages();
    if (!pages.isEmpty()) {
        const QIcon icon = window_->style()->standardIcon(QStyle::SP_FileIcon);
        // There is one entry per tab, in tab order; a tab without a page gets an empty caption.
        for (int i = 0; i < docs_->tabCount(); ++i) {
            TEd_Child *page = docs_->pageAt(i);
            QAction *item = windowList_->addAction(icon, page ? page->Caption() : QString());
            item->setData(i);   // the tab index
            connect(item, &QAction::triggered, this, [this, item] { MDIShortMenuExecute(item); });
        }
    }
    if (windowListButton_)
        windowList_->popup(windowListButton_->mapToGlobal(QPoint(0, windowListButton_->height())));
}

void TWindowLayoutController::MDIShortMenuExecute(QAction *item)
{
    // A stale index, from a tab closed since the list was built, rebuilds the list and shows it
    // again.
    const int i = item ? item->data().toInt() : -1;
    if (i >= 0 && i < docs_->tabCount())
        bringToFront(docs_->pageAt(i));
    else
        BuildWindowMenu();
}

void TWindowLayoutController::MDI_NextExecute()
{
    // A negative index means there is no page to go to.
    const int i = ShellMenus::nextTabIndex(docs_->tabIndex(), docs_->tabCount());
    if (i >= 0)
        bringToFront(docs_->pageAt(i));
}

void TWindowLayoutController::MDI_BackExecute()
{
    const int i = ShellMenus::previousTabIndex(docs_->tabIndex(), docs_->tabCount());
    if (i >= 0)
        bringToFront(docs_->pageAt(i));
}

void TWindowLayoutController::WindowCascade1Execute()
{
    unmaximiseAll(settings_, docs_->pageArea());
    docs_->pageArea()->cascadeSubWindows();
}

void TWindowLayoutController::WindowTileHorizontal1Execute()
{
    tile(true);
}

void TWindowLayoutController::WindowTileVertical1Execute()
{
    tile(false);
}

void TWindowLayoutController::WindowMinimizeExecute()
{
    if (TEd_Child *page = docs_->ActiveChild())
        page->showMinimized();
}

