/*
 * Implements per-state appearance settings for controls: a color object, a settings object holding
 * Transparent and CtlXP, a fixed table of named control states, and a controller that maps a
 * control's current state to one of its items. KitControlState reads a control's focus and edit
 * interfaces into a 7-position key of 1 (true) and 2 (false). KitMatchNamedState then picks the
 * first named state whose key fits, with 0 meaning any value. The KitState functions ask the
 * controller for a setting for the control and fall back to the control's own look. The controller
 * tracks registered controls through QPointer, so destroyed controls drop out.
 */
#include "uikit/KitControlSettings.h"

#include "uikit/Kit3DCaption.h"
#include "uikit/KitBevel.h"
#include "uikit/KitBitmapEffect.h"
#include "uikit/KitFillObject.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TKitColorObject

KIT_IMPLEMENT_CLASS(TKitColorObject)

void TKitColorObject::DeclareProperties(TKitClassBuilder<TKitColorObject> &c)
{
    c.Color("Color", &TKitColorObject::Color, &TKitColorObject::SetColor).Default(clBtnFace);
}

void TKitColorObject::Assign(const TKitPersistent *Source)
{
    // Copies the field directly and signals one change, even when the color is unchanged.
    if (const auto *other = dynamic_cast<const TKitColorObject *>(Source)) {
        color_ = other->color_;
        Change();
        return;
    }
    TKitObject::Assign(Source);
}

// ---------------------------------------------------------------------------
// TKitCtlSettings

KIT_IMPLEMENT_CLASS(TKitCtlSettings)

void TKitCtlSettings::DeclareProperties(TKitClassBuilder<TKitCtlSettings> &c)
{
    c.Boolean("Transparent", &TKitCtlSettings::Transparent, &TKitCtlSettings::SetTransparent).Default(false);
    c.Boolean("CtlXP", &TKitCtlSettings::CtlXP, &TKitCtlSettings::SetCtlXP).Default(true);
}

// Out-of-range indices are ignored; a valid one goes through SetAndChange.
void TKitCtlSettings::SetFlag(int Index, bool Value)
{
    if (Index < 0 || Index >= int(flags_.size()))
        return;
    SetAndChange(flags_[size_t(Index)], Value);
}

// Gives e.g. "{Transp.: True, CtlXP: False}".
QString TKitCtlSettings::Summary() const
{
    const auto text = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    return QStringLiteral("{Transp.: ") + text(Transparent()) + QStringLiteral(", CtlXP: ") + text(CtlXP())
           + QLatin1Char('}');
}

void TKitCtlSettings::Assign(const TKitPersistent *Source)
{
    if (const auto *other = dynamic_cast<const TKitCtlSettings *>(Source)) {
        // Copies through the setters, so each value that changes signals on its own.
        SetTransparent(other->Transparent());
        SetCtlXP(other->CtlXP());
        return;
    }
    TKitObject::Assign(Source);
}

// ---------------------------------------------------------------------------
// Control states

const std::vector<TKitNamedState> &KitNamedStates()
{
    // Keys follow the order of KitStatePositionNames: 0 accepts any value, 1 needs true and 2
    // needs false. The table order is the priority, so Disabled wins over everything and Normal
    // (all false) comes last.
    static const std::vector<TKitNamedState> states = {
        {QStringLiteral("Disabled"), {0, 0, 0, 0, 0, 0, 1}},
        {QStringLiteral("Error"), {0, 0, 0, 0, 0, 1, 2}},
        {QStringLiteral("Focused"), {1, 0, 0, 0, 0, 2, 2}},
        {QStringLiteral("ReadOnly"), {2, 0, 0, 0, 1, 2, 2}},
        {QStringLiteral("Hot"), {2, 1, 0, 0, 2, 2, 2}},
        {QStringLiteral("Pressed"), {2, 2, 1, 0, 2, 2, 2}},
        {QStringLiteral("Modified"), {2, 2, 2, 1, 2, 2, 2}},
        {QStringLiteral("Normal"), {2, 2, 2, 2, 2, 2, 2}},
    };
    return states;
}

int KitNamedStateCount() { return int(KitNamedStates().size()); }

TKitStateKey KitNamedStateKey(int Index)
{
    if (Index < 0 || Index >= KitNamedStateCount())
        return TKitStateKey{};
    return KitNamedStates()[size_t(Index)].Key;
}

const QStringList &KitStatePositionNames()
{
    static const QStringList names = {QStringLiteral("Focused"),  QStringLiteral("MouseAbove"),
                                      QStringLiteral("Down"),     QStringLiteral("Modified"),
                                      QStringLiteral("ReadOnly"), QStringLiteral("WrongData"),
                                      QStringLiteral("Disabled")};
    return names;
}

namespace {
template <class I>
const I *interfaceOf(const QObject *control)
{
    return dynamic_cast<const I *>(control);
}

// Keys use 1 for true and 2 for false, leaving 0 free to mean "any" in the named table.
quint8 answer(bool v) { return v ? 1 : 2; }
} // namespace

TKitStateKey KitControlState(const QObject *Control)
{
    // Positions that no interface reports stay false, so a null control or one with neither
    // interface reads as all 2, which only Normal matches.
    bool state[KitStatePositionCount] = {};
    if (const auto *focus = interfaceOf<IKitFocusState>(Control)) {
        state[spFocused] = focus->KitFocused();
        state[spMouseOver] = focus->KitMouseOver();
        state[spDisabled] = !focus->KitEnabled();
    }
    if (const auto *edit = interfaceOf<IKitEditState>(Control)) {
        state[spPressed] = edit->KitPressed();
        state[spModified] = edit->KitModified();
        state[spReadOnly] = edit->KitReadOnly();
        state[spWrongData] = edit->KitWrongData();
    }
    TKitStateKey key;
    for (int i = 0; i < KitStatePositionCount; ++i)
        key[size_t(i)] = answer(state[i]);
    return key;
}

int KitMatchNamedState(const TKitStateKey &State)
{
    const std::vector<TKitNamedState> &states = KitNamedStates();
    // A focused, hovered, enabled control gives key {1,1,2,2,2,2,2}: Disabled fails on position 7,
    // Error fails on position 6, and Focused fits, so the result is 2.
    for (size_t i = 0; i < states.size(); ++i) {
        bool match = true;
        for (int p = 0; p < KitStatePositionCount && match; ++p) {
            const quint8 want = states[i].Key[size_t(p)];
            match = want == 0 || want == State[size_t(p)];
        }
        if (match)
            return int(i);
    }
    return -1;
}

bool KitOwnTransparent(const QObject *Control)
{
    const auto *look = interfaceOf<IKitOwnLook>(Control);
    return look && look->KitOwnTransparent();
}

bool KitOwnCtlXP(const QObject *Control)
{
    const auto *look = interfaceOf<IKitOwnLook>(Control);
    return look && look->KitOwnCtlXP();
}

TKitColor KitOwnColor(const QObject *Control)
{
    const auto *look = interfaceOf<IKitOwnLook>(Control);
    // Without IKitOwnLook the answers are false and clBackground.
    return look ? look->KitOwnColor() : clBackground;
}

bool KitOwnCtl3D(const QObject *Control)
{
    const auto *look = interfaceOf<IKitOwnLook>(Control);
    return look && look->KitOwnCtl3D();
}

// ---------------------------------------------------------------------------
// TKitStateController

KIT_IMPLEMENT_CLASS(TKitStateController)

TKitStateController::TKitStateController(QObject *Owner) : TKitCustomComponent(Owner)
{
    // Registers the settings classes whenever a controller is made, so a form read with it can
    // create them.
    KitRegisterControlSettingsClasses();
}

TKitStateController::~TKitStateController() = default;

TKitStateItem *TKitStateController::AddItem(const TKitStateKey &Key)
{
    items_.push_back(std::make_unique<TKitStateItem>(Key));
    return items_.back().get();
}

TKitStateItem *TKitStateController::Item(int Index) const
{
    return Index >= 0 && Index < ItemCount() ? items_[size_t(Index)].get() : nullptr;
}

TKitStateItem *TKitStateController::ItemForControl(const QObject *Control) const
{
    // The control's state is reduced to a named state, and only an item whose key equals that
    // named key exactly is returned; the first such item wins.
    const int named = KitMatchNamedState(KitControlState(Control));
    if (named < 0)
        return nullptr;
    const TKitStateKey key = KitNamedStateKey(named);
    for (const std::unique_ptr<TKitStateItem> &item : items_)
        if (item->Key == key)
            return item.get();
    return nullptr;
}

void TKitStateController::RegisterControl(QObject *Control)
{
    if (!Control)
        return;
    // A control is registered once; its QPointer becomes null if the control is destroyed.
    for (const QPointer<QObject> &c : controls_)
        if (c == Control)
            return;
    controls_.push_back(Control);
}

void TKitStateController::UnregisterControl(QObject *Control)
{
    // Removes the control and also prunes entries whose control was destroyed.
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [Control](const QPointer<QObject> &c) { return c.isNull() || c == Control; }),
                    controls_.end());
}

std::vector<QObject *> TKitStateController::Controls() const
{
    std::vector<QObject *> result;
    for (const QPointer<QObject> &c : controls_)
        if (c)
            result.push_back(c.data());
    return result;
}

bool KitStateTransparent(const TKitStateController *Controller, const QObject *Control)
{
    // A setting from the controller overrides the control's own value; with no controller, or no
    // setting for the control, the control's own look decides.
    if (const TKitCtlSettings *s = Controller ? Controller->Setting<TKitCtlSettings>(Control) : nullptr)
        return s->Transparent();
    return KitOwnTransparent(Control);
}

bool KitStateCtlXP(const TKitStateController *Controller, const QObject *Control)
{
    if (const TKitCtlSettings *s = Controller ? Controller->Setting<TKitCtlSettings>(Control) : nullptr)
        return s->CtlXP();
    return KitOwnCtlXP(Control);
}

TKitColor KitStateColor(const TKitStateController *Controller, const QObject *Control)
{
    if (const TKitColorObject *s = Controller ? Controller->Setting<TKitColorObject>(Control) : nullptr)
        return s->Color();
    return KitOwnColor(Control);
}

void KitRegisterControlSettingsClasses()
{
    // Registers seven settings classes by their class objects.
    for (const TKitClass *cls :
         {&TKitBevel::StaticKitClass(), &TKit3DCaption::StaticKitClass(), &TKitFxCaption::StaticKitClass(),
          &TKitFillObject::StaticKitClass(), &TKitBitmapEffectObject::StaticKitClass(),
          &TKitColorObject::StaticKitClass(), &TKitCtlSettings::StaticKitClass()})
        KitRegisterClass(*cls);
}
