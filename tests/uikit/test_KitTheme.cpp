/*
 * Tests a component that hooks a window's events: CountingWatcher counts the QEvent::User events
 * it sees and passes them on, and UserEventCounter counts those that still reach the form. They
 * cover a component with no owner, starting on Loaded, Deactivate, Enabled, the window dying
 * first, and the theme manager handling a theme change.
 */
#include "uikit/KitApplication.h"
#include "uikit/KitTheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CountingWatcher : public TKitWndProcComponent
{
public:
    using TKitWndProcComponent::TKitWndProcComponent;
    int seen = 0;
    bool WndProc(QEvent *Event) override
    {
        if (Event->type() == QEvent::User)
            ++seen;
        return TKitWndProcComponent::WndProc(Event);
    }
};

class UserEventCounter : public QWidget
{
public:
    int received = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            ++received;
        return QWidget::event(e);
    }
};

TEST(KitTheme, AComponentWithoutOwnerNeverWatches)
{
    CountingWatcher w;
    w.Activate();
    EXPECT_FALSE(w.Installed());
    EXPECT_EQ(w.TargetWindow(), nullptr);
    ASSERT_NE(XPThemeManager, nullptr);
    // The global theme manager has no owner window either, so activating it installs nothing.
    XPThemeManager->Activate();
    EXPECT_FALSE(XPThemeManager->Installed());
}

TEST(KitTheme, TheWatcherSeesTheFormsEventsAndPassesThemOn)
{
    UserEventCounter form;
    // The form, as parent, owns the watcher and frees it at the end of the test.
    auto *w = new CountingWatcher(&form);
    EXPECT_EQ(w->OwnerKind(), 0);
    w->Loaded();  // after reading, the watcher starts
    EXPECT_TRUE(w->Installed());
    EXPECT_EQ(w->TargetWindow(), &form);
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&form, &e);
    EXPECT_EQ(w->seen, 1);
    EXPECT_EQ(form.received, 1);
    w->Deactivate();
    QCoreApplication::sendEvent(&form, &e);
    EXPECT_EQ(w->seen, 1);
    EXPECT_EQ(form.received, 2);
    // With Enabled false, Activate leaves the hook uninstalled.
    w->Enabled = false;
    w->Activate();
    EXPECT_FALSE(w->Installed());
}

TEST(KitTheme, TheWatcherSurvivesItsWindow)
{
    auto *form = new QWidget;
    CountingWatcher w;
    w.setParent(form);
    w.Activate();
    ASSERT_TRUE(w.Installed());
    // Detaching first keeps delete form from freeing the watcher, which lives on the stack.
    w.setParent(nullptr);
    delete form;
    EXPECT_FALSE(w.Installed());
    EXPECT_TRUE(w.DestroyingTarget());
    w.Deactivate();  // the window is gone: nothing to restore
}

TEST(KitTheme, AThemeChangeKeepsThemesOffWhereThereAreNone)
{
    UserEventCounter form;
    // The manager is parented to the form and freed with it.
    auto *manager = new TKitXPThemeManager(&form);
    manager->Activate();
    QEvent change(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&form, &change);
    EXPECT_FALSE(KitApplication->UseXPThemes());
}

} // namespace
