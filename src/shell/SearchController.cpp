#include "shell/SearchController.h"

#include "shell/PageList.h"
#include "shell/WindowParts.h"
#include "base/Dialogs.h"
#include "editor/EditorOps.h"
#include "editor/SearchDialogs.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextSearch.h"
#include "editor/TextTransforms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace {

constexpr int kHistoryEntries = 10;

class ComboKeyUpFilter : public QObject
{
public:
    ComboKeyUpFilter(TSearchController *search, QComboBox *box) : QObject(box), search_(search), box_(box) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!ke->isAutoRepeat())
                search_->ComboBox1KeyUp(ke->key(), ke->modifiers());
            // Typed keys reach the box itself (its line edit hands the focus
            // to it) and the box passes them on to the line edit directly.  A
            // release sent to the line edit is handled here once and does not
            // travel on to the box.
            if (obj != box_)
                return true;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    TSearchController *search_;
    QComboBox *box_;
};

// Calls a function for every key release (or press) the watched object
// receives, its own and those its children pass on; the function may take
// the key (true), which then goes no further.
class KeyUpFilter : public QObject
{
public:
    KeyUpFilter(QObject *parent, std::function<void(QKeyEvent *)> f)
        : QObject(parent), f_([f = std::move(f)](QKeyEvent *ke) { f(ke); return false; })
    {
    }
    KeyUpFilter(QObject *parent, QEvent::Type type, std::function<bool(QKeyEvent *)> f)
        : QObject(parent), type_(type), f_(std::move(f))
    {
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == type_) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!ke->isAutoRepeat() && f_(ke))
                return true;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    QEvent::Type type_ = QEvent::KeyRelease;
    std::function<bool(QKeyEvent *)> f_;
};

// The go-to panel's number box.  Its maximum (the page's line count) stops
// the arrows, but any number may be typed: a number past the maximum reads
// as the maximum, so the jump lands on the last line.
class LineNumberBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        const QString digits = input.trimmed();
        if (digits.isEmpty())
            return QValidator::Intermediate;
        if (digits.size() > 9)
            return QValidator::Invalid;   // stays within an int
        for (const QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QValidator::Invalid;
        }
        return QValidator::Acceptable;
    }
    int valueFromText(const QString &text) const override
    {
        return std::clamp(text.trimmed().toInt(), minimum(), maximum());
    }
    void fixup(QString &input) const override
    {
        if (input.trimmed().isEmpty())
            input = QString::number(minimum());
    }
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

TSearchController::TSearchController(QWidget *window, TPartIndex &index, TPageList &pages)
    : QObject(window), window_(window), index_(index), pages_(pages)
{
    setObjectName(QStringLiteral("SearchController"));
}

void TSearchController::setupSearch()
{
    buildGoToPanel();

    findDialog_ = new TFindDialog(window_);
    replaceDialog_ = new TReplaceDialog(window_);
    connect(findDialog_, &TFindDialog::find, this, [this] { FindDialog1Find(); });
    connect(replaceDialog_, &TFindDialog::find, this, [this] { ReplaceDialog1Find(); });
    connect(replaceDialog_, &TReplaceDialog::replace, this, [this] { ReplaceDialog1Replace(); });
    connect(replaceDialog_, &TReplaceDialog::replaceAll, this, [this] { ReplaceDialog1ReplaceAll(); });

    // Quick search in the tool bar (placed by the command table).
    quickSearchLabel_ = new QLabel(QStringLiteral(" Suchen: "), window_);
    quickSearchLabel_->setObjectName(QStringLiteral("SuchenLabel"));
    quickSearch_ = new QComboBox(window_);
    quickSearch_->setObjectName(QStringLiteral("ComboBox1"));
    quickSearch_->setAccessibleName(QStringLiteral("Suchen"));
    quickSearch_->setEditable(true);
    quickSearch_->setInsertPolicy(QComboBox::NoInsert);
    quickSearch_->setMinimumWidth(160);
    quickSearch_->setMaxVisibleItems(kHistoryEntries);
    quickSearchLabel_->setBuddy(quickSearch_);
    auto *keyUp = new ComboKeyUpFilter(this, quickSearch_);
    quickSearch_->installEventFilter(keyUp);
    quickSearch_->lineEdit()->installEventFilter(keyUp);
    for (QObject *part : std::initializer_list<QObject *>{findDialog_, replaceDialog_, quickSearchLabel_, quickSearch_})
        index_.addPart(part);
}

// Searches the active page from its caret; tells the user when nothing
// more is found.  The editor gets the focus either way.
void TSearchController::findInActivePage(const QString &text, const TSearchOptions &opts)
{
    TEd_Child *page = pages_.ActiveChild();
    if (!page)
        return;
    lastOptions_ = opts;
    if (!page->FindNext(text, opts))
        Dialogs::information(window_, QStringLiteral("Kein weiterer Suchtext gefunden"));
    // Back to the main window (a closed find dialog leaves it inactive on
    // some desktops, and its shortcuts such as F3 would not answer).
    if (!findDialog_->isVisible() && !replaceDialog_->isVisible())
        window_->activateWindow();
    page->FocusEditor();
}

void TSearchController::SuchenExecute()
{
    findDialog_->Execute();
}

void TSearchController::WeitersuchenExecute()
{
    findInActivePage(findDialog_->FindText(), findDialog_->Options());
}

void TSearchController::ErsetzenExecute()
{
    replaceDialog_->Execute();
}

void TSearchController::FindDialog1Find()
{
    findDialog_->CloseDialog();
    findInActivePage(findDialog_->FindText(), findDialog_->Options());
}

void TSearchController::ReplaceDialog1Find()
{
    findInActivePage(replaceDialog_->FindText(), replaceDialog_->Options());
}

void TSearchController::ReplaceDialog1Replace()
{
    TEd_Child *page = pages_.ActiveChild();
    if (!page)
        return;
    lastOptions_ = replaceDialog_->Options();
    // A replacement is a change of the text: the page becomes modified.
    page->ReplaceSelection(replaceDialog_->ReplaceText());
    page->FocusEditor();
}

void TSearchController::ReplaceDialog1ReplaceAll()
{
    TEd_Child *page = pages_.ActiveChild();
    if (page) {
        lastOptions_ = replaceDialog_->Options();
        page->ReplaceAll(replaceDialog_->FindText(), replaceDialog_->ReplaceText(),
                         replaceDialog_->Options());
    }
    replaceDialog_->CloseDialog();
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
        pushHistory(quickSearch_, text);
        findDialog_->setFindText(text);
    } else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        const QString text = quickSearch_->currentText();
        QGuiApplication::clipboard()->setText(text);
        pushHistory(quickSearch_, text);
        findDialog_->setFindText(text);
    }
}

void TSearchController::QuickSearch()
{
    const QString text = quickSearch_->currentText();
    pushHistory(quickSearch_, text);
    findDialog_->setFindText(text);
    FindDialog1Find();
}

bool TSearchController::EditorMayAct() const
{
    return !holdsInput() && !QApplication::activeModalWidget();
}

bool TSearchController::holdsInput() const
{
    if (findDialog_ && findDialog_->isVisible())
        return true;
    if (replaceDialog_ && replaceDialog_->isVisible())
        return true;
    if (quickSearch_) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == quickSearch_ || quickSearch_->isAncestorOf(focus)))
            return true;
    }
    return false;
}

QStringList TSearchController::quickSearchHistory() const
{
    QStringList entries;
    if (quickSearch_) {
        for (int i = 0; i < quickSearch_->count(); ++i)
            entries << quickSearch_->itemText(i);
    }
    return entries;
}

void TSearchController::setQuickSearchHistory(const QStringList &entries)
{
    if (!quickSearch_)
        return;
    quickSearch_->clear();
    quickSearch_->addItems(entries);
    if (quickSearch_->count() > 0)
        quickSearch_->setCurrentIndex(0);
}

// --- "Geh zu..." -------------------------------------------------------------

void TSearchController::buildGoToPanel()
{
    // The "Geh zu..." panel, hidden until asked for.
    goToPanel_ = new QFrame(window_);
    goToPanel_->setObjectName(QStringLiteral("GoToPanel"));
    goToPanel_->setFrameShape(QFrame::Panel);
    goToPanel_->setFrameShadow(QFrame::Raised);
    goToPanel_->setAutoFillBackground(true);
    auto *gl = new QVBoxLayout(goToPanel_);
    gl->setContentsMargins(0, 0, 0, 6);
    auto *title = new QLabel(QStringLiteral("  Geh zu..."));
    title->setObjectName(QStringLiteral("GoToPanelCaption"));
    title->setStyleSheet(QStringLiteral("background: #0a246a; color: white; font-weight: bold; padding: 2px;"));
    gl->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 4, 10, 0);
    auto *label = new QLabel(QStringLiteral("Spring in Zeile"));
    label->setObjectName(QStringLiteral("GoToLabel"));
    goToEdit_ = new LineNumberBox;
    goToEdit_->setObjectName(QStringLiteral("GoTo_Edit"));
    goToEdit_->setAccessibleName(QStringLiteral("Spring in Zeile"));
    goToEdit_->setRange(0, 0);
    label->setBuddy(goToEdit_);
    row->addWidget(label);
    row->addWidget(goToEdit_, 1);
    gl->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 0);
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("GoToOk"));
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("GoToCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    gl->addLayout(buttons);
    goToPanel_->resize(220, 100);
    goToPanel_->hide();
    connect(ok, &QPushButton::clicked, this, [this] { GoToOkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { GoToCancelClick(); });
    goToEdit_->installEventFilter(new KeyUpFilter(goToEdit_, [this](QKeyEvent *ke) {
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            GoToOkClick();
    }));
    // Escape in the panel (in the number box or on a button) is "Abbrechen":
    // the page gets the keyboard back.
    goToPanel_->installEventFilter(new KeyUpFilter(goToPanel_, QEvent::KeyPress, [this](QKeyEvent *ke) {
        if (ke->key() != Qt::Key_Escape || ke->modifiers() != Qt::NoModifier)
            return false;
        ke->accept();
        GoToCancelClick();
        return true;
    }));
    index_.addPart(goToPanel_);
    index_.addPart(goToEdit_);
}

void TSearchController::GotoZeileExecute()
{
    if (!goToPanel_->isHidden()) {
        GoToCancelClick();
        return;
    }
    TEd_Child *page = pages_.ActiveChild();
    if (!page)
        return;
    goToEdit_->setRange(0, std::max(page->LineCount(), 0));
    goToPanel_->move(window_->width() / 2 - goToPanel_->width() / 2, window_->height() / 2 - goToPanel_->height() / 2);
    goToPanel_->show();
    goToPanel_->raise();
    goToEdit_->setFocus();
    goToEdit_->selectAll();
}

void TSearchController::GoToOkClick()
{
    goToPanel_->hide();
    TEd_Child *page = pages_.ActiveChild();
    if (!page)
        return;
    page->GotoLine(GotoTargetLine(goToEdit_->value(), page->LineCount()));
    pages_.activate(page);
    page->FocusEditor();
}

void TSearchController::GoToCancelClick()
{
    // The keyboard goes back to the page before the panel hides, or the
    // focus would move on to the next widget of the window (the quick-search
    // box).
    if (TEd_Child *page = pages_.ActiveChild())
        page->FocusEditor();
    goToPanel_->hide();
}
