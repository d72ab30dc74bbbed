#pragma once
// The main window's find and replace dialogs: small German modeless dialogs
// with the search text, "Groß-/Kleinschreibung" (match case) and
// "Nur ganzes Wort" (whole word).  The search always runs forward from the
// caret; the direction buttons are there as on the familiar system dialogs
// but do not change that.

#include "editor/SearchOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QString FindText() const;
    void setFindText(const QString &text);
    TSearchOptions Options() const;

    // Shows the dialog (or brings it to the front) with the text selected.
    void Execute();
    // Hides the dialog.
    void CloseDialog();

    QLineEdit *FindEdit = nullptr;
    QCheckBox *MatchCaseBox = nullptr;
    QCheckBox *WholeWordBox = nullptr;
    QRadioButton *UpButton = nullptr;
    QRadioButton *DownButton = nullptr;
    QPushButton *FindButton = nullptr;     // "Weitersuchen"
    QPushButton *CancelButton = nullptr;   // "Abbrechen"

signals:
    void find();

protected:
    // Builds the common part; the replace dialog adds its row and buttons.
    TFindDialog(QWidget *parent, bool withReplace);
    class QGridLayout *grid_ = nullptr;
    class QVBoxLayout *buttons_ = nullptr;

private:
    void build(bool withReplace);
};

class TReplaceDialog : public TFindDialog
{
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget *parent = nullptr);

    QString ReplaceText() const;
    void setReplaceText(const QString &text);

    QLineEdit *ReplaceEdit = nullptr;
    QPushButton *ReplaceButton = nullptr;     // "Ersetzen"
    QPushButton *ReplaceAllButton = nullptr;  // "Alle ersetzen"

signals:
    void replace();
    void replaceAll();
};
