/*
 * Gives the themed-drawing entry points fixed answers: no library is bound, themes are never
 * active, and setting theme properties does nothing. The rest is a component that watches its
 * owner window through a Qt event filter. The constructor classifies the owner once. Activate
 * installs the filter on the window that TargetWindow picks and tracks that window's destruction.
 * eventFilter hands the target's events to the virtual WndProc, which the theme manager overrides
 * to react to polish and theme-change events.
 */
#include "uikit/KitTheme.h"

#include "uikit/KitApplication.h"

#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

TKitXPThemeManager *XPThemeManager = nullptr;

// There is no visual-styles library to bind on this platform.
bool ThemeLibraryLoaded() { return false; }

bool KitIsThemeActive() { return false; }

void KitSetThemeAppProperties(quint32) {}

// ---------------------------------------------------------------------------
// TKitWndProcComponent

KIT_IMPLEMENT_CLASS(TKitWndProcComponent)

TKitWndProcComponent::TKitWndProcComponent(QObject *Owner) : TKitCustomComponent(Owner)
{
    // The owner is classified once, from its parent and central widget as they are now. Later
    // reparenting does not change ownerKind_. A non-widget owner, or one that fits neither MDI
    // case, stays kind 0.
    if (auto *form = qobject_cast<QWidget *>(Owner)) {
        if (qobject_cast<QMdiSubWindow *>(form->parentWidget()))
            ownerKind_ = 1;
        else if (auto *main = qobject_cast<QMainWindow *>(form);
                 main && qobject_cast<QMdiArea *>(main->centralWidget()))
            ownerKind_ = 2;
    }
}

TKitWndProcComponent::~TKitWndProcComponent()
{
    Destroying();
    // Removes the filter and the destroyed connection, so the watched window cannot call into this
    // object once it is gone.
    Deactivate();
}

QWidget *TKitWndProcComponent::TargetWindow() const
{
    auto *form = qobject_cast<QWidget *>(parent());
    if (!form)
        return nullptr;
    // For an MDI parent form the MDI area in its central widget is watched. If the central widget
    // is no longer an MDI area, the form itself is watched instead.
    if (ownerKind_ == 2 && !UseFormHandle)
        if (auto *main = qobject_cast<QMainWindow *>(form))
            if (auto *client = qobject_cast<QMdiArea *>(main->centralWidget()))
                return client;
    return form;
}

bool TKitWndProcComponent::AppHook(QObject *, QEvent *) { return false; }

void TKitWndProcComponent::Activate()
{
    // installed_ keeps a second call from adding a second filter and a second destroyed
    // connection.
    if (!Enabled || installed_)
        return;
    if (IsDesigning() && !DesignActive)
        return;
    QWidget *target = TargetWindow();
    if (!target)
        return;
    destroying_ = false;
    target_ = target;
    target->installEventFilter(this);
    // When the target dies, both flags are reset so that a later Activate can install on a new
    // window. target_ becomes null by itself, because it is a QPointer.
    connect(target, &QObject::destroyed, this, [this] {
        destroying_ = true;
        installed_ = false;
    });
    installed_ = true;
}

void TKitWndProcComponent::Deactivate()
{
    if (target_) {
        target_->removeEventFilter(this);
        // Also drops the destroyed lambda, so it cannot reset the flags after a later Activate.
        disconnect(target_, nullptr, this, nullptr);
    }
    target_ = nullptr;
    installed_ = false;
}

bool TKitWndProcComponent::WndProc(QEvent *) { return false; }

void TKitWndProcComponent::CheckDesign()
{
    if (IsDesigning() && !DesignActive)
        Deactivate();
}

void TKitWndProcComponent::Loaded()
{
    TKitCustomComponent::Loaded();
    // Once loading is done the filter is installed, but at design time only when DesignActive is
    // set.
    if (!IsDesigning() || DesignActive)
        Activate();
}

bool TKitWndProcComponent::eventFilter(QObject *Watched, QEvent *Event)
{
    // Events of other objects, and events that arrive after the target has begun to be destroyed,
    // go to the base filter instead of WndProc.
    if (destroying_ || Watched != target_.data())
        return TKitCustomComponent::eventFilter(Watched, Event);
    return WndProc(Event);
}

// ---------------------------------------------------------------------------
// TKitXPThemeManager

KIT_IMPLEMENT_CLASS(TKitXPThemeManager)

TKitXPThemeManager::TKitXPThemeManager(QObject *Owner) : TKitWndProcComponent(Owner) {}

bool TKitXPThemeManager::WndProc(QEvent *Event)
{
    if (!KitApplication)
        return false;
    switch (Event->type()) {
    case QEvent::Polish:
        KitApplication->InitUseXPThemes();
        break;
    case QEvent::ThemeChange:
        // Switching off and then on makes the application apply its theme setting again.
        if (KitApplication->UseXPThemes()) {
            KitApplication->SetUseXPThemes(false);
            KitApplication->SetUseXPThemes(true);
        }
        break;
    default:
        break;
    }
    // Always false, so the window still receives every event.
    return false;
}
