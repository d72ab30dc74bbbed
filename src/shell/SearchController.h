#pragma once
// Search and replace: the find and replace dialogs, find next, and the
// quick-search box with its history in the tool bar.  The main window's
// handlers forward here.

#include "editor/SearchOptions.h"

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

    // The options of the last search through the find or replace dialog
    // (the script check counts "[EOF]" with them).
    const TSearchOptions &LastOptions() const { return lastOptions_; }

private:
    // Searches the active page from its caret with these options, which
    // become the last ones.
    void findInActivePage(const QString &text, const TSearchOptions &opts);

    TForm1 *f_;
    TSearchOptions lastOptions_;
};
