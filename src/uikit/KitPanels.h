#pragma once
// The kit's containers: TKitCustomPanel (a button-face container),
// TKitCustomBevelPanel (adds a bevel frame, or the window border with
// Bevel.Mode bmWindows) and TKitSimplePanel (the ready-to-place bevel panel
// with an optional size grip).  The status bar is a bevel panel.
//
// Children laid out in a bevel panel stay inside its frame: the frame is
// the panel's contents margins.
//
//     auto *sep = new TKitSimplePanel(hostPanel);
//     sep->Bevel()->SetMode(bmCustom);
//     sep->setFixedWidth(3);

#include "uikit/KitControls.h"

class TKitFillObject;

// The classic size grip drawn with its lower right corner at (R, B) (both
// just outside it): a 13 × 13 square in Face with three diagonal grooves
// (button shadow, white, face).  With BorderLine a button-face line runs
// along the square's right and bottom edges.
void KitDrawSizeGrip(TKitCanvas &Canvas, int R, int B, TKitColor Face, bool BorderLine);

class TKitCustomPanel : public TKitCustomControl
{
    Q_OBJECT
    KIT_CLASS(TKitCustomPanel, TKitCustomControl)
public:
    explicit TKitCustomPanel(QObject *Owner = nullptr);

    static void DeclareProperties(TKitClassBuilder<TKitCustomPanel> &c);

    bool Locked() const { return locked_; }
    void SetLocked(bool Value) { locked_ = Value; }

    // The fill in force: the state controller's for the current state, or
    // none (the panel is then filled in its colour).
    TKitFillObject *Fill() const;

protected:
    void PaintBackground(TKitCanvas &Canvas) override;

private:
    bool locked_ = false;
};

class TKitCustomBevelPanel : public TKitCustomPanel
{
    Q_OBJECT
    KIT_CLASS(TKitCustomBevelPanel, TKitCustomPanel)
public:
    explicit TKitCustomBevelPanel(QObject *Owner = nullptr);
    ~TKitCustomBevelPanel() override;

    static void DeclareProperties(TKitClassBuilder<TKitCustomBevelPanel> &c);

    TKitBevel *Bevel() const { return bevel_.get(); }
    void SetBevel(const TKitBevel *Value);
    // The bevel in force: the state controller's, else the own.
    const TKitBevel *EffectiveBevel() const;
    bool NoHandleUpdate() const { return noHandleUpdate_; }
    void SetNoHandleUpdate(bool Value) { noHandleUpdate_ = Value; }

    // The width of the window border of Bevel.Mode bmWindows: two pixels of
    // sunken edge with Ctl3D, one window-frame line without; 0 otherwise.
    int WindowBorderWidth() const;
    // The area given to laid-out children: the client rectangle less the
    // window border and the bevel.
    virtual TKitRect ChildArea() const;

    void SetSizeGrip(bool Value) override;
    TKitRect SizeGripRect() const override;

    void Loaded() override;

protected:
    void Paint(TKitCanvas &Canvas) override;
    void resizeEvent(QResizeEvent *Event) override;
    // The frame changed: the children's area follows, then a repaint.
    virtual void BevelChanged();
    void UpdateChildArea();

private:
    std::unique_ptr<TKitBevel> bevel_;
    bool noHandleUpdate_ = false;
};

class TKitSimplePanel : public TKitCustomBevelPanel
{
    Q_OBJECT
    KIT_CLASS(TKitSimplePanel, TKitCustomBevelPanel)
public:
    explicit TKitSimplePanel(QObject *Owner = nullptr);

    static void DeclareProperties(TKitClassBuilder<TKitSimplePanel> &c);

    // The size grip also takes 16 px off the bottom of the children's area.
    TKitRect ChildArea() const override;
    QString About() const { return QStringLiteral("TKitSimplePanel"); }

protected:
    bool SupportsThemeLook() const override { return true; }
};
