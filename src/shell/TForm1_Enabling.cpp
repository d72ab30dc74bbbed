// Enabled state of the main window's commands: one routine gathers the
// situation and applies the rules of CommandEnabling to the actions.

#include "shell/TForm1.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandEnabling.h"
#include "shell/MDITab.h"
#include "base/Strings.h"
#include "base/Settings.h"
#include "shell/StatusExitState.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileSystemModel>
#include <QListView>
#include <QMdiArea>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

namespace {
// The quick-search box and its label belong to the main window itself; the
// preferences dialog has a ComboBox1 of its own.
QWidget *ownWidget(TForm1 *f, const QString &name)
{
    for (QWidget *w : f->findChildren<QWidget *>(name)) {
        if (w->window() == f)
            return w;
    }
    return nullptr;
}

void connectEditor(TForm1 *f, QsciScintilla *ed)
{
    if (!ed || ed->property("pendrakeEnablingHooked").toBool())
        return;
    ed->setProperty("pendrakeEnablingHooked", true);
    QObject::connect(ed, &QsciScintilla::selectionChanged, f, [f] { f->UpdateActions(); });
    QObject::connect(ed, &QsciScintilla::textChanged, f, [f] { f->UpdateActions(); });
    QObject::connect(ed, &QsciScintilla::cursorPositionChanged, f, [f] { f->UpdateActions(); });
}
} // namespace

bool TStatusExitState::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        targetsDirty = true;
    return QObject::eventFilter(watched, event);
}

void TForm1::setupEnabling()
{
    TStatusExitState *st = statusExitState(this);
    installEventFilter(st);
    if (ToolBar1)
        ToolBar1->installEventFilter(st);
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        auto refresh = [st, cb] {
            const QMimeData *md = cb->mimeData();
            st->clipboardHasText = md && md->hasText();
        };
        refresh();
        connect(cb, &QClipboard::dataChanged, st, refresh);
    }
    st->idle = new QTimer(st);
    st->idle->setObjectName(QStringLiteral("ActionUpdateTimer"));
    st->idle->setInterval(250);
    connect(st->idle, &QTimer::timeout, this, [this, st] {
        // Widgets placed deep inside other widgets are found again here.
        st->targetsDirty = true;
        UpdateActions();
    });
    st->idle->start();

    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] {
        if (TEd_Child *page = activePage(this))
            connectEditor(this, page->SynEdit1);
        UpdateActions();
    });
    // A new or closed page changes the selected tab at once, also while the
    // window is not active.
    connect(MDITab1, &QTabBar::currentChanged, this, [this] { UpdateActions(); });
    // Queued: the focus also moves while a widget tree is being torn down
    // (a dialog's focused child deleted), when looking through the
    // window's children is not safe.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); }, Qt::QueuedConnection);
    UpdateActions();
}

void TForm1::setEnablingRule(const QString &name, std::function<bool()> rule)
{
    TStatusExitState *st = statusExitState(this);
    if (rule)
        st->rules.insert(name, std::move(rule));
    else
        st->rules.remove(name);
}

CommandContext TForm1::CommandSituation()
{
    TStatusExitState *st = statusExitState(this);
    CommandContext c;
    c.pageCount = int(MdiArea->subWindowList().size());
    c.artControlPresent = Settings.ArtControlPresent;
    c.clipboardHasText = st->clipboardHasText;
    c.jobLocksWindow = JobLocksWindow();
    c.jobLocksTabs = JobLocksTabs();
    c.tabIndex = MDITab1->currentIndex();
    c.tabCount = MDITab1->count();
    if (JvFileListBox1 && FileModel) {
        c.browserCount = FileModel->rowCount(JvFileListBox1->rootIndex());
        c.browserHasSelection = JvFileListBox1->currentIndex().isValid();
    }
    if (TEd_Child *page = activePage(this)) {
        if (QsciScintilla *ed = page->SynEdit1) {
            connectEditor(this, ed);
            c.hasSelection = ed->hasSelectedText();
            c.readOnly = ed->isReadOnly();
            c.canUndo = ed->isUndoAvailable();
            c.canRedo = ed->isRedoAvailable();
            int line = 0, index = 0;
            ed->getCursorPosition(&line, &index);
            // The trim drops the line break too.
            const QString trimmed = TrimBlanksAndControls(ed->text(line));
            c.caretLineIsHeader = trimmed.startsWith(QLatin1Char('['));
            QStringList folds;
            for (const QString &f : page->Folds())
                folds << f;
            c.caretLineFolded = LineIsFolded(trimmed, folds);
        }
        c.foldCount = page->FoldCount();
    }
    return c;
}

void TForm1::UpdateActions()
{
    // Pages closing while the window is destroyed report tab changes; the
    // window's children are half gone by then.
    if (Form1 != this)
        return;
    TStatusExitState *st = statusExitState(this);
    if (st->updatingActions)
        return;
    st->updatingActions = true;
    const CommandStates states = ComputeCommandStates(CommandSituation());

    // The action of that name, or else the main window's own widget (the
    // quick-search box and its label); cached until children change.
    auto target = [this, st](const QString &name) -> QObject * {
        if (!st->targetsDirty) {
            auto it = st->targets.constFind(name);
            if (it != st->targets.cend())
                return it->data();
        }
        QObject *o = action(name);
        if (!o)
            o = ownWidget(this, name);
        st->targets.insert(name, o);
        return o;
    };
    if (st->targetsDirty)
        st->targets.clear();
    auto apply = [](QObject *o, bool on) {
        if (auto *a = qobject_cast<QAction *>(o)) {
            if (a->isEnabled() != on)
                a->setEnabled(on);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            if (w->isEnabled() != on)
                w->setEnabled(on);
        }
    };
    QSet<QString> seen;
    for (const auto &p : states) {
        seen.insert(p.first);
        bool on = p.second;
        if (auto it = st->rules.constFind(p.first); it != st->rules.cend())
            on = (*it)();
        apply(target(p.first), on);
    }
    // Rules for commands that have none above.
    for (auto it = st->rules.cbegin(); it != st->rules.cend(); ++it) {
        if (!seen.contains(it.key()))
            apply(target(it.key()), it.value()());
    }
    st->targetsDirty = false;
    st->updatingActions = false;
}
