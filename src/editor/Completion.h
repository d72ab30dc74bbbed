#pragma once
// Completion and word hints on an editor page: the template auto-completion
// (AcShortCut), the all-in-one list ("." or AioShortCut), the defname list
// ("_", when the typed name is a defname group) and one word-hint list per
// hint group, which shows the hint text in the page's message window.
// Each page copies the shared word lists when it is created.

#include "language/CompletionLogic.h"

#include <QKeySequence>
#include <QObject>
#include <QStringList>

class QTimer;
class QsciScintilla;
class TEd_Child;
class TKitMessageHint;
class TLanguageService;

// One word-hint list of a page (an entry of the page's HintProposals).
class TWordHintList : public QObject
{
    Q_OBJECT
public:
    explicit TWordHintList(QObject *parent = nullptr) : QObject(parent) {}
    int Tag = 0;              // the hint group
    QString TriggerChars;     // the group's key character
    QStringList InsertList;   // the group's keywords
};

class TCompletion : public QObject
{
    Q_OBJECT
public:
    enum ListKind { NoList, AllInOneList, DefnameList };

    // The word lists, hint groups and shortcuts come from `language`.
    TCompletion(TEd_Child *page, TLanguageService &language);

    // The page's copies of the shared lists.
    QStringList QuickInsert;
    QStringList AllInOneDisplay, AllInOneInsert;
    QStringList DefnameDisplay, DefnameInsert;
    QList<TWordHintList *> HintLists;
    TKitMessageHint *KitMessageHint1 = nullptr;   // shows the word hints
    // Delay of the defname list and the word hints after their character.
    int TimerInterval = 400;

    // The template auto-completion: replaces the token before the caret by
    // its entry's text; false when no entry matches.
    bool AutoComplete();
    // Opens the all-in-one list for the token before the caret.
    bool ShowAllInOne();
    // Whether the defname list may open for the current input.
    bool AutoVVExecute(const QString &currentInput) const;
    // The defname list, as its timer runs it.
    bool RunAutoVV();
    // Shows the word hint of the sender's group for the caret line.
    bool WordHintExecute(TWordHintList *sender);
    void HideMessageHint();
    // Both shortcuts of the language service anew from the settings'
    // ShortkeyAC and ShortkeyAIO (the page's ApplyPrefs); every page's
    // completion answers to them.
    void ApplyShortcuts();
    ListKind ActiveList() const { return list_; }
    // The items the open list shows.
    const QStringList &ShownItems() const { return shown_.items; }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QString textBeforeCaret() const;
    QByteArray toBytes(const QString &s) const;
    void replaceBeforeCaret(int tokenChars, const QString &text);
    void showList(ListKind kind, const FilteredList &items, int tokenChars, const QString &token);
    QPoint listPoint() const;
    void onCharAdded(int ch);
    void onSelection(const char *selection, int position);
    void stopTimers();

    TLanguageService &lang_;
    TEd_Child *page_;
    QsciScintilla *ed_;
    QTimer *vvTimer_;
    QTimer *hintTimer_;
    QList<TWordHintList *> pending_;
    ListKind list_ = NoList;
    FilteredList shown_;
};

// The page's completion (nullptr before it is set up).
TCompletion *CompletionOf(const TEd_Child *page);
