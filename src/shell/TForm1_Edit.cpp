// Editing commands of the main window: clipboard, undo and redo, select
// all, delete line, case conversion, comment and uncomment, number
// conversion and the "Geh zu..." panel.  The work itself is done by
// EditorOps on the active page's editor.

#include "shell/TForm1.h"

#include "editor/EditorOps.h"
#include "editor/SearchDialogs.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextTransforms.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace {

// Calls a function for every key release the watched object receives.
class KeyUpFilter : public QObject
{
public:
    KeyUpFilter(QObject *parent, std::function<void(QKeyEvent *)> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!ke->isAutoRepeat())
                f_(ke);
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    std::function<void(QKeyEvent *)> f_;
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

// The page's view, where the edit commands act (selection, caret,
// clipboard).
QsciScintilla *editorOf(TEd_Child *page)
{
    return page ? page->SynEdit1 : nullptr;
}

} // namespace

namespace {
// Clipboard, select all, undo and redo act only when the editor may; those
// that change the text do nothing on a read-only editor and mark the page
// modified.
void onEditor(TForm1 *f, const std::function<void(TEd_Child *, QsciScintilla *)> &op)
{
    TEd_Child *page = f->ActiveChild();
    QsciScintilla *e = editorOf(page);
    if (!e || !f->EditorMayAct())
        return;
    op(page, e);
}

void changeEditor(TForm1 *f, void (QsciScintilla::*op)())
{
    onEditor(f, [op](TEd_Child *p, QsciScintilla *e) {
        if (e->isReadOnly())
            return;
        (e->*op)();
        p->MarkModified();
    });
}

void comment(TEd_Child *p, bool doComment)
{
    QsciScintilla *e = editorOf(p);
    if (!e || e->isReadOnly() || p->LineCount() < 1)
        return;
    EditorOps::commentLines(e, doComment);
    p->MarkModified();
}
} // namespace

void TForm1::EditCut1Execute() { changeEditor(this, &QsciScintilla::cut); }
void TForm1::EditCopy1Execute() { onEditor(this, [](TEd_Child *, QsciScintilla *e) { e->copy(); }); }
void TForm1::EditDelete1Execute() { changeEditor(this, &QsciScintilla::removeSelectedText); }
void TForm1::EditPaste1Execute() { changeEditor(this, &QsciScintilla::paste); }
void TForm1::EditSelectAll1Execute() { onEditor(this, [](TEd_Child *, QsciScintilla *e) { e->selectAll(); }); }
void TForm1::EditUndo1Execute() { changeEditor(this, &QsciScintilla::undo); }
void TForm1::EditRedo1Execute() { changeEditor(this, &QsciScintilla::redo); }

void TForm1::EditDeleteLineExecute()
{
    // The gutter marks come back as the lines are painted; the page's state
    // stays as it is.
    TEd_Child *page = ActiveChild();
    if (!page)
        return;
    const TPageDocument::KeepStateEdit unmarked(page->Document());
    EditorOps::deleteLine(editorOf(page));
}

void TForm1::UpperCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelUpperCase();
}

void TForm1::LowerCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelLowerCase();
}

void TForm1::FirstUpperCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelCapitalize();
}

void TForm1::AuskommentierenExecute() { comment(ActiveChild(), true); }
void TForm1::EntkommentierenExecute() { comment(ActiveChild(), false); }

namespace {
// A converted number is an edit: the page's document becomes modified, so
// that closing it asks to save.  A selection that is no number stays as it
// is.
void convertNumber(TEd_Child *page, bool (*convert)(const QString &, QString &))
{
    if (page)
        EditorOps::replaceSelectionIf(editorOf(page), convert);
}
} // namespace

void TForm1::Hex2DecExecute() { convertNumber(ActiveChild(), HexToDecText); }
void TForm1::Dec2HexExecute() { convertNumber(ActiveChild(), DecToHexText); }

bool TForm1::EditorMayAct() const
{
    if (FindDialog1 && FindDialog1->isVisible())
        return false;
    if (ReplaceDialog1 && ReplaceDialog1->isVisible())
        return false;
    // Printer set-up, print and open dialogs are modal.
    if (QApplication::activeModalWidget())
        return false;
    if (ComboBox1) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == ComboBox1 || ComboBox1->isAncestorOf(focus)))
            return false;
    }
    return true;
}

void TForm1::setupEdit()
{
    // The "Geh zu..." panel, hidden until asked for.
    GoToPanel = new QFrame(this);
    GoToPanel->setObjectName(QStringLiteral("GoToPanel"));
    GoToPanel->setFrameShape(QFrame::Panel);
    GoToPanel->setFrameShadow(QFrame::Raised);
    GoToPanel->setAutoFillBackground(true);
    auto *gl = new QVBoxLayout(GoToPanel);
    gl->setContentsMargins(0, 0, 0, 6);
    auto *title = new QLabel(QStringLiteral("  Geh zu..."));
    title->setObjectName(QStringLiteral("GoToPanelCaption"));
    title->setStyleSheet(QStringLiteral("background: #0a246a; color: white; font-weight: bold; padding: 2px;"));
    gl->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 4, 10, 0);
    auto *label = new QLabel(QStringLiteral("Spring in Zeile"));
    label->setObjectName(QStringLiteral("GoToLabel"));
    GoTo_Edit = new LineNumberBox;
    GoTo_Edit->setObjectName(QStringLiteral("GoTo_Edit"));
    GoTo_Edit->setAccessibleName(QStringLiteral("Spring in Zeile"));
    GoTo_Edit->setRange(0, 0);
    label->setBuddy(GoTo_Edit);
    row->addWidget(label);
    row->addWidget(GoTo_Edit, 1);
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
    GoToPanel->resize(220, 100);
    GoToPanel->hide();
    connect(ok, &QPushButton::clicked, this, [this] { GoToOkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { GoToCancelClick(); });
    GoTo_Edit->installEventFilter(new KeyUpFilter(GoTo_Edit, [this](QKeyEvent *ke) {
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            GoToOkClick();
    }));
}

void TForm1::GotoZeileExecute()
{
    if (!GoToPanel->isHidden()) {
        GoToCancelClick();
        return;
    }
    TEd_Child *page = ActiveChild();
    if (!page)
        return;
    GoTo_Edit->setRange(0, std::max(page->LineCount(), 0));
    GoToPanel->move(width() / 2 - GoToPanel->width() / 2, height() / 2 - GoToPanel->height() / 2);
    GoToPanel->show();
    GoToPanel->raise();
    GoTo_Edit->setFocus();
    GoTo_Edit->selectAll();
}

void TForm1::GoToOkClick()
{
    GoToPanel->hide();
    TEd_Child *page = ActiveChild();
    if (!page)
        return;
    page->GotoLine(GotoTargetLine(GoTo_Edit->value(), page->LineCount()));
    MdiArea->setActiveSubWindow(page);
    page->FocusEditor();
}

void TForm1::GoToCancelClick()
{
    // The keyboard goes back to the page before the panel hides, or the
    // focus would move on to the next widget of the window (the quick-search
    // box).
    if (TEd_Child *page = ActiveChild())
        page->FocusEditor();
    GoToPanel->hide();
}
