/*
 * Exposes kit controls that paint their own text to Qt's accessibility framework, through a
 * factory installed once. BarSlots recomputes a status bar's children on every query: text slots
 * come first, each either a painted text or a hosted panel, followed by the remaining child
 * widgets. The bar's interface makes StatusTextAccessible objects for the painted texts when they
 * are first asked for, registers them and caches them by slot; hosted and other widgets answer
 * through their own interfaces. Information labels and scrolling texts become static texts named
 * by what they paint, and KitAccessibleTextChanged reports text changes by child index.
 */
#include "uikit/KitAccessible.h"

#include "uikit/KitInformationLabel.h"
#include "uikit/KitScrollText.h"
#include "uikit/KitStatusBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// What the bar shows in its accessible child Slot: a panel's text, the
// simple text, the hosted panel of an spPanel panel, or another child
// control of the bar.
struct BarSlots
{
    explicit BarSlots(const TKitStatusBar *bar) : bar_(bar)
    {
        // The simple text shows in either style; the panels only in the
        // new one.
        const bool panels = !bar->SimplePanel() && !bar->OldStyle();
        // Example: three panels in the new style, where panel 1 is spPanel hosting widget H, plus
        // one more child X, give texts = 3, hosted = {1: H} and others = [X]. Then count() is 4,
        // slots 0 and 2 are texts, slot 1 is H and slot 3 is X. The simple style gives texts = 1,
        // and the old style without simple text gives 0.
        texts = bar->SimplePanel() ? 1 : panels ? bar->Panels()->Count() : 0;
        for (int i = 0; panels && i < texts; ++i) {
            const TKitStatusPanel *p = bar->Panels()->GetItem(i);
            if (p->Style() == spPanel && p->HostedPanel())
                hosted.insert(i, p->HostedPanel());
        }
        for (QObject *o : bar->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Top-level windows are skipped, and hosted.key leaves out widgets already counted as
            // hosted panels, so no widget fills two slots.
            if (w && !w->isWindow() && hosted.key(w, -1) < 0)
                others.append(w);
        }
    }

    int count() const { return texts + int(others.size()); }
    // The control shown in Slot, or nullptr for a text.
    QWidget *control(int slot) const
    {
        if (slot < texts)
            return hosted.value(slot, nullptr);
        // Slots past the texts index into others. An index past the end yields nullptr, and so
        // does a text slot with no hosted widget.
        return slot - texts < others.size() ? others.at(slot - texts) : nullptr;
    }
    // A slot that holds a hosted panel is not a text, even though it lies below texts.
    bool isText(int slot) const { return slot >= 0 && slot < texts && !hosted.contains(slot); }
    QString text(int slot) const
    {
        if (!isText(slot))
            return QString();
        return bar_->SimplePanel() ? bar_->SimpleText() : bar_->Panels()->GetItem(slot)->Text();
    }
    // In the bar's coordinates.
    QRect rect(int slot) const
    {
        // The stored panel area is used when it is set; otherwise the current panel area is used.
        const TKitRect area = bar_->StoredPanelArea().IsEmpty() ? bar_->PanelArea() : bar_->StoredPanelArea();
        return bar_->SimplePanel() ? area.ToQRect() : bar_->PanelRect(slot, area).ToQRect();
    }

    int texts = 0;
    QHash<int, QWidget *> hosted;
    QList<QWidget *> others;

private:
    const TKitStatusBar *bar_;
};

// One text of the status bar: a panel's (or the simple text) as a static
// text of its own.
class StatusTextAccessible : public QAccessibleInterface
{
public:
    StatusTextAccessible(TKitStatusBar *bar, int slot) : bar_(bar), slot_(slot) {}

    // Validity is checked against the bar's current slots, so a cached interface becomes invalid
    // once its slot stops being a text or the bar is gone.
    bool isValid() const override { return bar_ && BarSlots(bar_).isText(slot_); }
    // The text has no QObject of its own and is reached only through the bar's interface.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && bar_ ? BarSlots(bar_).text(slot_) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = BarSlots(bar_).rect(slot_);
        // Slot rectangles are in the bar's coordinates, while accessibility works in screen
        // coordinates, hence mapToGlobal.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !bar_ || !bar_->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    // QPointer reads as null once the bar has been destroyed.
    QPointer<TKitStatusBar> bar_;
    int slot_;
};

class StatusBarAccessible : public QAccessibleWidget
{
public:
    explicit StatusBarAccessible(TKitStatusBar *bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~StatusBarAccessible() override
    {
        // Only the ids this interface registered itself are deleted; the interfaces of hosted and
        // other widgets are left alone.
        for (const QAccessible::Id id : std::as_const(texts_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return BarSlots(bar()).count(); }

    QAccessibleInterface *child(int index) const override
    {
        const BarSlots shown(bar());
        if (index < 0 || index >= shown.count())
            return nullptr;
        if (QWidget *w = shown.control(index))
            return QAccessible::queryAccessibleInterface(w);
        // The interface made for this slot by an earlier request is reused, so repeated queries
        // return the same object.
        if (const auto it = texts_.constFind(index); it != texts_.cend())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface *text = new StatusTextAccessible(bar(), index);
        // Registering hands the interface to Qt's registry and gives back the id kept in texts_;
        // the interface lives until the destructor deletes it.
        texts_.insert(index, QAccessible::registerAccessibleInterface(text));
        return text;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        const BarSlots shown(bar());
        for (int i = 0; i < shown.count(); ++i) {
            if (QWidget *w = shown.control(i)) {
                if (child->object() == w)
                    return i;
            } else if (texts_.value(i, 0) && QAccessible::accessibleInterface(texts_.value(i)) == child) {
                return i;
            }
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y are screen coordinates, like the children's rectangles, and the first valid,
        // visible child that contains the point wins, in slot order. Calling child(i) creates the
        // text interfaces as a side effect.
        const int n = childCount();
        for (int i = 0; i < n; ++i) {
            QAccessibleInterface *c = child(i);
            if (c && c->isValid() && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    TKitStatusBar *bar() const { return static_cast<TKitStatusBar *>(widget()); }

    // The interfaces made for the texts, by child index; freed with this.
    mutable QHash<int, QAccessible::Id> texts_;
};

// A kit control that paints one text: a static text named with it (the
// control's accessible name when the text is empty).
class PaintedTextAccessible : public QAccessibleWidget
{
public:
    using TextOf = QString (*)(QWidget *);
    PaintedTextAccessible(QWidget *w, TextOf textOf) : QAccessibleWidget(w, QAccessible::StaticText), textOf_(textOf)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A control is named by the text it paints. An empty text falls back to the widget's
            // own accessible name, and every other text role goes to the base class.
            const QString shown = textOf_(widget());
            if (!shown.isEmpty())
                return shown;
        }
        return QAccessibleWidget::text(t);
    }

private:
    TextOf textOf_;
};

QString informationText(QWidget *w) { return static_cast<TKitInformationLabel *>(w)->ComposeText(false); }

QString scrollingText(QWidget *w)
{
    // Example: the lines "<b>Title</b>", "body" and "  " give "Title\nbody". Bold tags are removed
    // and trailing blank lines dropped, while blank lines between other lines stay.
    QStringList lines = static_cast<TKitScrollText *>(w)->Lines();
    for (QString &l : lines)
        l.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QAccessibleInterface *kitAccessibleFactory(const QString &className, QObject *object)
{
    // Qt calls factories with the object's class name and then with each base class name, so
    // subclasses of these three controls get these interfaces too, and the static_casts rest on
    // that match.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TKitStatusBar"))
        return new StatusBarAccessible(static_cast<TKitStatusBar *>(object));
    if (className == QLatin1String("TKitInformationLabel"))
        return new PaintedTextAccessible(static_cast<QWidget *>(object), informationText);
    if (className == QLatin1String("TKitScrollText"))
        return new PaintedTextAccessible(static_cast<QWidget *>(object), scrollingText);
    return nullptr;
}

void announce(QWidget *control, int child)
{
    // The event carries the control and the child index, so clients learn which child's name
    // changed.
    QAccessibleEvent event(control, QAccessible::NameChanged);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void KitInstallAccessibility()
{
    // A local static runs its initialiser only once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void KitAccessibleTextChanged(const TKitStatusPanel *Panel)
{
    // Nothing is sent while no accessibility client is active.
    if (!QAccessible::isActive())
        return;
    auto *bar = qobject_cast<TKitStatusBar *>(Panel->Bar());
    // Panel texts are children only in the new style without simple text, and then Panel->Index()
    // is the child index, since BarSlots numbers the panels from 0.
    if (!bar || bar->OldStyle() || bar->SimplePanel() || Panel->Index() < 0)
        return;
    announce(bar, Panel->Index());
}

void KitAccessibleTextChanged(TKitStatusBar *Bar)
{
    // In the simple style the single text is child 0; in any other style this overload sends
    // nothing.
    if (!QAccessible::isActive() || !Bar->SimplePanel())
        return;
    announce(Bar, 0);
}
