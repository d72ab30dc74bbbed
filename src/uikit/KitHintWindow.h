#pragma once
// The application's hints: the plain hint window and the machinery that
// shows one for the control under the mouse.
//
// While no hint window class is installed, tool tips are Qt's own.  With a
// class installed (a kit hint component does that), the machinery takes
// every tool tip over: it lets the control work out its tip as usual,
// keeps the tip off the screen, and shows the text in one hint window of
// that class instead, made when first needed and reused for every hint:
//
//     KitHints()->SetHintWindowClass(&KitHintWindowOf<TKitShapeHintWindow>);
//     KitHints()->SetShowHint(false);   // off and on again: the window
//     KitHints()->SetShowHint(true);    // is made anew with the new class
//
// The hint goes again when the mouse leaves the control or presses a
// button, a key is pressed, the wheel turns, the program loses the
// activation, or after HintHidePause.

#include "uikit/KitGeometry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QTimer;

// A plain hint: the text in the tool-tip colours inside a thin frame.  It
// never takes the focus or the mouse.
class TKitHintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TKitHintWindow(QWidget *Parent = nullptr);
    ~TKitHintWindow() override;

    QString Caption() const { return caption_; }
    // Shows Text in Rect (screen coordinates).
    virtual void ActivateHint(const TKitRect &Rect, const QString &Text);
    // The rectangle at (0, 0) a plain hint needs for Text wrapped within
    // MaxWidth pixels.
    virtual TKitRect CalcHintRect(int MaxWidth, const QString &Text) const;
    // Takes the hint off the screen; the window can be activated again.
    virtual void ReleaseHandle();

protected:
    void paintEvent(QPaintEvent *Event) override;
    void setCaption(const QString &Text) { caption_ = Text; }

private:
    QString caption_;
};

// What the machinery makes its hint window with.
using TKitHintWindowClass = TKitHintWindow *(*)();
template <class T>
TKitHintWindow *KitHintWindowOf()
{
    return new T;
}

class TKitHintMachinery : public QObject
{
    Q_OBJECT
public:
    ~TKitHintMachinery() override;

    // The class the hint window is made of; nullptr leaves hints to Qt.
    // Takes effect when the window is next made.
    TKitHintWindowClass HintWindowClass() const { return class_; }
    void SetHintWindowClass(TKitHintWindowClass Class);

    // Whether the program shows hints at all.  Switching off takes the
    // hint window away, so switching on again makes it anew.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);

    // The window that shows the hints (nullptr until the first hint).
    TKitHintWindow *HintWindow() const { return window_.get(); }
    // The control whose hint shows, nullptr while none does.
    QWidget *HintControl() const { return control_; }
    // Hides the hint that shows.
    void CancelHint();

    // How long a hint stays while the mouse rests, in milliseconds.
    int HintHidePause = 10000;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    friend TKitHintMachinery *KitHints();
    TKitHintMachinery();
    bool takeOverToolTip(QWidget *Control, QEvent *Event);
    void showHint(QWidget *Control, const QString &Text, QPoint GlobalPos);
    bool endsHint(QObject *Watched, QEvent *Event) const;

    TKitHintWindowClass class_ = nullptr;
    bool showHint_ = true;
    std::unique_ptr<TKitHintWindow> window_;
    QPointer<QWidget> control_;
    bool askingControl_ = false;
    QTimer *hideTimer_ = nullptr;
};

// The program's hint machinery, made with the first call and gone with
// the application object.
TKitHintMachinery *KitHints();
