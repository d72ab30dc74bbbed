#include "shell/WindowLayoutController.h"

#include "shell/TForm1.h"
#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "shell/ShellMenus.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *flatButton(const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 18);
    return b;
}

// Brings a page to the front; its tab follows.
void bringToFront(TForm1 *f, TEd_Child *page)
{
    if (!page)
        return;
    const int tab = f->MDITab1->indexOfForm(page);
    if (tab >= 0 && tab != f->MDITab1->currentIndex()) {
        f->MDITab1->setCurrentIndex(tab);   // activates the page
    } else {
        f->MdiArea->setActiveSubWindow(page);
        page->raise();
    }
}

// Pages that take part in an arrangement: all but the minimised ones, the
// front page first.
QList<QMdiSubWindow *> arrangedWindows(QMdiArea *area)
{
    QList<QMdiSubWindow *> out;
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
void unmaximiseAll(TForm1 *f, QMdiArea *area)
{
    f->settingsStore().edit().ChildState = TWindowState::wsNormal;
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isMaximized())
            w->showNormal();
    }
}

void tile(TForm1 *f, bool horizontal)
{
    unmaximiseAll(f, f->MdiArea);
    const QList<QMdiSubWindow *> windows = arrangedWindows(f->MdiArea);
    const QList<QRect> rects = ShellMenus::tileRects(int(windows.size()), f->MdiArea->viewport()->rect(), horizontal);
    for (int i = 0; i < windows.size() && i < rects.size(); ++i)
        windows[i]->setGeometry(rects[i]);
}
} // namespace

TWindowLayoutController::TWindowLayoutController(TForm1 *form) : QObject(form), f_(form)
{
    setObjectName(QStringLiteral("WindowLayoutController"));
}

void TWindowLayoutController::setupWindows()
{
    // The tab bar's row: window list button left, next and previous right.
    f_->MDIShortMenu_Popup = new QMenu(f_);
    f_->MDIShortMenu_Popup->setObjectName(QStringLiteral("MDIShortMenu_Popup"));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("MDITabRow"));
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(1);
    f_->MDIShort = flatButton(QStringLiteral("MDIShort"), row);
    f_->MDIShort->setText(QStringLiteral("▾"));
    f_->MDIShort->setToolTip(QStringLiteral("Fensterliste"));
    f_->MDIShort->setAccessibleName(QStringLiteral("MDIShort"));
    connect(f_->MDIShort, &QToolButton::clicked, this, [this] { BuildWindowMenu(); });
    f_->SpeedButton2 = flatButton(QStringLiteral("SpeedButton2"), row);
    f_->SpeedButton2->setDefaultAction(f_->action(QStringLiteral("MDI_Next")));
    f_->SpeedButton3 = flatButton(QStringLiteral("SpeedButton3"), row);
    f_->SpeedButton3->setDefaultAction(f_->action(QStringLiteral("MDI_Back")));
    if (QLayout *host = f_->MDITab1->parentWidget() ? f_->MDITab1->parentWidget()->layout() : nullptr) {
        delete host->replaceWidget(f_->MDITab1, row);
        rl->addWidget(f_->MDIShort);
        rl->addWidget(f_->MDITab1, 1);
        rl->addWidget(f_->SpeedButton3);
        rl->addWidget(f_->SpeedButton2);
    } else {
        delete row;
        f_->MDIShort = f_->SpeedButton2 = f_->SpeedButton3 = nullptr;
    }

    // The side panel's title with its close button.
    if (auto *lay = qobject_cast<QVBoxLayout *>(f_->Inspector->layout())) {
        auto *title = new QWidget;
        title->setObjectName(QStringLiteral("InspectorTitle"));
        auto *tl = new QHBoxLayout(title);
        tl->setContentsMargins(2, 0, 2, 0);
        tl->addStretch(1);
        f_->SpeedButton4 = flatButton(QStringLiteral("SpeedButton4"), title);
        f_->SpeedButton4->setText(QStringLiteral("×"));
        f_->SpeedButton4->setToolTip(QStringLiteral("Schließen"));
        f_->SpeedButton4->setAccessibleName(QStringLiteral("Schließen"));
        tl->addWidget(f_->SpeedButton4);
        lay->insertWidget(0, title);
        connect(f_->SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    }
}

void TWindowLayoutController::BuildWindowMenu()
{
    f_->MDIShortMenu_Popup->clear();
    const QList<TEd_Child *> pages = f_->Pages();
    if (!pages.isEmpty()) {
        const QIcon icon = f_->style()->standardIcon(QStyle::SP_FileIcon);
        for (int i = 0; i < f_->MDITab1->FormCount(); ++i) {
            TEd_Child *page = f_->MDITab1->Forms(i);
            QAction *item = f_->MDIShortMenu_Popup->addAction(icon, page ? page->Caption() : QString());
            item->setData(i);   // the tab index
            connect(item, &QAction::triggered, this, [this, item] { MDIShortMenuExecute(item); });
        }
    }
    if (f_->MDIShort)
        f_->MDIShortMenu_Popup->popup(f_->MDIShort->mapToGlobal(QPoint(0, f_->MDIShort->height())));
}

void TWindowLayoutController::MDIShortMenuExecute(QAction *item)
{
    const int i = item ? item->data().toInt() : -1;
    if (i >= 0 && i < f_->MDITab1->FormCount())
        bringToFront(f_, f_->MDITab1->Forms(i));
    else
        BuildWindowMenu();
}

void TWindowLayoutController::MDI_NextExecute()
{
    const int i = ShellMenus::nextTabIndex(f_->MDITab1->TabIndex(), f_->MDITab1->FormCount());
    if (i >= 0)
        bringToFront(f_, f_->MDITab1->Forms(i));
}

void TWindowLayoutController::MDI_BackExecute()
{
    const int i = ShellMenus::previousTabIndex(f_->MDITab1->TabIndex(), f_->MDITab1->FormCount());
    if (i >= 0)
        bringToFront(f_, f_->MDITab1->Forms(i));
}

void TWindowLayoutController::WindowCascade1Execute()
{
    unmaximiseAll(f_, f_->MdiArea);
    f_->MdiArea->cascadeSubWindows();
}

void TWindowLayoutController::WindowTileHorizontal1Execute()
{
    tile(f_, true);
}

void TWindowLayoutController::WindowTileVertical1Execute()
{
    tile(f_, false);
}

void TWindowLayoutController::WindowMinimizeExecute()
{
    if (TEd_Child *page = f_->ActiveChild())
        page->showMinimized();
}

void TWindowLayoutController::SpeedButton4Click()
{
    if (QAction *tree = f_->action(QStringLiteral("ShowTreeview")))
        tree->setChecked(false);
    f_->Inspector->hide();
}
