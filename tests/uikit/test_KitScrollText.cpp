/*
 * Exercises TKitScrollText, a control that moves a block of text lines across its text area in a
 * set number of steps per run. Most tests drive steps by hand through TimerStep() and compare
 * FrameOrigin() with expectedOrigin(), which computes where the block should stand. Others cover
 * the default and stored properties, the <b> markup splitter and the block width it yields, how a
 * run ends for each scroll style, start and stop events, and the timer modes. makeText() fixes a
 * frameless 200 × 60 area with ten steps, so positions are easy to work out.
 */
#include "KitEventWait.h"

#include "uikit/KitApplication.h"
#include "uikit/KitNumerics.h"
#include "uikit/KitScrollText.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitTimers.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A 200 × 60 scrolling text without a frame, three lines, ten steps a run.
std::unique_ptr<TKitScrollText> makeText(TKitScrollDirection direction, TKitScrollMode mode)
{
    auto t = std::make_unique<TKitScrollText>();
    t->resize(200, 60);
    // The empty third line still counts: in marquee mode the block is three line heights tall, as
    // the positions test checks.
    t->SetLines({QStringLiteral("Syntax Definition von:"), QStringLiteral("Name: Anna"), QString()});
    t->SetSteps(10);
    t->SetDirection(direction);
    t->SetScrollMode(mode);
    return t;
}

// Where the block starts at step n (W × H area), as a run moves it from
// just outside one edge to just outside the opposite one.
QPoint expectedOrigin(const TKitScrollText &t, int n)
{
    // Over a run the block travels bh + H (or bw + W) pixels, rounded at each step; bottom-to-top
    // gives y = H at n = 0, just below the area, and y = -bh at n = 10, just above it.
    const int W = t.TextArea().width(), H = t.TextArea().height();
    const int bw = t.BlockWidth(), bh = t.BlockHeight();
    const double p = n / 10.0;
    // The cross axis is centred only when the block fits; a wider or taller block is pinned at 0.
    const int x0 = W >= bw ? (W - bw) / 2 : 0, y0 = H >= bh ? (H - bh) / 2 : 0;
    switch (t.Direction()) {
    case sdBottomToTop: return QPoint(x0, int(KitRound((bh + H) * (1 - p))) - bh);
    case sdTopToBottom: return QPoint(x0, int(KitRound((bh + H) * p)) - bh);
    case sdLeftToRight: return QPoint(int(KitRound((bw + W) * p)) - bw, y0);
    case sdRightToLeft: return QPoint(int(KitRound((bw + W) * (1 - p))) - bw, y0);
    }
    return {};
}

// The rows (or columns) of the frame that hold ink (anything but white).
std::pair<int, int> inkSpan(const QImage &frame, bool rows)
{
    // Returns the first and last row (or column) index holding a non-white pixel, or -1 for both
    // when the frame is all white; alpha is masked off, and the inner loop stops at the first
    // inked pixel, because one is enough to mark the line.
    int first = -1, last = -1;
    const int outer = rows ? frame.height() : frame.width(), inner = rows ? frame.width() : frame.height();
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b) {
            const QRgb p = rows ? frame.pixel(b, a) : frame.pixel(a, b);
            if ((p & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0)
                    first = a;
                last = a;
                break;
            }
        }
    return {first, last};
}

} // namespace

TEST(KitScrollText, Defaults)
{
    TKitScrollText t;
    // A freshly built control is 200 × 20 with one line of text, a 100 ms interval and 100 steps,
    // and it is not running.
    EXPECT_EQ(t.size(), QSize(200, 20));
    EXPECT_EQ(t.Lines(), QStringList{QStringLiteral("TKitScrollText")});
    EXPECT_EQ(t.Interval(), 100);
    EXPECT_EQ(t.Steps(), 100);
    EXPECT_EQ(t.Alignment(), taCenter);
    EXPECT_EQ(t.Direction(), sdBottomToTop);
    EXPECT_EQ(t.TimerMode(), tmNormal);
    EXPECT_FALSE(t.Scroll());
    EXPECT_FALSE(t.Transparent());
    EXPECT_TRUE(t.MakeVisible());
    EXPECT_NE(t.NormalTimer(), nullptr);
    // Only the bevel's mode, which a bevel always stores.
    const auto stored = KitWriteProperties(&t);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, QStringLiteral("Bevel.Mode"));
}

TEST(KitScrollText, StoredSettingsComeBack)
{
    TKitScrollText t;
    t.SetLines({QStringLiteral("<b>Name:</b> Anna"), QString()});
    t.SetInterval(150);
    t.SetTransparent(true);
    t.SetTimerMode(tmGlobalTimer);
    t.SetScroll(true);
    TKitScrollText copy;
    // Round trip through the written property list into a fresh control.
    KitReadProperties(&copy, KitWriteProperties(&t));
    EXPECT_EQ(copy.Lines(), t.Lines());
    EXPECT_EQ(copy.Interval(), 150);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.TimerMode(), tmGlobalTimer);
    EXPECT_FALSE(copy.Scroll());  // running is not stored
}

TEST(KitScrollText, MarkupRunsAndTheBoldStateCarriesOn)
{
    const struct {
        const char *line;
        bool boldIn;
        QList<TKitMarkupRun> runs;
        bool boldOut;
    } cases[] = {
        {"<b>Name:</b> Anna", false, {{"Name:", true}, {" Anna", false}}, false},
        {"plain", false, {{"plain", false}}, false},
        {"<b>open", false, {{"open", true}}, true},
        {"still", true, {{"still", true}}, true},  // an unclosed <b> keeps later lines bold
        {"</b><b></b>x<b>y", true, {{"x", false}, {"y", true}}, true},
        {"a</b>b", true, {{"a", true}, {"b", false}}, false},
        {"<b></b>", false, {}, false},
        {"", true, {}, true},
    };
    // bold goes in as the state the previous line left and comes out as the state after this one,
    // so an unclosed <b> makes later lines bold; runs that are empty between tags are dropped.
    for (const auto &c : cases) {
        bool bold = c.boldIn;
        EXPECT_EQ(KitSplitMarkup(QString::fromLatin1(c.line), bold), c.runs) << c.line;
        EXPECT_EQ(bold, c.boldOut) << c.line;
    }
}

TEST(KitScrollText, PositionsAfterNStepsInEveryDirectionAndMode)
{
    for (TKitScrollMode mode : {smMarquee, smTicker})
        for (TKitScrollDirection d : {sdBottomToTop, sdTopToBottom, sdLeftToRight, sdRightToLeft}) {
            auto t = makeText(d, mode);
            // The text area equals the whole control because makeText sets no frame.
            ASSERT_EQ(t->TextArea(), QSize(200, 60));
            // Marquee moves all three lines as one block; ticker moves a block that is one line
            // high.
            if (mode == smMarquee)
                EXPECT_EQ(t->BlockHeight(), 3 * t->LineHeight());
            else
                EXPECT_EQ(t->BlockHeight(), t->LineHeight());
            // Start() places the block at step 0 before any tick.
            t->Start();
            EXPECT_EQ(t->FrameOrigin(), expectedOrigin(*t, 0)) << int(mode) << int(d);
            for (int n = 1; n <= 10; ++n) {
                t->TimerStep();
                EXPECT_EQ(t->CurrentStep(), n);
                EXPECT_EQ(t->FrameOrigin(), expectedOrigin(*t, n)) << int(mode) << " " << int(d) << " " << n;
            }
        }
    // The ends: just outside the start edge, just outside the end edge.
    auto up = makeText(sdBottomToTop, smMarquee);
    // Bottom-to-top starts at y = 60, the area height, and after ten ticks ends at -BlockHeight,
    // fully above the area.
    up->Start();
    EXPECT_EQ(up->FrameOrigin().y(), 60);
    for (int n = 0; n < 10; ++n)
        up->TimerStep();
    EXPECT_EQ(up->FrameOrigin().y(), -up->BlockHeight());
    // Left-to-right starts with the block's right edge at x = 0.
    auto right = makeText(sdLeftToRight, smTicker);
    right->Start();
    EXPECT_EQ(right->FrameOrigin().x(), -right->BlockWidth());
}

TEST(KitScrollText, TheFrameShowsTheTextWhereItsOriginSays)
{
    auto t = makeText(sdBottomToTop, smMarquee);
    t->SetColor(clWhite);
    // The colour is set to clWhite, which inkSpan treats as empty, so only drawn text counts as
    // ink; Start(5) begins halfway through the ten steps.
    t->Start(5);
    const auto rows = inkSpan(t->Frame(), true);
    const int y = t->FrameOrigin().y();
    ASSERT_GE(rows.first, 0);
    // Ink may not start above the block's origin, clipped to the top of the frame.
    EXPECT_GE(rows.first, std::max(0, y));
    // The third line is empty: ink ends within the first two.
    EXPECT_LT(rows.second, y + 2 * t->LineHeight());

    auto across = makeText(sdRightToLeft, smTicker);
    across->SetColor(clWhite);
    across->Start(3);
    const auto cols = inkSpan(across->Frame(), false);
    ASSERT_GE(cols.first, 0);
    EXPECT_GE(cols.first, std::max(0, across->FrameOrigin().x()));
    // Ink has to stay between the block's left and right edges.
    EXPECT_LE(cols.second, across->FrameOrigin().x() + across->BlockWidth());
}

TEST(KitScrollText, MarkupTakesNoRoomInTheBlock)
{
    // Builds a control with the given lines and returns its block width, which the check with an
    // extra short line shows is set by the widest line.
    auto widthOf = [](const QStringList &lines) {
        TKitScrollText t;
        t.SetLines(lines);
        return t.BlockWidth();
    };
    const int plain = widthOf({QStringLiteral("Name: Anna")});
    // Tags, including a stray closing tag, draw nothing, so the width matches the plain text.
    EXPECT_EQ(widthOf({QStringLiteral("<b></b>Name: Anna</b>")}), plain);
    EXPECT_EQ(widthOf({QStringLiteral("short"), QStringLiteral("Name: Anna")}), plain);
    // Bold is wider, and an unclosed <b> makes the next line bold too.
    const int bold = widthOf({QStringLiteral("<b>Name: Anna")});
    EXPECT_GT(bold, plain);
    EXPECT_EQ(widthOf({QStringLiteral("<b>x"), QStringLiteral("Name: Anna")}), bold);
}

TEST(KitScrollText, AWideBlockIsNotCentred)
{
    auto t = makeText(sdBottomToTop, smMarquee);
    // 40 pixels is narrower than the block, so the x origin falls back to 0 instead of going
    // negative.
    t->resize(40, 60);
    t->Start();
    ASSERT_GT(t->BlockWidth(), 40);
    EXPECT_EQ(t->FrameOrigin().x(), 0);
}

TEST(KitScrollText, RunsEndByTheirStyle)
{
    // Loop: after the step beyond the run, back to 0.
    auto loop = makeText(sdBottomToTop, smMarquee);
    loop->Start();
    // Ten ticks finish a ten-step run; the eleventh passes its end and wraps to step 0 while the
    // run keeps going.
    for (int i = 0; i < 11; ++i)
        loop->TimerStep();
    EXPECT_EQ(loop->CurrentStep(), 0);
    EXPECT_TRUE(loop->Scroll());
    EXPECT_EQ(loop->Direction(), sdBottomToTop);

    // Once with 100 steps: the text has left after 101 ticks; OnStop once.
    auto once = makeText(sdBottomToTop, smMarquee);
    once->SetSteps(100);
    once->SetScrollStyle(ssOnce);
    int stops = 0;
    once->OnStop = [&](TKitPersistent *) { ++stops; };
    once->Start();
    // After 100 ticks the block is at the far edge but still running; the 101st tick moves it past
    // that edge and stops the run.
    for (int i = 0; i < 100; ++i)
        once->TimerStep();
    EXPECT_TRUE(once->Scroll());
    once->TimerStep();
    EXPECT_FALSE(once->Scroll());
    EXPECT_EQ(once->CurrentStep(), 0);
    // The final origin uses step 101 of 100, so p = 1.01 and the block sits slightly beyond the
    // end edge while CurrentStep already reads 0.
    EXPECT_EQ(once->FrameOrigin().y(), int(KitRound((once->BlockHeight() + 60) * (1 - 1.01))) - once->BlockHeight());
    // A tick after the stop neither moves the block nor raises OnStop a second time.
    once->TimerStep();
    EXPECT_EQ(stops, 1);

    // Reverse: the direction flips and the next run starts mirrored.
    auto pingPong = makeText(sdLeftToRight, smTicker);
    pingPong->SetScrollStyle(ssLoopReverse);
    pingPong->Start();
    for (int i = 0; i < 11; ++i)
        pingPong->TimerStep();
    // Passing the end flips the direction and leaves the step at -1, so the next tick counts to 0
    // and shows the reversed run's start: right-to-left at step 0 is x = 200, just right of the
    // area.
    EXPECT_EQ(pingPong->Direction(), sdRightToLeft);
    EXPECT_EQ(pingPong->CurrentStep(), -1);
    pingPong->TimerStep();
    EXPECT_EQ(pingPong->CurrentStep(), 0);
    EXPECT_EQ(pingPong->FrameOrigin(), expectedOrigin(*pingPong, 0));
    EXPECT_EQ(pingPong->FrameOrigin().x(), 200);
}

TEST(KitScrollText, StartingAndStopping)
{
    auto t = makeText(sdBottomToTop, smMarquee);
    int starts = 0, stops = 0, frames = 0;
    t->OnStart = [&](TKitPersistent *) { ++starts; };
    t->OnStop = [&](TKitPersistent *) { ++stops; };
    t->OnScroll = [&](TKitPersistent *) { ++frames; };

    // Start(7) begins at step 7, raises OnStart once and draws one frame through OnScroll.
    t->Start(7);
    EXPECT_EQ(t->CurrentStep(), 7);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(t->NormalTimer()->Enabled());
    // Starting again while running raises OnStop for the current run; a start step of 10 counts as
    // beyond the run.
    t->Start(10);  // beyond the run: from 0
    EXPECT_EQ(t->CurrentStep(), 0);
    EXPECT_EQ(stops, 1);

    t->SetScroll(false);
    EXPECT_FALSE(t->NormalTimer()->Enabled());
    EXPECT_EQ(stops, 2);
    // Stopping a control that is already stopped raises no second OnStop.
    t->SetScroll(false);
    EXPECT_EQ(stops, 2);
    t->TimerStep();  // a late tick moves nothing
    EXPECT_EQ(t->CurrentStep(), 0);

    // Settings that change the run stop it; a changed interval too.
    t->SetScroll(true);
    // Changing the interval or the direction while running stops the run.
    t->SetInterval(150);
    EXPECT_FALSE(t->Scroll());
    t->SetScroll(true);
    t->SetDirection(sdTopToBottom);
    EXPECT_FALSE(t->Scroll());

    // Steps below 1 are ignored.
    t->SetSteps(0);
    // Steps keeps its previous value of 10.
    EXPECT_EQ(t->Steps(), 10);

    // No lines: no start.
    t->SetLines({});
    // With no lines there is nothing to show, so SetScroll(true) leaves the control stopped.
    t->SetScroll(true);
    EXPECT_FALSE(t->Scroll());
}

TEST(KitScrollText, AHiddenControlStartsOnlyWhenItMayShowItself)
{
    QWidget form;
    auto *t = new TKitScrollText(&form);
    t->hide();
    // A hidden child with MakeVisible false refuses to start; once MakeVisible is true, Start
    // shows the control and runs.
    t->SetMakeVisible(false);
    t->Start();
    EXPECT_FALSE(t->Scroll());
    t->SetMakeVisible(true);
    t->Start();
    EXPECT_TRUE(t->Scroll());
    EXPECT_FALSE(t->isHidden());
}

TEST(KitScrollText, TheSharedPoolDrivesItsSteps)
{
    // The global timer mode uses the application object's shared pool, which the test ticks by
    // hand.
    ASSERT_NE(KitApplication, nullptr);
    auto t = makeText(sdBottomToTop, smMarquee);
    t->SetSteps(100);
    t->SetInterval(150);
    t->SetTimerMode(tmGlobalTimer);
    ASSERT_NE(t->NormalTimer(), nullptr);
    t->Start();
    EXPECT_TRUE(t->NormalTimer()->UseGlobalTimer());
    // 150 ms on the 50 ms pool: a step every third pool tick.
    for (int i = 0; i < 30; ++i)
        KitApplication->TimerPool()->Tick();
    EXPECT_EQ(t->CurrentStep(), 10);
    t->Stop();
    // Stop resets the step to 0, and further pool ticks leave it there.
    for (int i = 0; i < 30; ++i)
        KitApplication->TimerPool()->Tick();
    EXPECT_EQ(t->CurrentStep(), 0);
}

TEST(KitScrollText, HighResolutionTimersStepOnTheirOwnAndStopWithTheText)
{
    // Both high-resolution modes use the HiTimer, and only tmThreaded runs it on a thread, whose
    // priority follows SetThreadPriority.
    for (TKitTimerMode mode : {tmHiTimer, tmThreaded}) {
        auto t = makeText(sdBottomToTop, smMarquee);
        t->SetSteps(1000);
        t->SetInterval(5);
        t->SetTimerMode(mode);
        ASSERT_NE(t->HiTimer(), nullptr);
        EXPECT_EQ(t->HiTimer()->UseThread(), mode == tmThreaded);
        t->SetThreadPriority(tpLower);
        t->Start();
        EXPECT_EQ(t->HiTimer()->ThreadPriority(), tpLower);
        // These timers fire without manual ticks, so the test waits in real time for three 5 ms
        // steps.
        EXPECT_TRUE(KitWaitFor([&] { return t->CurrentStep() >= 3; })) << int(mode);
        t->Stop();
        EXPECT_FALSE(t->HiTimer()->Enabled());
        // Spinning events after Stop lets any tick still queued arrive, and the step must stay at
        // 0.
        KitSpinEvents(50);
        EXPECT_EQ(t->CurrentStep(), 0);
    }
}

TEST(KitScrollText, TheWindowTimerStopsWhenTheTextGoes)
{
    auto t = makeText(sdBottomToTop, smMarquee);
    // A real 10 ms window timer drives the frames here.
    t->SetInterval(10);
    int frames = 0;
    t->OnScroll = [&](TKitPersistent *) { ++frames; };
    t->Start();
    EXPECT_TRUE(KitWaitFor([&] { return frames >= 3; }));
    int stops = 0;
    t->OnStop = [&](TKitPersistent *) { ++stops; };
    t.reset();  // stops without OnStop: the control is going
    EXPECT_EQ(stops, 0);
    // Spinning events after the control is gone gives a timer that had not stopped the chance to
    // fire.
    KitSpinEvents(50);
}
