// The control bases and the panels built on them: frames, the children's
// area, the size grip, moving and sizing by mouse, transparency and the
// update counter.

#include "KitDrawTest.h"
#include "KitMouseTest.h"
#include "PaintLog.h"

#include "uikit/KitGlobalLists.h"
#include "uikit/KitPanels.h"
#include "uikit/KitStreaming.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using KitDrawTest::At;

namespace {

// A shown 300 × 200 window holding one 100 × 60 panel at (50, 40).
struct PanelWindow {
    // form is declared before panel, so it exists when panel is created with it as parent; the
    // panel then dies with the form.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TKitSimplePanel *panel = new TKitSimplePanel(form.get());
    PanelWindow()
    {
        form->resize(300, 200);
        panel->setGeometry(50, 40, 100, 60);
        form->show();
        // Lets the show and the first paint run, so grabs and mouse tests see a laid-out window.
        QApplication::processEvents();
    }
};

} // namespace

TEST(KitPanels, TheChildrensAreaFollowsTheFrame)
{
    TKitSimplePanel panel;
    panel.resize(100, 60);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_EQ(panel.contentsRect(), QRect(0, 0, 100, 60));

    // The frame's width is taken off each side of contentsRect: one line gives an inset of 1, and
    // the lowered style gives 2.
    panel.Bevel()->SetMode(bmStandard);  // one sunken line
    EXPECT_EQ(panel.contentsRect(), QRect(1, 1, 98, 58));
    panel.Bevel()->SetStandardStyle(lsLowered);
    EXPECT_EQ(panel.contentsRect(), QRect(2, 2, 96, 56));

    // The window border: two pixels with Ctl3D, one without.
    panel.Bevel()->SetMode(bmWindows);
    EXPECT_EQ(panel.contentsRect(), QRect(2, 2, 96, 56));
    panel.SetCtl3D(false);
    panel.Bevel()->SetBorderInnerWidth(1);  // any change of the frame
    // Ctl3D is read again only when the frame changes, so the width falls to 1 after this call.
    EXPECT_EQ(panel.WindowBorderWidth(), 1);
    EXPECT_EQ(panel.contentsRect(), QRect(1, 1, 98, 58));

    // The grip takes 16 px off the bottom.
    panel.Bevel()->SetMode(bmCustom);
    panel.Bevel()->SetBorderInnerWidth(0);
    // With no frame, the grip leaves 60 - 16 = 44 px of height.
    panel.SetSizeGrip(true);
    EXPECT_EQ(panel.contentsRect(), QRect(0, 0, 100, 44));
}

TEST(KitPanels, APanelWithoutFrameDrawsOnlyItsBackground)
{
    PanelWindow w;
    const QImage img = w.panel->grab().toImage();
    EXPECT_TRUE(KitDrawTest::AllOf(img, 0, 0, 100, 60, clBtnFace));

    w.panel->Bevel()->SetMode(bmStandard);
    const QImage framed = w.panel->grab().toImage();
    // The dark line is on the left and top and the light one on the right and bottom, so the frame
    // looks sunken.
    EXPECT_EQ(At(framed, 0, 30), KitColorToRGB(clBtnShadow));
    EXPECT_EQ(At(framed, 50, 0), KitColorToRGB(clBtnShadow));
    EXPECT_EQ(At(framed, 99, 30), KitColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(framed, 50, 59), KitColorToRGB(clBtnHighlight));
    EXPECT_TRUE(KitDrawTest::AllOf(framed, 1, 1, 99, 59, clBtnFace));
}

TEST(KitPanels, TheGripSitsInTheLowerRightCorner)
{
    PanelWindow w;
    w.panel->SetSizeGrip(true);
    // The grip covers the 17 × 17 square from (83, 43) to the corner at (100, 60).
    EXPECT_EQ(w.panel->SizeGripRect(), KitRect(83, 43, 100, 60));
    const QImage img = w.panel->grab().toImage();
    // The first white groove starts two pixels left of the corner, 13 up.
    EXPECT_EQ(At(img, 98, 47), KitColorToRGB(clWhite));
    EXPECT_EQ(At(img, 98, 48), KitColorToRGB(clBtnShadow));
    EXPECT_EQ(At(img, 80, 30), KitColorToRGB(clBtnFace));
}

TEST(KitPanels, HitTestAnswersWhatTheMouseMayDo)
{
    TKitSimplePanel panel;
    panel.resize(100, 60);
    const QPoint inside(50, 30), right(98, 30), bottom(50, 58), corner(98, 58), topLeft(1, 1);
    EXPECT_EQ(panel.HitTest(inside), HTCLIENT);
    EXPECT_EQ(panel.HitTest(right), HTCLIENT);

    panel.SetAllowSizing(true);
    const struct {
        QPoint at;
        int code;
    } sizing[] = {{inside, HTNOWHERE}, {right, HTRIGHT},   {bottom, HTBOTTOM},   {corner, HTBOTTOMRIGHT},
                  {topLeft, HTTOPLEFT}, {{1, 30}, HTLEFT}, {{50, 1}, HTTOP},     {{98, 1}, HTTOPRIGHT},
                  {{1, 58}, HTBOTTOMLEFT}, {{95, 30}, HTNOWHERE}};
    for (const auto &c : sizing) {
        // HTNOWHERE in the table marks spots outside any sizing zone; HitTest reports HTCLIENT
        // there, for example at (95, 30), which is just inside the right zone.
        const int expected = c.code == HTNOWHERE ? HTCLIENT : c.code;
        EXPECT_EQ(panel.HitTest(c.at), expected) << c.at.x() << "," << c.at.y();
    }
    // The grip's area is the sizing corner, not only the border.
    panel.SetSizeGrip(true);
    // (86, 46) is past the border zones but inside the grip's square, so it still counts as the
    // sizing corner.
    EXPECT_EQ(panel.HitTest(QPoint(86, 46)), HTBOTTOMRIGHT);

    panel.SetAllowMoving(true);
    EXPECT_EQ(panel.HitTest(inside), HTCAPTION);
    EXPECT_EQ(panel.HitTest(right), HTRIGHT);
    panel.SetMoveOnlyOverEmptyArea(true);
    auto *child = new QWidget(&panel);
    child->setGeometry(40, 20, 20, 20);
    // The child covers (40, 20) to (60, 40), so (50, 30) lies over it and cannot move the panel,
    // while (20, 20) is empty and can.
    EXPECT_EQ(panel.HitTest(inside), HTCLIENT);
    EXPECT_EQ(panel.HitTest(QPoint(20, 20)), HTCAPTION);

    // A locked control ignores both moving and sizing, including the zones it would size from.
    panel.SetControlLocked(true);
    EXPECT_EQ(panel.HitTest(right), HTCLIENT);
    EXPECT_EQ(panel.HitTest(QPoint(20, 20)), HTCLIENT);
}

TEST(KitPanels, APanelMovesAndSizesByMouse)
{
    PanelWindow w;
    w.panel->SetAllowSizing(true);
    KitMouseTest::Press(w.panel, QPoint(98, 30));
    KitMouseTest::Drag(w.panel, QPoint(118, 30));
    KitMouseTest::Release(w.panel, QPoint(118, 30));
    // Dragging the right edge 20 px to the right widens the panel from 100 to 120 and leaves its
    // position alone.
    EXPECT_EQ(w.panel->geometry(), QRect(50, 40, 120, 60));

    w.panel->SetAllowSizing(false);
    w.panel->SetAllowMoving(true);
    int moves = 0;
    w.panel->OnMove = [&](TKitPersistent *) { ++moves; };
    // (The panel moves under the mouse: one move, one release there.)
    KitMouseTest::Press(w.panel, QPoint(50, 30));
    KitMouseTest::Drag(w.panel, QPoint(70, 35));
    // The drag moves the panel by (20, 5), from (50, 40) to (70, 45). Because the panel has moved,
    // the release falls on the same local point, and OnMove fires once.
    KitMouseTest::Release(w.panel, QPoint(50, 30));
    EXPECT_EQ(w.panel->geometry(), QRect(70, 45, 120, 60));
    EXPECT_EQ(moves, 1);

    w.panel->SetControlLocked(true);
    KitMouseTest::Press(w.panel, QPoint(50, 30));
    KitMouseTest::Drag(w.panel, QPoint(90, 30));
    KitMouseTest::Release(w.panel, QPoint(90, 30));
    // Locked, the same drag leaves the geometry unchanged.
    EXPECT_EQ(w.panel->geometry(), QRect(70, 45, 120, 60));
}

TEST(KitPanels, ATransparentPanelShowsItsParent)
{
    PanelWindow w;
    w.form->setAutoFillBackground(true);
    QPalette pal = w.form->palette();
    pal.setColor(QPalette::Window, Qt::red);
    w.form->setPalette(pal);
    w.panel->SetTransparent(true);
    // Without opaque painting, the form's red fill shows at (100, 70), which lies inside the
    // panel's area from (50, 40) to (150, 100).
    EXPECT_FALSE(w.panel->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage img = w.form->grab().toImage();
    EXPECT_EQ(At(img, 100, 70), KitColorToRGB(clRed));
    w.panel->SetTransparent(false);
    EXPECT_TRUE(w.panel->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(At(w.form->grab().toImage(), 100, 70), KitColorToRGB(clBtnFace));
}

TEST(KitPanels, TheUpdateCounterHoldsChangesBack)
{
    PanelWindow w;
    PaintLog counter(w.panel);
    w.panel->BeginUpdate();
    w.panel->SetColor(clYellow);
    w.panel->SetColor(clAqua);
    QApplication::processEvents();
    // Both colour changes happen inside the bracket, so no paint reaches the event loop until
    // EndUpdate(true), which brings one paint with the last colour.
    EXPECT_EQ(counter.count(), 0);
    w.panel->EndUpdate(true);
    QApplication::processEvents();
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(At(w.panel->grab().toImage(), 50, 30), KitColorToRGB(clAqua));
}

TEST(KitPanels, AnOpaqueGraphicControlPaintsAtOnce)
{
    QWidget form;
    form.resize(100, 100);
    auto *opaque = new TKitGraphicControl(&form);
    opaque->SetTransparent(false);
    auto *seeThrough = new TKitGraphicControl(&form);
    seeThrough->move(50, 50);
    form.show();
    QApplication::processEvents();
    PaintLog a(opaque), b(seeThrough);

    opaque->InvalidateControl();
    seeThrough->InvalidateControl();
    // InvalidateControl repaints an opaque control at once, while a see-through one waits for the
    // event loop.
    EXPECT_EQ(a.count(), 1);  // no event loop needed
    EXPECT_EQ(b.count(), 0);
    QApplication::processEvents();
    EXPECT_EQ(b.count(), 1);

    opaque->BeginUpdate();
    opaque->Bevel()->SetMode(bmStandard);
    // Inside the bracket, the frame change does not repaint; EndUpdate(true) repaints at once,
    // with no event loop.
    EXPECT_EQ(a.count(), 1);
    opaque->EndUpdate(true);
    EXPECT_EQ(a.count(), 2);
}

TEST(KitPanels, TheImageListLinkIsStoredForGlobalListsAndClearedWhenAListGoes)
{
    TKitSimplePanel panel;
    panel.SetImageList(KitGlobalContainer()->ImageList());
    const auto stored = KitWriteProperties(&panel);
    const auto internal = std::find_if(stored.begin(), stored.end(), [](const TKitStreamProperty &p) {
        return p.Name == QStringLiteral("Internal");
    });
    ASSERT_NE(internal, stored.end());
    // A global image list is written as its name under Internal, and reading that name links the
    // copy to the same list.
    EXPECT_EQ(internal->Value.Text, QStringLiteral("KITIML30"));
    TKitSimplePanel copy;
    KitReadProperties(&copy, stored);
    EXPECT_EQ(copy.ImageList(), KitGlobalContainer()->ImageList());

    // A list of the program's own is not stored, and its end unlinks it.
    TKitGraphicControl label;
    auto *own = new TKitImageList;
    label.SetImageList(own);
    EXPECT_EQ(label.ImageList(), own);
    for (const TKitStreamProperty &p : KitWriteProperties(&label))
        EXPECT_NE(p.Name, QStringLiteral("Internal"));
    // Deleting the program's own list clears the link in every control that used it.
    delete own;
    EXPECT_EQ(label.ImageList(), nullptr);
}
