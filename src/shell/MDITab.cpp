/*
 * Keeps a tab bar in step with the pages of an MDI area. AddForm records each page in entries_,
 * parallel to the tabs, and puts the bar's own handlers in place of the page's OnActivate and
 * OnDestroy, chaining to the saved ones. A user's tab selection raises its page through
 * changeHandling, a page activation selects its tab, and a page's destruction removes its entry
 * and tab. adding_ marks tab changes the code makes itself so that onCurrentChanged ignores them.
 */
#include "shell/MDITab.h"

#include "editor/TEd_Child.h"

#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Runs a change of the tab list that is no user selection.
struct Quiet {
    bool &flag;
    bool old;
    // Saves the flag's value and sets it true; the destructor puts the saved value back, so a
    // nested Quiet leaves an outer true flag true.
    explicit Quiet(bool &f) : flag(f), old(f) { flag = true; }
    ~Quiet() { flag = old; }
};
} // namespace

TMDITab::TMDITab(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("MDITab1"));
    setAccessibleName(QStringLiteral("Offene Seiten"));
    // Flat buttons with hot tracking and a hand cursor.
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setMovable(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QTabBar::currentChanged, this, &TMDITab::onCurrentChanged);
    // A click on the selected tab of a minimised page brings it back too.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicking the tab that is already current emits no currentChanged, so the click runs
        // changeHandling itself to restore a minimised page.
        if (index >= 0 && index == currentIndex())
            changeHandling();
    });
}

TMDITab::~TMDITab()
{
    // Pages that outlive the bar get their own handlers back.
    for (const Entry &e : entries_) {
        // The handlers installed by AddForm capture this bar, so the saved ones are put back
        // before the bar goes.
        if (e.form) {
            e.form->OnActivate = e.oldActivate;
            e.form->OnDestroy = e.oldDestroy;
        }
    }
}

void TMDITab::attach(QWidget *ownerForm, QMdiArea *area)
{
    if (!ownerForm || !ownerForm->isWindow())
        throw EMDITabError("MDITab can be put only on Form.");
    if (!area || !ownerForm->isAncestorOf(area))
        throw EMDITabError("MDITab can be put only on MDIForm.");
    for (TMDITab *other : ownerForm->findChildren<TMDITab *>()) {
        if (other != this && other->owner_ == ownerForm)
            throw EMDITabError("Only one MDITab can be put on MDIForm.");
    }
    owner_ = ownerForm;
    area_ = area;
}

void TMDITab::AddForm(TEd_Child *form, int imageIndex)
{
    if (!form || indexOfForm(form) >= 0)
        return;
    Entry e;
    e.form = form;
    e.imageIndex = imageIndex;
    e.oldActivate = form->OnActivate;
    e.oldDestroy = form->OnDestroy;
    form->OnActivate = [this](TEd_Child *s) { formActivate(s); };
    form->OnDestroy = [this](TEd_Child *s) { formDestroy(s); };
    // The entry is appended before the tab, so entries_ and the tabs already match by index when
    // the tab appears.
    entries_.append(e);
    {
        Quiet q(adding_);
        addTab(form->Caption());
        setCurrentIndex(count() - 1);
    }
    changeHandling();
}

void TMDITab::CloseAll()
{
    if (!area_)
        return;
    const QList<QMdiSubWindow *> children = area_->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow *w : children)
        w->close();
}

TEd_Child *TMDITab::Forms(int index) const
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    return entries_[index].form;
}

void TMDITab::SetTabCaption(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    setTabText(index, text);
}

int TMDITab::indexOfForm(const TEd_Child *form) const
{
    if (!form)
        return -1;
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].form == form)
            return i;
    }
    return -1;
}

QList<TEd_Child *> TMDITab::forms() const
{
    QList<TEd_Child *> out;
    out.reserve(entries_.size());
    for (const Entry &e : entries_)
        out << e.form;
    return out;
}

int TMDITab::ImageIndex(int index) const
{
    if (index < 0 || index >= entries_.size())
        return -1;
    int v = entries_[index].imageIndex;
    // The handler may overwrite v through its reference, and its value is what is returned.
    if (OnGetImageIndex)
        OnGetImageIndex(const_cast<TMDITab *>(this), index, v);
    return v;
}

void TMDITab::changeHandling(bool restoreMinimised)
{
    // When changeHandling is reentered while a change is running, it skips raising the page so the
    // two calls cannot loop, but it still calls OnChange.
    const bool nested = inChange_;
    Quiet q(inChange_);
    const int idx = currentIndex();
    if (idx >= 0 && !nested) {
        if (TEd_Child *page = Forms(idx)) {
            if (restoreMinimised && page->isMinimized())
                page->showNormal();
            if (area_ && area_->currentSubWindow() != page)
                area_->setActiveSubWindow(page);
            page->raise();
        }
        if (ShowOnChange)
            show();
    }
    if (OnChange)
        OnChange(this);
}

void TMDITab::formActivate(TEd_Child *sender)
{
    const int idx = indexOfForm(sender);
    if (idx >= 0 && idx != currentIndex()) {
        // Selecting the tab quietly keeps onCurrentChanged from restoring the page;
        // changeHandling(false) then raises the page but leaves a minimised page minimised.
        Quiet q(adding_);
        setCurrentIndex(idx);
    }
    changeHandling(false);
    const int cur = currentIndex();
    if (cur >= 0 && cur < entries_.size() && entries_[cur].oldActivate)
        entries_[cur].oldActivate(entries_[cur].form);
}

void TMDITab::formDestroy(TEd_Child *sender)
{
    const int idx = indexOfForm(sender);
    if (idx < 0)
        return;
    // The chained handler runs first, while the entry still exists.
    const auto old = entries_[idx].oldDestroy;
    if (old)
        old(sender);
    entries_.removeAt(idx);
    // Removing the tab can move the current index; it is done quietly so that this shift brings no
    // other page forward.
    Quiet q(adding_);
    removeTab(idx);
}

void TMDITab::onCurrentChanged(int)
{
    if (adding_)
        return;
    changeHandling();
}

void TMDITab::mousePressEvent(QMouseEvent *e)
{
    QTabBar::mousePressEvent(e);
    if (e->button() == Qt::RightButton && popup_)
        popup_->popup(e->globalPosition().toPoint());
}
