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

QsciScintilla *editorOf(TEd_Child *page)
{
    return page ? page->SynEdit1 : nullptr;
}

} // namespace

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
    struct Def {
        const char *name;
        const char *caption;
        QKeySequence key;
    };
    const Def defs[] = {
        {"EditUndo1", "&Rückgängig", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"EditRedo1", "Wiederrufen", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"EditCut1", "&Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy1", "&Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste1", "&Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"EditDelete1", "&Löschen", QKeySequence()},
        {"EditSelectAll1", "Alles &markieren", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"EditDeleteLine", "Zeile löschen", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"UpperChar", "Großbuchstaben", QKeySequence(Qt::ALT | Qt::Key_F5)},
        {"LowerChar", "Kleinbuchstaben", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {"FirstUpperChar", "Erstes Zeichen Groß", QKeySequence(Qt::Key_F5)},
        {"Auskommentieren", "Auskommentieren", QKeySequence(Qt::CTRL | Qt::Key_Period)},
        {"Entkommentieren", "Entkommentieren", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"Hex2Dec", "Hex -> Dec", QKeySequence()},
        {"Dec2Hex", "Dec -> Hex", QKeySequence()},
        {"GotoZeile", "Geh zu Zeile", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const Def &d : defs)
        addAction_(QString::fromLatin1(d.name), QString::fromUtf8(d.caption), d.key);

    auto on = [this](const char *name, std::function<void()> f) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [f] { f(); });
    };
    // Clipboard, select all, undo and redo act only when the editor may.
    auto guarded = [this](std::function<void(TEd_Child *, QsciScintilla *)> f) {
        return [this, f] {
            TEd_Child *page = ActiveChild();
            if (!page || !page->SynEdit1 || !EditorMayAct())
                return;
            f(page, page->SynEdit1);
        };
    };
    // Those that change the text do nothing on a read-only editor and mark
    // the page modified.
    auto changing = [guarded](void (QsciScintilla::*op)()) {
        return guarded([op](TEd_Child *p, QsciScintilla *e) {
            if (e->isReadOnly())
                return;
            (e->*op)();
            p->MarkModified();
        });
    };
    on("EditCut1", changing(&QsciScintilla::cut));
    on("EditCopy1", guarded([](TEd_Child *, QsciScintilla *e) { e->copy(); }));
    on("EditDelete1", changing(&QsciScintilla::removeSelectedText));
    on("EditPaste1", changing(&QsciScintilla::paste));
    on("EditSelectAll1", guarded([](TEd_Child *, QsciScintilla *e) { e->selectAll(); }));
    on("EditUndo1", changing(&QsciScintilla::undo));
    on("EditRedo1", changing(&QsciScintilla::redo));
    on("EditDeleteLine", [this] {
        // The gutter marks come back as the lines are painted; the page's
        // state stays as it is.
        EditorOps::deleteLine(editorOf(ActiveChild()));
    });
    on("UpperChar", [this] {
        if (TEd_Child *p = ActiveChild())
            p->SelUpperCase();
    });
    on("LowerChar", [this] {
        if (TEd_Child *p = ActiveChild())
            p->SelLowerCase();
    });
    on("FirstUpperChar", [this] {
        if (TEd_Child *p = ActiveChild())
            p->SelCapitalize();
    });
    auto comment = [this](bool doComment) {
        TEd_Child *p = ActiveChild();
        QsciScintilla *e = editorOf(p);
        if (!e || e->isReadOnly() || e->lines() < 1)
            return;
        EditorOps::commentLines(e, doComment);
        p->MarkModified();
    };
    on("Auskommentieren", [comment] { comment(true); });
    on("Entkommentieren", [comment] { comment(false); });
    // Number conversion leaves the page's state alone.
    on("Hex2Dec", [this] { EditorOps::replaceSelectionIf(editorOf(ActiveChild()), HexToDecText); });
    on("Dec2Hex", [this] { EditorOps::replaceSelectionIf(editorOf(ActiveChild()), DecToHexText); });
    on("GotoZeile", [this] { GotoZeileExecute(); });

    // Menu "Bearbeiten".
    auto sep = [](QMenu *m) { m->addSeparator(); };
    auto add = [this](QWidget *w, const char *name) { w->addAction(action(QString::fromLatin1(name))); };
    for (const char *n : {"EditUndo1", "EditRedo1"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    for (const char *n : {"EditCut1", "EditCopy1", "EditPaste1", "EditDelete1"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    for (const char *n : {"EditSelectAll1", "EditDeleteLine"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    for (const char *n : {"UpperChar", "LowerChar", "FirstUpperChar"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    for (const char *n : {"Auskommentieren", "Entkommentieren"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    for (const char *n : {"Hex2Dec", "Dec2Hex"})
        add(Bearbeiten1, n);
    sep(Bearbeiten1);
    add(Bearbeiten1, "GotoZeile");

    // The editor's context menu.
    for (const char *n : {"EditUndo1", "EditRedo1"})
        add(EditFeldPopup, n);
    sep(EditFeldPopup);
    for (const char *n : {"EditCut1", "EditCopy1", "EditPaste1", "EditDelete1", "EditSelectAll1"})
        add(EditFeldPopup, n);
    sep(EditFeldPopup);
    for (const char *n : {"UpperChar", "LowerChar", "FirstUpperChar"})
        add(EditFeldPopup, n);
    sep(EditFeldPopup);
    for (const char *n : {"Auskommentieren", "Entkommentieren", "Hex2Dec", "Dec2Hex"})
        add(EditFeldPopup, n);
    sep(EditFeldPopup);

    // Tool bar: the clipboard and undo commands, with the desktop's icons
    // where it has them, so the bar leaves room for the quick search.
    const struct { const char *name, *icon; } icons[] = {
        {"EditCut1", "edit-cut"},     {"EditCopy1", "edit-copy"}, {"EditPaste1", "edit-paste"},
        {"EditUndo1", "edit-undo"},   {"EditRedo1", "edit-redo"}, {"EditDelete1", "edit-delete"},
        {"EditSelectAll1", "edit-select-all"},
    };
    for (const auto &i : icons) {
        QAction *a = action(QString::fromLatin1(i.name));
        if (a->icon().isNull())
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(i.icon)));
        a->setToolTip(a->text().remove(QLatin1Char('&')));
    }
    ToolBar1->addSeparator();
    for (const char *n : {"EditCut1", "EditCopy1", "EditPaste1"})
        add(ToolBar1, n);
    ToolBar1->addSeparator();
    for (const char *n : {"EditUndo1", "EditRedo1"})
        add(ToolBar1, n);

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
    GoTo_Edit = new QSpinBox;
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
    connect(cancel, &QPushButton::clicked, GoToPanel, &QWidget::hide);
    GoTo_Edit->installEventFilter(new KeyUpFilter(GoTo_Edit, [this](QKeyEvent *ke) {
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            GoToOkClick();
    }));
}

void TForm1::GotoZeileExecute()
{
    if (!GoToPanel->isHidden()) {
        GoToPanel->hide();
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
    if (!page || !page->SynEdit1)
        return;
    EditorOps::gotoLine(page->SynEdit1, GotoTargetLine(GoTo_Edit->value(), page->LineCount()));
    MdiArea->setActiveSubWindow(page);
    page->SynEdit1->setFocus();
}
