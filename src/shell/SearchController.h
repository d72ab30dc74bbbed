#pragma once
// Search and replace: the find and replace dialogs, find next, and the
// quick-search box with its history in the tool bar.  The main window's
// handlers forward here.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class TEd_Child;
class TForm1;

class TSearchController : public QObject
{
    Q_OBJECT
public:
    explicit TSearchController(TForm1 *form);

    void setupSearch();
    void SuchenExecute();
    void WeitersuchenExecute();
    void ErsetzenExecute();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void ReplaceDialog1ReplaceAll();
    void ComboBox1KeyUp(int key, Qt::KeyboardModifiers shift);
    void QuickSearch();

private:
    TForm1 *f_;
};
