// Status bar texts, lock-key panels, clock, page window-state tick and the
// error list of the main window.

#include "shell/TForm1.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/LockKeys.h"
#include "shell/MDITab.h"
#include "base/Settings.h"
#include "shell/StatusExitState.h"
#include "shell/StatusTexts.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

TStatusExitState::TStatusExitState(TForm1 *form) : QObject(form)
{
    setObjectName(QStringLiteral("StatusExitState"));
}

TStatusExitState *statusExitState(TForm1 *form)
{
    // Asked on every caret move: remember the last one found.
    static QPointer<TStatusExitState> last;
    if (last && last->parent() == form)
        return last;
    auto *st = form->findChild<TStatusExitState *>(QStringLiteral("StatusExitState"),
                                                   Qt::FindDirectChildrenOnly);
    last = st ? st : new TStatusExitState(form);
    return last;
}

TEd_Child *activePage(const TForm1 *form)
{
    return form->ActiveChild();
}

QList<TEd_Child *> allPages(const TForm1 *form)
{
    return form->Pages();
}

void closeAllPages(TForm1 *form)
{
    form->MDITab1->CloseAll();
}

namespace {
void setIfChanged(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// The error list lays out its lines all alike: as high as one line and as
// wide as its widest line.  Otherwise every change of the list (a finding
// of a running check) has every line laid out as text again - with tens of
// thousands of findings seconds of work.  A line is measured when it comes
// in longer than any before it; some room to spare covers lines as long
// with wider letters.
class TErrLogLines : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void clear()
    {
        widest_ = 0;
        longest_ = 0;
    }
    void added(const QString &text, const QFontMetrics &fm)
    {
        if (text.size() <= longest_)
            return;
        longest_ = text.size();
        widest_ = std::max(widest_, fm.horizontalAdvance(text) + 4 * fm.averageCharWidth());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const int margins = s.width() - option.fontMetrics.horizontalAdvance(index.data().toString());
        s.setWidth(std::max(s.width(), widest_ + margins));
        return s;
    }

private:
    int widest_ = 0;
    qsizetype longest_ = 0;
};
} // namespace

void TForm1::setupStatus()
{
    TStatusExitState *st = statusExitState(this);

    // Clock: current time, every second.
    st->clock = new QTimer(st);
    st->clock->setObjectName(QStringLiteral("KitInformationLabel1Timer"));
    st->clock->setInterval(1000);
    auto tick = [this] {
        setIfChanged(KitInformationLabel1, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        // Lock keys switched outside the program show within a second or two.
        if (activePage(this))
            UpdateLockKeyPanels();
    };
    connect(st->clock, &QTimer::timeout, this, tick);
    tick();
    st->clock->start();

    // The active page's window state goes to the settings twice a second.
    connect(ChildeWindowStateTester, &QTimer::timeout, this, [this] {
        ChildeWindowStateTesterTimer();
        RefreshRecoveryCopies();
    });
    ChildeWindowStateTester->start();

    // When the last page is gone the status bar shows that nothing is open.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (!w && MdiArea->subWindowList().isEmpty())
            ShowNoPageStatus();
    });

    // Error list: opens on a line added or one deleted, not on emptying.
    action(QStringLiteral("ShowErrLog"))->setChecked(!Panel2->isHidden());
    auto *lines = new TErrLogLines(ErrLog);
    ErrLog->setItemDelegate(lines);
    ErrLog->setUniformItemSizes(true);
    connect(ErrLog->model(), &QAbstractItemModel::rowsInserted, lines, [this, lines](const QModelIndex &, int first, int last) {
        const QFontMetrics fm = ErrLog->fontMetrics();
        for (int r = first; r <= last; ++r)
            lines->added(ErrLog->item(r)->text(), fm);
    });
    connect(ErrLog->model(), &QAbstractItemModel::modelReset, lines, [lines] { lines->clear(); });
    connect(ErrLog->model(), &QAbstractItemModel::rowsInserted, this, [this] { ErrLogChange(); });
    connect(ErrLog->model(), &QAbstractItemModel::rowsRemoved, this, [this] { ErrLogChange(); });
    connect(ErrLog, &QListWidget::itemDoubleClicked, this, [this] { ErrLogDblClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton6, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    QAction *clear = PopupMenu1->addAction(QStringLiteral("Text Löschen"));
    clear->setObjectName(QStringLiteral("extLschen1"));
    connect(clear, &QAction::triggered, ErrLog, &QListWidget::clear);
    connect(ErrLog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(ErrLog->viewport()->mapToGlobal(p)); });

    setupEnabling();
    setupExit();
}

void TForm1::Statusbar_AktExecute()
{
    TEd_Child *page = activePage(this);
    if (!page)
        return;
    setIfChanged(StatusPanel[0], StatusTexts::stateText(int(page->State())));
    setIfChanged(StatusPanel[2], StatusTexts::foldText(page->FoldCount()));
    setIfChanged(StatusPanel[3], StatusTexts::originText(int(page->Origin())));
    UpdateLockKeyPanels();
}

void TForm1::ShowCaretPos(int line, int column)
{
    setIfChanged(StatusPanel[1], StatusTexts::caretText(line, column));
}

void TForm1::ShowNoPageStatus()
{
    for (int i = 0; i < 4; ++i)
        setIfChanged(StatusPanel[i], StatusTexts::noPageText(i));
}

void TForm1::UpdateLockKeyPanels()
{
    const LockKeyState s = CachedLockKeyState();
    using namespace StatusTexts;
    setIfChanged(Panel4, numText(lockWord(s.numOn, s.numHeld)));
    setIfChanged(Panel6, scrollText(lockWord(s.scrollOn, s.scrollHeld)));
    setIfChanged(Panel3, capsText(lockWord(s.capsOn, s.capsHeld)));
}

void TForm1::ChildeWindowStateTesterTimer()
{
    TEd_Child *page = activePage(this);
    if (!page)
        return;
    const Qt::WindowStates ws = page->windowState();
    if (ws & Qt::WindowMinimized)
        Settings.ChildState = TWindowState::wsMinimized;
    else if (ws & Qt::WindowMaximized)
        Settings.ChildState = TWindowState::wsMaximized;
    else
        Settings.ChildState = TWindowState::wsNormal;
}

void TForm1::ShowErrLogExecute()
{
    Panel2->setVisible(action(QStringLiteral("ShowErrLog"))->isChecked());
}

void TForm1::ErrLogChange()
{
    Panel2->show();
    if (QAction *a = action(QStringLiteral("ShowErrLog")))
        a->setChecked(true);
}

void TForm1::SpeedButton1Click()
{
    Panel2->hide();
    if (QAction *a = action(QStringLiteral("ShowErrLog")))
        a->setChecked(false);
}

void TForm1::ErrLogDblClick()
{
    QListWidgetItem *item = ErrLog->currentItem();
    if (!item || !item->isSelected())
        return;
    int n = 0;
    if (!ErrLogLineNumber(item->text(), n))
        return;
    TEd_Child *page = activePage(this);
    if (!page || !page->SynEdit1)
        return;
    GotoLineAndCenter(page->SynEdit1, n);
}

void TForm1::GotoLineAndCenter(QsciScintilla *editor, int line)
{
    const int lines = editor->lines();
    const int idx = std::clamp(line, 1, std::max(1, lines)) - 1;
    editor->setCursorPosition(idx, 0);
    const int visible = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLE, idx);
    const int display = int(editor->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, idx));
    editor->setFirstVisibleLine(std::max(0, display - visible / 2));
}
