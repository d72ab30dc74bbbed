#pragma once
// The main window's status bar: four text panels (state, caret, folds,
// origin of the active page), then a panel hosting the lock keys Num, Roll
// and Caps and the clock; and the half-second tick that keeps the page
// window state in the settings.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QBoxLayout;
class QLabel;
class QTimer;
class QWidget;
class TEd_Child;
class TKitInformationLabel;
class TKitStatusBar;
class TKitStatusPanel;
class TSettingsStore;

class TStatusBarController : public QObject
{
    Q_OBJECT
public:
    // Builds the bar as a child of `window` at the end of `place` (along the
    // window's bottom); the tick keeps the page window state in `store`;
    // `activePage` tells the page whose state it shows.
    TStatusBarController(QWidget *window, QBoxLayout *place, TSettingsStore &store,
                         std::function<TEd_Child *()> activePage);

    // The named parts (bar, lock-key panels, clock, the tick's timer) for
    // the window's index of parts.
    QList<QObject *> parts() const;

    // Panels 0, 2, 3 and the lock keys from the active page; nothing
    // without a page.
    void Statusbar_AktExecute();
    // Panel 1: "Zeile:%d, Spalte:%d"; nothing to do when it shows that
    // position already (a key reports it when done and again when the
    // editor tells that the caret moved).
    void ShowCaretPos(int line, int column);
    // The texts when no page is open.
    void ShowNoPageStatus();
    // The lock-key panels from the keyboard's state (texts made only when
    // it moved).
    void UpdateLockKeyPanels();
    // The tick: the active page's window state into the settings.
    void ChildeWindowStateTesterTimer();
    // The text of text panel 0 to 3.
    QString StatusPanelText(int panel) const;

    // Starts the half-second tick.
    void startTicking();

signals:
    // Each tick, after the page's window state went to the settings and
    // before the lock keys are read again.
    void ticked();

private:
    void build(QWidget *window, QBoxLayout *place);

    TSettingsStore &store_;
    std::function<TEd_Child *()> activePage_;
    TKitStatusBar *KitStatusBar1 = nullptr;
    TKitStatusPanel *StatusPanel[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *Panel4 = nullptr;  // "Num:"
    QLabel *Panel6 = nullptr;  // "Roll:"
    QLabel *Panel3 = nullptr;  // "Caps:"
    TKitInformationLabel *KitInformationLabel1 = nullptr;  // clock
    QTimer *ChildeWindowStateTester = nullptr;
    // The lock keys' state the panels show (bits), -1 before the first.
    int shownLockKeys_ = -1;
    // The caret position panel 1 shows; line 0 while it shows another text.
    int shownLine_ = 0, shownColumn_ = 0;
    // The fold text made last, and its count.
    int foldTextCount_ = -1;
    QString foldText_;
};
