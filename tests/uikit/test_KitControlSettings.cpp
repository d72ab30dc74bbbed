/*
 * Tests the per-control look settings. Colour and flag objects store only non-default values and
 * notify only on real changes. The file also checks their Assign rules and summary text, the eight
 * named states, and how a control's state key is read from the interfaces it implements and
 * matched to the first fitting state. Finally it checks how a state controller replaces a
 * control's own look, but only for states it has an item for.
 */
#include "uikit/KitControlSettings.h"
#include "uikit/KitErrors.h"
#include "uikit/KitStreaming.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace {

TEST(KitControlSettings, DefaultsAreNotStored)
{
    TKitColorObject color;
    // The defaults are clBtnFace, not transparent and CtlXP on, and none of them is written.
    EXPECT_EQ(color.Color(), clBtnFace);
    EXPECT_TRUE(KitWriteProperties(&color).empty());
    color.SetColor(clRed);
    const std::vector<TKitStreamProperty> props = KitWriteProperties(&color);
    ASSERT_EQ(props.size(), 1u);
    // A stored colour is written as its identifier name.
    EXPECT_EQ(props[0].Value.Text, QStringLiteral("clRed"));

    TKitCtlSettings settings;
    EXPECT_FALSE(settings.Transparent());
    EXPECT_TRUE(settings.CtlXP());
    EXPECT_TRUE(KitWriteProperties(&settings).empty());
    settings.SetTransparent(true);
    settings.SetCtlXP(false);
    TKitCtlSettings back;
    // The property round trip restores both non-default flags.
    KitReadProperties(&back, KitWriteProperties(&settings));
    EXPECT_TRUE(back.Transparent());
    EXPECT_FALSE(back.CtlXP());

    // After registration, all seven setting classes can be found by name.
    KitRegisterControlSettingsClasses();
    for (const char *name : {"TKitBevel", "TKit3DCaption", "TKitFxCaption", "TKitFillObject", "TKitBitmapEffectObject",
                             "TKitColorObject", "TKitCtlSettings"})
        EXPECT_NE(KitFindClass(QLatin1String(name)), nullptr) << name;
}

TEST(KitControlSettings, SettersNotifyOnlyOnChange)
{
    TKitColorObject color;
    TKitCtlSettings settings;
    int changes = 0;
    color.OnChange = [&](TKitPersistent *) { ++changes; };
    settings.OnChange = [&](TKitPersistent *) { ++changes; };

    // Each step runs one setter and gives the number of notifications it must cause.
    struct Step {
        const char *what;
        std::function<void()> write;
        int notified;
    } steps[] = {
        {"same colour", [&] { color.SetColor(clBtnFace); }, 0},
        {"new colour", [&] { color.SetColor(clBlue); }, 1},
        {"same transparency", [&] { settings.SetTransparent(false); }, 0},
        {"new transparency", [&] { settings.SetTransparent(true); }, 1},
        {"same theme look", [&] { settings.SetFlag(1, true); }, 0},
        {"new theme look", [&] { settings.SetFlag(1, false); }, 1},
        {"index out of range", [&] { settings.SetFlag(2, true); }, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        changes = 0;
        s.write();
        EXPECT_EQ(changes, s.notified);
    }
    EXPECT_FALSE(settings.CtlXP());
    EXPECT_TRUE(settings.Transparent());
}

TEST(KitControlSettings, AssignRules)
{
    TKitColorObject a;
    TKitColorObject b;
    int changes = 0;
    b.OnChange = [&](TKitPersistent *) { ++changes; };
    b.Assign(&a);  // same colour: still one change
    EXPECT_EQ(changes, 1);
    a.SetColor(clLime);
    b.Assign(&a);
    EXPECT_EQ(b.Color(), clLime);
    // Unlike the setters, Assign notifies on every call.
    EXPECT_EQ(changes, 2);

    TKitCtlSettings s;
    TKitCtlSettings t;
    s.SetTransparent(true);
    s.SetCtlXP(false);
    t.Assign(&s);
    EXPECT_TRUE(t.Transparent());
    EXPECT_FALSE(t.CtlXP());

    // Assigning between the two classes, or from null, throws a conversion error.
    EXPECT_THROW(b.Assign(&s), EKitConvertError);
    EXPECT_THROW(t.Assign(&a), EKitConvertError);
    EXPECT_THROW(t.Assign(nullptr), EKitConvertError);
}

TEST(KitControlSettings, SummaryTexts)
{
    TKitCtlSettings s;
    // The summary spells the booleans False and True.
    EXPECT_EQ(s.Summary(), QStringLiteral("{Transp.: False, CtlXP: True}"));
    s.SetTransparent(true);
    s.SetCtlXP(false);
    EXPECT_EQ(s.Summary(), QStringLiteral("{Transp.: True, CtlXP: False}"));
}

TEST(KitControlSettings, TheNamedStates)
{
    const char *names[] = {"Disabled", "Error", "Focused", "ReadOnly", "Hot", "Pressed", "Modified", "Normal"};
    ASSERT_EQ(KitNamedStateCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(KitNamedStates()[size_t(i)].Name, QLatin1String(names[i]));
    // A key has one entry per position, in KitStatePositionNames order. An index past the last
    // state gives the value-initialised key.
    EXPECT_EQ(KitNamedStateKey(3), (TKitStateKey{2, 0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(KitNamedStateKey(8), TKitStateKey{});
    EXPECT_EQ(KitStatePositionNames(),
              (QStringList{"Focused", "MouseAbove", "Down", "Modified", "ReadOnly", "WrongData", "Disabled"}));
}

// A control answering every question as told.
class TTestControl : public QObject, public IKitFocusState, public IKitEditState, public IKitOwnLook
{
public:
    bool focused = false, mouse = false, enabled = true;
    bool pressed = false, modified = false, readOnly = false, wrong = false;
    bool KitFocused() const override { return focused; }
    bool KitMouseOver() const override { return mouse; }
    bool KitEnabled() const override { return enabled; }
    bool KitPressed() const override { return pressed; }
    bool KitModified() const override { return modified; }
    bool KitReadOnly() const override { return readOnly; }
    bool KitWrongData() const override { return wrong; }
    bool KitOwnTransparent() const override { return true; }
    bool KitOwnCtlXP() const override { return false; }
    TKitColor KitOwnColor() const override { return clAqua; }
    bool KitOwnCtl3D() const override { return true; }
};

// Names the first named state that matches the control's key, or returns empty when none matches.
QString stateOf(const QObject *control)
{
    const int i = KitMatchNamedState(KitControlState(control));
    return i < 0 ? QString() : KitNamedStates()[size_t(i)].Name;
}

TEST(KitControlSettings, AControlMatchesTheFirstFittingState)
{
    struct Case {
        const char *expected;
        std::function<void(TTestControl &)> set;
    } cases[] = {
        {"Normal", [](TTestControl &) {}},
        {"Disabled", [](TTestControl &c) { c.enabled = false; c.focused = c.wrong = c.mouse = true; }},
        {"Error", [](TTestControl &c) { c.focused = c.wrong = true; }},
        {"Focused", [](TTestControl &c) { c.focused = c.mouse = c.pressed = c.readOnly = true; }},
        {"ReadOnly", [](TTestControl &c) { c.readOnly = c.mouse = true; }},
        {"Hot", [](TTestControl &c) { c.pressed = c.mouse = true; }},
        {"Pressed", [](TTestControl &c) { c.pressed = c.modified = true; }},
        {"Modified", [](TTestControl &c) { c.modified = true; }},
    };
    // Each case sets flags that a later state would also match, which shows the precedence:
    // Disabled, Error, Focused, ReadOnly, Hot, Pressed, Modified, then Normal.
    for (const Case &c : cases) {
        TTestControl control;
        c.set(control);
        EXPECT_EQ(stateOf(&control), QLatin1String(c.expected));
    }
    TTestControl plain;
    // A control with every flag false except enabled gives a key of all 2s.
    EXPECT_EQ(KitControlState(&plain), (TKitStateKey{2, 2, 2, 2, 2, 2, 2}));
    QObject noInterfaces;
    // An object without the state interfaces still resolves to Normal.
    EXPECT_EQ(stateOf(&noInterfaces), QStringLiteral("Normal"));
    // The value-initialised key matches no named state, so the result is -1.
    EXPECT_EQ(KitMatchNamedState(TKitStateKey{}), -1);
}

TEST(KitControlSettings, TheControllerReplacesTheOwnLookOnlyForItsStates)
{
    TTestControl control;
    QObject bare;

    // Without controller, or without an item for the state: the own look.
    for (const TKitStateController *controller : {static_cast<TKitStateController *>(nullptr),
                                                  static_cast<TKitStateController *>(new TKitStateController)}) {
        // The unique_ptr frees the controller made for the loop, and a null controller is also
        // accepted.
        std::unique_ptr<const TKitStateController> owned(controller);
        EXPECT_TRUE(KitStateTransparent(controller, &control));
        EXPECT_FALSE(KitStateCtlXP(controller, &control));
        EXPECT_EQ(KitStateColor(controller, &control), clAqua);
        EXPECT_FALSE(KitStateTransparent(controller, &bare));
        // Without IKitOwnLook the fallback look is not transparent, with colour clBackground.
        EXPECT_EQ(KitStateColor(controller, &bare), clBackground);
    }
    EXPECT_TRUE(KitOwnCtl3D(&control));
    EXPECT_FALSE(KitOwnCtl3D(&bare));

    TKitStateController controller;
    // The controller holds an item only for state 4, which is Hot.
    TKitStateItem *hot = controller.AddItem(KitNamedStateKey(4));
    auto color = std::make_unique<TKitColorObject>();
    color->SetColor(clYellow);
    hot->Add(std::move(color));
    auto settings = std::make_unique<TKitCtlSettings>();
    hot->Add(std::move(settings));

    // The control is still Normal, so its own colour applies.
    EXPECT_EQ(KitStateColor(&controller, &control), clAqua);
    control.mouse = true;  // now "Hot"
    EXPECT_EQ(KitStateColor(&controller, &control), clYellow);
    // The default settings in the Hot item override the control's own transparency and CtlXP.
    EXPECT_FALSE(KitStateTransparent(&controller, &control));
    EXPECT_TRUE(KitStateCtlXP(&controller, &control));
    EXPECT_EQ(controller.Setting<TKitCtlSettings>(&control), hot->Find<TKitCtlSettings>());
    // Asking for a type the item does not hold gives null.
    EXPECT_EQ(controller.Setting<TKitStateController>(&control), nullptr);

    controller.RegisterControl(&control);
    // Registering the same control twice keeps a single entry.
    controller.RegisterControl(&control);
    {
        QObject passing;
        controller.RegisterControl(&passing);
        EXPECT_EQ(controller.Controls().size(), 2u);
    }
    // The temporary object left the list when it was destroyed.
    EXPECT_EQ(controller.Controls(), std::vector<QObject *>{&control});
    controller.UnregisterControl(&control);
    EXPECT_TRUE(controller.Controls().empty());
}

} // namespace
