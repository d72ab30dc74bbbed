#pragma once
// Themed drawing of the kit.
//
// The kit draws its controls through the platform's visual-styles library
// where one exists and plainly otherwise.  This platform has none: the
// binding reports the library as not loaded, IsThemeActive answers false,
// and every kit control draws plainly.
//
// TKitWndProcComponent watches the messages of its owner form: it puts an
// event filter in front of the form and passes every event on.
// TKitXPThemeManager is such a component that re-applies the theme switch
// of the kit's application object when the desktop theme changes; one
// global instance exists while the kit's application object lives.

#include "uikit/KitComponent.h"

#include <QPointer>

class QEvent;
class QWidget;

// Whether the visual-styles library is bound (never on this platform).
bool ThemeLibraryLoaded();
// The library's IsThemeActive; false when it is not bound.
bool KitIsThemeActive();
// The library's SetThemeAppProperties; nothing when it is not bound.
void KitSetThemeAppProperties(quint32 Flags);

class TKitWndProcComponent : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitWndProcComponent, TKitCustomComponent)
public:
    explicit TKitWndProcComponent(QObject *Owner = nullptr);
    ~TKitWndProcComponent() override;

    bool Enabled = true;
    // Work also while the form is designed.
    bool DesignActive = false;
    // Also watch the application's main window (there is none here).
    bool HookApplication = false;
    // For an MDI parent form, watch the form itself instead of its client.
    bool UseFormHandle = false;
    // 0 plain owner, 1 MDI child form, 2 MDI parent form.
    int OwnerKind() const { return ownerKind_; }
    bool Hooked() const { return false; }
    bool Installed() const { return installed_; }
    bool DestroyingTarget() const { return destroying_; }

    // The window that is watched, or nullptr (no owner, or an owner that is
    // not a window).
    QWidget *TargetWindow() const;

    virtual bool AppHook(QObject *Window, QEvent *Event);
    // Installs the filter when enabled and not yet installed.
    virtual void Activate();
    // Removes the filter when the window still exists.
    virtual void Deactivate();
    // Sees every event of the watched window; true stops the event.  The
    // base passes everything on.
    virtual bool WndProc(QEvent *Event);
    virtual void CheckDesign();

    void Loaded() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int ownerKind_ = 0;
    bool installed_ = false;
    bool destroying_ = false;
    QPointer<QWidget> target_;
};

class TKitXPThemeManager : public TKitWndProcComponent
{
    Q_OBJECT
    KIT_CLASS(TKitXPThemeManager, TKitWndProcComponent)
public:
    explicit TKitXPThemeManager(QObject *Owner = nullptr);

    // On the window's first polish the application's theme switch is set
    // from ThemesAvailable; on a theme change, while themes are in force,
    // it is switched off and on again.  Events are passed on.
    bool WndProc(QEvent *Event) override;
};

// The global theme manager; created and freed with KitApplication.
extern TKitXPThemeManager *XPThemeManager;
