// Search and replace: the find and replace dialogs, find next, and the
// quick-search box with its history in the tool bar.

#include "shell/TForm1.h"

#include "editor/EditorOps.h"
#include "editor/SearchDialogs.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextSearch.h"
#include "base/Dialogs.h"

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

// Searches the active page from its caret; tells the user when nothing
// more is found.  The editor gets the focus either way.
void findInActivePage(TForm1 *f, const QString &text, const TSearchOptions &opts)
{
    TEd_Child *page = f->ActiveChild();
    if (!page || !page->SynEdit1)
        return;
    LastSearchOptions = opts;
    if (!EditorOps::findNext(page->SynEdit1, text, opts))
        Dialogs::information(f, QStringLiteral("Kein weiterer Suchtext gefunden"));
    // Back to the main window (a closed find dialog leaves it inactive on
    // some desktops, and its shortcuts such as F3 would not answer).
    if (!f->FindDialog1->isVisible() && !f->ReplaceDialog1->isVisible())
        f->activateWindow();
    page->SynEdit1->setFocus();
}

} // namespace

void TForm1::setupSearch()
{
    FindDialog1 = new TFindDialog(this);
    ReplaceDialog1 = new TReplaceDialog(this);
    connect(FindDialog1, &TFindDialog::find, this, [this] { FindDialog1Find(); });
    connect(ReplaceDialog1, &TFindDialog::find, this, [this] { ReplaceDialog1Find(); });
    connect(ReplaceDialog1, &TReplaceDialog::replace, this, [this] { ReplaceDialog1Replace(); });
    connect(ReplaceDialog1, &TReplaceDialog::replaceAll, this, [this] { ReplaceDialog1ReplaceAll(); });

    // Quick search in the tool bar (placed by the command table).
    SuchenLabel = new QLabel(QStringLiteral(" Suchen: "), this);
    SuchenLabel->setObjectName(QStringLiteral("SuchenLabel"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("Suchen"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(160);
    ComboBox1->setMaxVisibleItems(kHistoryEntries);
    SuchenLabel->setBuddy(ComboBox1);
    auto *keyUp = new ComboKeyUpFilter(this);
    ComboBox1->installEventFilter(keyUp);
    ComboBox1->lineEdit()->installEventFilter(keyUp);
}

void TForm1::SuchenExecute()
{
    FindDialog1->Execute();
}

void TForm1::WeitersuchenExecute()
{
    findInActivePage(this, FindDialog1->FindText(), FindDialog1->Options());
}

void TForm1::ErsetzenExecute()
{
    ReplaceDialog1->Execute();
}

void TForm1::FindDialog1Find()
{
    FindDialog1->CloseDialog();
    findInActivePage(this, FindDialog1->FindText(), FindDialog1->Options());
}

void TForm1::ReplaceDialog1Find()
{
    findInActivePage(this, ReplaceDialog1->FindText(), ReplaceDialog1->Options());
}

void TForm1::ReplaceDialog1Replace()
{
    TEd_Child *page = ActiveChild();
    if (!page || !page->SynEdit1)
        return;
    QsciScintilla *e = page->SynEdit1;
    LastSearchOptions = ReplaceDialog1->Options();
    if (e->hasSelectedText() && !e->isReadOnly()) {
        e->replaceSelectedText(ReplaceDialog1->ReplaceText());
        page->MarkModified();
    }
    e->setFocus();
}

void TForm1::ReplaceDialog1ReplaceAll()
{
    TEd_Child *page = ActiveChild();
    if (page && page->SynEdit1) {
        LastSearchOptions = ReplaceDialog1->Options();
        if (EditorOps::replaceAll(page->SynEdit1, ReplaceDialog1->FindText(), ReplaceDialog1->ReplaceText(),
                                  ReplaceDialog1->Options()) > 0)
            page->MarkModified();
    }
    ReplaceDialog1->CloseDialog();
    if (page && page->SynEdit1)
        page->SynEdit1->setFocus();
}

void TForm1::ComboBox1KeyUp(int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QuickSearch();
    } else if (key == Qt::Key_V && mods == Qt::ControlModifier) {
        const QString text = QGuiApplication::clipboard()->text();
        pushHistory(ComboBox1, text);
        FindDialog1->setFindText(text);
    } else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        const QString text = ComboBox1->currentText();
        QGuiApplication::clipboard()->setText(text);
        pushHistory(ComboBox1, text);
        FindDialog1->setFindText(text);
    }
}

void TForm1::QuickSearch()
{
    const QString text = ComboBox1->currentText();
    pushHistory(ComboBox1, text);
    FindDialog1->setFindText(text);
    FindDialog1Find();
}
