/*
 * Tests TKitAlphaObject, which blends a fill into a picture, and TKitBitmapEffectObject, which
 * applies picture effects. The alpha object links to an image list and follows its changes,
 * streams only values that differ from the defaults, and reports changes through OnChange. The
 * effect object owns an alpha object and applies its flags to a bitmap in a fixed order that must
 * match the standalone routines. It can buffer its result until any setting changes. Assigning
 * either object from the other class throws EKitConvertError.
 */
#include "uikit/KitAlphaBlend.h"
#include "uikit/KitBitmapEffect.h"
#include "uikit/KitErrors.h"
#include "uikit/KitGlobalLists.h"
#include "uikit/KitImageList.h"
#include "uikit/KitStreaming.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A 24-bit picture whose every pixel differs from its neighbours.
TKitBitmap picture(int w, int h, TKitPixelFormat format = TKitPixelFormat::pf24bit)
{
    // Red 20 + 30x and green 10 + 40y stay below 256 for the sizes used here (at most 8 × 6), so
    // no channel wraps.
    TKitBitmap b(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, qRgb(20 + x * 30, 10 + y * 40, (x * 7 + y * 13) % 256));
    return b;
}

// Returns a pointer into props, valid only while that vector lives; callers here either test it
// against null in the same expression or keep the vector.
const TKitStreamProperty *findProperty(const std::vector<TKitStreamProperty> &props, const QString &name)
{
    for (const TKitStreamProperty &p : props)
        if (p.Name == name)
            return &p;
    return nullptr;
}

// --- alpha object

TEST(KitAlphaObject, DefaultsAndTheStoredStrength)
{
    // A fresh alpha object holds the defaults: strength 0.6, no list, fill style none, not active.
    // It writes no properties.
    TKitAlphaObject alpha;
    EXPECT_EQ(alpha.ImageList(), nullptr);
    EXPECT_EQ(alpha.ImageIndex(), 0);
    EXPECT_EQ(alpha.ListIndex(), 0);
    EXPECT_FLOAT_EQ(alpha.Strength(), 0.6f);
    EXPECT_EQ(alpha.FillObject()->Style(), sfNone);
    EXPECT_FALSE(alpha.Active());
    EXPECT_TRUE(KitWriteProperties(&alpha).empty());

    // Strength is written only when it differs from 0.6. A value a few float steps away still
    // counts as 0.6, while 0.61, 0 and 1 are stored. 0.61 survives a write and read.
    struct Case {
        float strength;
        bool stored;
    } cases[] = {{0.6f, false}, {0.6000004f, false}, {0.61f, true}, {0.0f, true}, {1.0f, true}};
    for (const Case &c : cases) {
        alpha.SetStrength(c.strength);
        EXPECT_EQ(findProperty(KitWriteProperties(&alpha), QStringLiteral("Strength")) != nullptr, c.stored)
            << c.strength;
    }
    alpha.SetStrength(0.61f);
    TKitAlphaObject back;
    KitReadProperties(&back, KitWriteProperties(&alpha));
    EXPECT_FLOAT_EQ(back.Strength(), 0.61f);
}

// Summary shows {Disabled} until a fill style is set, then the style's short name and the
// strength. Strength keeps three decimals but at most five significant digits: 12.34567 prints as
// 12.346, 123.4567 rounds to 123.46 and shows as 123.460, and 123456 switches to exponent form.
TEST(KitAlphaObject, SummaryTexts)
{
    TKitAlphaObject alpha;
    EXPECT_EQ(alpha.Summary(), QStringLiteral("{Disabled}"));
    struct Case {
        TKitFillStyle style;
        float strength;
        const char *text;
    } cases[] = {
        {sfBrush, 0.6f, "{Enabled (brush), strength: 0.600}"},
        {sfBitmap, 0.6f, "{Enabled (bmp), strength: 0.600}"},
        {sfBitmapList, 0.25f, "{Enabled (bmp), strength: 0.250}"},
        {sfGradient, 1.0f, "{Enabled (grad), strength: 1.000}"},
        {sfBrushBitmap, 0.6f, "{Enabled (), strength: 0.600}"},
        {sfBrush, 12.34567f, "{Enabled (brush), strength: 12.346}"},
        {sfBrush, 123.4567f, "{Enabled (brush), strength: 123.460}"},
    };
    for (const Case &c : cases) {
        alpha.FillObject()->SetStyle(c.style);
        alpha.SetStrength(c.strength);
        EXPECT_EQ(alpha.Summary(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(KitFormatStrength(0.12345), QStringLiteral("0.123"));
    EXPECT_EQ(KitFormatStrength(-0.5), QStringLiteral("-0.500"));
    EXPECT_EQ(KitFormatStrength(123456.0), QStringLiteral("1.2346E+05"));
}

// Setting a value the object already has fires no OnChange. Each real change fires once, including
// a style change made on the fill object, which reaches the handler with the alpha object as
// sender.
TEST(KitAlphaObject, SettersNotifyOnlyOnChange)
{
    TKitAlphaObject alpha;
    int changes = 0;
    alpha.OnChange = [&](TKitPersistent *s) {
        EXPECT_EQ(s, &alpha);
        ++changes;
    };
    alpha.SetStrength(0.6f);
    alpha.SetImageIndex(0);
    alpha.SetListIndex(0);
    alpha.SetIndex(2, 5);
    EXPECT_EQ(changes, 0);
    alpha.SetStrength(0.3f);
    alpha.SetImageIndex(1);
    alpha.SetListIndex(2);
    alpha.FillObject()->SetStyle(sfGradient);
    EXPECT_EQ(changes, 4);
}

// The fill object's ListBitmap is the image at ImageIndex in the sub-list at ListIndex. It is
// empty when there is no list, no such sub-list or no such image. The 6 × 2 strip, cut into 2 × 2
// cells, holds images 0 to 2.
TEST(KitAlphaObject, TheListPictureFollowsListAndIndices)
{
    auto list = std::make_unique<TKitImageList>();
    TKitImageListItem *item = list->ImageItem(list->Add());
    item->SetWidth(2);
    item->SetHeight(2);
    item->AddImages(picture(6, 2));

    TKitAlphaObject alpha;
    alpha.FillObject()->SetStyle(sfBitmapList);
    alpha.SetImageIndex(2);
    EXPECT_TRUE(alpha.FillObject()->ListBitmap().isEmpty());
    alpha.SetImageList(list.get());
    TKitBitmap expected;
    item->CopyImage(2, expected);
    EXPECT_EQ(alpha.FillObject()->ListBitmap(), expected);

    alpha.SetImageIndex(3);  // not in the strip
    EXPECT_TRUE(alpha.FillObject()->ListBitmap().isEmpty());
    alpha.SetImageIndex(0);
    alpha.SetListIndex(1);  // no such sub-list
    EXPECT_TRUE(alpha.FillObject()->ListBitmap().isEmpty());

    // A change of the list is heard through the link.
    auto *second = new TKitImageListItem(list.get());
    second->SetWidth(2);
    second->SetHeight(2);
    second->AddImages(picture(2, 2));
    // Adding the second sub-list makes ListIndex 1 valid, and the alpha object picks up its image
    // 0 without being set again.
    list->Add(second);
    second->CopyImage(0, expected);
    EXPECT_EQ(alpha.FillObject()->ListBitmap(), expected);
    // Clearing the list empties the picture again.
    list->Clear();
    EXPECT_TRUE(alpha.FillObject()->ListBitmap().isEmpty());

    // The link ends when the list goes.
    list.reset();
    EXPECT_EQ(alpha.ImageList(), nullptr);
    alpha.SetImageIndex(1);
    EXPECT_TRUE(alpha.FillObject()->ListBitmap().isEmpty());
}

// The shared bitmap list from KitGlobalContainer is written not as ImageList but as an Internal
// property holding the list's signature text. Reading that back links the new object to the same
// global list and adds a link, so at least two objects are linked.
TEST(KitAlphaObject, AGlobalListTravelsAsItsSignature)
{
    TKitAlphaObject alpha;
    alpha.SetImageList(KitGlobalContainer()->BitmapList());
    const std::vector<TKitStreamProperty> props = KitWriteProperties(&alpha);
    EXPECT_EQ(findProperty(props, QStringLiteral("ImageList")), nullptr);
    const TKitStreamProperty *internal = findProperty(props, QStringLiteral("Internal"));
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->Value.Text, QStringLiteral("KITBML30"));

    TKitAlphaObject back;
    KitReadProperties(&back, props);
    EXPECT_EQ(back.ImageList(), KitGlobalContainer()->BitmapList());
    EXPECT_GE(KitGlobalContainer()->BitmapList()->LinkCount(), 2);
}

// Assign copies the list, indices, strength and fill settings into the copy's own fill object,
// firing OnChange once. The list then counts two links, one per alpha object. Assigning an effect
// object instead throws.
TEST(KitAlphaObject, AssignCopiesEverythingWithOneChange)
{
    TKitImageList list;
    TKitAlphaObject source;
    source.SetImageList(&list);
    source.SetImageIndex(3);
    source.SetListIndex(1);
    source.SetStrength(0.9f);
    source.FillObject()->SetStyle(sfBrush);
    source.FillObject()->Brush()->SetColor(clRed);

    TKitAlphaObject copy;
    int changes = 0;
    copy.OnChange = [&](TKitPersistent *) { ++changes; };
    copy.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.ImageList(), &list);
    EXPECT_EQ(copy.ImageIndex(), 3);
    EXPECT_EQ(copy.ListIndex(), 1);
    EXPECT_FLOAT_EQ(copy.Strength(), 0.9f);
    EXPECT_EQ(copy.FillObject()->Style(), sfBrush);
    EXPECT_EQ(copy.FillObject()->Brush()->Color(), clRed);
    EXPECT_NE(copy.FillObject(), source.FillObject());
    EXPECT_EQ(list.LinkCount(), 2);

    TKitBitmapEffectObject other;
    EXPECT_THROW(copy.Assign(&other), EKitConvertError);
}

// --- bitmap effect object

TEST(KitBitmapEffect, DefaultsSummaryAndSetters)
{
    // A fresh effect object reports {Disabled}, writes nothing and has no buffer. Clearing flags 0
    // to 5, setting brightness 0 and setting flag 6 to true must fire no OnChange.
    TKitBitmapEffectObject fx;
    EXPECT_EQ(fx.Summary(), QStringLiteral("{Disabled}"));
    EXPECT_TRUE(KitWriteProperties(&fx).empty());
    EXPECT_EQ(fx.Buffer(), nullptr);

    int changes = 0;
    fx.OnChange = [&](TKitPersistent *) { ++changes; };
    for (int i = 0; i < 6; ++i)
        fx.SetFlag(i, false);
    fx.SetBrightness(0);
    fx.SetFlag(6, true);
    EXPECT_EQ(changes, 0);

    // Each step fires exactly one change. The summary lists alpha first, then FV, FH, GS, INV and
    // B in that order; monochrome and buffering never appear in it.
    struct Step {
        std::function<void()> set;
        const char *summary;
    } steps[] = {
        {[&] { fx.SetFlipVertical(true); }, "{FV}"},
        {[&] { fx.SetFlipHorizontal(true); }, "{FV,FH}"},
        {[&] { fx.SetGrayScale(true); }, "{FV,FH,GS}"},
        {[&] { fx.SetInvert(true); }, "{FV,FH,GS,INV}"},
        {[&] { fx.SetBrightness(-20); }, "{FV,FH,GS,INV,B}"},
        {[&] { fx.AlphaBlend()->FillObject()->SetStyle(sfBrush); }, "{alpha,FV,FH,GS,INV,B}"},
        {[&] { fx.SetMonochrome(true); }, "{alpha,FV,FH,GS,INV,B}"},
        {[&] { fx.SetBuffered(true); }, "{alpha,FV,FH,GS,INV,B}"},
    };
    for (const Step &s : steps) {
        const int before = changes;
        s.set();
        EXPECT_EQ(changes, before + 1);
        EXPECT_EQ(fx.Summary(), QLatin1String(s.summary));
    }
    // Turning buffering on creates a buffer object, and turning it off removes it.
    EXPECT_NE(fx.Buffer(), nullptr);
    fx.SetBuffered(false);
    EXPECT_EQ(fx.Buffer(), nullptr);

    // The summary and Buffered both come back after a write and read.
    fx.SetBuffered(true);
    TKitBitmapEffectObject back;
    KitReadProperties(&back, KitWriteProperties(&fx));
    EXPECT_EQ(back.Summary(), fx.Summary());
    EXPECT_TRUE(back.Buffered());
    EXPECT_FALSE(back.Monochrome());  // not published
}

// With no effect set, Apply leaves 24-, 32- and 8-bit pictures unchanged.
TEST(KitBitmapEffect, WithEveryEffectOffThePictureStaysAsItIs)
{
    TKitBitmapEffectObject fx;
    for (TKitPixelFormat format : {TKitPixelFormat::pf24bit, TKitPixelFormat::pf32bit, TKitPixelFormat::pf8bit}) {
        TKitBitmap b = picture(5, 3, format);
        const TKitBitmap original = b;
        fx.Apply(b);
        EXPECT_EQ(b, original);
    }
}

// Each flag must give the same bitmap as its standalone routine run over the whole picture:
// FlipVertical matches MirrorHorizontal and FlipHorizontal matches MirrorVertical. With several
// flags set, Apply runs mirror, then invert, then brightness.
TEST(KitBitmapEffect, EachEffectDoesWhatItsRoutineDoes)
{
    const TKitBitmap original = picture(5, 4);
    const QRect all(0, 0, 5, 4);
    struct Case {
        const char *name;
        std::function<void(TKitBitmapEffectObject &)> set;
        std::function<void(TKitBitmap &)> expect;
    } cases[] = {
        {"FlipVertical mirrors left to right", [](auto &fx) { fx.SetFlipVertical(true); },
         [&](TKitBitmap &b) { MirrorHorizontal(b, all, b, {0, 0}); }},
        {"FlipHorizontal mirrors top to bottom", [](auto &fx) { fx.SetFlipHorizontal(true); },
         [&](TKitBitmap &b) { MirrorVertical(b, all, b, {0, 0}); }},
        {"GrayScale", [](auto &fx) { fx.SetGrayScale(true); }, [&](TKitBitmap &b) { GreyBitmap(b, all, b, {0, 0}); }},
        {"Invert", [](auto &fx) { fx.SetInvert(true); }, [&](TKitBitmap &b) { InvertBitmap(b, all, b, {0, 0}); }},
        {"Brightness", [](auto &fx) { fx.SetBrightness(40); },
         [&](TKitBitmap &b) { BrightenBitmap(b, all, b, 40, {0, 0}); }},
        {"in order: mirror, then invert, then brightness",
         [](auto &fx) {
             fx.SetFlipVertical(true);
             fx.SetInvert(true);
             fx.SetBrightness(-30);
         },
         [&](TKitBitmap &b) {
             MirrorHorizontal(b, all, b, {0, 0});
             InvertBitmap(b, all, b, {0, 0});
             BrightenBitmap(b, all, b, -30, {0, 0});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TKitBitmapEffectObject fx;
        c.set(fx);
        TKitBitmap got = original;
        fx.Apply(got);
        TKitBitmap want = original;
        c.expect(want);
        EXPECT_EQ(got, want);
    }

    // A 32-bit picture is processed as 24 bits.
    TKitBitmapEffectObject fx;
    // After inverting, the 32-bit picture must equal the inverted 24-bit picture built from the
    // same pixels.
    fx.SetInvert(true);
    TKitBitmap wide = picture(5, 4, TKitPixelFormat::pf32bit);
    fx.Apply(wide);
    TKitBitmap want = original;
    InvertBitmap(want, all, want, {0, 0});
    EXPECT_EQ(wide, want);

    // Monochrome: black and white only.
    TKitBitmapEffectObject mono;
    mono.SetMonochrome(true);
    TKitBitmap b = original;
    mono.Apply(b);
    // Every pixel must come out pure black or pure white.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_TRUE(b.pixel(x, y) == qRgb(0, 0, 0) || b.pixel(x, y) == qRgb(255, 255, 255));
}

TEST(KitBitmapEffect, TheBlendMixesTheFillInByStrength)
{
    struct Case {
        float strength;
        QRgb over;  // the picture's colour
        QRgb result;
    } cases[] = {
        {1.0f, qRgb(0, 0, 0), qRgb(255, 0, 0)},
        {0.0f, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {0.5f, qRgb(0, 0, 255), qRgb(128, 0, 127)},  // halves to the even neighbour
    };
    for (const Case &c : cases) {
        TKitBitmapEffectObject fx;
        fx.AlphaBlend()->FillObject()->SetStyle(sfBrush);
        fx.AlphaBlend()->FillObject()->Brush()->SetColor(clRed);
        fx.AlphaBlend()->SetStrength(c.strength);
        TKitBitmap b(4, 3);
        b.fill(c.over);
        fx.Apply(b);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(b.pixel(x, y), c.result) << c.strength << " at " << x << "," << y;
    }
}

// With Buffered set, the first Apply stores its result. Later calls copy that result into the
// given bitmap instead of processing it, until a setting changes or InvalidateBuffer is called.
TEST(KitBitmapEffect, ABufferedPictureIsProcessedOnce)
{
    TKitBitmapEffectObject fx;
    fx.SetInvert(true);
    fx.SetBuffered(true);
    const TKitBitmap first = picture(4, 4);
    TKitBitmap a = first;
    fx.Apply(a);
    EXPECT_TRUE(fx.BufferValid());

    // Another picture gets the buffered result: it is not processed again.
    TKitBitmap b(4, 4);
    // b starts black, yet comes back as the inverted first picture.
    fx.Apply(b);
    EXPECT_EQ(b, a);

    // Any change of a setting, and the control's own notice, process anew.
    for (const std::function<void()> &invalidate :
         std::initializer_list<std::function<void()>>{[&] { fx.SetBrightness(1); }, [&] { fx.InvalidateBuffer(); },
                                                      [&] { fx.AlphaBlend()->SetStrength(0.2f); }}) {
        // Each invalidation makes the next Apply process the black bitmap c. Brightness stays 1
        // from the first round on, so every round expects an invert followed by a brighten of 1. A
        // strength change on the alpha object counts even though no fill style is set.
        invalidate();
        EXPECT_FALSE(fx.BufferValid());
        TKitBitmap c(4, 4);
        fx.Apply(c);
        TKitBitmap want(4, 4);
        InvertBitmap(want, QRect(0, 0, 4, 4), want, {0, 0});
        BrightenBitmap(want, QRect(0, 0, 4, 4), want, 1, {0, 0});
        EXPECT_EQ(c, want);
    }
}

TEST(KitBitmapEffect, ApplyRectWorksOnTheDestinationArea)
{
    const TKitBitmap source = picture(8, 6);
    TKitBitmap dest(5, 4);
    dest.fill(qRgb(1, 2, 3));
    TKitBitmapEffectObject fx;
    fx.SetInvert(true);
    fx.SetMonochrome(true);  // not used here
    // The source area is KitRect(2, 1, 6, 4), a 4 × 3 block read as left, top, right, bottom, as
    // the expected copy shows. It lands at the destination's origin, and only KitRect(1, 1, 3, 3),
    // the 2 × 2 block at (1, 1), is inverted. The rest of the destination keeps its fill.
    fx.ApplyRect(source, KitRect(2, 1, 6, 4), KitRect(1, 1, 3, 3), dest);

    TKitBitmap want(5, 4);
    want.fill(qRgb(1, 2, 3));
    KitCopyBitmapArea(source, 2, 1, 4, 3, want, 0, 0);
    InvertBitmap(want, QRect(1, 1, 2, 2), want, {1, 1});
    EXPECT_EQ(dest, want);
}

// Assign copies the published settings (flips, grey, brightness, buffering and the alpha blend's
// fill) with one OnChange. It creates a buffer because Buffered is copied, and leaves Monochrome
// off. Assigning an alpha object throws.
TEST(KitBitmapEffect, AssignCopiesThePublishedSettings)
{
    TKitBitmapEffectObject source;
    source.SetFlipHorizontal(true);
    source.SetGrayScale(true);
    source.SetBuffered(true);
    source.SetMonochrome(true);
    source.SetBrightness(-7);
    source.AlphaBlend()->FillObject()->SetStyle(sfGradient);

    TKitBitmapEffectObject copy;
    int changes = 0;
    copy.OnChange = [&](TKitPersistent *) { ++changes; };
    copy.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.Summary(), QStringLiteral("{alpha,FH,GS,B}"));
    EXPECT_TRUE(copy.Buffered());
    EXPECT_NE(copy.Buffer(), nullptr);
    EXPECT_FALSE(copy.Monochrome());
    EXPECT_THROW(copy.Assign(source.AlphaBlend()), EKitConvertError);
}

} // namespace
