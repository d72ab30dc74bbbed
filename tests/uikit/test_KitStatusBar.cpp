#include "KitDrawTest.h"
#include "KitMouseTest.h"
#include "PaintLog.h"

#include "uikit/KitInformationLabel.h"
#include "uikit/KitStatusBar.h"
#include "uikit/KitStreaming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using KitDrawTest::At;

namespace {

// A 400 × 100 window with the bar along its bottom: panels of 80 (centred)
// and 150 pixels, then a last one of 60 that stretches.
struct BarWindow {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    TKitStatusBar *bar = new TKitStatusBar(form.get());
    PaintLog log;

    explicit BarWindow(int panels = 3)
    {
        form->resize(400, 100);
        auto *l = new QVBoxLayout(form.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->addStretch(1);
        l->addWidget(bar);
        bar->SetOldStyle(false);
        const int sizes[] = {80, 150, 60, 40};
        for (int i = 0; i < panels; ++i) {
            TKitStatusPanel *p = bar->Panels()->Add();
            p->SetSize(sizes[i]);
            p->SetText(QStringLiteral("P%1").arg(i));
        }
        bar->Panels()->GetItem(0)->SetAlignment(agCenter);
        form->show();
        QApplication::processEvents();
        bar->installEventFilter(&log);
    }
    QImage image() const { return bar->grab().toImage(); }
    // Runs the pending paints and returns their rectangles.
    QList<QRect> paints()
    {
        log.rects.clear();
        QApplication::processEvents();
        return log.rects;
    }
};

} // namespace

TEST(KitStatusBar, ANewBarHasItsDesignValues)
{
    TKitStatusBar bar;
    EXPECT_EQ(bar.height(), 19);
    EXPECT_TRUE(bar.SizeGrip());
    EXPECT_TRUE(bar.OldStyle());
    EXPECT_TRUE(bar.AutoSizeLastPanel());
    EXPECT_EQ(bar.ControlGap(), 3);
    EXPECT_EQ(bar.Alignment(), agTopLeft);
    TKitStatusPanel *p = bar.Panels()->Add();
    EXPECT_EQ(p->Size(), 50);
    EXPECT_EQ(p->Left(), 3);
    EXPECT_EQ(p->Style(), spText);
    EXPECT_EQ(p->Bevel()->Mode(), bmStandard);
    EXPECT_EQ(p->HostedPanel(), nullptr);
    // The grip keeps the laid-out children 12 px away from the right edge.
    bar.resize(200, 19);
    EXPECT_EQ(bar.contentsRect().right(), 200 - 12 - 1);
}

TEST(KitStatusBar, PanelsAreLaidOutFromTheLeftWithTheirGaps)
{
    BarWindow w;
    const TKitRect area = w.bar->StoredPanelArea();
    EXPECT_EQ(area, KitRect(0, 0, 400, 19));
    EXPECT_EQ(w.bar->PanelRect(0, area), KitRect(3, 0, 83, 19));
    EXPECT_EQ(w.bar->PanelRect(1, area), KitRect(86, 0, 236, 19));
    // The last one stretches to the right edge ...
    EXPECT_EQ(w.bar->PanelRect(2, area), KitRect(239, 0, 400, 19));
    // ... but never shrinks below its size.
    w.form->resize(250, 100);
    QApplication::processEvents();
    EXPECT_EQ(w.bar->PanelRect(2, w.bar->StoredPanelArea()), KitRect(239, 0, 299, 19));
    w.bar->SetAutoSizeLastPanel(false);
    w.form->resize(400, 100);
    QApplication::processEvents();
    EXPECT_EQ(w.bar->PanelRect(2, w.bar->StoredPanelArea()), KitRect(239, 0, 299, 19));
}

TEST(KitStatusBar, PanelEdgesAndGripArePaintedAtTheirPlaces)
{
    BarWindow w;
    const QImage img = w.image();
    const TKitColor shadow = KitColorToRGB(clBtnShadow), light = KitColorToRGB(clBtnHighlight),
                    face = KitColorToRGB(clBtnFace);
    // Panel 0 spans x 3..82: a one-pixel sunken frame.
    EXPECT_EQ(At(img, 3, 9), shadow);
    EXPECT_EQ(At(img, 40, 0), shadow);
    EXPECT_EQ(At(img, 82, 9), light);
    EXPECT_EQ(At(img, 40, 18), light);
    // The gaps show the bar's face.
    EXPECT_EQ(At(img, 1, 9), face);
    EXPECT_EQ(At(img, 84, 9), face);
    EXPECT_EQ(At(img, 237, 9), face);
    // Panel 1 starts at 86, panel 2 at 239.
    EXPECT_EQ(At(img, 86, 9), shadow);
    EXPECT_EQ(At(img, 235, 9), light);
    EXPECT_EQ(At(img, 239, 9), shadow);

    // The grip at the area's corner (R, B) = (400, 19).
    const int R = 400, B = 19;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 12 - 4 * k; ++i)
            EXPECT_EQ(At(img, R - 2 - i, B - 13 + 4 * k + i), KitColorToRGB(clWhite)) << k << " " << i;
        // The shadow stroke is two pixels high.
        for (int i = 0; i < 10 - 4 * k; ++i) {
            EXPECT_EQ(At(img, R - 2 - i, B - 12 + 4 * k + i), shadow) << k << " " << i;
            EXPECT_EQ(At(img, R - 2 - i, B - 11 + 4 * k + i), shadow) << k << " " << i;
        }
    }
    // The face stroke runs below the shadow; the right column stays face.
    EXPECT_EQ(At(img, R - 1, B - 11), face);
    EXPECT_EQ(At(img, R - 5, B - 7), face);
    EXPECT_EQ(At(img, R - 1, B - 12), face);
}

TEST(KitStatusBar, TheCentredTextSitsInTheMiddleOfItsPanel)
{
    BarWindow w;
    w.bar->Panels()->GetItem(0)->SetText(QStringLiteral("WWW"));
    const QImage img = w.image();
    // Ink columns of panel 0's inside (x 4..81).
    int first = -1, last = -1;
    for (int x = 4; x < 82; ++x)
        for (int y = 1; y < 18; ++y)
            if (At(img, x, y) != KitColorToRGB(clBtnFace)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    ASSERT_GE(first, 0);
    const int leftRoom = first - 4, rightRoom = 81 - last;
    EXPECT_LE(std::abs(leftRoom - rightRoom), 3) << first << ".." << last;
}

TEST(KitStatusBar, AMaximisedWindowHidesTheGrip)
{
    BarWindow w;
    ASSERT_TRUE(w.bar->GripShown());
    w.form->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_FALSE(w.bar->GripShown());
    EXPECT_TRUE(w.bar->SizeGripRect().IsEmpty());
    const QImage img = w.image();
    const int R = img.width(), B = 19;
    EXPECT_NE(At(img, R - 2, B - 13), KitColorToRGB(clWhite));
    // A bar that is its own window has no form to size.
    TKitStatusBar alone;
    alone.SetOldStyle(false);
    EXPECT_FALSE(alone.GripShown());
}

TEST(KitStatusBar, SameTextPaintsNothingAndAnotherTextOnlyItsPanel)
{
    BarWindow w;
    ASSERT_TRUE(w.paints().isEmpty());

    w.bar->Panels()->GetItem(1)->SetText(QStringLiteral("P1"));
    EXPECT_TRUE(w.paints().isEmpty());

    // A left-aligned text: the part of its panel the new text changes.
    w.bar->Panels()->GetItem(1)->SetText(QStringLiteral("Zeile:4, Spalte:2"));
    const QList<QRect> text = w.paints();
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(QRect(86, 0, 150, 19).contains(text.front())) << text.front().x() << " " << text.front().width();
    EXPECT_EQ(w.bar->Panels()->GetItem(1)->Text(), QStringLiteral("Zeile:4, Spalte:2"));

    w.bar->Panels()->GetItem(0)->SetText(QStringLiteral("Neu"));
    EXPECT_EQ(w.paints(), QList<QRect>{QRect(3, 0, 80, 19)});

    // The last panel may stretch: the whole bar.
    w.bar->Panels()->GetItem(2)->SetText(QStringLiteral("x"));
    EXPECT_EQ(w.paints(), QList<QRect>{w.bar->rect()});

    // A size changes the layout: the whole bar as well.
    w.bar->Panels()->GetItem(0)->SetSize(90);
    EXPECT_EQ(w.paints(), QList<QRect>{w.bar->rect()});
}

TEST(KitStatusBar, ACaretPanelRepaintedPerKeyShowsDrawTextsPixels)
{
    // The caret panel gets a new text per typed key.  Left-aligned, only
    // the columns where the new text's picture differs from the old one's
    // are painted again; what the window then shows is still a full paint
    // of the bar, its text drawText's pixels at the measured place inside
    // the panel's frame.
    BarWindow w;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    TKitStatusPanel *caret = w.bar->Panels()->GetItem(1);
    caret->SetFont(font);
    w.paints();
    auto shown = [&] {
        return QApplication::primaryScreen()->grabWindow(w.form->winId()).toImage().copy(w.bar->geometry());
    };
    const QRect panel(86, 0, 150, 19);
    const TKitRect inner = caret->Bevel()->ClientRect(w.bar->PanelRect(1, w.bar->StoredPanelArea()));
    const QStringList texts{QStringLiteral("Zeile: 1, Spalte: 1"),   QStringLiteral("Zeile: 1, Spalte: 2"),
                            QStringLiteral("Zeile: 1, Spalte: 12"),  QStringLiteral("Zeile: 9, Spalte: 12"),
                            QStringLiteral("Zeile: 10, Spalte: 12"), QStringLiteral("Zeile: 10, Spalte: 1"),
                            QStringLiteral("Zeile: 600013, Spalte: 1234"),
                            QString(),
                            QStringLiteral("Geändert: Überschreiben"),
                            QStringLiteral("Geändert: Einfügen"),
                            QStringLiteral("Zeile: 23, Spalte: 61"),
                            QStringLiteral("Zeile: 23, Spalte: 62")};
    for (const TKitAlignment alignment : {agTopLeft, agCenterLeft, agCenter, agCenterRight}) {
        caret->SetAlignment(alignment);
        caret->SetText(QString());
        w.paints();
        const QImage empty = w.image();
        for (const QString &text : texts) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(text).arg(alignment).toStdString());
            caret->SetText(text);
            const QList<QRect> painted = w.paints();
            if (alignment % 3 == 0) {
                ASSERT_LE(painted.size(), 1);
                if (!painted.isEmpty()) {
                    EXPECT_TRUE(panel.contains(painted.front()));
                }
            } else {
                EXPECT_EQ(painted, QList<QRect>{panel});
            }
            const QImage full = w.image();
            EXPECT_EQ(shown().convertToFormat(full.format()), full);
            if (text.isEmpty())
                continue;

            QImage expected = empty.convertToFormat(QImage::Format_RGB32);
            QFont effective = font;
            effective.setStyleStrategy(QFont::NoAntialias);
            KitDrawTest::DrawTextAsQPainterDoes(&expected, effective, text, inner, KitAlignmentTextFlags(alignment),
                                                KitColorToQColor(clWindowText));
            EXPECT_EQ(full.convertToFormat(QImage::Format_RGB32), expected);
        }
        // Typing at the end of a line: the last digit's columns alone.
        if (alignment == agTopLeft) {
            caret->SetText(QStringLiteral("Zeile: 23, Spalte: 63"));
            const QList<QRect> painted = w.paints();
            ASSERT_EQ(painted.size(), 1);
            EXPECT_LT(painted.front().width(), 20);
            EXPECT_GT(painted.front().left(), panel.left() + 60);
        }
    }
    // Two texts before the next paint: what changed since the picture shown.
    caret->SetAlignment(agTopLeft);
    caret->SetText(QStringLiteral("Zeile: 5, Spalte: 7"));
    w.paints();
    caret->SetText(QStringLiteral("Zeile: 5, Spalte: 8"));
    caret->SetText(QStringLiteral("Zeile: 57, Spalte: 8"));
    w.paints();
    const QImage full = w.image();
    EXPECT_EQ(shown().convertToFormat(full.format()), full);
}

// With a pace, a text after a quiet spell shows at once; the texts that
// follow within the pace change at once but show together once it has
// passed, as one repaint of the columns they changed, and the window then
// shows the last text as a full paint would.
TEST(KitStatusBar, TextsInQuickSuccessionShowAtTheirPace)
{
    BarWindow w;
    auto shown = [&] {
        return QApplication::primaryScreen()->grabWindow(w.form->winId()).toImage().copy(w.bar->geometry());
    };
    TKitStatusPanel *caret = w.bar->Panels()->GetItem(1);
    w.bar->SetTextRepaintPace(200);
    EXPECT_EQ(w.bar->TextRepaintPace(), 200);

    // From before the text that shows at once: the ones after it wait at
    // least the pace from here.
    QElapsedTimer t;
    t.start();
    caret->SetText(QStringLiteral("Zeile: 1, Spalte: 1"));
    EXPECT_EQ(w.paints().size(), 1);
    EXPECT_FALSE(w.bar->TextRepaintPending());

    for (const char *text : {"Zeile: 1, Spalte: 2", "Zeile: 1, Spalte: 3", "Zeile: 17, Spalte: 3"}) {
        caret->SetText(QString::fromLatin1(text));
        EXPECT_EQ(caret->Text(), QString::fromLatin1(text));
        if (t.elapsed() < 150) {
            EXPECT_TRUE(w.paints().isEmpty()) << text;
        }
    }
    EXPECT_TRUE(w.bar->TextRepaintPending());
    QList<QRect> later;
    while (w.bar->TextRepaintPending() && t.elapsed() < 5000) {
        QThread::msleep(10);
        later += w.paints();
    }
    later += w.paints();
    EXPECT_GE(t.elapsed(), 180);
    ASSERT_EQ(later.size(), 1);
    EXPECT_TRUE(QRect(86, 0, 150, 19).contains(later.front()));
    const QImage full = w.image();
    EXPECT_EQ(shown().convertToFormat(full.format()), full);

    // No pace: at once again, and nothing left waiting.
    caret->SetText(QStringLiteral("Zeile: 18, Spalte: 3"));
    w.bar->SetTextRepaintPace(0);
    EXPECT_FALSE(w.bar->TextRepaintPending());
    caret->SetText(QStringLiteral("Zeile: 19, Spalte: 3"));
    EXPECT_FALSE(w.paints().isEmpty());
}

TEST(KitStatusBar, PaintsOfOnePanelOrOfTheCornerKeepTheGripWhole)
{
    BarWindow w;
    // What the window shows: its backing store, not a fresh full paint.
    auto shown = [&] {
        return QApplication::primaryScreen()->grabWindow(w.form->winId()).toImage().copy(
            w.bar->geometry());
    };
    auto gripOf = [](const QImage &img) { return img.copy(400 - 16, 19 - 16, 16, 16); };
    w.paints();
    const QImage before = gripOf(shown());
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before, gripOf(w.image()));

    w.bar->Panels()->GetItem(1)->SetText(QStringLiteral("Zeile:9, Spalte:9"));
    const QList<QRect> text = w.paints();
    ASSERT_EQ(text.size(), 1);
    ASSERT_TRUE(QRect(86, 0, 150, 19).contains(text.front()));
    EXPECT_EQ(gripOf(shown()), before);

    // A paint that only touches the corner draws the grip again.
    w.bar->update(QRect(395, 10, 5, 5));
    w.paints();
    EXPECT_EQ(gripOf(shown()), before);
    w.bar->Panels()->GetItem(2)->SetText(QStringLiteral("x"));
    w.paints();
    EXPECT_EQ(gripOf(shown()), before);
}

TEST(KitStatusBar, OldStyleShowsNoPanelsAndIgnoresTheirTexts)
{
    BarWindow w;
    w.bar->SetOldStyle(true);
    w.paints();
    w.bar->Panels()->GetItem(0)->SetText(QStringLiteral("Neu"));
    EXPECT_TRUE(w.paints().isEmpty());
    // The frame area is inset by one pixel and the grip's 13 px.
    EXPECT_EQ(w.bar->StoredPanelArea(), KitRect(1, 1, 400 - 13 - 1, 18));
}

TEST(KitStatusBar, PanelClicksCarryTheNumberOfThePanelAsPainted)
{
    BarWindow w;
    QList<int> clicks;
    w.bar->OnPanelClick = [&](TKitStatusBar *sender, int nr) {
        EXPECT_EQ(sender, w.bar);
        clicks.append(nr);
    };
    const struct {
        int x;
        int nr;  // -1: no click
    } cases[] = {{1, -1}, {3, 0}, {82, 0}, {83, -1}, {85, -1}, {86, 1}, {235, 1}, {239, 2}, {380, 2}};
    for (const auto &c : cases) {
        clicks.clear();
        KitMouseTest::Press(w.bar, QPoint(c.x, 9));
        KitMouseTest::Release(w.bar, QPoint(c.x, 9));
        if (c.nr < 0)
            EXPECT_TRUE(clicks.isEmpty()) << c.x;
        else
            EXPECT_EQ(clicks, QList<int>{c.nr}) << c.x;
    }
    w.bar->SetOldStyle(true);
    clicks.clear();
    KitMouseTest::Press(w.bar, QPoint(40, 9));
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(KitStatusBar, TheGripResizesTheWindow)
{
    BarWindow w;
    const QSize before = w.form->size();
    const TKitRect grip = w.bar->SizeGripRect();
    ASSERT_FALSE(grip.IsEmpty());
    EXPECT_EQ(grip, KitRect(387, 6, 400, 19));
    const QPoint at(grip.Left + 6, grip.Top + 6);
    KitMouseTest::Press(w.bar, at);
    KitMouseTest::Drag(w.bar, at + QPoint(40, 30));
    KitMouseTest::Release(w.bar, at + QPoint(40, 30));
    EXPECT_EQ(w.form->size(), before + QSize(40, 30));
    // A press beside the grip sizes nothing.
    const QSize now = w.form->size();
    KitMouseTest::Press(w.bar, QPoint(200, 9));
    KitMouseTest::Drag(w.bar, QPoint(260, 40));
    KitMouseTest::Release(w.bar, QPoint(260, 40));
    EXPECT_EQ(w.form->size(), now);
}

TEST(KitStatusBar, AHostedPanelFillsItsPanelLessTheGripRoom)
{
    BarWindow w(2);
    TKitStatusPanel *host = w.bar->Panels()->Add();
    host->SetSize(60);
    host->SetStyle(spPanel);
    QApplication::processEvents();
    TKitStatusCustomPanel *hosted = host->HostedPanel();
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->parentWidget(), w.bar);
    EXPECT_EQ(hosted->BarPanelId(), host->BarPanelId());
    EXPECT_GT(hosted->BarPanelId(), 0);
    EXPECT_TRUE(hosted->isVisible());
    // Panel 2 spans 239..400; its bevel takes a pixel, the grip 13 more.
    EXPECT_EQ(hosted->geometry(), QRect(240, 1, 400 - 1 - 13 - 240, 17));

    // Without a grip the 13 pixels stay free as well.
    w.bar->SetSizeGrip(false);
    QApplication::processEvents();
    EXPECT_EQ(hosted->geometry().right(), 400 - 1 - 13 - 1);

    // Leaving spPanel frees it; deleting it turns its panel into text.
    QPointer<TKitStatusCustomPanel> watch(hosted);
    host->SetStyle(spText);
    EXPECT_TRUE(watch.isNull());
    host->SetStyle(spPanel);
    ASSERT_NE(host->HostedPanel(), nullptr);
    delete host->HostedPanel();
    EXPECT_EQ(host->Style(), spText);
    EXPECT_EQ(host->HostedPanel(), nullptr);
}

TEST(KitStatusBar, HostedPanelsKeepTheirIdsApart)
{
    // Ids come from the bar's control count; after a removal that count
    // would hand out an id again.
    TKitStatusBar bar;
    TKitStatusPanel *a = bar.Panels()->Add(), *b = bar.Panels()->Add(), *c = bar.Panels()->Add();
    a->SetStyle(spPanel);
    b->SetStyle(spPanel);
    a->SetStyle(spText);
    c->SetStyle(spPanel);
    ASSERT_NE(b->HostedPanel(), nullptr);
    ASSERT_NE(c->HostedPanel(), nullptr);
    EXPECT_NE(b->BarPanelId(), c->BarPanelId());
    EXPECT_EQ(c->HostedPanel()->BarPanelId(), c->BarPanelId());
}

TEST(KitStatusBar, SimpleTextReplacesThePanels)
{
    BarWindow w(2);
    TKitStatusPanel *host = w.bar->Panels()->Add();
    host->SetStyle(spPanel);
    QApplication::processEvents();
    ASSERT_TRUE(host->HostedPanel()->isVisible());
    w.bar->SetSimpleText(QStringLiteral("HintText"));
    w.bar->SetSimplePanel(true);
    QApplication::processEvents();
    EXPECT_FALSE(host->HostedPanel()->isVisible());
    const QImage img = w.image();
    // No panel frame, no grip.
    EXPECT_EQ(At(img, 3, 12), KitColorToRGB(clBtnFace));
    EXPECT_EQ(At(img, 398, 6), KitColorToRGB(clBtnFace));
    EXPECT_NE(KitDrawTest::CountOf(img, clBlack) + KitDrawTest::CountOf(img, clWindowText), 0);
}

TEST(KitStatusBar, OwnerDrawnPanelsGetTheirInsideAndNumber)
{
    BarWindow w(2);
    w.bar->Panels()->GetItem(1)->SetStyle(spOwnerDraw);
    QList<std::pair<int, TKitRect>> calls;
    w.bar->OnOwnerDrawPanel = [&](TKitStatusBar *, int nr, const TKitRect &r, TKitCanvas &c) {
        calls.append({nr, r});
        c.Brush.Color = clRed;
        c.FillRect(r);
    };
    const QImage img = w.image();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last().first, 1);
    EXPECT_EQ(calls.last().second, KitRect(87, 1, 399, 18));
    EXPECT_EQ(At(img, 200, 9), KitColorToRGB(clRed));
}

TEST(KitStatusBar, AStoredBarComesBackWithItsHostedPanel)
{
    KitRegisterClass(TKitStatusBar::StaticKitClass());
    KitRegisterClass(TKitInformationLabel::StaticKitClass());
    QWidget form;
    auto *bar = new TKitStatusBar(&form);
    bar->SetName(QStringLiteral("KitStatusBar1"));
    bar->SetOldStyle(false);
    bar->Panels()->Add()->SetText(QString::fromUtf8("Verändert"));
    TKitStatusPanel *host = bar->Panels()->Add();
    host->SetStyle(spPanel);
    host->HostedPanel()->SetName(QStringLiteral("Host"));
    auto *clock = new TKitInformationLabel(host->HostedPanel());
    clock->SetName(QStringLiteral("KitInformationLabel1"));
    clock->SetDateTimeFormat(QStringLiteral("hh:mm:ss"));

    const QString text = KitObjectToText(KitWriteComponent(bar));
    EXPECT_TRUE(text.contains(QStringLiteral("ControlGap = 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BarPanelId"))) << text.toStdString();

    QWidget other;
    auto *copy = dynamic_cast<TKitStatusBar *>(KitCreateComponent(KitParseObjectText(text), &other));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Panels()->Count(), 2);
    EXPECT_EQ(copy->Panels()->GetItem(0)->Text(), QString::fromUtf8("Verändert"));
    EXPECT_FALSE(copy->OldStyle());
    TKitStatusPanel *copyHost = copy->Panels()->GetItem(1);
    EXPECT_EQ(copyHost->Style(), spPanel);
    ASSERT_NE(copyHost->HostedPanel(), nullptr);
    EXPECT_EQ(copyHost->HostedPanel()->Name(), QStringLiteral("Host"));
    auto *copyClock = copyHost->HostedPanel()->findChild<TKitInformationLabel *>();
    ASSERT_NE(copyClock, nullptr);
    EXPECT_EQ(copyClock->DateTimeFormat(), QStringLiteral("hh:mm:ss"));
}

TEST(KitStatusBar, ChangingTheGapResizesLabelsPlacedInTheBar)
{
    TKitStatusBar bar;
    auto *label = new TKitInformationLabel(&bar);
    label->SetUseStandardCaption(false);
    label->SetInsertTabs(0);
    label->SetInfo(itProgName);
    const int withGap = label->width();
    bar.SetControlGap(0);
    EXPECT_EQ(label->width(), withGap - 3);
}
