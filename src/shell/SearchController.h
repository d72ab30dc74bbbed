#pragma once
// Search and replace: the find and replace dialogs ("FindDialog1",
// "ReplaceDialog1"), find next, the quick-search box ("ComboBox1", with its
// label "SuchenLabel") and its history in the tool bar, and the "Geh zu..."
// panel ("GoToPanel" with its number box "GoTo_Edit").

#include "editor/SearchOptions.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class TEd_Child;
class QWidget;
class TFindDialog;
class TPageList;
class TPartIndex;
class TReplaceDialog;

class TSearchController : public QObject
{
    Q_OBJECT
public:
    // Searches the active page of `pages`; the dialogs and the go-to panel
    // belong to `window`, and every part enters `index`.
    TSearchController(QWidget *window, TPartIndex &index, TPageList &pages);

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

    // "Geh zu...": the panel shows (or hides when it shows), Ok jumps to the
    // line, Abbrechen hides it.
    void GotoZeileExecute();
    void GoToOkClick();
    void GoToCancelClick();

    // True while the find or replace dialog shows or the quick-search box
    // has the focus: the editing commands then leave the editor alone.
    bool holdsInput() const;
    // False while the find or replace dialog or another modal dialog
    // (printer set-up, print, open) shows, or the quick-search box has the
    // focus: clipboard, select-all, undo and redo then leave the editor
    // alone.
    bool EditorMayAct() const;
    // The quick search's entries, first the newest ("such.sav").  Setting
    // them selects the first.
    QStringList quickSearchHistory() const;
    void setQuickSearchHistory(const QStringList &entries);

    // The options of the last search through the find or replace dialog
    // (the script check counts "[EOF]" with them).
    const TSearchOptions &LastOptions() const { return lastOptions_; }

private:
    // Searches the active page from its caret with these options, which
    // become the last ones.
    void findInActivePage(const QString &text, const TSearchOptions &opts);

    void buildGoToPanel();

    QWidget *window_;
    TPartIndex &index_;
    TPageList &pages_;
    TSearchOptions lastOptions_;
    TFindDialog *findDialog_ = nullptr;        // "FindDialog1"
    TReplaceDialog *replaceDialog_ = nullptr;  // "ReplaceDialog1"
    QComboBox *quickSearch_ = nullptr;         // "ComboBox1"
    QLabel *quickSearchLabel_ = nullptr;       // "SuchenLabel"
    QFrame *goToPanel_ = nullptr;              // "GoToPanel"
    QSpinBox *goToEdit_ = nullptr;             // "GoTo_Edit"
};
