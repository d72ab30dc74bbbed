/*
 * Builds and runs the error list below the pages: a hidden panel with a header strip, two close
 * buttons and the list, each registered in the part index under its name. The list's model signals
 * drive everything. Inserted rows feed the shared-width delegate and open the panel. Removed rows
 * also open it. A reset clears the delegate's measurements. The view command "ShowErrLog" is kept
 * in step with the panel wherever the panel is shown or hidden. A double-click hands the finding's
 * line number to the active page of the page list.
 */
#include "shell/ErrorListController.h"

#include "editor/TEd_Child.h"
#include "shell/PageList.h"
#include "shell/StatusTexts.h"
#include "shell/WindowParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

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

    // Called on a model reset, so after the list is emptied the width starts again from the next
    // lines that come in.
    void clear()
    {
        widest_ = 0;
        longest_ = 0;
    }
    // Only a line with more characters than any before is measured, so a run of shorter findings
    // costs no font work; four average letters of slack cover a line of equal length with wider
    // letters. E.g. lines of 40, 30 and 50 characters measure only the first and the third.
    void added(const QString &text, const QFontMetrics &fm)
    {
        if (text.size() <= longest_)
            return;
        longest_ = text.size();
        widest_ = std::max(widest_, fm.horizontalAdvance(text) + 4 * fm.averageCharWidth());
    }
    // The base hint already holds this row's text plus the style's margins; subtracting the text's
    // advance leaves just the margins, which are added to the widest measured line. E.g. a base of
    // 130 for text 120 wide gives margins 10; with widest_ 300 the hint becomes 310.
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

TErrorListController::TErrorListController(QObject *parent, TPartIndex &index, TPageList &pages, QBoxLayout *layout)
    : QObject(parent), index_(index), pages_(pages)
{
    setObjectName(QStringLiteral("ErrorListController"));

    Panel2 = namedPart(index_, new QWidget, QStringLiteral("Panel2"));
    auto *pl = new QVBoxLayout(Panel2);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("Panel2Header"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral(
        "#Panel2Header { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #d8d8e8, stop:1 #ffffff); }"));
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 1, 2, 1);
    // Both buttons made here call SpeedButton1Click, so either one hides the panel and unchecks
    // the view command.
    auto closeButton = [this](const QString &name) {
        auto *b = namedPart(index_, new QPushButton(QStringLiteral("×")), name);
        b->setFlat(true);
        b->setFixedSize(16, 16);
        b->setAccessibleName(QStringLiteral("Schließen"));
        connect(b, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
        return b;
    };
    SpeedButton1 = closeButton(QStringLiteral("SpeedButton1"));
    auto *title = new QLabel(QStringLiteral("Fehler Information"));
    title->setObjectName(QStringLiteral("Panel2Title"));
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    SpeedButton6 = closeButton(QStringLiteral("SpeedButton6"));
    hl->addWidget(SpeedButton1);
    hl->addWidget(title, 1);
    hl->addWidget(SpeedButton6);
    pl->addWidget(header);
    ErrLog = namedPart(index_, new QListWidget, QStringLiteral("ErrLog"), QStringLiteral("Fehler Information"));
    ErrLog->setToolTip(QStringLiteral("Doppelklick um in Fehlerzeile zu springen...."));
    ErrLog->setContextMenuPolicy(Qt::CustomContextMenu);
    pl->addWidget(ErrLog);
    // The panel keeps 80 pixels and starts hidden; the first added line shows it.
    Panel2->setFixedHeight(80);
    Panel2->hide();
    layout->addWidget(Panel2);

    auto *lines = new TErrLogLines(ErrLog);
    ErrLog->setItemDelegate(lines);
    // With uniform sizes the view can take one row's hint for all rows, which is why the delegate
    // gives every row the same width.
    ErrLog->setUniformItemSizes(true);
    // The delegate is the context object, so this connection ends when the delegate is destroyed
    // with the list.
    connect(ErrLog->model(), &QAbstractItemModel::rowsInserted, lines, [this, lines](const QModelIndex &, int first, int last) {
        const QFontMetrics fm = ErrLog->fontMetrics();
        for (int r = first; r <= last; ++r)
            lines->added(ErrLog->item(r)->text(), fm);
    });
    connect(ErrLog->model(), &QAbstractItemModel::modelReset, lines, [lines] { lines->clear(); });
    // Opens on a line added or one deleted, not on emptying.
    connect(ErrLog->model(), &QAbstractItemModel::rowsInserted, this, [this] { ErrLogChange(); });
    connect(ErrLog->model(), &QAbstractItemModel::rowsRemoved, this, [this] { ErrLogChange(); });
    connect(ErrLog, &QListWidget::itemDoubleClicked, this, [this] { ErrLogDblClick(); });
}

void TErrorListController::connectCommands(QMenu *menu)
{
    // The command may not exist yet or at all; when it does, its check mark takes the panel's
    // current visibility.
    if (QAction *view = index_.action(QStringLiteral("ShowErrLog")))
        view->setChecked(!Panel2->isHidden());
    if (!menu)
        return;
    QAction *clearLines = menu->addAction(QStringLiteral("Text Löschen"));
    clearLines->setObjectName(QStringLiteral("extLschen1"));
    // Clearing resets the model, which empties the delegate's widths and does not open the panel.
    connect(clearLines, &QAction::triggered, ErrLog, &QListWidget::clear);
    connect(ErrLog, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &p) { menu->popup(ErrLog->viewport()->mapToGlobal(p)); });
}

void TErrorListController::addLine(const QString &text)
{
    ErrLog->addItem(text);
}

void TErrorListController::clear()
{
    ErrLog->clear();
}

QStringList TErrorListController::lines() const
{
    QStringList out;
    out.reserve(ErrLog->count());
    for (int i = 0; i < ErrLog->count(); ++i)
        out << ErrLog->item(i)->text();
    return out;
}

int TErrorListController::lineCount() const
{
    return ErrLog->count();
}

bool TErrorListController::isShown() const
{
    return !Panel2->isHidden();
}

// If the command cannot be found, the panel is hidden.
void TErrorListController::ShowErrLogExecute()
{
    const QAction *view = index_.action(QStringLiteral("ShowErrLog"));
    Panel2->setVisible(view && view->isChecked());
}

void TErrorListController::ErrLogChange()
{
    Panel2->show();
    if (QAction *view = index_.action(QStringLiteral("ShowErrLog")))
        view->setChecked(true);
}

void TErrorListController::SpeedButton1Click()
{
    Panel2->hide();
    if (QAction *view = index_.action(QStringLiteral("ShowErrLog")))
        view->setChecked(false);
}

void TErrorListController::ErrLogDblClick()
{
    QListWidgetItem *item = ErrLog->currentItem();
    // Only a selected current item counts, so a double-click that leaves the item deselected does
    // nothing.
    if (!item || !item->isSelected())
        return;
    int n = 0;
    if (!ErrLogLineNumber(item->text(), n))
        return;
    if (TEd_Child *page = pages_.ActiveChild())
        page->GotoLine(n - 1);
}
