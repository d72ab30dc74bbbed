// The window menu: arranging and minimising pages, the next and previous
// page, the window list behind the small button left of the tab bar, and
// the side panel's close button.

#include "shell/TForm1.h"

#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "base/Settings.h"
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
    // An 18 by 18 auto-raise button that never takes the focus, so clicking it leaves the keyboard
    // focus where it was.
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
    // When the page has a tab other than the current one, switching the tab activates it.
    // Otherwise, with no tab or the tab already current, the page is activated and raised
    // directly.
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
    // The stacking order runs from back to front, so walking it in reverse puts the front page
    // first. Hidden and minimised pages are skipped.
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (!(*it)->isMinimized() && (*it)->isVisible())
            out << *it;
    }
    return out;
}
} // namespace

// Wraps MDITab1 in a row that holds the window list button and the previous and next buttons, and
// adds a title with a close button to the side panel.
void TForm1::setupWindows()
{
    // The tab bar's row: window list button left, next and previous right.
    MDIShortMenu_Popup = new QMenu(this);
    MDIShortMenu_Popup->setObjectName(QStringLiteral("MDIShortMenu_Popup"));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("MDITabRow"));
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(1);
    MDIShort = flatButton(QStringLiteral("MDIShort"), row);
    MDIShort->setText(QStringLiteral("▾"));
    MDIShort->setToolTip(QStringLiteral("Fensterliste"));
    MDIShort->setAccessibleName(QStringLiteral("MDIShort"));
    connect(MDIShort, &QToolButton::clicked, this, [this] { BuildWindowMenu(); });
    SpeedButton2 = flatButton(QStringLiteral("SpeedButton2"), row);
    // The buttons take their text, icon and enabled state from the MDI_Next and MDI_Back actions.
    SpeedButton2->setDefaultAction(action(QStringLiteral("MDI_Next")));
    SpeedButton3 = flatButton(QStringLiteral("SpeedButton3"), row);
    SpeedButton3->setDefaultAction(action(QStringLiteral("MDI_Back")));
    if (QLayout *host = MDITab1->parentWidget() ? MDITab1->parentWidget()->layout() : nullptr) {
        // replaceWidget hands back the layout item that held the tab bar; deleting it frees that
        // item. The tab bar is then moved into the row.
        delete host->replaceWidget(MDITab1, row);
        rl->addWidget(MDIShort);
        rl->addWidget(MDITab1, 1);
        // Back comes before Next, so previous sits left of next.
        rl->addWidget(SpeedButton3);
        rl->addWidget(SpeedButton2);
    } else {
        // Deleting the row also deletes the buttons created inside it, so the pointers are nulled;
        // BuildWindowMenu checks MDIShort for this.
        delete row;
        MDIShort = SpeedButton2 = SpeedButton3 = nullptr;
    }

    // The side panel's title with its close button.
    if (auto *lay = qobject_cast<QVBoxLayout *>(Inspector->layout())) {
        auto *title = new QWidget;
        title->setObjectName(QStringLiteral("InspectorTitle"));
        auto *tl = new QHBoxLayout(title);
        tl->setContentsMargins(2, 0, 2, 0);
        tl->addStretch(1);
        SpeedButton4 = flatButton(QStringLiteral("SpeedButton4"), title);
        SpeedButton4->setText(QStringLiteral("×"));
        SpeedButton4->setToolTip(QStringLiteral("Schließen"));
        SpeedButton4->setAccessibleName(QStringLiteral("Schließen"));
        tl->addWidget(SpeedButton4);
        // Placed above everything else in the side panel.
        lay->insertWidget(0, title);
        connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    }
}

// Rebuilds the list on each click, so it always matches the tabs open at that moment. Each item
// carries its tab index, and the menu opens just below the button's left corner.
void TForm1::BuildWindowMenu()
{
    MDIShortMenu_Popup->clear();
    const QList<TEd_Child *> pages = Pages();
    if (!pages.isEmpty()) {
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (int i = 0; i < MDITab1->FormCount(); ++i) {
            TEd_Child *page = MDITab1->Forms(i);
            QAction *item = MDIShortMenu_Popup->addAction(icon, page ? page->Caption() : QString());
            item->setData(i);   // the tab index
            connect(item, &QAction::triggered, this, [this, item] { MDIShortMenuExecute(item); });
        }
    }
    // Without the button (no host layout in setupWindows) the menu is filled but not shown.
    if (MDIShort)
        MDIShortMenu_Popup->popup(MDIShort->mapToGlobal(QPoint(0, MDIShort->height())));
}

void TForm1::MDIShortMenuExecute(QAction *item)
{
    // An item without data gives -1 and so rebuilds the menu.
    const int i = item ? item->data().toInt() : -1;
    // An index that no longer names a tab, because tabs closed since the menu was built, reopens a
    // fresh list instead.
    if (i >= 0 && i < MDITab1->FormCount())
        bringToFront(this, MDITab1->Forms(i));
    else
        BuildWindowMenu();
}

void TForm1::MDI_NextExecute()
{
    const int i = ShellMenus::nextTabIndex(MDITab1->TabIndex(), MDITab1->FormCount());
    // A negative index from nextTabIndex means there is no page to move to.
    if (i >= 0)
        bringToFront(this, MDITab1->Forms(i));
}

void TForm1::MDI_BackExecute()
{
    const int i = ShellMenus::previousTabIndex(MDITab1->TabIndex(), MDITab1->FormCount());
    if (i >= 0)
        bringToFront(this, MDITab1->Forms(i));
}

namespace {
// Arranging leaves no page maximised, and new pages open normal.
void unmaximiseAll(QMdiArea *area)
{
    Settings.ChildState = TWindowState::wsNormal;
    // Only maximised pages are restored; minimised ones stay as they are.
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isMaximized())
            w->showNormal();
    }
}

void tile(TForm1 *f, bool horizontal)
{
    unmaximiseAll(f->MdiArea);
    // The pages are tiled front page first, into rects that cover the area's viewport.
    const QList<QMdiSubWindow *> windows = arrangedWindows(f->MdiArea);
    const QList<QRect> rects = ShellMenus::tileRects(int(windows.size()), f->MdiArea->viewport()->rect(), horizontal);
    // Bounded by both lists in case tileRects returns fewer rects than there are windows.
    for (int i = 0; i < windows.size() && i < rects.size(); ++i)
        windows[i]->setGeometry(rects[i]);
}
} // namespace

void TForm1::WindowCascade1Execute()
{
    unmaximiseAll(MdiArea);
    // Pages are unmaximised first and then cascaded by the area.
    MdiArea->cascadeSubWindows();
}

void TForm1::WindowTileHorizontal1Execute()
{
    tile(this, true);
}

void TForm1::WindowTileVertical1Execute()
{
    tile(this, false);
}

void TForm1::WindowMinimizeExecute()
{
    if (TEd_Child *page = ActiveChild())
        page->showMinimized();
}

// Unchecks ShowTreeview before hiding the panel, so that action's checked state still matches the
// hidden panel.
void TForm1::SpeedButton4Click()
{
    if (QAction *tree = action(QStringLiteral("ShowTreeview")))
        tree->setChecked(false);
    Inspector->hide();
}
