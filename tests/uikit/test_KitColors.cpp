/*
 * Checks how kit colour values resolve to RGB, how their bits are laid out, and how they convert
 * to and from identifier names. System colours go through a fixed table, and plain RGB values pass
 * through unchanged.
 */
#include "uikit/KitColors.h"

#include <gtest/gtest.h>

namespace {

TEST(KitColors, SystemColoursResolveThroughTheFixedTable)
{
    const struct {
        TKitColor color;
        TKitColor rgb;
    } cases[] = {
        {clBtnFace, KitRGB(212, 208, 200)},
        {clBtnShadow, KitRGB(128, 128, 128)},
        {clBtnHighlight, KitRGB(255, 255, 255)},
        {clGrayText, KitRGB(128, 128, 128)},
        {clWindowText, KitRGB(0, 0, 0)},
        {clInfoBk, KitRGB(255, 255, 225)},
        {KitSysColor(200), clBlack},                 // an index the table lacks
        {clRed, clRed},                              // RGB values stay
        {KitRGB(1, 2, 3), KitRGB(1, 2, 3)},
    };
    // Streaming the input colour in hex names the failing case in the failure message.
    for (const auto &c : cases)
        EXPECT_EQ(KitColorToRGB(c.color), c.rgb) << std::hex << c.color;
}

TEST(KitColors, Layout)
{
    // clBtnFace carries 0xFF in its top byte and its table index in the low bits. clBlue keeps
    // blue in bits 16 to 23, so red is the low byte, as KitRedOf shows.
    EXPECT_EQ(quint32(clBtnFace), 0xFF00000Fu);
    EXPECT_EQ(clBlue, TKitColor(0x00FF0000));
    EXPECT_EQ(KitRedOf(KitRGB(10, 20, 30)), 10);
    EXPECT_EQ(KitBlueOf(KitRGB(10, 20, 30)), 30);
    EXPECT_TRUE(KitIsSystemColor(clHighlight));
    EXPECT_FALSE(KitIsSystemColor(clNone));
    const QColor q = KitColorToQColor(clBtnFace);
    EXPECT_EQ(q, QColor(212, 208, 200));
    EXPECT_EQ(KitColorFromQColor(q), KitRGB(212, 208, 200));
}

TEST(KitColors, Names)
{
    // Every named colour, clNone included, must come back unchanged from its identifier.
    for (TKitColor c : {clBtnFace, clRed, clNone, cl3DDkShadow, clMenuBar}) {
        QString name;
        ASSERT_TRUE(KitColorToIdent(c, name));
        TKitColor back = 0;
        ASSERT_TRUE(KitIdentToColor(name, back));
        EXPECT_EQ(back, c) << name.toStdString();
    }
    QString name;
    EXPECT_TRUE(KitColorToIdent(clBtnShadow, name));
    EXPECT_EQ(name, QStringLiteral("clBtnShadow"));
    // A plain RGB value has no name, so the conversion reports false.
    EXPECT_FALSE(KitColorToIdent(KitRGB(1, 2, 3), name));
    TKitColor c = 0;
    // Identifier lookup ignores case.
    EXPECT_TRUE(KitIdentToColor(QStringLiteral("CLBTNFACE"), c));
    EXPECT_EQ(c, clBtnFace);
    EXPECT_FALSE(KitIdentToColor(QStringLiteral("clNotAColour"), c));
}

} // namespace
