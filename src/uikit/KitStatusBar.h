#pragma once
// The kit's status bar: one line of text (SimpleText) or a row of panels
// laid out from the left, each with its own bevel.  A panel shows its Text
// (spText), leaves the drawing to OnOwnerDrawPanel (spOwnerDraw), or hosts
// a container (spPanel) on which other controls are placed.  A size grip
// in the lower right corner resizes the bar's window.
//
//     auto *bar = new TKitStatusBar(form);
//     bar->SetOldStyle(false);
//     TKitStatusPanel *state = bar->Panels()->Add();
//     state->SetSize(80);
//     state->SetAlignment(agCenter);
//     state->SetText(QStringLiteral("Neu"));   // repaints this panel only
//
// Setting a panel's text to what it shows already does nothing; another
// text repaints that panel's rectangle alone (the last panel, which may
// stretch, repaints the whole bar), and of a plain left-aligned panel only
// the columns where the new text's picture differs from the old one's.

#include "uikit/Kit3DCaption.h"
#include "uikit/KitCollection.h"
#include "uikit/KitPanels.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <memory>

class QTimer;

class TKitCustomStatusBar;
class TKitStatusBar;
class TKitStatusCustomPanel;

enum TKitStatusPanelStyle : quint8 { spText, spOwnerDraw, spPanel };
const QStringList &KitStatusPanelStyleNames();

class TKitStatusPanel : public TKitCollectionItem
{
    KIT_CLASS(TKitStatusPanel, TKitCollectionItem)
public:
    TKitStatusPanel();
    ~TKitStatusPanel() override;

    static void DeclareProperties(TKitClassBuilder<TKitStatusPanel> &c);

    TKitAlignment Alignment() const { return alignment_; }
    void SetAlignment(TKitAlignment Value);
    // Created in bmStandard mode.
    TKitBevel *Bevel() const { return bevel_.get(); }
    void SetBevel(const TKitBevel *Value) { bevel_->Assign(Value); }
    TKitStatusPanelStyle Style() const { return style_; }
    // Leaving spPanel frees the hosted panel; entering it makes one (unless
    // the bar's form is being read).
    void SetStyle(TKitStatusPanelStyle Value);
    QString Text() const { return text_; }
    // Only a different text is stored; it repaints this panel (or the part
    // of it the change touches).
    void SetText(const QString &Value);
    // The panel's width and the gap before it, in pixels.
    int Size() const { return size_; }
    void SetSize(int Value);
    int Left() const { return left_; }
    void SetLeft(int Value);
    QFont Font() const { return font_; }
    void SetFont(const QFont &Value);
    TKit3DCaption *Font3D() const { return font3D_.get(); }
    void SetFont3D(const TKit3DCaption *Value) { font3D_->Assign(Value); }

    // Ties the panel to its hosted panel in stored forms.
    int BarPanelId() const { return barPanelId_; }
    void SetBarPanelId(int Value) { barPanelId_ = Value; }
    // The hosted panel of an spPanel panel, else nullptr.
    TKitStatusCustomPanel *HostedPanel() const { return hosted_; }

    TKitCustomStatusBar *Bar() const;

    // From a status panel: bevel, size, gap, style, text, alignment, fonts
    // (not the id nor the hosted panel); one change of the whole bar.
    void Assign(const TKitPersistent *Source) override;
    void DefineProperties(TKitFiler &Filer) override;

private:
    friend class TKitStatusBar;
    friend class TKitStatusCustomPanel;
    void freeHosted();

    TKitAlignment alignment_ = agTopLeft;
    std::unique_ptr<TKitBevel> bevel_;
    TKitStatusPanelStyle style_ = spText;
    QString text_;
    int size_ = 50;
    int left_ = 3;
    QFont font_;
    std::unique_ptr<TKit3DCaption> font3D_;
    int barPanelId_ = 0;
    // The text before the change being reported (only while SetText
    // reports it): the bar repaints only where the two texts differ.
    const QString *textBefore_ = nullptr;
    // Cleared by the bar when the hosted panel leaves it.
    TKitStatusCustomPanel *hosted_ = nullptr;
};

class TKitStatusPanels : public TKitCollection
{
    KIT_CLASS(TKitStatusPanels, TKitCollection)
public:
    explicit TKitStatusPanels(TKitCustomStatusBar *Bar);

    TKitStatusPanel *GetItem(int Index) const;
    TKitStatusPanel *Add();
    TKitCustomStatusBar *Bar() const { return bar_; }

protected:
    // nullptr: the whole bar; else that panel alone.
    void Update(TKitCollectionItem *Item) override;

private:
    TKitCustomStatusBar *bar_;
};

// The container an spPanel panel hosts; tied to its panel by BarPanelId.
class TKitStatusCustomPanel : public TKitCustomPanel
{
    Q_OBJECT
    KIT_CLASS(TKitStatusCustomPanel, TKitCustomPanel)
public:
    explicit TKitStatusCustomPanel(QObject *Owner = nullptr);

    int BarPanelId() const { return barPanelId_; }
    void SetBarPanelId(int Value) { barPanelId_ = Value; }

    void DefineProperties(TKitFiler &Filer) override;
    // Read from a form: becomes the hosted panel of the bar's panel with
    // the same id (that panel's former hosted panel is freed).
    void Loaded() override;

private:
    int barPanelId_ = 0;
};

class TKitCustomStatusBar : public TKitCustomBevelPanel
{
    Q_OBJECT
    KIT_CLASS(TKitCustomStatusBar, TKitCustomBevelPanel)
public:
    explicit TKitCustomStatusBar(QObject *Owner = nullptr);

    // The extra room information labels placed directly in the bar add.
    virtual int ControlGapQuery() const { return 0; }

protected:
    friend class TKitStatusPanels;
    friend class TKitStatusPanel;
    friend class TKitStatusCustomPanel;
    virtual void PanelsChanged(TKitStatusPanel *) { update(); }
    virtual TKitStatusPanels *PanelList() const { return nullptr; }
};

using TKitOwnerDrawPanel =
    std::function<void(TKitStatusBar *Sender, int Nr, const TKitRect &ARect, TKitCanvas &Canvas)>;
using TKitOnPanelClick = std::function<void(TKitStatusBar *Sender, int Nr)>;

class TKitStatusBar : public TKitCustomStatusBar
{
    Q_OBJECT
    KIT_CLASS(TKitStatusBar, TKitCustomStatusBar)
public:
    explicit TKitStatusBar(QObject *Owner = nullptr);
    ~TKitStatusBar() override;

    static void DeclareProperties(TKitClassBuilder<TKitStatusBar> &c);

    TKitAlignment Alignment() const { return alignment_; }
    void SetAlignment(TKitAlignment Value);
    TKit3DCaption *Font3D() const { return font3D_.get(); }
    void SetFont3D(const TKit3DCaption *Value) { font3D_->Assign(Value); }
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString &Value);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    void SetSizeGrip(bool Value) override;
    // The compatibility mode: frame, inset and grip only; no panels.
    bool OldStyle() const { return oldStyle_; }
    void SetOldStyle(bool Value);
    bool AutoSizeLastPanel() const { return autoSizeLastPanel_; }
    void SetAutoSizeLastPanel(bool Value);
    int ControlGap() const { return controlGap_; }
    // Labels placed directly in the bar re-size themselves.
    void SetControlGap(int Value);
    int ControlGapQuery() const override { return controlGap_; }
    TKitStatusPanels *Panels() const { return panels_.get(); }
    void SetPanels(const TKitStatusPanels *Value) { panels_->Assign(Value); }
    // The panels' new texts show at most once per Ms milliseconds (0, the
    // default: at once). A change after a quiet spell shows at once; the
    // changes that follow within Ms show together when it has passed. The
    // texts themselves (and what assistive technology hears) change at once.
    int TextRepaintPace() const { return textPace_; }
    void SetTextRepaintPace(int Ms);
    // True while changed texts wait for their repaint.
    bool TextRepaintPending() const { return !pendingText_.isEmpty(); }

    TKitOwnerDrawPanel OnOwnerDrawPanel;
    // A left press over panel Nr (0-based, as painted).
    TKitOnPanelClick OnPanelClick;

    // The area the panels are laid out in: the client rectangle less the
    // bar's bevel (in OldStyle also less the grip and one pixel).
    TKitRect PanelArea() const;
    // The area of the last full paint (empty before it).
    TKitRect StoredPanelArea() const { return storedArea_; }
    // Panel Index's rectangle in Area: the gaps and sizes of the earlier
    // panels added up from Area's left; the last panel stretched to Area's
    // right edge with AutoSizeLastPanel.
    TKitRect PanelRect(int Index, const TKitRect &Area) const;
    // The panel under x (client coordinates) as painted, or -1 (gaps,
    // bevel, grip, OldStyle).
    int PanelAt(const QPoint &Point) const;
    // The grip's 13 × 13 square when the grip shows, else empty.
    TKitRect SizeGripRect() const override;
    // Whether the grip is drawn: SizeGrip, and the bar's window is another
    // window (a form) that is not maximised; in OldStyle only SizeGrip.
    bool GripShown() const;

    // The laid-out children keep clear of the grip (12 px).
    TKitRect ChildArea() const override;
    QSize sizeHint() const override;

    void Loaded() override;

protected:
    void Paint(TKitCanvas &Canvas) override;
    void paintEvent(QPaintEvent *Event) override;
    void PanelsChanged(TKitStatusPanel *Panel) override;
    TKitStatusPanels *PanelList() const override { return panels_.get(); }
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void childEvent(QChildEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void changed();
    void placeHostedPanels();
    void paintPanel(TKitCanvas &Canvas, int Index, const TKitRect &Rect);
    // The part of panel Index (at Rect) its new text changes, when that can
    // be told from the text before; else Rect.
    QRect textChangeRect(const TKitStatusPanel *Panel, const QRect &Rect) const;
    quint32 drawState() const;
    void watchWindow();
    // Repaints Rect for a changed text, at the pace set.
    void repaintText(const QRect &Rect);
    void flushText();

    TKitAlignment alignment_ = agTopLeft;
    std::unique_ptr<TKit3DCaption> font3D_;
    QString simpleText_;
    bool simplePanel_ = false;
    bool oldStyle_ = true;
    bool autoSizeLastPanel_ = true;
    int controlGap_ = 3;
    std::unique_ptr<TKitStatusPanels> panels_;
    TKitRect storedArea_;
    // What the paint in progress is for (the whole bar outside paints).
    QRegion paintRegion_;
    QPointer<QWidget> watchedWindow_;
    // A grip drag resizing the window: where it started and the size then.
    bool gripDrag_ = false;
    QPoint gripStart_;
    QSize gripSize_;
    int textPace_ = 0;
    QRegion pendingText_;
    QTimer *textTimer_ = nullptr;
    QElapsedTimer textShown_;
    bool textPaintDue_ = false;
};
