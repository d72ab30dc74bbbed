#pragma once
// The error list below the pages: the panel `Panel2` with its header strip
// ("Fehler Information", the close buttons `SpeedButton1` and `SpeedButton6`)
// and the list `ErrLog` of warnings and check findings.  A line added (or a
// single one deleted) opens the panel; a double-click on a finding "Zeile %d:"
// moves the active page's caret to that line.  It owns these widgets (each
// registered in the window's index of parts under its name).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class TPageList;
class TPartIndex;

class TErrorListController : public QObject
{
    Q_OBJECT
public:
    // Builds the panel, hidden, at the end of `layout`; its parts enter
    // `index`, where it also finds its view command "ShowErrLog".  A
    // finding moves the caret of the active page of `pages`.
    TErrorListController(QObject *parent, TPartIndex &index, TPageList &pages, QBoxLayout *layout);

    void addLine(const QString &text);
    // Empties the list (the panel keeps its visibility).
    void clear();
    QStringList lines() const;
    int lineCount() const;
    bool isShown() const;

    // Once the window's commands exist: "Error Log" takes the panel's
    // state, and `menu` becomes the list's pop-up menu with "Text Löschen".
    void connectCommands(QMenu *menu);

    // "Error Log": the panel follows the command's check mark.
    void ShowErrLogExecute();
    // A line added or one deleted: the panel shows, "Error Log" is checked.
    void ErrLogChange();
    // Jumps to the line a selected finding "Zeile %d: ..." names.
    void ErrLogDblClick();
    // Both close buttons: the panel hides, "Error Log" is unchecked.
    void SpeedButton1Click();

private:
    TPartIndex &index_;
    TPageList &pages_;
    QWidget *Panel2 = nullptr;
    QListWidget *ErrLog = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton6 = nullptr;
};
