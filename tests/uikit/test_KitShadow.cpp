/*
 * Checks TKitShadow's defaults and its Summary text. Setters fire OnChange only when a value
 * actually differs. It also tests storing and round-tripping through the form helpers, and that
 * Assign copies all three properties with one notification but throws for a source that is not a
 * shadow.
 */
#include "KitDrawTest.h"

#include "uikit/KitErrors.h"
#include "uikit/KitShadow.h"

#include <gtest/gtest.h>

using namespace KitDrawTest;

namespace {

TEST(KitShadow, DefaultsSummariesAndRoundTrip)
{
    TKitShadow s;
    EXPECT_EQ(s.Color(), clBtnShadow);
    EXPECT_EQ(s.Depth(), 6);
    EXPECT_EQ(s.Style(), hssSolid);
    EXPECT_EQ(s.Summary(), QStringLiteral("{solid, 6}"));
    EXPECT_TRUE(StoredLines(&s).isEmpty());

    int n = 0;
    s.OnChange = [&](TKitPersistent *) { ++n; };
    s.SetColor(clBtnShadow);
    s.SetDepth(6);
    s.SetStyle(hssSolid);
    // Setting each property to its current value fires no change.
    EXPECT_EQ(n, 0);
    s.SetDepth(0);  // a shadow of no extent is valid
    EXPECT_EQ(s.Summary(), QStringLiteral("{solid, 0}"));
    s.SetStyle(hssTracing);
    s.SetColor(clNavy);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.Summary(), QStringLiteral("{tracing, 0}"));
    EXPECT_EQ(StoredLines(&s), QStringList({"Color = clNavy", "Depth = 0", "Style = hssTracing"}));
    s.SetStyle(hssNone);
    // Once the style is hssNone, the summary ignores the depth.
    EXPECT_EQ(s.Summary(), QStringLiteral("{Disabled}"));

    TKitShadow t;
    RoundTrip(&s, &t);
    EXPECT_EQ(StoredLines(&t), StoredLines(&s));

    TKitShadow u;
    int m = 0;
    u.OnChange = [&](TKitPersistent *) { ++m; };
    u.Assign(&s);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(u.Color(), clNavy);
    EXPECT_EQ(u.Depth(), 0);
    EXPECT_EQ(u.Style(), hssNone);
    TKitObject other;
    EXPECT_THROW(u.Assign(&other), EKitConvertError);
}

} // namespace
