/*
 * Loads the game folder's hue table each time the dialog is shown and lets the user pick a hue.
 * The group grid, eight hues a row, only moves the list's current row. That row drives the
 * 32-colour strip, the square, the window title and the label. The loaded_ flag keeps both grids
 * from painting while no table is read. The picked number is the list row plus one, handed out
 * through the shared picker controls.
 */
#include "pickers/THuesForm.h"

#include "pickers/Color15bit.h"
#include "pickers/DrawGrid.h"
#include "pickers/GameFiles.h"
#include "base/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>


namespace {
// A list item: a rounded swatch of the hue's colour (the item's text is the
// colour value in decimal) and the hue number in hexadecimal beside it.
class HueItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        p->save();
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(r, selected ? option.palette.color(QPalette::Midlight) : QColor(Qt::white));
        // The item's text holds the hue's representative colour as a 24-bit value in decimal,
        // written there by FormShow.
        const uint32_t c24 = index.data().toString().toUInt();
        p->setPen(Qt::black);
        p->setBrush(QColor(RgbOf24(c24)));
        p->drawRoundedRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + 48, r.bottom() - 1)), 15, 2.5);
        // The hue number is the row plus one, unpadded: row 0 shows "0x1", row 15 shows "0x10".
        p->drawText(QRect(r.left() + 54, r.top() + 1, r.width() - 54, r.height() - 1), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("0x%1").arg(index.row() + 1, 0, 16));
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(120, qMax(16, option.fontMetrics.height() + 2));
    }
};

void name(QWidget *w, const QString &objectName, const QString &accessibleName)
{
    w->setObjectName(objectName);
    w->setAccessibleName(accessibleName);
}
} // namespace

THuesForm::THuesForm(QWidget *parent, PickerHost *host)
    : PickerDialog(parent, host, 4,
                   {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2"), QStringLiteral("BitBtn1"),
                    QStringLiteral("CancelButton")}),
      Label2(label_), RadioButton1(hexButton_), RadioButton2(decButton_), InsertButton(insertButton_),
      BitBtn1(clipboardButton_), CancelButton(cancelButton_)
{
    setObjectName(QStringLiteral("HuesForm"));
    setWindowTitle(caption());

    HuesGrid = new DrawGrid(this);
    name(HuesGrid, QStringLiteral("HuesGrid"), QStringLiteral("Farbtabelle"));
    HuesGrid->setCellSize(20, 20);
    HuesGrid->setGridSize(8, 0);
    HuesGrid->setFixedWidth(8 * 21 + HuesGrid->frameWidth() * 2 + 20);
    HuesGrid->setCellPainter([this](QPainter &p, int col, int row, const QRect &rect, bool) {
        // Cell (col, row) is hue 8 * row + col, which is entry col of group row; column 3 of row 2
        // is hue 19, hue number 20.
        const int k = 8 * row + col;
        if (loaded_ && k < table_.count())
            p.fillRect(rect, QColor(RgbOf24(Color15To24(table_.representative(k)))));
    });
    connect(HuesGrid, &DrawGrid::cellSelected, this, &THuesForm::HuesGridClick);

    ListBox1 = new QListWidget(this);
    name(ListBox1, QStringLiteral("ListBox1"), QStringLiteral("Farbliste"));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setItemDelegate(new HueItemDelegate(ListBox1));
    ListBox1->setFixedWidth(140);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &THuesForm::ListBox1Click);

    DG1 = new DrawGrid(this);
    name(DG1, QStringLiteral("DG1"), QStringLiteral("Farben des Farbtons"));
    DG1->setCellSize(11, 22);
    DG1->setGridSize(32, 1);
    DG1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DG1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DG1->setFixedSize(32 * 12 + DG1->frameWidth() * 2, 23 + DG1->frameWidth() * 2);
    // The 32 columns are the hue's 32 colours, col indexing colors directly.
    DG1->setCellPainter([this](QPainter &p, int col, int, const QRect &rect, bool) {
        // The strip always shows the list's current hue; with no current row (-1) it stays
        // unpainted.
        const int k = ListBox1->currentRow();
        if (loaded_ && k >= 0 && k < table_.count())
            p.fillRect(rect, QColor(RgbOf24(Color15To24(table_.hue(k).colors[size_t(col)]))));
    });

    JvColorSquare1 = new QFrame(this);
    name(JvColorSquare1, QStringLiteral("JvColorSquare1"), QStringLiteral("Gewählte Farbe"));
    JvColorSquare1->setFrameShape(QFrame::Box);
    JvColorSquare1->setFixedSize(40, 40);
    JvColorSquare1->setAutoFillBackground(true);
    setSquareColor(qRgb(255, 255, 255));

    InsertButton->setToolTip(QStringLiteral("Fügt die Farbnummer in die aktuelle Seite ein"));
    setPickable(false);

    auto *lists = new QHBoxLayout;
    lists->addWidget(HuesGrid);
    lists->addWidget(ListBox1);

    QHBoxLayout *number = numberRow();
    number->insertWidget(0, JvColorSquare1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(DG1);
    layout->addLayout(number);
    layout->addLayout(buttonRow());
    resize(sizeHint().width(), 420);
}

THuesForm::~THuesForm()
{
}

QString THuesForm::huesPath() const { return GameFilePath(gameFolder(), QStringLiteral("Hues.mul")); }

int THuesForm::pickedNumber() const { return ListBox1->currentRow() + 1; }

void THuesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show caused by the program reloads; a spontaneous one coming from the window system
    // keeps the table as it is.
    if (!event->spontaneous())
        FormShow();
}

void THuesForm::FormShow()
{
    setWindowTitle(caption());
    const QString path = huesPath();
    // Cleared before the load, so the grids stop painting the old table while it is replaced and
    // stay blank if loading fails.
    loaded_ = false;
    {
        // Signals are blocked so clearing does not run ListBox1Click against the old table.
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
    }
    HuesGrid->setGridSize(8, 0);
    setSquareColor(qRgb(255, 255, 255));
    DG1->viewport()->update();

    switch (table_.load(path)) {
    case HuesTable::LoadResult::Missing:
        // Missing disables the buttons before its error box, Unreadable after its warning; either
        // way loaded_ stays false and the list stays empty.
        setPickable(false);
        Dialogs::messageBox(this, Dialogs::Kind::Error,
                            QStringLiteral("Die Hues.mul konnte nicht geladen werden!\n"
                                           "Bitte überprüfen Sie die Pfad Einstellungen nochmals.\n"
                                           "Der aktuell eingestellte Pfad ist:\n")
                                + path,
                            Dialogs::Cancel);
        return;
    case HuesTable::LoadResult::Unreadable:
        Dialogs::messageBox(this, Dialogs::Kind::Warning,
                            QStringLiteral("Die Hues.mul kann nicht geöffnet werden. \r\n"
                                           "Ein anderes Programm greift bereits darauf zu."),
                            Dialogs::Cancel);
        setPickable(false);
        return;
    case HuesTable::LoadResult::Loaded:
        break;
    }

    loaded_ = true;
    // A table shorter than one group still counts as loaded: nothing is
    // selected, and the number handed out is 0.
    setPickable(true);
    RadioButton1->setChecked(true);
    // One grid row per whole group, so every cell maps to a hue: 10 groups give 80 hues in 10
    // rows.
    HuesGrid->setGridSize(8, table_.groupCount());
    Label2->clear();
    QStringList items;
    items.reserve(table_.count());
    // Each item's text is the hue's last colour widened to 24 bits, in decimal; the delegate reads
    // it back to paint the swatch.
    for (int k = 0; k < table_.count(); ++k)
        items << QString::number(Color15To24(table_.representative(k)));
    {
        const QSignalBlocker block(ListBox1);
        ListBox1->addItems(items);
    }
    // Setting row 0 emits currentRowChanged, which runs ListBox1Click; an empty table runs it
    // directly so the label still shows the number 0, "$0000" in "Hex".
    if (table_.count() > 0)
        ListBox1->setCurrentRow(0);
    else
        ListBox1Click();
    HuesGrid->viewport()->update();
}

void THuesForm::setSquareColor(QRgb c)
{
    QPalette pal = JvColorSquare1->palette();
    pal.setColor(QPalette::Window, QColor(c));
    JvColorSquare1->setPalette(pal);
}

void THuesForm::ListBox1Click()
{
    // Repainted first so the strip follows the new row even when the row is -1.
    DG1->viewport()->update();
    const int k = ListBox1->currentRow();
    if (loaded_ && k >= 0 && k < table_.count()) {
        // With no valid row the title and the square keep what they showed before.
        setWindowTitle(caption() + QStringLiteral(" - ") + table_.hue(k).name);
        setSquareColor(RgbOf24(Color15To24(table_.representative(k))));
    }
    // Row 0 gives number 1, shown as "$0001" in "Hex" or "1" in "Dec".
    refreshLabel();
}

void THuesForm::HuesGridClick(int col, int row)
{
    const int k = 8 * row + col;
    // Cells past the list's end change nothing; otherwise the list's own signal updates everything
    // else.
    if (k < ListBox1->count())
        ListBox1->setCurrentRow(k);
}
