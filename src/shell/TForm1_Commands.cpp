// The main window's commands: actions, menus and tool bar made from the
// command table, the check of the table at start, and the one enabling
// update that gathers the situation and applies every rule.

#include "language/FileListBox.h"
#include "shell/TForm1.h"
#include "shell/SidePanelController.h"

#include "base/SettingsStore.h"
#include "base/Strings.h"
#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandEnabling.h"
#include "shell/CommandIcons.h"
#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/MDITab.h"
#include "shell/StatusExitState.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include <map>

QObject *TForm1::ownObject(const QString &name) const
{
    return parts_.value(name).data();
}

void TForm1::addPart(QObject *part)
{
    if (part)
        parts_.insert(part->objectName(), part);
}

namespace {

// What the rules read of the active page (its editor and its folds).
void pageSituation(TForm1 *f, TEd_Child *page, CommandContext &c)
{
    TStatusExitState *st = statusExitState(f);
    if (QsciScintilla *ed = page->SynEdit1) {
        c.hasSelection = ed->hasSelectedText();
        c.readOnly = ed->isReadOnly();
        c.canUndo = ed->isUndoAvailable();
        c.canRedo = ed->isRedoAvailable();
        // The caret line is looked at again only when it, the text or
        // the folds changed: the update also runs on a timer, and a line
        // can be megabytes long.
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int line = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
        TStatusExitState::CaretLine &cl = st->caretLine;
        if (cl.page != page || cl.line != line || cl.textVersion != page->TextVersion()
            || cl.foldCount != page->FoldCount()) {
            cl.page = page;
            cl.line = line;
            cl.textVersion = page->TextVersion();
            cl.foldCount = page->FoldCount();
            cl.header = EditorOps::firstNonBlankByte(ed, line) == '[';
            cl.folded = page->IsLineFolded(line + 1);
        }
        c.caretLineIsHeader = cl.header;
        c.caretLineFolded = cl.folded;
    }
    c.foldCount = page->FoldCount();
}

// A key changes the text and moves the caret, and mostly nothing the rules
// read: once per turn of the event loop the page's part of the situation is
// looked at, and the enabling runs only when that part changed.
void checkEditorInputs(TForm1 *f)
{
    TStatusExitState *st = statusExitState(f);
    st->editorCheckPending = false;
    TEd_Child *page = activePage(f);
    if (!page || !st->lastSituation) {
        f->UpdateActions();
        return;
    }
    CommandContext c = *st->lastSituation;
    pageSituation(f, page, c);
    if (!(c == *st->lastSituation))
        f->UpdateActions();
}

void scheduleEditorCheck(TForm1 *f)
{
    TStatusExitState *st = statusExitState(f);
    if (st->editorCheckPending || st->actionUpdatePending)
        return;
    st->editorCheckPending = true;
    QMetaObject::invokeMethod(
        f,
        [f] {
            if (statusExitState(f)->editorCheckPending)
                checkEditorInputs(f);
        },
        Qt::QueuedConnection);
}

// The editor's changes reach the enabling once per turn of the event loop,
// however many of them a key brings; a selection that appears or goes does
// at once (the case commands follow it).
void connectEditor(TForm1 *f, QsciScintilla *ed)
{
    if (!ed || ed->property("pendrakeEnablingHooked").toBool())
        return;
    ed->setProperty("pendrakeEnablingHooked", true);
    QObject::connect(ed, &QsciScintilla::selectionChanged, f, [f, ed] {
        if (ed->hasSelectedText() != statusExitState(f)->lastHasSelection)
            f->UpdateActions();
        else
            scheduleEditorCheck(f);
    });
    QObject::connect(ed, &QsciScintilla::textChanged, f, [f] { scheduleEditorCheck(f); });
    QObject::connect(ed, &QsciScintilla::cursorPositionChanged, f, [f] { scheduleEditorCheck(f); });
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
    if (QWidget *tools = commandBar(TMenuId::ToolBar))
        tools->installEventFilter(st);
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
    connect(st->idle, &QTimer::timeout, this, [this] { UpdateActions(); });
    st->idle->start();

    connect(documents_, &TDocumentController::pageActivated, this, [this] {
        if (TEd_Child *page = activePage(this))
            connectEditor(this, page->SynEdit1);
        UpdateActions();
    });
    // A new or closed page changes the selected tab at once, also while the
    // window is not active.
    connect(documents_, &TDocumentController::currentTabChanged, this, [this] { UpdateActions(); });
    // Queued: the focus also moves while a widget tree is being torn down
    // (a dialog's focused child deleted), when looking through the
    // window's children is not safe.
    connect(qApp, &QApplication::focusChanged, this, [this] { ScheduleActionUpdate(); });
    UpdateActions();
}

CommandContext TForm1::CommandSituation()
{
    TStatusExitState *st = statusExitState(this);
    CommandContext c;
    c.pageCount = int(documents_->windows().size());
    c.artControlPresent = settings().ArtControlPresent;
    c.clipboardHasText = st->clipboardHasText;
    c.jobLocksWindow = JobLocksWindow();
    c.jobLocksTabs = JobLocksTabs();
    c.tabIndex = documents_->tabIndex();
    c.tabCount = documents_->tabCount();
    if (sidePanel_) {
        c.browserCount = sidePanel_->shownFileCount();
        c.browserHasSelection = sidePanel_->hasSelectedFile();
    }
    if (TEd_Child *page = activePage(this)) {
        connectEditor(this, page->SynEdit1);
        pageSituation(this, page, c);
    }
    return c;
}

void TForm1::ScheduleActionUpdate()
{
    TStatusExitState *st = statusExitState(this);
    if (st->actionUpdatePending)
        return;
    st->actionUpdatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (statusExitState(this)->actionUpdatePending)
                UpdateActions();
        },
        Qt::QueuedConnection);
}

void TForm1::UpdateActions()
{
    // Pages closing while the window is destroyed report tab changes; the
    // window's children are half gone by then.
    if (tearingDown_)
        return;
    TStatusExitState *st = statusExitState(this);
    if (st->updatingActions)
        return;
    st->updatingActions = true;
    st->actionUpdatePending = false;
    st->editorCheckPending = false;
    ++st->enablingPasses;

    const CommandContext situation = CommandSituation();
    st->lastHasSelection = situation.hasSelection;
    // The rules read the situation alone: typing mostly leaves it as it was,
    // and the states worked out for it last time still hold.
    if (!st->lastSituation || !(*st->lastSituation == situation)) {
        st->lastStates = ComputeCommandStates(situation);
        st->lastSituation = situation;
    }
    const CommandStates &states = st->lastStates;

    // The action of that name, or else the main window's own widget (the
    // quick-search box and its label).  Found once; looked for again when
    // it is gone, and, while missing, when children came or went.
    auto target = [this, st](const QString &name) -> QObject * {
        auto it = st->targets.constFind(name);
        if (it != st->targets.cend()) {
            if (it->object)
                return it->object.data();
            if (!it->found && !st->targetsDirty)
                return nullptr;
        }
        QObject *o = action(name);
        if (!o)
            o = ownObject(name);
        st->targets.insert(name, TStatusExitState::Target{o, o != nullptr});
        return o;
    };
    auto apply = [](QObject *o, bool on) {
        if (auto *a = qobject_cast<QAction *>(o)) {
            if (a->isEnabled() != on)
                a->setEnabled(on);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            if (w->isEnabled() != on)
                w->setEnabled(on);
        }
    };
    for (const auto &p : states)
        apply(target(p.first), p.second);
    st->targetsDirty = false;
    st->updatingActions = false;
}

// --- actions, menus and tool bar from the table ----------------------------------

namespace {

// Caption of the menu a command shows in first (the action's category).
QString menuCaption(TMenuId m)
{
    switch (m) {
    case TMenuId::Datei: return QStringLiteral("Datei");
    case TMenuId::Bearbeiten: return QStringLiteral("Bearbeiten");
    case TMenuId::Suchen: return QStringLiteral("Suchen");
    case TMenuId::Ansicht: return QStringLiteral("Ansicht");
    case TMenuId::Script: return QStringLiteral("Script");
    case TMenuId::Makro: return QStringLiteral("Makro");
    case TMenuId::Tools: return QStringLiteral("Tools");
    case TMenuId::Fenster: return QStringLiteral("Fenster");
    case TMenuId::Hilfe: return QStringLiteral("Hilfe");
    case TMenuId::EditorPopup:
    case TMenuId::TabPopup:
    case TMenuId::FileListPopup:
    case TMenuId::ToolBar: break;
    }
    return QString();
}

} // namespace

void TForm1::createCommands()
{
    for (const TCommand &c : CommandTable()) {
        const QString name = QString::fromLatin1(c.name);
        QAction *a = addAction_(name, QString::fromUtf8(c.caption), c.shortcut);
        // Without a hint the tool tip is the caption.
        const QString hint = QString::fromUtf8(c.hint);
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        a->setIcon(CommandIcon(style(), QString::fromLatin1(c.icon)));
        if (!c.places.empty())
            a->setProperty("category", menuCaption(c.places.front().menu));
        if (c.flags & TCommand::Checkable)
            a->setCheckable(true);
        if (!c.handler)
            continue;
        if (c.flags & TCommand::Checkable)
            connect(a, &QAction::toggled, this, [this, h = c.handler] { (this->*h)(); });
        else
            connect(a, &QAction::triggered, this, [this, h = c.handler] { (this->*h)(); });
    }
}

QWidget *TForm1::commandBar(TMenuId menu) const
{
    return qobject_cast<QWidget *>(ownObject(QString::fromLatin1(MenuObjectName(menu))));
}

void TForm1::BuildCommandMenus()
{
    // The window's parts the table places commands into or enables have
    // registered themselves (menus, bars, tabs, quick search, side panel).
    struct Entry {
        int position;
        QAction *action = nullptr;   // a command
        QObject *object = nullptr;   // a submenu or a widget
        bool separator = false;
    };
    std::map<TMenuId, QList<Entry>> menus;
    for (const TCommand &c : CommandTable()) {
        for (const TMenuPlace &p : c.places)
            menus[p.menu].append(Entry{p.position, action(QString::fromLatin1(c.name))});
    }
    for (const TMenuSlot &s : MenuSlots()) {
        const QString name = QString::fromLatin1(s.objectName);
        Entry e{s.position};
        if (name == QLatin1String("-"))
            e.separator = true;
        else
            e.object = ownObject(name);
        menus[s.menu].append(e);
    }
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        QList<Entry> &entries = it->second;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.position < b.position; });
        QWidget *bar = commandBar(it->first);
        auto *menu = qobject_cast<QMenu *>(bar);
        auto *toolBar = qobject_cast<QToolBar *>(bar);
        if (!menu && !toolBar)
            continue;
        bool lastWasSeparator = true;   // none at the top
        int group = -1;
        auto separator = [&] {
            if (lastWasSeparator)
                return;
            if (menu)
                menu->addSeparator();
            else
                toolBar->addSeparator();
            lastWasSeparator = true;
        };
        for (const Entry &e : entries) {
            if (group >= 0 && e.position / 100 != group)
                separator();
            group = e.position / 100;
            if (e.separator) {
                separator();
                continue;
            }
            if (e.action) {
                bar->addAction(e.action);
            } else if (auto *sub = qobject_cast<QMenu *>(e.object); sub && menu) {
                menu->addMenu(sub);
            } else if (auto *w = qobject_cast<QWidget *>(e.object); w && toolBar) {
                toolBar->addWidget(w);
            } else {
                continue;
            }
            lastWasSeparator = false;
        }
    }
}

void TForm1::CheckCommands()
{
    const QStringList problems = CheckCommandTable(CommandTable(), MenuSlots(), WidgetRules(), [this](const QString &n) {
        return action(n) != nullptr || ownObject(n) != nullptr;
    });
    if (!problems.isEmpty())
        qFatal("The command table does not fit the window: %s", qPrintable(problems.join(QStringLiteral("; "))));
}
