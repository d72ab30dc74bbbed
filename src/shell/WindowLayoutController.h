#pragma once
// The window layout: arranging and minimising pages, the next and previous
// page, the window list behind the small button left of the tab bar.  The
// main window's handlers forward here.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class TEd_Child;
class TForm1;

class TWindowLayoutController : public QObject
{
    Q_OBJECT
public:
    explicit TWindowLayoutController(TForm1 *form);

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
    TForm1 *f_;
};
