#pragma once
// Control settings objects and the appearance a control takes by state.
//
// TKitColorObject and TKitCtlSettings are small settings objects a control
// takes part of its look from.  A state controller (TKitStateController)
// holds, for named control states ("Focused", "Hot", "Disabled", ...),
// settings objects that replace the control's own while it is in that
// state.  The program links no controller: its controls use their own
// settings, and every lookup below falls back to them.
//
// A control tells its state through the interfaces IKitFocusState and
// IKitEditState and its own look through IKitOwnLook; a question whose
// interface the control does not offer is answered false (the colour with
// the desktop colour).

#include "uikit/KitColors.h"
#include "uikit/KitComponent.h"
#include "uikit/KitObject.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TKitColorObject : public TKitObject
{
    KIT_CLASS(TKitColorObject, TKitObject)
public:
    static void DeclareProperties(TKitClassBuilder<TKitColorObject> &c);

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor Value) { SetAndChange(color_, Value); }

    // From a colour object: its colour, and a change in any case.
    void Assign(const TKitPersistent *Source) override;

private:
    TKitColor color_ = clBtnFace;
};

class TKitCtlSettings : public TKitObject
{
    KIT_CLASS(TKitCtlSettings, TKitObject)
public:
    static void DeclareProperties(TKitClassBuilder<TKitCtlSettings> &c);

    bool Transparent() const { return flags_[0]; }
    void SetTransparent(bool Value) { SetFlag(0, Value); }
    // The theme look where the platform has one.
    bool CtlXP() const { return flags_[1]; }
    void SetCtlXP(bool Value) { SetFlag(1, Value); }
    // 0 Transparent, 1 CtlXP; other indices are ignored.
    void SetFlag(int Index, bool Value);

    // "{Transp.: False, CtlXP: True}"
    QString Summary() const override;
    // From control settings: both values.
    void Assign(const TKitPersistent *Source) override;

private:
    std::array<bool, 2> flags_{false, true};
};

// ---------------------------------------------------------------------------
// Control states.

// The seven questions, in key order.
enum TKitStatePosition : int {
    spFocused,
    spMouseOver,
    spPressed,
    spModified,
    spReadOnly,
    spWrongData,
    spDisabled,
};
constexpr int KitStatePositionCount = 7;

// Per position: 0 any, 1 must be true, 2 must be false.  A control's own
// state holds 1 (true) or 2 (false) everywhere.
using TKitStateKey = std::array<quint8, KitStatePositionCount>;

struct TKitNamedState {
    QString Name;
    TKitStateKey Key;
};

// "Disabled", "Error", "Focused", "ReadOnly", "Hot", "Pressed", "Modified",
// "Normal", in this order of matching.
const std::vector<TKitNamedState> &KitNamedStates();
int KitNamedStateCount();
// The key of entry Index; all zeros outside the list.
TKitStateKey KitNamedStateKey(int Index);
// "Focused", "MouseAbove", "Down", "Modified", "ReadOnly", "WrongData",
// "Disabled": the positions for display.
const QStringList &KitStatePositionNames();

// What a control answers about focus, mouse and availability.
class IKitFocusState
{
public:
    virtual ~IKitFocusState() = default;
    virtual bool KitFocused() const = 0;
    virtual bool KitMouseOver() const = 0;
    virtual bool KitEnabled() const = 0;
};

// What an input control answers about its content.
class IKitEditState
{
public:
    virtual ~IKitEditState() = default;
    virtual bool KitPressed() const = 0;
    virtual bool KitModified() const = 0;
    virtual bool KitReadOnly() const = 0;
    virtual bool KitWrongData() const = 0;
};

// A control's own look, used when no controller setting replaces it.
class IKitOwnLook
{
public:
    virtual ~IKitOwnLook() = default;
    virtual bool KitOwnTransparent() const = 0;
    virtual bool KitOwnCtlXP() const = 0;
    virtual TKitColor KitOwnColor() const = 0;
    virtual bool KitOwnCtl3D() const = 0;
};

// The control's state: 1 for every question answered true, else 2.  A
// control without IKitFocusState counts as unfocused, without the mouse
// and enabled.
TKitStateKey KitControlState(const QObject *Control);
// The first named state whose every position is 0 or equal to State; -1
// when none matches (a state holding zeros).
int KitMatchNamedState(const TKitStateKey &State);

// The control's own look (false, or the desktop colour, without
// IKitOwnLook).
bool KitOwnTransparent(const QObject *Control);
bool KitOwnCtlXP(const QObject *Control);
TKitColor KitOwnColor(const QObject *Control);
bool KitOwnCtl3D(const QObject *Control);

// ---------------------------------------------------------------------------
// The state controller.

// The settings for one state.
class TKitStateItem
{
public:
    explicit TKitStateItem(const TKitStateKey &Key) : Key(Key) {}

    TKitStateKey Key;

    // Takes Setting (a font, 3D caption, control settings, colour, fill,
    // bitmap effect or bevel object) and returns it.
    template <class T>
    T *Add(std::unique_ptr<T> Setting)
    {
        T *raw = Setting.get();
        settings_.push_back(std::move(Setting));
        return raw;
    }
    // The first setting of class T (or derived from it), or nullptr.
    template <class T>
    T *Find() const
    {
        for (const std::unique_ptr<TKitPersistent> &s : settings_)
            if (T *t = dynamic_cast<T *>(s.get()))
                return t;
        return nullptr;
    }
    int Count() const { return int(settings_.size()); }

private:
    std::vector<std::unique_ptr<TKitPersistent>> settings_;
};

class TKitStateController : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitStateController, TKitCustomComponent)
public:
    explicit TKitStateController(QObject *Owner = nullptr);
    ~TKitStateController() override;

    TKitStateItem *AddItem(const TKitStateKey &Key);
    int ItemCount() const { return int(items_.size()); }
    TKitStateItem *Item(int Index) const;
    // The item whose key equals the named state the control is in, or
    // nullptr.
    TKitStateItem *ItemForControl(const QObject *Control) const;
    // The first setting of class T for the control's state, or nullptr.
    template <class T>
    T *Setting(const QObject *Control) const
    {
        const TKitStateItem *item = ItemForControl(Control);
        return item ? item->Find<T>() : nullptr;
    }

    // The controls linked to this controller.
    void RegisterControl(QObject *Control);
    void UnregisterControl(QObject *Control);
    std::vector<QObject *> Controls() const;

private:
    std::vector<std::unique_ptr<TKitStateItem>> items_;
    std::vector<QPointer<QObject>> controls_;
};

// Transparent, CtlXP and Color of a control: from the controller's
// settings object for its state when there is one, else its own.
bool KitStateTransparent(const TKitStateController *Controller, const QObject *Control);
bool KitStateCtlXP(const TKitStateController *Controller, const QObject *Control);
TKitColor KitStateColor(const TKitStateController *Controller, const QObject *Control);

// Registers the settings classes a state controller may hold (bevel, 3D
// and FX caption, fill, bitmap effect, colour, control settings) with the
// streaming system.  The kit has no font settings class to register.
void KitRegisterControlSettingsClasses();
