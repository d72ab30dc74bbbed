#include "shell/CommandController.h"

#include "base/SettingsStore.h"
#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandIcons.h"
#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/FoldJobController.h"
#include "shell/SidePanelController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <map>

TCommandController::TCommandController(QWidget *window, const TSettingsStore &settings)
    : QObject(window), window_(window), settings_(settings), editorCheck_(new TAfterKeyCall([this] { checkEditorInputs(); }, this))
{
    setObjectName(QStringLiteral("CommandController"));
}

// --- actions and the index of parts --------------------------------------------

QAction *TCommandController::action(const QString &name) const
{
    return commands_.value(name);
}

QAction *TCommandController::addAction(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    if (QAction *a = action(name))
        return a;
    auto *a = new QAction(caption, window_);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    window_->addAction(a);
    commands_.insert(name, a);
    return a;
}

QObject *TCommandController::part(const QString &name) const
{
    return parts_.value(name).data();
}

void TCommandController::addPart(QObject *part)
{
    if (part)
        parts_.insert(part->objectName(), part);
}

QWidget *TCommandController::commandBar(TMenuId menu) const
{
    return qobject_cast<QWidget *>(part(QString::fromLatin1(MenuObjectName(menu))));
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

void TCommandController::createCommands(const TCommandOwners &owners)
{
    owners_ = owners;
    for (const TCommand &c : CommandTable()) {
        const QString name = QString::fromLatin1(c.name);
        QAction *a = addAction(name, QString::fromUtf8(c.caption), c.shortcut);
        // Without a hint the tool tip is the caption.
        const QString hint = QString::fromUtf8(c.hint);
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        a->setIcon(CommandIcon(window_->style(), QString::fromLatin1(c.icon)));
        if (!c.places.empty())
            a->setProperty("category", menuCaption(c.places.front().menu));
        if (c.flags & TCommand::Checkable)
            a->setCheckable(true);
        if (!c.handler)
            continue;
        // The table binds each command to its handler on the window's parts.
        if (c.flags & TCommand::Checkable)
            connect(a, &QAction::toggled, this, [this, h = c.handler] { h(owners_); });
        else
            connect(a, &QAction::triggered, this, [this, h = c.handler] { h(owners_); });
    }
}

void TCommandController::placeCommands()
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
            e.object = part(name);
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

    const QStringList problems = CheckCommandTable(CommandTable(), MenuSlots(), WidgetRules(), [this](const QString &n) {
        return action(n) != nullptr || part(n) != nullptr;
    });
    if (!problems.isEmpty())
        qFatal("The command table does not fit the window: %s", qPrintable(problems.join(QStringLiteral("; "))));
}

// --- enabling ----------------------------------------------------------------------

// What the rules read of the active page (its editor and its folds).
void TCommandController::pageSituation(TEd_Child *page, CommandContext &c)
{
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
        CaretLine &cl = caretLine_;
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
void TCommandController::checkEditorInputs()
{
    if (stopped_)
        return;
    TEd_Child *page = owners_.documents ? owners_.documents->ActiveChild() : nullptr;
    if (!page || !lastSituation_) {
        updateActions();
        return;
    }
    CommandContext c = *lastSituation_;
    pageSituation(page, c);
    if (!(c == *lastSituation_))
        updateActions();
    else
        settledCaret_ = caretLine_;
}

// A change made by a key is looked at when the editor is done with the
// key, without an event posted for it.
void TCommandController::scheduleEditorCheck(const QsciScintilla *ed)
{
    if (stopped_ || updatePending_)
        return;
    editorCheck_->request(ed);
}

// The editor's changes reach the enabling once per turn of the event loop,
// however many of them a key brings; a selection that appears or goes does
// at once (the case commands follow it).
void TCommandController::connectEditor(QsciScintilla *ed)
{
    // Every update passes here with the active page's editor: the one
    // hooked last is known without asking the editor's properties.
    if (!ed || ed == lastHooked_)
        return;
    if (ed->property("pendrakeEnablingHooked").toBool()) {
        lastHooked_ = ed;
        return;
    }
    lastHooked_ = ed;
    ed->setProperty("pendrakeEnablingHooked", true);
    connect(ed, &QsciScintilla::selectionChanged, this, [this, ed] {
        if (ed->hasSelectedText() != lastHasSelection_)
            updateActions();
        else
            scheduleEditorCheck(ed);
    });
    connect(ed, &QsciScintilla::textChanged, this, [this, ed] { scheduleEditorCheck(ed); });
    if (auto *keys = qobject_cast<TSynEdit *>(ed))
        editorCheck_->watch(keys);
    // The rules read the caret's line, not its column: a move within the
    // line the enabling looked at last, text and folds unchanged since,
    // needs no look (the editor reports the move of every typed key once
    // more when it paints).
    connect(ed, &QsciScintilla::cursorPositionChanged, this, [this, ed](int line, int) {
        if (!caretLineKnown(ed, line))
            scheduleEditorCheck(ed);
    });
}

bool TCommandController::caretLineKnown(QsciScintilla *ed, int line) const
{
    const CaretLine &cl = settledCaret_;
    const auto *page = static_cast<const TEd_Child *>(cl.page.data());
    return lastSituation_ && page && page->SynEdit1 == ed && cl.line == line
           && cl.textVersion == page->TextVersion() && cl.foldCount == page->FoldCount();
}

bool TCommandController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        targetsDirty_ = true;
    return QObject::eventFilter(watched, event);
}

void TCommandController::setupEnabling()
{
    window_->installEventFilter(this);
    if (QWidget *tools = commandBar(TMenuId::ToolBar))
        tools->installEventFilter(this);
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        auto refresh = [this, cb] {
            const QMimeData *md = cb->mimeData();
            clipboardHasText_ = md && md->hasText();
        };
        refresh();
        connect(cb, &QClipboard::dataChanged, this, refresh);
    }
    idle_ = new QTimer(this);
    idle_->setObjectName(QStringLiteral("ActionUpdateTimer"));
    idle_->setInterval(250);
    connect(idle_, &QTimer::timeout, this, [this] { updateActions(); });
    idle_->start();

    TDocumentController *documents = owners_.documents;
    connect(documents, &TDocumentController::pageActivated, this, [this] {
        if (stopped_)
            return;
        if (TEd_Child *page = owners_.documents ? owners_.documents->ActiveChild() : nullptr)
            connectEditor(page->SynEdit1);
        updateActions();
    });
    // A new or closed page changes the selected tab at once, also while the
    // window is not active.
    connect(documents, &TDocumentController::currentTabChanged, this, [this] { updateActions(); });
    // Queued: the focus also moves while a widget tree is being torn down
    // (a dialog's focused child deleted), when looking through the
    // window's children is not safe.
    connect(qApp, &QApplication::focusChanged, this, [this] { scheduleUpdate(); });
    updateActions();
}

void TCommandController::stop()
{
    stopped_ = true;
    if (idle_)
        idle_->stop();
    // Nor the focus moves and page changes while the window closes and its
    // widgets go.
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
    if (TDocumentController *documents = owners_.documents)
        QObject::disconnect(documents, nullptr, this, nullptr);
}

CommandContext TCommandController::situation()
{
    CommandContext c;
    c.artControlPresent = settings_.current().ArtControlPresent;
    c.clipboardHasText = clipboardHasText_;
    if (TFoldJobController *jobs = owners_.foldJobs) {
        c.jobLocksWindow = jobs->JobLocksWindow();
        c.jobLocksTabs = jobs->JobLocksTabs();
    }
    if (TSidePanelController *side = owners_.sidePanel) {
        c.browserCount = side->shownFileCount();
        c.browserHasSelection = side->hasSelectedFile();
    }
    TDocumentController *documents = owners_.documents;
    if (!documents)
        return c;
    c.pageCount = int(documents->windows().size());
    c.tabIndex = documents->tabIndex();
    c.tabCount = documents->tabCount();
    if (TEd_Child *page = documents->ActiveChild()) {
        connectEditor(page->SynEdit1);
        pageSituation(page, c);
    }
    return c;
}

void TCommandController::scheduleUpdate()
{
    if (stopped_ || updatePending_)
        return;
    updatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (updatePending_)
                updateActions();
        },
        Qt::QueuedConnection);
}

// The action of that name, or else the main window's own widget (the
// quick-search box and its label).  Found once; looked for again when it is
// gone, and, while missing, when children came or went.
QObject *TCommandController::target(const QString &name)
{
    auto it = targets_.constFind(name);
    if (it != targets_.cend()) {
        if (it->object)
            return it->object.data();
        if (!it->found && !targetsDirty_)
            return nullptr;
    }
    QObject *o = action(name);
    if (!o)
        o = part(name);
    targets_.insert(name, Target{o, o != nullptr});
    return o;
}

void TCommandController::updateActions()
{
    if (stopped_ || updating_)
        return;
    updating_ = true;
    updatePending_ = false;
    editorCheck_->cancel();
    ++enablingPasses_;

    const CommandContext now = situation();
    // The caret line as the situation below holds it.
    settledCaret_ = caretLine_;
    lastHasSelection_ = now.hasSelection;
    // The rules read the situation alone: typing mostly leaves it as it was,
    // and the states worked out for it last time still hold.
    if (!lastSituation_ || !(*lastSituation_ == now)) {
        lastStates_ = ComputeCommandStates(now);
        lastSituation_ = now;
        lastTargets_.clear();
    }
    auto apply = [](QObject *o, bool on) {
        if (auto *a = qobject_cast<QAction *>(o)) {
            if (a->isEnabled() != on)
                a->setEnabled(on);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            if (w->isEnabled() != on)
                w->setEnabled(on);
        }
    };
    // The objects by the states' names, found again only where one went
    // (target() looks a missing one up when children came or went).
    if (lastTargets_.size() != size_t(lastStates_.size()))
        lastTargets_.assign(size_t(lastStates_.size()), QPointer<QObject>());
    for (qsizetype i = 0; i < lastStates_.size(); ++i) {
        QPointer<QObject> &o = lastTargets_[size_t(i)];
        if (!o)
            o = target(lastStates_[i].first);
        apply(o.data(), lastStates_[i].second);
    }
    targetsDirty_ = false;
    updating_ = false;
}
