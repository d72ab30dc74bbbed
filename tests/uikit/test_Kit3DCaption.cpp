/*
 * Tests for the caption settings objects TKit3DCaption and TKitFxCaption. They cover defaults,
 * which values the text form stores and reads back through StoredLines and RoundTrip, when the
 * writers fire OnChange, the summary strings, and which Assign directions are accepted or refused.
 * Every test builds its objects fresh, so no state carries from one test to the next. The FX
 * caption adds angle and position to the plain caption's values, and the Assign test relies on
 * that split.
 */
#include "KitDrawTest.h"

#include "uikit/Kit3DCaption.h"
#include "uikit/KitErrors.h"
#include "uikit/KitGradient.h"

#include <gtest/gtest.h>

using namespace KitDrawTest;

namespace {

// The defaults are checked first because an empty StoredLines then shows that default values are
// never written. After that, every property gets a non-default value, and the expected list fixes
// the order in which the text form writes them.
TEST(Kit3DCaption, DefaultsAreNotStoredAndValuesRoundTrip)
{
    TKit3DCaption c;
    EXPECT_EQ(c.DisabledStyle(), dsAuto);
    EXPECT_EQ(c.LightDepth(), 1);
    EXPECT_EQ(c.ShadowDepth(), 1);
    EXPECT_EQ(c.LightColor(), clBtnHighlight);
    EXPECT_EQ(c.ShadowColor(), clBtnShadow);
    EXPECT_EQ(c.Orientation(), toTopLeft);
    EXPECT_EQ(c.Style(), tdNone);
    EXPECT_EQ(c.Tracing(), 0);
    EXPECT_TRUE(StoredLines(&c).isEmpty());

    c.SetDisabledStyle(ds3d);
    c.SetLightDepth(2);
    c.SetShadowDepth(3);
    c.SetLightColor(clYellow);
    c.SetOrientation(toBottomRight);
    c.SetShadowColor(KitRGB(1, 2, 3));
    c.SetStyle(tdExtrudeEnh);
    c.SetTracing(-2);
    // 197121 is 1 + 2·256 + 3·65536, so KitRGB(1, 2, 3) is printed as a plain number with the
    // first component in the lowest byte. Named colours such as clYellow print by name instead.
    EXPECT_EQ(StoredLines(&c),
              QStringList({"DisabledStyle = ds3d", "LightDepth = 2", "ShadowDepth = 3", "LightColor = clYellow",
                           "Orientation = toBottomRight", "ShadowColor = 197121", "Style = tdExtrudeEnh",
                           "Tracing = -2"}));
    // d starts from defaults, so equal lines mean every non-default value went through the text
    // and was read back into d.
    TKit3DCaption d;
    RoundTrip(&c, &d);
    EXPECT_EQ(StoredLines(&d), StoredLines(&c));
}

TEST(Kit3DCaption, WritersNotifyOnlyOnChange)
{
    // An FX caption is used so that one counter covers both the shared writers (Style, LightColor)
    // and the FX-only ones (Angle, PosX, PosY).
    TKitFxCaption c;
    int n = 0;
    c.OnChange = [&](TKitPersistent *s) {
        EXPECT_EQ(s, &c);
        ++n;
    };
    // Each of these four writes the value the object already holds, which is why n must still be 0
    // afterwards.
    c.SetStyle(tdNone);
    c.SetLightColor(clBtnHighlight);
    c.SetAngle(0);
    c.SetPosX(0);
    EXPECT_EQ(n, 0);
    c.SetStyle(tdRaised);
    c.SetPosY(4);
    EXPECT_EQ(n, 2);
    // 360 is compared before it becomes 0: a change even over 0.
    c.SetAngle(360);
    EXPECT_EQ(c.Angle(), 0);
    EXPECT_EQ(n, 3);
    c.SetAngle(90);
    EXPECT_EQ(n, 4);
    // The layout records its origin silently.
    c.SetPosition(7, 9);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(c.PosX(), 7);
    EXPECT_EQ(c.PosY(), 9);
    // The test also expects Updating() to read false once SetPosition has returned.
    EXPECT_FALSE(c.Updating());
}

TEST(Kit3DCaption, Summaries)
{
    // Both arrays are indexed by the style's value itself, so they hold one entry per style in
    // enum order, with tdNone at index 0. In the turned forms the angle follows a comma, except in
    // the first entry.
    const QString words[] = {"{Disabled}",      "{sunken}",        "{raised}", "{sunken shadow}",
                             "{raised shadow}", "{PColor sunken}", "{}",       "{shadow}",
                             "{outline}",       "{extrude}",       "{extrude enh}"};
    const QString turned[] = {"{ rot: 45°}",
                              "{sunken, rot: 45°}",
                              "{raised, rot: 45°}",
                              "{sunken shadow, rot: 45°}",
                              "{raised shadow, rot: 45°}",
                              "{PColor sunken, rot: 45°}",
                              "{, rot: 45°}",
                              "{shadow, rot: 45°}",
                              "{outline, rot: 45°}",
                              "{extrude, rot: 45°}",
                              "{extrude enh, rot: 45°}"};
    for (int s = tdNone; s <= tdExtrudeEnh; ++s) {
        TKit3DCaption c;
        c.SetStyle(TKitThreeDStyle(s));
        EXPECT_EQ(c.Summary(), words[s]);
        TKitFxCaption f;
        f.SetStyle(TKitThreeDStyle(s));
        EXPECT_EQ(f.Summary(), words[s]);
        f.SetAngle(45);
        EXPECT_EQ(f.Summary(), turned[s]);
    }
}

TEST(Kit3DCaption, AssignRules)
{
    TKitFxCaption src;
    src.SetStyle(tdShadow);
    src.SetTracing(3);
    src.SetAngle(30);
    src.SetPosition(5, 6);

    // A plain caption takes the eight values of an FX caption.
    TKit3DCaption plain;
    int n = 0;
    plain.OnChange = [&](TKitPersistent *) { ++n; };
    // A single Assign fires OnChange once, not once per copied value, so n goes from 0 to 1.
    plain.Assign(&src);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(plain.Style(), tdShadow);
    EXPECT_EQ(plain.Tracing(), 3);

    // An FX caption takes all eleven from an FX caption ...
    TKitFxCaption fx;
    fx.OnChange = [&](TKitPersistent *) { ++n; };
    // n is shared by both captions' handlers, so 2 means this Assign also notified exactly once.
    fx.Assign(&src);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(StoredLines(&fx), StoredLines(&src));
    // ... and from a plain one its eight, keeping its own angle.
    plain.SetStyle(tdOutline);
    fx.Assign(&plain);
    EXPECT_EQ(fx.Style(), tdOutline);
    EXPECT_EQ(fx.Angle(), 30);

    // A gradient is a persistent object of an unrelated kind. Assign fails in both directions with
    // EKitConvertError, and the message names the source class first and then the target.
    TKitGradient g;
    try {
        plain.Assign(&g);
        FAIL();
    } catch (const EKitConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TKitGradient kann nicht zu TKit3DCaption zugewiesen werden"));
    }
    EXPECT_THROW(g.Assign(&plain), EKitConvertError);
}

TEST(Kit3DCaption, FxValuesRoundTrip)
{
    TKitFxCaption c;
    // A fresh FX caption stores nothing, so its angle and position defaults are left out too.
    // After the writes only the three FX lines appear, because every shared value is still at its
    // default.
    EXPECT_TRUE(StoredLines(&c).isEmpty());
    c.SetAngle(270);
    c.SetPosition(12, 34);
    EXPECT_EQ(StoredLines(&c), QStringList({"Angle = 270", "PosX = 12", "PosY = 34"}));
    TKitFxCaption d;
    RoundTrip(&c, &d);
    EXPECT_EQ(d.Angle(), 270);
    EXPECT_EQ(d.PosX(), 12);
    EXPECT_EQ(d.PosY(), 34);
    // d was read back with angle 270 and counts as rotated. A null pointer and a plain caption
    // both answer false.
    EXPECT_TRUE(KitIsRotatedCaption(&d));
    EXPECT_FALSE(KitIsRotatedCaption(nullptr));
    TKit3DCaption plain;
    EXPECT_FALSE(KitIsRotatedCaption(&plain));
}

} // namespace
