/*
 * Tests how controls find the background they paint over: each control walks up its parents to a
 * background component on its form. Control stands in for a control base and forwards every
 * interface call to the free helpers. Background is the form's component: it is its own provider
 * and counts its updates. Transparency, the mapping of points and the forwarding of updates all go
 * through the same parent chain. NotifyBackgroundChildren passes a change down through the
 * controls that carry the interface. FrameHitTest sorts a point into the nine regions of a frame.
 */
#include "uikit/KitBackground.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A control that implements the interface the way the control bases do:
// its background is its provider's when it shows one.
class Control : public QWidget, public IKitBackground
{
public:
    // The transparent flag is what IsTransparentSet reports. The helpers decide whether it counts.
    explicit Control(QWidget *parent, bool transparent = false) : QWidget(parent), transparent_(transparent) {}
    IKitBackground *GetBackground() override
    {
        // A control has a background only while it is transparent on one, and then it is the
        // provider found above it.
        return IsBackgroundActive() ? FindBackgroundProvider(this) : nullptr;
    }
    bool IsBackgroundActive() override { return IsTransparentOnBackground(this); }
    const QImage *GetBackBitmap() override { return nullptr; }
    bool IsTransparentSet() override { return transparent_; }
    // Points are mapped by the helper, which adds the parents' offsets up to the form.
    QPoint BackgroundOffset(const QPoint &p) override { return MapToBackground(this, p); }
    // Returns whatever the provider's update returns, so the tests can see whether the call
    // reached it.
    int BackgroundUpdate() override { return ForwardBackgroundUpdate(this); }
    void BackgroundChanged() override
    {
        ++changes;
        // Counts the change, then passes it on to its own children. This is how a change reaches
        // grandchildren.
        NotifyBackgroundChildren(this, this);
    }
    // QList::value gives nullptr for an index out of range.
    QObject *GetChild(int i) override { return children().value(i); }
    int ChildCount() override { return int(children().size()); }
    int changes = 0;

private:
    bool transparent_;
};

// A form's background component: always active, it is its own provider.
class Background : public QObject, public IKitBackground
{
public:
    explicit Background(QObject *parent, bool active) : QObject(parent), active_(active) {}
    IKitBackground *GetBackground() override { return this; }
    bool IsBackgroundActive() override { return active_; }
    const QImage *GetBackBitmap() override { return nullptr; }
    bool IsTransparentSet() override { return true; }
    QPoint BackgroundOffset(const QPoint &p) override { return p; }
    // Each forwarded update raises the count, so the value returned is how many have arrived.
    int BackgroundUpdate() override { return ++updates; }
    void BackgroundChanged() override {}
    QObject *GetChild(int) override { return nullptr; }
    int ChildCount() override { return 0; }
    int updates = 0;

private:
    bool active_;
};

TEST(KitBackground, WindowWithoutBackgroundComponent)
{
    QWidget form;
    auto *c = new Control(&form, true);
    EXPECT_EQ(FindFormBackground(&form), nullptr);
    // With no component on the form, no control counts as transparent, whatever its own flag says.
    EXPECT_FALSE(IsTransparentOnBackground(c));
    EXPECT_EQ(FindBackgroundProvider(c), nullptr);
    EXPECT_EQ(MapToBackground(c, QPoint(3, 4)), QPoint(3, 4));
    // With no provider, a forwarded update yields 0.
    EXPECT_EQ(ForwardBackgroundUpdate(c), 0);
    // A null object and a widget without the interface both give nullptr.
    EXPECT_EQ(SupportsInterface(nullptr), nullptr);
    EXPECT_EQ(SupportsInterface(&form), nullptr);
}

TEST(KitBackground, ChainThroughParentsToTheFormsComponent)
{
    QWidget form;
    auto *panel = new Control(&form, false);  // its switch does not matter under the form
    panel->move(10, 20);
    auto *bg = new Background(&form, true);
    auto *label = new Control(panel, true);
    label->move(3, 4);
    auto *opaque = new Control(panel, false);

    EXPECT_EQ(FindFormBackground(&form), bg);
    // In this layout the panel sits right on the form and counts as transparent even though its
    // own flag is off. The label, one level down, needs its own flag set.
    EXPECT_TRUE(IsTransparentOnBackground(panel));
    EXPECT_TRUE(IsTransparentOnBackground(label));
    // The opaque control shares the label's parent, but its flag is off, so it gets no background.
    EXPECT_FALSE(IsTransparentOnBackground(opaque));
    EXPECT_EQ(FindBackgroundProvider(label), bg);
    EXPECT_EQ(label->GetBackground(), bg);
    EXPECT_EQ(opaque->GetBackground(), nullptr);
    // (1, 1) of the label is (3 + 10 + 1, 4 + 20 + 1) on the background.
    EXPECT_EQ(MapToBackground(label, QPoint(1, 1)), QPoint(14, 25));
    // The label's update reaches bg and returns the count, 1. The opaque control's update returns
    // 0 and does not reach bg, so the count stays 1.
    EXPECT_EQ(ForwardBackgroundUpdate(label), 1);
    EXPECT_EQ(ForwardBackgroundUpdate(opaque), 0);
    EXPECT_EQ(bg->updates, 1);

    // An inactive background component makes nobody transparent.
    QWidget form2;
    // A component that is there but inactive counts as no component for transparency.
    new Background(&form2, false);
    auto *c = new Control(&form2, true);
    EXPECT_FALSE(IsTransparentOnBackground(c));
}

TEST(KitBackground, ChangesReachChildrenButNotTheSender)
{
    QWidget form;
    auto *panel = new Control(&form);
    auto *a = new Control(panel);
    auto *b = new Control(panel);
    auto *inner = new Control(b);
    new QWidget(panel);  // no interface: skipped
    // The change comes from the panel. Its children get it except a, and b passes it on to inner
    // through its own BackgroundChanged.
    NotifyBackgroundChildren(a, panel);
    EXPECT_EQ(a->changes, 0);
    EXPECT_EQ(b->changes, 1);
    // The plain QWidget child has no interface and is passed over without error.
    EXPECT_EQ(inner->changes, 1);  // passed on by b
    // The panel counts its own change and notifies all its children. Each of a, b and inner gains
    // one.
    panel->BackgroundChanged();
    EXPECT_EQ(panel->changes, 1);
    EXPECT_EQ(a->changes, 1);
    EXPECT_EQ(b->changes, 2);
    // Without an interface on the sender, the control's own children.
    QObject plain;
    // The plain object has no interface, so b's own children are walked instead: inner goes from 2
    // to 3.
    NotifyBackgroundChildren(b, &plain);
    EXPECT_EQ(inner->changes, 3);
}

TEST(KitBackground, FrameHitTestGrid)
{
    const TKitRect r = KitRect(10, 20, 50, 40);
    // Width 0 puts the inner edges on the rectangle itself. Width 3 moves them 3 pixels in, to 13,
    // 23, 47 and 37.
    for (int width : {0, 3}) {
        const int il = 10 + width, it = 20 + width, ir = 50 - width, ib = 40 - width;
        for (int y = 15; y <= 45; ++y)
            for (int x = 5; x <= 55; ++x) {
                // A column is right only strictly past the inner right edge and left only strictly
                // before the inner left edge. With width 3, x = 47 is still the middle and x = 48
                // is right.
                const int col = x > ir ? 2 : x < il ? 0 : 1;
                const int row = y > ib ? 2 : y < it ? 0 : 1;
                static const int codes[3][3] = {{HTTOPLEFT, HTTOP, HTTOPRIGHT},
                                                {HTLEFT, HTNOWHERE, HTRIGHT},
                                                {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}};
                // The grid runs 5 pixels past the rectangle on each side. Points outside it get
                // the nearest region's code, not HTNOWHERE.
                ASSERT_EQ(FrameHitTest(QPoint(x, y), r, quint8(width)), codes[row][col]) << x << "," << y;
            }
    }
    // Spot values: the corners' and sides' codes.
    EXPECT_EQ(FrameHitTest(QPoint(11, 21), r, 3), 13);
    // (30, 21): y = 21 lies above the inner top of 23 and x is in the middle, so the point is
    // HTTOP, 12.
    EXPECT_EQ(FrameHitTest(QPoint(30, 21), r, 3), 12);
    EXPECT_EQ(FrameHitTest(QPoint(49, 21), r, 3), 14);
    EXPECT_EQ(FrameHitTest(QPoint(11, 30), r, 3), 10);
    EXPECT_EQ(FrameHitTest(QPoint(30, 30), r, 3), 0);
    EXPECT_EQ(FrameHitTest(QPoint(49, 30), r, 3), 11);
    EXPECT_EQ(FrameHitTest(QPoint(11, 39), r, 3), 16);
    EXPECT_EQ(FrameHitTest(QPoint(30, 39), r, 3), 15);
    EXPECT_EQ(FrameHitTest(QPoint(49, 39), r, 3), 17);
    EXPECT_EQ(FrameHitTest(QPoint(30, 30), r, 0), 0);
    // x = 9 lies left of the rectangle, so the point is a left-edge hit even with a frame width of
    // 0.
    EXPECT_EQ(FrameHitTest(QPoint(9, 30), r, 0), HTLEFT);
}

} // namespace
