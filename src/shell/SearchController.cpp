#include "shell/SearchController.h"

#include "shell/TForm1.h"
#include "base/Dialogs.h"
#include "editor/EditorOps.h"
#include "editor/SearchDialogs.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextSearch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {

constexpr int kHistoryEntries = 10;

class ComboKeyUpFilter : public QObject
{
public:
    explicit ComboKeyUpFilter(TForm1 *form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!ke->isAutoRepeat())
                form_->ComboBox1KeyUp(ke->key(), ke->modifiers());
            // Typed keys reach the box itself (its line edit hands the focus
            // to it) and the box passes them on to the line edit directly.  A
            // release sent to the line edit is handled here once and does not
            // travel on to the box.
            if (obj != form_->ComboBox1)
                return true;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    TForm1 *form_;
};

// Puts the text first in the box's list (at most ten entries) and leaves
// it as the box's text.
void pushHistory(QComboBox *box, const QString &text)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    PushSearchHistory(items, text, kHistoryEntries);
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setEditText(text);
}

} // namespace

TSearchController::TSearchController(TForm1 *form) : QObject(form), f_(form)
{
    setObjectName(QStringLiteral("SearchController"));
}

void TSearchController::setupSearch()
{
    f_->FindDialog1 = new TFindDialog(f_);
    f_->ReplaceDialog1 = new TReplaceDialog(f_);
    connect(f_->FindDialog1, &TFindDialog::find, this, [this] { FindDialog1Find(); });
    connect(f_->ReplaceDialog1, &TFindDialog::find, this, [this] { ReplaceDialog1Find(); });
    connect(f_->ReplaceDialog1, &TReplaceDialog::replace, this, [this] { ReplaceDialog1Replace(); });
    connect(f_->ReplaceDialog1, &TReplaceDialog::replaceAll, this, [this] { ReplaceDialog1ReplaceAll(); });

    // Quick search in the tool bar (placed by the command table).
    f_->SuchenLabel = new QLabel(QStringLiteral(" Suchen: "), f_);
    f_->SuchenLabel->setObjectName(QStringLiteral("SuchenLabel"));
    f_->ComboBox1 = new QComboBox(f_);
    f_->ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    f_->ComboBox1->setAccessibleName(QStringLiteral("Suchen"));
    f_->ComboBox1->setEditable(true);
    f_->ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    f_->ComboBox1->setMinimumWidth(160);
    f_->ComboBox1->setMaxVisibleItems(kHistoryEntries);
    f_->SuchenLabel->setBuddy(f_->ComboBox1);
    auto *keyUp = new ComboKeyUpFilter(f_);
    f_->ComboBox1->installEventFilter(keyUp);
    f_->ComboBox1->lineEdit()->installEventFilter(keyUp);
}

// Searches the active page from its caret; tells the user when nothing
// more is found.  The editor gets the focus either way.
void TSearchController::findInActivePage(const QString &text, const TSearchOptions &opts)
{
    TEd_Child *page = f_->ActiveChild();
    if (!page)
        return;
    lastOptions_ = opts;
    if (!page->FindNext(text, opts))
        Dialogs::information(f_, QStringLiteral("Kein weiterer Suchtext gefunden"));
    // Back to the main window (a closed find dialog leaves it inactive on
    // some desktops, and its shortcuts such as F3 would not answer).
    if (!f_->FindDialog1->isVisible() && !f_->ReplaceDialog1->isVisible())
        f_->activateWindow();
    page->FocusEditor();
}

void TSearchController::SuchenExecute()
{
    f_->FindDialog1->Execute();
}

void TSearchController::WeitersuchenExecute()
{
    findInActivePage(f_->FindDialog1->FindText(), f_->FindDialog1->Options());
}

void TSearchController::ErsetzenExecute()
{
    f_->ReplaceDialog1->Execute();
}

void TSearchController::FindDialog1Find()
{
    f_->FindDialog1->CloseDialog();
    findInActivePage(f_->FindDialog1->FindText(), f_->FindDialog1->Options());
}

void TSearchController::ReplaceDialog1Find()
{
    findInActivePage(f_->ReplaceDialog1->FindText(), f_->ReplaceDialog1->Options());
}

void TSearchController::ReplaceDialog1Replace()
{
    TEd_Child *page = f_->ActiveChild();
    if (!page)
        return;
    lastOptions_ = f_->ReplaceDialog1->Options();
    // A replacement is a change of the text: the page becomes modified.
    page->ReplaceSelection(f_->ReplaceDialog1->ReplaceText());
    page->FocusEditor();
}

void TSearchController::ReplaceDialog1ReplaceAll()
{
    TEd_Child *page = f_->ActiveChild();
    if (page) {
        lastOptions_ = f_->ReplaceDialog1->Options();
        page->ReplaceAll(f_->ReplaceDialog1->FindText(), f_->ReplaceDialog1->ReplaceText(),
                         f_->ReplaceDialog1->Options());
    }
    f_->ReplaceDialog1->CloseDialog();
    if (page)
        page->FocusEditor();
}

void TSearchController::ComboBox1KeyUp(int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QuickSearch();
    } else if (key == Qt::Key_V && mods == Qt::ControlModifier) {
        const QString text = QGuiApplication::clipboard()->text();
        pushHistory(f_->ComboBox1, text);
        f_->FindDialog1->setFindText(text);
    } else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        const QString text = f_->ComboBox1->currentText();
        QGuiApplication::clipboard()->setText(text);
        pushHistory(f_->ComboBox1, text);
        f_->FindDialog1->setFindText(text);
    }
}

void TSearchController::QuickSearch()
{
    const QString text = f_->ComboBox1->currentText();
    pushHistory(f_->ComboBox1, text);
    f_->FindDialog1->setFindText(text);
    FindDialog1Find();
}
