#pragma once
// The tab bar: one tab per editor page, kept in step with the MDI child
// windows.  Selecting a tab brings its page to the front, activating a page
// selects its tab, and freeing a page removes its tab.  The bar chains
// itself before each page's activation and destruction handlers.

#include <QList>
#include <QTabBar>

#include <functional>
#include <stdexcept>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TEd_Child;

// The creation checks of the bar raise this.
class EMDITabError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TMDITab : public QTabBar
{
    Q_OBJECT
public:
    explicit TMDITab(QWidget *parent = nullptr);
    ~TMDITab() override;

    // Binds the bar to its owning form and that form's child-window area.
    // Raises EMDITabError "MDITab can be put only on Form." when the owner is
    // no window, "MDITab can be put only on MDIForm." when it has no child
    // window area, "Only one MDITab can be put on MDIForm." when another bar
    // is bound to it already.
    void attach(QWidget *ownerForm, QMdiArea *area);
    QWidget *ownerForm() const { return owner_; }
    QMdiArea *mdiArea() const { return area_; }

    // Adds and selects a tab for a page; nothing for none or a page that has
    // a tab already.
    void AddForm(TEd_Child *form, int imageIndex);
    // Asks every child window to close, from the last in the owning form's
    // child list to the first (bottom of the window stack first, the front
    // window last).
    void CloseAll();
    // The page of tab `index`, or nullptr when out of range.
    TEd_Child *Forms(int index) const;
    int FormCount() const { return count(); }
    // Replaces the text of tab `index` when in range.
    void SetTabCaption(int index, const QString &text);
    // The tab of a page, -1 when it has none.
    int indexOfForm(const TEd_Child *form) const;
    // All pages in tab order.
    QList<TEd_Child *> forms() const;

    int TabIndex() const { return currentIndex(); }
    // Image index of a tab (after OnGetImageIndex).
    int ImageIndex(int index) const;

    // Published extras.
    bool ShowOnChange = false;
    std::function<void(TMDITab *)> OnChange;
    std::function<void(TMDITab *, int tabIndex, int &imageIndex)> OnGetImageIndex;
    // The bar's own caption text.
    QString Caption() const { return caption_; }
    void SetCaption(const QString &t) { caption_ = t; }

    // The pop-up menu shown on a right click.
    void setPopupMenu(QMenu *m) { popup_ = m; }
    QMenu *popupMenu() const { return popup_; }

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    struct Entry {
        TEd_Child *form = nullptr;
        int imageIndex = 0;
        std::function<void(TEd_Child *)> oldActivate;
        std::function<void(TEd_Child *)> oldDestroy;
    };
    // A page that activates itself while being minimised (Qt keeps the
    // minimised child active) stays minimised: only a tab selection
    // restores it.
    void changeHandling(bool restoreMinimised = true);
    void formActivate(TEd_Child *sender);
    void formDestroy(TEd_Child *sender);
    void onCurrentChanged(int index);

    QList<Entry> entries_;   // parallel to the tabs
    QWidget *owner_ = nullptr;
    QMdiArea *area_ = nullptr;
    QMenu *popup_ = nullptr;
    QString caption_;
    bool inChange_ = false;
    bool adding_ = false;
};
