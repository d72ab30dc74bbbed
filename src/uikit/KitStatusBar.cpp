/*
 * Implements a status bar that paints either one simple line of text or a row of bevelled panels
 * laid out from the left, sizes container widgets hosted in spPanel panels, and resizes its window
 * through a size grip. A panel's property change goes through the collection's Update to the bar's
 * PanelsChanged. That either re-lays out and repaints the whole bar through changed(), or repaints
 * one panel's rectangle, narrowed by textChangeRect and paced by repaintText and flushText. Paint
 * records the laid-out area in storedArea_, which PanelAt, SizeGripRect and PanelsChanged reuse. A
 * panel and its hosted container are paired by BarPanelId, both when SetStyle creates the
 * container and when a stored form's container runs Loaded.
 */
#include "uikit/KitStatusBar.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitAccessible.h"
#include "uikit/KitStreaming.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <typeinfo>

namespace {
// The grip's square and the room kept for it by a last hosted panel.
constexpr int GripSize = 13;
// What the grip takes off the laid-out children's area.
constexpr int GripChildMargin = 12;

// Insets every edge by n; for example, (0,0,100,19) with n = 1 gives (1,1,99,18).
TKitRect shrunk(const TKitRect &r, int n) { return KitRect(r.Left + n, r.Top + n, r.Right - n, r.Bottom - n); }
} // namespace

const QStringList &KitStatusPanelStyleNames()
{
    // The order matches the enum spText, spOwnerDraw, spPanel, so a style's value is its index
    // here.
    static const QStringList names{QStringLiteral("spText"), QStringLiteral("spOwnerDraw"),
                                   QStringLiteral("spPanel")};
    return names;
}

// ---------------------------------------------------------------------------
// TKitStatusPanel

KIT_IMPLEMENT_CLASS(TKitStatusPanel)

void TKitStatusPanel::DeclareProperties(TKitClassBuilder<TKitStatusPanel> &c)
{
    c.Enum("Alignment", &TKitStatusPanel::Alignment, &TKitStatusPanel::SetAlignment, KitAlignmentNames())
        .Default(agTopLeft);
    c.Object("Bevel", &TKitStatusPanel::Bevel);
    c.Enum("Style", &TKitStatusPanel::Style, &TKitStatusPanel::SetStyle, KitStatusPanelStyleNames())
        .Default(spText);
    c.String("Text", &TKitStatusPanel::Text, &TKitStatusPanel::SetText);
    // The declared defaults match the member initialisers, size_ = 50 and left_ = 3.
    c.Integer("Size", &TKitStatusPanel::Size, &TKitStatusPanel::SetSize).Default(50);
    c.Integer("Left", &TKitStatusPanel::Left, &TKitStatusPanel::SetLeft).Default(3);
    c.Object("Font3D", &TKitStatusPanel::Font3D);
}

TKitStatusPanel::TKitStatusPanel()
    : bevel_(std::make_unique<TKitBevel>()), font3D_(std::make_unique<TKit3DCaption>())
{
    bevel_->SetMode(bmStandard);
    // Bevel and 3D font edits report as a change of this panel alone, just like its own setters.
    bevel_->OnChange = [this](TKitPersistent *) { Changed(false); };
    font3D_->OnChange = [this](TKitPersistent *) { Changed(false); };
}

TKitStatusPanel::~TKitStatusPanel()
{
    // The callbacks capture this; they are cleared first so no change made while the members are
    // torn down reaches a panel being destroyed.
    bevel_->OnChange = nullptr;
    font3D_->OnChange = nullptr;
    freeHosted();
}

TKitCustomStatusBar *TKitStatusPanel::Bar() const
{
    const auto *panels = dynamic_cast<const TKitStatusPanels *>(Collection());
    return panels ? panels->Bar() : nullptr;
}

void TKitStatusPanel::SetAlignment(TKitAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Changed(false);
}

void TKitStatusPanel::freeHosted()
{
    // hosted_ is cleared before the delete: the dying widget's ChildRemoved reaches the bar's
    // childEvent, which then finds no panel hosting it and does not reset this panel's style.
    TKitStatusCustomPanel *gone = hosted_;
    hosted_ = nullptr;
    delete gone;
}

void TKitStatusPanel::SetStyle(TKitStatusPanelStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    if (Value != spPanel) {
        freeHosted();
    } else if (!hosted_) {
        TKitCustomStatusBar *bar = Bar();
        TKitComponent *form = bar ? bar->Owner() : nullptr;
        // No container is made while the bar or its owning form is being read: the stored
        // TKitStatusCustomPanel arrives and claims this panel in its Loaded by BarPanelId. Without
        // a bar, only the style changes.
        if (bar && !bar->IsLoading() && !(form && form->IsLoading())) {
            // The bar's control count plus one, unless a hosted panel holds
            // that id already (after one was removed): then the next free.
            int id = 1;
            QList<int> taken;
            for (QObject *c : bar->children()) {
                // isWidgetType() adds one per widget child: with two widget children id becomes 3,
                // and if a hosted panel already holds 3 the loop below moves on to 4.
                id += c->isWidgetType();
                if (auto *other = qobject_cast<TKitStatusCustomPanel *>(c))
                    taken.append(other->BarPanelId());
            }
            while (taken.contains(id))
                ++id;
            auto *panel = new TKitStatusCustomPanel(bar);
            panel->SetBarPanelId(id);
            barPanelId_ = id;
            // Hidden until placeHostedPanels gives it geometry and shows it, which it does only
            // while panels are shown.
            panel->hide();
            hosted_ = panel;
        }
    }
    Changed(false);
}

void TKitStatusPanel::SetText(const QString &Value)
{
    if (text_ == Value)
        return;
    const QString before = text_;
    text_ = Value;
    // Points at a local copy only for the duration of Changed, so textChangeRect can compare old
    // and new text; it is reset before before goes out of scope.
    textBefore_ = &before;
    Changed(false);
    textBefore_ = nullptr;
    // The accessibility notice follows the repaint request; it is not paced by TextRepaintPace.
    KitAccessibleTextChanged(this);
}

void TKitStatusPanel::SetSize(int Value)
{
    if (size_ == Value)
        return;
    size_ = Value;
    // Size and gap shift every later panel, so the change is reported with true rather than as
    // this panel alone.
    Changed(true);
}

void TKitStatusPanel::SetLeft(int Value)
{
    if (left_ == Value)
        return;
    left_ = Value;
    Changed(true);
}

void TKitStatusPanel::SetFont(const QFont &Value)
{
    if (font_ == Value)
        return;
    font_ = Value;
    Changed(false);
}

void TKitStatusPanel::Assign(const TKitPersistent *Source)
{
    const auto *s = dynamic_cast<const TKitStatusPanel *>(Source);
    if (!s) {
        TKitCollectionItem::Assign(Source);
        return;
    }
    // One change of the whole bar at the end, none for the single values.
    TKitCollection *owner = Collection();
    // Size, gap, text, alignment and font are written straight into the fields, so none of them
    // raises its own change or accessibility notice; only EndUpdate reports.
    if (owner)
        owner->BeginUpdate();
    bevel_->Assign(s->bevel_.get());
    size_ = s->size_;
    left_ = s->left_;
    // Goes through SetStyle so a container is made or freed to match the source's style; the id
    // and hosted panel are not copied.
    SetStyle(s->style_);
    text_ = s->text_;
    alignment_ = s->alignment_;
    font_ = s->font_;
    font3D_->Assign(s->font3D_.get());
    if (owner)
        owner->EndUpdate();
}

void TKitStatusPanel::DefineProperties(TKitFiler &Filer)
{
    TKitCollectionItem::DefineProperties(Filer);
    // BarPanelId is stored with the panel so a form read back can pair the panel with its
    // container, which stores the same id.
    Filer.DefineProperty(
        QStringLiteral("BarPanelId"), [this](TKitReader &r) { barPanelId_ = int(r.ReadInteger()); },
        [this](TKitWriter &w) { w.WriteInteger(barPanelId_); }, true);
}

// ---------------------------------------------------------------------------
// TKitStatusPanels

KIT_IMPLEMENT_CLASS(TKitStatusPanels)

TKitStatusPanels::TKitStatusPanels(TKitCustomStatusBar *Bar)
    : TKitCollection(Bar, TKitStatusPanel::StaticKitClass()), bar_(Bar)
{
}

// The collection is built with TKitStatusPanel as its item class, so the cast holds; Index is not
// checked here.
TKitStatusPanel *TKitStatusPanels::GetItem(int Index) const { return static_cast<TKitStatusPanel *>(Items(Index)); }

TKitStatusPanel *TKitStatusPanels::Add() { return static_cast<TKitStatusPanel *>(TKitCollection::Add()); }

void TKitStatusPanels::Update(TKitCollectionItem *Item)
{
    // Nothing is reported once the bar is being destroyed, since its panels are torn down with it.
    if (bar_ && !bar_->IsDestroying())
        bar_->PanelsChanged(static_cast<TKitStatusPanel *>(Item));
}

// ---------------------------------------------------------------------------
// TKitStatusCustomPanel

KIT_IMPLEMENT_CLASS(TKitStatusCustomPanel)

TKitStatusCustomPanel::TKitStatusCustomPanel(QObject *Owner) : TKitCustomPanel(Owner) {}

void TKitStatusCustomPanel::DefineProperties(TKitFiler &Filer)
{
    TKitCustomPanel::DefineProperties(Filer);
    // The container's half of the pairing; it must store the same id the panel stores.
    Filer.DefineProperty(
        QStringLiteral("BarPanelId"), [this](TKitReader &r) { barPanelId_ = int(r.ReadInteger()); },
        [this](TKitWriter &w) { w.WriteInteger(barPanelId_); }, true);
}

void TKitStatusCustomPanel::Loaded()
{
    TKitCustomPanel::Loaded();
    // Does nothing unless the parent widget is a status bar that has a panel list.
    auto *bar = qobject_cast<TKitCustomStatusBar *>(parentWidget());
    TKitStatusPanels *panels = bar ? bar->PanelList() : nullptr;
    if (!panels)
        return;
    for (int i = 0; i < panels->Count(); ++i) {
        TKitStatusPanel *p = panels->GetItem(i);
        // Only the first panel with a matching id adopts this container.
        if (p->BarPanelId() != barPanelId_)
            continue;
        if (p->hosted_ != this)
            p->freeHosted();
        p->hosted_ = this;
        bar->PanelsChanged(nullptr);
        return;
    }
}

// ---------------------------------------------------------------------------
// TKitCustomStatusBar

KIT_IMPLEMENT_CLASS(TKitCustomStatusBar)

TKitCustomStatusBar::TKitCustomStatusBar(QObject *Owner) : TKitCustomBevelPanel(Owner) {}

// ---------------------------------------------------------------------------
// TKitStatusBar

KIT_IMPLEMENT_CLASS(TKitStatusBar)

void TKitStatusBar::DeclareProperties(TKitClassBuilder<TKitStatusBar> &c)
{
    c.Enum("Alignment", &TKitStatusBar::Alignment, &TKitStatusBar::SetAlignment, KitAlignmentNames())
        .Default(agTopLeft);
    c.Object("Font3D", &TKitStatusBar::Font3D);
    c.String("SimpleText", &TKitStatusBar::SimpleText, &TKitStatusBar::SetSimpleText);
    c.Boolean("SimplePanel", &TKitStatusBar::SimplePanel, &TKitStatusBar::SetSimplePanel).Default(false);
    c.Boolean("SizeGrip", &TKitStatusBar::SizeGrip, &TKitStatusBar::SetSizeGrip).Default(true);
    c.Boolean("OldStyle", &TKitStatusBar::OldStyle, &TKitStatusBar::SetOldStyle).Default(true);
    c.Boolean("AutoSizeLastPanel", &TKitStatusBar::AutoSizeLastPanel, &TKitStatusBar::SetAutoSizeLastPanel)
        .Default(true);
    // Declared default 0: the 3 a new bar has is always stored.
    c.Integer("ControlGap", &TKitStatusBar::ControlGap, &TKitStatusBar::SetControlGap).Default(0);
    c.Object("Panels", &TKitStatusBar::Panels);
}

TKitStatusBar::TKitStatusBar(QObject *Owner)
    : TKitCustomStatusBar(Owner), font3D_(std::make_unique<TKit3DCaption>()),
      panels_(std::make_unique<TKitStatusPanels>(this))
{
    // Runs once per process, on the first bar built, so stored forms can create
    // TKitStatusCustomPanel by class.
    static const bool registered = [] {
        KitRegisterClass(TKitStatusCustomPanel::StaticKitClass());
        return true;
    }();
    Q_UNUSED(registered);
    font3D_->OnChange = [this](TKitPersistent *) { changed(); };
    // The qualified call skips this class's override, so no changed() and hosted-panel layout run
    // before construction ends.
    TKitCustomControl::SetSizeGrip(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // 19 px high; the fixed vertical size policy keeps that height in layouts.
    resize(width(), 19);
    UpdateChildArea();
}

TKitStatusBar::~TKitStatusBar()
{
    // Marks the bar as destroying first, so changed(), PanelsChanged, Update and childEvent all
    // return during teardown.
    Destroying();
    font3D_->OnChange = nullptr;
    // Panels are destroyed here while the bar is still whole; each panel deletes its hosted
    // container.
    panels_.reset();
}

void TKitStatusBar::changed()
{
    // Skipped while reading a form, where Loaded places the hosted panels once, and during
    // destruction.
    if (IsLoading() || IsDestroying())
        return;
    placeHostedPanels();
    ChangeHandler(nullptr);
}

void TKitStatusBar::SetAlignment(TKitAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    changed();
}

void TKitStatusBar::SetSimpleText(const QString &Value)
{
    if (simpleText_ == Value)
        return;
    simpleText_ = Value;
    update();
    KitAccessibleTextChanged(this);
}

void TKitStatusBar::SetSimplePanel(bool Value)
{
    if (simplePanel_ == Value)
        return;
    simplePanel_ = Value;
    changed();
}

void TKitStatusBar::SetSizeGrip(bool Value)
{
    if (Value == SizeGrip())
        return;
    TKitCustomBevelPanel::SetSizeGrip(Value);
    changed();
}

void TKitStatusBar::SetOldStyle(bool Value)
{
    if (oldStyle_ == Value)
        return;
    oldStyle_ = Value;
    changed();
}

void TKitStatusBar::SetAutoSizeLastPanel(bool Value)
{
    if (autoSizeLastPanel_ == Value)
        return;
    autoSizeLastPanel_ = Value;
    changed();
}

void TKitStatusBar::SetControlGap(int Value)
{
    if (controlGap_ == Value)
        return;
    controlGap_ = Value;
    // Labels placed directly in the bar recompute their bounds before the bar re-lays out.
    for (QObject *c : children())
        if (auto *label = qobject_cast<TKitBaseLabel *>(c))
            label->AdjustBounds();
    changed();
}

TKitRect TKitStatusBar::PanelArea() const
{
    // Example: with a bevel client rectangle of (2,2,198,17) and the grip on, OldStyle takes 13
    // off the right to get (2,2,185,17), then one pixel all round to give (3,3,184,16).
    TKitRect area = EffectiveBevel()->ClientRect(TKitRect::FromQRect(rect()));
    if (oldStyle_) {
        if (SizeGrip())
            area.Right -= GripSize;
        area = shrunk(area, 1);
    }
    return area;
}

TKitRect TKitStatusBar::PanelRect(int Index, const TKitRect &Area) const
{
    const int count = panels_->Count();
    int x = Area.Left;
    // The loop stops at count, but Index itself must name an existing panel for GetItem below.
    for (int j = 0; j < Index && j < count; ++j)
        x += panels_->GetItem(j)->Left() + panels_->GetItem(j)->Size();
    const TKitStatusPanel *p = panels_->GetItem(Index);
    x += p->Left();
    int right = x + p->Size();
    // Only widens: a last panel already reaching past Area.Right keeps its own width. Example with
    // sizes 50, gaps 3 and Area.Left 2: panel 0 spans 5..55 and panel 1 spans 58..108, or 58..198
    // if it is last and Area.Right is 198.
    if (Index == count - 1 && autoSizeLastPanel_ && Area.Right > right)
        right = Area.Right;
    return KitRect(x, Area.Top, right, Area.Bottom);
}

int TKitStatusBar::PanelAt(const QPoint &Point) const
{
    if (oldStyle_ || simplePanel_)
        return -1;
    // The area of the last paint, so hits match what is shown; PanelArea stands in before the
    // first paint.
    const TKitRect area = storedArea_.IsEmpty() ? PanelArea() : storedArea_;
    for (int i = 0; i < panels_->Count(); ++i) {
        const TKitRect r = PanelRect(i, area);
        // Half-open test: a point on a panel's right or bottom edge, or in a gap, belongs to no
        // panel.
        if (Point.x() >= r.Left && Point.x() < r.Right && Point.y() >= r.Top && Point.y() < r.Bottom)
            return i;
    }
    return -1;
}

bool TKitStatusBar::GripShown() const
{
    if (!SizeGrip())
        return false;
    if (oldStyle_)
        return true;
    const QWidget *form = window();
    // A bar that is itself a top-level window has no other window to resize.
    return form != this && !form->isMaximized() && !form->isFullScreen();
}

TKitRect TKitStatusBar::SizeGripRect() const
{
    // In new-style simple mode Paint returns before drawing the grip, so there is nothing to hit.
    if (!GripShown() || (simplePanel_ && !oldStyle_))
        return TKitRect{};
    TKitRect area = EffectiveBevel()->ClientRect(TKitRect::FromQRect(rect()));
    // The corner used must match Paint: the panel area's corner in new style, the bevel client
    // corner in OldStyle.
    if (!oldStyle_)
        area = storedArea_.IsEmpty() ? PanelArea() : storedArea_;
    return KitRect(area.Right - GripSize, area.Bottom - GripSize, area.Right, area.Bottom);
}

TKitRect TKitStatusBar::ChildArea() const
{
    TKitRect a = TKitCustomBevelPanel::ChildArea();
    if (SizeGrip())
        a.Right = std::max(a.Left, a.Right - GripChildMargin);
    return a;
}

// 200 px wide by default; the height stays whatever the bar has.
QSize TKitStatusBar::sizeHint() const { return QSize(200, height()); }

void TKitStatusBar::Loaded()
{
    TKitCustomStatusBar::Loaded();
    placeHostedPanels();
}

quint32 TKitStatusBar::drawState() const { return (isEnabled() ? dsfEnabled : 0) | dsfClip; }

void TKitStatusBar::paintPanel(TKitCanvas &Canvas, int Index, const TKitRect &Rect)
{
    TKitStatusPanel *p = panels_->GetItem(Index);
    // The bevel is drawn first; the text and the owner-draw callback get only the rectangle inside
    // it.
    const TKitRect inner = p->Bevel()->PaintBevel(Canvas, Rect, false);
    // Restores the canvas font and state when the panel is done.
    TKitCanvasSaver saver(Canvas);
    Canvas.Font = p->Font();
    switch (p->Style()) {
    case spText:
        Draw3DText(Canvas, p->Text(), p->Font3D(), nullptr, TKitDrawState(drawState()),
                   KitAlignmentTextFlags(p->Alignment()) | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX, inner);
        break;
    case spOwnerDraw:
        if (OnOwnerDrawPanel)
            OnOwnerDrawPanel(this, Index, inner, Canvas);
        break;
    case spPanel:
        break;  // the hosted panel is a child of its own
    }
}

void TKitStatusBar::Paint(TKitCanvas &Canvas)
{
    TKitRect area = EffectiveBevel()->PaintBevel(Canvas, TKitRect::FromQRect(rect()), EffectiveTransparent());
    if (oldStyle_) {
        if (SizeGrip()) {
            KitDrawSizeGrip(Canvas, area.Right, area.Bottom, EffectiveColor(), EffectiveBevel()->BevelExtend() != 0);
            area.Right -= GripSize;
        }
        area = shrunk(area, 1);
    }
    // Recorded for PanelAt, SizeGripRect and PanelsChanged, which reuse it until the next paint.
    storedArea_ = area;

    if (simplePanel_) {
        TKitCanvasSaver saver(Canvas);
        Canvas.Font = font();
        Draw3DText(Canvas, simpleText_, font3D_.get(), nullptr, TKitDrawState(drawState()),
                   KitAlignmentTextFlags(alignment_) | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX, area);
        return;
    }
    // OldStyle draws only the frame and grip; any panels stay unpainted.
    if (oldStyle_)
        return;
    // Only the panels the paint is for (one panel after a text change).
    for (int i = 0; i < panels_->Count(); ++i) {
        const TKitRect r = PanelRect(i, area);
        // paintRegion_ comes from paintEvent; outside a paint event it covers the whole bar.
        if (paintRegion_.intersects(r.ToQRect()))
            paintPanel(Canvas, i, r);
    }
    // The grip's strokes reach 14 px left of and above the corner; a paint
    // for one panel elsewhere leaves them alone.
    if (GripShown() && paintRegion_.intersects(QRect(area.Right - 16, area.Bottom - 16, 16, 16)))
        KitDrawSizeGrip(Canvas, area.Right, area.Bottom, EffectiveColor(), EffectiveBevel()->BevelExtend() != 0);
}

void TKitStatusBar::paintEvent(QPaintEvent *Event)
{
    // Paint reads this region to skip panels the update did not touch.
    paintRegion_ = Event->region();
    // The paint that a flushText update asked for is now happening, so later changes are paced
    // again.
    textPaintDue_ = false;
    TKitCustomStatusBar::paintEvent(Event);
    // Back to the whole bar, so a Paint invoked outside paintEvent draws everything.
    paintRegion_ = QRegion(rect());
}

void TKitStatusBar::PanelsChanged(TKitStatusPanel *Panel)
{
    if (IsLoading() || IsDestroying())
        return;
    // nullptr stands for a change of the whole bar, such as a size or gap.
    if (!Panel) {
        changed();
        return;
    }
    // In OldStyle no panel is painted, so a single panel's change shows nothing.
    if (oldStyle_)
        return;
    const int index = Panel->Index();
    // A negative index means the panel is not in a collection.
    if (index < 0)
        return;
    // The last panel may stretch, and without a previous paint there is no stored area to place
    // one panel in, so the whole bar is redone.
    if (index == panels_->Count() - 1 || storedArea_.IsEmpty()) {
        changed();
        return;
    }
    if (Panel->Style() == spPanel)
        placeHostedPanels();
    if (!simplePanel_)
        repaintText(textChangeRect(Panel, PanelRect(index, storedArea_).ToQRect()));
}

void TKitStatusBar::SetTextRepaintPace(int Ms)
{
    // Negative paces count as 0. Switching pacing off while changes wait shows them at once
    // instead of waiting for the timer.
    textPace_ = std::max(0, Ms);
    if (textPace_ == 0 && textTimer_ && textTimer_->isActive()) {
        textTimer_->stop();
        flushText();
    }
}

void TKitStatusBar::repaintText(const QRect &Rect)
{
    // No pace, or a repaint on its way that has not been painted yet (the
    // other panels a key changes): at once, in the same paint.
    if (textPace_ == 0 || textPaintDue_) {
        update(Rect);
        return;
    }
    // The columns each change touched add up to all that differs from what
    // was last shown.
    pendingText_ += Rect;
    if (textTimer_ && textTimer_->isActive())
        return;
    // A bar that has never flushed counts as a full pace gone by, so its first change shows at
    // once.
    const qint64 since = textShown_.isValid() ? textShown_.elapsed() : textPace_;
    if (since >= textPace_) {
        flushText();
        return;
    }
    if (!textTimer_) {
        textTimer_ = new QTimer(this);
        textTimer_->setSingleShot(true);
        connect(textTimer_, &QTimer::timeout, this, &TKitStatusBar::flushText);
    }
    // Example with pace 100: a change 30 ms after the last flush starts the timer for 70 ms;
    // changes in that time only grow pendingText_ and show together when it fires.
    textTimer_->start(int(textPace_ - since));
}

void TKitStatusBar::flushText()
{
    if (!pendingText_.isEmpty()) {
        update(pendingText_);
        // Further changes before this paint arrives join it in repaintText instead of waiting for
        // another pace.
        textPaintDue_ = true;
    }
    pendingText_ = QRegion();
    // Restarted even when nothing was pending, so the pace is measured from this flush.
    textShown_.start();
}

QRect TKitStatusBar::textChangeRect(const TKitStatusPanel *Panel, const QRect &Rect) const
{
    // A plain left-aligned text panel: the text starts at the same place
    // whatever it says, and the columns where the two texts' pictures
    // differ are all that changes.
    const TKit3DCaption *caption = Panel->Font3D();
    const TKitAlignment a = Panel->Alignment();
    // Narrowing is possible only during SetText (textBefore_ set), for plain text panels aligned
    // left and drawn by exactly TKit3DCaption with no 3D style or tracing; anything else gets the
    // whole rectangle.
    if (!Panel->textBefore_ || Panel->Style() != spText || (a != agTopLeft && a != agCenterLeft && a != agBottomLeft)
        || typeid(*caption) != typeid(TKit3DCaption) || caption->Style() != tdNone || caption->Tracing() != 0)
        return Rect;
    int left = 0, right = 0;
    // When the differing columns cannot be worked out, the whole rectangle is repainted.
    if (!KitTextDifferingColumns(*Panel->textBefore_, Panel->Text(), Panel->Font(), const_cast<TKitStatusBar *>(this),
                                 left, right))
        return Rect;
    const int x = Panel->Bevel()->ClientRect(TKitRect::FromQRect(Rect)).Left;
    // The columns are measured from where the text starts, the bevel's inner left. Example: x =
    // 10, left = 20, right = 35 gives columns 30 to 44, since QRect's corner point is inclusive;
    // the result is clipped to Rect.
    return QRect(QPoint(x + left, Rect.top()), QPoint(x + right - 1, Rect.bottom())).intersected(Rect);
}

void TKitStatusBar::placeHostedPanels()
{
    const bool panelsShown = !oldStyle_ && !simplePanel_;
    // Uses PanelArea rather than storedArea_, because this runs before any paint (show, load,
    // resize).
    const TKitRect area = PanelArea();
    const int count = panels_->Count();
    for (int i = 0; i < count; ++i) {
        TKitStatusPanel *p = panels_->GetItem(i);
        TKitStatusCustomPanel *hosted = p->HostedPanel();
        if (p->Style() != spPanel || !hosted)
            continue;
        if (!panelsShown) {
            hosted->hide();
            continue;
        }
        TKitRect inner = p->Bevel()->ClientRect(PanelRect(i, area));
        // The last panel's container always keeps 13 px clear of the grip corner, shown or not.
        if (i == count - 1)
            inner.Right -= GripSize;
        // Width and height are clamped to zero for panels squeezed narrower than their bevel.
        hosted->setGeometry(QRect(inner.Left, inner.Top, std::max(0, inner.Width()), std::max(0, inner.Height())));
        hosted->show();
    }
}

void TKitStatusBar::resizeEvent(QResizeEvent *Event)
{
    TKitCustomStatusBar::resizeEvent(Event);
    if (!IsLoading())
        placeHostedPanels();
}

void TKitStatusBar::showEvent(QShowEvent *Event)
{
    TKitCustomStatusBar::showEvent(Event);
    // window() is only final once the bar sits in its window, so the watch is checked again on
    // every show.
    watchWindow();
    placeHostedPanels();
}

void TKitStatusBar::watchWindow()
{
    QWidget *form = window();
    if (form == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    // A top-level bar watches nothing; QPointer drops the watch if the window is destroyed.
    watchedWindow_ = form != this ? form : nullptr;
    if (watchedWindow_)
        watchedWindow_->installEventFilter(this);
}

bool TKitStatusBar::eventFilter(QObject *Watched, QEvent *Event)
{
    // The grip goes while the window is maximised.
    if (Watched == watchedWindow_ && Event->type() == QEvent::WindowStateChange)
        update();
    return TKitCustomStatusBar::eventFilter(Watched, Event);
}

void TKitStatusBar::childEvent(QChildEvent *Event)
{
    TKitCustomStatusBar::childEvent(Event);
    if (Event->type() != QEvent::ChildRemoved || IsDestroying() || !panels_)
        return;
    // A hosted panel that goes turns its panel into a text panel.
    for (int i = 0; i < panels_->Count(); ++i) {
        TKitStatusPanel *p = panels_->GetItem(i);
        if (p->Style() == spPanel && p->hosted_ == Event->child()) {
            // hosted_ is cleared before SetStyle, whose freeHosted would otherwise delete the
            // widget that is already leaving.
            p->hosted_ = nullptr;
            p->SetStyle(spText);
            return;
        }
    }
}

void TKitStatusBar::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton) {
        // Other buttons go straight to QWidget, bypassing the kit base classes.
        QWidget::mousePressEvent(Event);
        return;
    }
    const QPoint at = Event->position().toPoint();
    const TKitRect grip = SizeGripRect();
    if (!grip.IsEmpty() && window() != this && grip.ToQRect().contains(at)) {
        QWindow *handle = window()->windowHandle();
        // The platform's own resize is used when it accepts; otherwise the bar drags the window
        // itself from the press position and the window size at that time.
        if (handle && handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge)) {
            Event->accept();
            return;
        }
        gripDrag_ = true;
        gripStart_ = Event->globalPosition().toPoint();
        gripSize_ = window()->size();
        Event->accept();
        return;
    }
    // PanelAt gives -1 in OldStyle and simple mode, so no panel clicks are reported there.
    const int nr = PanelAt(at);
    if (nr >= 0 && nr < panels_->Count() && OnPanelClick)
        OnPanelClick(this, nr);
    Event->accept();
}

void TKitStatusBar::mouseMoveEvent(QMouseEvent *Event)
{
    if (gripDrag_) {
        // Global positions are used because the bar moves with the window as it grows. Example:
        // from 400 × 300, a move of (+20, −10) resizes the window to 420 × 290.
        const QPoint d = Event->globalPosition().toPoint() - gripStart_;
        window()->resize(gripSize_ + QSize(d.x(), d.y()));
        Event->accept();
        return;
    }
    const TKitRect grip = SizeGripRect();
    // The diagonal cursor shows only over the grip's square.
    if (!grip.IsEmpty() && grip.ToQRect().contains(Event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(Event);
}

void TKitStatusBar::mouseReleaseEvent(QMouseEvent *Event)
{
    if (gripDrag_) {
        // Ends the bar's own drag; a system resize never sets gripDrag_.
        gripDrag_ = false;
        Event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(Event);
}
