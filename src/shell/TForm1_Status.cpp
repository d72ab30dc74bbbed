// The error list of the main window, and what the status bar does for the
// window (StatusBarController).

#include "shell/TForm1.h"
#include "shell/DocumentController.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "shell/StatusBarController.h"
#include "shell/StatusExitState.h"
#include "shell/StatusTexts.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QStyledItemDelegate>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

TStatusExitState::TStatusExitState(TForm1 *form) : QObject(form)
{
    setObjectName(QStringLiteral("StatusExitState"));
}

TStatusExitState *statusExitState(TForm1 *form)
{
    if (!form->statusState_)
        form->statusState_ = new TStatusExitState(form);
    return form->statusState_;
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
    form->documents()->closeAll();
}

namespace {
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
    statusExitState(this);

    // The recovery copies are brought up to date with the status bar's
    // half-second tick.
    connect(statusBar_, &TStatusBarController::ticked, this, [this] { RefreshRecoveryCopies(); });
    statusBar_->startTicking();

    // When the last page is gone the status bar shows that nothing is open.
    connect(documents_, &TDocumentController::pageActivated, this, [this](QMdiSubWindow *w) {
        if (!w && documents_->windows().isEmpty())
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

    QMenu *errLogPopup = menu(QStringLiteral("PopupMenu1"));
    QAction *clear = errLogPopup->addAction(QStringLiteral("Text Löschen"));
    clear->setObjectName(QStringLiteral("extLschen1"));
    connect(clear, &QAction::triggered, ErrLog, &QListWidget::clear);
    connect(ErrLog, &QWidget::customContextMenuRequested, this,
            [this, errLogPopup](const QPoint &p) { errLogPopup->popup(ErrLog->viewport()->mapToGlobal(p)); });

    setupEnabling();
    setupExit();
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
    if (TEd_Child *page = activePage(this))
        page->GotoLine(n - 1);
}
