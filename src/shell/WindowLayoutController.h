#pragma once
// The window layout: arranging and minimising pages, the next and previous
// page, the window list behind the small button left of the tab bar.  It owns
// the window list ("MDIShortMenu_Popup") and the buttons beside the tab bar
// ("MDIShort", "SpeedButton2" next, "SpeedButton3" previous).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class TDocumentController;
class TEd_Child;
class TPartIndex;
class TSettingsStore;

class TWindowLayoutController : public QObject
{
    Q_OBJECT
public:
    // Arranges the pages of `documents` in `window`; its parts enter
    // `index`, where it also finds the commands of its buttons; arranging
    // sets the settings' page window state to normal.
    TWindowLayoutController(QWidget *window, TPartIndex &index, TDocumentController &documents,
                            TSettingsStore &settings);

    void setupWindows();
    void BuildWindowMenu();
    void MDIShortMenuExecute(QAction *item);
    void MDI_NextExecute();
    void MDI_BackExecute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeExecute();

private:
    // Brings a page to the front; its tab follows.
    void bringToFront(TEd_Child *page);
    void tile(bool horizontal);

    QWidget *window_;
    TPartIndex &index_;
    TDocumentController *docs_;
    TSettingsStore &settings_;
    QMenu *windowList_ = nullptr;          // "MDIShortMenu_Popup"
    QToolButton *windowListButton_ = nullptr;  // "MDIShort"
    QToolButton *nextButton_ = nullptr;    // "SpeedButton2"
    QToolButton *backButton_ = nullptr;    // "SpeedButton3"
    // The window of the program that has the keyboard, watched for closing
    // (see keepKeyboardAfterDialogs).
    QPointer<QWindow> lastFocusWindow_;
    void keepKeyboardAfterDialogs();
};
