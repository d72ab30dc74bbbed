// The page "Werkzeuge" of the preferences dialog: the ten tool slots of the
// "Tools" menu.  The page works on its copy of the slots (SG1); the fields
// show the selected slot and are stored into the copy on Enter, on browsing
// and when the dialog applies while this page shows.

#include "prefs/TPrefsscreen.h"

#include "base/Dialogs.h"
#include "prefs/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Creates a line edit owned by parent, with the given Latin-1 text as its object name.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Links the caption to its field through setBuddy.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

void TPrefsscreen::buildToolsPage()
{
    // TabWerkzeuge must exist before this runs; every widget of the page is parented to it or to
    // the group box.
    QWidget *p = TabWerkzeuge;
    ListBox4 = new QListWidget(p);
    ListBox4->setObjectName(QStringLiteral("ListBox4"));
    ListBox4->setAccessibleName(QStringLiteral("Tools Menü"));
    ListBox4->viewport()->setCursor(Qt::PointingHandCursor);
    // With ActionsContextMenu the right-click menu lists the widget's actions, here only the
    // delete entry.
    ListBox4->setContextMenuPolicy(Qt::ActionsContextMenu);
    EintragLschen1 = new QAction(QStringLiteral("Eintrag Löschen"), ListBox4);
    EintragLschen1->setObjectName(QStringLiteral("EintragLschen1"));
    ListBox4->addAction(EintragLschen1);
    connect(EintragLschen1, &QAction::triggered, this, &TPrefsscreen::EintragLschen1Click);
    // Every change of the current row, by mouse, keys or setCurrentRow, loads that slot into the
    // fields; RefreshToolList blocks this signal and calls ListBox4Click itself.
    connect(ListBox4, &QListWidget::currentRowChanged, this, [this] { ListBox4Click(); });

    auto *group = new QGroupBox(QStringLiteral("Menüpunkt Einstellungen"), p);
    group->setObjectName(QStringLiteral("GroupBox2"));
    Edit1 = edit(group, "Edit1");
    Edit1->setToolTip(QStringLiteral("Dieser Text erscheint im Tool's Menü"));
    JvFilenameEdit1 = edit(group, "JvFilenameEdit1");
    JvFilenameEdit1Button = new QToolButton(group);
    JvFilenameEdit1Button->setObjectName(QStringLiteral("JvFilenameEdit1Button"));
    JvFilenameEdit1Button->setText(QStringLiteral("..."));
    JvFilenameEdit1Button->setToolTip(QStringLiteral("Datei wählen"));
    connect(JvFilenameEdit1Button, &QToolButton::clicked, this, &TPrefsscreen::JvFilenameEdit1Browse);
    Edit2 = edit(group, "Edit2");
    Edit3 = edit(group, "Edit3");
    // Events of the four fields pass through this dialog's eventFilter first.
    for (QLineEdit *e : {Edit1, JvFilenameEdit1, Edit2, Edit3})
        e->installEventFilter(this);

    // Stays hidden until ListBox4Click finds that the command names an existing file.
    Image1 = new QLabel(group);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Programmsymbol"));
    Image1->setFixedSize(21, 21);
    Image1->setScaledContents(true);
    Image1->hide();
    // Hidden on this page; it holds the default program pixmap.
    DefaultImage = new QLabel(p);
    DefaultImage->setObjectName(QStringLiteral("DefaultImage"));
    DefaultImage->setFixedSize(32, 32);
    DefaultImage->setPixmap(ProgramIcon::defaultImage());
    DefaultImage->hide();

    auto *fields = new QGridLayout(group);
    int r = 0;
    fields->addWidget(caption(group, QStringLiteral("Menü Name"), Edit1), r, 0);
    fields->addWidget(Edit1, r, 1);
    fields->addWidget(Image1, r++, 2);
    fields->addWidget(caption(group, QStringLiteral("Befehlszeile"), JvFilenameEdit1), r, 0);
    auto *program = new QHBoxLayout;
    program->setSpacing(2);
    program->addWidget(JvFilenameEdit1, 1);
    program->addWidget(JvFilenameEdit1Button);
    fields->addLayout(program, r++, 1, 1, 2);
    fields->addWidget(caption(group, QStringLiteral("Arbeitsverzeichnis"), Edit2), r, 0);
    fields->addWidget(Edit2, r++, 1, 1, 2);
    fields->addWidget(caption(group, QStringLiteral("Parameter"), Edit3), r, 0);
    fields->addWidget(Edit3, r++, 1, 1, 2);
    // Row 4 takes all spare height, so the four field rows stay at the top of the group.
    fields->setRowStretch(r, 1);

    auto *variables = new QLabel(QStringLiteral("Mögliche Variablen:\n"
                                                "%F = Datei mit Pfad (z.B. /home/uo/scripts/test.scp)\n"
                                                "%P = Pfad der Datei (z.B. /home/uo/scripts/)\n"
                                                "%D = Dateiname (z.B. test.scp)"),
                                 p);
    variables->setObjectName(QStringLiteral("Label20"));
    variables->setWordWrap(true);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tools Menü"), p));
    left->addWidget(ListBox4, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(group, 1);
    right->addWidget(variables);
    auto *page = new QHBoxLayout(p);
    page->addLayout(left);
    // Stretch 2 against 0 gives the spare width to the field column.
    page->addLayout(right, 2);
}

void TPrefsscreen::RefreshToolList(int index)
{
    {
        // Blocked so that clearing and refilling do not call ListBox4Click for the rows in
        // between.
        const QSignalBlocker block(ListBox4);
        ListBox4->clear();
        for (int r = 0; r < TToolSlotGrid::SlotCount; ++r)
            ListBox4->addItem(SG1.Cells(0, r));
        // An index outside 0..count-1 leaves no row current; ListBox4Click then returns at once
        // and the fields keep their text.
        ListBox4->setCurrentRow(index >= 0 && index < ListBox4->count() ? index : -1);
    }
    ListBox4Click();
}

void TPrefsscreen::ListBox4Click()
{
    const int r = ListBox4->currentRow();
    if (r < 0)
        return;
    // 1.
    const TToolFields f = SG1.Row(r);
    Edit1->setText(f.Name);
    JvFilenameEdit1->setText(f.Program);
    Edit2->setText(f.WorkDir);
    Edit3->setText(f.Params);
    Image1->hide();
    // 2.  Linux programs carry no icon: the desktop's one where it has one.
    const QString program = JvFilenameEdit1->text();
    // Only an existing regular file gets an icon; an empty command, a folder or a missing path
    // leave it hidden.
    if (!program.isEmpty() && QFileInfo(program).isFile()) {
        Image1->setPixmap(ProgramIcon::forProgramOrDefault(program).pixmap(32, 32));
        // Runs pending paint and timer events before the icon shows; queued user input is not
        // handled here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Image1->show();
    }
}

void TPrefsscreen::storeToolFields()
{
    // With no current row nothing is stored.
    const int r = ListBox4->currentRow();
    if (r < 0)
        return;
    SG1.Store(r, TToolFields{Edit1->text(), JvFilenameEdit1->text(), Edit2->text(), Edit3->text()});
}

void TPrefsscreen::JvFilenameEdit1Browse()
{
    QString start = JvFilenameEdit1->text();
    // A start path that does not exist is dropped, so the dialog opens at its own default place.
    if (!QFileInfo(start).exists())
        start.clear();
    // Linux programs have no ".exe": every file is offered first.
    const QString file = Dialogs::openFile(this, QStringLiteral("Datei wählen"), start,
                                           QStringLiteral("All files (*);;Programm (*.exe)"));
    // An empty result changes nothing.
    if (!file.isEmpty())
        JvFilenameEdit1AfterDialog(file);
}

void TPrefsscreen::JvFilenameEdit1AfterDialog(const QString &fileName)
{
    const int r = ListBox4->currentRow();
    if (r < 0)
        return;
    // The path must be a regular file; otherwise an error box shows and neither the fields nor SG1
    // change.
    if (!QFileInfo(fileName).isFile()) {
        Dialogs::messageBox(this, Dialogs::Kind::Error,
                            QStringLiteral("Die Datei \"%1\" konnte nicht geladen werden").arg(fileName),
                            Dialogs::Cancel);
        return;
    }
    // Example: "/usr/bin/gedit" with Edit3 "%F" gives the name "gedit" and the working folder
    // "/usr/bin/", and the parameters stay "%F".
    const TToolFields f = FieldsForProgram(fileName, Edit3->text());
    // The program goes to SG1 only; the ListBox4Click at the end copies it into JvFilenameEdit1.
    SG1.SetCell(1, r, f.Program);
    Edit2->setText(f.WorkDir);
    Edit1->setText(f.Name);
    // List text, cells and fields are set to the same values, so the reload at the end shows them
    // again together with the program's icon.
    ListBox4->item(r)->setText(Edit1->text());
    SG1.SetCell(0, r, Edit1->text());
    SG1.SetCell(2, r, Edit2->text());
    SG1.SetCell(3, r, Edit3->text());
    ListBox4Click();
}

void TPrefsscreen::EintragLschen1Click()
{
    const int r = ListBox4->currentRow();
    if (r < 0)
        return;
    // The row gets the placeholder fields of Clear; RefreshToolList then rebuilds the list and
    // reselects the same row, which reloads the fields.
    SG1.Clear(r);
    RefreshToolList(r);
}
